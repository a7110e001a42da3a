// The movie player's test fixture: the player in its start state with the counting allocator,
// a forward-only memory file, the capture of its callbacks, the test clock and a 640×480 palette
// screen in memory mode; and small movies made by MveBuilder.
#pragma once

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "MveBuilder.h"
#include "MveCapture.h"
#include "MveMemory.h"
#include "MveTestClock.h"
#include "TsMve.h"
#include "TsMveTestHooks.h"

// Timer rate × subdivision of the named movies: a period of 66,668 µs.
constexpr DWORD MVE_TEST_RATE = 8333;
constexpr WORD MVE_TEST_SUBDIVISION = 8;
constexpr ULONGLONG MVE_TEST_PERIOD = 66668;

class MveFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        MveTestReset();
        MveAllocReset();
        m_pClock = std::make_unique<MveTestClock>();
        capture.shows.clear();
        capture.palettes.clear();
        capture.events.clear();
        capture.fnAfterShow = nullptr;
        capture.Install();
        MVE_MemCallbacks(&MveCountingAlloc, &MveCountingFree);
        MVE_IoCallbacks(&MveMemRead);
        MVE_SetScreenParams(640, 480, 640, 0, nullptr, 0, 0, nullptr, FALSE);
        MVE_Reset(nullptr);
    }
    void TearDown() override
    {
        MveTestReset();
        m_pClock.reset();
        EXPECT_EQ(MveAllocs().nBadFrees, 0u);
        MveAllocReset();
    }

    MveTestClock& Clock() { return *m_pClock; }

    int Prep(const std::vector<BYTE>& aBytes, int x = -1, int y = -1, int nTrack = 0)
    {
        file = MveMemFile(aBytes);
        return MVE_PrepMovie(&file, x, y, nTrack);
    }
    // Steps until a step answers non-zero (at most nMax steps); the steps' answers.
    std::vector<int> StepAll(int nMax = 10000)
    {
        std::vector<int> an;
        for (int i = 0; i < nMax; i++) {
            an.push_back(MVE_StepMovie());
            if (an.back() != 0) {
                break;
            }
        }
        return an;
    }
    int Frames() const { return static_cast<int>(capture.shows.size()); }

    // The set-up chunk: timer, video buffers (w × h blocks), end of chunk.
    static MveBuilder Start(WORD w = 40, WORD h = 25, WORD nCount = 1, WORD bTrueColor = 0)
    {
        MveBuilder b;
        b.Timer(MVE_TEST_RATE, MVE_TEST_SUBDIVISION).VideoBuffers(w, h, nCount, bTrueColor).EndChunk();
        return b;
    }
    // nFrames chunks of start-audio and show-frame, then the end.
    static std::vector<BYTE> Simple(int nFrames, WORD w = 40, WORD h = 25, WORD bTrueColor = 0)
    {
        MveBuilder b = Start(w, h, 1, bTrueColor);
        for (int i = 0; i < nFrames; i++) {
            b.StartAudio().ShowFrame().EndChunk();
        }
        return b.EndMovie().Bytes();
    }

    MveCapture capture;
    MveMemFile file;

private:
    std::unique_ptr<MveTestClock> m_pClock;
};
