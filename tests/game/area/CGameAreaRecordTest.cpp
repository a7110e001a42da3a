// The area record: reading (Unmarshal), writing (Marshal), tearing down, progress, the debug dump
// and the entry points, on data sets written by the data set's own area writer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "../projectiles/ProjectileTestRecords.h"
#include "CAreaFixture.h"
#include "CGameAIBase.h"
#include "CGameArea.h"
#include "CGameContainer.h"
#include "CGameDoor.h"
#include "CGameEffect.h"
#include "CGameObjectArray.h"
#include "CGameSound.h"
#include "CGameSpawning.h"
#include "CGameSprite.h"
#include "CGameTrigger.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CSplWriter.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CWarningRecorder.h"
#include "ErrLogCapture.h"
#include "ItemPresets.h" // containers
#include "TempDir.h"
#include "TsLog.h"
#include "stream/ByteOrder.h"

namespace {

// The live objects of the game's table whose area is pArea.
std::vector<CGameObject*> ObjectsIn(COmnGame& game, CGameArea* pArea)
{
    std::vector<CGameObject*> a;
    CGameObjectArray& table = game.m_cObjectArray;
    for (SHORT i = 0; i <= table.m_nArrayLast; i++) {
        if (table.m_pArray[i].m_nCheckId != -1 && table.m_pArray[i].m_pObject != nullptr
            && table.m_pArray[i].m_pObject.load()->GetArea() == pArea) {
            a.push_back(table.m_pArray[i].m_pObject);
        }
    }
    return a;
}

INT LiveObjects(COmnGame& game)
{
    INT n = 0;
    CGameObjectArray& table = game.m_cObjectArray;
    for (SHORT i = 0; i <= table.m_nArrayLast; i++) {
        n += table.m_pArray[i].m_nCheckId != -1 ? 1 : 0;
    }
    return n;
}

template <class T> std::vector<T*> OfType(COmnGame& game, CGameArea* pArea, BYTE type)
{
    std::vector<T*> a;
    for (CGameObject* p : ObjectsIn(game, pArea)) {
        if (p->GetObjectType() == type) {
            a.push_back(static_cast<T*>(p));
        }
    }
    return a;
}

std::vector<BYTE> Write(CGameArea& area, COmnGame& game, BOOL bProgress = FALSE)
{
    CAreaFixture::JoinLists(area, game);
    BYTE* p = nullptr;
    DWORD n = 0;
    EXPECT_TRUE(area.Marshal(&p, &n, bProgress));
    std::vector<BYTE> a(p, p + n);
    delete[] p;
    return a;
}

std::vector<BYTE> Patterned(DWORD n, BYTE seed)
{
    std::vector<BYTE> a(n);
    for (DWORD i = 0; i < n; i++) {
        a[i] = static_cast<BYTE>(seed + 7 * i);
    }
    return a;
}

// containers: a 20-byte item record.
std::vector<BYTE> ItemRecord(const char* szName, WORD nCount0, WORD nWear, DWORD dwFlags)
{
    std::vector<BYTE> a(20, 0);
    memcpy(a.data(), szName, strlen(szName));
    WriteUint16LE(a.data() + 8, nWear);
    WriteUint16LE(a.data() + 10, nCount0);
    WriteUint32LE(a.data() + 16, dwFlags);
    return a;
}

// containers: a chest record with every stored field set.
void ContainerRecord(std::vector<BYTE>& r)
{
    r.assign(192, 0);
    memcpy(r.data(), "ZZChest", 7);
    WriteUint16LE(r.data() + 0x20, 30);
    WriteUint16LE(r.data() + 0x22, 25);
    WriteUint16LE(r.data() + 0x24, 2);
    WriteUint16LE(r.data() + 0x26, 40);
    WriteUint32LE(r.data() + 0x28, 0x10009);
    WriteUint16LE(r.data() + 0x2C, 30);
    WriteUint16LE(r.data() + 0x2E, 35);
    WriteUint16LE(r.data() + 0x30, 1);
    WriteUint16LE(r.data() + 0x34, 31);
    WriteUint16LE(r.data() + 0x36, 26);
    WriteUint16LE(r.data() + 0x38, 10);
    WriteUint16LE(r.data() + 0x3A, 10);
    WriteUint16LE(r.data() + 0x3C, 50);
    WriteUint16LE(r.data() + 0x3E, 40);
    memcpy(r.data() + 0x48, "ZZTRAP", 6);
    WriteUint16LE(r.data() + 0x56, 0xBEEF);
    memcpy(r.data() + 0x58, "kept text", 9);
    memcpy(r.data() + 0x78, "ZZKEY", 5);
    WriteUint32LE(r.data() + 0x80, 0xCAFEF00D);
    WriteUint32LE(r.data() + 0x84, 1234);
}

// The area projectile of FillCarried: its record is 0x50 throughout, so its PRO is "PPPPPPPP"
// (a proximity trap, as only those are written with their area), and it carries one damage
// effect.
constexpr BYTE CARRIED_PROJECTILE_FILL = 0x50;

void RecordCarriedProjectilePro(RecordSetBuilder& set)
{
    set.Record("PPPPPPPP", "PRO", ProjectileTestRecords::Kind3(20));
}

std::vector<BYTE> CarriedProjectileEffects()
{
    CGameEffect effect;
    effect.m_effectId = 12;
    effect.m_targetType = 2;
    effect.m_param1 = 6;
    std::vector<BYTE> a(CGameEffectBase::SIZE);
    effect.WriteRecord(a.data());
    return a;
}

// An area record with one of every carried kind.
void FillCarried(AreaRecordBuilder& are)
{
    // containers: a record as this program writes it (reserved bytes zero, no collinear
    // vertices, items of the set's presets with the counts they keep).
    ARE_RAW& container = are.AddContainer(0);
    ContainerRecord(container.aRecord);
    container.aVertexLists[0] = { { 10, 20 }, { 30, 40 }, { 50, 10 } };
    container.aItems = { ItemRecord("DMSWORD", 1, 0, 1), ItemRecord("DMARROW", 12, 0, 0) };
    ARE_RAW& door = are.AddDoor(0x21);
    door.aVertexLists = { { { 1, 1 } }, {}, { { 2, 2 }, { 3, 3 } }, { { 4, 4 } } };
    // A region record as this program writes it: an exit standing at its box centre, reserved
    // bytes zero, no three collinear vertices.
    ARE_RAW& region = are.AddRegion(0);
    BYTE* r = region.aRecord.data();
    memcpy(r, "ZZExit", 6);
    WriteUint16LE(r + 0x20, 2);
    const WORD aBox[4] = { 10, 20, 30, 41 };
    for (int i = 0; i < 4; i++) {
        WriteUint16LE(r + 0x22 + 2 * i, aBox[i]);
    }
    WriteUint32LE(r + 0x34, 28);
    memcpy(r + 0x38, "ZZAR99", 6);
    memcpy(r + 0x40, "Gate", 4);
    WriteUint32LE(r + 0x60, 0x41000204);
    WriteUint32LE(r + 0x64, 1234);
    for (int i = 0; i < 6; i++) {
        WriteUint16LE(r + 0x68 + 2 * i, static_cast<WORD>(0x4100 + i));
    }
    memcpy(r + 0x74, "ZZKEY", 5);
    memcpy(r + 0x7C, "ZZTRAP", 6);
    WriteUint16LE(r + 0x84, 20);
    WriteUint16LE(r + 0x86, 30);
    region.aVertexLists[0] = { { 5, 5 }, { 6, 9 }, { 7, 7 } };
    ARE_RAW& tiled = are.AddTiledObject(0x51);
    tiled.aVertexLists = { { { 8, 8 } }, { { 9, 9 }, { 10, 10 } } };
    are.AddSpawnPoint("Spawner", 0x20);
    // A sound the load keeps as it is: volume at most 100, deviation at most half the interval.
    ARE_RAW& sound = are.AddSound("Brook", 0x10);
    WriteUint16LE(sound.aRecord.data() + 0x2E, 0x50);
    WriteUint32LE(sound.aRecord.data() + 0x88, 0x08080808);
    are.AddStatic(0x30);
    are.AddNote(0x40);
    are.AddProjectile(0, CARRIED_PROJECTILE_FILL).aEffectData = CarriedProjectileEffects();
}

// The offset of the first byte where two records differ (the shorter one's size when one is a
// prefix of the other), or -1.
long long FirstDifference(const std::vector<BYTE>& a, const std::vector<BYTE>& b)
{
    for (size_t i = 0; i < a.size() && i < b.size(); i++) {
        if (a[i] != b[i]) {
            return static_cast<long long>(i);
        }
    }
    return a.size() == b.size() ? -1 : static_cast<long long>(std::min(a.size(), b.size()));
}

// The creature's writer gives an embedded creature back with its instance number at 0x27C: the
// expected record takes the written record's numbers (the actors lie alike in both).
void TakeInstanceNumbers(std::vector<BYTE>& expected, const std::vector<BYTE>& written)
{
    const DWORD nActors = ReadUint32LE(written.data() + 0x54);
    for (WORD i = 0; i < ReadUint16LE(written.data() + 0x58); i++) {
        const DWORD at = ReadUint32LE(written.data() + nActors + 272 * i + 0x88) + 0x27C;
        if (at + 4 <= written.size() && at + 4 <= expected.size()) {
            memcpy(expected.data() + at, written.data() + at, 4);
        }
    }
}

// An actor's name is written as its creature's script name (the record's own name replaces the
// script name only when its flag bit 3 says so): each written record's name must be the script
// name of the creature data behind it, and is copied into the expected bytes.
void AreaRecordTakeScriptNames(std::vector<BYTE>& expected, const std::vector<BYTE>& written)
{
    const DWORD nActors = ReadUint32LE(written.data() + 0x54);
    for (WORD i = 0; i < ReadUint16LE(written.data() + 0x58); i++) {
        const DWORD at = nActors + 272 * i;
        const DWORD nScriptName = ReadUint32LE(written.data() + at + 0x88) + 0x280;
        if (nScriptName + 32 <= written.size()) {
            EXPECT_EQ(memcmp(written.data() + at, written.data() + nScriptName, 32), 0) << i;
        }
        if (at + 32 <= expected.size()) {
            memcpy(expected.data() + at, written.data() + at, 32);
        }
    }
}

class CGameAreaRecordTest : public ::testing::Test {
protected:
    void SetUp() override { CTestCallLog::Clear(); }
};

} // namespace

