// Objects between machines: a peer's announced creatures (from their CRE, from "DIALOGMO" when
// the key table lacks it, as a copy named "COPY", at the nearest open cell), announcements that
// build nothing, control offered and taken, deletions, and the kinds refused from senders that
// may not send them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "CGameArea.h"
#include "CGameRemoteObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CSessionNetworkDouble.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CTessel.h"
#include "CreBuilder.h"
#include "ErrLogCapture.h"
#include "SessionFixture.h"
#include "win32/TestHooks.h"

// A namespace of its own: the suites are compiled together in batches.
namespace objects_test {
namespace {

    constexpr DWORD ID_HOST = 10;
    constexpr DWORD ID_ANA = 20;
    constexpr DWORD ID_BOB = 30;
    // The search map's blocked cell.
    constexpr LONG BLOCKED_X = 10;
    constexpr LONG BLOCKED_Y = 10;

    void PutDword(std::vector<BYTE>& v, DWORD n)
    {
        for (int i = 0; i < 4; i++) {
            v.push_back(static_cast<BYTE>(n >> (8 * i)));
        }
    }
    // 'O','A' of (player, object) with the creature's data.
    std::vector<BYTE> Announce(DWORD idPlayer, DWORD idObject, BYTE nKind, const std::vector<BYTE>& data)
    {
        std::vector<BYTE> m { 0xFF, 'O', 'A' };
        PutDword(m, idPlayer);
        PutDword(m, idObject);
        m.push_back(nKind);
        PutDword(m, static_cast<DWORD>(data.size()));
        m.insert(m.end(), data.begin(), data.end());
        return m;
    }
    // A creature's data: its CRE name (or a copy of (object, player) when sCre is empty).
    std::vector<BYTE> Creature(const std::string& sCre, LONG x, LONG y, const std::string& sArea = "DMAR01",
        DWORD idCopyObject = 0, DWORD idCopyPlayer = 0)
    {
        std::vector<BYTE> d;
        if (sCre.empty()) {
            d.push_back(255);
            PutDword(d, idCopyObject);
            PutDword(d, idCopyPlayer);
        } else {
            d.push_back(static_cast<BYTE>(sCre.size()));
            d.insert(d.end(), sCre.begin(), sCre.end());
        }
        d.push_back(static_cast<BYTE>(sArea.size()));
        d.insert(d.end(), sArea.begin(), sArea.end());
        PutDword(d, static_cast<DWORD>(x));
        PutDword(d, static_cast<DWORD>(y));
        d.push_back(128);
        return d;
    }
    // A container's data without outline or items.
    std::vector<BYTE> Container(const std::string& sArea)
    {
        std::vector<BYTE> d { static_cast<BYTE>(sArea.size()) };
        d.insert(d.end(), sArea.begin(), sArea.end());
        d.resize(d.size() + 4 + 192, 0);
        return d;
    }
    std::vector<BYTE> Reference(BYTE nSubtype, DWORD idPlayer, DWORD idObject)
    {
        std::vector<BYTE> m { 0xFF, 'O', nSubtype };
        PutDword(m, idPlayer);
        PutDword(m, idObject);
        return m;
    }

    class CTavrelMessageObjectsTest : public ::testing::Test {
    protected:
        void SetUp() override
        {
            m_fx.Set().Record("DMMOTH", "CRE", CreBuilder().ScriptName("Moth").Bytes());
            m_fx.Set().Record("DIALOGMO", "CRE", CreBuilder().ScriptName("Stand").Bytes());
            m_pGame = &m_fx.Build();
            m_pArea = m_fx.Area().Load();
            ASSERT_NE(m_pArea, nullptr);
            // An open map of 80 by 80 cells with one blocked cell.
            std::vector<BYTE> aCells(80 * 80, 1);
            aCells[BLOCKED_Y * 80 + BLOCKED_X] = 0;
            m_pArea->m_search.InitFromValues(m_pArea, aCells.data(), 80, 80, 4);
        }
        void TearDown() override { PlResetTestHooks(); }

        // Host: this machine in slot 0, Ana in 1, Bob in 2. Client: this machine is Ana in slot 1.
        void Join(BOOL bHost)
        {
            m_net = CSessionNetworkDouble();
            if (bHost) {
                m_net.Host(ID_HOST, "Host");
                m_net.SetPlayer(1, ID_ANA, "Ana");
            } else {
                m_net.Client(1, ID_ANA, "Ana", 0, ID_HOST, "Host");
            }
            m_net.SetPlayer(2, ID_BOB, "Bob");
            m_net.Install();
        }
        CTavrelMessage& Layer() { return *g_pTavrelTessel->GetTavrelMessage(); }
        CGameRemoteObjectArray& Remote() { return m_pGame->m_cRemoteObjectArray; }
        BOOL Dispatch(INT nSlot, const std::vector<BYTE>& message)
        {
            return Layer().DispatchMessage(nSlot, message.data(), static_cast<DWORD>(message.size()));
        }
        LONG Local(DWORD idPlayer, DWORD idObject)
        {
            LONG id = -1;
            return Remote().Find(static_cast<LONG>(idPlayer), static_cast<LONG>(idObject), &id) ? id : -1;
        }
        CGameSprite* Sprite(LONG id)
        {
            CGameObject* pObject = nullptr;
            if (id < 0
                || m_pGame->m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
                    != CGameObjectArray::SUCCESS) {
                return nullptr;
            }
            m_pGame->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
            return pObject->GetObjectType() == CGameObject::TYPE_SPRITE ? static_cast<CGameSprite*>(pObject)
                                                                        : nullptr;
        }
        size_t Sends(BYTE nSubtype) const
        {
            size_t n = 0;
            for (const auto& s : m_net.m_aSends) {
                n += !s.bRaw && s.message[1] == 'O' && s.message[2] == nSubtype ? 1 : 0;
            }
            return n;
        }

