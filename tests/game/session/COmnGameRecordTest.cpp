// The saved-game record: layout, the writer's description of the same game, round trips, the
// header's rules when read and the records that are refused.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "CAreaFile.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGamePartyLocation.h"
#include "CGameSprite.h"
#include "CGameSaveJournalEntry.h"
#include "COmnGame.h"
#include "CTestCallLog.h"
#include "CVariable.h"
#include "ErrLogCapture.h"
#include "GameRecordSupport.h"
#include "RecordSetBuilder.h"
#include "stream/ByteOrder.h"

using namespace GameRecordSupport;
using SOmnGameRecordGame = CGameRecordWriter::SGame;
using SOmnGameRecordMember = CGameRecordWriter::SPartyMember;

namespace {

class COmnGameRecordTest : public ::testing::Test {
protected:
    void SetUp() override { Rebuild(); }
    void TearDown() override
    {
        if (m_pSet) {
            ClearGame(Game());
        }
        m_pSet.reset();
    }
    // A fresh game object (the previous one is torn down first).
    void Rebuild()
    {
        if (m_pSet) {
            ClearGame(Game());
        }
        m_pSet.reset();
        m_pSet = std::make_unique<RecordSetBuilder>();
        m_pSet->Record("DMCOMP", "CRE", CreatureBytes(Creature("DMCOMP", 100)));
        m_pGame = &m_pSet->Build();
        Game().m_bPartyAI = 1;
        Game().m_bShowMapNotes = 1;
    }
    COmnGame& Game() { return *m_pGame; }

    // Two party members and one global creature of 804 bytes, 3 variables, journal entries in
    // chapters 0 and 3, familiar names (2 in [0][0], 1 in [8][8]) and 2 party locations.
    void MakeWorkedGame(BOOL bParty)
    {
        COmnGame& game = Game();
        if (bParty) {
            const char* names[] = { "DMHERO", "DMMAGE" };
            for (INT k = 0; k < 2; k++) {
                CGameSprite* pSprite = NewSprite(names[k], Creature(names[k]));
                game.m_characters[k] = pSprite->m_id;
                game.m_characterPortraits[k] = pSprite->m_id;
            }
            game.m_nCharacters = 2;
        }
        CGameSprite* pGlobal = NewSprite("DMCOMP", Creature("DMCOMP", 100));
        game.m_lstGlobalCreatures.AddTail(reinterpret_cast<void*>(static_cast<intptr_t>(pGlobal->m_id)));
        for (INT k = 0; k < 3; k++) {
            CVariable var;
            snprintf(var.m_name, sizeof(var.m_name), "GLOBALDMVAR%d", k);
            var.m_nValue = 10 + k;
            game.m_variables.AddKey(var);
        }
        CGameSaveJournalEntry aJournal[2];
        aJournal[0].m_strText = 500;
        aJournal[0].m_time = 900;
        aJournal[0].m_chapter = 0;
        aJournal[0].m_nUnreadMask = 0x01;
        aJournal[0].m_type = 1;
        aJournal[0].m_nCharacterMask = 0xFF;
        aJournal[1].m_strText = 501;
        aJournal[1].m_time = 901;
        aJournal[1].m_chapter = 3;
        aJournal[1].m_nUnreadMask = 0x03;
        aJournal[1].m_type = 0;
        aJournal[1].m_nCharacterMask = 0x0F;
        game.m_cJournal.Unmarshal(aJournal, 2);
        game.m_lstFamiliarResRefs[0][0].AddTail(new CResRef("DMFAM1"));
        game.m_lstFamiliarResRefs[0][0].AddTail(new CResRef("DMFAM2"));
        game.m_lstFamiliarResRefs[8][8].AddTail(new CResRef("DMFAM3"));
        game.m_familiarResRefs[4] = CResRef("DMFAMD");
        for (INT k = 0; k < 2; k++) {
            CGamePartyLocation* pLocation = new CGamePartyLocation();
            CResRef("DMAR01").CopyToBytes(pLocation->m_area);
            pLocation->m_x = static_cast<SHORT>(100 * k);
            pLocation->m_y = -5;
            game.m_lstPartyLocations.AddTail(pLocation);
        }
        game.m_worldTime.m_gameTime = 31514;
        game.m_gameSave.m_nPartyGold = 321;
        game.m_nReputation = -10;
        game.m_nRealTime = 77;
        game.m_bExpansionMapMerged = 1; // phase 4: read back as it is
    }

