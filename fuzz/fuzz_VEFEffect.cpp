// Fuzzes the visual effects: any bytes as the VEF resource "ZZFUZZVE", made into a visual effect by
// CVisualEffect::CreateVisualEffect in a fixture area, then 300 updates of the area (which update
// the effect, its cells and every effect it nests) with the area drawn into the fixture's display
// every fifth update.
//
// The fixture: the test bed's game and area on memory surfaces, with the BAM "ZZFZEA" (two
// sequences), the VVC "ZZFZEV" that plays it, a second VEF "ZZFZEN" (a cell and a nested
// "ZZFUZZVE", so that the input can name itself through it) and the sound "ZZFZEW" that the seeds
// name. The input is written into the override folder before the effect is made; the effect
// follows a creature of the bed towards a point.
//
// Checked on every input: no crash, no sanitizer report, no leak, no assertion; a resource shorter
// than its 24 bytes of list descriptors makes nothing; a longer one makes an effect holding every
// component of both lists when both lie whole within the input, else none; the visual effects never number
// more than a bound that a self-naming effect could pass only by nesting without end; once the objects the
// input made are taken out, the object table is as before.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds made by the tests'
// VEF writer: one cell, a cell of the second list, a sound, a nested effect, repeats, a component
// that names itself with and without a repeat period, continuous play, the settings words set,
// and lists reaching past the end.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CResVEF.h"
#include "CTavrelTessel.h"
#include "CVisualEffect.h"
#include "CreatureTestBed.h"
#include "FuzzBedObjects.h"
#include "FuzzCheck.h"
#include "FuzzFolder.h"
#include "FuzzSeeds.h"
#include "RecordSetBuilder.h"
#include "VEFTestRecords.h"
#include "VVCTestRecords.h"
#include "VisualEffectProbe.h"

