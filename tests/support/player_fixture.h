#pragma once
// What the player's unit tests share: a temporary drive for the files that
// tests/support/wav_builder.h builds, a recorder for message boxes, and the test device.

#include "platform/framework/messagebox.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include "tests/support/print_qstring.h"
#include "tests/support/test_device.h"
#include "tests/support/wav_builder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace playertest {

// The drive "c:" is a temporary directory for the whole test run.
const QTemporaryDir& driveRoot();
QString nativePathOf(const QString& name);
QString systemPathOf(const QString& name);  // "c:\name"
// Writes bytes into the drive and answers the system path.
QString writeDriveFile(const QString& name, const QByteArray& bytes);

// Records every message box instead of showing it, for as long as it lives.
class MessageBoxRecorder {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    const std::vector<MessageBoxRequest>& boxes() const { return m_boxes; }
    std::vector<QString> texts() const;
    void clear() { m_boxes.clear(); }

private:
    std::vector<MessageBoxRequest> m_boxes;
    MessageBoxHook m_previous;
};

// The device calls, without the error-text lookups that reports make.
std::vector<tarvelo::waveout::Call> deviceCalls(const tarvelo::waveout::TestDevice& device);

}  // namespace playertest
