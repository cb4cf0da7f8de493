#pragma once

#include "platform/waveout/waveout.h"

#include <string>
#include <string_view>

namespace tarvelo::waveout {

// Our own sentence for a code this layer returns, or nullptr for a code it does not know.
const char16_t* errorText(MMRESULT code);

// A reason a library gave in UTF-8, for a text of ours; a malformed sequence becomes U+FFFD.
std::u16string utf16FromUtf8(std::string_view text);

}  // namespace tarvelo::waveout