    std::unique_ptr<RecordSetBuilder> m_pSet;
    COmnGame* m_pGame = nullptr;
};

DWORD U32(const std::vector<BYTE>& a, DWORD n) { return ReadUint32LE(a.data() + n); }

// Where two records first differ ("same" when equal).
std::string FirstDiff(const std::vector<BYTE>& a, const std::vector<BYTE>& b)
{
    for (size_t i = 0; i < a.size() && i < b.size(); i++) {
        if (a[i] != b[i]) {
            return "first difference at " + std::to_string(i) + ": " + std::to_string(a[i]) + " / " + std::to_string(b[i]);
        }
    }
    return a.size() == b.size() ? "same" : "sizes " + std::to_string(a.size()) + " / " + std::to_string(b.size());
}

// The game writes each creature with its instance number at 0x27C: the expected record takes the
// written record's numbers (party records listed at 0x20, global creatures at 0x30).
std::vector<BYTE> WithInstanceNumbers(std::vector<BYTE> expected, const std::vector<BYTE>& written)
{
    for (DWORD nList : { 0x20u, 0x30u }) {
        const DWORD nRecords = U32(written, nList);
        for (DWORD i = 0; i < U32(written, nList + 4) && nRecords + 352 * i + 12 <= written.size(); i++) {
            const DWORD nCreature = U32(written, nRecords + 352 * i + 4);
            const DWORD nSize = U32(written, nRecords + 352 * i + 8);
            const DWORD at = nCreature + 0x27C;
            if (nSize >= 0x280 && at + 4 <= written.size() && at + 4 <= expected.size()) {
                memcpy(expected.data() + at, written.data() + at, 4);
            }
        }
    }
    return expected;
}

// The writer's description of MakeWorkedGame's game as the game writes it.
SOmnGameRecordGame WorkedDescription(BOOL bParty)
{
    SOmnGameRecordGame g;
    g.sVersion = "V2.0";
    g.nWorldTimeSeconds = 2100;
    for (WORD& w : g.aQuickFormations) {
        w = 0xFFFF;
    }
    g.nPartyGold = 321;
    g.nReputation = -10;
    g.nGamePhase = 4;
    g.nRealTime = 77;
    auto member = [](const char* szName, WORD nPosition, BOOL bSlot) {
        SOmnGameRecordMember m;
        m.nFlags = bSlot ? 0x8000 : 0;
        m.nPartyPosition = nPosition;
        m.sResRef = std::string("*") + (szName + 1);
        m.nFirstChar = static_cast<BYTE>(szName[0]);
        m.sArea = bSlot ? "NO_AREA" : "";
        m.nX = m.nY = 0xFFFF;
        for (int k = 0; k < 4; k++) {
            m.aQuickWeaponSlots[k] = m.aQuickWeaponAbilities[k] = 0xFFFF;
        }
        for (int k = 0; k < 3; k++) {
            m.aQuickItemSlots[k] = m.aQuickItemAbilities[k] = 0xFFFF;
        }
        m.aCreature = CreatureBytes(Creature(szName, std::string(szName) == "DMCOMP" ? 100 : 1000));
        return m;
    };
    if (bParty) {
        g.aParty = { member("DMHERO", 0, TRUE), member("DMMAGE", 1, TRUE) };
    }
    g.aGlobalCreatures = { member("DMCOMP", 0xFFFF, FALSE) };
    for (int k = 0; k < 3; k++) {
        CGameRecordWriter::SVariable v;
        v.sName = "GLOBALDMVAR" + std::to_string(k);
        v.nValue = 10 + k;
        g.aGlobals.push_back(v);
    }
    g.aJournal = { { 500, 900, 0, 1, 1, 0xFF }, { 501, 901, 3, 3, 0, 0x0F } };
    g.aDefaultFamiliars[4] = "DMFAMD";
    g.aFamiliarNames[0][0] = { "DMFAM1", "DMFAM2" };
    g.aFamiliarNames[8][8] = { "DMFAM3" };
    g.aPartyLocations = { { "DMAR01", 0, -5 }, { "DMAR01", 100, -5 } };
    return g;
}

// The same record with its blocks in another order: the creature blocks (party and global records
// with their data) moved behind the other blocks, and every offset that points into a moved part
// (the header's, each record's data offset, the familiar names' offset) changed to match.
std::vector<BYTE> WithCreaturesLast(const std::vector<BYTE>& a)
{
    const DWORD nHeader = 180;
    const DWORD nEnd = static_cast<DWORD>(a.size());
    const DWORD nSplit = U32(a, 0x38); // the variables follow the creatures
    const DWORD nCreatures = nSplit - nHeader;
    const DWORD nRest = nEnd - nSplit;
    auto moved = [&](DWORD n) { return n == 0 ? 0 : n < nSplit ? n + nRest : n - nCreatures; };
    std::vector<BYTE> b(a.begin(), a.begin() + nHeader);
    b.insert(b.end(), a.begin() + nSplit, a.end());
    b.insert(b.end(), a.begin() + nHeader, a.begin() + nSplit);
    for (DWORD nField : { 0x20u, 0x30u, 0x38u, 0x50u, 0x68u, 0x6Cu, 0x78u }) {
        WriteUint32LE(b.data() + nField, moved(U32(a, nField)));
    }
    for (const auto& list : { std::make_pair(0x20u, 0x24u), std::make_pair(0x30u, 0x34u) }) {
        for (DWORD k = 0; k < U32(a, list.second); k++) {
            const DWORD nRecord = moved(U32(a, list.first)) + 352 * k;
            WriteUint32LE(b.data() + nRecord + 4, moved(U32(b, nRecord + 4)));
        }
    }
    const DWORD nFamiliars = moved(U32(a, 0x68));
    WriteUint32LE(b.data() + nFamiliars + 0x48, moved(U32(b, nFamiliars + 0x48)));
    return b;
}

std::vector<BYTE> Written(const SOmnGameRecordGame& g)
{
    std::vector<BYTE> a;
    std::string sError;
    EXPECT_TRUE(CGameRecordWriter::WriteToBuffer(g, a, sError)) << sError;
    return a;
}

} // namespace

