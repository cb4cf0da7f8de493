#pragma once
// The 16.16 fixed point in which the device takes a playback rate or a pitch factor: the
// nearest 1/65536, so that a typed 1.5 plays as 1.5.

#include "platform/waveout/waveout.h"

// A value below 0 (or NaN) gives 0 and one beyond the largest value gives 0xFFFFFFFF: the
// nearest that can be sent, and refused by the device like the values themselves.
DWORD ToFixedPoint(float x);
