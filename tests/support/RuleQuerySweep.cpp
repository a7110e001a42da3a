// RuleQuerySweep: every rule query over lists of arguments (see the header).
#include "CreHeaderBuilder.h"
#include "RuleQuerySweep.h"

#include <climits>
#include <memory>
#include <utility>

#include "C2DArray.h"
#include "CAIObjectType.h"
#include "CDWordList.h"
#include "CDerivedStats.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CLevelUpAbilityList.h"
#include "COmnGame.h"
#include "CResRef.h"
#include "CRuleTables.h"
#include "CScreenCharacter.h"
#include "CTavrelTessel.h"
#include "SplitClass.h"
#include "afx/CPtrList.h"
#include "afx/CString.h"

namespace {

// Each byte packs two digits from 1 to 3, one per nibble, which gives nine combinations. Creatures
// picks an entry with % 9, so that literal has to change together with the length of this array.
const BYTE ALIGNMENTS[] = { 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x31, 0x32, 0x33 };
// Five labels in capitals, then an empty one and a lower-case one. The last two go through the
// same saving-throw queries and the same range check as the real labels.
const char* const SAVE_LABELS[] = { "DEATH", "WANDS", "POLY", "BREATH", "SPELL", "", "death" };
// Spells asks the priest queries only for levels 1 to 7 and the mage queries only for 1 to 9.
// Levels 8 and 9 therefore reach the mage queries alone, and 0 and 10 reach neither.
constexpr INT PRIEST_SPELL_LEVELS = 7;
constexpr INT MAGE_SPELL_LEVELS = 9;
constexpr INT START_SLOTS = 6;

// Together with IsMultiClass this splits the ids 1 to 20 without gap or overlap. An id such as 0
// or 21 is in neither group, and the guarded level queries leave it out.
BOOL IsSingleClass(BYTE nClass)
{
    return (nClass >= 1 && nClass <= 6) || nClass == 11 || nClass == 12 || nClass == 19 || nClass == 20;
}

BOOL IsMultiClass(BYTE nClass)
{
    return (nClass >= 7 && nClass <= 10) || (nClass >= 13 && nClass <= 18);
}

// A class outside this group gets its ability table asked for only when GetKitListRow finds a row
// for its kit.
BOOL HasAbilityTable(BYTE nClass)
{
    return IsSingleClass(nClass);
}

// The creature of one combination: a sprite registered in the object table, its script type
// (instance = its id) and two statistics records (before and after a level change).
class CSweepCreature {
public:
    // The object table is given the address of m_sprite, so a creature has to stay where it was
    // built for as long as it is registered.
    CSweepCreature(BYTE nClass, DWORD nKit, BYTE nRace, BYTE nAlignment, BYTE nGender)
        : m_pArray(&g_pTavrelTessel->GetObjectGame()->m_cObjectArray)
    {
        m_sprite.m_objectType = CGameObject::TYPE_SPRITE;
        m_sprite.SetKit(nKit);
        // Add fills in m_id, so it has to come before the type is built: the type takes the id as
        // its instance, and m_id holds no value until then.
        m_pArray->Add(&m_id, &m_sprite, INFINITE);
        m_sprite.m_typeAI = CAIObjectType(0, 0, nRace, nClass, 0, nGender, nAlignment, m_id);
        m_type = m_sprite.m_typeAI;
    }
    // The body of a destructor runs before the members are destroyed, so the entry leaves the
    // object table while m_sprite still exists.
    ~CSweepCreature() { m_pArray->Delete(m_id, CGameObjectArray::THREAD_ASYNCH, nullptr, INFINITE); }

    // A copy would hold the same id without being registered itself, and its destructor would
    // delete the entry of the first creature.
    CSweepCreature(const CSweepCreature&) = delete;
    CSweepCreature& operator=(const CSweepCreature&) = delete;

    // Dual-classed from nFormer to nCurrent (levels as given), as a creature file makes it: the
    // sprite's flag that names the former class and its class levels (SplitClass.h); the type
    // follows. FALSE when the sprite's class cannot be split so.
    BOOL SetDual(BYTE nCurrent, BYTE nFormer, BYTE nCurrentLevel, BYTE nFormerLevel)
    {
        // The class passed in is the one the sprite has at the moment, not one remembered from the
        // constructor. m_type is copied again afterwards because the queries read m_type and not
        // the sprite's own type.
        const BOOL bSplit = SplitClass::Apply(m_sprite, m_sprite.m_typeAI.m_class, nCurrent, nFormer, nCurrentLevel, nFormerLevel);
        m_type = m_sprite.m_typeAI;
        return bSplit;
    }

    // Writes the three class levels and nothing else; the other fields of the record keep what
    // they had.
    static void SetLevels(CDerivedStats& stats, BYTE nLevel1, BYTE nLevel2, BYTE nLevel3)
    {
        stats.m_nLevel1 = nLevel1;
        stats.m_nLevel2 = nLevel2;
        stats.m_nLevel3 = nLevel3;
    }
    // Gives one value to the scores and also to exceptional strength, lore and reputation, so an
    // extreme such as 255 reaches the queries through all of these fields at once.
    static void SetAbilities(CDerivedStats& stats, BYTE nAbility)
    {
        stats.m_nSTR = nAbility;
        stats.m_nSTRExtra = nAbility;
        stats.m_nINT = nAbility;
        stats.m_nWIS = nAbility;
        stats.m_nDEX = nAbility;
        stats.m_nCON = nAbility;
        stats.m_nCHR = nAbility;
        stats.m_nLore = nAbility;
        stats.m_nReputation = nAbility;
    }

    CGameSprite m_sprite;
    CAIObjectType m_type;
    CDerivedStats m_old;
    CDerivedStats m_new;
    // Kept from construction so that the destructor deletes from the same table the sprite was
    // added to.
    CGameObjectArray* m_pArray;
    LONG m_id;
};

// Runs the rule queries group by group over the argument lists and collects broken rules as text.
// Many results are dropped on purpose of the loop alone: the call has to return for those
// arguments. Where a result has a known range or identity, it is checked and a failure goes
// through Broken.
class CSweep {
public:
    CSweep(const CRuleTables& rules, const SRuleSweepArgs& args)
        : m_rules(rules)
        , m_args(args)
    {
    }