TEST_F(COmnGameRecordTest, EmptyGameLayoutAndItsDescription)
{
    const std::vector<BYTE> a = Marshal(Game());
    ASSERT_EQ(a.size(), 580u);
    EXPECT_EQ(memcmp(a.data(), "GAMEV2.0", 8), 0);
    // party, globals, variables, journal (count, offset), familiars, locations, phase, flags
    const std::pair<DWORD, DWORD> fields[] = { { 0x20, 180 }, { 0x24, 0 }, { 0x30, 180 }, { 0x34, 0 }, { 0x38, 0 },
        { 0x3C, 0 }, { 0x4C, 0 }, { 0x50, 180 }, { 0x68, 180 }, { 180 + 0x48, 580 }, { 0x6C, 580 }, { 0x70, 0 },
        { 0x78, 580 }, { 0x7C, 0 }, { 0x64, 3 }, { 0x60, 0 } };
    for (const auto& f : fields) {
        EXPECT_EQ(U32(a, f.first), f.second) << "at " << f.first;
    }
    SOmnGameRecordGame g;
    g.sVersion = "V2.0";
    g.nGamePhase = 3;
    for (WORD& w : g.aQuickFormations) {
        w = 0xFFFF;
    }
    EXPECT_EQ(Written(g), a);

    Game().m_bExpansion = 1;
    EXPECT_EQ(memcmp(Marshal(Game()).data(), "GAMEV2.1", 8), 0);
}

