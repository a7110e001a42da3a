// Fuzzes the projectile files: any bytes as the PRO resource that the projectile list names, made
// into a projectile by the factory, fired with an effect in a fixture area and flown 50 ticks; an
// area projectile (a kind-3 record) 200 ticks, to its landing, its checks and its explosions; or
// any projectile type, the built-in classes among them, fired at a point or an object and flown
// 120 ticks.
//
// The fixture: the test bed's game and area, with the list "PROJECTL" naming "ZZFUZZPR" for
// projectile type 2, and two creatures, the source and the target. The input is
//   byte 0      bit 0: the projectile aims at a point, else at the target creature;
//               bit 1: the projectile type is read from the input (below), not type 2;
//   bytes 1-48  the 48-byte item-effect record of the effect it carries (none when its id has no
//               class);
//   the rest    with bit 1 clear: the bytes of ZZFUZZPR.PRO, written into the override folder
//               before the factory looks it up; with bit 1 set: the projectile type (a 16-bit
//               little-endian number; 0 when fewer than two bytes), the rest ignored.
// CProjectile::CreateProjectile builds the projectile, which takes the effect and is fired from
// the source. Every object the input placed (the projectile, what it launches or leaves behind) is
// updated once a tick for 50 ticks (200 for a kind-3 record, 120 for a type read from the input);
// then what is left of them is taken out of the area and the object table and deleted, and the
// queued messages (which carry the delivered effects) dropped.
// The creatures are never given those messages, so each input finds them as built.
//
// Checked on every input: no crash, no sanitizer report, no leak; the factory answers a
// projectile; a bad record (a size that does not match its kind, an unknown kind, 9 bytes or less)
// gives the instant projectile, a good one the class of its kind; a BAM's direction count is the
// record's when it is 1, 5 or 9, else 1; no area projectile of a generation above 4 is ever in
// play; once the objects and messages are gone the effect count is back where it was.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds made by the test
// records' writers: the three record kinds, records of 255, 257 and 504 bytes of kind 1, kind 7,
// BAM records of 0 and 200 directions, a carried damage effect of 300 dice, area records that
// explode: a trap landing on its target, a cloud with the fireball, debris, visual effect and
// secondary projectile, a cone exploding at once, and a trap whose sub-projectile is itself; and
// every built-in projectile type fired at a point and at the target.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "CGameAIBase.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CItemEffectWriter.h"
#include "CMessage.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CProjectile.h"
#include "CProjectileArea.h"
#include "CProjectileBAM.h"
#include "CProjectileInstant.h"
#include "BamBuilder.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"
#include "FuzzCheck.h"
#include "FuzzBedObjects.h"
#include "FuzzSeeds.h"
#include "ProjectileTestRecords.h"
#include "RecordSetBuilder.h"
#include "stream/ByteOrder.h"

