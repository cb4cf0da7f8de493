#include "platform/waveout/backend.h"

#include <cstdlib>
#include <string_view>

namespace tarvelo::waveout {

namespace {

using Opener = std::unique_ptr<Backend> (*)(const StreamFormat&, FrameSource&, std::string&);

struct NamedBackend {
    std::string_view name;
    Opener open;
};

constexpr NamedBackend kBackends[] = {
    {"pulse", openPulseBackend},
    {"alsa", openAlsaBackend},
    {"null", openNullBackend},
};

// Without a choice the player should sound wherever a desktop can; the silent sink is only
// ever chosen on purpose.
constexpr std::string_view kDefaultOrder[] = {"pulse", "alsa"};

const NamedBackend* find(std::string_view name) {
    for (const auto& b : kBackends)
        if (b.name == name) return &b;
    return nullptr;
}

}  // namespace

std::unique_ptr<Backend> openConfiguredBackend(const StreamFormat& format, FrameSource& source, std::string& why) {
    const char* chosen = std::getenv("TARVELO_AUDIO");
    std::string_view single = chosen ? std::string_view(chosen) : std::string_view();
    why = "no sound output could be opened";
    if (!single.empty() && !find(single)) {
        why += ": TARVELO_AUDIO=" + std::string(single) + " is not one of pulse, alsa, null";
        return nullptr;
    }
    const std::string_view* first = single.empty() ? std::begin(kDefaultOrder) : &single;
    const std::string_view* last = single.empty() ? std::end(kDefaultOrder) : &single + 1;
    std::string reasons;
    for (auto it = first; it != last; ++it) {
        std::string reason;
        if (auto backend = find(*it)->open(format, source, reason)) return backend;
        reasons += (reasons.empty() ? ": " : "; ") + std::string(*it) + ": " + reason;
    }
    why += reasons;
    return nullptr;
}

}  // namespace tarvelo::waveout