TEST_F(CGameAreaRecordTest, WriterLaysTheRecordOutInItsOrder)
{
    // A 1280 × 960 area with two actors of 804 bytes of creature data and two entry points.
    CAreaFixture fx("ZZAR01", 20, 15);
    fx.Record().Explored(1280, 960, 0x55);
    fx.Record().AddActor(300, 200, 0, "ZZCREAT1", 1);
    fx.Record().AddActor(400, 200, 0, "ZZCREAT2", 2);
    fx.Record().AddEntryPoint("Gate0", 100, 120, 4);
    fx.Record().AddEntryPoint("Gate1", 900, 700, 12);
    fx.Build();
    CGameArea* pArea = fx.Load();
    ASSERT_NE(pArea, nullptr);
    EXPECT_EQ(pArea->m_cOmnara.nAreaX, 1280);
    const std::vector<BYTE> a = Write(*pArea, fx.Game());
    const BYTE* p = a.data();
    EXPECT_EQ(ReadUint32LE(p + 0xBC), 0x011Cu);
    EXPECT_EQ(ReadUint32LE(p + 0xC0), 0x01ACu);
    EXPECT_EQ(ReadUint32LE(p + 0xA0), 0x0290u);
    EXPECT_EQ(ReadUint32LE(p + 0x9C), 159u);
    const DWORD nActors = ReadUint32LE(p + 0x54);
    EXPECT_EQ(nActors, 0x0977u);
    EXPECT_EQ(ReadUint32LE(p + nActors + 0x88), 0x032Fu);
    EXPECT_EQ(ReadUint32LE(p + nActors + 272 + 0x88), 0x0653u);
    // Without variables the entry points take the variables' place.
    EXPECT_EQ(ReadUint32LE(p + 0x68), 0x0B97u);
    EXPECT_EQ(a.size(), 0x0B97u + 2 * 104);
    // Everything else of it equals the data set writer's record but the save time and the
    // creatures' instance numbers.
    std::vector<BYTE> expected = fx.RecordBytes();
    ASSERT_EQ(a.size(), expected.size());
    WriteUint32LE(expected.data() + 0x10, ReadUint32LE(p + 0x10));
    TakeInstanceNumbers(expected, a);
    AreaRecordTakeScriptNames(expected, a);
    EXPECT_EQ(FirstDifference(a, expected), -1);
}