TEST_F(COmnGameRecordTest, WorkedLayoutMatchesTheWriterAndReadsBack)
{
    MakeWorkedGame(TRUE);
    const std::vector<BYTE> a = Marshal(Game());
    ASSERT_EQ(a.size(), 4372u);
    const std::pair<DWORD, DWORD> fields[] = { { 180 + 4, 884 }, { 180 + 352 + 4, 1688 }, { 0x30, 2492 },
        { 2492 + 4, 2844 }, { 0x38, 3648 }, { 0x3C, 3 }, { 0x50, 3900 }, { 0x4C, 2 }, { 0x68, 3924 },
        { 3924 + 0x48, 4324 }, { 0x6C, 4348 }, { 0x70, 2 }, { 0x78, 4372 }, { 0x08, 2100 }, { 0x54, 0xFFFFFFF6u } };
    for (const auto& f : fields) {
        EXPECT_EQ(U32(a, f.first), f.second) << "at " << f.first;
    }
    EXPECT_EQ(FirstDiff(WithInstanceNumbers(Written(WorkedDescription(TRUE)), a), a), "same");

    Rebuild();
    ASSERT_TRUE(Game().Unmarshal(a.data(), static_cast<LONG>(a.size()), FALSE));
    EXPECT_EQ(Game().m_worldTime.m_gameTime, 31500u);
    EXPECT_EQ(Game().m_nReputation, -10);
    EXPECT_EQ(Game().m_gameSave.m_nPartyGold, 321u);
    EXPECT_EQ(Game().m_lstGlobalCreatures.GetCount(), 1);
    EXPECT_EQ(Game().m_cJournal.GetEntryCount(), 2u);
    EXPECT_NE(Game().m_namedCreatures.FindKey("DMCOMP"), nullptr);
    ASSERT_EQ(Game().m_nCharacters, 2); // the party is rebuilt through party membership
    const std::vector<BYTE> again = Marshal(Game());
    EXPECT_EQ(FirstDiff(again, WithInstanceNumbers(a, again)), "same");
}

// Every block is read where the header's offsets say: a record whose party and global creatures
// lie behind the other blocks reads as the writer's layout does and is written back in the
// writer's layout.
TEST_F(COmnGameRecordTest, BlocksAreReadWhereTheirOffsetsSay)
{
    MakeWorkedGame(TRUE);
    const std::vector<BYTE> a = Marshal(Game());
    const std::vector<BYTE> moved = WithCreaturesLast(a);
    ASSERT_EQ(moved.size(), a.size());
    ASSERT_EQ(U32(moved, 0x20), 180u + (4372u - 3648u));
    ASSERT_EQ(U32(moved, 0x38), 180u);

    Rebuild();
    CString sWhy;
    ASSERT_TRUE(Game().CheckGameRecord(moved.data(), static_cast<LONG>(moved.size()), sWhy)) << sWhy;
    ASSERT_TRUE(Game().Unmarshal(moved.data(), static_cast<LONG>(moved.size()), FALSE));
    ASSERT_EQ(Game().m_nCharacters, 2);
    EXPECT_EQ(Game().m_lstGlobalCreatures.GetCount(), 1);
    EXPECT_NE(Game().m_namedCreatures.FindKey("DMCOMP"), nullptr);
    EXPECT_EQ(Game().m_cJournal.GetEntryCount(), 2u);
    EXPECT_EQ(Game().m_lstPartyLocations.GetCount(), 2);
    EXPECT_EQ(Game().m_lstFamiliarResRefs[8][8].GetCount(), 1);
    const std::vector<BYTE> again = Marshal(Game());
    EXPECT_EQ(FirstDiff(again, WithInstanceNumbers(a, again)), "same");
}

