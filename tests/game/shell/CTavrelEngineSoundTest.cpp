// The screens' interface sound, on the audio tests' application with the mixer on the fake
// sound device: one sound, fire-and-forget, on the interface channel, played once.
#include "CTavrelEngine.h"

#include <gtest/gtest.h>

#include "CPlayingSound.h"
#include "CSoundFixture.h"

namespace {

class CTavrelEngineSoundTest : public CSoundFixture { };

TEST_F(CTavrelEngineSoundTest, PlayGUISoundPlaysOnceOnTheInterfaceChannel)
{
    AddMono("GAM_09");
    Start();
    const int nBuffers = static_cast<int>(Fake().BufferCount());

    CTavrelEngine::PlayGUISound(CResRef("GAM_09"));

    // The local sound object is gone; its entry plays the buffer out alone.
    ASSERT_EQ(PlayingCount(), 1);
    CPlayingSound* pPlaying = static_cast<CPlayingSound*>(Mixer().m_lPlaying.GetHead());
    EXPECT_EQ(pPlaying->m_pSound, nullptr);
    EXPECT_EQ(pPlaying->m_nChannel, 5);
    EXPECT_TRUE(pPlaying->IsPlaying());
    EXPECT_EQ(static_cast<int>(Fake().BufferCount()), nBuffers + 1);

    // A name without a sound plays nothing.
    CTavrelEngine::PlayGUISound(CResRef("NOSOUND"));
    EXPECT_EQ(PlayingCount(), 1);
}

} // namespace