TEST_F(CGameAreaRecordTest, ReadWriteReadKeepsEverySectionByteForByte)
{
    CAreaFixture fx("ZZAR02", 20, 15);
    AreaRecordBuilder& are = fx.Record();
    are.Desc().header.nAreaType = 0x43;
    are.Desc().header.nRain = 20;
    are.Desc().header.nUnused52 = 0xBEEF;
    are.Desc().header.asEdgeArea[0] = "ZZNORTH";
    are.Desc().header.anEdgeFlags[0] = 1;
    are.Desc().sScript = "ZZSCRIPT";
    are.Desc().sRestMovieDay = "ZZDAY";
    are.Desc().sRestMovieNight = "ZZNIGHT";
    are.Desc().music.anSongs[0] = 7;
    are.Desc().music.sDayAmbient = "ZZAMB1";
    are.Desc().music.aUnused[63] = 0x77;
    are.Desc().aRest = Patterned(228, 9);
    are.Explored(1280, 960, 0x55);
    ARE_ACTOR& actor = are.AddActor(300, 500, 0, "ZZCREAT1", 3);
    actor.nValue2C = 0x1234;
    actor.nValue3E = 0x5678;
    actor.nWalkRange = 40;
    actor.nFacing = 10; // an odd facing would come back rounded to the even one shown
    actor.nValue44 = 0xCAFEF00D;
    actor.x2 = 310;
    actor.y2 = 510;
    actor.asScripts[5] = "ZZLEVEL2";
    are.AddActor(700, 500, 2, "ZZCREAT2", 4);
    ARE_ENTRY_POINT& entry = are.AddEntryPoint("Gate", 100, 120, 4);
    entry.aCarried[0] = 0x99;
    entry.aCarried[65] = 0x98;
    FillCarried(are);
    RecordCarriedProjectilePro(fx.Set());
    ItemPresets::RecordAll(fx.Set()); // containers
    // The second actor's two known spells: a spell that cannot be loaded is not kept.
    for (int n = 0; n < 2; n++) {
        SSplFile spell;
        spell.nName = static_cast<DWORD>(5000 + n);
        spell.aAbilities.push_back(SSplAbility());
        std::vector<BYTE> bytes;
        std::string sError;
        EXPECT_TRUE(CSplWriter::Build(spell, bytes, sError)) << sError;
        fx.Set().Record("ZZSPL" + std::to_string(n), "SPL", bytes);
    }
    fx.Build();
    fx.Game().m_worldTime.m_gameTime = 4500;
    CGameArea* pArea = fx.Load();
    ASSERT_NE(pArea, nullptr);
    EXPECT_EQ(OfType<CGameTrigger>(fx.Game(), pArea, CGameObject::TYPE_TRIGGER).size(), 1u);
    // The tiled object and the door's tiled part.
    EXPECT_EQ(pArea->m_lTiledObjects.GetCount(), 2);

    const std::vector<BYTE> first = Write(*pArea, fx.Game());
    EXPECT_EQ(ReadUint32LE(first.data() + 0x10), 300u); // 4500 / 15
    std::vector<BYTE> expected = fx.RecordBytes();
    WriteUint32LE(expected.data() + 0x10, 300);
    TakeInstanceNumbers(expected, first);
    AreaRecordTakeScriptNames(expected, first);
    // A door's reserved bytes are written as zeros, and the first index of its empty closed outline
    // as 0.
    memset(expected.data() + ReadUint32LE(expected.data() + 0xA8) + 0xBC, 0, 12);
    WriteUint32LE(expected.data() + ReadUint32LE(expected.data() + 0xA8) + 0x34, 0);
    EXPECT_EQ(FirstDifference(first, expected), -1);

    // The written record reads back into an area that writes the same bytes again.
    CGameArea second(1);
    second.m_resRef = CResRef("ZZAR02");
    ASSERT_TRUE(second.Unmarshal(first.data(), static_cast<LONG>(first.size()), FALSE));
    const std::vector<BYTE> again = Write(second, fx.Game());
    std::vector<BYTE> firstRenumbered = first;
    TakeInstanceNumbers(firstRenumbered, again);
    EXPECT_EQ(FirstDifference(again, firstRenumbered), -1);
    CPoint pos(0, 0);
    SHORT orientation = 0;
    EXPECT_TRUE(second.GetEntryPoint("gate", &pos, &orientation));
    EXPECT_EQ(pos, CPoint(100, 120));
    EXPECT_EQ(orientation, 4);
}

