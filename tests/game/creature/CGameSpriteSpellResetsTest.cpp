// The wholesale resets of a creature's spell lists: clearing a kind, marking its memorised spells
// castable again and unmemorising them all, with the levels' counts following the lists.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CCreatureFileKnownSpell.h"
#include "CCreatureFileMemorizedSpell.h"
#include "CCreatureFileMemorizedSpellLevel.h"
#include "CGameSprite.h"
#include "CreatureTestBed.h"

namespace {

// Runs a table of cases through the creature's spell resets and compares the lists and level
// counts before and after. A case fills the raw lists through ResetLearn and ResetMemorise, calls
// one or more resets, then reads the result back as strings through ResetKnown and ResetCopies. A
// memorised list and its level record's m_nSpellCount are separate data, so several cases make
// them disagree on purpose to pin down which one a reset follows. The level records have to exist
// before a case's set-up runs, because the set-up writes through their pointers.
constexpr WORD RESET_CASTABLE = CCreatureFileMemorizedSpell::FLAG_MEMORIZED;

std::vector<std::string> ResetKnown(const CPtrList& list)
{
    std::vector<std::string> a;
    // GetNext returns the current entry and moves pos on, which is why the loop header has no step
    // of its own.
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        a.push_back(static_cast<const CCreatureFileKnownSpell*>(list.GetNext(pos))
                        ->m_knownSpellId.GetTerminated()
                        .c_str());
    }
    return a;
}

// "NAME" for a castable copy, "NAME-" for a used one.
std::vector<std::string> ResetCopies(const CPtrList& list)
{
    std::vector<std::string> a;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        const auto* p = static_cast<const CCreatureFileMemorizedSpell*>(list.GetNext(pos));
        // Folding the flag into the name lets one vector comparison check order, number and
        // castability together: a used ZZPB reads "ZZPB-", a castable one "ZZPB".
        a.push_back(
            std::string(p->m_spellId.GetTerminated().c_str()) + ((p->m_flags & RESET_CASTABLE) ? "" : "-"));
    }
    return a;
}

// A known spell of that name at the end of a level's list.
void ResetLearn(CPtrList& list, const char* szName)
{
    // CPtrList keeps just the pointer, so the entry must be allocated on the heap and outlive this
    // call.
    auto* p = new CCreatureFileKnownSpell();
    p->m_knownSpellId = CResRef(szName);
    list.AddTail(p);
}

// Used copies of the names on a level's list, with the level's count set as given.
void ResetMemorise(
    CPtrList& list, CCreatureFileMemorizedSpellLevel* pLevel, std::vector<const char*> aNames, DWORD nCount)
{
    for (const char* szName : aNames) {
        // m_flags is left as constructed, which the cases rely on to read as used; a castable copy
        // seen later was therefore marked by a refresh.
        auto* p = new CCreatureFileMemorizedSpell();
        p->m_spellId = CResRef(szName);
        list.AddTail(p);
    }
    // A failed ASSERT leaves this helper alone, not the calling test, and by then the copies are
    // already on the list.
    ASSERT_NE(pLevel, nullptr);
    // The count is written as given and not taken from aNames, so a case can claim 4 copies while
    // the list holds 2.
    pLevel->m_nSpellCount = nCount;
}

using Names = std::vector<std::string>;

