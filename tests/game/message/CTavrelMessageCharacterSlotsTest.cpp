// The character slots between machines: a slot's full state asked of its controller (sent again
// every 8 s, the host removing a silent player at the fourth time-out), the in-place replacement
// of a slot's creature, the saved-character form with its name text, the progress of the ranges,
// and the refusal of bodies and senders that may not change a slot.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "CGameSprite.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CSessionNetworkDouble.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "CTlkTableOverride.h"
#include "CreBuilder.h"
#include "ErrLogCapture.h"
#include "SessionFixture.h"
#include "win32/TestHooks.h"
#include "win32/Time.h"

// A namespace of its own: the suites are compiled together in batches.
namespace character_slots_test {
namespace {

    constexpr DWORD ID_HOST = 10;
    constexpr DWORD ID_ANA = 20;
    constexpr DWORD ID_BOB = 30;

    class CTavrelMessageCharacterSlotsTest : public ::testing::Test {
    protected:
        void SetUp() override
        {
            m_pGame = &m_fx.Build();
            std::filesystem::create_directories(std::filesystem::path(m_fx.Folder()) / "temp");
            Override().Create(CTlkTableOverride::DEFAULT_HEADER_FILE, CTlkTableOverride::DEFAULT_TEXT_FILE);
        }
        void TearDown() override
        {
            PlFreezeTickCount(FALSE);
            PlSetTickCountOffset(0);
            PlResetTestHooks();
        }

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
        CMultiplayerSettings& Settings() { return m_pGame->GetMultiplayerSettings(); }
        void Control(INT nSlot, DWORD idPlayer) { Settings().m_pnCharacterControlledByPlayer[nSlot] = idPlayer; }
        BOOL Dispatch(INT nSlot, const std::vector<BYTE>& message)
        {
            return Layer().DispatchMessage(nSlot, message.data(), static_cast<DWORD>(message.size()));
        }
        std::vector<CSessionNetworkDouble::SSend> Sends(BYTE nSubtype) const
        {
            std::vector<CSessionNetworkDouble::SSend> sends;
            for (const auto& s : m_net.m_aSends) {
                if (!s.bRaw && s.message[1] == 'P' && s.message[2] == nSubtype) {
                    sends.push_back(s);
                }
            }
            return sends;
        }
        // A creature of that script name in the slot, controlled (its remote player id) by idOwner.
        LONG FillSlot(INT nSlot, const std::string& sScriptName, DWORD idOwner)
        {
            const std::vector<BYTE> cre = CreBuilder().ScriptName(sScriptName).Bytes();
            CGameSprite* pSprite = new CGameSprite(cre.data(), static_cast<LONG>(cre.size()));
            EXPECT_TRUE(pSprite->IsValid());
            pSprite->m_remotePlayerId = static_cast<LONG>(idOwner);
            m_pGame->SetCharacterSlot(nSlot, pSprite->m_id);
            return pSprite->m_id;
        }
        // Runs fn on the slot's creature under shared access; FALSE when there is none.
        template <class F> BOOL WithSlot(INT nSlot, F fn)
        {
            const LONG id = m_pGame->GetCharacterSlot(nSlot);
            CGameObject* pObject = nullptr;
            if (id == -1
                || m_pGame->m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
                    != CGameObjectArray::SUCCESS) {
                return FALSE;
            }
            fn(*static_cast<CGameSprite*>(pObject));
            m_pGame->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
            return TRUE;
        }
        std::string ScriptName(INT nSlot)
        {
            std::string s;
            WithSlot(nSlot, [&](CGameSprite& sprite) { s = static_cast<const char*>(sprite.GetScriptName()); });
            return s;
        }
        CTlkTableOverride& Override() { return g_pTavrelTessel->GetTlkTable()->m_cOverride; }
        std::string OverrideText(STRREF str)
        {
            STR_RES res;
            return Override().Fetch(str, res) ? std::string(static_cast<const char*>(res.szText)) : std::string();
        }
        void SetOverride(STRREF str, const char* szText)
        {
            STR_RES res;
            res.szText = szText;
            Override().Remove(str);
            Override().Add(str, res);
        }
        // The clock moves on by each sleep of the wait; fnAt runs after each with the clock.
        void TickBySleeps(std::function<void(DWORD)> fnAt)
        {
            PlFreezeTickCount(TRUE);
            m_nClock = 0;
            PlSetTickCountOffset(0);
            PlHookSleep(TRUE, [this, fnAt](DWORD ms) {
                m_nClock += ms;
                PlSetTickCountOffset(m_nClock);
                fnAt(m_nClock);
            });
        }