namespace {

constexpr const char* VEF_NAME = "ZZFUZZVE";
constexpr int UPDATES = 300;
constexpr int DRAW_EVERY = 5;
// Each top-level effect adds at most one chain of four nested effects per update.
constexpr size_t MOST_EFFECTS = 2 + 5 * UPDATES;

struct SFixture {
    CreatureTestBed* pBed = nullptr;
    FuzzObjectList baseline;
    std::string sVefPath;
    LONG nTargetId = CGameObjectArray::INVALID_INDEX;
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
        using VEFTestRecords::Component;
        s_pFixture = new SFixture();
        CreatureTestBed* pBed = new CreatureTestBed();
        s_pFixture->pBed = pBed;
        pBed->Set().Record("ZZFZEA", "BAM", VVCTestRecords::SpriteSequences(2));
        VVCTestRecords::SVVC v;
        v.animation = "ZZFZEA";
        v.sequenceFlags = 0x8 | 0x4;
        v.height = 12;
        pBed->Set().Record("ZZFZEV", "VVC", VVCTestRecords::File(v));
        pBed->Set().Record("ZZFZEW", "WAV", CreatureTestBed::SilentWave());
        pBed->Set().Record(
            "ZZFZEN", "VEF", VEFTestRecords::File({ Component(0, 1, "ZZFZEV"), Component(2, 2, VEF_NAME) }));
        pBed->Set().Record(VEF_NAME, "VEF", VEFTestRecords::File({}));
        pBed->Build();
        Check(pBed->StartDisplay(EVidFormat::RGB565) != FALSE);
        CGameSprite* pTarget = pBed->AddCreature(CreatureTestBed::Creature(0x7F01), CPoint(380, 200));
        Check(pTarget != nullptr);
        s_pFixture->nTargetId = pTarget->m_id;
        pBed->Frame();
        s_pFixture->sVefPath = pBed->Set().OverrideFolder() + "/" + VEF_NAME + ".VEF";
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
    using VEFTestRecords::Component;
    using VEFTestRecords::File;
    WriteFuzzSeed(sCorpus, "seed-vef-cell", File({ Component(0, 1, "ZZFZEV") }));
    WriteFuzzSeed(sCorpus, "seed-vef-second-list", File({}, { Component(3, 1, "ZZFZEA", 0, 1) }));
    WriteFuzzSeed(sCorpus, "seed-vef-sound", File({ Component(5, 3, "ZZFZEW") }));
    WriteFuzzSeed(sCorpus, "seed-vef-nested", File({ Component(0, 2, "ZZFZEN"), Component(1, 2, "ZZFZEV") }));
    WriteFuzzSeed(sCorpus, "seed-vef-repeats",
        File({ Component(0, 1, "ZZFZEV", 15), Component(10, 3, "ZZFZEW", 40),
            Component(30, 2, "ZZFZEA", 45) }));
    WriteFuzzSeed(sCorpus, "seed-vef-self", File({ Component(0, 2, VEF_NAME) }));
    WriteFuzzSeed(sCorpus, "seed-vef-self-repeating", File({ Component(0, 2, VEF_NAME, 1) }));
    WriteFuzzSeed(sCorpus, "seed-vef-self-through-another", File({ Component(0, 2, "ZZFZEN", 2) }));
    WriteFuzzSeed(sCorpus, "seed-vef-settings",
        File({ Component(0, 1, "ZZFZEV") }, {},
            { 1, 0x7FFFFFFF, 0, 0x40000000, 0x40000000, 0xFFFFFFFF, 9, 0xFFFFFFFF }));
    std::vector<BYTE> far = File({ Component(0, 1, "ZZFZEV") }, { Component(0, 1, "ZZFZEV") });
    VEFTestRecords::Put32(far, 0x14, 0xFFFFFFFF);
    WriteFuzzSeed(sCorpus, "seed-vef-count-past-the-end", far);
    std::vector<BYTE> offset = File({ Component(0, 1, "ZZFZEV") });
    VEFTestRecords::Put32(offset, 0x08, 0xFFFFFFF0);
    WriteFuzzSeed(sCorpus, "seed-vef-offset-past-the-end", offset);
    WriteFuzzSeed(sCorpus, "seed-vef-short", std::vector<BYTE>(offset.begin(), offset.begin() + 0x17));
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
    Check(CFuzzFolderTessel::WriteHostFile(f.sVefPath, pInput, nInput));
    // The resource manager reads the new bytes at the next demand.
    const LONG id = CVisualEffect::CreateVisualEffect(
        CString(VEF_NAME), &bed.Area(), CPoint(200, 180), f.nTargetId, CPoint(-1, -1), 20, TRUE, 3);
    Check((id != CGameObjectArray::INVALID_INDEX) == (nInput >= CResVEF::HEADER_SIZE));
    if (id != CGameObjectArray::INVALID_INDEX) {
        // Both lists whole within the input, or no components at all.
        const auto word = [&](size_t n) -> unsigned long long {
            return static_cast<unsigned long long>(pInput[n])
                | (static_cast<unsigned long long>(pInput[n + 1]) << 8)
                | (static_cast<unsigned long long>(pInput[n + 2]) << 16)
                | (static_cast<unsigned long long>(pInput[n + 3]) << 24);
        };
        const auto fits = [&](unsigned long long nOffset, unsigned long long nCount) {
            return nCount == 0 || nOffset + nCount * SVEFComponent::SIZE <= nInput;
        };
        const size_t nExpected
            = fits(word(0x08), word(0x0C)) && fits(word(0x10), word(0x14)) ? word(0x0C) + word(0x14) : 0;
        CGameObject* pObject = nullptr;
        Check(bed.Game().m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, 0)
            == CGameObjectArray::SUCCESS);
        Check(static_cast<CVisualEffect*>(pObject)->GetPendingComponents().size() == nExpected);
        bed.Game().m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, 0);
    }
    for (int n = 1; n <= UPDATES; n++) {
        bed.Tick(1);
        Check(VisualEffectProbe::Living(bed.Game()).size() <= MOST_EFFECTS);
        if (n % DRAW_EVERY == 0) {
            bed.Frame();
        }
    }
    RemoveNewObjects(bed.Game(), f.baseline);
    Check(ReadObjects(bed.Game()) == f.baseline);
    // The creature forgets the attached effect that went with the input's objects.
    CGameSprite* pTarget = bed.Find(f.nTargetId);
    Check(pTarget != nullptr);
    pTarget->m_nVisualEffectId = CGameObjectArray::INVALID_INDEX;
    return 0;
}