TEST(CGameSpriteSpellResetsTest, ResetsOfEachKind)
{
    CreatureTestBed bed;
    bed.Build();
    // The three steps run in member order on one creature; the lambdas capture nothing and get
    // everything they need from that sprite.
    struct Case {
        const char* szName;
        std::function<void(CGameSprite&)> setUp;
        std::function<void(CGameSprite&)> reset;
        std::function<void(CGameSprite&)> check;
    };
    const Case cases[] = {
        { "clearing a mage: both lists of every level empty, the slots stay",
            [](CGameSprite& s) {
                // Replaces the two slots given to the level beforehand, so the later check for 3
                // shows that clearing keeps the slot number and does not restore a default.
                s.m_memorizedSpellsLevelMage[0]->m_nMemorizable = 3;
                for (const char* sz : { "ZZMA", "ZZMB", "ZZMC" }) {
                    ResetLearn(s.m_knownSpellsMage[0], sz);
                }
                // The same name twice on one level: a clear that removed a single match per name
                // would leave the second behind.
                ResetLearn(s.m_knownSpellsMage[1], "ZZTWICE");
                ResetLearn(s.m_knownSpellsMage[1], "ZZTWICE");
                ResetLearn(s.m_knownSpellsMage[8], "ZZM8");
                ResetMemorise(
                    s.m_memorizedSpellsMage[0], s.m_memorizedSpellsLevelMage[0], { "ZZMA", "ZZMB" }, 2);
                // A priest spell as a control, to show that clearing the mage kind does not touch
                // another kind.
                ResetLearn(s.m_knownSpellsPriest[0], "ZZPA");
            },
            [](CGameSprite& s) { s.ClearSpellsMage(); },
            [](CGameSprite& s) {
                for (INT l = 0; l < CGameSprite::MAGE_LEVELS; l++) {
                    EXPECT_TRUE(s.m_knownSpellsMage[l].IsEmpty()) << l;
                    EXPECT_TRUE(s.m_memorizedSpellsMage[l].IsEmpty()) << l;
                }
                EXPECT_EQ(s.m_memorizedSpellsLevelMage[0]->m_nSpellCount, 0u);
                EXPECT_EQ(s.m_memorizedSpellsLevelMage[0]->m_nMemorizable, 3);
                EXPECT_EQ(ResetKnown(s.m_knownSpellsPriest[0]), (Names { "ZZPA" }));
            } },
        { "clearing a priest: entries beyond the level's count stay",
            [](CGameSprite& s) {
                ResetLearn(s.m_knownSpellsPriest[2], "ZZPA");
                ResetMemorise(
                    s.m_memorizedSpellsPriest[2], s.m_memorizedSpellsLevelPriest[2], { "ZZPA", "ZZPB" }, 1);
            },
            [](CGameSprite& s) { s.ClearSpellsPriest(); },
            [](CGameSprite& s) {
                EXPECT_TRUE(s.m_knownSpellsPriest[2].IsEmpty());
                // Removal is driven by the count and starts at the head: with a count of 1, ZZPA
                // goes, the count drops to 0 and ZZPB stays, still used.
                EXPECT_EQ(ResetCopies(s.m_memorizedSpellsPriest[2]), (Names { "ZZPB-" }));
                EXPECT_EQ(s.m_memorizedSpellsLevelPriest[2]->m_nSpellCount, 0u);
            } },
        { "clearing the innate abilities",
            [](CGameSprite& s) {
                ResetLearn(s.m_knownSpellsInnate[0], "ZZIN");
                ResetMemorise(
                    s.m_memorizedSpellsInnate[0], s.m_memorizedSpellsLevelInnate[0], { "ZZIN", "ZZIN" }, 2);
            },
            [](CGameSprite& s) { s.ClearSpellsInnate(); },
            [](CGameSprite& s) {
                EXPECT_TRUE(s.m_knownSpellsInnate[0].IsEmpty());
                EXPECT_TRUE(s.m_memorizedSpellsInnate[0].IsEmpty());
                EXPECT_EQ(s.m_memorizedSpellsLevelInnate[0]->m_nSpellCount, 0u);
            } },
        { "refreshing a priest level counted 4 holding 2: both castable, the count 2",
            [](CGameSprite& s) {
                ResetMemorise(
                    s.m_memorizedSpellsPriest[1], s.m_memorizedSpellsLevelPriest[1], { "ZZPA", "ZZPB" }, 4);
            },
            [](CGameSprite& s) { s.RefreshSpellsPriest(); },
            [](CGameSprite& s) {
                EXPECT_EQ(ResetCopies(s.m_memorizedSpellsPriest[1]), (Names { "ZZPA", "ZZPB" }));
                // The count comes down from 4 to the 2 entries found on the list.
                EXPECT_EQ(s.m_memorizedSpellsLevelPriest[1]->m_nSpellCount, 2u);
            } },
        { "refreshing a mage repairs the count as the priest does",
            [](CGameSprite& s) {
                ResetMemorise(s.m_memorizedSpellsMage[3], s.m_memorizedSpellsLevelMage[3], { "ZZMA" }, 3);
            },
            [](CGameSprite& s) { s.RefreshSpellsMage(); },
            [](CGameSprite& s) {
                EXPECT_EQ(ResetCopies(s.m_memorizedSpellsMage[3]), (Names { "ZZMA" }));
                // Same repair with other numbers: a count of 3 over one copy becomes 1.
                EXPECT_EQ(s.m_memorizedSpellsLevelMage[3]->m_nSpellCount, 1u);
            } },
        { "refreshing the innate abilities skips a hole and marks only within the count",
            [](CGameSprite& s) {
                ResetMemorise(s.m_memorizedSpellsInnate[0], s.m_memorizedSpellsLevelInnate[0],
                    { "ZZIA", "ZZIB", "ZZIC" }, 2);
            },
            [](CGameSprite& s) {
                s.RefreshSpellsInnate();
                // Raised above the three entries so that the second refresh reaches ZZIC, which
                // lay beyond the first count of 2.
                s.m_memorizedSpellsLevelInnate[0]->m_nSpellCount = 5;
                s.RefreshSpellsInnate();
            },
            [](CGameSprite& s) {
                EXPECT_EQ(ResetCopies(s.m_memorizedSpellsInnate[0]), (Names { "ZZIA", "ZZIB", "ZZIC" }));
                // Unlike the priest and mage refreshes, this one leaves a count larger than the
                // list alone: 5 stays 5 over three copies.
                EXPECT_EQ(s.m_memorizedSpellsLevelInnate[0]->m_nSpellCount, 5u);
            } },
        { "unmemorising every mage spell leaves the known ones",
            [](CGameSprite& s) {
                ResetLearn(s.m_knownSpellsMage[0], "ZZMA");
                ResetLearn(s.m_knownSpellsMage[1], "ZZM2");
                ResetMemorise(
                    s.m_memorizedSpellsMage[0], s.m_memorizedSpellsLevelMage[0], { "ZZMA", "ZZMA" }, 2);
                ResetMemorise(s.m_memorizedSpellsMage[1], s.m_memorizedSpellsLevelMage[1], { "ZZM2" }, 1);
            },
            [](CGameSprite& s) { s.UnmemorizeAllMage(); },
            [](CGameSprite& s) {
                // The known list is separate from the memorised one, so ZZMA survives although
                // both of its copies are removed.
                EXPECT_EQ(ResetKnown(s.m_knownSpellsMage[0]), (Names { "ZZMA" }));
                EXPECT_EQ(ResetKnown(s.m_knownSpellsMage[1]), (Names { "ZZM2" }));
                EXPECT_TRUE(s.m_memorizedSpellsMage[0].IsEmpty());
                EXPECT_TRUE(s.m_memorizedSpellsMage[1].IsEmpty());
                EXPECT_EQ(s.m_memorizedSpellsLevelMage[0]->m_nSpellCount, 0u);
            } },
        { "unmemorising stops at an empty list whose count says more",
            [](CGameSprite& s) {
                ResetMemorise(s.m_memorizedSpellsPriest[0], s.m_memorizedSpellsLevelPriest[0], { "ZZPA" }, 3);
                ResetMemorise(s.m_memorizedSpellsInnate[0], s.m_memorizedSpellsLevelInnate[0], { "ZZIN" }, 1);
            },
            [](CGameSprite& s) {
                s.UnmemorizeAllPriest();
                s.UnmemorizeAllInnate();
            },
            [](CGameSprite& s) {
                EXPECT_TRUE(s.m_memorizedSpellsPriest[0].IsEmpty());
                // The count falls by one per copy actually removed: 3 becomes 2 when the single
                // ZZPA goes, and the empty list then ends the loop with 2 left over.
                EXPECT_EQ(s.m_memorizedSpellsLevelPriest[0]->m_nSpellCount, 2u);
                EXPECT_TRUE(s.m_memorizedSpellsInnate[0].IsEmpty());
                // Here count and list agree at 1, so both reach zero.
                EXPECT_EQ(s.m_memorizedSpellsLevelInnate[0]->m_nSpellCount, 0u);
            } },
    };
    INT nAdded = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        // A fresh creature per case keeps one case's lists out of the next. The bed is shared, so
        // x moves by 20 each time: 100, 120, 140 and so on.
        CGameSprite* pSprite
            = bed.AddCreature(CreatureTestBed::Creature(0x5100), CPoint(100 + 20 * nAdded++, 96));
        // In the test body a failed ASSERT ends the whole test, so the remaining cases do not run.
        ASSERT_NE(pSprite, nullptr);
        // A memorisation record (two slots) on every level of every kind.
        for (INT l = 0; l < CGameSprite::MAGE_LEVELS; l++) {
            // Must come before setUp, which dereferences the level records directly.
            pSprite->SetMemorizationMage(l, 2);
        }
        for (INT l = 0; l < CGameSprite::PRIEST_LEVELS; l++) {
            pSprite->SetMemorizationPriest(l, 2);
        }
        pSprite->SetMemorizationInnate(0, 2);
        c.setUp(*pSprite);
        c.reset(*pSprite);
        c.check(*pSprite);
    }
}

} // namespace
