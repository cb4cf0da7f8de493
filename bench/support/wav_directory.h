#pragma once
// A directory of many small WAV files for the directory benchmarks, named in no sorted order.

#include "tests/support/wav_builder.h"

#include <QDir>
#include <QFile>
#include <QString>

namespace tarvelo::bench {

// count files of 8 bytes of 8 kHz mono 8-bit PCM (a file the player loads) in dir; false when
// one could not be written.
inline bool fillWavDirectory(const QString& dir, int count)
{
    if (!QDir().mkpath(dir))
        return false;
    testsupport::WavLayout layout;
    layout.format = {.channels = 1, .samplesPerSec = 8000, .avgBytesPerSec = 8000, .blockAlign = 1, .bitsPerSample = 8};
    layout.dataBytes = 8;
    const QByteArray wav = testsupport::buildWav(layout);
    for (int i = 0; i < count; ++i) {
        QFile file(QStringLiteral("%1/Track %2.wav").arg(dir).arg((i * 7919) % 1000003, 7, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly) || file.write(wav) != wav.size())
            return false;
    }
    return true;
}

}  // namespace tarvelo::bench
