#include "platform/waveout/test_device.h"

#include "platform/waveout/device_caps.h"
#include "platform/waveout/test_device_hooks.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <stdexcept>

namespace tarvelo::waveout {

namespace {

// A backend whose clock moves only by TestDevice::advance().
class TestBackend final : public Backend {
public:
    TestBackend(const StreamFormat& format, FrameSource& source) : m_format(format), m_source(source) {}

    const char* name() const override { return "test"; }

    void start() override {
        std::lock_guard lock(m_mutex);
        m_running = true;
        m_paused = m_ended = false;
        m_heard = 0;
        m_elapsedMs = 0;
    }
    void pause() override {
        std::lock_guard lock(m_mutex);
        m_paused = true;
    }
    void resume() override {
        std::lock_guard lock(m_mutex);
        m_paused = false;
    }
    void stop() override {
        std::lock_guard lock(m_mutex);
        m_running = false;
        m_heard = 0;
    }
    std::uint64_t heardFrames() override {
        std::lock_guard lock(m_mutex);
        return m_heard;
    }

    void advance(std::chrono::milliseconds elapsed) {
        std::lock_guard lock(m_mutex);
        if (!m_running || m_paused || m_ended) return;
        m_elapsedMs += std::uint64_t(elapsed.count());
        const std::uint64_t due = m_elapsedMs * m_format.frameRate / 1000;
        if (due <= m_heard) return;
        const std::size_t want = due - m_heard;
        const std::size_t before = m_samples.size();
        m_samples.resize(before + want * m_format.channels);
        const std::size_t got = m_source.pull(m_samples.data() + before, want);
        m_samples.resize(before + got * m_format.channels);
        m_heard += got;
        m_ended = got < want;
    }

    std::vector<float> samples() const {
        std::lock_guard lock(m_mutex);
        return m_samples;
    }

private:
    StreamFormat m_format;
    FrameSource& m_source;
    mutable std::mutex m_mutex;
    bool m_running = false;
    bool m_paused = false;
    bool m_ended = false;
    std::uint64_t m_heard = 0;
    std::uint64_t m_elapsedMs = 0;
    std::vector<float> m_samples;
};

struct Failure {
    MMRESULT code;
    int remaining;  // < 0: always
};

}  // namespace

struct TestDevice::State {
    mutable std::mutex mutex;
    std::map<Call, Failure> failures;
    std::vector<Call> calls;
    DWORD lastRate = 0, lastPitch = 0, lastVolume = 0;
    UINT positionType = TIME_MS;
    DWORD support = kAllSupport;
    WORD mid = MM_MICROSOFT;
    std::vector<Session*> sessions;  // in the order they were opened
};

namespace {

std::mutex g_installMutex;
TestDevice::State* g_device = nullptr;

// Runs `f` on the installed device's state under its lock; `otherwise` without one.
template <typename F, typename R>
R withDevice(F f, R otherwise) {
    std::lock_guard install(g_installMutex);
    if (!g_device) return otherwise;
    std::lock_guard lock(g_device->mutex);
    return f(*g_device);
}

TestBackend* testBackendOf(Session* session) { return static_cast<TestBackend*>(&session->backend()); }

}  // namespace

TestDevice::TestDevice() : m_state(std::make_unique<State>()) {
    std::lock_guard install(g_installMutex);
    if (g_device) throw std::logic_error("only one TestDevice may be alive at a time");
    g_device = m_state.get();
}

TestDevice::~TestDevice() {
    detail::closeTestDeviceSessions();
    {
        std::lock_guard lock(m_state->mutex);
        m_state->sessions.clear();
    }
    std::lock_guard install(g_installMutex);
    g_device = nullptr;
}

void TestDevice::failNext(Call call, MMRESULT code, int times) {
    std::lock_guard lock(m_state->mutex);
    m_state->failures[call] = Failure{code, std::max(times, 0)};
}

void TestDevice::failAlways(Call call, MMRESULT code) {
    std::lock_guard lock(m_state->mutex);
    m_state->failures[call] = Failure{code, -1};
}

void TestDevice::clearFailures() {
    std::lock_guard lock(m_state->mutex);
    m_state->failures.clear();
}

void TestDevice::advance(std::chrono::milliseconds elapsed) {
    std::vector<Session*> sessions;
    {
        std::lock_guard lock(m_state->mutex);
        sessions = m_state->sessions;
    }
    // Outside the device's lock: rendering takes the session's own lock.
    for (Session* s : sessions) testBackendOf(s)->advance(elapsed);
}

void TestDevice::setPositionType(UINT type) {
    std::lock_guard lock(m_state->mutex);
    m_state->positionType = type;
}

void TestDevice::setSupport(DWORD dwSupport) {
    std::lock_guard lock(m_state->mutex);
    m_state->support = dwSupport;
}

void TestDevice::setMid(WORD wMid) {
    std::lock_guard lock(m_state->mutex);
    m_state->mid = wMid;
}

const std::vector<Call>& TestDevice::calls() const { return m_state->calls; }

int TestDevice::count(Call call) const {
    std::lock_guard lock(m_state->mutex);
    return int(std::count(m_state->calls.begin(), m_state->calls.end(), call));
}

void TestDevice::clearCalls() {
    std::lock_guard lock(m_state->mutex);
    m_state->calls.clear();
}

DWORD TestDevice::lastRate() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->lastRate;
}
DWORD TestDevice::lastPitch() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->lastPitch;
}
DWORD TestDevice::lastVolume() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->lastVolume;
}

