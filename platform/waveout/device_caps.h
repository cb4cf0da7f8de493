#pragma once
// The capability record of the default output, as TARVELO_WAVE_CAPS and TARVELO_WAVE_MID shape it.

#include "platform/waveout/waveout.h"

#include <string_view>

namespace tarvelo::waveout {

// The engine renders rate, pitch and volume itself, so a device has all three unless the user
// says otherwise.
inline constexpr DWORD kAllSupport = WAVECAPS_PITCH | WAVECAPS_PLAYBACKRATE | WAVECAPS_VOLUME;

// The record for the configured output, from the environment:
// - TARVELO_WAVE_CAPS: "pitch,rate,volume" in any order and case, "none", or a number (decimal
//   or 0x hex) taken as the whole support word. Words not understood are left out and named on
//   stderr; with no word understood the device keeps all three controls.
// - TARVELO_WAVE_MID: a number from 0 to 0xFFFF, decimal or 0x hex; anything else is named on
//   stderr and the maker is MM_MICROSOFT.
// Unset or empty, each means its default.
WAVEOUTCAPSW configuredCaps();
// The record of a device with these values.
WAVEOUTCAPSW makeCaps(WORD mid, DWORD support, std::u16string_view productName);

}  // namespace tarvelo::waveout