TEST_F(CGameAreaRecordTest, EmptyRecordAndMissingBlocks)
{
    CAreaFixture fx("ZZAR03", 20, 15);
    fx.Record().Desc().bMusic = false;
    fx.Record().Desc().bRest = false;
    fx.Record().Desc().aRest = Patterned(228, 5); // present in the bytes, not named by the table
    fx.Build();
    CGameArea* pArea = fx.Load();
    ASSERT_NE(pArea, nullptr);
    for (DWORD n : pArea->m_songs.m_songs) {
        EXPECT_EQ(n, 0xFFFFFFFFu);
    }
    EXPECT_EQ(pArea->m_songs.m_dayAmbientVolume, 0u);
    const CAreaFileRestEncounter zero {};
    EXPECT_EQ(memcmp(pArea->m_restEncounter.m_data, zero.m_data, sizeof(zero.m_data)), 0);
    // Only the object marker and the area script object are built.
    const std::vector<CGameObject*> objects = ObjectsIn(fx.Game(), pArea);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0]->GetObjectType(), CGameObject::TYPE_OBJECT_MARKER);
    EXPECT_EQ(objects[1]->GetObjectType(), CGameObject::TYPE_AREA_AI);

    const std::vector<BYTE> a = Write(*pArea, fx.Game());
    for (DWORD at : { 0x5Au, 0x5Cu, 0x70u, 0x74u, 0x76u, 0x78u, 0x7Cu, 0x80u, 0xA4u, 0xA8u, 0xC4u, 0xC8u,
             0xB4u, 0xB8u }) {
        EXPECT_EQ(a[at], 0) << at;
    }
    EXPECT_EQ(ReadUint32LE(a.data() + 0x011C), 0xFFFFFFFFu);
}

TEST_F(CGameAreaRecordTest, ActorsExpiryScheduleClampAndResRef)
{
    struct SCase {
        DWORD nExpiry;
        DWORD nTime;
        bool bCreated;
    };
    const SCase aCases[] = { { 0xFFFFFFFFu, 900000, true }, { 100, 1499, true }, { 100, 1500, false } };
    for (const SCase& c : aCases) {
        CAreaFixture fx("ZZAR04", 20, 15);
        ARE_ACTOR& a = fx.Record().AddActor(300, 200);
        a.nExpiry = c.nExpiry;
        a.sName = "Walker";
        fx.Build();
        fx.Game().m_worldTime.m_gameTime = c.nTime;
        CGameArea* pArea = fx.Load();
        ASSERT_NE(pArea, nullptr);
        EXPECT_EQ(
            OfType<CGameSprite>(fx.Game(), pArea, CGameObject::TYPE_SPRITE).size(), c.bCreated ? 1u : 0u)
            << c.nExpiry << " at " << c.nTime;
    }

    CAreaFixture fx("ZZAR05", 20, 15);
    ARE_ACTOR& a = fx.Record().AddActor(300, 200, 0, "ABCDEFGH");
    a.nSchedule = 0x000001;
    a.nExpiry = 100;
    fx.Record().AddActor(300, 200, 0, "ZZOTHER");
    fx.Build();
    CGameArea* pArea = fx.Load();
    ASSERT_NE(pArea, nullptr);
    std::vector<CGameSprite*> sprites = OfType<CGameSprite>(fx.Game(), pArea, CGameObject::TYPE_SPRITE);
    ASSERT_EQ(sprites.size(), 2u);
    CGameSprite* pFirst = sprites[0];
    EXPECT_EQ(pFirst->m_dwSchedule, 0x000002u);
    EXPECT_EQ(pFirst->m_nExpiryTime, 1500u);
    EXPECT_EQ(pFirst->GetResRef(), CResRef("*BCDEFGH"));
    pFirst->m_dwSchedule = 0x000001;
    pFirst->m_pos = CPoint(-250, 200);
    sprites[1]->m_pos = CPoint(1280 + 300, 960 + 300);
    const std::vector<BYTE> rec = Write(*pArea, fx.Game());
    // The actors are written in the front list's order (of two at the same y the later joiner
    // comes first): find the first creature's record by its resref.
    const BYTE* pActors = rec.data() + ReadUint32LE(rec.data() + 0x54);
    ASSERT_EQ(ReadUint16LE(rec.data() + 0x58), 2);
    const bool bFirstIsFirst = memcmp(pActors + 0x80, "*BCDEFGH", 8) == 0;
    const BYTE* r = bFirstIsFirst ? pActors : pActors + 272;
    const BYTE* r2 = bFirstIsFirst ? pActors + 272 : pActors;
    EXPECT_EQ(ReadUint32LE(r + 0x40), 0x800000u);
    EXPECT_EQ(ReadInt16LE(r + 0x20), -100);
    EXPECT_EQ(ReadUint32LE(r + 0x38), 100u);
    EXPECT_EQ(memcmp(r + 0x80, "*BCDEFGH", 8), 0);
    EXPECT_EQ(r[0x2E], 'A');
    EXPECT_EQ(ReadInt16LE(r2 + 0x20), 1280 + 100);
    EXPECT_EQ(ReadInt16LE(r2 + 0x22), 960 + 100);
    EXPECT_EQ(pFirst->m_pos, CPoint(-100, 200));

    // A global creature is never written, a client writes nothing.
    sprites[1]->m_bGlobal = TRUE;
    const std::vector<BYTE> rec2 = Write(*pArea, fx.Game());
    EXPECT_EQ(ReadUint16LE(rec2.data() + 0x58), 1);
    g_pTessel->cNetwork.m_bSessionOpen = TRUE;
    const LONG nBefore = g_pTessel->m_cProgressBar.m_nActionProgress;
    BYTE* p = reinterpret_cast<BYTE*>(1);
    DWORD n = 1;
    EXPECT_TRUE(pArea->Marshal(&p, &n, TRUE));
    g_pTessel->cNetwork.m_bSessionOpen = FALSE;
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(g_pTessel->m_cProgressBar.m_nActionProgress - nBefore, 3000000);
}

