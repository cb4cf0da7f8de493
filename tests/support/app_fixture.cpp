#include "tests/support/app_fixture.h"

#include "platform/system/paths.h"
#include "player/tarvelo_doc.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

void AppFixture::SetUp()
{
    ASSERT_TRUE(m_config.isValid());
    ASSERT_TRUE(m_drive.isValid());
    m_configHome.emplace("XDG_CONFIG_HOME", m_config.path().toUtf8().constData());
    m_drives.emplace("TARVELO_DRIVES", ("c=" + m_drive.path()).toUtf8().constData());
    m_audio.emplace("TARVELO_AUDIO", "null");
    m_sessionBus.emplace("DBUS_SESSION_BUS_ADDRESS", nullptr);
    setMessageBoxHook([this](const MessageBoxRequest& request) {
        m_messages.push_back(request);
        return IDOK;
    });
    setFileDialogHook([this](const FileDialogRequest&) -> std::optional<QString> {
        if (m_dialogAnswers.isEmpty())
            return std::nullopt;
        return m_dialogAnswers.takeFirst();
    });
}

void AppFixture::TearDown()
{
    if (m_app)
        Exit();
    setMessageBoxHook({});
    setFileDialogHook({});
}

BOOL AppFixture::Start(const QStringList& arguments)
{
    m_app = std::make_unique<CTarveloApp>();
    m_app->m_commandLine = QStringList{QStringLiteral("tarvelo")} + arguments;
    const BOOL started = m_app->InitInstance();
    if (started && Frame()) {
        Frame()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(Frame()));
    }
    return started;
}

void AppFixture::Exit()
{
    if (m_app->m_pMainWnd)
        m_app->m_pMainWnd->close();
    m_app->ExitInstance();
    m_app.reset();
}

CMainFrame* AppFixture::Frame() const
{
    return m_app ? dynamic_cast<CMainFrame*>(m_app->m_pMainWnd) : nullptr;
}

QString AppFixture::MakeFile(const QString& relativePath, const QByteArray& content)
{
    const QString path = QDir(m_drive.path()).filePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return path;
}

QString AppFixture::SystemPathOf(const QString& nativePath) const
{
    return tarvelo::sys::toSystemPath(nativePath).value_or(QString());
}

void AppFixture::Focus(QWidget* widget)
{
    widget->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
}

CTarveloDoc* AppFixture::Document() const
{
    return dynamic_cast<CTarveloDoc*>(Frame()->GetActiveDocument());
}
