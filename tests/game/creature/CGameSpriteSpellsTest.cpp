// The creature's known and memorised spells (name order, memorising against the slots, whole
// spells added and removed, casting and restoring copies, the sorcerer's depletion, sorting and
// priest teaching), and its modal state, name reference, spell trimming and scripts.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAIScript.h"
#include "CButtonData.h"
#include "CCreatureFileKnownSpell.h"
#include "CCreatureFileMemorizedSpell.h"
#include "CGameEffect.h"
#include "CGameSave.h"
#include "CGameSprite.h"
#include "CMessageAddEffect.h"
#include "CMessageHandler.h"
#include "CMessagePlaySoundSet.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CSpell.h"
#include "CSplWriter.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"
#include "ErrLogCapture.h"
#include "RecordSetBuilder.h"

namespace spellstest {

constexpr WORD ANIMATION = 0x5100;
// The bit that marks a memorised copy as still castable. The tests write 0 for a copy that has
// already been cast.
constexpr WORD AVAILABLE = CCreatureFileMemorizedSpell::FLAG_MEMORIZED;

// A spell of a type (1 mage, 2 priest, 4 innate) and level whose name is talk-table entry nName
// (the test talk table's text of entry n is "#n").
std::vector<BYTE> Spell(WORD nType, WORD nLevel, DWORD nName, DWORD nExclusion = 0)
{
    SSplFile spell;
    spell.nName = nName;
    spell.nSpellType = nType;
    spell.nLevel = nLevel;
    spell.nExclusionFlags = nExclusion;
    SSplAbility a;
    // 2u << 16 is 0x00020000: the upper 16 bits of the field hold 2 and the lower 16 hold 0.
    a.nDword00 = 2u << 16;
    spell.aAbilities.push_back(a);
    std::vector<BYTE> bytes;
    std::string sError;
    // EXPECT_TRUE rather than ASSERT_TRUE, because the ASSERT forms return without a value and so
    // cannot be used in a function that returns the bytes.
    EXPECT_TRUE(CSplWriter::Build(spell, bytes, sError)) << sError;
    return bytes;
}

// Walks from head to tail, so a comparison with the result checks the order of the list as well as
// its contents. The list holds untyped pointers: it must be a known-spell list, since the cast
// cannot tell a memorised one apart.
std::vector<std::string> KnownNames(const CPtrList& list)
{
    std::vector<std::string> a;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        a.push_back(static_cast<const CCreatureFileKnownSpell*>(list.GetNext(pos))
                        ->m_knownSpellId.GetTerminated()
                        .c_str());
    }
    return a;
}

// "NAME" for an available copy, "NAME-" for a cast one.
std::vector<std::string> Copies(const CPtrList& list)
{
    std::vector<std::string> a;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        const auto* p = static_cast<const CCreatureFileMemorizedSpell*>(list.GetNext(pos));
        // Only the AVAILABLE bit decides the suffix; other flag bits would not show in a
        // comparison.
        a.push_back(
            std::string(p->m_spellId.GetTerminated().c_str()) + ((p->m_flags & AVAILABLE) ? "" : "-"));
    }
    return a;
}

using Names = std::vector<std::string>;