    // The groups hand no results to each other. Texts and Companions change the game's
    // m_bExpansion for a while and write the old value back, so the groups after them run under
    // the setting the caller had.
    void Run()
    {
        Texts();
        Lists();
        Labels();
        Values();
        Levels();
        HitPoints();
        Abilities();
        Spells();
        Skills();
        Starts();
        Companions();
        Creatures();
    }

    // Read by RunRuleQuerySweep once Run is done. An empty list means that none of the checked
    // rules was broken.
    std::vector<std::string> m_aBroken;

private:
    void Broken(const std::string& sWhat)
    {
        // Entries after the fiftieth are dropped silently, so a list of exactly 50 may stand for
        // more failures. The cap keeps one broken rule, repeated over thousands of combinations,
        // from filling the report.
        if (m_aBroken.size() < 50) {
            m_aBroken.push_back(sWhat);
        }
    }

    // ---- queries without a creature ---------------------------------------------------------

    void Texts()
    {
        CString s;
        for (BYTE nRace : m_args.aRaces) {
            m_rules.GetRaceText(nRace, s);
        }
        for (BYTE nClass : m_args.aClasses) {
            for (DWORD nKit : m_args.aKits) {
                m_rules.GetClassText(nClass, nKit, s);
            }
        }
        for (BYTE nAlignment : ALIGNMENTS) {
            m_rules.GetAlignmentText(nAlignment, s);
        }
        for (BYTE nGender : m_args.aGenders) {
            m_rules.GetGenderText(nGender, s);
        }
        for (SHORT nReputation : m_args.aReputations) {
            m_rules.GetReputationStrRef(nReputation);
        }
        // The cast to BYTE folds the extremes together: -1 and INT_MAX both become 255, so with
        // the standard indices GetSoundSetEntry sees 255, 0 and 255, while the other queries get
        // the full INT.
        for (INT nIndex : m_args.aIndices) {
            m_rules.GetItemAbilityTooltip(CResRef("DMSWORD1"), nIndex);
            m_rules.GetItemAbilityTooltip(CResRef(), nIndex);
            m_rules.GetLoadingHint(nIndex);
            CString sEntry;
            m_rules.GetSoundSetEntry(sEntry, static_cast<BYTE>(nIndex));
        }
        m_rules.GetNumLoadingHints();
        // m_bExpansion belongs to the shared game object, so it is changed only when no other
        // sweep may be reading it.
        if (!m_args.bThreadSafe) {
            COmnGame& game = *g_pTavrelTessel->GetObjectGame();
            const BYTE bExpansion = game.m_bExpansion;
            // The hint queries above ran under the setting as found; this turns it over, 0 to 1
            // and anything else to 0, so that both sides are covered.
            game.m_bExpansion = bExpansion != 0 ? 0 : 1;
            m_rules.GetNumLoadingHints();
            for (INT nIndex : m_args.aIndices) {
                m_rules.GetLoadingHint(nIndex);
            }
            // Writes back the saved byte instead of turning the flag over again, since a value
            // such as 2 would otherwise come back as 1.
            game.m_bExpansion = bExpansion;
        }
        // Descriptions and titles without a creature (the creature form runs in Creatures).
        for (BYTE nClass : m_args.aClasses) {
            for (DWORD nKit : m_args.aKits) {
                // The two flag bits in their four combinations: neither, each alone, and both.
                for (DWORD nFlags : { 0u, 0x200u, 0x400u, 0x600u }) {
                    m_rules.GetClassDescription(nClass, nKit, nFlags, &s, nullptr);
                    m_rules.GetClassTitle(nClass, nKit, nFlags, &s, nullptr);
                }
            }
        }
    }

    void Lists()
    {
        // The list starts with the raw indices and grows by the id the rules return for each of
        // them. Three standard indices make six ids, so the queries below meet arbitrary numbers
        // as well as ids from the table lookup.
        std::vector<INT> aIds = m_args.aIndices;
        for (INT nIndex : m_args.aIndices) {
            aIds.push_back(m_rules.GetWeaponProfId(nIndex));
        }
        for (INT nId : aIds) {
            m_rules.GetWeaponProfStrRef(nId);
            m_rules.GetWeaponProfDescription(nId);
        }
        for (INT nIndex : m_args.aIndices) {
            // A plain cast would turn INT_MAX into -1 and merely repeat the first index. Mapping
            // it to SHRT_MAX tests row 32767, the top of the range, instead.
            const SHORT nRow = static_cast<SHORT>(nIndex == INT_MAX ? SHRT_MAX : nIndex);
            m_rules.GetHatedRaceStrRef(nRow);
            m_rules.GetHatedRaceId(nRow);
            m_rules.GetHatedRaceHelpStrRef(nRow);
        }
        for (BYTE nRace : m_args.aRaces) {
            m_rules.FindHatedRace(nRace);
        }
        // A value that no BYTE race from the list above can reach.
        m_rules.FindHatedRace(0xFFFF);
        for (WORD nRow : { 0, 1, 2, 0x7FFF, 0xFFFF }) {
            INT nFirst = 0;
            INT nSecond = 0;
            m_rules.GetContingencyCondition(&nFirst, &nSecond, nRow);
            m_rules.GetContingencyTarget(&nFirst, &nSecond, nRow);
        }
    }

