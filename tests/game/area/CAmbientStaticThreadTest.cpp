// Statics and ambient sounds under two threads: the game loop advances the statics, shows and
// hides them, switches their palettes and sequences, and checks, switches on and off the sounds,
// each under the object's deny, while the main thread draws the statics as a frame does, each
// under a main-thread share. The object table keeps the two apart; no further lock is needed.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "BamBuilder.h"
#include "BmpBuilder.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSound.h"
#include "CGameStatic.h"
#include "COmnGame.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "CreatureTestBed.h"

namespace {

// Each of these three names is exactly eight characters long. The record builders below copy eight
// bytes with memcpy, so a name under seven characters would be read past its end and a longer one
// would be cut.
constexpr const char* AMBIENT_THREAD_BAM = "ZZTHRBAM";
constexpr const char* AMBIENT_THREAD_PALETTE = "ZZTHRPAL";
constexpr const char* AMBIENT_THREAD_WAVE = "ZZTHRWAV";
// Rounds of the game loop; enough to interleave with many frames, short under the thread checker.
constexpr int AMBIENT_THREAD_ROUNDS = 300;

// Two sequences of three and two 10 x 8 frames, each frame its own colour.
std::vector<BYTE> AmbientThreadBam()
{
    BamBuilder bam;
    // The run-length index is 0 and the frames are filled with 30 to 34, so no frame contains a
    // pixel of that index.
    bam.SetRleIndex(0);
    bam.SetPalette(BamBuilder::TestPalette(BamBuilder::ENTRY1_BLACK, 3));
    std::vector<WORD> aFrames;
    for (BYTE n = 0; n < 5; n++) {
        BamFrameSpec frame;
        frame.nWidth = 10;
        frame.nHeight = 8;
        frame.nCentreX = 5;
        frame.nCentreY = 7;
        frame.aPixels.assign(10 * 8, static_cast<BYTE>(n + 30));
        aFrames.push_back(bam.AddFrame(frame));
    }
    // The test switches between these two sequences by number, 0 and 1, and they differ in length,
    // so a switch also changes how many frames there are to advance through.
    bam.AddSequence({ aFrames[0], aFrames[1], aFrames[2] });
    bam.AddSequence({ aFrames[3], aFrames[4] });
    return bam.Bam();
}

std::vector<BYTE> AmbientThreadPalette()
{
    BmpSpec bmp;
    bmp.nBits = 8;
    bmp.nWidth = 4;
    bmp.nHeight = 4;
    bmp.aPalette.assign(256 * 3, 0);
    // Each entry takes three bytes, the first rising and the third falling with the index: entry
    // 30 becomes 30, 0, 225.
    for (int i = 0; i < 256; i++) {
        bmp.aPalette[i * 3] = static_cast<BYTE>(i);
        bmp.aPalette[i * 3 + 2] = static_cast<BYTE>(255 - i);
    }
    bmp.aPixels.assign(16, 1);
    return bmp.Bytes();
}

// Builds the record of static n, placed at (40 + 30n, 50 + 10n), so static 3 stands at (130, 80).
// The name ends in a single digit, which holds for n from 0 to 9.
CAreaFileStatic AmbientThreadStatic(int n)
{
    CAreaFileStatic r {};
    const char szName[] = { 'Z', 'Z', 'T', 'S', static_cast<char>('0' + n), 0 };
    memcpy(r.m_scriptName, szName, strlen(szName));
    r.m_posX = static_cast<WORD>(40 + 30 * n);
    r.m_posY = static_cast<WORD>(50 + 10 * n);
    r.m_schedule = 0xFFFFFF;
    memcpy(r.m_animation, AMBIENT_THREAD_BAM, 8);
    // Even statics are blended and odd ones mirrored. Static 3 is also the only one with a
    // translucency, so four statics cover several ways of drawing.
    r.m_dwFlags = CGameStatic::FLAG_SHOWN | (n % 2 == 0 ? CGameStatic::FLAG_BLENDED : CGameStatic::FLAG_MIRRORED);
    r.m_translucency = static_cast<WORD>(n == 3 ? 128 : 0);
    r.m_chance = 100;
    return r;
}

CAreaFileSound AmbientThreadSound(BOOL bLoop)
{
    CAreaFileSound r {};
    // The lengths 9 and 8 leave out the terminator; the rest of the name field is already zero
    // from the initialisation.
    memcpy(r.m_scriptName, bLoop ? "ZZTHRLOOP" : "ZZTHRPER", bLoop ? 9 : 8);
    r.m_posX = 60;
    r.m_posY = 60;
    r.m_range = 300;
    r.m_volume = 50;
    for (auto& name : r.m_sounds) {
        memcpy(name, AMBIENT_THREAD_WAVE, 8);
    }
    // Every name slot holds the same wave, so the count alone makes the difference: one sound for
    // the loop, three for the periodic one.
    r.m_soundObjectNum = bLoop ? 1 : 3;
    r.m_interval = 0;
    r.m_schedule = 0xFFFFFF;
    r.m_dwFlags = CGameSound::FLAG_ON | (bLoop ? CGameSound::FLAG_LOOP : 0);
    return r;
}

// Runs f on the object under its deny on the game loop's side, trying again while a frame holds
// its share.
template <class F> BOOL AmbientThreadDenied(COmnGame& game, LONG id, F f)
{
    CGameObject* pObject = nullptr;
    BYTE nResult;
    // The retry has no pause and no limit, so a share that was never released would keep it
    // spinning. Any result other than SHARED, DENIED or SUCCESS ends it, and f is then not called.
    do {
        nResult = game.m_cObjectArray.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
    } while (nResult == CGameObjectArray::SHARED || nResult == CGameObjectArray::DENIED);
    if (nResult != CGameObjectArray::SUCCESS) {
        return FALSE;
    }
    f(pObject);
    game.m_cObjectArray.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    return TRUE;
}

} // namespace