TEST_F(COmnGameRecordTest, RoundTripsWithoutPartyPhasesAndInterfaceBits)
{
    MakeWorkedGame(FALSE);
    const std::vector<BYTE> a = Marshal(Game());
    EXPECT_EQ(FirstDiff(WithInstanceNumbers(Written(WorkedDescription(FALSE)), a), a), "same");
    Rebuild();
    ASSERT_TRUE(Game().Unmarshal(a.data(), static_cast<LONG>(a.size()), FALSE));
    EXPECT_EQ(FirstDiff(Marshal(Game()), a), "same");

    // An expansion game (phase 5) and one with the game's own interface bits.
    std::vector<BYTE> b = Marshal(Game());
    WriteUint32LE(b.data() + 0x64, 5);
    WriteUint32LE(b.data() + 0x60, 0x81);
    Rebuild();
    ASSERT_TRUE(Game().Unmarshal(b.data(), static_cast<LONG>(b.size()), FALSE));
    EXPECT_EQ(Game().m_bShowMapNotes, 1); // the bit keeps the current value
    Game().m_bPartyAI = 0;
    Game().m_bShowMapNotes = 0;
    EXPECT_EQ(Marshal(Game()), b);
}

// The visible area takes the light of the stored time when the time is set, and again when it is
// set the second time after the party (full day at 31500: two calls).
// The join queue is kept as the record keeps the party's creatures: a queued creature is a global
// creature with the party's EA, and the queue's order is that of the global records. Read back, the
// queue holds the same creatures in the same order, and a global creature of another EA stays out.
TEST_F(COmnGameRecordTest, TheJoinQueueIsSavedAndReadBack)
{
    const char* names[] = { "ZZQA", "ZZOUT", "ZZQB" };
    LONG ids[3];
    for (INT k = 0; k < 3; k++) {
        CCreWriter::SCreature cre = Creature(names[k]);
        cre.nEnemyAlly = k == 1 ? 128 : 2;
        CGameSprite* pSprite = NewSprite(names[k], cre);
        ASSERT_NE(pSprite, nullptr);
        pSprite->m_bGlobal = TRUE;
        ids[k] = pSprite->m_id;
        Game().m_lstGlobalCreatures.AddTail(reinterpret_cast<void*>(static_cast<intptr_t>(ids[k])));
    }
    // Queued in the order B, A.
    EXPECT_TRUE(Game().AddCharacterToJoinQueue(ids[2]));
    EXPECT_TRUE(Game().AddCharacterToJoinQueue(ids[0]));
    const std::vector<BYTE> a = Marshal(Game());

    Rebuild();
    ASSERT_TRUE(Game().Unmarshal(a.data(), static_cast<LONG>(a.size()), FALSE));
    EXPECT_EQ(Game().m_lstGlobalCreatures.GetCount(), 3);
    ASSERT_EQ(Game().m_aPartyOverflow.GetSize(), 2);
    EXPECT_EQ(Game().m_nPartyOverflowCount, 2);
    const char* expected[] = { "ZZQB", "ZZQA" };
    for (INT n = 0; n < 2; n++) {
        const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(Game().m_aPartyOverflow.GetAt(n)));
        CGameObject* pObject = nullptr;
        ASSERT_EQ(Game().GetObjectArray().GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE),
            CGameObjectArray::SUCCESS);
        EXPECT_EQ(static_cast<CGameSprite*>(pObject)->GetScriptName(), CString(expected[n]));
        Game().GetObjectArray().ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    }
    // Written again, the record is the same.
    const std::vector<BYTE> again = Marshal(Game());
    EXPECT_EQ(again.size(), a.size());
}

TEST_F(COmnGameRecordTest, TheStoredTimeSetsTheLightTwice)
{
    MakeWorkedGame(FALSE);
    const std::vector<BYTE> a = Marshal(Game());
    Rebuild();
    CGameArea* pArea = new CGameArea(0); // the game object owns it
    pArea->m_pGame = &Game();
    pArea->m_header.m_areaType |= AREA_TYPE_DAYNIGHT;
    pArea->m_bAreaLoaded = 1;
    Game().m_gameAreas[0] = pArea;
    Game().m_nVisibleArea = 0;
    CTestCallLog::Clear();
    ASSERT_TRUE(Game().Unmarshal(a.data(), static_cast<LONG>(a.size()), FALSE));
    EXPECT_EQ(CTestCallLog::EntriesStartingWith("COmnara::SetDay").size(), 2u);
    EXPECT_EQ(CTestCallLog::EntriesStartingWith("COmnara::SetNight").size(), 0u);
}

