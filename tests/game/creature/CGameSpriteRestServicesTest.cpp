// CGameSprite: the healing memorised spells give at rest and their renewal, the storm's lightning
// strike on creatures in view, and a global creature becoming local again.
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAIAction.h"
#include "CCreatureFileKnownSpell.h"
#include "CCreatureFileMemorizedSpell.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CItemEffectWriter.h"
#include "CItmWriter.h"
#include "CMessageAddAction.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CSplWriter.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"
#include "RecordSetBuilder.h"

namespace {

constexpr WORD REST_ANIMATION = 0x6000;

// One row describes a spell with a single effect; SpellBytes turns it into a file. RestHealing
// expects effect 17 with timing 1 to count as healing at rest, while the rows with effect 12 or
// timing 0 must be passed over.
struct SHealSpell {
    const char* szName;
    WORD nEffect;
    BYTE nTarget;
    WORD nTiming;
    DWORD nAmount;
    // 0 takes nAmount as hit points and 2 as a percentage: ZZPCT with 10 on a base of 200 gives
    // 20.
    DWORD nMode;
    // Unsigned here but counted as signed: 0xFFFFFFFB is -5 in 32 bits, so ZZNEG adds no dice and
    // heals just its amount of 4.
    DWORD nDiceCount;
    DWORD nDiceSides;
};

// Priest spells of level 1 with one effect each.
const SHealSpell HEAL_SPELLS[] = {
    { "ZZHEAL", 17, 2, 1, 5, 0, 2, 6 }, // 5 + (6 / 2 + 1) x 2 = 13
    { "ZZPCT", 17, 2, 1, 10, 2, 0, 0 }, // 10 percent of the base
    { "ZZBIG", 17, 2, 1, 0, 0, 2000000000, 2000000000 },
    { "ZZNEG", 17, 2, 1, 4, 0, 0xFFFFFFFB, 6 }, // a negative dice count adds nothing
    { "ZZNOW", 17, 2, 0, 50, 0, 0, 0 }, // timing 0: not a rest heal
    { "ZZSELF", 17, 1, 1, 7, 0, 0, 0 }, // heals its caster only
    { "ZZOTHER", 12, 2, 1, 9, 0, 0, 0 },
};

// Packs the row into an effect block, the block into one ability and the ability into a spell
// file. A failed build is reported but does not stop the test, and whatever bytes there are get
// returned.
std::vector<BYTE> SpellBytes(const SHealSpell& heal)
{
    CItemEffectWriter::SItemEffect e;
    e.effectId = heal.nEffect;
    e.target = heal.nTarget;
    e.timing = heal.nTiming;
    e.param1 = heal.nAmount;
    e.param2 = heal.nMode;
    e.diceCountMaxLevel = heal.nDiceCount;
    e.diceSidesMinLevel = heal.nDiceSides;
    ItemEffectBytes block {};
    CItemEffectWriter::WriteTo(e, block.data());
    SSplFile spell;
    spell.nSpellType = 2;
    // Level 1 corresponds to index 0 of the per-level lists that Know and the tests fill.
    spell.nLevel = 1;
    SSplAbility a;
    a.aEffects = { block };
    spell.aAbilities.push_back(a);
    std::vector<BYTE> bytes;
    std::string sError;
    EXPECT_TRUE(CSplWriter::Build(spell, bytes, sError)) << sError;
    return bytes;
}

// The two-character animation code is the only thing that differs between these armours, so it
// alone accounts for the different strike chances.
std::vector<BYTE> ArmourBytes(const char* szAnimation)
{
    SItmFile item;
    item.nItemType = 2;
    item.sAnimation = szAnimation;
    std::vector<BYTE> bytes;
    std::string sError;
    EXPECT_TRUE(CItmWriter::Build(item, bytes, sError)) << sError;
    return bytes;
}

// Resource name, then animation code; the name ends in the code, so ZZARMA3 carries "A3".
const char* const ARMOURS[][2] = { { "ZZARM2A", "2A" }, { "ZZARMA3", "A3" }, { "ZZARMA4", "A4" },
    { "ZZARMW4", "W4" } };

// Fixture for the tests below. SetUp turns the two tables into spell and armour records and builds
// the bed; the helpers then place creatures, fill their spell lists directly and read back which
// entries are still available and which heals arrived.
class CGameSpriteRestServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const SHealSpell& heal : HEAL_SPELLS) {
            m_bed.Set().Record(heal.szName, "SPL", SpellBytes(heal));
        }
        for (const auto& armour : ARMOURS) {
            m_bed.Set().Record(armour[0], "ITM", ArmourBytes(armour[1]));
        }
        m_bed.Build();
        Messages().clear();
    }

    std::vector<std::unique_ptr<CMessage>>& Messages() { return g_pTavrelTessel->m_cMessageHandler.m_lMessages; }

    // Joins the party, unlike Stranger, and that is what makes a healer controllable in
    // CastAndRenew. A null result is only reported here, so callers assert it before using the
    // pointer.
    CGameSprite* Member(const CPoint& pt = CPoint(100, 100))
    {
        CGameSprite* p = m_bed.AddPartyMember(CreatureTestBed::Creature(REST_ANIMATION), pt);
        EXPECT_NE(p, nullptr);
        return p;
    }

    CGameSprite* Stranger(const CPoint& pt = CPoint(100, 100))
    {
        CGameSprite* p = m_bed.AddCreature(CreatureTestBed::Creature(REST_ANIMATION), pt);
        EXPECT_NE(p, nullptr);
        return p;
    }

    // Puts the spell in the level 1 priest list. The order of the calls matters, since the first
    // known healing spell is the one used.
    static void Know(CGameSprite* p, const char* szSpell)
    {
        auto* pKnown = new CCreatureFileKnownSpell();
        pKnown->m_knownSpellId = CResRef(szSpell);
        p->m_knownSpellsPriest[0].AddTail(pKnown);
    }

    // Takes the list as an argument so that priest and innate lists can both be filled. With
    // bAvailable FALSE the entry is there but already spent.
    static CCreatureFileMemorizedSpell* Memorize(CPtrList& list, const char* szSpell, BOOL bAvailable = TRUE)
    {
        auto* pSpell = new CCreatureFileMemorizedSpell();
        pSpell->m_spellId = CResRef(szSpell);
        pSpell->m_flags = bAvailable ? CCreatureFileMemorizedSpell::FLAG_MEMORIZED : 0;
        list.AddTail(pSpell);
        return pSpell;
    }

    static std::vector<BOOL> Available(CPtrList& list)
    {
        std::vector<BOOL> a;
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
            const auto* p = static_cast<CCreatureFileMemorizedSpell*>(list.GetNext(pos));
            // The comparison reduces the flag to 0 or 1, so the result can be compared directly
            // with lists of TRUE and FALSE.
            a.push_back((p->m_flags & CCreatureFileMemorizedSpell::FLAG_MEMORIZED) != 0);
        }
        return a;
    }

    // Counts the effects of opcode 17 that this healer gave the patient; other opcodes and other
    // sources are left out.
    static int HealsFrom(CGameSprite* pPatient, LONG idHealer)
    {
        int n = 0;
        for (const auto& call : pPatient->m_aAddEffectCalls) {
            if (call.block.m_effectId == 17 && call.sourceId == idHealer) {
                n++;
            }
        }
        return n;
    }

    CreatureTestBed m_bed;
};