// GoogleTest makes a new fixture for each test, so records, rule tables and creatures never pass
// from one test to another. Within a test all creatures share one bed, which is why the cases that
// change lists mostly work on a creature of their own.
class CGameSpriteSpellsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The list index is the spell level minus 1 throughout: a level 1 spell belongs in list 0,
        // a level 9 spell in list 8.
        RecordSetBuilder& set = m_bed.Set();
        // Mage level 1: the names sort ZZMA > ZZMD > ZZMB = ZZMC by their texts.
        set.Record("ZZMA", "SPL", Spell(1, 1, 3000));
        // ZZMB and ZZMC share entry 2000, so both read "#2000" and form the tie for the ordering
        // case. All the entry numbers have four digits, so comparing the texts gives the same
        // order as comparing the numbers.
        set.Record("ZZMB", "SPL", Spell(1, 1, 2000));
        set.Record("ZZMC", "SPL", Spell(1, 1, 2000));
        set.Record("ZZMD", "SPL", Spell(1, 1, 2500));
        set.Record("ZZM2A", "SPL", Spell(1, 2, 2600));
        set.Record("ZZM2B", "SPL", Spell(1, 2, 2700));
        set.Record("ZZPA", "SPL", Spell(2, 1, 2800));
        set.Record("ZZIN", "SPL", Spell(4, 1, 2900));
        // Levels 0 and 12 would give the list indexes -1 and 11, both outside the nine mage lists.
        set.Record("ZZLV0", "SPL", Spell(1, 0, 3100));
        set.Record("ZZLV12", "SPL", Spell(1, 12, 3200));
        // Priest teaching: level 1 has two spells, level 2 one, level 7 thirty-two.
        set.Record("SPPR101", "SPL", Spell(2, 1, 4000));
        // Apart from its name, this spell differs from SPPR101 only in the exclusion bit, so a
        // creature that learns one and not the other was stopped by that bit.
        set.Record("SPPR102", "SPL", Spell(2, 1, 4001, 0x40000000));
        set.Record("SPPR201", "SPL", Spell(2, 2, 4002));
        set.Record("SPPR720", "SPL", Spell(2, 7, 4003));
        // SPPR721 and SPPR732 exist and lie within the 32 spells that the table gives level 7, so
        // neither a missing record nor the count can explain why they are not taught.
        set.Record("SPPR721", "SPL", Spell(2, 7, 4004));
        set.Record("SPPR732", "SPL", Spell(2, 7, 4005));
        // Every record has to be in the set before this call, which builds the bed from it.
        m_bed.Build();
        // After the signature and the default value come the column names, one column per spell
        // level, then one row per kind of caster. A cell is the number of spells of that level:
        // under PRIEST, 2 for level 1, 1 for level 2 and 32 for level 7.
        const char szSpells[] = "2DA V1.0\n0\n       1 2 3 4 5 6 7  8 9\nPRIEST 2 1 0 0 0 0 32 0 0\n"
                                "MAGE   0 0 0 0 0 0 0  0 0\n";
        m_bed.Game().GetRuleTables().m_tSPELLS.Parse(
            szSpells, static_cast<int>(std::strlen(szSpells)), FALSE);
    }

    // Places each creature 20 further right than the last, at x = 100, 120, 140 and so on, so that
    // the creatures of a long table of cases do not share a point.
    CGameSprite* Add(BYTE nClass = 1, BYTE nAlignment = 0x22)
    {
        CCreWriter::SCreature cre = CreatureTestBed::Creature(ANIMATION);
        cre.nClass = nClass;
        cre.nAlignment = nAlignment;
        CGameSprite* p = m_bed.AddCreature(cre, CPoint(100 + 20 * m_nAdded++, 96));
        EXPECT_NE(p, nullptr);
        // The quick slots follow the spells of a global creature.
        p->m_bGlobal = TRUE;
        return p;
    }

    // Appends the copies straight to the list, past the slot check of the MemorizeSpell methods.
    // The level's m_nSpellCount is not touched, so a test that relies on it must set it as well.
    // The list keeps the allocated entries; they are not deleted here.
    static void Memorise(CGameSprite& s, CPtrList& list, std::vector<std::pair<const char*, WORD>> a)
    {
        for (const auto& e : a) {
            auto* p = new CCreatureFileMemorizedSpell();
            p->m_spellId = CResRef(e.first);
            p->m_flags = e.second;
            list.AddTail(p);
        }
        (void)s;
    }

    // Assigns a fresh button first, so nothing of an earlier use of the slot remains. The count is
    // written as given and not worked out from the lists, so the caller passes the number of
    // available copies it has memorised.
    static void QuickSpell(CGameSprite& s, INT n, const char* szSpell, WORD nCount)
    {
        CButtonData& b = s.m_quickSpells[n];
        b = CButtonData();
        b.m_abilityId.m_kind = CAbilityId::KIND_SPELL;
        b.m_abilityId.m_spellResRef = CResRef(szSpell);
        b.m_count = nCount;
    }

    // With bRestore FALSE one copy is marked as cast; with TRUE a cast copy becomes available
    // again.
    static void UseSpell(CGameSprite& s, const char* szSpell, BOOL bRestore)
    {
        // The braces matter: with round brackets this line would declare a function instead of a
        // CSpell.
        CSpell spell { CResRef(szSpell) };
        s.UseMemorizedSpell(&spell, bRestore);
    }

    CreatureTestBed m_bed;
    int m_nAdded = 0;
};

