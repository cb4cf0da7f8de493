#pragma once
// The output that a sound test plays through: pulse, or alsa (which reaches the same server
// through the ALSA pulse plugin) when the run asks for it. Any other inherited choice, null
// above all, would play nothing that the sink's recording could hear.

#include <cstdlib>
#include <string_view>

inline const char* outputReachingTheSink()
{
    const char* chosen = std::getenv("TARVELO_AUDIO");
    return chosen && std::string_view(chosen) == "alsa" ? "alsa" : "pulse";
}
