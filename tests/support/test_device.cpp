#include "tests/support/test_device.h"

#include "platform/waveout/device_caps.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace tarvelo::waveout {

namespace {

class TestBackend;

struct Failure {
    MMRESULT code;
    int remaining;  // < 0: always
};

std::atomic<bool> g_oneAlive{false};

}  // namespace

struct TestDevice::State {
    mutable std::mutex mutex;
    std::map<Call, Failure> failures;
    std::vector<Call> calls;
    DWORD lastRate = 0, lastPitch = 0, lastVolume = 0;
    UINT positionType = TIME_MS;
    bool waitsForData = true;
    DWORD support = kAllSupport;
    WORD mid = MM_MICROSOFT;
    std::vector<TestBackend*> backends;  // one per open session, in the order they were opened
};

namespace {

// A backend whose clock moves only by TestDevice::advance(). It is on its device's list for as
// long as its session has it: from the open to the session's end.
class TestBackend final : public Backend {
public:
    TestBackend(const StreamFormat& format, FrameSource& source, TestDevice::State& device)
        : m_format(format), m_source(source), m_device(device)
    {
        std::lock_guard lock(m_device.mutex);
        m_device.backends.push_back(this);
    }
    ~TestBackend() override
    {
        std::lock_guard lock(m_device.mutex);
        std::erase(m_device.backends, this);
    }

    const char* name() const override { return "test"; }

    void start() override
    {
        std::lock_guard lock(m_mutex);
        m_running = true;
        m_paused = m_ended = false;
        m_heard = 0;
        m_elapsedMs = 0;
        m_silentFrames = 0;
    }
    void pause() override
    {
        std::lock_guard lock(m_mutex);
        m_paused = true;
    }
    void resume() override
    {
        std::lock_guard lock(m_mutex);
        m_paused = false;
    }
    void stop() override
    {
        std::lock_guard lock(m_mutex);
        m_running = false;
        m_heard = 0;
    }
    std::uint64_t heardFrames() override
    {
        std::lock_guard lock(m_mutex);
        return m_scriptedHeard.value_or(m_heard);
    }

    void scriptHeard(std::optional<std::uint64_t> frames)
    {
        std::lock_guard lock(m_mutex);
        m_scriptedHeard = frames;
    }

    void advance(std::chrono::milliseconds elapsed)
    {
        std::lock_guard lock(m_mutex);
        if (!m_running || m_paused || m_ended)
            return;
        m_elapsedMs += std::uint64_t(elapsed.count());
        const std::uint64_t due = m_elapsedMs * m_format.frameRate / 1000 - m_silentFrames;
        if (due <= m_heard)
            return;
        const std::size_t want = due - m_heard;
        const std::size_t before = m_samples.size();
        m_samples.resize(before + want * m_format.channels);
        std::size_t got = 0;
        bool ended = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            const Pulled pulled = m_source.pull(m_samples.data() + before + got * m_format.channels, want - got);
            got += pulled.frames;
            ended = pulled.ended;
            if (ended || got == want || !m_device.waitsForData || std::chrono::steady_clock::now() > deadline)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        m_samples.resize(before + got * m_format.channels);
        m_heard += got;
        m_ended = ended;
        // A source that had caught up with its data: the rest of the time passed in silence.
        if (!ended)
            m_silentFrames += want - got;
    }

    // Holding its sound: started, then paused, and neither resumed nor stopped since.
    bool paused() const
    {
        std::lock_guard lock(m_mutex);
        return m_running && m_paused;
    }

    std::vector<float> samples() const
    {
        std::lock_guard lock(m_mutex);
        return m_samples;
    }

private:
    StreamFormat m_format;
    FrameSource& m_source;
    TestDevice::State& m_device;
    mutable std::mutex m_mutex;
    bool m_running = false;
    bool m_paused = false;
    bool m_ended = false;
    std::uint64_t m_heard = 0;
    std::uint64_t m_elapsedMs = 0;
    std::uint64_t m_silentFrames = 0;  // frames of time in which the source had nothing yet
    std::optional<std::uint64_t> m_scriptedHeard;
    std::vector<float> m_samples;
};

}  // namespace

TestDevice::TestDevice() : m_state(std::make_unique<State>())
{
    if (g_oneAlive.exchange(true))
        throw std::logic_error("only one TestDevice may be alive at a time");
    installDeviceSeam(this);
}