// The Part's edge list, one row each: what the lists hold afterwards.
TEST_F(CGameSpriteSpellsTest, KnownAndMemorisedSpells)
{
    // One scenario. act changes the creature and check looks at what is left, though some checks
    // go on to a second step, such as restoring what act has cast.
    struct SCase {
        const char* szCase;
        BYTE nClass;
        std::function<void(CGameSprite&)> act;
        std::function<void(CGameSprite&)> check;
    };
    const SCase cases[] = {
        { "known spells in the order of their names' texts, not of their resource names", 1,
            [](CGameSprite& s) {
                for (const char* sz : { "ZZMA", "ZZMB", "ZZMD" }) {
                    EXPECT_TRUE(s.AddKnownSpellMage(CResRef(sz), 0)) << sz;
                }
            },
            [](CGameSprite& s) {
                // The texts are "#2000", "#2500" and "#3000". Both the order of adding and the
                // order of the resource names would put ZZMA first, so this result can only come
                // from sorting by text.
                EXPECT_EQ(KnownNames(s.m_knownSpellsMage[0]), (Names { "ZZMB", "ZZMD", "ZZMA" }));
            } },
        { "a spell whose text equals one known goes before it", 1,
            [](CGameSprite& s) {
                s.AddKnownSpellMage(CResRef("ZZMB"), 0);
                s.AddKnownSpellMage(CResRef("ZZMC"), 0);
            },
            [](CGameSprite& s) {
                // Both texts are "#2000" and ZZMC was added second, so the newcomer went in front
                // of its equal.
                EXPECT_EQ(KnownNames(s.m_knownSpellsMage[0]), (Names { "ZZMC", "ZZMB" }));
            } },
        { "a duplicate and a missing spell are refused", 1,
            [](CGameSprite& s) {
                EXPECT_TRUE(s.AddKnownSpellMage(CResRef("ZZMA"), 0));
                EXPECT_FALSE(s.AddKnownSpellMage(CResRef("ZZMA"), 0));
                EXPECT_FALSE(s.AddKnownSpellMage(CResRef("ZZNONE"), 0));
                // The last argument is a list index from 0 to 8, so 9 is one past the end and is
                // refused.
                EXPECT_FALSE(s.AddKnownSpellMage(CResRef("ZZMA"), 9));
            },
            [](CGameSprite& s) {
                EXPECT_EQ(KnownNames(s.m_knownSpellsMage[0]), (Names { "ZZMA" }));
                // The result is the position in the list, counted from 0, and -1 stands for a
                // spell that is not there.
                EXPECT_EQ(s.FindKnownSpellMage(CResRef("ZZMA"), 0), 0);
                EXPECT_EQ(s.FindKnownSpellMage(CResRef("ZZMB"), 0), -1);
            } },
        { "0 slots: nothing is memorised", 1,
            [](CGameSprite& s) {
                s.SetMemorizationMage(0, 0);
                // The slots are set both in the creature's record and in its active statistics, so
                // the two agree whichever of them memorising consults.
                s.GetActiveStats()->m_memorizationMage[0].m_nMemorizable = 0;
                // The spell is known, so the refusal that follows comes from the slots and not
                // from a missing entry at position 0.
                s.AddKnownSpellMage(CResRef("ZZMA"), 0);
                INT n = -1;
                EXPECT_FALSE(s.MemorizeSpellMage(0, 0, &n));
            },
            [](CGameSprite& s) { EXPECT_TRUE(s.m_memorizedSpellsMage[0].IsEmpty()); } },
        { "2 slots: the third copy is refused", 1,
            [](CGameSprite& s) {
                s.SetMemorizationMage(0, 2);
                s.GetActiveStats()->m_memorizationMage[0].m_nMemorizable = 2;
                s.AddKnownSpellMage(CResRef("ZZMA"), 0);
                INT n = -1;
                EXPECT_TRUE(s.MemorizeSpellMage(0, 0, &n));
                // n receives the position of the new copy in the memorised list: 0 for the first,
                // 1 for the second.
                EXPECT_EQ(n, 0);
                EXPECT_TRUE(s.MemorizeSpellMage(0, 0, &n));
                EXPECT_EQ(n, 1);
                EXPECT_FALSE(s.MemorizeSpellMage(0, 0, &n));
                EXPECT_FALSE(s.MemorizeSpellMage(0, 5, &n)) << "no known spell 5";
            },
            [](CGameSprite& s) {
                // A spell memorised through the slots starts as a cast copy, hence the "-". Copies
                // that come from AddSpell are available at once, as the innate case below shows.
                EXPECT_EQ(Copies(s.m_memorizedSpellsMage[0]), (Names { "ZZMA-", "ZZMA-" }));
                EXPECT_EQ(s.m_memorizedSpellsLevelMage[0]->m_nSpellCount, 2u);
                EXPECT_TRUE(s.UnmemorizeSpellMage(0, 1));
                // Position 1 held the second of two copies. Once that is gone only position 0 is
                // left, so the same call fails and the count stays at 1.
                EXPECT_FALSE(s.UnmemorizeSpellMage(0, 1));
                EXPECT_EQ(s.m_memorizedSpellsLevelMage[0]->m_nSpellCount, 1u);
            } },
        { "innate abilities have no limit", 1,
            [](CGameSprite& s) {
                s.SetMemorizationInnate(0, 0);
                s.AddKnownSpellInnate(CResRef("ZZIN"), 0);
                // The record has 0 slots, yet all five calls succeed: innate memorising does not
                // compare the copies with the slots.
                for (int k = 0; k < 5; k++) {
                    INT n = -1;
                    EXPECT_TRUE(s.MemorizeSpellInnate(0, 0, &n));
                }
            },
            [](CGameSprite& s) { EXPECT_EQ(s.m_memorizedSpellsInnate[0].GetCount(), 5); } },
        { "AddSpell of a known innate ability: one more slot and one more available copy", 1,
            [](CGameSprite& s) {
                // The first call makes the ability known with one slot and one copy. The second
                // finds it known, so the known list keeps a single entry while slots and copies
                // both go to 2.
                s.AddSpell(CResRef("ZZIN"), FALSE);
                s.AddSpell(CResRef("ZZIN"), FALSE);
            },
            [](CGameSprite& s) {
                EXPECT_EQ(KnownNames(s.m_knownSpellsInnate[0]), (Names { "ZZIN" }));
                EXPECT_EQ(Copies(s.m_memorizedSpellsInnate[0]), (Names { "ZZIN", "ZZIN" }));
                EXPECT_EQ(s.m_memorizedSpellsLevelInnate[0]->m_nMemorizable, 2);
                // Undoes both calls at once: the known entry and both copies go, and the slots
                // fall from 2 to 0.
                s.RemoveSpell(CResRef("ZZIN"));
                EXPECT_TRUE(s.m_knownSpellsInnate[0].IsEmpty());
                EXPECT_TRUE(s.m_memorizedSpellsInnate[0].IsEmpty());
                EXPECT_EQ(s.m_memorizedSpellsLevelInnate[0]->m_nMemorizable, 0);
            } },
        { "RemoveSpell of an innate ability whose record has no slots leaves 0 slots", 1,
            [](CGameSprite& s) {
                // Two copies against 0 slots: taking off one slot per copy would run below zero,
                // so the count has to stop at 0.
                s.SetMemorizationInnate(0, 0);
                Memorise(s, s.m_memorizedSpellsInnate[0], { { "ZZIN", AVAILABLE }, { "ZZIN", 0 } });
                s.RemoveSpell(CResRef("ZZIN"));
            },
            [](CGameSprite& s) {
                EXPECT_TRUE(s.m_memorizedSpellsInnate[0].IsEmpty());
                EXPECT_EQ(s.m_memorizedSpellsLevelInnate[0]->m_nMemorizable, 0);
            } },
        { "AddSpell of priest and mage spells: known at their levels", 1,
            [](CGameSprite& s) {
                s.AddSpell(CResRef("ZZPA"), FALSE);
                s.AddSpell(CResRef("ZZM2A"), FALSE);
                // There is no record of this name, so there is no type or level to file it under,
                // and the call must pass without adding anything.
                s.AddSpell(CResRef("ZZNONE"), TRUE);
            },
            [](CGameSprite& s) {
                EXPECT_EQ(KnownNames(s.m_knownSpellsPriest[0]), (Names { "ZZPA" }));
                EXPECT_EQ(KnownNames(s.m_knownSpellsMage[1]), (Names { "ZZM2A" }));
            } },
        { "RemoveSpell forgets the spell and every copy", 1,
            [](CGameSprite& s) {
                s.AddKnownSpellMage(CResRef("ZZMA"), 0);
                s.AddKnownSpellMage(CResRef("ZZMB"), 0);
                // The two copies of ZZMA, one available and one cast, stand on either side of
                // ZZMB, so removal has to go through the whole list and ignore the flags.
                Memorise(s, s.m_memorizedSpellsMage[0],
                    { { "ZZMA", AVAILABLE }, { "ZZMB", AVAILABLE }, { "ZZMA", 0 } });
                QuickSpell(s, 0, "ZZMA", 1);
                s.RemoveSpell(CResRef("ZZMA"));
            },
            [](CGameSprite& s) {
                EXPECT_EQ(KnownNames(s.m_knownSpellsMage[0]), (Names { "ZZMB" }));
                EXPECT_EQ(Copies(s.m_memorizedSpellsMage[0]), (Names { "ZZMB" }));
                EXPECT_EQ(s.m_quickSpells[0].m_count, 0);
            } },
        { "the last of three available copies is cast, and restored", 1,
            [](CGameSprite& s) {
                Memorise(s, s.m_memorizedSpellsMage[0],
                    { { "ZZMA", AVAILABLE }, { "ZZMA", AVAILABLE }, { "ZZMA", AVAILABLE } });
                QuickSpell(s, 0, "ZZMA", 3);
                UseSpell(s, "ZZMA", FALSE);
            },
            [](CGameSprite& s) {
                // With three equal copies the search runs from the tail: the third is marked and
                // the first two stay. The quick slot follows, from 3 to 2.
                EXPECT_EQ(Copies(s.m_memorizedSpellsMage[0]), (Names { "ZZMA", "ZZMA", "ZZMA-" }));
                EXPECT_EQ(s.m_quickSpells[0].m_count, 2);
                // This method takes the spell level counted from 1, while the lists are indexed
                // from 0: level 1 here is list 0.
                EXPECT_EQ(s.GetMemorizedSpellCountMage(1, CResRef("ZZMA")), 2);
                UseSpell(s, "ZZMA", TRUE);
                EXPECT_EQ(Copies(s.m_memorizedSpellsMage[0]), (Names { "ZZMA", "ZZMA", "ZZMA" }));
                EXPECT_EQ(s.m_quickSpells[0].m_count, 3);
            } },
        { "a sorcerer's cast depletes one copy of every spell of the level", 19,
            [](CGameSprite& s) {
                // Class 19 takes the sorcerer's path, on which casting one spell also uses up a
                // copy of the others of its level.
                Memorise(s, s.m_memorizedSpellsMage[1],
                    { { "ZZM2A", AVAILABLE }, { "ZZM2A", AVAILABLE }, { "ZZM2B", AVAILABLE } });
                QuickSpell(s, 0, "ZZM2A", 2);
                QuickSpell(s, 1, "ZZM2B", 1);
                UseSpell(s, "ZZM2A", FALSE);
            },
            [](CGameSprite& s) {
                // One copy per name is used: ZZM2A goes from 2 available to 1 and ZZM2B from 1 to
                // 0. Here the first copy of ZZM2A is marked, unlike the ordinary cast above, which
                // takes the last.
                EXPECT_EQ(Copies(s.m_memorizedSpellsMage[1]), (Names { "ZZM2A-", "ZZM2A", "ZZM2B-" }));
                EXPECT_EQ(s.m_quickSpells[0].m_count, 1);
                EXPECT_EQ(s.m_quickSpells[1].m_count, 0);
                // An empty name counts the first available copy's name.
                EXPECT_EQ(s.GetMemorizedSpellCountMage(2, CResRef()), 1);
                // Restoring mirrors the depletion: one cast copy of each name comes back, ZZM2B
                // included, although only ZZM2A is named.
                UseSpell(s, "ZZM2A", TRUE);
                EXPECT_EQ(Copies(s.m_memorizedSpellsMage[1]), (Names { "ZZM2A", "ZZM2A", "ZZM2B" }));
            } },
        { "depletion with bSkip leaves the named spell alone", 1,
            [](CGameSprite& s) {
                Memorise(s, s.m_memorizedSpellsMage[1],
                    { { "ZZM2A", AVAILABLE }, { "ZZM2B", AVAILABLE }, { "ZZM2A", AVAILABLE } });
                s.DepleteMemorizedSpells(2, CResRef("ZZM2A"), TRUE);
            },
            [](CGameSprite& s) {
                EXPECT_EQ(Copies(s.m_memorizedSpellsMage[1]), (Names { "ZZM2A", "ZZM2B-", "ZZM2A" }));
                // Without the skip ZZM2A loses its first available copy. ZZM2B has none left to
                // lose and stays as it was.
                s.DepleteMemorizedSpells(2, CResRef("ZZM2A"), FALSE);
                EXPECT_EQ(Copies(s.m_memorizedSpellsMage[1]), (Names { "ZZM2A-", "ZZM2B-", "ZZM2A" }));
            } },
        { "sorting drops missing spells and puts available copies first", 1,
            [](CGameSprite& s) {
                Memorise(s, s.m_memorizedSpellsMage[0],
                    { { "ZZMA", 0 }, { "ZZNONE", AVAILABLE }, { "ZZMB", 0 }, { "ZZMA", AVAILABLE },
                        { "ZZMB", AVAILABLE } });
                Memorise(s, s.m_memorizedSpellsPriest[0], { { "ZZNONE", 0 } });
                s.SortMemorizedSpells();
            },
            [](CGameSprite& s) {
                // The names are sorted by text, ZZMB with "#2000" before ZZMA with "#3000". Within
                // one name the available copy comes before the cast one.
                EXPECT_EQ(Copies(s.m_memorizedSpellsMage[0]), (Names { "ZZMB", "ZZMB-", "ZZMA", "ZZMA-" }));
                EXPECT_TRUE(s.m_memorizedSpellsPriest[0].IsEmpty());
            } },
        { "priest teaching: levels with slots, the alignment and group, never SPPR721-SPPR732", 3,
            [](CGameSprite& s) {
                for (INT n = 0; n < CGameSprite::PRIEST_LEVELS; n++) {
                    s.SetMemorizationPriest(n, 1);
                    // Every level has a slot in the record, but level 2 has 0 in the active
                    // statistics. SPPR201 stays unlearnt, which shows that teaching goes by the
                    // active statistics.
                    s.GetActiveStats()->m_memorizationPriest[n].m_nMemorizable = n == 1 ? 0 : 1;
                }
                s.LearnPriestSpells();
            },
            [](CGameSprite& s) {
                EXPECT_EQ(KnownNames(s.m_knownSpellsPriest[0]), (Names { "SPPR101" }));
                EXPECT_TRUE(s.m_knownSpellsPriest[1].IsEmpty());
                EXPECT_EQ(KnownNames(s.m_knownSpellsPriest[6]), (Names { "SPPR720" }));
            } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szCase);
        CGameSprite* p = Add(c.nClass);
        // ASSERT_NE leaves the test at once, so act and check never receive a null creature.
        ASSERT_NE(p, nullptr);
        c.act(*p);
        c.check(*p);
    }
}