    void Labels()
    {
        for (BYTE nClass : m_args.aClasses) {
            for (DWORD nKit : m_args.aKits) {
                DWORD nRow = 0;
                const BOOL bKitRow = m_rules.GetKitListRow(nClass, nKit, nRow);
                m_rules.GetEffectiveKit(nClass, nKit);
                m_rules.GetClassString(nClass, nKit);
                m_rules.GetClassStrRef(nClass, nKit);
                // GetClassColumn is asked only where a column can be expected: for the ids 1 to
                // 20, or for another id whose kit has a row in the kit list. Class 0 or 21 without
                // such a row is skipped.
                if ((nClass >= 1 && nClass <= 20) || bKitRow) {
                    m_rules.GetClassColumn(nClass, nKit);
                }
                for (BYTE nAlignment : ALIGNMENTS) {
                    m_rules.IsAlignmentAllowed(nClass, nAlignment, nKit);
                }
            }
        }
        for (INT nColumn : { -1, 0, 4, 7, 8, INT_MAX }) {
            // The large rows lie on both sides of the sign bit: 0x7FFFFFFF is the highest value
            // that stays positive as a signed 32-bit number, 0x80000000 the first that turns
            // negative, and 0xFFFFFFFF reads as -1.
            for (DWORD nRow : { 0u, 1u, 5u, 0xFFFFu, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu }) {
                m_rules.GetKitListCell(nColumn, nRow);
            }
        }
        for (BYTE nRace : m_args.aRaces) {
            m_rules.GetRaceString(nRace);
            for (DWORD nKit : m_args.aKits) {
                m_rules.IsKitAllowed(nKit, nRace);
            }
        }
        for (BYTE nAlignment : ALIGNMENTS) {
            m_rules.GetAlignmentString(nAlignment);
            for (DWORD nExclusion : { 0u, 0x15u, 0xFFFFFFFFu }) {
                m_rules.IsUsableByAlignment(nExclusion, nAlignment);
            }
        }
        for (SHORT nReputation : m_args.aReputations) {
            m_rules.GetReputationString(nReputation);
            m_rules.GetPowerString(nReputation);
        }
    }

    void Values()
    {
        for (BYTE nAlignment : ALIGNMENTS) {
            m_rules.GetStartingReputation(nAlignment);
        }
        for (BYTE nA : m_args.aAbilities) {
            for (BYTE nB : m_args.aAbilities) {
                m_rules.GetLoreBonus(nA, nB);
            }
            for (SHORT nReputation : m_args.aReputations) {
                for (DWORD nPrice : { 0u, 250u, 0x7FFFFFFFu, 0xFFFFFFFFu }) {
                    // The query adjusts the price in place, so each call gets its own variable
                    // that starts from the listed price.
                    DWORD n = nPrice;
                    m_rules.AdjustStorePrice(nA, nReputation, &n);
                }
            }
            INT a = 0;
            INT b = 0;
            INT c = 0;
            m_rules.GetIntoxicationModifiers(nA, &a, &b, &c);
        }
        for (BYTE nClass : m_args.aClasses) {
            // This loop grows with the cube of the class list. The 22 standard classes give 22 x
            // 22 x 22 = 10648 combinations, each asked twice, which matters when classes are
            // added.
            for (BYTE nFirst : m_args.aClasses) {
                for (BYTE nSecond : m_args.aClasses) {
                    m_rules.GetNumQuickWeaponSlots(nClass, nFirst, nSecond, FALSE);
                    m_rules.GetNumQuickWeaponSlots(nClass, nFirst, nSecond, TRUE);
                }
            }
            for (BYTE nTo : m_args.aClasses) {
                for (DWORD nKit : m_args.aKits) {
                    m_rules.IsDualClassAllowed(nClass, nTo, nKit);
                }
            }
        }
        // Three kinds of item: none at all, one made from a resource name, and one that was only
        // default-constructed.
        m_rules.GetItemExclusion(nullptr);
        CItem item(CResRef("DMSWORD1"), 1, 1, 1, 0, 0);
        m_rules.GetItemExclusion(&item);
        CItem none;
        m_rules.GetItemExclusion(&none);
        // The random-treasure placeholders of items: whatever the RND tables hold, the name that
        // comes out has no count part left.
        for (const char* szName : { "RNDEQU01", "RNDEQU05", "RNDEQU0", "RNDTRE02", "RNDMAG09", "RNDWEP01",
                 "rndscr03", "RNDEQU1X", "*", "45", "ARROW01*300", "RNDSCR" }) {
            WORD nCount = 0;
            const CString sName = CItem::ResolveRandomItem(szName, nCount, &m_rules);
            // The input ARROW01*300 has a count behind the star and the input * is nothing but a
            // star; neither may leave a star in the result.
            if (sName.Find('*') >= 0) {
                Broken(std::string("a placeholder resolves to a name with a count: ") + static_cast<LPCTSTR>(sName));
            }
        }
        for (DWORD nKit : m_args.aKits) {
            // Both halves of the kit word are tried as a 16-bit kit. For 0x80000000 these are 0
            // and 0x8000, for 0x4005 they are 0x4005 and 0.
            m_rules.GetKitSchool(static_cast<WORD>(nKit));
            m_rules.GetKitSchool(static_cast<WORD>(nKit >> 16));
        }
    }

    void Levels()
    {
        for (BYTE nFirst : m_args.aClasses) {
            for (BYTE nSecond : m_args.aClasses) {
                BYTE nCombined = 0xEE;
                m_rules.GetCombinedClass(nFirst, nSecond, &nCombined);
            }
        }
        for (BYTE nClass : m_args.aClasses) {
            for (DWORD nKit : m_args.aKits) {
                BYTE b[6];
                INT n[6];
                m_rules.GetDualClassScoreRequirements(nClass, nKit, &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]);
                m_rules.GetDualClassDestRequirements(nClass, nKit, &n[0], &n[1], &n[2], &n[3], &n[4], &n[5]);
            }
            // The pairs include equal levels and falling ones, such as from 255 to 0, so the query
            // has to return for a level loss too.
            for (BYTE nOld : m_args.aLevels) {
                for (BYTE nNew : m_args.aLevels) {
                    m_rules.GetClassProficiencySlotsGained(nClass, nOld, nNew);
                }
            }
            for (BYTE nLevel : m_args.aLevels) {
                m_rules.GetXPForLevelByLabel(CString(CRuleTables::GetClassLabel(nClass)), nLevel);
                // The query by label above runs for all listed ids, also those outside 1 to 20.
                // The query by class id is asked for single classes only.
                if (IsSingleClass(nClass)) {
                    m_rules.GetXPForLevel(nClass, nLevel);
                }
            }
        }
        for (BYTE nLevel : m_args.aLevels) {
            m_rules.GetXPForLevelByLabel(CString(""), nLevel);
            m_rules.GetXPForLevelByLabel(CString("*"), nLevel);
        }
    }

