#pragma once
// A started player: its own settings folder and drive, the silent audio output, and message
// boxes and file dialogs answered by the test. The environment it sets is given back when the
// test ends.

#include "app/main_frame.h"
#include "app/tarvelo_app.h"
#include "player/tarvelo_doc.h"
#include "platform/framework/filedialog.h"
#include "platform/framework/messagebox.h"

#include <QStringList>
#include <QTemporaryDir>

#include "tests/support/print_qstring.h"
#include "tests/support/scoped_env.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <vector>

class AppFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the application with these arguments after the program name; the result of
    // InitInstance.
    BOOL Start(const QStringList& arguments = {});
    // Closes the window and runs the exit, as the end of the message loop does.
    void Exit();

    CMainFrame* Frame() const;
    CTarveloDoc* Document() const;
    // A file on the test drive ("c:"), made with the given content; its native path.
    QString MakeFile(const QString& relativePath, const QByteArray& content = {});
    QString SystemPathOf(const QString& nativePath) const;
    // Gives the focus to a widget of the (active) main window.
    void Focus(QWidget* widget);

    QTemporaryDir m_config;
    QTemporaryDir m_drive;
    // XDG_CONFIG_HOME, TARVELO_DRIVES, TARVELO_AUDIO and DBUS_SESSION_BUS_ADDRESS for the test; a test that wants another
    // output emplaces m_audio again before Start.
    std::optional<ScopedEnv> m_configHome;
    std::optional<ScopedEnv> m_drives;
    std::optional<ScopedEnv> m_audio;
    // No session bus: the player never reaches a user's own. A test of the desktop's media
    // controls emplaces its private bus's address before Start.
    std::optional<ScopedEnv> m_sessionBus;
    std::unique_ptr<CTarveloApp> m_app;
    std::vector<MessageBoxRequest> m_messages;
    // The files the next file dialogs answer, in order; nothing left: Cancel.
    QStringList m_dialogAnswers;
};