// The expected healing: a level's memorised entries each count as its first known healing spell
// (spent or not, whatever they hold), innate entries under their own names; percentages of the
// base; wide sums held at the 32-bit limit; a negative dice count adds nothing.
TEST_F(CGameSpriteRestServicesTest, RestHealing)
{
    struct SCase {
        const char* szName;
        std::vector<const char*> aKnown;
        std::vector<const char*> aMemorized;
        std::vector<const char*> aInnate;
        INT nBase;
        INT nExpected;
    };
    // ZZHEAL gives 5 + (6 / 2 + 1) x 2 = 13. In the first row ZZOTHER is known first but does not
    // heal, so both memorised entries count as ZZHEAL: 2 x 13 = 26. One ZZBIG already comes to
    // about 2 x 10^18, far above INT_MAX, so the sum needs wider arithmetic before it is capped.
    const SCase CASES[] = {
        { "two entries, one spent", { "ZZOTHER", "ZZHEAL" }, { "ZZHEAL", "ZZOTHER" }, {}, 0, 26 },
        { "no known healing spell", { "ZZOTHER", "ZZNOW" }, { "ZZHEAL" }, {}, 0, 0 },
        { "known but none memorised", { "ZZHEAL" }, {}, {}, 0, 0 },
        { "innate under own names", {}, {}, { "ZZHEAL", "ZZOTHER", "ZZHEAL" }, 0, 26 },
        { "percentage of the base", { "ZZPCT" }, { "ZZPCT" }, {}, 200, 20 },
        { "self-only counts", { "ZZSELF" }, { "ZZSELF" }, {}, 0, 7 },
        { "huge dice saturate", { "ZZBIG" }, { "ZZBIG", "ZZBIG" }, { "ZZBIG" }, 0, INT_MAX },
        { "negative dice count", { "ZZNEG" }, { "ZZNEG" }, {}, 0, 4 },
    };
    for (const SCase& tc : CASES) {
        // A new creature for each row, so no spells from an earlier row remain in its lists.
        CGameSprite* p = Stranger();
        ASSERT_NE(p, nullptr);
        for (const char* sz : tc.aKnown) {
            Know(p, sz);
        }
        for (size_t i = 0; i < tc.aMemorized.size(); i++) {
            // Only the first entry is available; later ones are spent and must still count in
            // full.
            Memorize(p->m_memorizedSpellsPriest[0], tc.aMemorized[i], i == 0);
        }
        for (const char* sz : tc.aInnate) {
            Memorize(p->m_memorizedSpellsInnate[0], sz, FALSE);
        }
        EXPECT_EQ(p->GetRestHealing(tc.nBase), tc.nExpected) << tc.szName;
    }
}