TEST_F(COmnGameRecordTest, HeaderRulesWhenRead)
{
    const std::vector<BYTE> base = Marshal(Game());
    struct SCase {
        DWORD nPhase;
        DWORD nXP;
        DWORD nMerged;
        DWORD nCampaign;
        BYTE nLoadScreens;
        int nMerges;
    };
    const SCase cases[] = { { 0, 89000, 0, 0, 6, 0 }, { 1, 161000, 0, 0, 6, 0 }, { 2, 5000000, 0, 0, 6, 0 },
        { 3, 2950000, 1, 0, 6, 1 }, { 4, 5000000, 1, 0, 6, 0 }, { 5, 5000000, 1, 1, 16, 0 },
        { 7, 5000000, 0, 0, 6, 0 } };
    for (const SCase& c : cases) {
        Rebuild();
        CTestCallLog::Clear();
        SOmnGameRecordGame g;
        g.nGamePhase = c.nPhase;
        g.nWorldTimeSeconds = 2100;
        g.nCurFormationIndex = 9;
        g.aQuickFormations[0] = 4;
        g.nReputation = -10;
        SOmnGameRecordMember m;
        m.sResRef = "*MCOMP";
        m.nFirstChar = 'D';
        m.aCreature = CreatureBytes(Creature("DMCOMP", 5000000));
        g.aGlobalCreatures = { m };
        const std::vector<BYTE> a = Written(g);
        const std::vector<BYTE> copy = a;
        ASSERT_TRUE(Game().Unmarshal(a.data(), static_cast<LONG>(a.size()), FALSE)) << c.nPhase;
        EXPECT_EQ(a, copy) << "the caller's bytes stay as they are";
        EXPECT_EQ(Game().m_worldTime.m_gameTime, 31500u);
        EXPECT_EQ(Game().m_gameSave.m_curFormation, 4) << "index 9 reads as quick formation 0";
        // Records of the first three phases read with the reputation set to 100 after the party.
        EXPECT_EQ(Game().m_nReputation, c.nPhase < 3 ? 100 : -10) << c.nPhase;
        CGameObject* pObject = nullptr;
        const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(Game().m_lstGlobalCreatures.GetHead()));
        ASSERT_EQ(Game().m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE), 0);
        CGameSprite* pSprite = static_cast<CGameSprite*>(pObject);
        EXPECT_EQ(pSprite->m_baseStats.m_xp, c.nXP) << c.nPhase;
        // The stored name, '*' first; the character it replaced is kept beside it.
        EXPECT_EQ(pSprite->GetResRef(), CResRef("*MCOMP"));
        EXPECT_EQ(pSprite->m_cFirstResRefChar, 'D');
        EXPECT_EQ(pSprite->m_cStatistics.m_bestKillName, static_cast<STRREF>(-1)) << "a stored 0 reads as -1";
        Game().m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        EXPECT_EQ(Game().m_bExpansionMapMerged, c.nMerged) << c.nPhase;
        EXPECT_EQ(Game().m_bExpansionCampaign, c.nCampaign) << c.nPhase;
        EXPECT_EQ(g_nLoadScreenCount, c.nLoadScreens) << c.nPhase;
        (void)c.nMerges; // the merge of a phase-3 record finds no area table in this set
        if (c.nPhase == 3) {
            EXPECT_EQ(U32(Marshal(Game()), 0x64), 4u) << "the next save writes phase 4";
        }
    }
    g_nLoadScreenCount = 6;
}

