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
};

}  // namespace

const char16_t* errorText(MMRESULT code) {
    const auto it = std::find_if(std::begin(kErrorTexts), std::end(kErrorTexts),
                                 [code](const ErrorText& e) { return e.code == code; });
    return it == std::end(kErrorTexts) ? nullptr : it->text;
}

}  // namespace tarvelo::waveout