TEST_F(CGameAreaRecordTest, ElapsedTimeSongTypeVolumesAndTheWedOfTheTimeOfDay)
{
    // Elapsed time handed to the objects: time + 1 - saved × 15, never below 0. A spawn point
    // forgets that it has spawned after more than two times eight hours (72,000 ticks).
    const struct {
        DWORD nSaved;
        DWORD nTime;
        BOOL bForgotten;
    } aElapsed[]
        = { { 100, 73500, TRUE }, { 100, 73499, FALSE }, { 300000, 4000, FALSE }, { 0, 4000, FALSE } };
    for (const auto& c : aElapsed) {
        CAreaFixture fx("ZZAR06", 20, 15);
        fx.Record().Desc().header.nLastSaved = c.nSaved;
        fx.Record().AddSound("Brook");
        fx.Record().AddSpawnPoint("Spawner", CGameSpawning::FLAG_SPAWNED);
        fx.Build();
        fx.Game().m_worldTime.m_gameTime = c.nTime;
        CGameArea* pArea = fx.Load();
        ASSERT_NE(pArea, nullptr);
        std::vector<CGameSound*> sounds = OfType<CGameSound>(fx.Game(), pArea, CGameObject::TYPE_SOUND);
        ASSERT_EQ(sounds.size(), 1u);
        std::vector<CGameSpawning*> spawns
            = OfType<CGameSpawning>(fx.Game(), pArea, CGameObject::TYPE_SPAWNING);
        ASSERT_EQ(spawns.size(), 1u);
        EXPECT_EQ((spawns[0]->GetWord(CGameSpawning::OFFSET_FLAGS) & CGameSpawning::FLAG_SPAWNED) == 0,
            static_cast<bool>(c.bForgotten))
            << c.nSaved << " " << c.nTime;
    }
    // The tile set by the time of day, and the song type.
    const struct {
        DWORD nTime;
        WORD nType;
        BYTE nTileSet;
        DWORD dwLight;
        SHORT nSongType;
    } aDay[] = {
        { 100000, 0x43, 2, 0x5A4646, 1 },
        { 100000, 0x03, 1, 0x6E6E6E, 1 },
        { 29249, 0x43, 2, 0x5A4646, 0 },
        { 29250, 0x43, 1, 0x6E6E6E, 0 },
        { 96750, 0x43, 2, 0x5A4646, 1 },
        { 27000, 0x03, 1, 0x6E6E6E, 0 },
        { 94499, 0x03, 1, 0x6E6E6E, 0 },
        { 94500, 0x03, 1, 0x6E6E6E, 1 },
    };
    for (const auto& c : aDay) {
        CAreaFixture fx("ZZAR07", 20, 15);
        fx.Record().Desc().header.nAreaType = c.nType;
        fx.Record().Desc().music.nDayVolume = 150;
        fx.Build();
        fx.Game().m_worldTime.m_gameTime = c.nTime;
        CWarningRecorder warnings;
        CGameArea* pArea = fx.Load();
        ASSERT_NE(pArea, nullptr);
        EXPECT_EQ(pArea->m_cOmnara.nLoadedDayNight, c.nTileSet) << c.nTime << " " << c.nType;
        EXPECT_EQ(pArea->m_cOmnara.rgbRain, c.dwLight) << c.nTime;
        EXPECT_EQ(pArea->m_nSongType, c.nSongType) << c.nTime;
        EXPECT_EQ(pArea->m_songs.m_dayAmbientVolume, 100u);
        ASSERT_EQ(warnings.Messages().size(), 1u);
        EXPECT_EQ(warnings.Messages()[0], "ZZAR07 day ambient volume > 100");
        EXPECT_EQ(pArea->m_pbmLumNight != nullptr, (c.nType & 0x40) != 0);
    }
}

TEST_F(CGameAreaRecordTest, EntryPointsAndTheOtherAreasRecord)
{
    CAreaFixture fx("ZZAR08", 20, 15);
    fx.Record().AddEntryPoint("entry1", 10, 20, 3);
    fx.Record().AddEntryPoint(std::string(32, 'X'), 30, 40, 5);
    fx.Build();
    CGameArea* pArea = fx.Load();
    ASSERT_NE(pArea, nullptr);
    CPoint pos(-7, -7);
    SHORT o = -7;
    EXPECT_TRUE(pArea->GetEntryPoint("ENTRY1", &pos, &o));
    EXPECT_EQ(pos, CPoint(10, 20));
    EXPECT_EQ(o, 3);
    EXPECT_TRUE(pArea->GetEntryPoint(CString(std::string(40, 'x').c_str()), &pos, &o));
    EXPECT_EQ(pos, CPoint(30, 40));
    pos = CPoint(-7, -7);
    o = -7;
    EXPECT_FALSE(pArea->GetEntryPoint("Nowhere", &pos, &o));
    EXPECT_EQ(pos, CPoint(-7, -7));
    EXPECT_EQ(o, -7);
    EXPECT_TRUE(CGameArea::GetEntryPointFromRecord(CResRef("ZZAR08"), "Entry1", &pos, &o));
    EXPECT_EQ(pos, CPoint(10, 20));
    EXPECT_FALSE(CGameArea::GetEntryPointFromRecord(CResRef("ZZNONE"), "Entry1", &pos, &o));
}

