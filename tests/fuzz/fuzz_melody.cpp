// The device test's melody on the test device: whatever the text, each character is one name
// and a '+' joins the name before it; the one buffer written holds half a second of each
// name's pulse train at the note's period, or of silence for a name that is no note. The names
// and periods here are the keyboard's own table, not the frequencies the document computes.

#include "fuzz_check.h"

#include "device/tone_synthesis.h"
#include "player/tarvelo_doc.h"
#include "platform/framework/messagebox.h"
#include "tests/support/test_device.h"

#include <QStringList>

#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kNoteBytes = 8000;
constexpr char kMid = char(0x80);
constexpr char kPulse = char(0xA0);

struct Note {
    const char16_t* name;
    int period;
};
constexpr Note kKeyboard[] = {{u"C", 61}, {u"C+", 57}, {u"D", 54}, {u"D+", 51}, {u"E", 48}, {u"F", 45}, {u"F+", 43},
                              {u"G", 40}, {u"G+", 38}, {u"A", 36}, {u"A+", 34}, {u"B", 32}, {u"c", 30}};

struct Player {
    tarvelo::waveout::TestDevice device;
    CTarveloDoc doc;
    int boxes = 0;
};
Player* player;

// One name for each character (a surrogate pair is one), a '+' joined to the name before it.
QStringList namesOf(const QString& melody)
{
    QStringList names;
    for (qsizetype i = 0; i < melody.size(); ++i) {
        const bool pair = melody.at(i).isHighSurrogate() && i + 1 < melody.size() && melody.at(i + 1).isLowSurrogate();
        const QString character = melody.mid(i, pair ? 2 : 1);
        i += pair ? 1 : 0;
        if (character == QStringLiteral("+") && !names.isEmpty())
            names.back() += character;
        else
            names.append(character);
    }
    return names;
}

QByteArray soundOf(const QString& name)
{
    QByteArray note(kNoteBytes, kMid);
    for (const Note& key : kKeyboard)
        if (name == QString::fromUtf16(key.name))
            for (std::size_t j = 0; j < kNoteBytes; j += std::size_t(key.period))
                note[qsizetype(j)] = kPulse;
    return note;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static Player thePlayer;
    player = &thePlayer;
    setMessageBoxHook([](const MessageBoxRequest&) {
        ++player->boxes;
        return IDOK;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const QByteArray bytes = fuzzing::bytesOf(data, size);
    for (const QString& melody : {QString::fromUtf8(bytes), fuzzing::utf16Of(bytes)}) {
        const QStringList names = namesOf(melody);
        const std::string detail = fuzzing::shown(melody);
        fuzzing::check(tones::SplitMelody(melody) == names, "the melody's names are not its characters", detail);

        player->device.clearCalls();
        fuzzing::check(player->doc.PlayMelody(melody) == 0, "the melody did not play", detail);
        fuzzing::check(player->boxes == 0, "the melody was told of", detail);
        const WAVEHDR& header = player->doc.m_waveHeader;
        if (names.isEmpty()) {
            // Nothing to hear: the session closed at once and holds no buffer.
            fuzzing::check(header.lpData == nullptr, "an empty melody left a buffer", detail);
            continue;
        }
        QByteArray expected;
        for (const QString& name : names)
            expected += soundOf(name);
        fuzzing::check(header.lpData != nullptr && header.dwBufferLength == DWORD(expected.size()),
                       "the buffer is not half a second a name", detail);
        fuzzing::check(std::memcmp(header.lpData, expected.constData(), std::size_t(expected.size())) == 0,
                       "the buffer is not the names' sound", detail);
        fuzzing::check(player->device.count(tarvelo::waveout::Call::Write) == 1, "the melody was not one write",
                       detail);
    }
    return 0;
}
