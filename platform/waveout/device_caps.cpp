#include "platform/waveout/device_caps.h"

#include "platform/waveout/backend.h"
#include "platform/waveout/environment_setting.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>
#include <span>
#include <string>

namespace tarvelo::waveout {

namespace {

struct NamedBit {
    std::string_view name;
    DWORD bit;
};

constexpr NamedBit kSupportNames[] = {
    {"pitch", WAVECAPS_PITCH},
    {"rate", WAVECAPS_PLAYBACKRATE},
    {"volume", WAVECAPS_VOLUME},
    {"none", 0},
};

struct ProductName {
    std::string_view backend;
    std::u16string_view product;
};

constexpr ProductName kProductNames[] = {
    {"pulse", u"Tarvelo output (pulse)"},
    {"alsa", u"Tarvelo output (alsa)"},
    {"null", u"Tarvelo output (silent)"},
};

// Every standard rate of 11.025, 22.05, 44.1, 48 and 96 kHz, mono and stereo, 8 and 16 bits.
constexpr DWORD kAllStandardFormats = 0x000FFFFF;

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

std::optional<unsigned long> parseNumber(std::string_view text)
{
    text = trimmed(text);
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    unsigned long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string lowered(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

std::string quoted(std::string_view s)
{
    return "\"" + std::string(s) + "\"";
}

// "pitch, rate, volume" for the bits the words name, or "none".
std::string supportWords(DWORD support)
{
    std::string words;
    for (const auto& named : kSupportNames)
        if (named.bit && (support & named.bit))
            words += (words.empty() ? "" : ", ") + std::string(named.name);
    return words.empty() ? "none" : words;
}

// A number is the whole support word; words add their bits. Unknown words are left out, and
// when no word is understood the device keeps every control, as if the variable were unset.
SettingReading<DWORD> readSupport(const char* raw)
{
    const std::string_view text = raw ? raw : "";
    if (const auto number = parseNumber(text); number && *number <= 0xFFFFFFFFul)
        return {DWORD(*number), {}};
    DWORD support = 0;
    bool understood = false;
    std::string unknown;
    for (std::string_view rest = text; !rest.empty();) {
        const auto comma = rest.find(',');
        const std::string_view word = trimmed(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        if (word.empty())
            continue;
        const auto named = std::find_if(std::begin(kSupportNames), std::end(kSupportNames),
                                        [&](const NamedBit& n) { return lowered(word) == n.name; });
        if (named == std::end(kSupportNames)) {
            unknown += (unknown.empty() ? "" : ", ") + quoted(word);
            continue;
        }
        support |= named->bit;
        understood = true;
    }
    if (!understood)
        support = kAllSupport;
    if (unknown.empty())
        return {support, {}};
    std::string known;
    for (const auto& named : kSupportNames)
        known += (known.empty() ? "" : ", ") + std::string(named.name);
    return {support, unknown + " not understood (known: " + known + "); using " + supportWords(support)};
}

SettingReading<WORD> readMid(const char* raw)
{
    if (!raw || !*raw)
        return {MM_MICROSOFT, {}};
    const auto number = parseNumber(raw);
    if (number && *number <= 0xFFFF)
        return {WORD(*number), {}};
    return {MM_MICROSOFT, quoted(raw) + " is not a number from 0 to 65535; using " + std::to_string(MM_MICROSOFT)};
}

}  // namespace

WAVEOUTCAPSW makeCaps(WORD mid, DWORD support, std::u16string_view productName)
{
    WAVEOUTCAPSW caps{};
    caps.wMid = mid;
    caps.wPid = 1;
    caps.vDriverVersion = 0x0100;
    const std::size_t n = std::min(productName.size(), std::size(caps.szPname) - 1);
    std::copy_n(productName.begin(), n, caps.szPname);
    caps.dwFormats = kAllStandardFormats;
    caps.wChannels = 2;
    caps.dwSupport = support;
    return caps;
}

WAVEOUTCAPSW configuredCaps()
{
    static EnvironmentSetting<DWORD> support("TARVELO_WAVE_CAPS", readSupport);
    static EnvironmentSetting<WORD> mid("TARVELO_WAVE_MID", readMid);
    const std::span<const std::string_view> outputs = configuredOutputs();
    std::u16string_view name = u"Tarvelo output (pulse, alsa)";
    for (const auto& [backend, product] : kProductNames)
        if (outputs.size() == 1 && outputs.front() == backend)
            name = product;
    return makeCaps(mid.get(), support.get(), name);
}

}  // namespace tarvelo::waveout