TEST_F(CGameAreaRecordTest, ClearMarshalFreesWhatTheLoadBuilt)
{
    CAreaFixture fx("ZZAR09", 20, 15);
    fx.Record().AddEntryPoint("Gate", 1, 2);
    fx.Record().AddDoor();
    fx.Build();
    CGameArea* pArea = fx.Load();
    ASSERT_NE(pArea, nullptr);
    CAreaFixture::JoinLists(*pArea, fx.Game());
    pArea->ClearMarshal();
    EXPECT_EQ(pArea->m_pResWED, nullptr);
    EXPECT_EQ(pArea->m_pCellOccupancy, nullptr);
    EXPECT_EQ(pArea->m_pbmLumNight, nullptr);
    EXPECT_TRUE(pArea->m_lEntryPoints.IsEmpty());
    EXPECT_TRUE(pArea->m_lVertSort.IsEmpty());
    EXPECT_TRUE(pArea->m_bmLum.m_resBitmap.GetResRef().IsEmpty());
    EXPECT_EQ(pArea->m_bAreaLoaded, 0);
    EXPECT_TRUE(ObjectsIn(fx.Game(), pArea).empty());

    // Without a WED attached: the maps, occupancy and entry points still go.
    CGameArea bare(3);
    bare.m_pCellOccupancy = new BYTE[4];
    bare.m_lEntryPoints.AddTail(new CAreaFileEntryPoint());
    bare.m_bAreaLoaded = 1;
    // An object put into it (as a saved party is put into an area whose record could not be
    // read) leaves it too: a scripted object that leaves its area deletes itself.
    CGameAIBase* pObject = new CGameAIBase(); // the table owns it
    ASSERT_EQ(fx.Game().m_cObjectArray.Add(&pObject->m_id, pObject, INFINITE), CGameObjectArray::SUCCESS);
    const LONG id = pObject->m_id;
    pObject->AddToArea(&bare, CPoint(40, 30), 0, CGameObject::LIST_FRONT);
    ASSERT_EQ(pObject->m_pArea, &bare);
    bare.ClearMarshal();
    EXPECT_EQ(bare.m_pCellOccupancy, nullptr);
    EXPECT_TRUE(bare.m_lEntryPoints.IsEmpty());
    EXPECT_EQ(bare.m_bAreaLoaded, 0);
    EXPECT_TRUE(bare.m_lVertSortAdd.IsEmpty());
    CGameObject* pLeft = nullptr;
    EXPECT_EQ(fx.Game().m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pLeft, INFINITE),
        CGameObjectArray::DELETED);
}

// Sounds, statics and projectiles the object table refuses (it has handed out its last check
// id) are dropped by the load: none is left in the table or the area's lists, and none is lost
// (the leak check of the sanitizer run sees one that nothing deletes).
TEST_F(CGameAreaRecordTest, CarriedObjectsTheTableRefusesAreDropped)
{
    CAreaFixture fx("ZZAR0C", 20, 15);
    fx.Record().AddEntryPoint("Gate", 1, 2);
    fx.Record().AddSound("Brook", 0x10);
    fx.Record().AddStatic(0x30);
    fx.Record().AddProjectile(0, CARRIED_PROJECTILE_FILL).aEffectData = CarriedProjectileEffects();
    RecordCarriedProjectilePro(fx.Set());
    fx.Build();
    CGameObjectArray& objects = fx.Game().m_cObjectArray;
    const SHORT nCheck = objects.m_nNextCheckId;
    objects.m_nNextCheckId = 0x7FFF;
    CGameArea* pArea = fx.Load();
    objects.m_nNextCheckId = nCheck;
    ASSERT_NE(pArea, nullptr);
    CAreaFixture::JoinLists(*pArea, fx.Game());
    EXPECT_TRUE(ObjectsIn(fx.Game(), pArea).empty());
    EXPECT_TRUE(pArea->m_lVertSort.IsEmpty());
    EXPECT_TRUE(pArea->m_lVertSortBack.IsEmpty());
}

TEST_F(CGameAreaRecordTest, EightCharacterNameCutsTheMapNamesWithOneLogLine)
{
    CAreaFixture fx("ZZAREA01", 20, 15);
    fx.Build();
    ErrLogCapture log;
    CGameArea* pArea = fx.Load();
    ASSERT_NE(pArea, nullptr);
    EXPECT_EQ(log.NewLines(), 1);
    EXPECT_EQ(pArea->m_bmLum.m_resBitmap.GetResRef(), CResRef("ZZAREA01"));
    EXPECT_EQ(pArea->m_bmHeight.m_resBitmap.GetResRef(), CResRef("ZZAREA01"));
}

TEST_F(CGameAreaRecordTest, ProgressOfALoadAndOfAWrite)
{
    CAreaFixture fx("ZZAR10", 20, 15);
    fx.Record().AddSpawnPoint("One");
    fx.Record().AddSpawnPoint("Two");
    fx.Record().AddSpawnPoint("Three");
    fx.Record().AddActor(100, 100);
    fx.Build();
    LONG nBefore = g_pTessel->m_cProgressBar.m_nActionProgress;
    // A load under a progress screen that is up: the area's own steps make its 3,000,000.
    CGameArea* pArea = fx.Game().LoadArea(CString("ZZAR10"), 0xFF, 0, 1);
    ASSERT_NE(pArea, nullptr);
    const LONG nLoad = g_pTessel->m_cProgressBar.m_nActionProgress - nBefore;
    EXPECT_LE(nLoad, 3000000);
    EXPECT_GE(nLoad, 3000000 - 10);
    nBefore = g_pTessel->m_cProgressBar.m_nActionProgress;
    Write(*pArea, fx.Game(), TRUE);
    EXPECT_EQ(g_pTessel->m_cProgressBar.m_nActionProgress - nBefore, 3000000);
}

