// The game's area slots: finding and loading areas, the loading picture, the session steps, the
// party's average level, returning companions, pending ground piles, the archive tables, the
// resource wait and the move of global creatures.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CAreaFixture.h"
#include "CDeathLogFolder.h"
#include "CGameArea.h"
#include "CGameContainer.h"
#include "CSessionNetworkDouble.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CMessageContainerItems.h"
#include "CMessageMoveGlobal.h"
#include "COmnGame.h"
#include "CRes.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CVariableHash.h"
#include "CWarningRecorder.h"
#include "GameRecordSupport.h"
#include "ItemPresets.h"
#include "win32/MessageBox.h"

namespace {

constexpr const char* AREA = "ZZAR01";

// Sleeps of LoadArea are counted, not slept; the 200 ms sleep of a session load notes the
// loading picture chosen by then.
struct SSleeps {
    static INT s_nCalls;
    static INT s_nPictureAtSessionSleep;
    static COmnGame* s_pGame;
    static void Sleep(DWORD nMilliseconds)
    {
        s_nCalls++;
        if (nMilliseconds == 200 && s_pGame != nullptr) {
            s_nPictureAtSessionSleep = s_pGame->m_nLoadingScreen;
        }
    }
};
INT SSleeps::s_nCalls = 0;
INT SSleeps::s_nPictureAtSessionSleep = -1;
COmnGame* SSleeps::s_pGame = nullptr;

// The replacement creature's file: a living creature without a small portrait.
std::vector<BYTE> CreatureFile()
{
    CCreWriter::SCreature cre = GameRecordSupport::Creature("DMCOMP4");
    cre.sSmallPortrait.clear();
    return GameRecordSupport::CreatureBytes(cre);
}

class COmnGameAreasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pSavedSleep = COmnGame::s_pfnLoadAreaSleep;
        COmnGame::s_pfnLoadAreaSleep = &SSleeps::Sleep;
        SSleeps::s_nCalls = 0;
        SSleeps::s_nPictureAtSessionSleep = -1;
        CTestCallLog::Clear();
    }
    void TearDown() override
    {
        COmnGame::s_pfnLoadAreaSleep = m_pSavedSleep;
        SSleeps::s_pGame = nullptr;
        if (g_pTessel != nullptr) {
            g_pTessel->cNetwork.m_bSessionOpen = FALSE;
            g_pTessel->cNetwork.m_bSessionHosting = FALSE;
        }
    }

    // The fixture's set with the tables the companion tests read.
    void Companions(CAreaFixture& fx)
    {
        fx.Set().Table("NPCLevel", "****", { "1", "2", "3", "4" },
            { { "DMCOMP", "****", "****", "****", "DMCOMP4" }, { "DMKEEP", "****", "****", "****", "****" } });
        fx.Set().Table("PDIALOG", "****", { "POST_DIALOG_FILE" }, { { "DMCOMP", "DMCOMPP" }, { "DMKEEP", "DMKEEPP" } });
        fx.Set().Table("Portrait", "****", { "REPLACEMENT" }, { { "DMPORTS", "DMPORTR" } });
    }

    // A living creature registered in the game's table (the game deletes what is left at its
    // end); a creature without hit points would be dead from its construction.
    static CGameSprite* NewCreature(BYTE nClass, WORD nLevel)
    {
        const std::vector<BYTE> a = GameRecordSupport::CreatureBytes(GameRecordSupport::Creature("DMNEW"));
        CGameSprite* pSprite = new CGameSprite(a.data(), static_cast<LONG>(a.size()));
        pSprite->m_typeAI.m_class = nClass;
        pSprite->m_baseStats.m_level1 = static_cast<BYTE>(nLevel);
        pSprite->m_derivedStats.m_nLevel1 = nLevel;
        return pSprite;
    }
    static void SetParty(COmnGame& game, const std::vector<CGameSprite*>& aMembers)
    {
        game.m_nCharacters = static_cast<SHORT>(aMembers.size());
        for (size_t n = 0; n < aMembers.size(); n++) {
            game.m_characterPortraits[n] = aMembers[n]->GetId();
            game.m_characters[n] = aMembers[n]->GetId();
        }
    }
    // Frees the area's slot and the area.
    static void Unload(COmnGame& game, CGameArea* pArea)
    {
        game.ClearAreaSlot(pArea->m_nAreaId);
        delete pArea;
    }
    static CGameArea* Dummy(COmnGame& game, BYTE nSlot, const char* szName)
    {
        CGameArea* pArea = new CGameArea(nSlot);
        pArea->m_resRef = CResRef(szName);
        game.m_gameAreas[nSlot] = pArea;
        return pArea;
    }

    void (*m_pSavedSleep)(DWORD) = nullptr;
};

