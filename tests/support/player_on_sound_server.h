#pragma once
// The started player playing on the PulseAudio server handed to the sound tests, into a null
// sink of the test's own whose monitor is recorded. Without a server handed over, the test
// skips; a server that does not answer fails it.

#include "tests/support/app_fixture.h"
#include "tests/support/scoped_env.h"
#include "tests/support/sink_recorder.h"

#include <memory>
#include <optional>

class PlayerOnSoundServer : public AppFixture {
protected:
    // What runs on the sink besides the player: the silent stream and a 20 ms recording, unless
    // a test of another sink condition says otherwise.
    virtual std::unique_ptr<tarvelo::waveout::testing::SinkRecorder> MakeRecorder()
    {
        return std::make_unique<tarvelo::waveout::testing::SinkRecorder>();
    }
    void SetUp() override
    {
        if (const std::string why = tarvelo::waveout::testing::SinkRecorder::notHanded(); !why.empty())
            GTEST_SKIP() << why;
        m_recorder = MakeRecorder();
        ASSERT_EQ(m_recorder->unavailable(), "");
        AppFixture::SetUp();
        m_audio.emplace("TARVELO_AUDIO", "pulse");
        ASSERT_TRUE(Start());
    }
    void TearDown() override
    {
        if (m_recorder && m_recorder->unavailable().empty())
            AppFixture::TearDown();
        m_recorder.reset();
    }

    std::unique_ptr<tarvelo::waveout::testing::SinkRecorder> m_recorder;
    std::optional<ScopedEnv> m_audio;
};