// Spending: the healer's available spells go until granted + current hit points reach the
// maximum; own-spells-only spends only memorised healing spells; a healer that cannot be
// controlled gives nothing. Renewal makes every entry available again.
TEST_F(CGameSpriteRestServicesTest, CastAndRenew)
{
    struct SCase {
        const char* szName;
        BOOL bHealerInParty;
        std::vector<const char*> aMemorized;
        INT nGranted;
        BOOL bOwnOnly;
        BOOL bResult;
        int nHeals;
        std::vector<BOOL> aAvailableAfter;
    };
    // The patient has 1 of 30 hit points. At 13 a spell, the sum goes 14, 27, 40, so the first row
    // needs all three. With 29 granted the sum is 30 from the start, yet one spell still goes:
    // reaching the maximum stops further spells, not the first.
    const SCase CASES[] = {
        { "all spent while short", TRUE, { "ZZHEAL", "ZZHEAL", "ZZHEAL" }, 0, TRUE, TRUE, 3, { 0, 0, 0 } },
        { "stops at the maximum", TRUE, { "ZZHEAL", "ZZHEAL", "ZZHEAL" }, 29, TRUE, TRUE, 1, { 0, 1, 1 } },
        { "any spell as the healing one", TRUE, { "ZZOTHER", "ZZHEAL" }, 0, FALSE, TRUE, 2, { 0, 0 } },
        { "own spells only", TRUE, { "ZZOTHER" }, 0, TRUE, FALSE, 0, { 1 } },
        { "healer not controllable", FALSE, { "ZZHEAL" }, 0, TRUE, FALSE, 0, { 1 } },
    };
    for (const SCase& tc : CASES) {
        CGameSprite* pPatient = Stranger();
        CGameSprite* pHealer = tc.bHealerInParty ? Member(CPoint(140, 100)) : Stranger(CPoint(140, 100));
        ASSERT_NE(pPatient, nullptr);
        ASSERT_NE(pHealer, nullptr);
        pPatient->m_baseStats.m_hitPoints = 1;
        pPatient->m_baseStats.m_maxHitPoints = 30;
        // The healer knows ZZHEAL in every row, so the refusal in "own spells only" is due to what
        // is memorised, not to a lack of a known healing spell.
        Know(pHealer, "ZZHEAL");
        for (const char* sz : tc.aMemorized) {
            Memorize(pHealer->m_memorizedSpellsPriest[0], sz);
        }
        // Drops effects recorded earlier, so that HealsFrom counts only this call's.
        pPatient->m_aAddEffectCalls.clear();
        EXPECT_EQ(pPatient->CastRestHealing(pHealer->m_id, tc.nGranted, tc.bOwnOnly), tc.bResult) << tc.szName;
        EXPECT_EQ(HealsFrom(pPatient, pHealer->m_id), tc.nHeals) << tc.szName;
        EXPECT_EQ(Available(pHealer->m_memorizedSpellsPriest[0]), tc.aAvailableAfter) << tc.szName;

        // Run in every row, including those where nothing was spent, so renewal must also leave
        // available entries as they are.
        pHealer->RenewMemorizedSpells();
        EXPECT_EQ(Available(pHealer->m_memorizedSpellsPriest[0]), std::vector<BOOL>(tc.aMemorized.size(), TRUE))
            << tc.szName;
    }
}

