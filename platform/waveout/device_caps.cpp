#include "platform/waveout/device_caps.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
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

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::optional<unsigned long> parseNumber(std::string_view text) {
    text = trimmed(text);
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    unsigned long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string lowered(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

}  // namespace

std::optional<DWORD> parseSupport(std::string_view text) {
    if (const auto number = parseNumber(text); number && *number <= 0xFFFFFFFFul) return DWORD(*number);
    DWORD support = 0;
    bool any = false;
    while (!text.empty()) {
        const auto comma = text.find(',');
        const std::string word = lowered(trimmed(text.substr(0, comma)));
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        for (const auto& named : kSupportNames) {
            if (word == named.name) {
                support |= named.bit;
                any = true;
            }
        }
    }
    return any ? std::optional<DWORD>(support) : std::nullopt;
}

std::optional<WORD> parseMid(std::string_view text) {
    const auto number = parseNumber(text);
    if (!number || *number > 0xFFFF) return std::nullopt;
    return WORD(*number);
}

WAVEOUTCAPSW makeCaps(WORD mid, DWORD support, std::u16string_view productName) {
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

WAVEOUTCAPSW configuredCaps() {
    const char* capsText = std::getenv("TARVELO_WAVE_CAPS");
    const char* midText = std::getenv("TARVELO_WAVE_MID");
    const DWORD support = capsText ? parseSupport(capsText).value_or(kAllSupport) : kAllSupport;
    const WORD mid = midText ? parseMid(midText).value_or(MM_MICROSOFT) : MM_MICROSOFT;
    const char* audio = std::getenv("TARVELO_AUDIO");
    const std::string_view chosen = audio ? audio : "";
    std::u16string_view name = u"Tarvelo output (pulse, alsa)";
    for (const auto& [backend, product] : kProductNames)
        if (chosen == backend) name = product;
    return makeCaps(mid, support, name);
}

}  // namespace tarvelo::waveout
