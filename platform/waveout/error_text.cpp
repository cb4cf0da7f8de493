#include "platform/waveout/error_text.h"

#include <algorithm>
#include <iterator>

namespace tarvelo::waveout {

namespace {

struct ErrorText {
    MMRESULT code;
    const char16_t* text;
};

constexpr ErrorText kErrorTexts[] = {
    {MMSYSERR_NOERROR, u"The operation completed successfully."},
    {MMSYSERR_ERROR, u"The sound output failed for an unspecified reason."},
    {MMSYSERR_BADDEVICEID, u"There is no sound output device with that number."},
    {MMSYSERR_NOTENABLED, u"The sound output is not enabled."},
    {MMSYSERR_ALLOCATED, u"The sound output is already in use."},
    {MMSYSERR_INVALHANDLE, u"The sound output handle is not open."},
    {MMSYSERR_NODRIVER, u"No sound output could be opened."},
    {MMSYSERR_NOMEM, u"There is not enough memory for the sound output."},
    {MMSYSERR_NOTSUPPORTED, u"The sound output does not support this operation."},
    {MMSYSERR_BADERRNUM, u"The error number is not known to the sound output."},
    {MMSYSERR_INVALFLAG, u"The sound output was given a flag it does not know."},
    {MMSYSERR_INVALPARAM, u"The sound output was given a value it cannot use."},
    {WAVERR_BADFORMAT, u"The sound output cannot play this format."},
    {WAVERR_STILLPLAYING, u"The sound output is still playing a buffer."},
    {WAVERR_UNPREPARED, u"The buffer was not prepared before it was written."},
    {WAVERR_SYNC, u"The sound output cannot be opened for synchronous use."},
    {WAVERR_OUTPUTLOST, u"The connection to the sound server was lost."},
};

}  // namespace

const char16_t* errorText(MMRESULT code)
{
    const auto it = std::find_if(std::begin(kErrorTexts), std::end(kErrorTexts),
                                 [code](const ErrorText& e) { return e.code == code; });
    return it == std::end(kErrorTexts) ? nullptr : it->text;
}

std::u16string utf16FromUtf8(std::string_view text)
{
    constexpr char32_t kReplacement = 0xFFFD;
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        char32_t c = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
        bool valid = length > 0 && i + std::size_t(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + std::size_t(k)]);
            valid = (next >> 6) == 0x2;
            c = (c << 6) | (next & 0x3F);
        }
        // Overlong forms and surrogates are no characters.
        constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        valid = valid && c >= kLeast[length] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
        if (!valid) {
            out += char16_t(kReplacement);
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            out += char16_t(0xD800 + ((c - 0x10000) >> 10));
            out += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += char16_t(c);
        }
        i += std::size_t(length);
    }
    return out;
}

}  // namespace tarvelo::waveout