TEST_F(CGameAreaRecordTest, RefusedWritesLeaveNoRecord)
{
    CAreaFixture fx("ZZAR11", 20, 15);
    ARE_RAW& region = fx.Record().AddRegion();
    // A zigzag, so that no vertex is dropped as collinear.
    region.aVertexLists[0].clear();
    for (DWORD i = 0; i < 65535; i++) {
        region.aVertexLists[0].push_back(ARE_POINT { static_cast<WORD>(i), static_cast<WORD>((i % 2) * 3) });
    }
    fx.Build();
    CGameArea* pArea = fx.Load();
    ASSERT_NE(pArea, nullptr);
    // One more region of one vertex makes 65,536 vertices.
    std::vector<BYTE> rec(196, 0);
    WriteUint16LE(rec.data() + 0x2A, 1);
    const BYTE vertex[4] = { 2, 0, 2, 0 };
    CAreaFileTrigger record;
    record.Read(rec.data());
    ASSERT_NE(CGameTrigger::CreateTrigger(pArea, record, vertex, 1), nullptr);
    CAreaFixture::JoinLists(*pArea, fx.Game());
    ErrLogCapture log;
    BYTE* p = reinterpret_cast<BYTE*>(1);
    DWORD n = 1;
    EXPECT_FALSE(pArea->Marshal(&p, &n, FALSE));
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(log.NewLines(), 1);
    EXPECT_NE(log.NewText().find("vertices"), std::string::npos);
}

TEST_F(CGameAreaRecordTest, DamagedRecordsAreRefusedWithOneLineAndNothingBuilt)
{
    // A valid record to damage: one of every section.
    CAreaFixture fx("ZZAR12", 20, 15);
    fx.Record().Explored(1280, 960, 0);
    fx.Record().AddActor(100, 100);
    fx.Record().AddVariable("Counter", 3);
    fx.Record().AddEntryPoint("Gate", 1, 1);
    FillCarried(fx.Record());
    RecordCarriedProjectilePro(fx.Set());
    ARE_LAYOUT lay;
    const std::vector<BYTE> good = fx.Record().Build(&lay);
    fx.Build();
    COmnGame& game = fx.Game();
    const INT nLive = LiveObjects(game);

    auto patched = [&](DWORD at, DWORD v, int nWidth) {
        std::vector<BYTE> a = good;
        if (nWidth == 2) {
            WriteUint16LE(a.data() + at, static_cast<WORD>(v));
        } else {
            WriteUint32LE(a.data() + at, v);
        }
        return a;
    };
    const DWORD nSize = static_cast<DWORD>(good.size());
    std::vector<std::vector<BYTE>> aBad = {
        std::vector<BYTE>(good.begin(), good.begin() + 84),
        std::vector<BYTE>(good.begin(), good.begin() + 283),
    };
    // Every section's offset past the end, and every count to its largest value.
    const struct {
        DWORD nOffsetAt;
        DWORD nCountAt;
        int nCountWidth;
    } aSections[] = {
        { 0x54, 0x58, 2 },
        { 0x5C, 0x5A, 2 },
        { 0x60, 0x64, 4 },
        { 0x68, 0x6C, 4 },
        { 0x70, 0x74, 2 },
        { 0x78, 0x76, 2 },
        { 0x7C, 0x80, 2 },
        { 0x84, 0x82, 2 },
        { 0x88, 0x8C, 2 },
        { 0xA8, 0xA4, 4 },
        { 0xB0, 0xAC, 4 },
        { 0xB8, 0xB4, 4 },
        { 0xC4, 0xC8, 4 },
        { 0xCC, 0xD0, 4 },
    };
    for (const auto& s : aSections) {
        aBad.push_back(patched(s.nOffsetAt, nSize - 1, 4));
        aBad.push_back(patched(s.nCountAt, s.nCountWidth == 2 ? 0xFFFF : 0xFFFFFFFFu, s.nCountWidth));
    }
    aBad.push_back(patched(0xBC, nSize - 100, 4)); // music block
    aBad.push_back(patched(0xC0, nSize - 100, 4)); // rest block
    aBad.push_back(patched(0xA0, nSize - 10, 4)); // explored bitmap
    aBad.push_back(patched(0x9C, 0xFFFFFFFFu, 4));
    aBad.push_back(patched(lay.nActors + 0x88, nSize - 10, 4)); // creature block
    aBad.push_back(patched(lay.nActors + 0x8C, 0xFFFFFFFFu, 4));
    aBad.push_back(patched(lay.nProjectiles + 0x08, nSize - 4, 4)); // effect block
    // Every block inside, the reader's budget below 0: the door's vertex counts claim more than
    // the record holds.
    aBad.push_back(patched(lay.nDoors + 0x30, 0xFFFF, 2));

    for (size_t i = 0; i < aBad.size(); i++) {
        ErrLogCapture log;
        CGameArea area(5);
        area.m_resRef = CResRef("ZZAR12");
        const std::vector<BYTE>& a = aBad[i];
        EXPECT_FALSE(area.Unmarshal(a.data(), static_cast<LONG>(a.size()), FALSE)) << i;
        EXPECT_EQ(log.NewLines(), 1) << i;
        EXPECT_NE(log.NewText().find("byte offset"), std::string::npos) << i;
        EXPECT_EQ(LiveObjects(game), nLive) << i;
        EXPECT_EQ(area.m_bAreaLoaded, 0) << i;
        EXPECT_EQ(area.m_pResWED, nullptr) << i;
        CPoint pos;
        SHORT o;
        EXPECT_FALSE(area.GetEntryPoint("Gate", &pos, &o)) << i;
    }
    // The undamaged record loads.
    CGameArea area(6);
    area.m_resRef = CResRef("ZZAR12");
    EXPECT_TRUE(area.Unmarshal(good.data(), static_cast<LONG>(good.size()), FALSE));
}

