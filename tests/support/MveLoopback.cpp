// A movie's sound played through the platform's DirectSound on its loopback device.
#include "MveLoopback.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "AlRender.h"
#include "MveMemory.h"
#include "MveTestClock.h"
#include "TsMve.h"
#include "TsMveTestHooks.h"
#include "dx/DSound.h"
#include "dx/DSoundTestHooks.h"

// The test clock drives the rendering: each move renders the loopback output up to the new time.
// The result is one continuous stream, in which nPlayAt marks the frame where the movie's sound
// began.
void MveExpectLoopbackPlays(const std::vector<BYTE>& aFile, size_t nSteps, const std::vector<BYTE>& aPcm,
    size_t nRecordBytes)
{
    MveTestReset();
    PlDSoundUseLoopback(TRUE);
    LPDIRECTSOUND pDirectSound = nullptr;
    if (FAILED(DirectSoundCreate(nullptr, &pDirectSound, nullptr)) || pDirectSound == nullptr) {
        // GTEST_SKIP returns from this function, so the hooks have to be reset before it.
        PlResetDSoundTestHooks();
        GTEST_SKIP() << "no loopback device";
    }
    MveMemFile file(aFile);
    MveAllocReset();
    MveTestClock clock;
    AlFrames rendered;
    ULONGLONG nMicroseconds = 0;
    clock.OnMove([&](ULONGLONG n) {
        nMicroseconds += n;
        // The total time is converted, not the single move, so the fractions lost in rounding down
        // do not add up over many moves.
        const ULONGLONG nDue = nMicroseconds * PLDSOUND_LOOPBACK_RATE / 1000000u;
        if (nDue > rendered.Frames()) {
            rendered.Append(AlRender(static_cast<UINT>(nDue - rendered.Frames())));
        }
    });
    MVE_MemCallbacks(&MveCountingAlloc, &MveCountingFree);
    MVE_IoCallbacks(&MveMemRead);
    MVE_SetScreenParams(640, 480, 640, 0, nullptr, 0, 0, nullptr, FALSE);
    MVE_SetDirectSound(pDirectSound);
    MVE_Reset(nullptr);
    size_t nPlayAt = 0;
    BOOL bPlaying = FALSE;
    EXPECT_EQ(MVE_PrepMovie(&file, -1, -1, 0), 0);
    // The first failure ends the loop, so it is not reported again for the steps that remain.
    for (size_t k = 0; k < nSteps && !::testing::Test::HasFailure(); k++) {
        EXPECT_EQ(MVE_StepMovie(), 0) << "step " << k;
        LPDIRECTSOUNDBUFFER pBuffer = static_cast<LPDIRECTSOUNDBUFFER>(MveTestSoundBuffer());
        DWORD dwStatus = 0;
        if (pBuffer == nullptr || FAILED(pBuffer->GetStatus(&dwStatus))) {
            ADD_FAILURE() << "no sound buffer at step " << k;
            break;
        }
        if (!bPlaying && (dwStatus & DSBSTATUS_PLAYING) != 0) {
            // Play came after the step's last wait: the frames rendered so far came before it.
            bPlaying = TRUE;
            nPlayAt = rendered.Frames();
        }
        EXPECT_TRUE(!bPlaying || (dwStatus & DSBSTATUS_PLAYING) != 0) << "stopped at step " << k;
    }
    EXPECT_TRUE(bPlaying);
    // Compare what has played, up to the record before the last one written.
    const size_t nPlayed = rendered.Frames() - nPlayAt;
    const size_t nWritten = aPcm.size() / 4;
    // The inner min keeps the unsigned subtraction from wrapping when aPcm is shorter than one
    // record; nCompare is then 0.
    const size_t nCompare = std::min(nPlayed, nWritten - std::min(nWritten, nRecordBytes / 4));
    // Without this lower bound a run that rendered almost nothing would pass, having compared
    // almost nothing.
    EXPECT_GT(nCompare, 64u + 10000u);
    for (size_t c = 0; bPlaying && c < 2 && nCompare > 64; c++) {
        std::vector<float> afExpected;
        for (size_t i = 64; i < nCompare; i++) {
            const size_t n = 4 * i + 2 * c;
            // The low byte comes first: bytes 00 80 give -32768, which is expected as -1.0.
            const SHORT v = static_cast<SHORT>(aPcm[n] | aPcm[n + 1] << 8);
            afExpected.push_back(static_cast<float>(v) / 32768.0f);
        }
        const size_t nFirst = nPlayAt + 64;
        const size_t nDiff = rendered.FirstDifference(static_cast<int>(c), afExpected, nFirst);
        EXPECT_GE(nDiff, nFirst + afExpected.size())
            << "channel " << c << " differs at frame " << nDiff - nPlayAt;
    }
    MVE_ReleaseMovie();
    MveTestReset();
    pDirectSound->Release();
    PlResetDSoundTestHooks();
    // This check needs the movie released before it, and has to come before MveAllocReset, which
    // empties the log.
    EXPECT_TRUE(MveAllocs().live.empty());
    MveAllocReset();
}