    void HitPoints()
    {
        const INT aValues[] = { -1, 0, 1, 255, INT_MAX, INT_MIN };
        for (INT nSides : aValues) {
            // Sides and count take the extremes together, so INT_MAX meets INT_MAX, and negative
            // counts and sides are passed as well. Each bonus value fills all the remaining
            // arguments of a call.
            for (INT nCount : aValues) {
                for (INT nBonus : { -1, 0, INT_MAX }) {
                    m_rules.RollDice(nSides, nCount, nBonus, nBonus);
                    m_rules.RollHitDice(nSides, nCount, nBonus, nBonus, nBonus);
                }
            }
        }
        const C2DArray* aTables[] = { &m_rules.m_tHPWar, &m_rules.m_tHPWiz, &m_rules.m_tHPPrs, &m_rules.m_tHPRog,
            &m_rules.m_tHPMONK };
        // Each level span of each hit-point table, the divisor and the other numbers changing
        // with the span.
        const INT aDivisors[] = { -1, 0, 2 };
        const INT aNumbers[] = { INT_MAX, -1, 0 };
        for (const C2DArray* pTable : aTables) {
            // Counts the level pairs of one table and starts again at 0 for the next. The divisor
            // changes with each pair and the value with every third: n = 4 gives divisor 0 and
            // value -1. With three levels there are nine pairs, so each of the nine combinations
            // occurs once per table.
            int n = 0;
            for (BYTE nOld : m_args.aLevels) {
                for (BYTE nNew : m_args.aLevels) {
                    const INT nDivisor = aDivisors[n % 3];
                    const INT nValue = aNumbers[(n / 3) % 3];
                    // The same span is asked twice, first with both switches on and their values
                    // given, then with both off and zeros in place of the values.
                    m_rules.GetHitPointsForLevels(*pTable, nOld, nNew, nValue, nDivisor, TRUE, nValue, TRUE, nValue);
                    m_rules.GetHitPointsForLevels(*pTable, nOld, nNew, nValue, nDivisor, FALSE, 0, FALSE, 0);
                    n++;
                }
            }
        }
        for (BYTE nAbility : m_args.aAbilities) {
            m_rules.GetConFatigueBonus(nAbility);
            for (BYTE nClass : m_args.aClasses) {
                INT nBonus = 0;
                INT nMinRoll = 0;
                m_rules.GetConHPBonusEntry(nClass, nAbility, &nBonus, &nMinRoll);
            }
        }
    }

    void Abilities()
    {
        for (INT nLevel : m_args.aSpellLevels) {
            for (INT nIndex : m_args.aIndices) {
                // Both arguments are cut to a BYTE, so the indices -1 and INT_MAX arrive as 255.
                m_rules.GetAutoPickSpell(static_cast<BYTE>(nLevel), static_cast<BYTE>(nIndex));
            }
        }
        for (BYTE nClass : m_args.aClasses) {
            CString sName;
            m_rules.GetLevelUpTableNameForLabel(CString(CRuleTables::GetClassLabel(nClass)), sName);
            for (DWORD nKit : m_args.aKits) {
                DWORD nRow = 0;
                // The guard keeps the query to a single class or to a kit with a row in the kit
                // list; other combinations are not asked.
                if (HasAbilityTable(nClass) || m_rules.GetKitListRow(nClass, nKit, nRow)) {
                    const C2DArray* pTable = m_rules.GetClassAbilityTable(nClass, nKit);
                    // Null is an accepted answer. A pointer that is not null has to point at a
                    // table owned by these very rules, because the caller gets no sign that it
                    // should free it.
                    if (pTable != nullptr && !IsMember(pTable)) {
                        Broken("GetClassAbilityTable(" + std::to_string(nClass) + ", " + std::to_string(nKit)
                            + ") is not a table of the set");
                    }
                }
            }
        }
        CString sName;
        m_rules.GetLevelUpTableNameForLabel(CString("*"), sName);
        m_rules.GetLevelUpTableNameForLabel(CString(""), sName);
    }

    // Compares addresses and not contents, so a copy with the same cells does not count as a
    // member. The named tables are searched first, through their member pointers, then the ability
    // tables of the kits.
    BOOL IsMember(const C2DArray* pTable) const
    {
        for (const CRuleTables::SLoadEntry& entry : CRuleTables::TABLE_NAMES) {
            // An entry may have no member behind it. The test for null has to come first, since
            // applying a null member pointer to an object is undefined.
            if (entry.pTable != nullptr && &(m_rules.*entry.pTable) == pTable) {
                return TRUE;
            }
        }
        for (const C2DArray* pKitTable : m_rules.m_pKitAbilityTables) {
            // The caller passes no null pointer, so an empty kit slot cannot be taken for a match.
            if (pKitTable == pTable) {
                return TRUE;
            }
        }
        return FALSE;
    }

    void Spells()
    {
        for (INT nLevel : m_args.aSpellLevels) {
            // Only the spell level is kept within the range of the class group. The index still
            // goes in unfiltered, so -1 and INT_MAX reach the name queries at valid levels.
            const BOOL bPriest = nLevel > 0 && nLevel <= PRIEST_SPELL_LEVELS;
            const BOOL bMage = nLevel > 0 && nLevel <= MAGE_SPELL_LEVELS;
            for (INT nIndex : m_args.aIndices) {
                CResRef name;
                if (bPriest) {
                    m_rules.GetPriestSpellResRef(&name, nLevel, nIndex);
                }
                if (bMage) {
                    m_rules.GetMageSpellResRef(&name, nLevel, nIndex);
                }
            }
            if (bPriest) {
                m_rules.GetNumPriestSpells(nLevel);
            }
            if (bMage) {
                m_rules.GetNumMageSpells(nLevel);
            }
        }
    }

    void Skills()
    {
        for (BYTE nLevel : m_args.aLevels) {
            BYTE nValue = 0;
            m_rules.GetBardPickPockets(nLevel, &nValue);
            m_rules.GetRangerStealth(nLevel, &nValue);
        }
    }

    // The proficiency ids the weapon table knows (GetMaxWeaponProficiency asserts on others).
    std::vector<INT> KnownProficiencies() const
    {
        std::vector<INT> aIds;
        const C2DArray& table = m_rules.m_tWeapProf;
        // Takes the first cell of at most four rows, which bounds the work done for each creature
        // and level pair. An empty table gives an empty list, and the proficiency query is then
        // not asked at all.
        for (int y = 0; y < table.GetHeight() && aIds.size() < 4; y++) {
            aIds.push_back(CRuleTables::CellInt(table.GetAtPoint(CPoint(0, y))));
        }
        return aIds;
    }