        SessionFixture m_fx;
        COmnGame* m_pGame = nullptr;
        CSessionNetworkDouble m_net;
        DWORD m_nClock = 0;
    };

} // namespace

// A demand unanswered is sent again every 8 s. The host removes the silent player at the fourth
// time-out (sends at 0, 8, 16 and 24 s, removal at 32 s); a client repeats it until the player
// has gone and then asks the host.
TEST_F(CTavrelMessageCharacterSlotsTest, AnUnansweredDemandIsRepeatedUntilThePlayerGoes)
{
    struct SCase {
        const char* szName;
        BOOL bHost;
        DWORD nBobLeavesAt; // ms; 0: never
        std::vector<DWORD> aSendSeconds;
        BOOL bKicked;
        BOOL bAskedHost;
    };
    const SCase aCases[] = {
        { "host", TRUE, 0, { 0, 8, 16, 24 }, TRUE, FALSE },
        { "client", FALSE, 45000, { 0, 8, 16, 24, 32, 40 }, FALSE, TRUE },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        Join(c.bHost);
        m_pGame->ClearCharacterSlot(2);
        FillSlot(2, "Brin", ID_BOB);
        Control(2, ID_BOB);
        std::vector<DWORD> aSendSeconds;
        size_t nSeen = 0;
        m_net.m_fnOnPeek = [&] {
            const auto sends = Sends('U');
            for (; nSeen < sends.size(); nSeen++) {
                if (sends[nSeen].sName == "Bob") {
                    aSendSeconds.push_back(m_nClock / 1000);
                }
            }
        };
        TickBySleeps([&](DWORD nClock) {
            if (c.nBobLeavesAt != 0 && nClock >= c.nBobLeavesAt && m_net.GetPlayerID(2) != 0) {
                m_net.SetPlayer(2, 0, "");
                m_net.Queue("Host", { 0xFF, 'P', 'u', 2, 0, 0 });
            }
        });
        Layer().DemandCharacterSlot(FALSE, 2, FALSE);
        PlHookSleep(FALSE);
        EXPECT_EQ(aSendSeconds, c.aSendSeconds);
        EXPECT_EQ(m_net.m_aKicks.size(), c.bKicked ? 1u : 0u);
        if (c.bKicked) {
            EXPECT_EQ(m_net.m_aKicks[0], ID_BOB);
            EXPECT_EQ(m_nClock / 1000, 32u);
        }
        BOOL bAskedHost = FALSE;
        for (const auto& s : Sends('U')) {
            bAskedHost = bAskedHost || s.sName == "Host";
        }
        EXPECT_EQ(bAskedHost, c.bAskedHost);
        EXPECT_EQ(m_net.Waiting("Host"), 0u);
        m_net.m_fnOnPeek = nullptr;
    }
}

// With every slot controlled by the host, a demand of all slots sends nothing but still adds
// 500000 per slot to the progress, and shows no caption.
TEST_F(CTavrelMessageCharacterSlotsTest, ADemandOfOwnSlotsSendsNothingAndCountsEverySlot)
{
    Join(TRUE);
    for (INT n = 0; n < 2; n++) {
        FillSlot(n, "Own" + std::to_string(n), ID_HOST);
        Control(n, ID_HOST);
    }
    CProgressBar& bar = g_pTessel->m_cProgressBar;
    const LONG nBefore = bar.m_nActionProgress;
    Layer().DemandCharacterSlot(TRUE, 0, TRUE);
    EXPECT_TRUE(m_net.m_aSends.empty());
    EXPECT_EQ(bar.m_nActionProgress - nBefore, 6 * 500000);
    EXPECT_EQ(bar.m_bStatusB, 0);
}

// A slot's full state replaces the receiver's creature in place: same id, the sender's creature,
// its portrait icons and name text, still selected. An empty answer changes nothing; bodies that
// do not add up and senders that neither host nor control the slot are refused with one line.
TEST_F(CTavrelMessageCharacterSlotsTest, ASlotUpdateReplacesTheCreatureInPlaceOrChangesNothing)
{
    // Ana's machine controls slot 1 and pushes it.
    Join(FALSE);
    FillSlot(1, "Tarn", ID_ANA);
    WithSlot(1, [&](CGameSprite& sprite) {
        sprite.m_lstPortraitIcons = { 3, 17 };
        sprite.m_baseStats.m_name = 70001;
        SetOverride(sprite.m_baseStats.m_name, "Tarn the Tall");
    });
    Control(1, ID_ANA);
    Layer().UpdateCharacterSlots(FALSE, 1, FALSE);
    ASSERT_EQ(Sends('u').size(), 1u);
    EXPECT_EQ(Sends('u')[0].sName, "");
    EXPECT_EQ(Sends('u')[0].dwFlags, 0x300u);
    const std::vector<BYTE> update = Sends('u')[0].message;

    // The host holds another creature there, selected.
    Join(TRUE);
    m_pGame->ClearCharacterSlot(1);
    const LONG idOld = FillSlot(1, "Other", ID_ANA);
    Control(1, ID_ANA);
    WithSlot(1, [&](CGameSprite& sprite) { sprite.Select(); });
    std::vector<BYTE> truncated(update.begin(), update.end() - 1);
    std::vector<BYTE> longer = update;
    longer.push_back(0);
    std::vector<BYTE> manyVariables = update;
    manyVariables[3 + 3 + 688] = 0xFF;
    manyVariables[3 + 3 + 688 + 1] = 0xFF;
    std::vector<BYTE> shortStats(update.begin(), update.begin() + 3 + 3 + 600);
    const std::vector<BYTE> badSlot = { 0xFF, 'P', 'u', 7, 0, 0 };
    struct SCase {
        const char* szName;
        INT nFrom;
        const std::vector<BYTE>& message;
    };
    for (const SCase& c : { SCase { "truncated", 1, truncated }, SCase { "a byte more", 1, longer },
             SCase { "variables past the end", 1, manyVariables }, SCase { "statistics cut", 1, shortStats },
             SCase { "slot 7", 1, badSlot }, SCase { "from Bob", 2, update } }) {
        ErrLogCapture log;
        EXPECT_FALSE(Dispatch(c.nFrom, c.message)) << c.szName;
        EXPECT_EQ(log.NewLines(), 1) << c.szName;
        EXPECT_EQ(ScriptName(1), "Other") << c.szName;
    }
    EXPECT_TRUE(Dispatch(1, { 0xFF, 'P', 'u', 1, 0, 0 }));
    EXPECT_EQ(ScriptName(1), "Other");

    ASSERT_TRUE(Dispatch(1, update));
    EXPECT_EQ(m_pGame->GetCharacterSlot(1), idOld);
    EXPECT_EQ(ScriptName(1), "Tarn");
    ASSERT_TRUE(WithSlot(1, [&](CGameSprite& sprite) {
        EXPECT_EQ(sprite.m_id, idOld);
        EXPECT_TRUE(sprite.m_bSelected.load());
        EXPECT_EQ(sprite.m_lstPortraitIcons, (std::vector<SHORT> { 3, 17 }));
        EXPECT_EQ(sprite.m_remotePlayerId, static_cast<LONG>(ID_ANA));
        EXPECT_EQ(OverrideText(sprite.m_baseStats.m_name), "Tarn the Tall");
    }));

    // A demand is answered with the slot's state to the asker alone.
    m_net.m_aSends.clear();
    ASSERT_TRUE(Dispatch(2, { 0xFF, 'P', 'U', 1, 0 }));
    ASSERT_EQ(Sends('u').size(), 1u);
    EXPECT_EQ(Sends('u')[0].sName, "Bob");
    EXPECT_EQ(Sends('u')[0].dwFlags, 0x200u);
    ErrLogCapture log;
    EXPECT_FALSE(Dispatch(2, { 0xFF, 'P', 'U', 1 }));
    EXPECT_EQ(log.NewLines(), 1);
}

// A slot's saved-character form with a name text puts the text under 62016 + slot (62018 for
// slot 2), replacing an older text there; the host broadcasts its slots to every other player.
TEST_F(CTavrelMessageCharacterSlotsTest, ASlotsDataCarryItsNameUnderTheSlotsStrref)
{
    Join(TRUE);
    FillSlot(2, "Wren", ID_HOST);
    WithSlot(2, [&](CGameSprite& sprite) {
        sprite.m_baseStats.m_name = 70002;
        SetOverride(sprite.m_baseStats.m_name, "Wren of the Ford");
    });
    Layer().BroadcastCharacterSlotData(FALSE, 2, FALSE);
    const auto sends = Sends('d');
    ASSERT_EQ(sends.size(), 2u);
    EXPECT_EQ(sends[0].sName, "Ana");
    EXPECT_EQ(sends[1].sName, "Bob");
    const std::vector<BYTE> data = sends[0].message;

    Join(FALSE);
    m_pGame->ClearCharacterSlot(2);
    SetOverride(62018, "An older name");
    ASSERT_TRUE(Dispatch(0, data));
    EXPECT_EQ(ScriptName(2), "Wren");
    ASSERT_TRUE(WithSlot(2, [&](CGameSprite& sprite) { EXPECT_EQ(sprite.m_baseStats.m_name, 62018u); }));
    EXPECT_EQ(OverrideText(62018), "Wren of the Ford");
}

} // namespace character_slots_test
