#pragma once
// ALSA's "default" device for this process made the PulseAudio plugin (libasound2-plugins)
// playing to one sink of the server in PULSE_SERVER, through a configuration file of its own in
// a temporary folder (ALSA_CONFIG_PATH, given back at the end). Neither the machine's nor the
// user's ALSA configuration is read, so the ALSA backend reaches the test's sink and no sound
// card, and a server that does not answer fails the open rather than falling back to a card.

#include "tests/support/scoped_env.h"

#include <filesystem>
#include <optional>
#include <string>

namespace tarvelo::waveout::testing {

class AlsaOnSink {
public:
    explicit AlsaOnSink(const std::string& sinkName);
    ~AlsaOnSink();
    AlsaOnSink(const AlsaOnSink&) = delete;
    AlsaOnSink& operator=(const AlsaOnSink&) = delete;

    // Empty when ALSA's default is the sink; otherwise why the configuration could not be written.
    const std::string& unavailable() const { return m_unavailable; }

private:
    std::string m_unavailable;
    std::filesystem::path m_folder;
    std::optional<ScopedEnv> m_configPath;
};

}  // namespace tarvelo::waveout::testing
