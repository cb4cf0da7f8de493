#pragma once
// The 16.16 fixed point in which the device takes a playback rate or a pitch factor. Only
// three fractions are ever sent: none, a quarter and a half.

#include "platform/waveout/waveout.h"

DWORD ToFixedPoint(float x);
