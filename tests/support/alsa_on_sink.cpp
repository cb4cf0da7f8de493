#include "tests/support/alsa_on_sink.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include <stdlib.h>

namespace tarvelo::waveout::testing {

AlsaOnSink::AlsaOnSink(const std::string& sinkName)
{
    std::error_code error;
    std::string folder = (std::filesystem::temp_directory_path(error) / "tarvelo-alsa.XXXXXX").string();
    if (error || !mkdtemp(folder.data())) {
        m_unavailable = "no temporary folder for the ALSA configuration: " +
                        (error ? error.message() : std::string(std::strerror(errno)));
        return;
    }
    m_folder = folder;
    const std::filesystem::path file = m_folder / "asound.conf";
    std::ofstream out(file);
    out << "pcm.!default {\n    type pulse\n    device \"" << sinkName << "\"\n}\n";
    out.close();
    if (!out) {
        m_unavailable = "the ALSA configuration " + file.string() + " could not be written";
        return;
    }
    m_configPath.emplace("ALSA_CONFIG_PATH", file.c_str());
}

AlsaOnSink::~AlsaOnSink()
{
    m_configPath.reset();
    if (!m_folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
}

}  // namespace tarvelo::waveout::testing
