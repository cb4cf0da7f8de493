#include "tests/support/player_fixture.h"

#include "tests/support/scoped_env.h"

#include <QDir>
#include <QFile>

namespace playertest {

const QTemporaryDir& driveRoot()
{
    static QTemporaryDir root;
    // Ends before the folder does, and gives back the map the run started with.
    static const ScopedEnv mapped("TARVELO_DRIVES", ("c=" + root.path()).toLocal8Bit().constData());
    return root;
}

QString nativePathOf(const QString& name)
{
    return driveRoot().filePath(name);
}

QString systemPathOf(const QString& name)
{
    driveRoot();
    return QStringLiteral("c:\\") + name;
}

QString writeDriveFile(const QString& name, const QByteArray& bytes)
{
    QFile file(nativePathOf(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name.toStdString();
    EXPECT_EQ(file.write(bytes), bytes.size());
    return systemPathOf(name);
}

MessageBoxRecorder::MessageBoxRecorder()
{
    m_previous = setMessageBoxHook([this](const MessageBoxRequest& request) {
        m_boxes.push_back(request);
        return IDOK;
    });
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    setMessageBoxHook(m_previous);
}

std::vector<QString> MessageBoxRecorder::texts() const
{
    std::vector<QString> texts;
    for (const MessageBoxRequest& box : m_boxes)
        texts.push_back(box.text);
    return texts;
}

std::vector<tarvelo::waveout::Call> deviceCalls(const tarvelo::waveout::TestDevice& device)
{
    std::vector<tarvelo::waveout::Call> calls;
    for (tarvelo::waveout::Call call : device.calls())
        if (call != tarvelo::waveout::Call::ErrorText)
            calls.push_back(call);
    return calls;
}

}  // namespace playertest
