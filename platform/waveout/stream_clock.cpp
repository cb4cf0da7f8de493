#include "platform/waveout/stream_clock.h"

#include <algorithm>

namespace tarvelo::waveout {

std::uint64_t framesIn(std::uint64_t usec, unsigned frameRate)
{
    return (usec * frameRate + 500000) / 1000000;
}

void PlayedTime::begin(std::uint64_t now)
{
    m_startedAt = now;
    m_corkedFor = 0;
}

void PlayedTime::cork(std::uint64_t now)
{
    if (m_corked)
        return;
    m_corked = true;
    m_corkedAt = now;
}

void PlayedTime::uncork(std::uint64_t now)
{
    if (!m_corked)
        return;
    m_corked = false;
    // A stream corked before it began has lost none of its played time.
    if (begun())
        m_corkedFor += now - std::max(m_corkedAt, m_startedAt);
}

std::uint64_t PlayedTime::playedBy(std::uint64_t now) const
{
    if (!begun())
        return 0;
    const std::uint64_t span = std::max(m_corked ? m_corkedAt : now, m_startedAt) - m_startedAt;
    return span - std::min(m_corkedFor, span);
}

std::uint64_t mostHeard(const PlayedTime& played, std::uint64_t written, std::uint64_t now, unsigned frameRate)
{
    return std::min(written, framesIn(played.playedBy(now), frameRate));
}

}  // namespace tarvelo::waveout