// Names compare as resource names; a free slot in the middle is used first; with all twelve taken
// nothing is loaded and nothing changes; an area in memory is handed back as it is. Freeing a slot
// warns only when the slot holds no area.
TEST_F(COmnGameAreasTest, SlotsNamesAndTheThirteenthArea)
{
    CAreaFixture fx(AREA);
    COmnGame& game = fx.Build();
    Dummy(game, 0, "DUMMY0");
    Dummy(game, 1, "DUMMY1");
    Dummy(game, 3, "DUMMY3");
    CGameArea* pArea = game.LoadArea("zzar01", 4, 0, 0);
    ASSERT_NE(pArea, nullptr);
    EXPECT_EQ(pArea->m_nAreaId, 2);
    EXPECT_EQ(game.m_gameAreas[2], pArea);
    EXPECT_EQ(game.GetArea(CString("ZzAr01")), pArea);
    EXPECT_EQ(game.GetArea(CString("dummy3")), game.m_gameAreas[3]);
    EXPECT_EQ(game.GetArea(CString("NOAREA")), nullptr);
    EXPECT_EQ(game.GetArea(static_cast<BYTE>(2)), pArea);
    EXPECT_EQ(game.LoadArea(AREA, 0xFF, 0, 1), pArea);
    EXPECT_LT(game.m_nLoadingScreen, g_nLoadScreenCount);

    for (BYTE n = 0; n < COMNGAME_MAX_AREAS; n++) {
        if (game.m_gameAreas[n] == nullptr) {
            Dummy(game, n, ("FILL" + std::to_string(n)).c_str());
        }
    }
    CGameArea* aBefore[COMNGAME_MAX_AREAS];
    memcpy(aBefore, game.m_gameAreas, sizeof(aBefore));
    {
        CWarningRecorder warnings;
        Unload(game, pArea);
        EXPECT_TRUE(warnings.Messages().empty());
        game.ClearAreaSlot(2);
        ASSERT_EQ(warnings.Warnings().size(), 1u);
        EXPECT_EQ(warnings.Warnings()[0].sExpression, "m_gameAreas[nArea] != NULL");
    }
    Dummy(game, 2, "FILL2");
    memcpy(aBefore, game.m_gameAreas, sizeof(aBefore));
    EXPECT_EQ(game.LoadArea(AREA, 0xFF, 0, 0), nullptr);
    EXPECT_EQ(memcmp(aBefore, game.m_gameAreas, sizeof(aBefore)), 0);
    EXPECT_EQ(game.m_bInLoadArea, 0);
}

