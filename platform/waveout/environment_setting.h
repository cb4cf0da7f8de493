#pragma once
// A setting that a user or a test gives through an environment variable. The text is read
// again only when it changes, and what it holds that is not understood is said on stderr once
// for each text, with what is used instead: a query every few milliseconds must not repeat it.

#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>

namespace tarvelo::waveout {

template <typename Value>
struct SettingReading {
    Value value;
    std::string complaint;  // empty: everything was understood
};

// Writes "tarvelo: NAME: complaint" as one line on stderr.
void complainAboutVariable(const char* name, const std::string& complaint);

template <typename Value>
class EnvironmentSetting {
public:
    // text is null when the variable is unset.
    using Read = SettingReading<Value> (*)(const char* text);

    EnvironmentSetting(const char* name, Read read) : m_name(name), m_read(read) {}

    Value get()
    {
        const char* raw = std::getenv(m_name);
        const std::optional<std::string> text = raw ? std::optional<std::string>(raw) : std::nullopt;
        std::lock_guard lock(m_mutex);
        if (!m_value || text != m_text) {
            SettingReading<Value> reading = m_read(raw);
            if (!reading.complaint.empty())
                complainAboutVariable(m_name, reading.complaint);
            m_value = std::move(reading.value);
            m_text = text;
        }
        return *m_value;
    }

private:
    const char* m_name;
    Read m_read;
    std::mutex m_mutex;
    std::optional<std::string> m_text;
    std::optional<Value> m_value;
};

}  // namespace tarvelo::waveout
