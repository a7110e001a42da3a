// The party arrangement of a session: the slots and the overflow list made current, what joining
// and leaving creatures get, the host's announcement, and the arrangements that are refused.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "CGameSprite.h"
#include "CMessageSetTrigger.h"
#include "CMessageUpdateVisibility.h"
#include "COmnGame.h"
#include "CSessionNetworkDouble.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "PartyFixture.h"

namespace {

// These tests put four creatures into a known party state, hand whole arrangements to
// ApplyPartyArrangement, then compare the slots, the overflow list and the queued messages with
// what is expected. An arrangement is a full array of slot ids plus a counted overflow array, and
// it describes the wanted end state rather than a change. The helpers read the results from the
// game and from the fixture's message queue, so the queue is cleared before each step whose
// messages matter.
constexpr LONG ARRANGE_EMPTY = -1;

class COmnGameArrangementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pGame = &m_fx.Build();
        for (int n = 0; n < 4; n++) {
            m_aCreatures.push_back(m_fx.Creature());
        }
        // A and B hold slots 0 and 1; C waits on the overflow list; D is free.
        m_pGame->AddCharacterToParty(Id(0), -1);
        m_pGame->AddCharacterToParty(Id(1), -1);
        m_pGame->AddPartyOverflow(Id(2));
        // Whatever the setup itself queued is dropped here, so Triggers() and VisibilityChanges()
        // report only what a test's own calls cause.
        m_fx.ClearMessages();
        CTestCallLog::Clear();
    }
    void TearDown() override
    {
        // The network flags hang off a global that outlives the fixture; left set, they would make
        // the next test run as a hosting session.
        g_pTessel->cNetwork.m_bSessionOpen = FALSE;
        g_pTessel->cNetwork.m_bSessionHosting = FALSE;
    }

    LONG Id(int n) { return m_aCreatures[static_cast<size_t>(n)]->m_id; }
    CGameSprite* C(int n) { return m_aCreatures[static_cast<size_t>(n)]; }
    std::vector<LONG> Slots()
    {
        return std::vector<LONG>(m_pGame->m_characters, m_pGame->m_characters + COMNGAME_MAXCHARACTERS);
    }
    std::vector<LONG> Overflow()
    {
        std::vector<LONG> a;
        for (INT n = 0; n < m_pGame->m_aPartyOverflow.GetSize(); n++) {
            // The list stores each id in a pointer-sized entry, so the value goes through intptr_t
            // before it is narrowed to LONG.
            a.push_back(static_cast<LONG>(reinterpret_cast<intptr_t>(m_pGame->m_aPartyOverflow.GetAt(n))));
        }
        return a;
    }
    // (trigger id, cause) of every trigger message, in order.
    std::vector<std::pair<SHORT, LONG>> Triggers()
    {
        std::vector<std::pair<SHORT, LONG>> a;
        for (CMessage* p : m_fx.Messages()) {
            // Other message kinds are skipped, and the queue order is kept, which the
            // join-before-leave check relies on.
            if (auto* pT = dynamic_cast<CMessageSetTrigger*>(p)) {
                a.push_back({ pT->m_trigger.GetTriggerID(), pT->m_callerId });
            }
        }
        return a;
    }
    // The visibility changes sent: (creature, add).
    std::vector<std::pair<LONG, BYTE>> VisibilityChanges()
    {
        std::vector<std::pair<LONG, BYTE>> a;
        for (CMessage* p : m_fx.Messages()) {
            if (auto* pV = dynamic_cast<CMessageUpdateVisibility*>(p)) {
                a.push_back({ pV->m_targetId, pV->m_bAdd });
            }
        }
        return a;
    }
    BOOL Apply(std::vector<LONG> aSlots, std::vector<LONG> aOverflow)
    {
        // The caller names just the leading slots and the rest become empty: { Id(0) } turns into
        // Id(0) followed by five times -1. The vector is a by-value copy, so the caller's list is
        // untouched.
        aSlots.resize(COMNGAME_MAXCHARACTERS, ARRANGE_EMPTY);
        return m_pGame->ApplyPartyArrangement(
            aSlots.data(), static_cast<SHORT>(aOverflow.size()), aOverflow.empty() ? nullptr : aOverflow.data());
    }

    PartyFixture m_fx;
    COmnGame* m_pGame = nullptr;
    std::vector<CGameSprite*> m_aCreatures;
};

} // namespace