// In a session: the picture asked for is the one shown while loading; the load is announced with
// its code; the area gets the first pseudo player id no player and no area uses. A client whose
// demand for the area fails leaves the session and keeps no area.
TEST_F(COmnGameAreasTest, SessionPictureAnnouncementPseudoIdsAndAFailedClient)
{
    CAreaFixture fx(AREA);
    COmnGame& game = fx.Build();
    SSleeps::s_pGame = &game;
    g_pTessel->cNetwork.m_bSessionOpen = TRUE;
    g_pTessel->cNetwork.m_bSessionHosting = TRUE;
    Dummy(game, 0, "DUMMY0")->m_nLoadPlayerId = -1;
    // The session layer's announcements go to a network double.
    CSessionNetworkDouble hostNet;
    hostNet.Host(1, "Host");
    hostNet.Install();
    // The 'R','S' announcements sent: "NAME type options".
    const auto notices = [&hostNet] {
        std::vector<std::string> a;
        for (const auto& send : hostNet.m_aSends) {
            const std::vector<BYTE>& m = send.message;
            if (m.size() >= 11 && m[1] == 'R' && m[2] == 'S') {
                const auto dword = [&m](size_t n) {
                    return static_cast<unsigned>(
                        m[n] | (m[n + 1] << 8) | (m[n + 2] << 16) | (m[n + 3] << 24));
                };
                a.push_back(std::string(m.begin() + 11, m.end()) + " " + std::to_string(dword(3)) + " "
                    + std::to_string(dword(7)));
            }
        }
        hostNet.m_aSends.clear();
        return a;
    };

    const struct {
        BYTE nPicture;
        BYTE bCache;
        BYTE bBar;
        const char* szNotice;
    } cases[]
        = { { 4, 0, 1, "ZZAR01 1010 260" }, { 0xFF, 1, 0, "ZZAR01 1010 511" }, { 2, 0, 0, "ZZAR01 1010 2" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.nPicture));
        CTestCallLog::Clear();
        hostNet.m_aSends.clear();
        CGameArea* pArea = game.LoadArea(AREA, c.nPicture, c.bCache, c.bBar);
        ASSERT_NE(pArea, nullptr);
        if (c.nPicture == 0xFF) {
            EXPECT_LT(SSleeps::s_nPictureAtSessionSleep, g_nLoadScreenCount);
        } else {
            EXPECT_EQ(SSleeps::s_nPictureAtSessionSleep, c.nPicture);
        }
        EXPECT_EQ(notices(), std::vector<std::string> { c.szNotice });
        EXPECT_EQ(pArea->m_nLoadPlayerId, -2);
        EXPECT_EQ(game.m_nLoadAreaPlayerId, -2);
        Unload(game, pArea);
    }

    // No announcement while joining is off.
    game.m_multiplayerSettings.SetJoinRequestOption(0, FALSE);
    CTestCallLog::Clear();
    CGameArea* pArea = game.LoadArea(AREA, 1, 0, 0);
    ASSERT_NE(pArea, nullptr);
    EXPECT_TRUE(notices().empty());
    Unload(game, pArea);

    // A client: the demand is refused (the layer knows no host to ask).
    g_pTessel->cNetwork.m_bSessionHosting = FALSE;
    CTestCallLog::Clear();
    EXPECT_EQ(game.LoadArea(AREA, 1, 0, 0), nullptr);
    EXPECT_FALSE(g_pTessel->cNetwork.GetSessionOpen()); // the client left the session
    for (BYTE n = 1; n < COMNGAME_MAX_AREAS; n++) {
        EXPECT_EQ(game.m_gameAreas[n], nullptr) << static_cast<int>(n);
    }
    EXPECT_EQ(game.m_bInDestroyGame, 0);
    // The wait for the host's file fails: the same.
    g_pTessel->cNetwork.m_bSessionOpen = TRUE;
    CSessionNetworkDouble net;
    net.Install();
    net.Client(1, 20, "Ana", 0, 10, "Host");
    net.m_fnOnPeek = [&] { net.m_bSessionOpen = FALSE; };
    EXPECT_EQ(game.LoadArea(AREA, 1, 0, 0), nullptr);
    EXPECT_EQ(game.m_gameAreas[1], nullptr);
    ASSERT_EQ(net.m_aSends.size(), 1u); // the demand went out; the session closed during the wait
    EXPECT_EQ(net.m_aSends[0].message[1], 'R');
}

// The party's average level: the members' levels summed and divided by the party size. The sum is
// kept in 16 bits: six members of level 50 sum to 300, which an 8-bit sum would wrap to 44 and
// give an average of 7.
TEST_F(COmnGameAreasTest, PartyAverageLevel)
{
    CAreaFixture fx(AREA);
    COmnGame& game = fx.Build();
    const struct {
        std::vector<WORD> aLevels;
        BYTE nAverage;
        const char* szText;
    } cases[] = { { { 3, 6 }, 4, "4" }, { {}, 1, "" }, { { 43, 43, 43, 43, 43, 43 }, 43, "43" },
        { { 50, 50, 50, 50, 50, 50 }, 50, "50" } };
    for (const auto& c : cases) {
        std::vector<CGameSprite*> aParty;
        for (WORD nLevel : c.aLevels) {
            aParty.push_back(NewCreature(2, nLevel));
        }
        SetParty(game, aParty);
        CGameArea* pArea = game.LoadArea(AREA, 0, 0, 0);
        ASSERT_NE(pArea, nullptr);
        EXPECT_EQ(game.m_nLoadAreaPartyLevel, c.nAverage);
        EXPECT_EQ(std::string(static_cast<const char*>(game.m_sLoadAreaPartyLevel)), c.szText);
        Unload(game, pArea);
        for (CGameSprite* p : aParty) {
            delete p;
        }
        SetParty(game, {});
    }
}