// Spells of level 0 and 12 select no list: nothing is added, removed, depleted, restored or
// counted (one log line each); a cast of level 12 takes level 9's list. Removing a spell that
// does not exist changes nothing.
TEST_F(CGameSpriteSpellsTest, LevelsOutsideTheLists)
{
    CGameSprite* p = Add();
    ASSERT_NE(p, nullptr);
    // The copies lie in the first and last mage lists, where a level forced into range would find
    // them. A call that wrongly did so would change these lists and fail the checks below.
    Memorise(*p, p->m_memorizedSpellsMage[8], { { "ZZLV12", AVAILABLE } });
    Memorise(*p, p->m_memorizedSpellsMage[0], { { "ZZLV0", AVAILABLE }, { "ZZMA", AVAILABLE } });
    p->AddKnownSpellMage(CResRef("ZZMA"), 0);
    ErrLogCapture log;
    const struct {
        const char* szCase;
        std::function<void()> act;
        int nLines;
    } cases[] = {
        { "AddSpell of level 0", [p] { p->AddSpell(CResRef("ZZLV0"), TRUE); }, 1 },
        { "AddSpell of level 12", [p] { p->AddSpell(CResRef("ZZLV12"), TRUE); }, 1 },
        { "RemoveSpell of level 12", [p] { p->RemoveSpell(CResRef("ZZLV12")); }, 1 },
        { "RemoveSpell of a missing resource", [p] { p->RemoveSpell(CResRef("ZZNONE")); }, 0 },
        { "depleting level 0", [p] { p->DepleteMemorizedSpells(0, CResRef(), FALSE); }, 1 },
        { "restoring level 12", [p] { p->RestoreMemorizedSpells(12, CResRef(), FALSE); }, 1 },
        { "counting level 0", [p] { EXPECT_EQ(p->GetMemorizedSpellCountMage(0, CResRef()), 0); }, 1 },
        { "counting level 12", [p] { EXPECT_EQ(p->GetMemorizedSpellCountMage(12, CResRef()), 0); }, 1 },
    };
    // All cases act on the same creature, so each must leave its lists exactly as they were for
    // the next one's checks to hold.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        log.Mark();
        const size_t nBefore = log.LogText().size();
        c.act();
        // Only the text logged during this one act is searched; lines from earlier cases lie
        // before nBefore.
        const std::string sNew = log.LogText().substr(nBefore);
        int nLines = 0;
        for (size_t at = sNew.find("has no list of its kind"); at != std::string::npos;
             at = sNew.find("has no list of its kind", at + 1)) {
            nLines++;
        }
        EXPECT_EQ(nLines, c.nLines);
        for (INT n = 0; n < CGameSprite::MAGE_LEVELS; n++) {
            EXPECT_EQ(p->FindKnownSpellMage(CResRef("ZZLV0"), n), -1);
            EXPECT_EQ(p->FindKnownSpellMage(CResRef("ZZLV12"), n), -1);
        }
        EXPECT_EQ(KnownNames(p->m_knownSpellsMage[0]), (Names { "ZZMA" }));
        EXPECT_EQ(Copies(p->m_memorizedSpellsMage[0]), (Names { "ZZLV0", "ZZMA" }));
        EXPECT_EQ(Copies(p->m_memorizedSpellsMage[8]), (Names { "ZZLV12" }));
    }
    // A cast of level 0 changes nothing, although list 0 holds an available copy of that very
    // spell.
    UseSpell(*p, "ZZLV0", FALSE);
    EXPECT_EQ(Copies(p->m_memorizedSpellsMage[0]), (Names { "ZZLV0", "ZZMA" }));
    // Casting is more lenient than adding or restoring: level 12 falls back to list 8 and its copy
    // is used up.
    UseSpell(*p, "ZZLV12", FALSE);
    EXPECT_EQ(Copies(p->m_memorizedSpellsMage[8]), (Names { "ZZLV12-" }));
}

