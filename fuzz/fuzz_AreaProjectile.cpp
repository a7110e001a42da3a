// Fuzzes the area file's records of area projectiles: a 28-byte record and an effect block, read
// into a fixture area as the area reader reads them, ticked 200 times while a creature walks
// through, then written again.
//
// The fixture: the test bed's game and area with four PRO resources the records may name:
// "ZZAPTRAP" (a proximity trap with the fireball, debris and the explosion's visual effect),
// "ZZAPCLD" (a cloud exploding at every check, with a secondary projectile), "ZZAPSELF" (a trap
// whose sub-projectile is itself, type 2 of the list "PROJECTL") and "ZZAPK2" (a kind-2 record,
// refused); any other name is missing. The input is
//   bytes 0-27   the record (its effect offset is not read: the block follows);
//   bytes 28-31  the ticks since the area was saved;
//   the rest     the effect block, of which the record's size is handed over (at most what is
//                there, as the reader hands over only blocks inside the file).
// CProjectileArea::Unmarshal builds the projectile; every object the input placed is updated once
// a tick for 200 ticks while a creature jumps along a line through the seeds' point; then each
// area projectile left is written (Marshal) and its record read back; what is left is taken out of
// the area and the object table and deleted, and the queued messages dropped.
//
// Checked on every input: no crash, no hang, no sanitizer report, no leak; a record naming no
// kind-3 PRO builds nothing; a built projectile stands armed at the record's point with its
// countdown and explosions; no area projectile of a generation above 4 exists; a record written
// again reads back to the same fields but the effect block's offset.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds made by our own
// writers: each fixture PRO, a missing and a refused one, effect blocks of whole and broken
// records, countdowns and explosion counts of 0 and 0xFFFF, and long absences.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessage.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CProjectileArea.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"
#include "FuzzBedObjects.h"
#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "ProjectileTestRecords.h"
#include "RecordSetBuilder.h"
#include "stream/ByteOrder.h"

