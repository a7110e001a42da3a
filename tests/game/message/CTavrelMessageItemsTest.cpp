// Item swaps between the machines of a session: the controller carries out a request only while
// it controls the target and answers every request it can read; the requester's wait ends with
// the reply, the controller's leaving or the session's close, and keeps its cursor item unless the
// swap was done. Bodies off their layout are dropped with one log line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CGameContainer.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "COmnGame.h"
#include "CSessionNetworkDouble.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "ErrLogCapture.h"
#include "../session/ItemExchangeFixture.h"
#include "win32/TestHooks.h"

// A namespace of its own: the suites are compiled together in batches.
namespace item_swap_test {
namespace {

    constexpr DWORD ID_HOST = 10;
    constexpr DWORD ID_ANA = 20;
    constexpr DWORD ID_BOB = 30;
    constexpr STRREF NONE = static_cast<STRREF>(-1);

    void PutLong(std::vector<BYTE>& v, LONG n)
    {
        for (int i = 0; i < 4; i++) {
            v.push_back(static_cast<BYTE>(static_cast<DWORD>(n) >> (8 * i)));
        }
    }
    void PutShort(std::vector<BYTE>& v, WORD n)
    {
        v.push_back(static_cast<BYTE>(n));
        v.push_back(static_cast<BYTE>(n >> 8));
    }
    // An item record: the name, use counts (n, 0, 0), wear 0, flags 0.
    void PutItem(std::vector<BYTE>& v, const std::string& sName, WORD nCount = 1)
    {
        v.push_back(static_cast<BYTE>(sName.size()));
        v.insert(v.end(), sName.begin(), sName.end());
        PutShort(v, nCount);
        PutShort(v, 0);
        PutShort(v, 0);
        PutShort(v, 0);
        PutLong(v, 0);
    }
    // An 'I','R'; an empty item name means an empty cursor.
    std::vector<BYTE> Request(BYTE nKind, LONG nPlayer, LONG nObject, SHORT nSlot, const std::string& sItem)
    {
        std::vector<BYTE> m { 0xFF, 'I', 'R', nKind };
        PutLong(m, nPlayer);
        PutLong(m, nObject);
        PutShort(m, static_cast<WORD>(nSlot));
        PutShort(m, 0xFFFF);
        m.push_back(sItem.empty() ? 0 : 1);
        if (!sItem.empty()) {
            PutItem(m, sItem);
        }
        return m;
    }
    std::string Name(CItem* pItem)
    {
        return pItem != nullptr ? std::string(static_cast<const char*>(pItem->GetResRef().GetResRefStr())) : "-";
    }

    class CTavrelMessageItemsTest : public ::testing::Test {
    protected:
        void SetUp() override
        {
            m_pGame = &m_fx.Build();
            CGameArea* pArea = m_fx.Area();
            ASSERT_NE(pArea, nullptr);
            m_pMember = m_fx.Member("DMHERO");
            // The start type is what every effect pass goes back to.
            m_pMember->m_typeAIPersistent.m_name = "DMHERO";
            m_pBox = CGameContainer::CreatePile(pArea, CRect(32, 24, 49, 37));
            ASSERT_NE(m_pBox, nullptr);
            m_pBox->GetAIType().m_name = "DMCHEST";
            PlHookSleep(TRUE, [](DWORD) { });
        }
        void TearDown() override { PlResetTestHooks(); }

        // This machine hosts in slot 0 and controls the member and the box; Bob holds slot 2.
        void Host()
        {
            m_net = CSessionNetworkDouble();
            m_net.Host(ID_HOST, "Host");
            m_net.SetPlayer(1, ID_ANA, "Ana");
            m_net.SetPlayer(2, ID_BOB, "Bob");
            m_net.Install();
            for (CGameObject* pObject : { static_cast<CGameObject*>(m_pMember), static_cast<CGameObject*>(m_pBox) }) {
                pObject->m_remotePlayerId = static_cast<LONG>(ID_HOST);
                pObject->m_remoteObjectId = pObject->m_id;
                m_pGame->m_cRemoteObjectArray.Add(static_cast<LONG>(ID_HOST), pObject->m_id, pObject->m_id, FALSE);
            }
        }
        // This machine is Ana in slot 1; the host in slot 0 controls the box (its id 77 there).
        void Client()
        {
            m_net = CSessionNetworkDouble();
            m_net.Client(1, ID_ANA, "Ana", 0, ID_HOST, "Host");
            m_net.SetPlayer(2, ID_BOB, "Bob");
            m_net.Install();
            m_pBox->m_remotePlayerId = static_cast<LONG>(ID_HOST);
            m_pBox->m_remoteObjectId = 77;
        }
        CTavrelMessage& Layer() { return g_pTavrelTessel->m_cTavrelMessage; }
        // The replies sent, oldest first.
        std::vector<CSessionNetworkDouble::SSend> Replies() const
        {
            std::vector<CSessionNetworkDouble::SSend> a;
            for (const auto& s : m_net.m_aSends) {
                if (!s.bRaw && s.message[1] == 'I' && s.message[2] == 'r') {
                    a.push_back(s);
                }
            }
            return a;
        }