// Modal states end with their feedback once; the name reference of party slots and custom names;
// trimming takes cast copies first; scripts keep their names by level.
TEST_F(CGameSpriteSpellsTest, ModalStateNameTrimmingAndScripts)
{
    CGameSprite* p = Add();
    ASSERT_NE(p, nullptr);
    // Without this flag m_aFeedBackCalls is not filled, and the expected feedback could not be
    // compared.
    p->m_bRecordFeedBack = TRUE;
    // The feedback belongs to the state being left, not to the one entered: 3 gives 23, 1 gives
    // 58, 2 gives 53 and 4 gives 55. Leaving state 0, or setting the same state again, gives none.
    const struct {
        BYTE nFrom;
        BYTE nTo;
        std::vector<WORD> aFeedback;
    } modal[] = {
        { 0, 3, {} },
        { 3, 3, {} },
        { 3, 0, { 23 } },
        { 1, 2, { 58 } },
        { 2, 4, { 53 } },
        { 4, 0, { 55 } },
    };
    for (const auto& m : modal) {
        // The old state is written directly, so reaching it produces no feedback of its own, and
        // the calls of the row before are cleared.
        p->m_nModalState = m.nFrom;
        p->m_aFeedBackCalls.clear();
        p->SetModalState(m.nTo, FALSE);
        EXPECT_EQ(p->m_nModalState, m.nTo);
        std::vector<WORD> a;
        for (const auto& call : p->m_aFeedBackCalls) {
            a.push_back(call.nFeedback);
        }
        EXPECT_EQ(a, m.aFeedback) << int(m.nFrom) << " -> " << int(m.nTo);
    }

    // Name references: a named party member's is its slot's; a creature without a long name
    // outside the party gives -2.
    p->m_baseStats.m_name = static_cast<STRREF>(-1);
    EXPECT_EQ(p->GetNameRef(), -2);
    p->m_baseStats.m_name = 1234;
    EXPECT_EQ(p->GetNameRef(), 1234);
    for (int nSlot = 0; nSlot < 6; nSlot++) {
        CGameSprite* pMember
            = m_bed.AddPartyMember(CreatureTestBed::Creature(ANIMATION), CPoint(300, 60 + 20 * nSlot));
        ASSERT_NE(pMember, nullptr);
        pMember->m_sName = "Zanrath";
        pMember->m_baseStats.m_name = static_cast<STRREF>(-1);
        // The slot is encoded as -2 - slot, from -2 for the first member to -7 for the sixth. The
        // first slot's value equals the one for a nameless creature outside the party.
        EXPECT_EQ(pMember->GetNameRef(), -2 - nSlot);
    }

    // Trimming level 3 by one: of two cast copies and one available, the last cast one goes.
    CGameSprite* pTrim = Add();
    ASSERT_NE(pTrim, nullptr);
    pTrim->SetMemorizationMage(2, 3);
    Memorise(
        *pTrim, pTrim->m_memorizedSpellsMage[2], { { "ZZM2A", 0 }, { "ZZM2B", AVAILABLE }, { "ZZM2A", 0 } });
    // Memorise does not keep this count, so it is set by hand to the three copies that trimming
    // will count down from.
    pTrim->m_memorizedSpellsLevelMage[2]->m_nSpellCount = 3;
    QuickSpell(*pTrim, 0, "ZZM2B", 1);
    pTrim->TrimMemorizedSpellsMage(2, 1);
    // The cast copy at the tail went although an available one stood before it. The quick slot
    // stays at 1, since it counts available copies only.
    EXPECT_EQ(Copies(pTrim->m_memorizedSpellsMage[2]), (Names { "ZZM2A-", "ZZM2B" }));
    EXPECT_EQ(pTrim->m_memorizedSpellsLevelMage[2]->m_nSpellCount, 2u);
    EXPECT_EQ(pTrim->m_quickSpells[0].m_count, 1);
    // Two more: the cast one, then the available one, counted out of the quick spells.
    pTrim->TrimMemorizedSpellsMage(2, 2);
    EXPECT_TRUE(pTrim->m_memorizedSpellsMage[2].IsEmpty());
    EXPECT_EQ(pTrim->m_quickSpells[0].m_count, 0);
    // A quick slot that runs out is not left showing a count of 0: its ability is cleared as well.
    EXPECT_EQ(pTrim->m_quickSpells[0].m_abilityId.m_kind, CAbilityId::KIND_NONE) << "emptied at 0";

    // Scripts by level: level 3 keeps nothing; the names follow the scripts.
    const struct {
        // The script levels do not match the header fields by number: 0, 4 and 7 map to fields 0,
        // 1 and 4. Level 2 keeps its name in m_resRefSpecificScript instead, and levels 3 and 9
        // keep no script at all. The row with a null script shows that taking a script away also
        // empties its name.
        SHORT nLevel;
        const char* szScript;
        const char* szHeader; // the header field of the level (nullptr: none)
        INT nField;
    } scripts[] = {
        { 0, "ZZSCR0", "ZZSCR0", 0 },
        { 4, "ZZSCR4", "ZZSCR4", 1 },
        { 7, "ZZSCR7", "ZZSCR7", 4 },
        { 0, nullptr, "", 0 },
        { 2, "ZZSCR2", nullptr, -1 },
        { 3, "ZZSCR3", nullptr, -1 },
        { 9, "ZZSCR9", nullptr, -1 },
    };
    for (const auto& sc : scripts) {
        SCOPED_TRACE(sc.nLevel);
        CAIScript* pScript = sc.szScript != nullptr ? new CAIScript(CResRef(sc.szScript)) : nullptr;
        p->SetScript(sc.nLevel, pScript);
        if (sc.nField >= 0) {
            EXPECT_EQ(std::string(CCreatureFileHeader::GetResRef(p->m_baseStats.m_scripts[sc.nField])
                                      .GetTerminated()
                                      .c_str()),
                sc.szHeader);
        }
        if (sc.nLevel == 2) {
            EXPECT_EQ(std::string(p->m_resRefSpecificScript.GetTerminated().c_str()), "ZZSCR2");
        }
        if (sc.nLevel == 3 || sc.nLevel == 9) {
            EXPECT_EQ(p->GetScript(sc.nLevel), nullptr);
        } else {
            // The pointer is only compared, never followed, once SetScript has received it.
            EXPECT_EQ(p->GetScript(sc.nLevel), pScript);
        }
    }
    // Checked again after the loop: setting the other levels and clearing level 0 left the name of
    // level 4 in place.
    EXPECT_EQ(
        std::string(CCreatureFileHeader::GetResRef(p->m_baseStats.m_scripts[1]).GetTerminated().c_str()),
        "ZZSCR4");
}

