#include "device/tone_synthesis.h"

#include <algorithm>
#include <iterator>

namespace tones {

namespace {

constexpr const char16_t* kNoteNames[kNoteCount] = {u"C", u"C+", u"D", u"D+", u"E", u"F", u"F+",
                                                    u"G", u"G+", u"A", u"A+", u"B", u"c"};

constexpr unsigned char kMidLevel = 0x80;
constexpr unsigned char kPulseLevel = 0xA0;

}  // namespace

WAVEFORMATEX ToneFormat()
{
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = kSampleRate;
    format.nAvgBytesPerSec = kSampleRate;
    format.nBlockAlign = 1;
    format.wBitsPerSample = 8;
    format.cbSize = 0;
    return format;
}

int NoteIndex(const QString& name)
{
    const auto found = std::find_if(std::begin(kNoteNames), std::end(kNoteNames), [&name](const char16_t* note) {
        return name.compare(QString::fromUtf16(note), Qt::CaseSensitive) == 0;
    });
    return found == std::end(kNoteNames) ? -1 : int(found - std::begin(kNoteNames));
}

int PeriodOf(double frequency)
{
    return int(double(kSampleRate) / frequency);
}

void FillPulseTrain(char* note, int period)
{
    for (std::size_t j = 0; j < kNoteBytes; ++j)
        note[j] = char(j % std::size_t(period) == 0 ? kPulseLevel : kMidLevel);
}

void FillRest(char* note)
{
    std::fill_n(note, kNoteBytes, char(kMidLevel));
}

QStringList SplitMelody(const QString& melody)
{
    QStringList names;
    for (qsizetype i = 0; i < melody.size(); ++i) {
        const QChar c = melody.at(i);
        if (c == QLatin1Char('+') && !names.isEmpty()) {
            names.back() += c;
            continue;
        }
        // A character beyond U+FFFF is held as a pair of surrogates: one character, one name.
        const bool pair = c.isHighSurrogate() && i + 1 < melody.size() && melody.at(i + 1).isLowSurrogate();
        names.append(melody.mid(i, pair ? 2 : 1));
        i += pair ? 1 : 0;
    }
    return names;
}

}  // namespace tones