        ItemExchangeFixture m_fx;
        COmnGame* m_pGame = nullptr;
        CGameSprite* m_pMember = nullptr;
        CGameContainer* m_pBox = nullptr;
        CSessionNetworkDouble m_net;
    };

} // namespace

// The controller's side, one request per row: what it does and the reply it sends.
TEST_F(CTavrelMessageItemsTest, TheControllerSwapsOnlyWhatItControls)
{
    enum class ETarget { MEMBER, BOX, UNKNOWN };
    struct SCase {
        const char* szWhat;
        BYTE nKind;
        ETarget target;
        SHORT nSlot;
        const char* szCursor; // "" for an empty cursor
        BOOL bInWait;         // the controller waits for a request of its own
        BOOL bMoved;          // control has passed to Bob meanwhile
        size_t nReplySize;    // 0: no reply (dropped)
        BYTE nResult;
        const char* szOut;    // the item in the reply ("-": none)
        const char* szSlotAfter;
    };
    const SCase aCases[] = {
        { "backpack, empty cursor: the ring comes out", 'g', ETarget::MEMBER, 20, "", FALSE, FALSE, 28, 1, "ZZRING",
            "-" },
        { "backpack, a potion into an empty slot", 'g', ETarget::MEMBER, 21, "ZZPOTION", FALSE, FALSE, 9, 1, "-",
            "ZZPOTION" },
        { "container, the amulet for the ring", 'G', ETarget::BOX, 0, "ZZAMUL", FALSE, FALSE, 28, 1, "ZZRING",
            "ZZAMUL" },
        { "personal ring slot", 'P', ETarget::MEMBER, 7, "ZZRING", FALSE, FALSE, 9, 1, "-", "ZZRING" },
        { "while waiting itself", 'g', ETarget::MEMBER, 20, "", TRUE, FALSE, 8, 0, "-", "ZZRING" },
        { "unknown remote ids", 'g', ETarget::UNKNOWN, 20, "", FALSE, FALSE, 8, 0, "-", "ZZRING" },
        { "no party member: 'P' at a container", 'P', ETarget::BOX, 7, "ZZRING", FALSE, FALSE, 8, 0, "-", "ZZRING" },
        { "no party member: 'g' at a container", 'g', ETarget::BOX, 20, "", FALSE, FALSE, 8, 0, "-", "ZZRING" },
        { "control moved to Bob", 'g', ETarget::MEMBER, 20, "", FALSE, TRUE, 8, 0, "-", "ZZRING" },
        { "kind 'X' dropped", 'X', ETarget::MEMBER, 20, "", FALSE, FALSE, 0, 0, "-", "ZZRING" },
    };
    for (const SCase& c : aCases) {
        Host();
        for (INT n = 18; n <= 33; n++) {
            delete m_pMember->m_equipment.m_items[n];
            m_pMember->m_equipment.m_items[n] = nullptr;
        }
        delete m_pMember->m_equipment.m_items[7];
        m_pMember->m_equipment.m_items[7] = nullptr;
        m_pMember->m_equipment.m_items[20] = ItemExchangeFixture::Item("ZZRING");
        while (!m_pBox->m_lstItems.IsEmpty()) {
            delete static_cast<CItem*>(m_pBox->m_lstItems.RemoveHead());
        }
        m_pBox->m_lstItems.AddTail(ItemExchangeFixture::Item("ZZRING"));
        const LONG idTarget = c.target == ETarget::BOX ? m_pBox->m_id : m_pMember->m_id;
        if (c.bMoved) {
            m_pMember->m_remotePlayerId = static_cast<LONG>(ID_BOB);
        }
        Layer().m_bInBlockingWait = c.bInWait;
        ErrLogCapture log;
        const LONG nObject = c.target == ETarget::UNKNOWN ? 999 : idTarget;
        const std::vector<BYTE> m = Request(c.nKind, static_cast<LONG>(ID_HOST), nObject, c.nSlot, c.szCursor);
        Layer().DispatchMessage(2, m.data(), static_cast<DWORD>(m.size()));
        Layer().m_bInBlockingWait = FALSE;

        const auto replies = Replies();
        if (c.nReplySize == 0) {
            EXPECT_TRUE(replies.empty()) << c.szWhat;
            EXPECT_EQ(log.NewLines(), 1) << c.szWhat;
            continue;
        }
        ASSERT_EQ(replies.size(), 1u) << c.szWhat;
        const std::vector<BYTE>& r = replies[0].message;
        EXPECT_EQ(replies[0].sName, "Bob") << c.szWhat;
        EXPECT_EQ(replies[0].dwFlags, CTavrelMessage::SEND_GAME_MESSAGE) << c.szWhat;
        ASSERT_EQ(r.size(), c.nReplySize) << c.szWhat;
        EXPECT_EQ(r[3], c.nResult) << c.szWhat;
        const std::string sOut = r.size() > 9 ? std::string(r.begin() + 6, r.begin() + 6 + r[5]) : "-";
        EXPECT_EQ(sOut, c.szOut) << c.szWhat;
        if (c.nResult == 0) {
            EXPECT_EQ(std::vector<BYTE>(r.end() - 4, r.end()), std::vector<BYTE>({ 0xFF, 0xFF, 0xFF, 0xFF }))
                << c.szWhat;
        } else {
            EXPECT_NE(log.LogText().find("TKMain: item "), std::string::npos) << c.szWhat;
        }
        CItem* pSlot = c.target == ETarget::BOX ? m_pBox->PeekItem(0) : m_pMember->m_equipment.m_items[c.nSlot];
        EXPECT_EQ(Name(pSlot), c.szSlotAfter) << c.szWhat;
        m_pMember->m_remotePlayerId = static_cast<LONG>(ID_HOST);
    }
    // The line for the ring taken out of the backpack names the member and the slot.
    Host();
    m_pMember->m_equipment.m_items[22] = ItemExchangeFixture::Item("ZZJUNK");
    ErrLogCapture log;
    const std::vector<BYTE> m = Request('g', static_cast<LONG>(ID_HOST), m_pMember->m_id, 22, "");
    Layer().DispatchMessage(2, m.data(), static_cast<DWORD>(m.size()));
    EXPECT_NE(log.LogText().find("TKMain: item ZZJUNK to DMHERO slot 22"), std::string::npos)
        << log.LogText();
}

// Requests off their layout are dropped with one log line and never answered: a 16-byte body, a
// byte past the record, a name of 9 characters, an item flag of 2.
TEST_F(CTavrelMessageItemsTest, MalformedRequestsAreDroppedWithoutAReply)
{
    Host();
    const std::vector<BYTE> good = Request('g', static_cast<LONG>(ID_HOST), m_pMember->m_id, 20, "ZZRING");
    std::vector<BYTE> shortBody = Request('g', static_cast<LONG>(ID_HOST), m_pMember->m_id, 20, "");
    shortBody.pop_back();
    std::vector<BYTE> trailing = good;
    trailing.push_back(0);
    std::vector<BYTE> longName = Request('g', static_cast<LONG>(ID_HOST), m_pMember->m_id, 20, "");
    longName.back() = 1;
    PutItem(longName, "ZZRINGXYZ");
    std::vector<BYTE> badFlag = good;
    badFlag[16] = 2;
    for (const std::vector<BYTE>* p : { &shortBody, &trailing, &longName, &badFlag }) {
        ErrLogCapture log;
        EXPECT_FALSE(Layer().DispatchMessage(2, p->data(), static_cast<DWORD>(p->size()))) << p->size();
        EXPECT_EQ(log.NewLines(), 1) << p->size();
    }
    EXPECT_TRUE(Replies().empty());
    EXPECT_EQ(m_pMember->m_equipment.m_items[20], nullptr);
}

// The requester's side: the 17-byte request of an empty cursor, the 8-byte refusal keeping the
// cursor item, a done swap, replies off their layout, the session closing, a target controlled
// here.
TEST_F(CTavrelMessageItemsTest, TheRequesterKeepsItsCursorUnlessTheSwapWasDone)
{
    struct SCase {
        const char* szWhat;
        const char* szCursor; // "" for none
        std::vector<BYTE> reply; // empty: the session closes during the wait
        BYTE nResult;
        STRREF strError;
        const char* szCursorAfter;
        size_t nRequestSize;
    };
    std::vector<BYTE> done { 0xFF, 'I', 'r', 1, 1 };
    PutItem(done, "ZZRING");
    PutLong(done, 16304);
    std::vector<BYTE> doneShort = done;
    doneShort.pop_back();
    const SCase aCases[] = {
        { "empty cursor refused", "", { 0xFF, 'I', 'r', 0, 0x1E, 0x24, 0, 0 }, 0, 9246, "-", 17 },
        { "cursor refused: kept", "ZZAMUL", { 0xFF, 'I', 'r', 0, 0xFF, 0xFF, 0xFF, 0xFF }, 0, NONE, "ZZAMUL", 30 + 6 },
        { "done, nothing back", "ZZAMUL", { 0xFF, 'I', 'r', 1, 0, 0xFF, 0xFF, 0xFF, 0xFF }, 1, NONE, "-", 36 },
        { "done, the ring back", "ZZAMUL", done, 1, 16304, "ZZRING", 36 },
        { "a reply a byte short", "ZZAMUL", doneShort, 0, NONE, "ZZAMUL", 36 },
        { "a result of 2", "ZZAMUL", { 0xFF, 'I', 'r', 2, 0xFF, 0xFF, 0xFF, 0xFF }, 0, NONE, "ZZAMUL", 36 },
        { "the session closes", "ZZAMUL", {}, 0, NONE, "ZZAMUL", 36 },
    };
    for (const SCase& c : aCases) {
        Client();
        if (c.reply.empty()) {
            m_net.m_fnOnPeek = [this]() { m_net.m_bSessionOpen = FALSE; };
        } else {
            m_net.Queue("Host", c.reply);
        }
        CItem* pCursor = *c.szCursor != '\0' ? ItemExchangeFixture::Item(c.szCursor) : nullptr;
        STRREF strError = 5;
        EXPECT_EQ(Layer().DemandItemSwap('G', m_pBox->m_id, 3, &pCursor, &strError, 2), c.nResult) << c.szWhat;
        EXPECT_EQ(strError, c.strError) << c.szWhat;
        EXPECT_EQ(Name(pCursor), c.szCursorAfter) << c.szWhat;
        ASSERT_EQ(m_net.m_aSends.size(), 1u) << c.szWhat;
        const std::vector<BYTE>& r = m_net.m_aSends[0].message;
        EXPECT_EQ(m_net.m_aSends[0].sName, "Host") << c.szWhat;
        ASSERT_EQ(r.size(), c.nRequestSize) << c.szWhat;
        EXPECT_EQ(std::vector<BYTE>(r.begin(), r.begin() + 17),
            std::vector<BYTE>({ 0xFF, 'I', 'R', 'G', 10, 0, 0, 0, 77, 0, 0, 0, 3, 0, 2, 0,
                static_cast<BYTE>(*c.szCursor != '\0' ? 1 : 0) }))
            << c.szWhat;
        delete pCursor;
    }

    // Controlled here, or by nobody visible: nothing sent, the text as it was.
    for (LONG nController : { static_cast<LONG>(ID_ANA), static_cast<LONG>(55) }) {
        Client();
        m_pBox->m_remotePlayerId = nController;
        CItem* pCursor = nullptr;
        STRREF strError = 5;
        EXPECT_FALSE(Layer().DemandItemSwap('G', m_pBox->m_id, 0, &pCursor, &strError, 1)) << nController;
        EXPECT_EQ(strError, 5u) << nController;
        EXPECT_TRUE(m_net.m_aSends.empty()) << nController;
    }
}

} // namespace item_swap_test
