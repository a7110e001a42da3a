// Fuzzes the visual-effect cells: any bytes as the VVC resource "ZZFUZZVV", made into a cell by
// its holder, placed in a fixture area, updated 200 times and drawn into the fixture's display
// every fifth update.
//
// The fixture: the test bed's game and area on memory surfaces, with the BAMs "ZZFZVA" (four
// sequences), "ZZFZVS" (two) and "ZZFZVO" (eighteen), the palette bitmap "MPALETTE" and the sound
// "ZZFZVW" that the seeds name. The input is the bytes of ZZFUZZVV.VVC, written into the override
// folder before the holder looks it up. The cell is moved and turned each update as an owner moves
// it (the owner's position walks a small square, the target point is fixed), updated with the
// update's count and drawn every fifth update; once done it is deleted, and whatever is left after
// 200 updates is taken out of the area and the object table.
//
// Checked on every input: no crash, no sanitizer report, no leak, no assertion; a resource of
// fewer than 492 bytes makes no cell and one of 492 or more makes one; the cell's computed
// orientation is 0 to 15; once the cell is gone the object table is as before.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds made by the tests'
// VVC writer: a plain cell, groups with an ending sound, mirrored and flipped orientations, a
// shadow, an overlay and a palette, a light spot, looping with a duration, rates 0 and 30, a huge
// first sequence, an empty animation, a missing BAM, and a record one byte short.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BamBuilder.h"
#include "CGameArea.h"
#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "CResVVC.h"
#include "CTavrelTessel.h"
#include "CVEFVidCell.h"
#include "CVidOmn.h"
#include "CWorldFixture.h"
#include "CreatureTestBed.h"
#include "FuzzBedObjects.h"
#include "FuzzCheck.h"
#include "FuzzFolder.h"
#include "FuzzSeeds.h"
#include "RecordSetBuilder.h"
#include "VVCTestRecords.h"