// A returning companion weaker than the party comes back as the level table's creature, at its
// place in the global list and under its script name; every other case keeps the creature.
TEST_F(COmnGameAreasTest, ReturningCompanionsAndTheirPortraits)
{
    CAreaFixture fx(AREA);
    Companions(fx);
    fx.Set().Record("DMCOMP4", "CRE", CreatureFile());
    COmnGame& game = fx.Build();
    CGameSprite* pHero = NewCreature(2, 3);
    CGameSprite* pMage = NewCreature(2, 6);
    CCreatureFileHeader::SetResRef(pHero->m_baseStats.m_portraitSmall, CResRef("DMPORTS"));
    SetParty(game, { pHero, pMage });

    enum Kind { REPLACED, TABLE_NONE, NOT_WEAKER, IN_LOAD_GAME, FLAG_8000, OTHER_DIALOG };
    const struct {
        Kind kind;
        const char* szName;
    } cases[] = { { REPLACED, "DMCOMP" }, { TABLE_NONE, "DMKEEP" }, { NOT_WEAKER, "DMCOMP" },
        { IN_LOAD_GAME, "DMCOMP" }, { FLAG_8000, "DMCOMP" }, { OTHER_DIALOG, "DMCOMP" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        CGameSprite* pBefore = NewCreature(2, 2);
        CGameSprite* pCompanion = NewCreature(2, c.kind == NOT_WEAKER ? 4 : 2);
        pCompanion->m_typeAI.m_name = c.szName;
        pCompanion->m_dialog = CResRef(c.kind == OTHER_DIALOG ? "OTHER" : (std::string(c.szName) + "P").c_str());
        pCompanion->m_resRefArea = CResRef(AREA);
        pCompanion->m_pos = CPoint(320, 240);
        CCreatureFileHeader::SetResRef(pCompanion->m_baseStats.m_portraitSmall, CResRef("DMPORTS"));
        pCompanion->m_baseStats.m_flags = c.kind == FLAG_8000 ? 0x8000 : 0;
        pBefore->m_resRefArea = CResRef("ELSEWHRE");
        game.m_bInLoadGame = c.kind == IN_LOAD_GAME ? 1 : 0;
        const LONG idOld = pCompanion->GetId();
        game.m_lstGlobalCreatures.AddTail(CGameArea::IdNode(pBefore->GetId()));
        game.m_lstGlobalCreatures.AddTail(CGameArea::IdNode(idOld));

        CGameArea* pArea = game.LoadArea(AREA, 0, 0, 0);
        ASSERT_NE(pArea, nullptr);
        ASSERT_EQ(game.m_lstGlobalCreatures.GetCount(), 2);
        EXPECT_EQ(CGameArea::NodeId(game.m_lstGlobalCreatures.GetHead()), pBefore->GetId());
        const LONG idNow = CGameArea::NodeId(game.m_lstGlobalCreatures.GetTail());
        CGameObject* pObject = nullptr;
        ASSERT_EQ(game.m_cObjectArray.GetShare(idNow, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE),
            CGameObjectArray::SUCCESS);
        CGameSprite* pNow = static_cast<CGameSprite*>(pObject);
        EXPECT_EQ(pNow->m_pArea, pArea);
        EXPECT_EQ(pNow->m_pos, CPoint(320, 240));
        EXPECT_EQ(pBefore->m_pArea, nullptr);
        if (c.kind == REPLACED) {
            EXPECT_NE(idNow, idOld);
            CGameObject* pGone = nullptr;
            EXPECT_NE(game.m_cObjectArray.GetShare(idOld, CGameObjectArray::THREAD_ASYNCH, &pGone, INFINITE),
                CGameObjectArray::SUCCESS);
            EXPECT_EQ(pNow->GetResRef(), CResRef("DMCOMP4"));
            CVariable* pNamed = game.m_namedCreatures.FindKey(CString("DMCOMP"));
            ASSERT_NE(pNamed, nullptr);
            EXPECT_EQ(pNamed->m_nValue, idNow);
        } else {
            EXPECT_EQ(idNow, idOld);
        }
        // The protagonist's portrait goes to the companion only through the table's replacement.
        const BOOL bCompanion = c.kind != IN_LOAD_GAME && c.kind != FLAG_8000 && c.kind != OTHER_DIALOG;
        // (The replacement creature's file carries no small portrait.)
        const CResRef expected = c.kind == REPLACED ? CResRef() : CResRef(bCompanion ? "DMPORTR" : "DMPORTS");
        EXPECT_EQ(CCreatureFileHeader::GetResRef(pNow->m_baseStats.m_portraitSmall), expected);
        game.m_cObjectArray.ReleaseShare(idNow, CGameObjectArray::THREAD_ASYNCH, INFINITE);

        Unload(game, pArea);
        game.m_lstGlobalCreatures.RemoveAll();
        delete pBefore;
        game.m_cObjectArray.Delete(idNow, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
        delete pObject;
    }
    game.m_bInLoadGame = 0;
    SetParty(game, {});
    delete pHero;
    delete pMage;
}

// A global creature outside the party, read back from its saved record (as a loaded game reads
// it, not placed), belongs to the record's area: loading that area places it at its position,
// loading another leaves it out.
TEST_F(COmnGameAreasTest, AGlobalCreatureReadFromItsRecordReturnsToItsArea)
{
    CAreaFixture fx(AREA);
    COmnGame& game = fx.Build();
    const struct {
        const char* szRecordArea;
        BOOL bPlaced;
    } cases[] = { { AREA, TRUE }, { "ELSEWHRE", FALSE } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szRecordArea);
        CGameSprite* pCreature = NewCreature(2, 2);
        CGameSaveCharacter record;
        record.Clear();
        CResRef(c.szRecordArea).CopyToBytes(record.m_areaName);
        record.m_posX = 320;
        record.m_posY = 240;
        pCreature->UnmarshalSaveCharacter(&record, FALSE, FALSE);
        EXPECT_EQ(std::string(static_cast<const char*>(pCreature->GetCurrentAreaName())), c.szRecordArea);
        game.m_lstGlobalCreatures.AddTail(CGameArea::IdNode(pCreature->GetId()));

        CGameArea* pArea = game.LoadArea(AREA, 0, 0, 0);
        ASSERT_NE(pArea, nullptr);
        EXPECT_EQ(pCreature->m_pArea, c.bPlaced ? pArea : nullptr);
        EXPECT_EQ(pCreature->m_pos, CPoint(320, 240));
        if (c.bPlaced) {
            EXPECT_EQ(std::string(static_cast<const char*>(pCreature->GetCurrentAreaName())), AREA);
        }

        Unload(game, pArea);
        game.m_lstGlobalCreatures.RemoveAll();
        CGameObject* pObject = nullptr;
        game.m_cObjectArray.Delete(pCreature->GetId(), CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
        delete pObject;
    }
}

using COmnGameAreasDeathTest = COmnGameAreasTest;

int OmnGameAreasQuietBox(void*, LPCSTR, LPCSTR, UINT)
{
    return IDOK;
}

TEST_F(COmnGameAreasDeathTest, AMissingReplacementCreatureStopsTheProgram)
{
    CDeathLogFolder logs("TAVREL_AREAS_DEATH_DIR");
    EXPECT_DEATH(
        {
            CAreaFixture fx(AREA);
            Companions(fx);
            COmnGame& game = fx.Build();
            logs.OpenLogs();
            PlSetMessageBoxHook(OmnGameAreasQuietBox, nullptr);
            SetParty(game, { NewCreature(2, 3), NewCreature(2, 6) });
            CGameSprite* pCompanion = NewCreature(2, 2);
            pCompanion->m_typeAI.m_name = "DMCOMP";
            pCompanion->m_dialog = CResRef("DMCOMPP");
            pCompanion->m_resRefArea = CResRef(AREA);
            game.m_lstGlobalCreatures.AddTail(CGameArea::IdNode(pCompanion->GetId()));
            game.LoadArea(AREA, 0, 0, 0);
        },
        "");
    if (logs.IsParent()) {
        EXPECT_NE(logs.ErrorLog().find("Creature file not found DMCOMP4"), std::string::npos) << logs.ErrorLog();
    }
}

// Pending piles: a record keeps its place without a pending point and moves to one that is set; a
// pile that stands there already takes the items into its first free slots; every pile's contents
// are announced.
TEST_F(COmnGameAreasTest, PendingPilesArePlacedMovedAndMerged)
{
    CAreaFixture fx(AREA);
    for (const char* szItem : { "DMSWORD", "DMRING", "DMGEM" }) {
        fx.Set().Record(szItem, "ITM", ItemPresets::Bytes(szItem));
    }
    COmnGame& game = fx.Build();
    auto items = [](std::initializer_list<const char*> aNames) {
        std::vector<BYTE> a;
        for (const char* szName : aNames) {
            BYTE record[CCreatureFileItem::SIZE] = {};
            CCreatureFileItem item;
            item.m_itemId = CResRef(szName);
            item.Write(record);
            a.insert(a.end(), record, record + sizeof(record));
        }
        return a;
    };
    const std::vector<BYTE> a = items({ "DMSWORD", "DMRING" });
    const std::vector<BYTE> b = items({ "DMGEM" });
    CGameArea::AddToPile(&game, AREA, CPoint(200, 150), a.data(), 2);
    CGameArea::AddToPile(&game, AREA, CPoint(205, 155), b.data(), 1);
    g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();

    CGameArea* pArea = game.LoadArea(AREA, 0, 0, 0);
    ASSERT_NE(pArea, nullptr);
    const LONG idPile = pArea->GetPileAtPoint(CPoint(200, 150));
    ASSERT_NE(idPile, -1);
    EXPECT_EQ(pArea->GetPileAtPoint(CPoint(205, 155)), idPile);
    EXPECT_EQ(pArea->GetPileAtPoint(CPoint(600, 400)), -1);
    CGameObject* pObject = nullptr;
    ASSERT_EQ(game.m_cObjectArray.GetShare(idPile, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE),
        CGameObjectArray::SUCCESS);
    CGameContainer* pPile = static_cast<CGameContainer*>(pObject);
    EXPECT_EQ(pPile->m_pos, CPoint(200, 150));
    ASSERT_EQ(pPile->GetSlotCount(), 3);
    EXPECT_EQ(pPile->PeekItem(0)->GetResRef(), CResRef("DMSWORD"));
    EXPECT_EQ(pPile->PeekItem(2)->GetResRef(), CResRef("DMGEM"));
    game.m_cObjectArray.ReleaseShare(idPile, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    const auto& messages = g_pTavrelTessel->m_cMessageHandler.m_lMessages;
    ASSERT_EQ(messages.size(), 2u);
    for (size_t i = 0; i < 2; i++) {
        EXPECT_EQ(messages[i]->GetMsgSubType(), CMessageContainerItems::SUBTYPE);
        EXPECT_EQ(messages[i]->m_targetId, idPile);
        EXPECT_EQ(static_cast<CMessageContainerItems*>(messages[i].get())->m_nItems, i == 0 ? 2u : 3u);
    }
    EXPECT_TRUE(game.m_lstPendingPileItems.IsEmpty());
    EXPECT_TRUE(game.m_sPendingPileArea.IsEmpty());
    Unload(game, pArea);

    // With a pending point the record stands there.
    CGameArea::AddToPile(&game, AREA, CPoint(200, 150), b.data(), 1);
    game.m_ptPendingPile = CPoint(400, 300);
    pArea = game.LoadArea(AREA, 0, 0, 0);
    ASSERT_NE(pArea, nullptr);
    EXPECT_EQ(pArea->GetPileAtPoint(CPoint(200, 150)), -1);
    EXPECT_NE(pArea->GetPileAtPoint(CPoint(400, 300)), -1);
    EXPECT_EQ(game.m_ptPendingPile, CPoint(0, 0));
    Unload(game, pArea);

    // Piles of another area wait; ClearPendingPile drops them.
    CGameArea::AddToPile(&game, "OTHER", CPoint(10, 10), b.data(), 1);
    pArea = game.LoadArea(AREA, 0, 0, 0);
    ASSERT_NE(pArea, nullptr);
    EXPECT_EQ(game.m_lstPendingPileItems.GetCount(), 1);
    EXPECT_TRUE(game.m_sPendingPileArea.IsEmpty());
    game.ClearPendingPile();
    EXPECT_TRUE(game.m_lstPendingPileItems.IsEmpty());
    Unload(game, pArea);
    g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
}

// The archive tables: no area file gives 0 and FALSE, and so does an area whose tile set lies
// outside every archive (the fixture's area, served as a loose file). A second area's tile set
// lies in an archive on the hard disk (nothing to copy), linked to an archive on a disc and to an
// unknown one: the size counts the disc archive and stops at the unknown name, and the copy ends
// with FALSE at that name in its first pass, before the disc archive's turn, so nothing is copied.
// A third area's tile set lies in the disc archive, linked to the hard-disk one: its copy is TRUE
// and puts the disc archive into the archive cache, after which no area has anything to copy.
TEST_F(COmnGameAreasTest, ArchiveTablesOfAnArea)
{
    CAreaFixture fx(AREA);
    fx.Set().ArchiveRecord("ZZAR02", 1003, std::vector<BYTE>(64, 1));
    fx.Set().DiscRecord("ZZAR03", 1003, std::vector<BYTE>(300, 2));
    for (const char* szArea : { "ZZAR02", "ZZAR03" }) {
        fx.Set().Record(szArea, "ARE", AreaRecordBuilder(szArea).Build());
    }
    fx.Set().Table("AREALINS", "****", { "N", "A1", "A2" },
        { { "RECORDS", "2", "DISCRECS", "NOSUCH" }, { "DISCRECS", "1", "RECORDS", "****" } });
    COmnGame& game = fx.Build();
    const std::string sCopy = fx.Set().Folder() + "/hd0/cache/data/DISCRECS.bif";
    std::error_code ec;
    const DWORD nDisc
        = static_cast<DWORD>(std::filesystem::file_size(fx.Set().Folder() + "/cd1/data/DISCRECS.bif", ec));
    ASSERT_FALSE(ec);
    ASSERT_GT(nDisc, 300u);

    struct SCase {
        const char* szArea;
        DWORD nSize; // before the copy
        BOOL bCopied;
        size_t nUnknownWarnings;
        BOOL bCopyExists; // after the copy
    };
    const SCase cases[] = {
        { "NOAREA", 0, FALSE, 0, FALSE },
        { AREA, 0, FALSE, 0, FALSE },
        { "ZZAR02", nDisc, FALSE, 1, FALSE },
        { "ZZAR03", nDisc, TRUE, 0, TRUE },
        { "ZZAR02", 0, FALSE, 1, TRUE },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szArea);
        EXPECT_EQ(game.GetAreaCacheSize(c.szArea), c.nSize);
        CWarningRecorder warnings;
        EXPECT_EQ(game.CacheAreaArchives(c.szArea), c.bCopied);
        size_t nUnknown = 0;
        for (const CWarningRecorder::SWarning& w : warnings.Warnings()) {
            if (w.sMessage.find("unknown entry") != std::string::npos) {
                EXPECT_EQ(w.sMessage, "RECORDS has unknown entry NOSUCH in AREALINK.2DA");
                nUnknown++;
            }
        }
        EXPECT_EQ(nUnknown, c.nUnknownWarnings);
        EXPECT_EQ(std::filesystem::exists(sCopy), c.bCopyExists);
    }
    EXPECT_EQ(game.GetAreaCacheSize("ZZAR03"), 0u);
}

// The resource wait: the requests that waited before the load, counted per list, are set to the
// low priority while the area's own keep theirs and so come first; with requests left it gives up
// after 100 rounds of 50 ms; with none queued since the load it does not wait.
TEST_F(COmnGameAreasTest, ResourceWaitEndsAfterAHundredRounds)
{
    CAreaFixture fx(AREA);
    COmnGame& game = fx.Build();
    CDimm& dimm = g_pTessel->cDimm;
    // No resource thread runs here: nothing queued is served.
    std::vector<std::unique_ptr<CRes>> aQueued;
    auto queue = [&aQueued](int nPriority) {
        aQueued.push_back(std::make_unique<CRes>());
        aQueued.back()->m_dwID = 0xFFFFFFFF;
        aQueued.back()->SetPriority(nPriority);
        aQueued.back()->Request();
        return aQueued.back().get();
    };
    const std::vector<CRes*> aBefore = { queue(1), queue(2), queue(2) };
    const INT aWaiting[3] = { dimm.GetNumRequests(0), dimm.GetNumRequests(1), dimm.GetNumRequests(2) };
    const std::vector<CRes*> aOwn = { queue(0), queue(1), queue(2) };

    game.WaitForAreaResources(aWaiting, FALSE);
    EXPECT_EQ(game.m_nLoadAreaWaitRounds, 100);
    EXPECT_EQ(SSleeps::s_nCalls, 100);
    for (CRes* pRes : aBefore) {
        EXPECT_EQ(pRes->GetPriority(), 0);
    }
    for (int n = 0; n < 3; n++) {
        EXPECT_EQ(aOwn[static_cast<size_t>(n)]->GetPriority(), n);
    }

    SSleeps::s_nCalls = 0;
    const INT aAll[3] = { dimm.GetNumRequests(0), dimm.GetNumRequests(1), dimm.GetNumRequests(2) };
    game.WaitForAreaResources(aAll, FALSE);
    EXPECT_EQ(game.m_nLoadAreaWaitRounds, 0);
    EXPECT_EQ(SSleeps::s_nCalls, 0);
    for (auto& pRes : aQueued) {
        pRes->CancelRequest();
    }
}

// Global creatures of one area are sent to another, at the point or at their own place.
TEST_F(COmnGameAreasTest, MoveGlobalCreaturesQueuesOneMovePerCreatureOfTheArea)
{
    CAreaFixture fx(AREA);
    COmnGame& game = fx.Build();
    std::vector<std::unique_ptr<CGameSprite>> aCreatures;
    for (const char* szArea : { "AREAA", "AREAB", "areaa" }) {
        aCreatures.emplace_back(NewCreature(2, 1));
        aCreatures.back()->m_resRefArea = CResRef(szArea);
        aCreatures.back()->m_pos = CPoint(7, 8);
        game.m_lstGlobalCreatures.AddTail(CGameArea::IdNode(aCreatures.back()->GetId()));
    }
    auto& messages = g_pTavrelTessel->m_cMessageHandler.m_lMessages;
    messages.clear();
    game.MoveGlobalCreatures("", "AREAC", CPoint(1, 2), 5);
    game.MoveGlobalCreatures("AREAA", "", CPoint(1, 2), 5);
    EXPECT_TRUE(messages.empty());
    game.MoveGlobalCreatures("AREAA", "AREAC", CPoint(1, 2), 5);
    game.MoveGlobalCreatures("AREAB", "AREAC", CPoint(0, 0), 6);
    ASSERT_EQ(messages.size(), 3u);
    const struct {
        size_t nCreature;
        LONG caller;
        CPoint pt;
    } expected[] = { { 0, 5, CPoint(1, 2) }, { 2, 5, CPoint(1, 2) }, { 1, 6, CPoint(7, 8) } };
    for (size_t i = 0; i < 3; i++) {
        auto* pMove = static_cast<CMessageMoveGlobal*>(messages[i].get());
        EXPECT_EQ(pMove->GetMsgSubType(), CMessageMoveGlobal::SUBTYPE);
        EXPECT_EQ(pMove->m_targetId, aCreatures[expected[i].nCreature]->GetId());
        EXPECT_EQ(pMove->m_sourceId, expected[i].caller);
        EXPECT_EQ(pMove->m_ptDestination, expected[i].pt);
        EXPECT_EQ(std::string(static_cast<const char*>(pMove->m_sArea)), "AREAC");
    }
    messages.clear();
    game.m_lstGlobalCreatures.RemoveAll();
}

} // namespace