int TestDevice::openSessions() const {
    std::lock_guard lock(m_state->mutex);
    return int(m_state->sessions.size());
}

bool TestDevice::paused() const {
    std::lock_guard lock(m_state->mutex);
    return !m_state->sessions.empty() && m_state->sessions.back()->paused();
}

std::vector<float> TestDevice::heard() const {
    std::lock_guard lock(m_state->mutex);
    if (m_state->sessions.empty()) return {};
    return testBackendOf(m_state->sessions.back())->samples();
}

namespace detail {

bool testDeviceInstalled() {
    std::lock_guard install(g_installMutex);
    return g_device != nullptr;
}

std::optional<MMRESULT> interceptTestCall(Call call) {
    return withDevice(
        [call](TestDevice::State& d) -> std::optional<MMRESULT> {
            d.calls.push_back(call);
            const auto it = d.failures.find(call);
            if (it == d.failures.end() || it->second.remaining == 0) return std::nullopt;
            if (it->second.remaining > 0) --it->second.remaining;
            return it->second.code;
        },
        std::optional<MMRESULT>());
}

Session::BackendOpener testDeviceOpener() {
    return [](const StreamFormat& format, FrameSource& source, std::string&) -> std::unique_ptr<Backend> {
        return std::make_unique<TestBackend>(format, source);
    };
}

void adoptTestSession(Session* session) {
    withDevice([session](TestDevice::State& d) { return d.sessions.push_back(session), 0; }, 0);
}

void forgetTestSession(Session* session) {
    withDevice(
        [session](TestDevice::State& d) {
            return d.sessions.erase(std::remove(d.sessions.begin(), d.sessions.end(), session), d.sessions.end()), 0;
        },
        0);
}

WAVEOUTCAPSW testDeviceCaps() {
    return withDevice([](TestDevice::State& d) { return makeCaps(d.mid, d.support, u"Tarvelo test device"); },
                      WAVEOUTCAPSW{});
}

UINT testDevicePositionType() {
    return withDevice([](TestDevice::State& d) { return d.positionType; }, UINT(0));
}

void noteTestSetting(Call call, DWORD value) {
    withDevice(
        [call, value](TestDevice::State& d) {
            if (call == Call::Rate) d.lastRate = value;
            if (call == Call::Pitch) d.lastPitch = value;
            if (call == Call::Volume) d.lastVolume = value;
            return 0;
        },
        0);
}

}  // namespace detail

}  // namespace tarvelo::waveout
