// A buffer played looping while it is written: what is written behind the play cursor, or far
// enough ahead of it, sounds on its lap; nothing is lost or repeated.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "DSoundTestSupport.h"
#include "WaitUntil.h"

namespace {

const int RING_LEFT = 0;
const size_t RING_START_FRAMES = 64;

class CPlDSoundBufferRingTest : public DSoundLoopbackTest { };

// The sample value that block counter c stands for.
int16_t BlockValue(UINT c)
{
    return static_cast<int16_t>((c % 500 + 1) * 64);
}

std::vector<BYTE> Block(UINT c, DWORD dwBytes)
{
    return BytesOf(std::vector<int16_t>(dwBytes / 2, BlockValue(c)));
}

// The value every frame of output block k holds, or −1 when the block is not one value.
int BlockOf(const AlFrames& out, size_t nBlock, size_t nFramesPerBlock, size_t nSkip = 0)
{
    const size_t nFirst = nBlock * nFramesPerBlock + nSkip;
    const float fValue = out.At(nFirst, RING_LEFT);
    if (out.FirstNotEqual(RING_LEFT, fValue, nFirst, nFramesPerBlock - nSkip)
        < nFirst + nFramesPerBlock - nSkip) {
        return -1;
    }
    return static_cast<int>(fValue * 32768.0f);
}

// A ring of 8 blocks of 4,096 bytes: each time the play cursor enters a block, the block behind
// it gets the next counter value. The output follows the counter block by block.
TEST_F(CPlDSoundBufferRingTest, BlocksWrittenBehindTheCursorSoundOnTheNextLap)
{
    const DWORD BLOCK = 4096;
    const UINT BLOCKS = 8;
    const size_t FRAMES_PER_BLOCK = BLOCK / 4;
    IDirectSoundBuffer* pBuffer = MakeBuffer(DSBCAPS_CTRLVOLUME, PcmFormat(2, 16), BLOCK * BLOCKS);
    UINT nCounter = 0;
    for (UINT b = 0; b < BLOCKS; ++b) {
        Write(pBuffer, b * BLOCK, Block(nCounter++, BLOCK));
    }
    ASSERT_EQ(DS_OK, pBuffer->Play(0, 0, DSBPLAY_LOOPING));
    // Renders nBlocks blocks; with bFeed, rewrites the block behind the cursor as it moves on.
    DWORD dwLastBlock = 0;
    auto run = [&](UINT nBlocks, bool bFeed) {
        AlFrames out;
        while (out.Frames() < nBlocks * FRAMES_PER_BLOCK) {
            out.Append(AlRender(256));
            EXPECT_EQ(static_cast<DWORD>(DSBSTATUS_PLAYING | DSBSTATUS_LOOPING), Status(pBuffer));
            const DWORD dwBlock = PlayCursor(pBuffer) / BLOCK;
            if (dwBlock != dwLastBlock) {
                if (bFeed) {
                    Write(pBuffer, ((dwBlock + BLOCKS - 1) % BLOCKS) * BLOCK, Block(nCounter++, BLOCK));
                }
                dwLastBlock = dwBlock;
            }
        }
        return out;
    };

    const AlFrames laps = run(20 * BLOCKS, true);
    for (UINT k = 0; k < 20 * BLOCKS; ++k) {
        ASSERT_EQ(BlockValue(k), BlockOf(laps, k, FRAMES_PER_BLOCK, k == 0 ? RING_START_FRAMES : 0))
            << "block " << k;
    }

    // The whole ring rewritten and the position set back: the new data plays at once.
    nCounter = 400;
    for (UINT b = 0; b < BLOCKS; ++b) {
        Write(pBuffer, b * BLOCK, Block(nCounter++, BLOCK));
    }
    ASSERT_EQ(DS_OK, pBuffer->SetCurrentPosition(0));
    dwLastBlock = 0;
    // Not fed for two laps: the ring plays on over what it holds.
    const AlFrames unfed = run(2 * BLOCKS, false);
    for (UINT k = 0; k < 2 * BLOCKS; ++k) {
        ASSERT_EQ(
            BlockValue(400 + k % BLOCKS), BlockOf(unfed, k, FRAMES_PER_BLOCK, k == 0 ? RING_START_FRAMES : 0))
            << "block " << k;
    }
    // Fed again: the old lap runs out and the counter follows on, block after block.
    nCounter = 450;
    const AlFrames fed = run(4 * BLOCKS, true);
    UINT k = 0;
    while (k < 2 * BLOCKS && BlockOf(fed, k, FRAMES_PER_BLOCK) == BlockValue(400 + k % BLOCKS)) {
        ++k;
    }
    ASSERT_LT(k, 2 * BLOCKS) << "the counter never came through";
    const UINT nFirstFed = k;
    for (; k < 4 * BLOCKS; ++k) {
        ASSERT_EQ(BlockValue(450 + k - nFirstFed), BlockOf(fed, k, FRAMES_PER_BLOCK)) << "block " << k;
    }
}

// The movie player's pattern: a ring of 1.5 × four records of 5,880 bytes (66.7 ms each), each
// record written when the play cursor is one record before it, 15 records a second for 10 s.
// The output is the written stream exactly.
TEST_F(CPlDSoundBufferRingTest, RecordsWrittenOneRecordAheadPlayExactly)
{
    const DWORD RECORD = 5880;
    const DWORD RING = RECORD * 6;
    const UINT RECORDS = 150;
    const DWORD FRAMES_PER_RECORD = RECORD / 4;
    auto sample = [](size_t nFrame, int nChannel) {
        const int n = static_cast<int>((nFrame * 37) % 60000) - 30000;
        return static_cast<int16_t>(nChannel == 0 ? n : -n / 2);
    };
    auto record = [&](UINT r) {
        std::vector<int16_t> anSamples;
        for (DWORD i = 0; i < FRAMES_PER_RECORD; ++i) {
            anSamples.push_back(sample(static_cast<size_t>(r) * FRAMES_PER_RECORD + i, 0));
            anSamples.push_back(sample(static_cast<size_t>(r) * FRAMES_PER_RECORD + i, 1));
        }
        return BytesOf(anSamples);
    };
    IDirectSoundBuffer* pBuffer
        = MakeBuffer(DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY, PcmFormat(2, 16), RING);
    Write(pBuffer, 0, record(0));
    Write(pBuffer, RECORD, record(1));
    UINT nNext = 2;
    ASSERT_EQ(DS_OK, pBuffer->Play(0, 0, DSBPLAY_LOOPING));
    AlFrames out;
    ULONGLONG nPlayed = 0; // bytes played since the start, from the cursor's moves
    DWORD dwLast = 0;
    while (out.Frames() < static_cast<size_t>(RECORDS) * FRAMES_PER_RECORD) {
        out.Append(AlRender(256));
        const DWORD dwCursor = PlayCursor(pBuffer);
        nPlayed += (dwCursor + RING - dwLast) % RING;
        dwLast = dwCursor;
        // Record n is written once the cursor is within the record before it.
        while (nNext < RECORDS + 2 && nPlayed >= static_cast<ULONGLONG>(nNext - 1) * RECORD) {
            Write(pBuffer, (nNext % 6) * RECORD, record(nNext));
            ++nNext;
        }
    }
    EXPECT_EQ(static_cast<ULONGLONG>(out.Frames()) * 4, nPlayed);
    for (int c : { 0, 1 }) {
        std::vector<float> afExpected;
        for (size_t i = RING_START_FRAMES; i < out.Frames(); ++i) {
            afExpected.push_back(sample(i, c) / 32768.0f);
        }
        EXPECT_EQ(out.Frames(), out.FirstDifference(c, afExpected, RING_START_FRAMES)) << "channel " << c;
    }
}

// Writers and the feeder on their own threads: on an output device (the null back-end) the
// layer's thread feeds the ring while another thread writes each record one record ahead of
// the play cursor and the test's thread watches the status.
TEST(CPlDSoundBufferThreadTest, AWriterOneRecordAheadWhileTheFeederReads)
{
    PlResetDSoundTestHooks();
    IDirectSound* pDirectSound = nullptr;
    ASSERT_EQ(DS_OK, DirectSoundCreate(NULL, &pDirectSound, NULL));
    float afProbe[2] = {};
    ASSERT_FALSE(PlDSoundRenderFrames(afProbe, 1)) << "an output device, not the loopback one";
    const DWORD RECORD = 2940; // 33 ms of 16-bit stereo
    const DWORD RING = RECORD * 6;
    WAVEFORMATEX wfx = PcmFormat(2, 16);
    DSBUFFERDESC desc = { sizeof(DSBUFFERDESC), DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN, RING, 0, &wfx };
    IDirectSoundBuffer* pBuffer = nullptr;
    ASSERT_EQ(DS_OK, pDirectSound->CreateSoundBuffer(&desc, &pBuffer, NULL));
    ASSERT_EQ(DS_OK, pBuffer->Play(0, 0, DSBPLAY_LOOPING));

    const UINT RECORDS = 12;
    std::atomic<UINT> nWritten { 0 };
    std::atomic<bool> bFailed { false };
    std::thread writer([&] {
        ULONGLONG nPlayed = 0;
        DWORD dwLast = 0;
        UINT nNext = 1;
        const bool bDone = WaitUntil([&] {
            DWORD dwPlay = 0;
            DWORD dwWrite = 0;
            if (FAILED(pBuffer->GetCurrentPosition(&dwPlay, &dwWrite))) {
                bFailed = true;
                return true;
            }
            nPlayed += (dwPlay + RING - dwLast) % RING;
            dwLast = dwPlay;
            if (nPlayed >= static_cast<ULONGLONG>(nNext - 1) * RECORD) {
                LPVOID p1 = nullptr;
                LPVOID p2 = nullptr;
                DWORD n1 = 0;
                DWORD n2 = 0;
                if (FAILED(pBuffer->Lock((nNext % 6) * RECORD, RECORD, &p1, &n1, &p2, &n2, 0))) {
                    bFailed = true;
                    return true;
                }
                std::fill(static_cast<BYTE*>(p1), static_cast<BYTE*>(p1) + n1, static_cast<BYTE>(nNext));
                pBuffer->Unlock(p1, n1, p2, n2);
                ++nNext;
                ++nWritten;
            }
            return nWritten >= RECORDS;
        });
        if (!bDone) {
            bFailed = true;
        }
    });
    EXPECT_TRUE(WaitUntil([&] {
        DWORD dwStatus = 0;
        pBuffer->GetStatus(&dwStatus);
        EXPECT_NE(0u, dwStatus & DSBSTATUS_PLAYING);
        return nWritten >= RECORDS || bFailed;
    }));
    writer.join();
    EXPECT_FALSE(bFailed);
    EXPECT_EQ(RECORDS, nWritten.load());
    EXPECT_EQ(DS_OK, pBuffer->Stop());
    pBuffer->Release();
    pDirectSound->Release();
}

} // namespace