TEST_F(COmnGameArrangementTest, TheCurrentArrangementChangesNothingAndTheHostStillAnnouncesIt)
{
    CSessionNetworkDouble net;
    net.Install();
    net.Host(1, "Host");
    g_pTessel->cNetwork.m_bSessionOpen = TRUE;
    g_pTessel->cNetwork.m_bSessionHosting = TRUE;
    ASSERT_TRUE(Apply({ Id(0), Id(1) }, { Id(2) }));
    EXPECT_EQ(Slots(), (std::vector<LONG> { Id(0), Id(1), ARRANGE_EMPTY, ARRANGE_EMPTY, ARRANGE_EMPTY, ARRANGE_EMPTY }));
    EXPECT_EQ(Overflow(), std::vector<LONG> { Id(2) });
    EXPECT_TRUE(Triggers().empty());
    // Exactly one non-raw send of 60 bytes carries 'p' and 'A' in bytes 1 and 2. The size is
    // tested first, so a shorter message is never indexed.
    EXPECT_EQ(std::count_if(net.m_aSends.begin(), net.m_aSends.end(),
                  [](const CSessionNetworkDouble::SSend& s) {
                      return !s.bRaw && s.message.size() == 52 + 8 && s.message[1] == 'p' && s.message[2] == 'A';
                  }),
        1);
    EXPECT_FALSE(net.m_aSends.empty()); // the settings to every player

    // A filled slot on the host: player 0's, status 1 (filled) and ready.
    ASSERT_TRUE(Apply({ Id(0), Id(1), Id(3) }, { Id(2) }));
    EXPECT_EQ(m_pGame->m_multiplayerSettings.GetCharacterStatus(2), 1);
    EXPECT_TRUE(m_pGame->m_multiplayerSettings.GetCharacterReady(2));
    EXPECT_EQ(C(3)->m_typeAI.GetEA(), 2);
}

TEST_F(COmnGameArrangementTest, LeaversAndJoinersGetTheirAllegianceTriggersAndDialog)
{
    // The overflow entry is left out: EA 128 and trigger 5 at the party, no slot change.
    ASSERT_TRUE(Apply({ Id(0), Id(1) }, {}));
    EXPECT_TRUE(Overflow().empty());
    EXPECT_EQ(C(2)->m_typeAI.GetEA(), 128);
    EXPECT_EQ(C(2)->m_typeAIOriginal.GetEA(), 128);
    EXPECT_EQ(C(2)->m_typeAIPersistent.GetEA(), 128);
    // Two entries with the same cause match the two members who remain, A and B; the helper
    // records who caused a trigger, not who receives it.
    EXPECT_EQ(Triggers(), (std::vector<std::pair<SHORT, LONG>> { { 5, Id(2) }, { 5, Id(2) } }));
    // C held no slot, so its leaving changes no visibility; B giving up slot 1 below sends one
    // removal.
    EXPECT_TRUE(VisibilityChanges().empty());

    // B moves from its slot to the overflow list: it joins the list, then leaves its slot.
    m_fx.ClearMessages();
    CTestCallLog::Clear();
    ASSERT_TRUE(Apply({ Id(0) }, { Id(1) }));
    EXPECT_EQ(Slots(), (std::vector<LONG> { Id(0), ARRANGE_EMPTY, ARRANGE_EMPTY, ARRANGE_EMPTY, ARRANGE_EMPTY, ARRANGE_EMPTY }));
    EXPECT_EQ(Overflow(), std::vector<LONG> { Id(1) });
    // The count covers slots only: B is still on the overflow list but no longer counted.
    EXPECT_EQ(m_pGame->m_nCharacters, 1);
    const std::vector<std::pair<SHORT, LONG>> aTriggers = Triggers();
    // front() and back() need a non-empty vector, so this check has to stop the test first.
    ASSERT_GE(aTriggers.size(), 2u);
    EXPECT_EQ(aTriggers.front(), (std::pair<SHORT, LONG> { 4, Id(1) }));
    EXPECT_EQ(aTriggers.back(), (std::pair<SHORT, LONG> { 5, Id(1) }));
    EXPECT_EQ(C(1)->m_typeAI.GetEA(), 128);
    EXPECT_EQ(C(1)->m_dialog, CResRef("multig"));
    EXPECT_EQ(VisibilityChanges(), (std::vector<std::pair<LONG, BYTE>> { { Id(1), 0 } }));

    // A dead creature that leaves drops its droppable items; in no area it keeps everything, its
    // purse included.
    C(0)->GetActiveStats()->m_generalState = CDerivedStats::STATE_DEAD;
    C(0)->m_baseStats.m_gold = 70;
    CTestCallLog::Clear();
    ASSERT_TRUE(Apply({}, { Id(1) }));
    EXPECT_EQ(C(0)->m_baseStats.m_gold, 70u);
    EXPECT_EQ(m_pGame->m_nCharacters, 0);
}