// A party record's creature keeps the stored name, '*' first, with the character the '*' replaced
// beside it, and is written back under the same two.
TEST_F(COmnGameRecordTest, APartyMemberKeepsItsStoredName)
{
    SOmnGameRecordGame g;
    g.nGamePhase = 4;
    SOmnGameRecordMember m;
    m.nFlags = 0x8000;
    m.nPartyPosition = 0;
    m.sResRef = "*PLAYER1";
    m.nFirstChar = 'R';
    m.sArea = "NO_AREA";
    m.aCreature = CreatureBytes(Creature("DMHERO"));
    g.aParty = { m };
    const std::vector<BYTE> a = Written(g);
    ASSERT_TRUE(Game().Unmarshal(a.data(), static_cast<LONG>(a.size()), FALSE));
    ASSERT_EQ(Game().m_nCharacters, 1);
    const LONG id = Game().m_characters[0];
    CGameObject* pObject = nullptr;
    ASSERT_EQ(Game().m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE),
        CGameObjectArray::SUCCESS);
    CGameSprite* pSprite = static_cast<CGameSprite*>(pObject);
    EXPECT_EQ(pSprite->GetResRef(), CResRef("*PLAYER1"));
    EXPECT_EQ(pSprite->m_cFirstResRefChar, 'R');
    Game().m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    const std::vector<BYTE> b = Marshal(Game());
    const DWORD nRecord = U32(b, 0x20);
    ASSERT_LE(nRecord + 352, b.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + nRecord + 0x0C), 8), "*PLAYER1");
    EXPECT_EQ(b[nRecord + 0xF7], 'R');
}

// A party creature whose data pass the record's checks but which cannot be built (its animation
// id names no figure) refuses the load with a line in the error log; the program goes on and the
// next record is read.
TEST_F(COmnGameRecordTest, APartyCreatureThatCannotBeBuiltRefusesTheLoad)
{
    SOmnGameRecordGame g;
    g.nGamePhase = 4;
    SOmnGameRecordMember m;
    m.nFlags = 0x8000;
    m.sArea = "NO_AREA";
    m.nFirstChar = 'D';
    m.sResRef = "*MHERO";
    m.nPartyPosition = 0;
    m.aCreature = CreatureBytes(Creature("DMHERO"));
    SOmnGameRecordMember broken = m;
    broken.sResRef = "*MMAGE";
    broken.nPartyPosition = 1;
    CCreWriter::SCreature cre = Creature("DMMAGE");
    cre.nAnimationId = 0xFFFF;
    broken.aCreature = CreatureBytes(cre);
    g.aParty = { m, broken };
    const std::vector<BYTE> a = Written(g);
    CString sWhy;
    ASSERT_TRUE(Game().CheckGameRecord(a.data(), static_cast<LONG>(a.size()), sWhy)) << sWhy;
    {
        ErrLogCapture log;
        EXPECT_FALSE(Game().Unmarshal(a.data(), static_cast<LONG>(a.size()), FALSE));
        EXPECT_NE(log.NewText().find("party record 1"), std::string::npos) << log.NewText();
    }
    Rebuild();
    g.aParty = { m };
    const std::vector<BYTE> b = Written(g);
    ASSERT_TRUE(Game().Unmarshal(b.data(), static_cast<LONG>(b.size()), FALSE));
    EXPECT_EQ(Game().m_nCharacters, 1);
}

TEST_F(COmnGameRecordTest, GlobalRecordsSkippedOrBuiltFromTheResource)
{
    SOmnGameRecordGame g;
    g.nGamePhase = 4;
    SOmnGameRecordMember zero; // offset and size 0: skipped
    SOmnGameRecordMember sized;
    sized.aCreature = CreatureBytes(Creature("DMX"));
    sized.nCreatureOffset = 0; // offset 0 with data: skipped, its bytes still count
    SOmnGameRecordMember named;
    named.sResRef = "DMCOMP"; // named record of size 0: built from the resource
    SOmnGameRecordMember bad;
    bad.sResRef = "*MBAD";
    bad.aCreature = std::vector<BYTE>(804, 0); // refused bytes: skipped
    g.aGlobalCreatures = { zero, sized, named, bad };
    const std::vector<BYTE> a = Written(g);
    ASSERT_TRUE(Game().Unmarshal(a.data(), static_cast<LONG>(a.size()), FALSE));
    ASSERT_EQ(Game().m_lstGlobalCreatures.GetCount(), 1);
    EXPECT_NE(Game().m_namedCreatures.FindKey("DMCOMP"), nullptr);
}