        SessionFixture m_fx;
        COmnGame* m_pGame = nullptr;
        CGameArea* m_pArea = nullptr;
        CSessionNetworkDouble m_net;
    };

} // namespace

// Announced creatures are built from their CRE, from "DIALOGMO" when the key table lacks it, or as
// a copy named "COPY"; one on a blocked cell stands on the nearest open one. The second
// announcement of the same ids, the machine's own, one for an area not loaded, one of another
// player's object, one past the search map and one whose lengths run past the body build nothing,
// and a later announcement still works.
TEST_F(CTavrelMessageObjectsTest, AnnouncedCreaturesAreBuiltOnceWhereTheyMayStand)
{
    Join(FALSE);
    const LONG xOpen = 30 * 16;
    const LONG yOpen = 20 * 12;
    struct SCase {
        const char* szName;
        INT nFrom;
        std::vector<BYTE> message;
        BOOL bBuilt;
        int nLogLines;
    };
    const SCase aCases[] = {
        { "own announcement", 1, Announce(ID_ANA, 100, 0x31, Creature("DMMOTH", xOpen, yOpen)), FALSE, 0 },
        { "area not loaded", 2, Announce(ID_BOB, 101, 0x31, Creature("DMMOTH", xOpen, yOpen, "DMAR09")), FALSE, 1 },
        { "container, area not loaded", 0, Announce(ID_HOST, 102, 0x11, Container("DMAR09")), FALSE, 1 },
        { "another player's object", 2, Announce(ID_HOST, 103, 0x31, Creature("DMMOTH", xOpen, yOpen)), FALSE, 1 },
        { "outside the search map", 2, Announce(ID_BOB, 104, 0x31, Creature("DMMOTH", 81 * 16, yOpen)), FALSE, 1 },
        { "unknown kind", 2, Announce(ID_BOB, 105, 0x42, {}), FALSE, 1 },
        { "name past the body", 2, Announce(ID_BOB, 106, 0x31, { 8, 'D', 'M' }), FALSE, 1 },
        { "known CRE", 2, Announce(ID_BOB, 1, 0x31, Creature("DMMOTH", xOpen, yOpen)), TRUE, 0 },
        { "the same ids again", 2, Announce(ID_BOB, 1, 0x31, Creature("DMMOTH", xOpen, yOpen)), FALSE, 0 },
        { "unknown CRE", 0, Announce(ID_HOST, 2, 0x31, Creature("ZZNONE", xOpen, yOpen)), TRUE, 0 },
        { "blocked cell", 2,
            Announce(ID_BOB, 3, 0x31, Creature("DMMOTH", BLOCKED_X * 16 + 4, BLOCKED_Y * 12 + 4)), TRUE, 0 },
        { "copy", 2, Announce(ID_BOB, 4, 0x31, Creature("", xOpen, yOpen, "DMAR01", 1, ID_BOB)), TRUE, 0 },
    };
    for (const SCase& c : aCases) {
        ErrLogCapture log;
        const DWORD idPlayer = c.message[3] | (c.message[4] << 8);
        const DWORD idObject = c.message[7] | (c.message[8] << 8);
        const LONG idBefore = Local(idPlayer, idObject);
        EXPECT_EQ(Dispatch(c.nFrom, c.message), c.bBuilt) << c.szName;
        EXPECT_EQ(log.NewLines(), c.nLogLines) << c.szName;
        EXPECT_FALSE(Layer().m_bCreatingRemoteObject) << c.szName;
        if (!c.bBuilt) {
            EXPECT_EQ(Local(idPlayer, idObject), idBefore) << c.szName;
        }
    }
    CGameSprite* pMoth = Sprite(Local(ID_BOB, 1));
    ASSERT_NE(pMoth, nullptr);
    EXPECT_EQ(pMoth->GetArea(), m_pArea);
    EXPECT_EQ(pMoth->m_pos, CPoint(xOpen, yOpen));
    EXPECT_EQ(pMoth->m_remotePlayerId, static_cast<LONG>(ID_BOB));
    EXPECT_EQ(pMoth->m_remoteObjectId, 1);
    EXPECT_EQ(pMoth->m_typeAI.m_ea, 128);
    EXPECT_STREQ(static_cast<const char*>(pMoth->GetScriptName()), "Moth");

    CGameSprite* pStand = Sprite(Local(ID_HOST, 2));
    ASSERT_NE(pStand, nullptr);
    EXPECT_STREQ(static_cast<const char*>(pStand->m_resRef.GetResRefStr()), "DIALOGMO");
    EXPECT_STREQ(static_cast<const char*>(pStand->GetScriptName()), "Stand");

    CGameSprite* pMoved = Sprite(Local(ID_BOB, 3));
    ASSERT_NE(pMoved, nullptr);
    const CPoint cell(pMoved->m_pos.x / 16, pMoved->m_pos.y / 12);
    EXPECT_NE(cell, CPoint(BLOCKED_X, BLOCKED_Y));
    EXPECT_LE(std::abs(cell.x - BLOCKED_X) + std::abs(cell.y - BLOCKED_Y), 2);

    CGameSprite* pCopy = Sprite(Local(ID_BOB, 4));
    ASSERT_NE(pCopy, nullptr);
    EXPECT_NE(pCopy, pMoth);
    EXPECT_STREQ(static_cast<const char*>(pCopy->GetScriptName()), "COPY");
}

// Control: an offer to the player that already controls the object sends nothing; to the host
// itself it takes control at once (queued for 'O','C'); a client's 'O','c' for another player is
// refused. Deletions: the host's kinds from a client's slot are ignored; a machine that does not
// control an object, or applies a peer's deletion, announces nothing; three deletions from the
// host write both log lines with the count.
TEST_F(CTavrelMessageObjectsTest, ControlAndDeletionsMoveOnlyAsTheirSendersMay)
{
    Join(TRUE);
    ASSERT_TRUE(Dispatch(1, Announce(ID_ANA, 7, 0x31, Creature("DMMOTH", 480, 240))));
    const LONG idMoth = Local(ID_ANA, 7);
    ASSERT_NE(idMoth, -1);
    EXPECT_FALSE(Layer().GiveObjectControl(ID_ANA, idMoth));
    EXPECT_EQ(Sends('s'), 0u);
    EXPECT_TRUE(Layer().GiveObjectControl(ID_BOB, idMoth));
    EXPECT_EQ(Sends('s'), 1u);
    EXPECT_EQ(m_net.m_aSends.back().sName, "Bob");
    {
        ErrLogCapture log;
        std::vector<BYTE> taken = Reference('c', ID_ANA, 7);
        PutDword(taken, ID_HOST); // not Bob's own id
        PutDword(taken, 44);
        EXPECT_FALSE(Dispatch(2, taken));
        EXPECT_EQ(log.NewLines(), 1);
    }
    // The remote object table queues changes while the application's network hosts.
    CNetwork& network = g_pTessel->cNetwork;
    network.m_bSessionOpen = TRUE;
    network.m_bSessionHosting = TRUE;
    EXPECT_TRUE(Layer().GiveObjectControl(ID_HOST, idMoth));
    m_net.m_aSends.clear();
    Layer().SendObjectUpdates();
    EXPECT_EQ(Sends('C'), 1u);
    EXPECT_EQ(Local(ID_HOST, idMoth), idMoth);
    network.m_bSessionOpen = FALSE;
    network.m_bSessionHosting = FALSE;

    // A client: Bob's creature is Bob's to delete.
    Join(FALSE);
    ASSERT_TRUE(Dispatch(2, Announce(ID_BOB, 8, 0x31, Creature("DMMOTH", 480, 300))));
    const LONG idBobs = Local(ID_BOB, 8);
    ASSERT_NE(idBobs, -1);
    EXPECT_FALSE(Layer().SendObjectDelete(idBobs));
    Layer().m_bDeletingRemoteObject = TRUE;
    EXPECT_FALSE(Layer().SendObjectDelete(idBobs));
    Layer().m_bDeletingRemoteObject = FALSE;
    EXPECT_EQ(Sends('d'), 0u);
    std::vector<BYTE> deletions { 0xFF, 'O', 'D', 3, 0 };
    for (DWORD n : { 8u, 90u, 91u }) {
        PutDword(deletions, ID_BOB);
        PutDword(deletions, n);
    }
    for (const std::vector<BYTE>& m : { deletions, Reference('C', 0, 0), Reference('s', ID_BOB, 8) }) {
        ErrLogCapture log;
        EXPECT_FALSE(Dispatch(2, m)) << m[2];
        EXPECT_EQ(log.NewLines(), 1) << m[2];
    }
    EXPECT_NE(Sprite(idBobs), nullptr);
    {
        ErrLogCapture log;
        EXPECT_TRUE(Dispatch(0, deletions));
        // The deletions' trace goes to the game's log; the error log holds nothing of them.
        EXPECT_EQ(log.NewLines(), 0) << log.NewText();
        const std::string sText = log.LogText();
        EXPECT_NE(sText.find(": Unmarshaling 3 Deletions."), std::string::npos) << sText;
        EXPECT_NE(sText.find(": Finished unmarshaling 3 Deletions."), std::string::npos) << sText;
    }
    EXPECT_EQ(Local(ID_BOB, 8), -1);
    EXPECT_EQ(Sends('d'), 0u);
}

} // namespace objects_test