    void Starts()
    {
        CResRef area;
        POINT pt = { 0, 0 };
        m_rules.GetStartArea(&area, &pt);
        m_rules.GetStartAreaTutorial(&area, &pt);
        m_rules.GetStartAreaMultiplayer(&area, &pt);
        for (INT nSlot = 0; nSlot < START_SLOTS; nSlot++) {
            m_rules.GetStartPoint(nSlot);
            m_rules.GetStartPointTutorial(nSlot);
            m_rules.GetStartPointMultiplayer(nSlot);
        }
        // The switch walk over the first, a middle and the last race.
        const std::vector<BYTE>& aRaces = m_args.aRaces;
        // The test for an empty list is needed because front and back are undefined on one. The
        // eleven standard races give 0, 5 and 255; a list with a single race gives that race three
        // times.
        const std::vector<BYTE> aSwitchRaces = aRaces.empty()
            ? std::vector<BYTE>()
            : std::vector<BYTE> { aRaces.front(), aRaces[aRaces.size() / 2], aRaces.back() };
        for (const std::string& sTable : m_args.aSwitchTables) {
            const CResRef table(sTable.c_str());
            for (BYTE nRace : aSwitchRaces) {
                for (BYTE nClass : m_args.aClasses) {
                    for (WORD nReputation : { 0, 9, 10, 0xFFFF }) {
                        CResRef picture;
                        // The returned list belongs to the caller, and the unique_ptr frees it at
                        // the end of each round.
                        std::unique_ptr<CDWordList> pList(
                            m_rules.ResolveSwitchTable(table, nRace, nClass, nReputation, &picture));
                        CPtrList bitmaps;
                        m_rules.ResolveSwitchBitmaps(table, nRace, nClass, nReputation, &picture, &bitmaps);
                        // The list holds plain pointers to CResRef objects and does not free them
                        // itself. They are taken out one by one and deleted with their real type,
                        // since deleting through a void pointer is undefined.
                        while (!bitmaps.IsEmpty()) {
                            delete static_cast<CResRef*>(bitmaps.RemoveHead());
                        }
                    }
                }
            }
        }
        for (BYTE nSet : { 0, 1, 2, 255 }) {
            for (INT nIndex : m_args.aIndices) {
                for (BYTE nGender : m_args.aGenders) {
                    m_rules.GetCharSoundValue(nSet, nIndex, nGender);
                }
            }
        }
        for (DWORD nAmount : { 0u, 1u, 20u, 50u, 0x7FFFFFFFu, 0xFFFFFFFFu }) {
            m_rules.GetDonationRumourChance(nAmount);
        }
        for (WORD nValue : { 0, 1, 0xFFFF }) {
            m_rules.GetBountyChance(nValue);
        }
        for (const char* szName : { "", "X", "*", "CUSTOM", "averyveryverylongscriptname" }) {
            CString sTitle;
            CString sDescription;
            m_rules.GetScriptDescription(CString(szName), &sTitle, &sDescription);
            m_rules.GetMovieDescription(CString(szName), &sTitle);
            m_rules.GetSpellDescription(CString(szName), &sTitle);
        }
        for (INT nIndex : m_args.aIndices) {
            CString sText;
            m_rules.GetStatDescription(nIndex, &sText);
        }
    }

    // ---- queries on a creature ------------------------------------------------------------------

    // Companion files, sound environments and the expansion start equipment. A sound environment
    // found is within the mixer's limits; one not found leaves the outputs alone.
    void Companions()
    {
        const BYTE bExpansion = g_pTavrelTessel->GetObjectGame()->m_bExpansion;
        // Two rounds, one per expansion setting. With bThreadSafe the flag is not written, and
        // both rounds run under the setting found.
        for (BYTE bFlag : { 0, 1 }) {
            if (!m_args.bThreadSafe) {
                g_pTavrelTessel->GetObjectGame()->m_bExpansion = bFlag;
            }
            for (const char* szName : { "DMNPC", "", "0", "*", "NOSUCH", "SWITCH" }) {
                const CString sName(szName);
                m_rules.GetPostDialogFile(sName);
                m_rules.GetJoinDialogFile(sName);
                m_rules.GetDreamScriptFile(sName);
                m_rules.GetInteractionDialogFile(sName);
                // The value -7 lies outside all the accepted ranges, so it serves two checks: an
                // output left unwritten on success is reported as out of limits, and one written
                // on failure is noticed because it is no longer -7.
                INT nEnvironment = -7;
                FLOAT f[4] = { -7.0f, -7.0f, -7.0f, -7.0f };
                if (m_rules.GetSoundEnvironment(sName, &nEnvironment, &f[0], &f[1], &f[2], &f[3])) {
                    // The ranges are written as a negated "inside" test so that a NaN counts as
                    // outside. Comparisons with NaN are false, and a test of the form f < 0 || f >
                    // 1 would let it pass.
                    if (nEnvironment < 0 || nEnvironment > 25 || !(f[0] >= 0.0f && f[0] <= 1.0f)
                        || !(f[1] >= 0.1f && f[1] <= 100.0f) || !(f[2] >= 0.0f && f[2] <= 1.0f)
                        || !(f[3] >= 0.0f && f[3] <= 1.0f)) {
                        Broken(std::string("a sound environment outside the limits: ") + szName);
                    }
                } else if (nEnvironment != -7 || f[0] != -7.0f || f[1] != -7.0f || f[2] != -7.0f
                    || f[3] != -7.0f) {
                    Broken(std::string("a sound environment not found changed its outputs: ") + szName);
                }
            }
            if (m_rules.GetNPCLevelTable().GetHeight() < 0) {
                Broken("a companion level table of negative height");
            }
        }
        // The rest changes the party and the list of global creatures, which are shared, so a
        // sweep that may run beside others stops at this point. It has not written the flag and
        // has nothing to restore.
        if (m_args.bThreadSafe) {
            return;
        }
        // Put back before the equipment part, which therefore runs under the caller's setting and
        // not under the 1 left by the last round.
        g_pTavrelTessel->GetObjectGame()->m_bExpansion = bExpansion;
        // The start equipment of a party member of each class (1-20, the ids with a proficiency
        // column) and kit, from its own column and from the common one.
        for (BYTE nClass : m_args.aClasses) {
            if (nClass < 1 || nClass > 20) {
                continue;
            }
            const std::vector<BYTE> aBlank = CreHeaderBuilder().WholeFile();
            for (DWORD nKit : m_args.aKits) {
                // A new sprite for each kit, so that equipment given in one round is not carried
                // into the next.
                CGameSprite member(aBlank.data(), static_cast<LONG>(aBlank.size()));
                member.m_typeAI.m_class = nClass;
                member.SetKit(nKit);
                COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
                // The member has to be in the party while the equipment is given, and has to leave
                // it before the end of the round, when the sprite is destroyed and its id no
                // longer names anything.
                pGame->AddCharacterToParty(member.m_id, -1);
                m_rules.GiveExpansionStartEquipment(&member, FALSE);
                m_rules.GiveExpansionStartEquipment(&member, TRUE);
                BOOL bOverflow = FALSE;
                pGame->RemoveCharacterFromParty(member.m_id, &bOverflow);
                // Empties the whole list and not just what this round added, so a caller must not
                // rely on entries it had there before the sweep.
                pGame->m_lstGlobalCreatures.RemoveAll();
            }
        }
    }

