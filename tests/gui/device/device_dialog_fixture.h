#pragma once
// A started player on the test device, a WAV file to play, and a way to act in the modal
// dialog that a command opens.

#include "tests/support/started_player.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <functional>

class DeviceDialogTest : public StartedPlayer {
protected:
    // A 44.1 kHz 16-bit stereo file of this length, made the whole play list.
    void PlayListOfOne(int milliseconds = 1000) { SetPlayList({MakeWav(QStringLiteral("one.wav"), milliseconds)}); }

    // Runs the command and, while the modal dialog it opens waits, `inDialog`, which is to end
    // it; a dialog left open is closed as a failure, so no test waits for a hand. False when the
    // command opened no dialog.
    bool WithDialog(UINT command, const std::function<void(QDialog&)>& inDialog)
    {
        bool shown = false;
        QTimer::singleShot(0, Frame(), [&] {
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
        EXPECT_TRUE(Frame()->RouteCommand(command));
        // Without a dialog the timer is still due: it finds none.
        QCoreApplication::processEvents();
        return shown;
    }
};