TEST_F(COmnGameArrangementTest, SwappedSlotsKeepBothMembersAndBadArrangementsAreRefusedWhole)
{
    // Each slot changes its occupant, yet both ids occur before and after, so neither member
    // counts as a leaver.
    ASSERT_TRUE(Apply({ Id(1), Id(0) }, { Id(2) }));
    EXPECT_EQ(Slots(), (std::vector<LONG> { Id(1), Id(0), ARRANGE_EMPTY, ARRANGE_EMPTY, ARRANGE_EMPTY, ARRANGE_EMPTY }));
    EXPECT_EQ(m_pGame->m_nCharacters, 2);

    // Each row carries one fault against the arrangement just applied. The state is checked again
    // after every row, so a partly applied row shows up at once.
    const struct {
        const char* szName;
        std::vector<LONG> aSlots;
        std::vector<LONG> aOverflow;
    } aRefused[] = {
        { "an id the table does not hold", { Id(1), 424242 }, { Id(2) } },
        { "an id in two slots", { Id(1), Id(1) }, { Id(2) } },
        { "an id in a slot and the overflow list", { Id(1), Id(0) }, { Id(0) } },
        { "an id twice on the overflow list", { Id(1), Id(0) }, { Id(2), Id(2) } },
        { "an empty overflow entry", { Id(1), Id(0) }, { ARRANGE_EMPTY } },
    };
    m_fx.ClearMessages();
    for (const auto& c : aRefused) {
        EXPECT_FALSE(Apply(c.aSlots, c.aOverflow)) << c.szName;
        EXPECT_EQ(Slots(), (std::vector<LONG> { Id(1), Id(0), ARRANGE_EMPTY, ARRANGE_EMPTY, ARRANGE_EMPTY, ARRANGE_EMPTY })) << c.szName;
        EXPECT_EQ(Overflow(), std::vector<LONG> { Id(2) }) << c.szName;
    }
    EXPECT_TRUE(Triggers().empty());
    // The raw call is needed because Apply() derives the count and the pointer from one vector and
    // cannot make them disagree. All six entries are spelled out, since omitted ones would be 0
    // rather than -1. Empty slots are accepted elsewhere, so the refusals come from the negative
    // count and from two entries announced with a null list.
    LONG aSlots[COMNGAME_MAXCHARACTERS] = { ARRANGE_EMPTY, ARRANGE_EMPTY, ARRANGE_EMPTY, ARRANGE_EMPTY, ARRANGE_EMPTY, ARRANGE_EMPTY };
    EXPECT_FALSE(m_pGame->ApplyPartyArrangement(aSlots, -1, nullptr));
    EXPECT_FALSE(m_pGame->ApplyPartyArrangement(aSlots, 2, nullptr));
}