namespace {

constexpr const char* VVC_NAME = "ZZFUZZVV";
constexpr int UPDATES = 200;
constexpr int DRAW_EVERY = 5;

std::vector<BYTE> SequencesBam(int nSequences, int nFrames)
{
    BamBuilder bam = CWorldFixture::SpriteBam();
    std::vector<WORD> aFrames;
    for (int i = 1; i < nFrames; i++) {
        aFrames.push_back(static_cast<WORD>(i));
        BamFrameSpec f;
        f.nWidth = 10;
        f.nHeight = 14;
        f.nCentreX = 5;
        f.nCentreY = 14;
        f.aPixels = BamBuilder::RandomPixels(10, 14, 0, static_cast<uint32_t>(90 + i));
        bam.AddFrame(f);
    }
    std::vector<WORD> aAll { 0 };
    aAll.insert(aAll.end(), aFrames.begin(), aFrames.end());
    for (int i = 1; i < nSequences; i++) {
        bam.AddSequence(aAll);
    }
    return bam.Bam();
}

struct SFixture {
    CreatureTestBed* pBed = nullptr;
    FuzzObjectList baseline;
    std::string sVvcPath;
};

SFixture& Fixture()
{
    static SFixture* s_pFixture = nullptr;
    if (s_pFixture != nullptr && FuzzBedIdsRunOut(*s_pFixture->pBed)) {
        s_pFixture->pBed->StopDisplay();
        delete s_pFixture->pBed;
        delete s_pFixture;
        s_pFixture = nullptr;
    }
    if (s_pFixture == nullptr) {
        s_pFixture = new SFixture();
        CreatureTestBed* pBed = new CreatureTestBed();
        s_pFixture->pBed = pBed;
        pBed->Set().Record("ZZFZVA", "BAM", SequencesBam(4, 3));
        pBed->Set().Record("ZZFZVS", "BAM", SequencesBam(2, 2));
        pBed->Set().Record("ZZFZVO", "BAM", SequencesBam(18, 1));
        pBed->Set().Record("ZZFZVW", "WAV", CreatureTestBed::SilentWave());
        pBed->Set().Record(VVC_NAME, "VVC", VVCTestRecords::File(VVCTestRecords::SVVC()));
        pBed->Build();
        Check(pBed->StartDisplay(EVidFormat::RGB565) != FALSE);
        pBed->Frame();
        s_pFixture->sVvcPath = pBed->Set().OverrideFolder() + "/" + VVC_NAME + ".VVC";
        s_pFixture->baseline = ReadObjects(pBed->Game());
    }
    return *s_pFixture;
}

// ---- seeds ----

void AddSeeds(const std::string& sCorpus)
{
    if (sCorpus.empty()) {
        return;
    }
    using VVCTestRecords::File;
    using VVCTestRecords::SVVC;
    SVVC plain;
    plain.animation = "ZZFZVA";
    WriteFuzzSeed(sCorpus, "seed-vvc-plain", File(plain));
    SVVC groups = plain;
    groups.orientations = 1;
    groups.firstSequence = 2;
    groups.secondSequence = 3;
    groups.endingSequence = 4;
    groups.startSound = "ZZFZVW";
    groups.durationSound = "ZZFZVW";
    groups.endingSound = "ZZFZVW";
    WriteFuzzSeed(sCorpus, "seed-vvc-groups", File(groups));
    SVVC turning;
    turning.animation = "ZZFZVO";
    turning.orientations = 16;
    turning.displayFlags = 0x30;
    turning.orientationMode = 0x1;
    turning.offsetFlags = 0x1;
    turning.xOffset = 20;
    turning.yOffset = -8;
    WriteFuzzSeed(sCorpus, "seed-vvc-mirrored-flipped", File(turning));
    turning.displayFlags = 0x20;
    turning.orientations = 8;
    WriteFuzzSeed(sCorpus, "seed-vvc-flip-alone", File(turning));
    SVVC layered = plain;
    layered.shadow = "ZZFZVS";
    layered.overlay = "ZZFZVS";
    layered.palette = "MPALETTE";
    layered.displayFlags = 0x10004;
    layered.height = 30;
    WriteFuzzSeed(sCorpus, "seed-vvc-shadow-overlay-palette", File(layered));
    SVVC spot = plain;
    spot.sequenceFlags = 0x8 | 0x2 | 0x4 | 0x100;
    spot.displayFlags = 0x8;
    spot.lightSpotWidth = 40;
    spot.lightSpotHeight = 30;
    spot.lightSpotIntensity = 200;
    WriteFuzzSeed(sCorpus, "seed-vvc-light-spot", File(spot));
    SVVC loop = plain;
    loop.sequenceFlags = 0x9;
    loop.duration = 90;
    WriteFuzzSeed(sCorpus, "seed-vvc-loop-duration", File(loop));
    loop.duration = 0x7FFFFFFF;
    WriteFuzzSeed(sCorpus, "seed-vvc-loop-longest", File(loop));
    for (LONG nRate : { 0, 30 }) {
        SVVC rate = plain;
        rate.frameRate = nRate;
        WriteFuzzSeed(sCorpus, "seed-vvc-rate" + std::to_string(nRate), File(rate));
    }
    SVVC huge = turning;
    huge.firstSequence = 0x7FFFFFFF;
    huge.orientation = -7;
    WriteFuzzSeed(sCorpus, "seed-vvc-huge-sequence", File(huge));
    WriteFuzzSeed(sCorpus, "seed-vvc-empty", File(SVVC()));
    SVVC missing;
    missing.animation = "ZZNOBAM";
    WriteFuzzSeed(sCorpus, "seed-vvc-missing-bam", File(missing));
    WriteFuzzSeed(sCorpus, "seed-vvc-short", File(plain, 491));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    ::testing::UnitTest::GetInstance()->listeners().Append(new CFuzzAbortOnFailure);
    Fixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pInput, size_t nInput)
{
    if (nInput > 0x10000) {
        return 0;
    }
    SFixture& f = Fixture();
    CreatureTestBed& bed = *f.pBed;
    Check(CFuzzFolderTessel::WriteHostFile(f.sVvcPath, pInput, nInput));
    CVEFVidCell* pCell = nullptr;
    {
        CResHelper<CResVVC, CResVVC::RES_TYPE> vvc { CResRef(VVC_NAME) };
        pCell = vvc.CreateVidCell();
    }
    Check((pCell != nullptr) == (nInput >= CResVVC::FILE_SIZE));
    if (pCell != nullptr) {
        const CPoint ptStart(300, 220);
        const CPoint ptTarget(380, 160);
        pCell->UpdateOrientation(ptStart, ptStart, ptTarget, 3);
        pCell->SetPosition(ptStart);
        if (!pCell->AddToArea(&bed.Area(), pCell->m_pos, 0, CGameObject::LIST_FRONT, 0)) {
            pCell = nullptr; // it deleted itself
        }
    }
    CPoint ptOwner(300, 220);
    for (int n = 1; pCell != nullptr && n <= UPDATES; n++) {
        const CPoint ptPrevious = ptOwner;
        ptOwner += CPoint((n / 10) % 2 == 0 ? 3 : -3, (n / 20) % 2 == 0 ? 2 : -2);
        pCell->UpdateOrientation(ptOwner, ptPrevious, CPoint(380, 160), n % 16);
        Check(pCell->m_nComputedOrientation >= 0 && pCell->m_nComputedOrientation <= 15);
        pCell->SetPosition(ptOwner);
        pCell->Update(n);
        if (n % DRAW_EVERY == 0) {
            pCell->Render(&bed.Area(), bed.Mode(), CVIDOMN_SURFACE_BACK);
        }
        if (pCell->IsDone()) {
            delete pCell;
            pCell = nullptr;
        }
    }
    RemoveNewObjects(bed.Game(), f.baseline);
    Check(ReadObjects(bed.Game()) == f.baseline);
    return 0;
}