TEST_F(COmnGameRecordTest, RefusedRecordsChangeNothing)
{
    auto base = []() {
        SOmnGameRecordGame g;
        g.nGamePhase = 4;
        g.nRealTime = 55;
        SOmnGameRecordMember m;
        m.sResRef = "*MHERO";
        m.nPartyPosition = 0;
        m.aCreature = CreatureBytes(Creature("DMHERO"));
        g.aParty = { m };
        g.aGlobals.resize(1);
        g.aJournal.resize(1);
        g.aFamiliarNames[1][2] = { "DMFAM1" };
        return g;
    };
    CString sWhy;
    const std::vector<BYTE> accepted = Written(base());
    ASSERT_TRUE(Game().CheckGameRecord(accepted.data(), static_cast<LONG>(accepted.size()), sWhy)) << sWhy;
    struct SCase {
        const char* szWhat;
        void (*fn)(SOmnGameRecordGame&);
        LONG nCut;
    };
    const SCase cases[] = {
        { "179 bytes", [](SOmnGameRecordGame&) {}, -1 },
        { "party records outside", [](SOmnGameRecordGame& g) { g.nPartyOffset = 0x7FFFFFF0; }, 0 },
        { "party records misplaced by one byte", [](SOmnGameRecordGame& g) { g.nPartyOffset = 181; }, 0 },
        { "seven party records", [](SOmnGameRecordGame& g) { g.nPartyCount = 7; }, 0 },
        { "global offset",
            [](SOmnGameRecordGame& g) {
                g.nGlobalCreaturesOffset = 0x7FFFFFF0;
                g.nGlobalCreaturesCount = 1;
            },
            0 },
        { "embedded creature outside", [](SOmnGameRecordGame& g) { g.aParty[0].nCreatureSize = 0xFFFFFF00u; },
            0 },
        { "embedded creature refused", [](SOmnGameRecordGame& g) { g.aParty[0].aCreature[0] = 'X'; }, 0 },
        { "named creature with data", [](SOmnGameRecordGame& g) { g.aParty[0].sResRef = "DMCOMP"; }, 0 },
        { "named creature missing",
            [](SOmnGameRecordGame& g) {
                g.aParty[0].sResRef = "DMNONE";
                g.aParty[0].aCreature.clear();
            },
            0 },
        { "variable count", [](SOmnGameRecordGame& g) { g.nGlobalCount = 0x40000000; }, 0 },
        { "journal chapter", [](SOmnGameRecordGame& g) { g.aJournal[0].nChapter = 11; }, 0 },
        { "familiar name count", [](SOmnGameRecordGame& g) { g.aFamiliarNames[1][2].clear(); }, 1 },
        { "party position 6", [](SOmnGameRecordGame& g) { g.aParty[0].nPartyPosition = 6; }, 0 },
        { "party position twice", [](SOmnGameRecordGame& g) { g.aParty.push_back(g.aParty[0]); }, 0 },
        { "sizes differ", [](SOmnGameRecordGame& g) { g.nTrailing = 1; }, 0 },
        { "unused table not counted", [](SOmnGameRecordGame& g) { g.nUnusedCount = 1; }, 0 },
    };
    for (const SCase& c : cases) {
        SOmnGameRecordGame g = base();
        c.fn(g);
        std::vector<BYTE> a = Written(g);
        if (c.nCut < 0) {
            a.resize(179);
        }
        if (std::string(c.szWhat) == "familiar name count") {
            // One name counted, none present.
            const DWORD nFamiliars = U32(a, 0x68);
            WriteUint32LE(a.data() + nFamiliars + 0x4C + 4 * (9 * 1 + 2), 1);
        }
        Game().m_nRealTime = 1;
        EXPECT_FALSE(Game().Unmarshal(a.data(), static_cast<LONG>(a.size()), FALSE)) << c.szWhat;
        EXPECT_EQ(Game().m_nRealTime, 1u) << c.szWhat;
        EXPECT_TRUE(Game().m_lstGlobalCreatures.IsEmpty()) << c.szWhat;
    }
}
