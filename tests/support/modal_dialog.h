#pragma once
// Acting in the modal dialog that a command opens, as a user does, without a test ever
// waiting for a hand.

#include "platform/framework/dialog_template.h"
#include "platform/framework/frame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Routes the command through the frame and, while the modal dialog it opens waits, runs
// `inDialog`, which is to end it; a dialog left open is closed as a failure. False when the
// command opened no dialog.
inline bool WithModalDialog(CFrameWnd* frame, UINT command, const std::function<void(QDialog&)>& inDialog)
{
    bool shown = false;
    QTimer::singleShot(0, frame, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = true;
        // The focus is given when the window is active, as a user finds it.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        inDialog(*dialog);
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog was left open";
            dialog->reject();
        }
    });
    EXPECT_TRUE(frame->RouteCommand(command));
    // Without a dialog the timer is still due: it finds none.
    QCoreApplication::processEvents();
    return shown;
}

// A click on one of the dialog's buttons.
inline void ClickInDialog(QDialog& dialog, UINT id)
{
    auto* button = qobject_cast<QAbstractButton*>(findDialogItem(&dialog, id));
    ASSERT_NE(button, nullptr) << id;
    QTest::mouseClick(button, Qt::LeftButton);
}