// A party member whose fatigue rises from 6 to 7: the fatigue effect (7), the luck change of row 7
// of "FATIGMOD", the fatigue icon and notice, and the tired line; in a cut scene the effect and
// the luck change still happen, the notice and the line do not. Falling below the stored fatigue
// moves the creation time back to match it.
TEST_F(CGameSpriteSpellsTest, FatigueFromConstitutionAndTable)
{
    CRuleTables& rules = m_bed.Game().GetRuleTables();
    // Constitution 10 (row 9) allows 2 periods of four hours.
    std::string sCon = "2DA V1.0\n0\n   A B C D FATIGUE\n";
    // Only the row for 10 allows 2 periods. Any other row allows 0 and would give a fatigue of 9
    // instead of 7, so reading a neighbouring row is noticed.
    for (int n = 1; n <= 25; n++) {
        sCon += std::to_string(n) + " 0 0 0 0 " + (n == 10 ? "2" : "0") + "\n";
    }
    rules.m_tHPCONBon.Parse(sCon.c_str(), static_cast<int>(sCon.size()), FALSE);
    std::string sMod = "2DA V1.0\n0\n   LUCK\n";
    // Rows 0 to 6 hold 0 and rows 7 to 9 hold -7, -8 and -9, so a luck change of -7 can only come
    // from row 7.
    for (int n = 0; n <= 9; n++) {
        sMod += std::to_string(n) + " " + std::to_string(n >= 7 ? -n : 0) + "\n";
    }
    rules.m_tFATIGMOD.Parse(sMod.c_str(), static_cast<int>(sMod.size()), FALSE);
    const struct {
        const char* szCase;
        DWORD nInputMode;
        BYTE nStored;
        BOOL bNotice;
    } cases[] = {
        { "normal play", CGameSave::INPUT_MODE_NORMAL, 6, TRUE },
        { "cut scene", CGameSave::INPUT_MODE_CUTSCENE, 6, FALSE },
    };
    int nMember = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        CCreWriter::SCreature cre = CreatureTestBed::Creature(ANIMATION);
        CGameSprite* p = m_bed.AddPartyMember(cre, CPoint(300, 60 + 30 * nMember++));
        ASSERT_NE(p, nullptr);
        p->GetActiveStats()->m_nCON = 10;
        p->m_baseStats.m_fatigue = c.nStored;
        p->m_nCreationTime = 0;
        // The fatigue check runs only on the tick that matches the creature's id modulo 2051. An
        // id of 2100, for example, needs tick 49.
        p->m_nAITicks = static_cast<DWORD>(p->m_id) % 2051;
        p->m_bRecordFeedBack = TRUE;
        const SHORT nLuck = p->m_derivedStats.m_nLuck;
        // 162005 divided by 18000 gives 9 whole periods; the 5 left over must not count.
        m_bed.Game().GetWorldTimer().m_gameTime = 9 * 18000 + 5; // 9 periods - 2 allowed = 7
        m_bed.Game().GetGameSave().m_mode = c.nInputMode;
        // The message queue is global, so messages from setting up the creature are dropped before
        // the ones under test are counted.
        g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
        p->CheckFatigue();
        LONG nFatigueParam = -1;
        int nTiredLines = 0;
        // The effect and the spoken line are looked for in the queue, where CheckFatigue has
        // posted them as messages.
        for (auto& pMessage : g_pTavrelTessel->m_cMessageHandler.m_lMessages) {
            if (auto* pAdd = dynamic_cast<CMessageAddEffect*>(pMessage.get())) {
                if (pAdd->m_pEffect->m_effectId == 93) {
                    nFatigueParam = pAdd->m_pEffect->m_param1;
                }
            } else if (auto* pSound = dynamic_cast<CMessagePlaySoundSet*>(pMessage.get())) {
                nTiredLines += pSound->m_nSoundType == 8;
            }
        }
        EXPECT_EQ(nFatigueParam, 7);
        EXPECT_EQ(p->m_derivedStats.m_nLuck, nLuck - 7);
        // Exactly one icon is required, so adding it twice would fail as well.
        const BOOL bIcon = std::count(p->m_lstPortraitIcons.begin(), p->m_lstPortraitIcons.end(), 39) == 1;
        EXPECT_EQ(bIcon, c.bNotice);
        int nNotices = 0;
        for (const auto& call : p->m_aFeedBackCalls) {
            nNotices += call.nFeedback == 68;
        }
        EXPECT_EQ(nNotices, c.bNotice ? 1 : 0);
        EXPECT_EQ(nTiredLines, c.bNotice ? 1 : 0);
        g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();

        // A stored fatigue above what the time gives sets the clock back to it; off its phase
        // nothing is checked.
        p->m_baseStats.m_fatigue = 8;
        p->CheckFatigue();
        if (c.bNotice) {
            // 162005 - 144000 = 18005: the creation time moves so that exactly 8 periods of 18000
            // have passed since then.
            EXPECT_EQ(p->m_nCreationTime, 9u * 18000 + 5 - 8u * 18000);
        } else {
            // In a cut scene the stored fatigue does not move the creation time, which stays at
            // the 0 set above.
            EXPECT_EQ(p->m_nCreationTime, 0u);
        }
        // Back to normal play first, so that the unchanged time below is due to the tick alone and
        // not to the cut scene.
        m_bed.Game().GetGameSave().m_mode = CGameSave::INPUT_MODE_NORMAL;
        p->m_nAITicks++;
        // 20 is far above what the time gives, so a check that did run would move the creation
        // time.
        p->m_baseStats.m_fatigue = 20;
        const DWORD nCreation = p->m_nCreationTime;
        p->CheckFatigue();
        EXPECT_EQ(p->m_nCreationTime, nCreation);
        g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
    }
}

} // namespace spellstest