    // The creature of every class id and kit word: with the first kit words (nFullPairKits)
    // through every (old level, new level) pair, with the others through as many pairs as there
    // are levels, each level once as the old and once as the new one; the abilities change with the pair. The two-class ids also run
    // dual-classed in both directions through the three pairs.
    void Creatures()
    {
        const std::vector<INT> aProficiencies = KnownProficiencies();
        // With the three standard levels this holds nine pairs, falling and equal ones included.
        // Its size grows with the square of the level list.
        std::vector<std::pair<BYTE, BYTE>> aAllPairs;
        for (BYTE nOld : m_args.aLevels) {
            for (BYTE nNew : m_args.aLevels) {
                aAllPairs.emplace_back(nOld, nNew);
            }
        }
        std::vector<std::pair<BYTE, BYTE>> aFewPairs;
        const size_t nLevels = m_args.aLevels.size();
        // Walks the levels as a ring: 0, 1, 255 give (0, 1), (1, 255) and (255, 0). The remainder
        // closes the ring, so the last level is also used as an old one.
        for (size_t i = 0; i < nLevels; i++) {
            aFewPairs.emplace_back(m_args.aLevels[i], m_args.aLevels[(i + 1) % nLevels]);
        }
        for (BYTE nClass : m_args.aClasses) {
            for (size_t k = 0; k < m_args.aKits.size(); k++) {
                const DWORD nKit = m_args.aKits[k];
                // Race, alignment and gender move along with class and kit instead of multiplying
                // the number of creatures. Class 7 with k = 3 gives 10, which picks race 255,
                // alignment 0x12 and gender 2 from the standard lists. The race and gender lists
                // must not be empty, or the remainder divides by zero.
                const BYTE nRace = m_args.aRaces[(nClass + k) % m_args.aRaces.size()];
                const BYTE nAlignment = ALIGNMENTS[(nClass + k) % 9];
                const BYTE nGender = m_args.aGenders[(nClass + k) % m_args.aGenders.size()];
                CSweepCreature creature(nClass, nKit, nRace, nAlignment, nGender);
                // The plain form runs first because SetDual changes the sprite, and the same
                // creature is used again for the dual-classed passes. The two zeros mean "not
                // dual-classed".
                Creature(creature, nClass, nKit, k < m_args.nFullPairKits ? aAllPairs : aFewPairs, aProficiencies, 0, 0);
                // Dual-classed forms of the two-class ids, both directions.
                BYTE aComponents[3] = { 0, 0, 0 };
                // GetClassComponents returns the number of classes and fills the array. Exactly
                // two are required, so single classes and ids of three classes get no dual-classed
                // form.
                if (nClass >= 1 && nClass <= 20 && CRuleTables::GetClassComponents(nClass, aComponents) == 2) {
                    // The first round makes component 0 the current class and component 1 the
                    // former one; the second round swaps them.
                    for (int i = 0; i < 2; i++) {
                        Creature(creature, nClass, nKit, aFewPairs, aProficiencies, aComponents[i],
                            aComponents[1 - i]);
                    }
                }
            }
        }
    }

    // Puts one creature through the level pairs. For each pair it brings the type, the two
    // statistics records and the sprite into step, then runs the queries; nCurrent 0 means the
    // creature is not dual-classed.
    void Creature(CSweepCreature& c, BYTE nClass, DWORD nKit, const std::vector<std::pair<BYTE, BYTE>>& aPairs,
        const std::vector<INT>& aProficiencies, BYTE nCurrent, BYTE nFormer)
    {
        const BOOL bDual = nCurrent != 0;
        for (size_t p = 0; p < aPairs.size(); p++) {
            const BYTE nOld = aPairs[p].first;
            const BYTE nNew = aPairs[p].second;
            // The ability follows the position of the pair. In the three short standard pairs it
            // is 0, 25 and 255; in the nine full pairs it goes with the new level, so new level 1
            // always comes with 25.
            const BYTE nAbility = m_args.aAbilities[p % m_args.aAbilities.size()];
            if (bDual) {
                // The new level goes to the current class and the old one to the former class.
                // This has to happen before the queries because it also refreshes the type they
                // use.
                c.SetDual(nCurrent, nFormer, nNew, nOld);
            }
            CSweepCreature::SetLevels(c.m_old, nOld, nOld, nOld);
            // The second level stays at the old value. The pair (1, 255) makes 1, 1, 1 before and
            // 255, 1, 255 after, so one class of a two-class creature can rise while the other
            // stands still.
            CSweepCreature::SetLevels(c.m_new, nNew, nOld, nNew);
            CSweepCreature::SetAbilities(c.m_old, nAbility);
            CSweepCreature::SetAbilities(c.m_new, nAbility);
            // Level 255 gets the highest experience a DWORD holds; other levels get 1000 points
            // each, so level 1 has 1000.
            c.m_new.m_nXP = nNew == 255 ? 0xFFFFFFFFu : nNew * 1000u;
            c.m_new.m_nKit = nKit;
            c.m_sprite.m_tempStats = c.m_new;
            c.m_sprite.SetKit(nKit);
            c.m_sprite.m_derivedStats = c.m_new;
            // Ready only when both levels are equal, so queries on the sprite meet both states.
            // The short standard pairs hold no equal levels and run with FALSE throughout.
            c.m_sprite.m_bStatsReady = nOld == nNew;
            CreatureQueries(c, nClass, nKit, nAbility, aProficiencies, bDual, nCurrent, nFormer);
        }
    }