TEST(CAmbientStaticThreadTest, TheGameLoopChangesStaticsAndSoundsWhileTheMainThreadDrawsThem)
{
    CreatureTestBed bed;
    bed.Set().Record(AMBIENT_THREAD_BAM, "BAM", AmbientThreadBam());
    bed.Set().Record(AMBIENT_THREAD_PALETTE, "BMP", AmbientThreadPalette());
    bed.Set().Record(AMBIENT_THREAD_WAVE, "WAV", CreatureTestBed::SilentWave());
    bed.Build();
    bed.SetClock(FALSE);
    ASSERT_TRUE(bed.StartDisplay(EVidFormat::RGB565));
    COmnGame& game = bed.Game();
    CGameArea& area = bed.Area();
    // Every tile seen, so that each static is drawn in full.
    for (LONG i = 0; i < static_cast<LONG>(area.m_visibility.m_nWidth) * area.m_visibility.m_nHeight; i++) {
        area.m_visibility.m_pMap[i] = 0x8001;
    }
    std::vector<CGameStatic*> aStatics;
    // Both threads reach the statics by id through the object table; the raw pointers are kept for
    // the removal at the end.
    std::vector<LONG> aStaticIds;
    for (int n = 0; n < 4; n++) {
        const CAreaFileStatic r = AmbientThreadStatic(n);
        CGameStatic* p = new CGameStatic(&area, &r);
        ASSERT_NE(p->GetId(), CGameObjectArray::INVALID_INDEX);
        aStatics.push_back(p);
        aStaticIds.push_back(p->GetId());
    }
    std::vector<LONG> aSoundIds;
    std::vector<CGameSound*> aSounds;
    for (const BOOL bLoop : { TRUE, FALSE }) {
        const CAreaFileSound r = AmbientThreadSound(bLoop);
        CGameSound* p = new CGameSound(&area, &r);
        ASSERT_NE(p->GetId(), CGameObjectArray::INVALID_INDEX);
        aSounds.push_back(p);
        aSoundIds.push_back(p->GetId());
    }

    // No ASSERT may follow the start of the thread: it would return from the test with the thread
    // still joinable, and destroying such a std::thread ends the process.
    std::atomic<bool> bDone { false };
    std::atomic<int> nChanges { 0 };
    std::thread loop([&] {
        for (int round = 0; round < AMBIENT_THREAD_ROUNDS; round++) {
            // The clock runs from 54000 to 54299, less than one hour of 4500 ticks, so the
            // schedules see no change of hour.
            game.m_worldTime.m_gameTime = static_cast<DWORD>(4500 * 12 + round);
            for (size_t i = 0; i < aStaticIds.size(); i++) {
                const BOOL bOk = AmbientThreadDenied(game, aStaticIds[i], [&](CGameObject* pObject) {
                    CGameStatic* p = static_cast<CGameStatic*>(pObject);
                    if (p->IsProcessed(TRUE, static_cast<DWORD>(p->GetId()))) {
                        p->AIUpdate();
                    }
                    // Adding the index puts the statics at different steps in the same round. In
                    // round 5, static 0 changes sequence, static 1 toggles frozen, static 2 is
                    // only advanced and static 3 toggles shown.
                    switch ((round + static_cast<int>(i)) % 7) {
                    case 1:
                        p->SetFlags(p->GetFlags() ^ CGameStatic::FLAG_SHOWN);
                        break;
                    case 3:
                        p->SetPalette(CResRef(AMBIENT_THREAD_PALETTE));
                        break;
                    case 4:
                        p->SetPalette(CResRef());
                        break;
                    case 5:
                        // A static comes back here every 7 rounds, an odd number, so round % 2
                        // alternates: static 0 gets sequence 1 in round 5 and 0 in round 12.
                        p->SetSequence(static_cast<SHORT>(round % 2));
                        break;
                    case 6:
                        p->SetFlags(p->GetFlags() ^ CGameStatic::FLAG_FROZEN);
                        break;
                    default:
                        break;
                    }
                });
                // Counts visits under a deny, including those whose step changes nothing.
                nChanges += bOk ? 1 : 0;
            }
            for (const LONG id : aSoundIds) {
                AmbientThreadDenied(game, id, [&](CGameObject* pObject) {
                    CGameSound* p = static_cast<CGameSound*>(pObject);
                    p->IsProcessed(TRUE, static_cast<DWORD>(p->GetId()));
                    // Toggles each sound in rounds 5, 16, 27 and so on, 27 times in 300 rounds.
                    if (round % 11 == 5) {
                        p->SetOn(!p->IsOn());
                    }
                });
            }
        }
        bDone = true;
    });
    // A frame: each static drawn under the main thread's share.
    auto frame = [&]() {
        bed.World().FillBackSurface(7);
        int nDrawn = 0;
        for (const LONG id : aStaticIds) {
            CGameObject* pObject = nullptr;
            // A refused share skips the static for this frame instead of waiting, so a frame may
            // draw fewer than four.
            if (game.m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_SYNCH, &pObject, INFINITE)
                != CGameObjectArray::SUCCESS) {
                continue;
            }
            // The share must last for the whole of Render, because the other thread replaces
            // palettes and sequences as soon as it gets its deny.
            pObject->Render(&area, bed.Mode(), CVIDOMN_SURFACE_BACK);
            nDrawn++;
            game.m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_SYNCH, INFINITE);
        }
        return nDrawn;
    };
    int nFrames = 0;
    int nDrawn = 0;
    // At least ten frames are drawn even if the game loop finishes first.
    while (!bDone || nFrames < 10) {
        nDrawn += frame();
        nFrames++;
    }
    loop.join();
    // Every visit must have got its deny: 300 rounds of 4 statics make 1200.
    EXPECT_EQ(nChanges.load(), AMBIENT_THREAD_ROUNDS * static_cast<int>(aStaticIds.size()));
    EXPECT_GT(nDrawn, 0);
    // Removal comes after the join because it uses the raw pointers without taking a deny.
    for (CGameStatic* p : aStatics) {
        p->RemoveFromArea();
    }
    for (CGameSound* p : aSounds) {
        p->RemoveFromArea();
    }
}