// A creature in view is struck with 30 percent, 65 for armour "?3", 100 for "?4" (a first
// character "W" counts as none); one out of view never.
TEST_F(CGameSpriteRestServicesTest, LightningStrike)
{
    CGameArea* pArea = m_bed.Game().GetVisibleArea();
    ASSERT_NE(pArea, nullptr);
    // A 320 by 240 view at the origin: (100, 100) lies inside it and (500, 400) outside.
    pArea->m_cOmnara.rViewPort = CRect(0, 0, 320, 240);
    pArea->m_cOmnara.SetViewPosition(0, 0, TRUE);
    struct SCase {
        const char* szArmour;
        CPoint pt;
        int nChance;
    };
    const SCase CASES[] = {
        { nullptr, CPoint(100, 100), 30 },
        { "ZZARM2A", CPoint(100, 100), 30 },
        { "ZZARMA3", CPoint(100, 100), 65 },
        { "ZZARMA4", CPoint(100, 100), 100 },
        { "ZZARMW4", CPoint(100, 100), 30 },
        { "ZZARMA4", CPoint(500, 400), 0 },
    };
    for (const SCase& tc : CASES) {
        CGameSprite* p = Stranger(tc.pt);
        ASSERT_NE(p, nullptr);
        if (tc.szArmour != nullptr) {
            p->m_equipment.m_items[CGameSprite::SLOT_ARMOR] = new CItem(CResRef(tc.szArmour), 0, 0, 0, 0, 0);
        }
        int nStruck = 0;
        for (unsigned seed = 1; seed <= 40; seed++) {
            // Scales the draw to 0..99, and a strike needs a roll below the chance. At 30 percent
            // a draw of 9830 rolls 29 and strikes, while 9831 rolls 30 and does not. The seeding
            // must come right before the check, whose own draw has to be the same one.
            const int nRoll = (CreatureTestBed::SeededDraw(seed, 1)[0] * 100) >> 15;
            Messages().clear();
            p->CheckLightningStrike();
            const CMessageAddAction* pStrike = nullptr;
            for (auto& pMessage : Messages()) {
                if (auto* pAdd = dynamic_cast<CMessageAddAction*>(pMessage.get())) {
                    pStrike = pAdd;
                }
            }
            ASSERT_EQ(pStrike != nullptr, nRoll < tc.nChance) << tc.szArmour << " seed " << seed;
            if (pStrike != nullptr) {
                nStruck++;
                EXPECT_EQ(pStrike->m_action.GetActionID(), 181);
                EXPECT_EQ(pStrike->m_action.GetString1(), CString("SpWi938"));
                EXPECT_EQ(pStrike->m_targetId, p->m_id);
                // The strike is sent in the name of the area, not of the creature it hits.
                EXPECT_EQ(pStrike->m_sourceId, pArea->m_iAreaAI);
            }
        }
        // Chances of 100 and 0 give a fixed count over the 40 seeds; for 30 and 65 the comparison
        // seed by seed above is the test.
        if (tc.nChance == 100) {
            EXPECT_EQ(nStruck, 40);
        } else if (tc.nChance == 0) {
            EXPECT_EQ(nStruck, 0);
        }
    }
}

// Becoming local: only a global creature in an area; its script name then names it in the area.
TEST_F(CGameSpriteRestServicesTest, MakeLocal)
{
    CGameSprite* p = m_bed.AddCreature(CreatureTestBed::Creature(REST_ANIMATION), CPoint(100, 100));
    ASSERT_NE(p, nullptr);
    p->m_typeAI.m_name = "ZZLOCAL";
    CPtrList& globals = m_bed.Game().m_lstGlobalCreatures;
    // The global list holds ids cast to pointers, so adding and searching must use the same cast.
    void* pId = reinterpret_cast<void*>(static_cast<intptr_t>(p->m_id));

    p->MakeLocal();
    EXPECT_EQ(p->m_pArea->m_namedObjects.FindKey("ZZLOCAL"), nullptr) << "not global";

    p->m_bGlobal = TRUE;
    globals.AddTail(pId);
    CGameArea* pKept = p->m_pArea;
    // The area is taken away for one call only and put back at once, since the later steps read
    // the creature's area again.
    p->m_pArea = nullptr;
    p->MakeLocal();
    p->m_pArea = pKept;
    EXPECT_TRUE(p->m_bGlobal) << "in no area";
    // A refused call must leave the list entry as well as the flag, or the next call would not
    // start from a global creature.
    EXPECT_NE(globals.Find(pId), nullptr);

    p->MakeLocal();
    EXPECT_FALSE(p->m_bGlobal);
    // The flag and the list entry go together; a creature no longer global must not stay in the
    // list.
    EXPECT_EQ(globals.Find(pId), nullptr);
    const CVariable* pNamed = p->m_pArea->m_namedObjects.FindKey("ZZLOCAL");
    ASSERT_NE(pNamed, nullptr);
    EXPECT_EQ(pNamed->m_nValue, p->m_id);
}

} // namespace
