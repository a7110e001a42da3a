// CPlayerGameModes: the reset, the answer without a session (slot 0 alone, whatever the object),
// and in a session the slot of the visible player who controls the object; an object that is gone
// or whose player has left counts as not free.
#include <map>

#include <gtest/gtest.h>

#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CPlayerGameModes.h"
#include "MessageFamilyBed.h"

namespace {

// The fake session with players in slots: each id's slot, -1 for one that is not (or no longer)
// a visible player.
class SlotNetwork : public MessageFamilyBed::FakeNetwork {
public:
    INT FindPlayerLocationByID(DWORD dwPlayerId, BOOL bInvisibleToo) override
    {
        m_bAskedInvisible = m_bAskedInvisible || bInvisibleToo;
        const auto it = m_aSlots.find(dwPlayerId);
        return it != m_aSlots.end() ? it->second : -1;
    }
    std::map<DWORD, INT> m_aSlots;
    BOOL m_bAskedInvisible = FALSE;
};

constexpr LONG GUEST = 9;
constexpr INT GUEST_SLOT = 2;
constexpr LONG DIALOG = CPlayerGameModes::MODE_DIALOG;
constexpr LONG WATCH = CPlayerGameModes::MODE_DIALOG_WATCH;
constexpr LONG NONE = CPlayerGameModes::MODE_NONE;

TEST(CPlayerGameModesTest, ResetAndSlotZeroWithoutASession)
{
    MessageFamilyBed bed;
    CGameSprite* p = bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CPoint(100, 100));
    ASSERT_NE(p, nullptr);
    CPlayerGameModes modes;
    for (INT n = 0; n < CPlayerGameModes::NUM_PLAYERS; n++) {
        EXPECT_EQ(modes.GetMode(n), NONE);
        modes.SetMode(n, DIALOG);
    }
    modes.SetMode(CPlayerGameModes::NUM_PLAYERS, DIALOG); // outside the slots: nothing
    EXPECT_EQ(modes.GetMode(CPlayerGameModes::NUM_PLAYERS), NONE);
    modes.Reset();
    for (INT n = 0; n < CPlayerGameModes::NUM_PLAYERS; n++) {
        EXPECT_EQ(modes.GetMode(n), NONE) << n;
    }
    EXPECT_TRUE(modes.IsObjectControllerFree(p->m_id));

    const struct {
        const char* szCase;
        INT nSlot;
        LONG nMode;
        BOOL bFree;
    } aCases[] = {
        { "slot 0 conducts", 0, DIALOG, FALSE },
        { "slot 0 watches", 0, WATCH, FALSE },
        { "slot 0 in another mode", 0, 7, TRUE },
        { "another slot conducts", 3, DIALOG, TRUE },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        modes.Reset();
        modes.SetMode(c.nSlot, c.nMode);
        EXPECT_EQ(modes.IsObjectControllerFree(p->m_id), c.bFree);
        // Whatever the object, even none.
        EXPECT_EQ(modes.IsObjectControllerFree(CGameObjectArray::INVALID_INDEX), c.bFree);
    }
}

TEST(CPlayerGameModesTest, TheControllersSlotInASession)
{
    MessageFamilyBed bed;
    SlotNetwork network;
    network.m_aSlots[MessageFamilyBed::LOCAL_PLAYER] = 0;
    network.m_aSlots[GUEST] = GUEST_SLOT;
    g_pTavrelTessel->m_cMessageHandler.m_pNetwork = &network;
    CGameSprite* p = bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CPoint(100, 100));
    ASSERT_NE(p, nullptr);
    p->m_remotePlayerId = GUEST;
    const LONG idGone = 0x7FFF0000;

    const struct {
        const char* szCase;
        LONG nSlot0;
        LONG nGuestSlot;
        BOOL bGuestLeft;
        LONG id;
        BOOL bFree;
    } aCases[] = {
        { "after the reset", NONE, NONE, FALSE, 0, TRUE },
        { "the controller conducts", NONE, DIALOG, FALSE, 0, FALSE },
        { "the controller watches", NONE, WATCH, FALSE, 0, FALSE },
        { "only slot 0 busy", DIALOG, NONE, FALSE, 0, TRUE },
        { "the controller has left", NONE, NONE, TRUE, 0, FALSE },
        { "the object is gone", NONE, NONE, FALSE, idGone, FALSE },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        CPlayerGameModes modes;
        modes.SetMode(0, c.nSlot0);
        modes.SetMode(GUEST_SLOT, c.nGuestSlot);
        if (c.bGuestLeft) {
            network.m_aSlots.erase(GUEST);
        }
        EXPECT_EQ(modes.IsObjectControllerFree(c.id != 0 ? c.id : p->m_id), c.bFree);
        network.m_aSlots[GUEST] = GUEST_SLOT;
    }
    EXPECT_FALSE(network.m_bAskedInvisible) << "visible players only";

    // A received word goes into the slot of the player it came from; 0 names this machine's
    // player; a sender with no slot changes nothing. Without a session, slot 0.
    const struct {
        const char* szCase;
        DWORD dwSender;
        INT nSlot;
    } aSenders[] = {
        { "the guest's packet", static_cast<DWORD>(GUEST), GUEST_SLOT },
        { "this machine's own queue", 0, 0 },
        { "a sender without a slot", 44, -1 },
    };
    for (const auto& c : aSenders) {
        SCOPED_TRACE(c.szCase);
        CPlayerGameModes modes;
        modes.SetModeOfSender(c.dwSender, DIALOG);
        for (INT n = 0; n < CPlayerGameModes::NUM_PLAYERS; n++) {
            EXPECT_EQ(modes.GetMode(n), n == c.nSlot ? DIALOG : NONE) << n;
        }
    }
    g_pTavrelTessel->m_cMessageHandler.m_pNetwork = nullptr;
    CPlayerGameModes modes;
    modes.SetModeOfSender(static_cast<DWORD>(GUEST), WATCH);
    EXPECT_EQ(modes.GetMode(0), WATCH);
    EXPECT_EQ(modes.GetMode(GUEST_SLOT), NONE);
}

} // namespace
