#include "platform/waveout/environment_setting.h"

#include <cstdio>

namespace tarvelo::waveout {

void complainAboutVariable(const char* name, const std::string& complaint)
{
    const std::string line = std::string("tarvelo: ") + name + ": " + complaint + "\n";
    std::fputs(line.c_str(), stderr);
}

}  // namespace tarvelo::waveout