namespace {

constexpr WORD ANIMATION = 0x7F01;
constexpr int TICKS = 200;
constexpr DWORD GAME_TIME = 1000;
constexpr size_t HEAD = CProjectileAreaRecord::SIZE + 4;

struct SFixture {
    CreatureTestBed* pBed = nullptr;
    CGameSprite* pWalker = nullptr;
    FuzzObjectList baseline;
};

std::vector<BYTE> ListText()
{
    const std::string s = "IDS V1.0\n1 ZZAPSELF\n";
    return std::vector<BYTE>(s.begin(), s.end());
}

ProjectileTestRecords::SAreaPart TrapPart()
{
    ProjectileTestRecords::SAreaPart part;
    part.dwFlags = CProjectileArea::FLAG_PROXIMITY | CProjectileArea::FLAG_DEBRIS
        | CProjectileArea::FLAG_VISUAL_EFFECT;
    part.nExplosions = 2;
    part.nPeriod = 10;
    part.nFireball = 3;
    part.nDebris = ANIMATION;
    return part;
}

SFixture& Fixture()
{
    static SFixture* s_pFixture = nullptr;
    if (s_pFixture != nullptr && FuzzBedIdsRunOut(*s_pFixture->pBed)) {
        delete s_pFixture->pBed;
        delete s_pFixture;
        s_pFixture = nullptr;
    }
    if (s_pFixture == nullptr) {
        s_pFixture = new SFixture();
        CreatureTestBed* pBed = new CreatureTestBed();
        s_pFixture->pBed = pBed;
        using ProjectileTestRecords::Kind3;
        using ProjectileTestRecords::SAreaPart;
        pBed->Set().Record("PROJECTL", "IDS", ListText());
        pBed->Set().Record("ZZAPTRAP", "PRO", Kind3(20, TrapPart()));
        SAreaPart cloud;
        cloud.dwFlags = CProjectileArea::FLAG_SECONDARY;
        cloud.nExplosions = 3;
        cloud.nPeriod = 5;
        cloud.nSecondary = 0;
        pBed->Set().Record("ZZAPCLD", "PRO", Kind3(20, cloud));
        SAreaPart self;
        self.nSubProjectile = 2;
        self.nPeriod = 3;
        pBed->Set().Record("ZZAPSELF", "PRO", Kind3(20, self));
        pBed->Set().Record("ZZAPK2", "PRO", ProjectileTestRecords::Kind2(12, 1));
        pBed->Build();
        s_pFixture->pWalker = pBed->AddCreature(CreatureTestBed::Creature(ANIMATION), CPoint(40, 200));
        Check(s_pFixture->pWalker != nullptr);
        g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
        s_pFixture->baseline = ReadObjects(pBed->Game());
    }
    return *s_pFixture;
}

// ---- seeds ----

std::vector<BYTE> Input(
    const CProjectileAreaRecord& record, DWORD nTicksAway, const std::vector<BYTE>& aEffects)
{
    std::vector<BYTE> a(HEAD);
    record.Write(a.data());
    WriteUint32LE(a.data() + CProjectileAreaRecord::SIZE, nTicksAway);
    a.insert(a.end(), aEffects.begin(), aEffects.end());
    return a;
}

std::vector<BYTE> Effects(int nRecords, size_t nExtra)
{
    std::vector<BYTE> a;
    for (int n = 0; n < nRecords; n++) {
        CGameEffect effect;
        effect.m_effectId = n % 2 == 0 ? 12 : 0;
        effect.m_targetType = n == 1 ? 9 : 2;
        effect.m_param1 = 3;
        effect.m_diceCount = 2;
        effect.m_diceSides = 6;
        std::vector<BYTE> block(CGameEffectBase::SIZE);
        effect.WriteRecord(block.data());
        a.insert(a.end(), block.begin(), block.end());
    }
    a.resize(a.size() + nExtra, 0x5A);
    return a;
}

CProjectileAreaRecord Record(const char* szPro, WORD nCountdown, WORD nExplosions, size_t nEffects)
{
    CProjectileAreaRecord record;
    record.m_proResRef = CResRef(szPro);
    record.m_nEffectsSize = static_cast<WORD>(nEffects);
    record.m_nCheckCountdown = nCountdown;
    record.m_nTriggerCount = nExplosions;
    record.m_x = 200;
    record.m_y = 200;
    record.m_nOwnerSlot = 0;
    return record;
}

void AddSeeds(const std::string& sCorpus)
{
    if (sCorpus.empty()) {
        return;
    }
    const std::vector<BYTE> aTwo = Effects(2, 0);
    for (const char* szPro : { "ZZAPTRAP", "ZZAPCLD", "ZZAPSELF" }) {
        const std::string sName(szPro);
        WriteFuzzSeed(sCorpus, "seed-ap-" + sName, Input(Record(szPro, 0, 2, aTwo.size()), 0, aTwo));
        WriteFuzzSeed(
            sCorpus, "seed-ap-" + sName + "-away", Input(Record(szPro, 5, 1, aTwo.size()), 100000, aTwo));
    }
    WriteFuzzSeed(sCorpus, "seed-ap-missing", Input(Record("ZZNONE", 0, 1, 0), 0, {}));
    WriteFuzzSeed(sCorpus, "seed-ap-kind2", Input(Record("ZZAPK2", 0, 1, 0), 0, {}));
    const std::vector<BYTE> aBroken = Effects(1, 100);
    WriteFuzzSeed(
        sCorpus, "seed-ap-broken-effects", Input(Record("ZZAPTRAP", 0, 1, aBroken.size()), 0, aBroken));
    WriteFuzzSeed(sCorpus, "seed-ap-short-effects", Input(Record("ZZAPTRAP", 0, 1, 0xFFFF), 0, aTwo));
    WriteFuzzSeed(sCorpus, "seed-ap-counts-ffff", Input(Record("ZZAPCLD", 0xFFFF, 0xFFFF, 0), 0, {}));
    WriteFuzzSeed(sCorpus, "seed-ap-counts-zero", Input(Record("ZZAPTRAP", 0, 0, 0), 0, {}));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    // The seeds first: the test bed makes its game folder the working directory.
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    ::testing::UnitTest::GetInstance()->listeners().Append(new CFuzzAbortOnFailure);
    Fixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pInput, size_t nInput)
{
    if (nInput < HEAD || nInput > 0x20000) {
        return 0;
    }
    SFixture& f = Fixture();
    COmnGame& game = f.pBed->Game();
    auto& messages = g_pTavrelTessel->m_cMessageHandler.m_lMessages;
    const LONG nEffectsBefore = CGameEffect::GetInstanceCount();
    game.m_worldTime.m_gameTime = GAME_TIME;
    messages.clear();

    CProjectileAreaRecord record;
    record.Read(pInput);
    const DWORD nTicksAway = ReadUint32LE(pInput + CProjectileAreaRecord::SIZE);
    const size_t nThere = nInput - HEAD;
    const DWORD nEffects = static_cast<DWORD>(std::min<size_t>(record.m_nEffectsSize, nThere));
    CProjectile* p = CProjectileArea::Unmarshal(
        &f.pBed->Area(), &record, nEffects != 0 ? pInput + HEAD : nullptr, nEffects, nTicksAway);
    const CResRef& name = record.m_proResRef;
    const BOOL bKind3
        = name == CResRef("ZZAPTRAP") || name == CResRef("ZZAPCLD") || name == CResRef("ZZAPSELF");
    if (!bKind3) {
        Check(p == nullptr);
    }
    if (p != nullptr) {
        auto* pArea = static_cast<CProjectileArea*>(p);
        Check(pArea->m_bArmed);
        Check(pArea->m_pos == CPoint(record.m_x, record.m_y));
        Check(pArea->m_nCheckCountdown == static_cast<SHORT>(record.m_nCheckCountdown));
        Check(pArea->m_nTriggerCount == static_cast<SHORT>(record.m_nTriggerCount));
    }
    f.pBed->Area().UpdateVertLists();

    // The walker crosses the seeds' point (200, 200) from left to right, 3 pixels a tick.
    for (int nTick = 0; nTick < TICKS; nTick++) {
        game.m_worldTime.m_gameTime = GAME_TIME + static_cast<DWORD>(nTick);
        f.pWalker->JumpToPoint(20 + 3 * nTick, 200, FALSE, FALSE, FALSE);
        if (!UpdateNewObjects(game, f.baseline)) {
            break;
        }
        f.pBed->Area().UpdateVertLists();
        messages.clear();
    }

    // What is left is written again and read back.
    for (LONG id : NewObjectIds(game, f.baseline)) {
        auto* pLeft = dynamic_cast<CProjectileArea*>(FindObject(game, id));
        if (pLeft == nullptr) {
            continue;
        }
        Check(pLeft->m_nGeneration <= CProjectileArea::MAX_GENERATION);
        CProjectileAreaRecord* pWritten = nullptr;
        pLeft->Marshal(&pWritten);
        Check(pWritten != nullptr);
        BYTE aBytes[CProjectileAreaRecord::SIZE];
        pWritten->Write(aBytes);
        CProjectileAreaRecord back;
        back.Read(aBytes);
        Check(back.m_proResRef == pWritten->m_proResRef && back.m_nEffectsSize == pWritten->m_nEffectsSize
            && back.m_nTriggerCount == pWritten->m_nTriggerCount && back.m_x == pWritten->m_x
            && back.m_y == pWritten->m_y && back.m_nOwnerSlot == pWritten->m_nOwnerSlot);
        Check(pWritten->m_nEffectsBlockSize % CGameEffectBase::SIZE == 0);
        delete[] pWritten->m_pEffects;
        delete pWritten;
    }

    messages.clear();
    RemoveNewObjects(game, f.baseline);
    messages.clear();
    Check(CGameEffect::GetInstanceCount() == nEffectsBefore);
    return 0;
}