TestDevice::~TestDevice()
{
    installDeviceSeam(nullptr);  // ends the sessions, whose backends leave the list
    g_oneAlive = false;
}

void TestDevice::failNext(Call call, MMRESULT code, int times)
{
    std::lock_guard lock(m_state->mutex);
    m_state->failures[call] = Failure{code, std::max(times, 0)};
}

void TestDevice::failAlways(Call call, MMRESULT code)
{
    std::lock_guard lock(m_state->mutex);
    m_state->failures[call] = Failure{code, -1};
}

void TestDevice::clearFailures()
{
    std::lock_guard lock(m_state->mutex);
    m_state->failures.clear();
}

void TestDevice::advance(std::chrono::milliseconds elapsed)
{
    // Under the device's lock, so that no session ends while its backend renders; rendering
    // takes the session's render lock, which no one holds while waiting for the device's.
    std::lock_guard lock(m_state->mutex);
    for (TestBackend* backend : m_state->backends)
        backend->advance(elapsed);
}

void TestDevice::setWaitsForData(bool waits)
{
    std::lock_guard lock(m_state->mutex);
    m_state->waitsForData = waits;
}

void TestDevice::scriptHeard(std::optional<std::uint64_t> frames)
{
    std::lock_guard lock(m_state->mutex);
    if (!m_state->backends.empty())
        m_state->backends.back()->scriptHeard(frames);
}

void TestDevice::setPositionType(UINT type)
{
    std::lock_guard lock(m_state->mutex);
    m_state->positionType = type;
}

void TestDevice::setSupport(DWORD dwSupport)
{
    std::lock_guard lock(m_state->mutex);
    m_state->support = dwSupport;
}

void TestDevice::setMid(WORD wMid)
{
    std::lock_guard lock(m_state->mutex);
    m_state->mid = wMid;
}

const std::vector<Call>& TestDevice::calls() const
{
    return m_state->calls;
}

int TestDevice::count(Call call) const
{
    std::lock_guard lock(m_state->mutex);
    return int(std::count(m_state->calls.begin(), m_state->calls.end(), call));
}

void TestDevice::clearCalls()
{
    std::lock_guard lock(m_state->mutex);
    m_state->calls.clear();
}

DWORD TestDevice::lastRate() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->lastRate;
}
DWORD TestDevice::lastPitch() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->lastPitch;
}
DWORD TestDevice::lastVolume() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->lastVolume;
}

int TestDevice::openSessions() const
{
    std::lock_guard lock(m_state->mutex);
    return int(m_state->backends.size());
}

bool TestDevice::paused() const
{
    std::lock_guard lock(m_state->mutex);
    return !m_state->backends.empty() && m_state->backends.back()->paused();
}

std::vector<float> TestDevice::heard() const
{
    std::lock_guard lock(m_state->mutex);
    if (m_state->backends.empty())
        return {};
    return m_state->backends.back()->samples();
}

std::optional<MMRESULT> TestDevice::observe(Call call)
{
    std::lock_guard lock(m_state->mutex);
    m_state->calls.push_back(call);
    const auto it = m_state->failures.find(call);
    if (it == m_state->failures.end() || it->second.remaining == 0)
        return std::nullopt;
    if (it->second.remaining > 0)
        --it->second.remaining;
    return it->second.code;
}

std::unique_ptr<Backend> TestDevice::openBackend(const StreamFormat& format, FrameSource& source, std::string&)
{
    return std::make_unique<TestBackend>(format, source, *m_state);
}

WAVEOUTCAPSW TestDevice::caps()
{
    std::lock_guard lock(m_state->mutex);
    return makeCaps(m_state->mid, m_state->support, u"Tarvelo test device");
}

UINT TestDevice::positionType()
{
    std::lock_guard lock(m_state->mutex);
    return m_state->positionType;
}

void TestDevice::noteSetting(Call call, DWORD value)
{
    std::lock_guard lock(m_state->mutex);
    if (call == Call::Rate)
        m_state->lastRate = value;
    if (call == Call::Pitch)
        m_state->lastPitch = value;
    if (call == Call::Volume)
        m_state->lastVolume = value;
}

}  // namespace tarvelo::waveout