namespace {

constexpr BYTE FLAG_POINT_TARGET = 0x1;
constexpr BYTE FLAG_TYPE_FROM_INPUT = 0x2;
constexpr int TYPE_TICKS = 120;
// The types the factory builds into classes of their own.
const std::vector<WORD>& BuiltInTypes()
{
    static const std::vector<WORD> s_aTypes = [] {
        std::vector<WORD> a = { 1, 22, 23, 25, 26, 40, 45, 66, 67, 79, 97, 109, 110, 146, 147, 148, 189, 191, 195,
            206, 207, 208, 242, 255, 266 };
        for (WORD n = 68; n <= 78; n++) {
            a.push_back(n);
        }
        for (WORD n = 81; n <= 91; n++) {
            a.push_back(n);
        }
        for (WORD n = 111; n <= 145; n++) {
            a.push_back(n);
        }
        for (WORD n = 196; n <= 203; n++) {
            a.push_back(n);
        }
        return a;
    }();
    return s_aTypes;
}
constexpr WORD PROJECTILE_TYPE = 2;
constexpr const char* PRO_NAME = "ZZFUZZPR";
constexpr WORD ANIMATION = 0x7F01;
constexpr int TICKS = 50;
constexpr int AREA_TICKS = 200;
constexpr DWORD GAME_TIME = 1000;

struct SFixture {
    CreatureTestBed* pBed = nullptr;
    CGameSprite* pSource = nullptr;
    CGameSprite* pTarget = nullptr;
    FuzzObjectList baseline;
    std::string sProPath;
};

void WriteHostFile(const std::string& sPath, const BYTE* pData, size_t nSize)
{
    FILE* pFile = fopen(sPath.c_str(), "wb");
    Check(pFile != nullptr);
    Check(nSize == 0 || fwrite(pData, 1, nSize, pFile) == nSize);
    Check(fclose(pFile) == 0);
}

SFixture& Fixture()
{
    static SFixture* s_pFixture = nullptr;
    if (s_pFixture != nullptr
        && FuzzBedIdsRunOut(*s_pFixture->pBed)) {
        delete s_pFixture->pBed;
        delete s_pFixture;
        s_pFixture = nullptr;
    }
    if (s_pFixture == nullptr) {
        s_pFixture = new SFixture();
        CreatureTestBed* pBed = new CreatureTestBed();
        s_pFixture->pBed = pBed;
        const std::string sList
            = std::string("IDS V1.0\n") + std::to_string(PROJECTILE_TYPE - 1) + " " + PRO_NAME + "\n";
        pBed->Set().Record("PROJECTL", "IDS", std::vector<BYTE>(sList.begin(), sList.end()));
        pBed->Set().Record(PRO_NAME, "PRO", ProjectileTestRecords::Kind2(12, 9));
        // The sprites of the built-in classes that fly as BAM projectiles.
        for (const char* szSprite :
            { "SPBRNHND", "SPLIGHTB", "SPMAGMIS", "SPFIREBL", "COLRSPRY", "SPBOOM", "ACOWG1", "SPCOMTRV" }) {
            pBed->Set().Record(szSprite, "BAM", CWorldFixture::SpriteBam().Bam());
        }
        pBed->Build();
        s_pFixture->sProPath = pBed->Set().OverrideFolder() + "/" + PRO_NAME + ".PRO";
        s_pFixture->pSource = pBed->AddCreature(CreatureTestBed::Creature(ANIMATION), CPoint(100, 96));
        s_pFixture->pTarget = pBed->AddCreature(CreatureTestBed::Creature(ANIMATION), CPoint(400, 96));
        Check(s_pFixture->pSource != nullptr && s_pFixture->pTarget != nullptr);
        g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
        s_pFixture->baseline = ReadObjects(pBed->Game());
        // The list reaches the record: the fixture's BAM record gives a BAM projectile.
        CProjectile* p = CProjectile::CreateProjectile(PROJECTILE_TYPE, s_pFixture->pSource);
        Check(dynamic_cast<CProjectileBAM*>(p) != nullptr);
        delete p;
    }
    return *s_pFixture;
}

// The projectile of the record bytes written as ZZFUZZPR.PRO, checked against the record's kind.
CProjectile* FromRecord(SFixture& f, const BYTE* pPro, size_t nPro)
{
    WriteHostFile(f.sProPath, pPro, nPro);
    CProjectile* p = CProjectile::CreateProjectile(PROJECTILE_TYPE, f.pSource);
    Check(p != nullptr);
    Check(p->m_nProjectileType == PROJECTILE_TYPE - 1);
    // A record the factory refuses gives the instant projectile.
    const WORD nKind = nPro >= 10 ? ReadUint16LE(pPro + 8) : 0;
    const BOOL bRecordFits = (nKind == 1 && nPro == CProjectile::PRO_SIZE_KIND1)
        || (nKind == 2 && nPro == CProjectile::PRO_SIZE_KIND2)
        || (nKind == 3 && nPro == CProjectile::PRO_SIZE_KIND3);
    if (!bRecordFits) {
        Check(dynamic_cast<CProjectileInstant*>(p) != nullptr);
    } else if (nKind == 1) {
        Check(typeid(*p) == typeid(CProjectile));
    } else if (nKind == 2) {
        Check(typeid(*p) == typeid(CProjectileBAM));
    } else {
        Check(dynamic_cast<CProjectileArea*>(p) != nullptr);
    }
    // The BAM's direction count is trusted only when it is 1, 5 or 9.
    if (auto* pBam = dynamic_cast<CProjectileBAM*>(p)) {
        const BYTE nStated = pPro[0x133];
        Check(pBam->m_nDirections == ((nStated == 1 || nStated == 5 || nStated == 9) ? nStated : 1));
    }
    return p;
}

// ---- seeds ----

std::vector<BYTE> Input(
    BYTE nFlags, const CItemEffectWriter::SItemEffect& effect, const std::vector<BYTE>& aPro)
{
    std::vector<BYTE> a(1, nFlags);
    BYTE aRecord[CItemEffectWriter::RECORD_SIZE];
    CItemEffectWriter::WriteTo(effect, aRecord);
    a.insert(a.end(), aRecord, aRecord + sizeof(aRecord));
    a.insert(a.end(), aPro.begin(), aPro.end());
    return a;
}

void AddSeeds(const std::string& sCorpus)
{
    if (sCorpus.empty()) {
        return;
    }
    CItemEffectWriter::SItemEffect damage;
    damage.effectId = 12;
    damage.target = 2;
    damage.timing = 1;
    damage.diceCountMaxLevel = 2;
    damage.diceSidesMinLevel = 6;
    CItemEffectWriter::SItemEffect bonus;
    bonus.effectId = 0;
    bonus.target = 2;
    bonus.duration = 6;
    using namespace ProjectileTestRecords;
    WriteFuzzSeed(sCorpus, "seed-pro-kind1", Input(0, damage, Kind1(7, 0x2)));
    WriteFuzzSeed(sCorpus, "seed-pro-kind2", Input(0, damage, Kind2(12, 5)));
    WriteFuzzSeed(sCorpus, "seed-pro-kind2-point", Input(FLAG_POINT_TARGET, bonus, Kind2(12, 9)));
    std::vector<BYTE> aSparks = Kind2(12, 5);
    aSparks[0x00C] = 0x1; // particles on
    aSparks[0x028] = 9; // spark kind
    WriteFuzzSeed(sCorpus, "seed-pro-kind2-sparks", Input(0, bonus, aSparks));
    WriteFuzzSeed(sCorpus, "seed-pro-kind3", Input(0, damage, Kind3(9)));
    WriteFuzzSeed(sCorpus, "seed-pro-kind3-point", Input(FLAG_POINT_TARGET, damage, Kind3(9)));
    // Refused records: kind 1 of the wrong sizes, an unknown kind, the header alone.
    for (size_t nSize : { 255u, 257u, 504u }) {
        std::vector<BYTE> a = Kind1(7, 0);
        a.resize(nSize, 0);
        WriteFuzzSeed(sCorpus, "seed-pro-kind1-size" + std::to_string(nSize), Input(0, damage, a));
    }
    std::vector<BYTE> aKind7 = Kind1(7, 0);
    Put16(aKind7, 0x008, 7);
    WriteFuzzSeed(sCorpus, "seed-pro-kind7", Input(0, damage, aKind7));
    std::vector<BYTE> aHeader = Kind1(7, 0);
    aHeader.resize(CProjectile::PRO_HEADER_SIZE);
    WriteFuzzSeed(sCorpus, "seed-pro-header", Input(0, damage, aHeader));
    // Direction counts that are not 1, 5 or 9 count as 1.
    WriteFuzzSeed(sCorpus, "seed-pro-directions0", Input(0, damage, Kind2(12, 0)));
    WriteFuzzSeed(sCorpus, "seed-pro-directions200", Input(0, damage, Kind2(12, 200)));
    // A carried damage effect of 300 dice (255 are rolled) and one without a class.
    CItemEffectWriter::SItemEffect dice300 = damage;
    dice300.diceCountMaxLevel = 300;
    WriteFuzzSeed(sCorpus, "seed-pro-dice300", Input(0, dice300, Kind2(12, 5)));
    CItemEffectWriter::SItemEffect noClass = damage;
    noClass.effectId = 318;
    WriteFuzzSeed(sCorpus, "seed-pro-effect318", Input(0, noClass, Kind2(0, 9)));
    // Area projectiles flown to their explosions.
    SAreaPart trap;
    trap.nPeriod = 5;
    trap.nExplosions = 2;
    WriteFuzzSeed(sCorpus, "seed-pro-kind3-trap", Input(0, damage, Kind3(12, trap)));
    SAreaPart cloud;
    cloud.dwFlags = CProjectileArea::FLAG_DEBRIS | CProjectileArea::FLAG_VISUAL_EFFECT
        | CProjectileArea::FLAG_SECONDARY;
    cloud.nPeriod = 4;
    cloud.nExplosions = 3;
    cloud.nFireball = 4;
    cloud.nDebris = ANIMATION;
    cloud.nSecondary = 0;
    WriteFuzzSeed(sCorpus, "seed-pro-kind3-cloud", Input(FLAG_POINT_TARGET, damage, Kind3(12, cloud)));
    SAreaPart cone = cloud;
    cone.dwFlags = CProjectileArea::FLAG_CONE | CProjectileArea::FLAG_ONE_HIT;
    cone.nCone = 400;
    WriteFuzzSeed(sCorpus, "seed-pro-kind3-cone", Input(0, damage, Kind3(12, cone)));
    SAreaPart self = trap;
    self.nSubProjectile = PROJECTILE_TYPE;
    self.nPeriod = 0;
    WriteFuzzSeed(sCorpus, "seed-pro-kind3-self", Input(0, bonus, Kind3(30, self)));
    // Every built-in type at a point and at the target.
    for (WORD nType : BuiltInTypes()) {
        const std::vector<BYTE> aType = { static_cast<BYTE>(nType & 0xFF), static_cast<BYTE>(nType >> 8) };
        WriteFuzzSeed(sCorpus, "seed-type" + std::to_string(nType) + "-object",
            Input(FLAG_TYPE_FROM_INPUT, damage, aType));
        WriteFuzzSeed(sCorpus, "seed-type" + std::to_string(nType) + "-point",
            Input(FLAG_TYPE_FROM_INPUT | FLAG_POINT_TARGET, damage, aType));
    }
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
    const size_t nHead = 1 + ITEM_EFFECT::SIZE;
    if (nInput < nHead || nInput > 0x10000) {
        return 0;
    }
    SFixture& f = Fixture();
    COmnGame& game = f.pBed->Game();
    auto& messages = g_pTavrelTessel->m_cMessageHandler.m_lMessages;
    const BOOL bPoint = (pInput[0] & FLAG_POINT_TARGET) != 0;
    const BYTE* pPro = pInput + nHead;
    const size_t nPro = nInput - nHead;
    const LONG nEffectsBefore = CGameEffect::GetInstanceCount();
    game.m_worldTime.m_gameTime = GAME_TIME;
    messages.clear();

    const BOOL bTypeFromInput = (pInput[0] & FLAG_TYPE_FROM_INPUT) != 0;
    CProjectile* p = nullptr;
    if (bTypeFromInput) {
        const WORD nType = nPro >= 2 ? ReadUint16LE(pPro) : 0;
        p = CProjectile::CreateProjectile(nType, f.pSource);
        Check(p != nullptr);
        Check(p->m_nProjectileType == static_cast<WORD>((nType == 14 ? 4 : nType) - 1));
    } else {
        p = FromRecord(f, pPro, nPro);
    }
    ITEM_EFFECT record;
    Check(ReadItemEffect(pInput + 1, ITEM_EFFECT::SIZE, record) != FALSE);
    CGameEffect* pEffect
        = CGameEffect::CreateEffect(&record, CPoint(-1, -1), f.pSource->m_id, CPoint(-1, -1), -1);
    if (pEffect != nullptr) {
        p->AddEffect(pEffect);
    }
    const CPoint ptTarget = bPoint ? CPoint(300, 200) : f.pTarget->m_pos;
    p->Fire(&f.pBed->Area(), f.pSource->m_id, bPoint ? CGameObjectArray::INVALID_INDEX : f.pTarget->m_id,
        ptTarget.x, ptTarget.y, 30, 0);
    // p may be gone here: Fire deletes what it does not place.

    // An area projectile (a kind-3 record that fits) flies to its landing, its checks and its
    // explosions.
    const BOOL bArea = !bTypeFromInput && nPro >= 10 && ReadUint16LE(pPro + 8) == 3 && nPro == CProjectile::PRO_SIZE_KIND3;
    const int nTicks = bTypeFromInput ? TYPE_TICKS : bArea ? AREA_TICKS : TICKS;
    for (int nTick = 0; nTick < nTicks; nTick++) {
        game.m_worldTime.m_gameTime = GAME_TIME + static_cast<DWORD>(nTick);
        const bool bAny = UpdateNewObjects(game, f.baseline, [](CGameObject* pObject) {
            if (auto* pArea = dynamic_cast<CProjectileArea*>(pObject)) {
                Check(pArea->m_nGeneration <= CProjectileArea::MAX_GENERATION);
            }
        });
        if (!bAny) {
            break;
        }
        // The area's lists take in what the explosions placed, as its tick does.
        f.pBed->Area().UpdateVertLists();
        // The delivered effects are never run: they go with the tick.
        messages.clear();
    }

    messages.clear();
    RemoveNewObjects(game, f.baseline);
    messages.clear();
    Check(CGameEffect::GetInstanceCount() == nEffectsBefore);
    return 0;
}