    // Asks the queries that need a type, statistics or a sprite. It expects Creature to have
    // prepared all three for the current pair, and it leaves c.m_new to be read again by each
    // later group of queries.
    void CreatureQueries(CSweepCreature& c, BYTE nClass, DWORD nKit, BYTE nAbility,
        const std::vector<INT>& aProficiencies, BOOL bDual, BYTE nCurrent, BYTE nFormer)
    {
        const CAIObjectType& type = c.m_type;
        CDerivedStats& stats = c.m_new;
        const std::string sWhich = "class " + std::to_string(nClass) + " kit " + std::to_string(nKit)
            + (bDual ? " dual" : "");

        // Values.
        m_rules.GetXPCap(type);
        m_rules.GetLore(type, stats);
        m_rules.GetRaiseDeadCost(type, stats);
        m_rules.GetLearnSpellChance(stats);
        m_rules.GetMaxKnownSpells(stats);

        // Levels.
        if (IsSingleClass(nClass) || IsMultiClass(nClass)) {
            // The ability count is asked only outside thread-safe sweeps. It is one of the results
            // checked: 0 to 24, also when the new level is below the old one.
            if (!m_args.bThreadSafe) {
                const INT nCount = m_rules.GetNumLevelUpAbilities(type, c.m_old, c.m_new);
                if (nCount < 0 || nCount > 24) {
                    Broken("GetNumLevelUpAbilities " + sWhich + " = " + std::to_string(nCount));
                }
            }
            m_rules.GetProficiencySlotsGained(type, c.m_old, c.m_new, FALSE);
            m_rules.GetProficiencySlotsGained(type, c.m_old, c.m_new, TRUE);
        }
        {
            // The query writes levels into the record it is given. A copy keeps c.m_new unchanged
            // for the queries further down.
            CDerivedStats updated = stats;
            m_rules.UpdateClassLevels(type, updated);
            BYTE aComponents[3] = { 0, 0, 0 };
            const int nComponents = CRuleTables::GetClassComponents(nClass, aComponents);
            if (nClass >= 1 && nClass <= 20) {
                for (int i = 0; i < nComponents; i++) {
                    // Each component starts from a fresh copy, so the update for one class does
                    // not show in the next.
                    CDerivedStats one = stats;
                    // A creature that is not dual-classed names its own class id as both the
                    // current and the former class.
                    const BYTE nCur = bDual ? nCurrent : nClass;
                    const BYTE nFor = bDual ? nFormer : nClass;
                    m_rules.UpdateClassLevel(nClass, aComponents[i], nCur, nFor, one);
                }
            }
        }

        // Hit points.
        for (BYTE nConstitution : m_args.aAbilities) {
            // The constitution is passed on its own and runs through all the listed abilities,
            // independent of the score stored in the statistics.
            m_rules.GetHitPointsGained(type, c.m_old, c.m_new, nConstitution);
            m_rules.GetConHPBonus(type, stats, nConstitution);
        }
        if (nClass >= 1 && nClass <= 20) {
            BYTE aComponents[3] = { 0, 0, 0 };
            const int nComponents = CRuleTables::GetClassComponents(nClass, aComponents);
            for (int i = 0; i < nComponents; i++) {
                for (INT nDivisor : { 0, 3 }) {
                    m_rules.GetClassHitPointsGained(nClass, aComponents[i], c.m_old, c.m_new, nAbility, nDivisor);
                }
                for (const char* szLabel : SAVE_LABELS) {
                    m_rules.GetClassSavingThrow(nClass, aComponents[i], stats, CString(szLabel));
                }
                m_rules.GetClassTHAC0(nClass, aComponents[i], stats);
            }
        }
        m_rules.GetStartingGold(&c.m_sprite);

        // Combat.
        for (const char* szLabel : SAVE_LABELS) {
            const INT nSave = m_rules.GetSavingThrow(type, stats, nAbility, CString(szLabel));
            // The range has to hold for the odd labels too, and for statistics at the extremes,
            // such as level 255 with all scores at 255.
            if (nSave < 0 || nSave > 20) {
                Broken("GetSavingThrow " + sWhich + " " + szLabel + " = " + std::to_string(nSave));
            }
        }
        m_rules.GetTHAC0(type, stats);
        m_rules.GetBackstabMultiplier(type, stats, nKit);
        m_rules.GetLayOnHandsAmount(type, stats);

        // Spells.
        for (INT nLevel : m_args.aSpellLevels) {
            INT nWisdomBonus = 0;
            m_rules.GetMaxPriestSpells(type, stats, nLevel, &nWisdomBonus);
            // Level 0 goes to the priest query but is held back from the mage query. Levels above
            // the spell ranges, such as 10, go to both.
            if (nLevel > 0) {
                m_rules.GetMaxMageSpells(type, stats, nKit, nLevel);
            }
        }

        // Skills.
        {
            BYTE b[7];
            INT n[7];
            m_rules.GetBaseThiefSkills(type, stats, &b[0], &b[1], &b[2], &b[3], &b[4], &b[5], &b[6]);
            m_rules.GetThiefSkillBonuses(type, stats, &n[0], &n[1], &n[2], &n[3], &n[4], &n[5], &n[6]);
            // The bonuses are added in place to WORD values. Starting from 0xFFFF, any positive
            // bonus would pass the top of the type.
            for (WORD nStart : { 0, 10, 0xFFFF }) {
                WORD w[7] = { nStart, nStart, nStart, nStart, nStart, nStart, nStart };
                m_rules.AddThiefSkillBonuses(type, stats, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5], &w[6]);
            }
        }
        // The proficiency columns exist for class ids 1-20 only (GetClassColumn).
        for (INT nProficiency : nClass >= 1 && nClass <= 20 ? aProficiencies : std::vector<INT>()) {
            const BYTE nCur = bDual ? nCurrent : nClass;
            const BYTE nFor = bDual ? nFormer : nClass;
            m_rules.GetMaxWeaponProficiency(nClass, nCur, nFor, FALSE, nProficiency, nKit);
            m_rules.GetMaxWeaponProficiency(nClass, nCur, nFor, TRUE, nProficiency, nKit);
        }