TEST_F(CGameAreaRecordTest, ActorFaultsAreLeftOutWithALineEach)
{
    {
        CAreaFixture fx("ZZAR13", 20, 15);
        fx.Record().AddActorByReference(100, 100, "ZZMISSIN"); // no such creature file
        ARE_ACTOR& sized = fx.Record().AddActorByReference(100, 100, "ZZCREAT1");
        sized.nCreatureSize = 8; // by reference with an embedded size
        fx.Record().AddActorByReference(100, 100, "ZZCREAT1"); // the one that loads
        fx.Record().AddActor(200, 100);
        fx.Set().Record("ZZCREAT1", "CRE", AreaRecordBuilder::CreatureData(5));
        fx.Build();
        ErrLogCapture log;
        CGameArea* pArea = fx.Load();
        ASSERT_NE(pArea, nullptr);
        EXPECT_EQ(log.NewLines(), 2);
        EXPECT_NE(log.NewText().find("Creature file not found ZZMISSIN"), std::string::npos);
        EXPECT_EQ(OfType<CGameSprite>(fx.Game(), pArea, CGameObject::TYPE_SPRITE).size(), 2u);
    }

    // In a saved record a by-reference actor is left out too.
    CAreaFixture saved("ZZAR14", 20, 15);
    saved.Record().Desc().header.nLastSaved = 10;
    saved.Record().AddActorByReference(100, 100, "ZZCREAT1");
    saved.Set().Record("ZZCREAT1", "CRE", AreaRecordBuilder::CreatureData(5));
    saved.Build();
    ErrLogCapture log2;
    CGameArea* pSaved = saved.Load();
    ASSERT_NE(pSaved, nullptr);
    EXPECT_EQ(log2.NewLines(), 1);
    EXPECT_TRUE(OfType<CGameSprite>(saved.Game(), pSaved, CGameObject::TYPE_SPRITE).empty());
}

TEST_F(CGameAreaRecordTest, DebugDumpWritesTheAreaToTheLogAndTheMessageWindow)
{
    CAreaFixture fx("DMAR01", 16, 12);
    fx.Record().Desc().header.nAreaType = 0x43;
    fx.Record().Desc().header.nRain = 20;
    fx.Record().AddEntryPoint("Entry1", 100, 200);
    fx.Record().AddEntryPoint("Entry2", 900, 200);
    fx.Build();
    CGameArea* pArea = fx.Load();
    ASSERT_NE(pArea, nullptr);
    CScreenWorld world;
    g_pTavrelTessel->m_pEngineWorld = &world;
    TempDir dir;
    g_bLoggingOn = 1;
    LogOpenFiles((dir / "log.txt").c_str(), (dir / "err.txt").c_str());
    pArea->DebugDump("hdr", TRUE);
    LogClose();
    g_bLoggingOn = 0;
    g_pTavrelTessel->m_pEngineWorld = nullptr;
    const std::string sLog = dir.ReadFile("log.txt");
    std::string sExpected = "\nDEBUG DUMP: CGameArea\nhdr\nName: DMAR01\nOutdoor: TRUE\nDay/Night: TRUE\n"
                            "Extended Night: TRUE\nWeather: FALSE\nArea Type: NORMAL\nRain Probability: 20%\n"
                            "Snow Probability: 0%\nFog Probability: 0%\nLightning Probability: 0%\n"
                            "    Entry Point: x=100, y=200, Scriptname=Entry1\n"
                            "    Entry Point: x=900, y=200, Scriptname=Entry2\n\n";
    EXPECT_NE(sLog.find(sExpected), std::string::npos) << sLog;
    // The message window: the same lines without line breaks, empty speaker.
    std::vector<std::string> aExpected;
    for (const char* sz : { "DEBUG DUMP: CGameArea", "hdr", "Name: DMAR01", "Outdoor: TRUE",
             "Day/Night: TRUE", "Extended Night: TRUE", "Weather: FALSE", "Area Type: NORMAL",
             "Rain Probability: 20%", "Snow Probability: 0%", "Fog Probability: 0%",
             "Lightning Probability: 0%", "    Entry Point: x=100, y=200, Scriptname=Entry1",
             "    Entry Point: x=900, y=200, Scriptname=Entry2" }) {
        aExpected.push_back(std::string("CScreenWorld::DisplayText |") + sz + "|-1|0");
    }
    EXPECT_EQ(CTestCallLog::EntriesStartingWith("CScreenWorld::DisplayText "), aExpected);
}

// A tile map whose size lies outside the limits is data the record names, not a fault of the
// program: the record is refused and the area stays unread.
TEST(CGameAreaRecordSizeTest, AreaSizesOutsideTheLimitsRefuseTheRecord)
{
    {
        CAreaFixture fx("ZZAR15", 80, 60);
        fx.Build();
        CGameArea* pArea = fx.Load();
        ASSERT_NE(pArea, nullptr);
        EXPECT_EQ(pArea->m_bAreaLoaded, 1);
    }
    for (WORD nTiles : { WORD(81), WORD(7) }) {
        CAreaFixture fx("ZZAR16", nTiles, 15);
        fx.Build();
        CGameArea* pArea = fx.Load();
        ASSERT_NE(pArea, nullptr) << nTiles;
        EXPECT_EQ(pArea->m_bAreaLoaded, 0) << nTiles;
    }
}
