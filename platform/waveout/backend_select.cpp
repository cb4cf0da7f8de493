#include "platform/waveout/backend.h"

#include "platform/waveout/environment_setting.h"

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

const NamedBackend* find(std::string_view name)
{
    for (const auto& b : kBackends)
        if (b.name == name)
            return &b;
    return nullptr;
}

// A name that is none of the choices is most likely a slip for one of them: the player still
// sounds, through the default order, and says so.
SettingReading<std::span<const std::string_view>> readChoice(const char* raw)
{
    const std::string_view text = raw ? raw : "";
    if (text.empty())
        return {kDefaultOrder, {}};
    if (const NamedBackend* chosen = find(text))
        return {std::span(&chosen->name, 1), {}};
    return {kDefaultOrder, "\"" + std::string(text) + "\" is not one of pulse, alsa, null; using pulse, then alsa"};
}

}  // namespace

std::span<const std::string_view> configuredOutputs()
{
    static EnvironmentSetting<std::span<const std::string_view>> choice("TARVELO_AUDIO", readChoice);
    return choice.get();
}

std::unique_ptr<Backend> openConfiguredBackend(const StreamFormat& format, FrameSource& source, std::string& why)
{
    std::string reasons;
    for (const std::string_view name : configuredOutputs()) {
        std::string reason;
        if (auto backend = find(name)->open(format, source, reason)) {
            why.clear();
            return backend;
        }
        reasons += (reasons.empty() ? "" : "; ") + std::string(name) + ": " + reason;
    }
    why = "No sound output could be opened: " + reasons + ".";
    return nullptr;
}

}  // namespace tarvelo::waveout