        // Abilities and texts on the creature.
        CString sName;
        m_rules.GetLevelUpTableName(&c.m_sprite, sName);
        CLevelUpAbilityList* pList = m_rules.GetLevelUpAbilities(&c.m_sprite);
        // Null is an accepted answer. Otherwise the list belongs to the caller, who empties it
        // before deleting the list object itself.
        if (pList != nullptr) {
            pList->DeleteAll();
            delete pList;
        }
        CString sText;
        // The same two queries as in Texts, this time with a sprite in place of the null pointer.
        m_rules.GetClassDescription(nClass, nKit, 0, &sText, &c.m_sprite);
        m_rules.GetClassTitle(nClass, nKit, 0x600, &sText, &c.m_sprite);
    }

    // Both members are references, so the rules and the arguments have to outlive the sweep.
    const CRuleTables& m_rules;
    const SRuleSweepArgs& m_args;
};

} // namespace

// Builds lists from edge values with a few ordinary ones between. It sets the lists only;
// bThreadSafe and nFullPairKits keep the values their declaration gives them.
SRuleSweepArgs SRuleSweepArgs::Standard()
{
    SRuleSweepArgs args;
    // Includes 0 and 21, the ids just outside the range 1 to 20.
    for (int n = 0; n <= 21; n++) {
        args.aClasses.push_back(static_cast<BYTE>(n));
    }
    // 0x4000 | 0xFFFF equals 0xFFFF, a low word with all bits set. The last two values fill the
    // high word, with its top bit alone and with all bits.
    args.aKits = { 0, 0x4000, 0x4005, 0x4000 | 0xFFFF, 0x80000000u, 0xFFFFFFFFu };
    args.aLevels = { 0, 1, 255 };
    args.aAbilities = { 0, 25, 255 };
    args.aReputations = { -1, 0, 9, 10, 32767 };
    // Runs from 0 to 10 so that both ends of the mage range, 1 to 9, are passed by one.
    for (int n = 0; n <= 10; n++) {
        args.aSpellLevels.push_back(n);
    }
    args.aIndices = { -1, 0, INT_MAX };
    args.aRaces = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 153, 255 };
    args.aGenders = { 0, 1, 2, 3 };
    args.aSwitchTables = { "SWITCH", "NOSUCH" };
    return args;
}

std::vector<std::string> RunRuleQuerySweep(const CRuleTables& rules, const SRuleSweepArgs& args)
{
    // The character screen is an engine: building one touches the application's shared engine
    // state, so a sweep that may run beside others (bThreadSafe) builds none.
    const BOOL bSetScreen = !args.bThreadSafe && g_pTavrelTessel->m_pEngineCharacter == nullptr;
    std::unique_ptr<CScreenCharacter> pScreen;
    if (bSetScreen) {
        pScreen = std::make_unique<CScreenCharacter>();
        g_pTavrelTessel->m_pEngineCharacter = pScreen.get();
    }
    CSweep sweep(rules, args);
    sweep.Run();
    if (bSetScreen) {
        // The pointer is cleared while pScreen still owns the screen. The screen is destroyed on
        // return, and the shared pointer would otherwise be left dangling.
        g_pTavrelTessel->m_pEngineCharacter = nullptr;
    }
    return sweep.m_aBroken;
}

// Builds the text of a 2DA table in which the default and all cells are sValue, so a lookup gives
// the same value whichever row or column it finds, or when it finds none. The value must hold no
// white space, because the cells are separated by it.
std::string RuleSweepUniformTable(const std::string& sValue)
{
    std::vector<std::string> aColumns;
    std::vector<std::string> aRows;
    // The numbers 0 to 15 label both columns and rows, for lookups that go by level, score or
    // index instead of by name.
    for (int n = 0; n <= 15; n++) {
        aColumns.push_back(std::to_string(n));
        aRows.push_back(std::to_string(n));
    }
    for (const char* sz : { "VALUE", "STRREF", "FIRST_LEVEL", "RATE", "CHANGE_LEVEL", "NEW_RATE", "SIDES", "ROLLS",
             "MODIFIER", "MULTIPLIER", "WARRIOR", "OTHER", "MIN_ROLL", "DEATH", "WANDS", "POLY", "BREATH", "SPELL",
             "ABBREV", "L_G", "N_N", "C_E", "MAGE", "FIGHTER", "THIEF", "BMP", "TITLE", "START_AREA" }) {
        aColumns.push_back(sz);
    }
    for (int n = 1; n <= 20; n++) {
        // The labels come from the rules themselves, so the rows match the names by which the
        // class queries search.
        aRows.push_back(CRuleTables::GetClassLabel(static_cast<BYTE>(n)));
    }
    for (const char* sz : { "HUMAN", "ELF", "DWARF", "GNOME", "L_G", "N_N", "C_E", "DEATH", "SPELL", "VALUE",
             "MULTI2FIGHTER", "MULTI3MAGE", "SWITCH", "DEFAULT", "BAD_POWER", "GOOD_POWER", "CUSTOM", "MALE",
             "FEMALE", "START_AREA", "START_XPOS", "START_YPOS", "*" }) {
        aRows.push_back(sz);
    }
    std::string sText = "2DA V1.0\n" + sValue + "\n";
    for (size_t i = 0; i < aColumns.size(); i++) {
        // The column line has no entry above the row labels, so it starts directly with the first
        // column and has one field less than the rows below it.
        sText += (i == 0 ? "" : " ") + aColumns[i];
    }
    sText += "\n";
    for (const std::string& sRow : aRows) {
        sText += sRow;
        // One cell per column, so that no row falls short of the column line.
        for (size_t i = 0; i < aColumns.size(); i++) {
            sText += " " + sValue;
        }
        sText += "\n";
    }
    return sText;
}

std::vector<std::string> RuleSweepExtraTables()
{
    // SWITCH is also the first of the switch tables in Standard. NOSUCH, the second one there, is
    // not in this list.
    return { "SWITCH", "LU0", "LU-1", "LU214748" };
}
