#pragma once

#include "platform/waveout/waveout.h"

namespace tarvelo::waveout {

// Our own sentence for a code this layer returns, or nullptr for a code it does not know.
const char16_t* errorText(MMRESULT code);

}  // namespace tarvelo::waveout
