// CRuleTables: the game's set of rule tables: every 2DA table and the few identifier lists that
// the rules need, loaded once in a fixed order when the game object is built and kept for its
// life, plus the queries that turn table cells into rule values. It is the first member of the
// game object (COmnGame), so everything that reaches the game object reaches the rules.
//
// Loading: each table by its resource name through the resource manager, in the load order of
// TABLE_NAMES (the members below follow it, except that MxSplWIS and MxSplDru follow MxSplSRC,
// MONTHS comes before YEARS and LOADH25 is last); then one kit ability table for each KitList row
// from 1 (at most KIT_TABLES), named by the row's column 4. A missing table stays empty and
// answers its (empty) default value to every lookup; construction never fails.
//
// Reading cells: numbers are read with the rule-number readers (RuleNumbers.h): leading white
// space, an optional sign, decimal digits, saturating to 32 bits; a cell that holds no number
// leaves the value the query starts from. Out-of-range indices read the table's default value.
//
// Vocabulary: class ids 1-20 (labels CLASS_LABELS), kit words (bit 0x4000 with a KitList row
// number, or a single-bit kit of a base class), race ids 1-7 and 153, alignment codes 0x11-0x33.
//
// The expansion switch: where a query has a base-game and an expansion form, the game object's
// expansion flag chooses at each call (the "25" table, or the column whose label is the base label
// with "25" in front). Both forms are always loaded.
//
// Threads: built on the main thread with the game object, afterwards only read, without locks, by
// whichever thread runs the rules. Queries that set talk-table tokens do so through the talk
// table's locked token setter.
#pragma once

#include <vector>

#include "C2DArray.h"
#include "CAIIdList.h"
#include "CResRef.h"
#include "PlTypes.h"
#include "STR_RES.h"
#include "afx/CPoint.h"
#include "afx/CString.h"
#include "afx/CPtrList.h"

class CAIObjectType;
class CDerivedStats;
class CGameSprite;
class CItem;
class CDWordList;
class CLevelUpAbilityList;

class CRuleTables {
public:
    // At most this many kit ability tables exist.
    static constexpr int KIT_TABLES = 256;
    // The kit word that means "no kit".
    static constexpr DWORD KIT_NONE = 0x4000;

    // Game-time spans in ticks: 15 x 8 x 60 x 5 and 15 x 4 x 60 x 5.
    static const INT EIGHT_HOURS;
    static const INT FOUR_HOURS;

    // Builds every member empty, then loads the set.
    CRuleTables();
    // Deletes the kit ability tables, then the members go in reverse order.
    ~CRuleTables();

    CRuleTables(const CRuleTables&) = delete;
    CRuleTables& operator=(const CRuleTables&) = delete;

    // One load-order entry: the resource name and the member it fills (a table or an identifier
    // list with its direct-index flag).
    struct SLoadEntry {
        const CString* pName;
        C2DArray CRuleTables::*pTable;
        CAIIdList CRuleTables::*pList;
        BOOL bDirectArray;
    };
    static constexpr int TABLE_COUNT = 178;
    static const SLoadEntry TABLE_NAMES[TABLE_COUNT];

    // --- Shared helpers of the queries ---

    // The game object's expansion flag (the game object must exist: "pGame != NULL").
    static BOOL IsExpansion();
    // The talk table's text of a reference (tokens substituted); empty without a talk table.
    static void FetchText(STRREF strref, CString& sText);
    // Sets a talk-table token through the table's locked setter (nothing without a talk table).
    static void SetToken(const char* szName, const CString& sValue);
    // The number a cell starts with, or nStart when it holds none.
    static INT CellInt(const CString& sCell, INT nStart = 0);
    // The label of a class id 1-20 ("" for any other id).
    static const char* GetClassLabel(BYTE nClass);
    // The base classes a class id is made of (1 to 3 of them, in the order of the class's label);
    // 0 and ids above 20 count as a fighter. Returns the count.
    static int GetClassComponents(BYTE nClass, BYTE aComponents[3]);

    // --- Rule texts and text references, class titles and class descriptions.

    // The race's name text; "" for a race without one.
    void GetRaceText(BYTE nRace, CString& sText) const;
    // The class's name text (the kit word is not used); "" for a class id outside 1-20.
    void GetClassText(BYTE nClass, DWORD nKit, CString& sText) const;
    // The alignment's name text; any other code is a broken invariant.
    void GetAlignmentText(BYTE nAlignment, CString& sText) const;
    // The gender's name text (1 male, 2 female); any other value only warns and gives "".
    void GetGenderText(BYTE nGender, CString& sText) const;
    // RepTxt column 0 at the row index equal to the reputation.
    STRREF GetReputationStrRef(SHORT nReputation) const;
    // TOOLTIP at the column "ability + 1" and the row of the item's resource name.
    STRREF GetItemAbilityTooltip(const CResRef& item, INT nAbility) const;
    // CSOUND column 0 at row nIndex: a leading "!" is removed and gives TRUE, else FALSE.
    BOOL GetSoundSetEntry(CString& sEntry, BYTE nIndex) const;
    // Loading hint n: column 0 of LOADH25 (expansion) or LOADHINT.
    STRREF GetLoadingHint(INT n) const;
    // The row count of LOADH25 (expansion) or LOADHINT, minus 1.
    INT GetNumLoadingHints() const;

    // The class's description text (kit, flags 0x200 / 0x400 for the second paladin / ranger
    // texts, or the creature's own description reference). Sets the tokens "FIGHTERTYPE" and
    // "MAGESCHOOL" on the way.
    void GetClassDescription(BYTE nClass, DWORD nKit, DWORD nFlags, CString* pText,
        CGameSprite* pCreature) const;
    // The class's title text; the same steps as GetClassDescription with the title references.
    void GetClassTitle(BYTE nClass, DWORD nKit, DWORD nFlags, CString* pText,
        CGameSprite* pCreature) const;

private:
    // The steps GetClassDescription and GetClassTitle share (bTitle chooses the references).
    void GetClassDescriptionOrTitle(BYTE nClass, DWORD nKit, DWORD nFlags, CString* pText,
        CGameSprite* pCreature, BOOL bTitle) const;

public:

    // --- Weapon proficiency, hated race and contingency lists.

    // WeapProf column 0 (the proficiency id) at the row.
    INT GetWeaponProfId(INT nRow) const;
    // The name reference (column 1) of the first WeapProf row with the id; -1 for none or 0.
    STRREF GetWeaponProfStrRef(INT nProfId) const;
    // Sets the tokens "DOTS1" ... "DOTS5", then the description reference (column 2) of the
    // first WeapProf row with the id; -1 for none or 0.
    STRREF GetWeaponProfDescription(INT nProfId) const;
    // HateRace column 0 (name reference) at the row.
    STRREF GetHatedRaceStrRef(SHORT nRow) const;
    // HateRace column 1 (race id) at the row, as a byte.
    BYTE GetHatedRaceId(SHORT nRow) const;
    // HateRace column 2 (help reference) at the row.
    STRREF GetHatedRaceHelpStrRef(SHORT nRow) const;
    // The name reference of the first HateRace row holding the race id; -1 when none does
    // (race 0 matches before any row and reads the default value).
    STRREF FindHatedRace(WORD nRaceId) const;
    // ContCond columns 0 and 1 at the row into the outputs; TRUE when both are non-zero.
    BOOL GetContingencyCondition(INT* pFirst, INT* pSecond, WORD nRow) const;
    // ContTarg columns 0 and 1 at the row into the outputs; TRUE when both are non-zero.
    BOOL GetContingencyTarget(INT* pFirst, INT* pSecond, WORD nRow) const;

private:
    // The first WeapProf row whose id (column 0) is nProfId, or -1.
    INT FindWeaponProfRow(INT nProfId) const;
    // The non-zero number in column nColumn of a WeapProf row, or -1.
    STRREF GetWeaponProfRef(INT nProfId, INT nColumn) const;
    // Columns 0 and 1 of a two-number list at the row; TRUE when both are non-zero.
    static BOOL GetNumberPair(const C2DArray& table, INT* pFirst, INT* pSecond, WORD nRow);

public:

    // --- Class, kit, race and alignment labels.

    // The KitList rule. A kit word with bit 0x4000 and a row number n (the word without bit
    // 0x4000) other than 0 names KitList row n; it counts only when that row's column 7 reads as
    // nClass (a row number above 0x7FFFFFFF, or past the table, reads the default value). TRUE with
    // nRow = n when it counts; FALSE otherwise, and the word then counts as 0x4000 (no kit).
    BOOL GetKitListRow(BYTE nClass, DWORD nKit, DWORD& nRow) const;
    // The KitList cell at column nColumn of a row number taken from a kit word; rows above
    // 0x7FFFFFFF (and every row past the table) give the default value.
    const CString& GetKitListCell(INT nColumn, DWORD nRow) const;
    // The kit word a query goes on with: nKit, or 0x4000 when it names a KitList row that does not
    // belong to nClass (or names none).
    DWORD GetEffectiveKit(BYTE nClass, DWORD nKit) const;

    // The race's label ("HUMAN" ... "HALFORC"; 153 is "ELF"); "" for any other id.
    CString GetRaceString(BYTE nRace) const;
    // The alignment's label ("L_G" ... "C_E"); any other code is a broken invariant.
    CString GetAlignmentString(BYTE nAlignment) const;
    // The class's row/column label with its kit: a KitList kit of the class gives KitList column 0,
    // a single-bit kit of the class its kit label, anything else the class label; "" outside 1-20.
    CString GetClassString(BYTE nClass, DWORD nKit) const;
    // The talk-table reference of the class's (or kit's) name; -1 for a class id outside 1-20.
    STRREF GetClassStrRef(BYTE nClass, DWORD nKit) const;
    // The class's (or kit's) column in the proficiency tables; a class id outside 1-20 is a broken
    // invariant.
    INT GetClassColumn(BYTE nClass, DWORD nKit) const;
    // "BAD_REPUTATION" below 10 (taken as unsigned 16 bits), else "GOOD_REPUTATION".
    CString GetReputationString(SHORT nReputation) const;
    // "BAD_POWER" below 10 (taken as unsigned 16 bits), else "GOOD_POWER".
    CString GetPowerString(SHORT nReputation) const;
    // Whether a creature of the race may take the mage kit (the word compared whole).
    BOOL IsKitAllowed(DWORD nKit, BYTE nRace) const;
    // Alignmnt's cell (alignment label, class label with kit) read as a number: non-zero allows.
    BOOL IsAlignmentAllowed(BYTE nClass, BYTE nAlignment, DWORD nKit) const;
    // FALSE when one of the item's set exclusion bits covers the alignment, else TRUE.
    BOOL IsUsableByAlignment(DWORD nExclusion, BYTE nAlignment) const;

    // --- Single rule values of a creature.

    // repstart "VALUE" at the alignment's label; the low byte of the number.
    BYTE GetStartingReputation(BYTE nAlignment) const;
    // xpcap "VALUE" at the label of the creature's current class (its first class of
    // CAIObjectType::GetClasses); -1 for a class id outside 1-20.
    INT GetXPCap(const CAIObjectType& type) const;
    // The creature's lore from its class levels and the Lore rates (a blade bard's is halved),
    // 0 to 250.
    BYTE GetLore(const CAIObjectType& type, CDerivedStats& stats) const;
    // LoreBon "VALUE" at the decimal text of each ability score, added.
    INT GetLoreBonus(BYTE nAbilityA, BYTE nAbilityB) const;
    // *pPrice times the sum of REPMODST row 0 at column reputation - 1 and CHRMODST row 0 at column
    // charisma - 1, divided by 100: 0 for a negative sum, at most 0xFFFFFFFF.
    void AdjustStorePrice(BYTE nCharisma, SHORT nReputation, DWORD* pPrice) const;
    // RaisDead column 0 at row index (highest class level - 1); class 0 and ids above 20 count as
    // a fighter.
    INT GetRaiseDeadCost(const CAIObjectType& type, CDerivedStats& stats) const;
    // IntoxCON columns 0, 1 and 2 at row index constitution - 1 (the default value outside the
    // table); a null output is skipped.
    void GetIntoxicationModifiers(BYTE nConstitution, INT* pFirst, INT* pSecond, INT* pThird) const;
    // INTMOD column 1 at row index = intelligence (stat 38): the chance to learn a mage spell.
    INT GetLearnSpellChance(const CDerivedStats& stats) const;
    // INTMOD column 2 at row index = intelligence: the most mage spells known per level.
    INT GetMaxKnownSpells(const CDerivedStats& stats) const;
    // Quick-weapon slots: 4 for classes 0, 2 and above 20, 3 for 6, 12 and 20, else 2. A
    // dual-classed creature (first != second) is judged by its first class unless bIgnoreDual.
    BYTE GetNumQuickWeaponSlots(BYTE nClass, BYTE nFirstClass, BYTE nSecondClass, BOOL bIgnoreDual) const;
    // itemexcl "VALUE" at the item's resource name; 0 for no item.
    INT GetItemExclusion(const CItem* pItem) const;
    // The school of a mage kit from the low 16 bits of its word: 0x40 -> 1 ... 0x2000 -> 8,
    // 0x4000 -> 9, anything else 0.
    BYTE GetKitSchool(WORD nKit) const;
    // DualClas at the label of nFromClass with its kit: the column of nToClass read as a byte, or,
    // for nToClass 0, whether any of the columns of classes 2, 3, 1, 4, 11, 12, 19, 20 is non-zero.
    BOOL IsDualClassAllowed(BYTE nFromClass, BYTE nToClass, DWORD nKit) const;

private:
    // Helpers of the value, level and hit-point queries.
    // A 64-bit result brought into the 32-bit signed range.
    static INT SaturateToInt(LONGLONG nValue);
    // A float truncated toward zero into the 32-bit signed range (NaN gives 0).
    static INT SaturateFloatToInt(float fValue);
    // The decimal text of a number ("17").
    static CString DecimalLabel(INT nValue);

public:

    // --- Level-up rules, experience thresholds.

    // Level-up abilities to choose for the levels gained between the two records (LUNumAb), 0 to
    // 24. Stores the level-up ability range (1, or-ed with 0x20 for a multi-class mage part at
    // level 18 and 0x10 for a cleric or druid part at 14) into the character record screen.
    INT GetNumLevelUpAbilities(const CAIObjectType& type, CDerivedStats& oldStats, CDerivedStats& newStats) const;
    // New weapon-proficiency slots (Profs) for the levels gained: FIRST_LEVEL for a new character,
    // else new / RATE - old / RATE (0 for a RATE of 0). A dual-classed creature counts its current
    // class, or its former class with bFormerClass.
    INT GetProficiencySlotsGained(const CAIObjectType& type, CDerivedStats& oldStats, CDerivedStats& newStats,
        BOOL bFormerClass) const;
    // The same for the row of one class id between two given levels.
    INT GetClassProficiencySlotsGained(BYTE nClass, BYTE nOldLevel, BYTE nNewLevel) const;
    // Raises the level of one base class to the highest level whose XPLevel threshold the
    // experience that counts for it reaches (never past 255, never lowered).
    void UpdateClassLevel(BYTE nClass, BYTE nBaseClass, BYTE nCurrentClass, BYTE nFormerClass,
        CDerivedStats& stats) const;
    // Raises every class level of a creature (a dual-classed one: its current class only).
    void UpdateClassLevels(const CAIObjectType& type, CDerivedStats& stats) const;
    // The multi-class id two base classes form; FALSE (nothing written) for any other pair.
    BOOL GetCombinedClass(BYTE nFirstClass, BYTE nSecondClass, BYTE* pClass) const;
    // AbDCScRq's MIN_STR ... MIN_CHR of the class with its kit, each as a byte.
    void GetDualClassScoreRequirements(BYTE nClass, DWORD nKit, BYTE* pStr, BYTE* pDex, BYTE* pCon, BYTE* pInt,
        BYTE* pWis, BYTE* pChr) const;
    // AbDCDsRq's MIN_STR ... MIN_CHR of the class with its kit.
    void GetDualClassDestRequirements(BYTE nClass, DWORD nKit, INT* pStr, INT* pDex, INT* pCon, INT* pInt,
        INT* pWis, INT* pChr) const;

    // XPLevel at (the level's decimal text, the class label): the experience the level needs;
    // -1 marks the first level that cannot be reached.
    INT GetXPForLevelByLabel(const CString& sClassLabel, BYTE nLevel) const;
    // The same by single-class id (1-6, 11, 12, 19, 20); any other id is a broken invariant.
    INT GetXPForLevel(BYTE nClass, BYTE nLevel) const;

    // --- Hit points, constitution and dice.

    // Hit points the levels gained between the two records give (dice only). A new creature
    // divides its total by the number of classes, a level-up each class's rolls; a dual-classed
    // creature gains only for current-class levels above its former class's level.
    INT GetHitPointsGained(const CAIObjectType& type, CDerivedStats& oldStats, CDerivedStats& newStats,
        BYTE nConstitution) const;
    // The same for one base class of the creature (a barbarian rolls d12).
    INT GetClassHitPointsGained(BYTE nClass, BYTE nBaseClass, CDerivedStats& oldStats, CDerivedStats& newStats,
        INT nMinRoll, INT nDivisor) const;
    // The rolls of the table's rows old + 1 ... new, each divided by the divisor (<= 0 counts as 1)
    // and at least 1; sides and modifier replaced when asked.
    INT GetHitPointsForLevels(const C2DArray& table, BYTE nOldLevel, BYTE nNewLevel, INT nMinRoll, INT nDivisor,
        BOOL bSides, INT nSides, BOOL bModifier, INT nModifier) const;
    // One level's hit dice: every die at its maximum at level 1 or below or at a negative
    // difficulty multiplier, else the better of two rolls raised to the minimum roll; the modifier
    // only without dice. Sides <= 0 count as 8, dice counts as 0 to 255.
    INT RollHitDice(INT nSides, INT nRolls, INT nLevel, INT nMinRoll, INT nModifier) const;
    // HPCONBon at the constitution's row: the hit points per level of the class id's column
    // (WARRIOR or OTHER) and MIN_ROLL; a null output is skipped.
    void GetConHPBonusEntry(BYTE nClass, BYTE nConstitution, INT* pBonus, INT* pMinRoll) const;
    // The constitution bonus over the creature's current levels, counted up to the class's cap.
    INT GetConHPBonus(const CAIObjectType& type, CDerivedStats& stats, BYTE nConstitution) const;
    // HPCONBon column index 4 at row index constitution - 1.
    INT GetConFatigueBonus(BYTE nConstitution) const;
    // multiplier x the sum over count dice of (roll + bonus); 0 for sides <= 0, at most 255 dice.
    INT RollDice(INT nSides, INT nCount, INT nBonus, INT nMultiplier) const;
    // StrtGold's dice for the class of the creature's object type; 0 for no creature.
    INT GetStartingGold(CGameSprite* pSprite) const;

private:
    // The hit-point table of a base class.
    const C2DArray& GetHitPointTable(BYTE nBaseClass) const;
    // The level up to which the constitution bonus of a class id counts (9 or 10).
    static INT GetConBonusLevelCap(BYTE nClass);

public:

    // --- Class ability tables, level-up ability tables and automatic spell picks.
    // (CLevelUpAbilityList: CLevelUpAbilityList.h.)

    // The class ability table for a class id with its kit word. A KitList kit (0x4000 + n) whose
    // row n names this class gives kit ability table n (none for a row without one, above 256
    // included); any other KitList kit counts as no kit. Otherwise the CLAB table that the class
    // and its single-bit kit choose. Class 0, ids above 20 and the multi-class ids are a broken
    // invariant (assertion).
    const C2DArray* GetClassAbilityTable(BYTE nClass, DWORD nKit) const;
    // The name of the creature's level-up ability table: "LU" + the LUAbbr "ABBREV" of its class
    // label (with its kit word), empty when the abbreviation is "*".
    void GetLevelUpTableName(CGameSprite* pSprite, CString& sName) const;
    // The same from a class label given directly.
    void GetLevelUpTableNameForLabel(CString sLabel, CString& sName) const;
    // A new list of the creature's level-up abilities (rows of its LU table up to the first row
    // labelled "*"), or nullptr when there are none. The caller deletes the entries and the list.
    CLevelUpAbilityList* GetLevelUpAbilities(CGameSprite* pSprite) const;
    // The spell that SplAutoP picks: column nSpellLevel - 1 (0 for level 0, 8 above level 9),
    // row nIndex; the cell's first eight characters, upper case.
    CResRef GetAutoPickSpell(BYTE nSpellLevel, BYTE nIndex) const;

    // --- Saving throws, THAC0, backstab multiplier and lay on hands. A multi-class creature
    // takes its best (lowest) value; a dual-classed creature counts its former class only once
    // that class counts again (CAIObjectType::IsClass).

    // The save of one base class: its table (SaveWiz, SaveWar, SavePrs, SaveRog, SaveMONK) at
    // (its level, the save label); a paladin 2 less.
    INT GetClassSavingThrow(BYTE nClass, BYTE nBaseClass, CDerivedStats& stats,
        const CString& sSaveLabel) const;
    // The creature's save of the kind sSaveLabel ("DEATH", "WANDS", "POLY", "BREATH", "SPELL"),
    // less the constitution bonus of dwarves and halflings (SaveCnDH) or gnomes (SaveCnG),
    // clamped to 0-20.
    INT GetSavingThrow(const CAIObjectType& type, CDerivedStats& stats, BYTE nConstitution,
        const CString& sSaveLabel) const;
    // THAC0 of one base class: the THAC0 cell at (its level, its label).
    INT GetClassTHAC0(BYTE nClass, BYTE nBaseClass, CDerivedStats& stats) const;
    // The creature's THAC0 (no clamp).
    INT GetTHAC0(const CAIObjectType& type, CDerivedStats& stats) const;
    // The backstab multiplier of a thief (not a swashbuckler, kit 0x100000) by thief level; 0 for
    // anyone else.
    INT GetBackstabMultiplier(const CAIObjectType& type, CDerivedStats& stats, DWORD nKit) const;
    // Twice the warrior level for a single-class paladin (class id 6); 0 for every other class.
    INT GetLayOnHandsAmount(const CAIObjectType& type, CDerivedStats& stats) const;

private:
    // The value of GetClassSavingThrow or GetClassTHAC0 over the classes that count (sSaveLabel
    // null for THAC0).
    INT GetBestClassValue(const CAIObjectType& type, CDerivedStats& stats,
        const CString* pSaveLabel) const;

public:

    // --- Spell slots and spell resource names.

    // Priest spells of a level the creature may memorise (the best of its cleric or druid,
    // paladin and ranger tables), without the wisdom bonus, which goes to *pWisdomBonus; the
    // caller adds the two. An inquisitor paladin (kit bit 0x10) gets no paladin spells.
    INT GetMaxPriestSpells(const CAIObjectType& type, CDerivedStats& stats, INT nSpellLevel,
        INT* pWisdomBonus) const;
    // Mage spells of a level the creature may memorise (the best of its sorcerer, mage and bard
    // tables; a kit other than 0x4000 adds one to a non-zero sorcerer or mage count, but not for a
    // creature that dual-classed to mage). A level below 1 is a broken invariant.
    INT GetMaxMageSpells(const CAIObjectType& type, CDerivedStats& stats, DWORD nKit,
        INT nSpellLevel) const;
    // How many priest (levels 1-7) / mage (levels 1-9) spells the level has; any other level is a
    // broken invariant.
    INT GetNumPriestSpells(INT nSpellLevel) const;
    INT GetNumMageSpells(INT nSpellLevel) const;
    // The name of spell nIndex + 1 of the level: "SPPR" / "SPWI", the level, the number as two
    // digits; empty for an index outside 0-49. The level as in GetNumPriestSpells /
    // GetNumMageSpells.
    void GetPriestSpellResRef(CResRef* pName, INT nSpellLevel, INT nIndex) const;
    void GetMageSpellResRef(CResRef* pName, INT nSpellLevel, INT nIndex) const;

private:
    // The creature behind the object type is an inquisitor (kit bit 0x10); FALSE when the object
    // table cannot hand it out.
    static BOOL IsInquisitor(const CAIObjectType& type);

public:

    // --- Thief skills and weapon proficiency maxima. The seven skills are always in this order:
    // pick pockets, open locks, find traps, move silently, hide in shadows, detect illusion, set
    // traps.

    // The base values of the seven skills: all 0 (neither class nor race gives base points).
    void GetBaseThiefSkills(const CAIObjectType& type, CDerivedStats& stats, BYTE* pPickPockets,
        BYTE* pOpenLocks, BYTE* pFindTraps, BYTE* pMoveSilently, BYTE* pHideInShadows,
        BYTE* pDetectIllusion, BYTE* pSetTraps) const;
    // The bonus of each skill: SKillRac at the race's row + SkillDex at the dexterity's row + the
    // skill's effect statistic (179, 176, 178, 177, 180, 181, 182).
    void GetThiefSkillBonuses(const CAIObjectType& type, CDerivedStats& stats, INT* pPickPockets,
        INT* pOpenLocks, INT* pFindTraps, INT* pMoveSilently, INT* pHideInShadows,
        INT* pDetectIllusion, INT* pSetTraps) const;
    // Adds the bonuses to the seven values; a sum below 0 becomes 0 (no upper limit).
    void AddThiefSkillBonuses(const CAIObjectType& type, CDerivedStats& stats, WORD* pPickPockets,
        WORD* pOpenLocks, WORD* pFindTraps, WORD* pMoveSilently, WORD* pHideInShadows,
        WORD* pDetectIllusion, WORD* pSetTraps) const;
    // The bard's pick pockets (SkillBrd) and the ranger's move silently (SkillRng) at a level.
    void GetBardPickPockets(BYTE nLevel, BYTE* pValue) const;
    void GetRangerStealth(BYTE nLevel, BYTE* pValue) const;
    // The most proficiency points the class (with its kit) may put into a weapon proficiency
    // (WeapProf row whose column 0 holds the id, at the class's column). A dual-classed creature
    // gets its current class's column until its former class counts again, then the better of
    // both, but 0 where the combined class's column is 0. An unknown id is a broken invariant.
    WORD GetMaxWeaponProficiency(BYTE nClass, BYTE nCurrentClass, BYTE nFormerClass,
        BOOL bFormerCounts, INT nProficiency, DWORD nKit) const;

    // --- Start areas, switch tables, character sounds, donation and bounty chances, description
    // texts. (CDWordList: CDWordList.h.)

    // The start area and its point (STARTARE, column "VALUE", rows "START_AREA", "START_XPOS",
    // "START_YPOS"); the tutorial and multiplayer forms read the rows with "_TUTORIAL" / "_MP".
    void GetStartArea(CResRef* pArea, POINT* pPoint) const;
    void GetStartAreaTutorial(CResRef* pArea, POINT* pPoint) const;
    void GetStartAreaMultiplayer(CResRef* pArea, POINT* pPoint) const;
    // Where the character of a slot (0-5) starts (STARTPOS, column slot + 1); another slot is a
    // broken invariant.
    POINT GetStartPoint(INT nSlot) const;
    POINT GetStartPointTutorial(INT nSlot) const;
    POINT GetStartPointMultiplayer(INT nSlot) const;
    // Walks the switch table's columns 0, 1, 2 ... (the "SWITCH" row's key picks the row read in
    // each: "DEFAULT", the race's, the class's or the reputation's row; "NONE", another key or a
    // missing column ends the walk) and returns a new list of the numbers read, which the caller
    // deletes. *pPicture: the first power-row cell that is not "NONE" (empty when none, or when
    // the table does not exist).
    CDWordList* ResolveSwitchTable(const CResRef& table, BYTE nRace, BYTE nClass,
        WORD nReputation, CResRef* pPicture) const;
    // Walks the switch table the same way and appends to pList a new CResRef for each "BMP" cell
    // that differs from the table's default value; nothing unless that default begins with "*".
    // The list's owner deletes the names.
    void ResolveSwitchBitmaps(const CResRef& table, BYTE nRace, BYTE nClass, WORD nReputation,
        CResRef* pPicture, CPtrList* pList) const;
    // CHARSND at the sound index's row and the column of the custom set ("CUSTOM<n>") or, for set
    // 0, of the gender ("FEMALE" for 2, else "MALE").
    INT GetCharSoundValue(BYTE nCustomSet, INT nSoundIndex, BYTE nGender) const;
    // The rumour chance after a donation, in percent: DONARUMR's first cell times the amount,
    // at most 100.
    BYTE GetDonationRumourChance(DWORD nAmount) const;
    // BntyChnc at column "VALUE" and the value's row.
    INT GetBountyChance(WORD nValue) const;
    // The title and description texts of a script (ScrpDesc; row "CUSTOM" when the script's row
    // has -1 in either column); sets the talk-table token "script" to the script name.
    void GetScriptDescription(CString sScriptName, CString* pTitle, CString* pDescription) const;
    // The description text of a statistic (StatDesc), a movie (MoviDesc) or a spell (SpelDesc).
    void GetStatDescription(INT nStatistic, CString* pText) const;
    void GetMovieDescription(CString sLabel, CString* pText) const;
    void GetSpellDescription(CString sLabel, CString* pText) const;

    // --- Companion files, sound environments and expansion start equipment. Each reads the
    // game object's expansion flag at the call to choose the "25" table or column.

    // PDIALOG at the scripting name's row, column "25POST_DIALOG_FILE" (expansion) or
    // "POST_DIALOG_FILE"; the default value for a missing row or column (never the base column
    // in the expansion).
    CString GetPostDialogFile(const CString& sScriptName) const;
    // The same with "25JOIN_DIALOG_FILE" / "JOIN_DIALOG_FILE".
    CString GetJoinDialogFile(const CString& sScriptName) const;
    // The same with "25DREAM_SCRIPT_FILE" / "DREAM_SCRIPT_FILE".
    CString GetDreamScriptFile(const CString& sScriptName) const;
    // INTERDIA at the scripting name's row, column "25FILE" (expansion) or "FILE".
    CString GetInteractionDialogFile(const CString& sScriptName) const;
    // NPCLvl25 (expansion) or NPCLevel.
    const C2DArray& GetNPCLevelTable() const;
    // The area's 3D sound environment: SndResRf "ENVIRONMENT" at the area's row names a SndEnvrn
    // row, whose "ENVIRONMENT", "DAMPING", "DECAY", "VOLUME" and "REVERB_LEVEL" are read and
    // limited (environment 0-25, anything else 25; damping, volume, reverb level 0.0-1.0; decay
    // 0.1-100.0). FALSE, with the outputs untouched, when either lookup gives its table's default.
    BOOL GetSoundEnvironment(CString sArea, INT* pEnvironment, FLOAT* pDamping, FLOAT* pDecay, FLOAT* pVolume,
        FLOAT* pReverbLevel) const;
    // Hands a party member the items of 25StWeap's column for its class and kit (column 53 with
    // bCommonColumn): each into the equipment slot of its row when that slot is empty and the game
    // object allows and makes the swap, otherwise into the inventory. A creature outside the party
    // is a broken invariant.
    void GiveExpansionStartEquipment(CGameSprite* pSprite, BOOL bCommonColumn) const;


    // --- String constants: the table names of the load list ---
    static const CString TABLE_RMODCHR;
    static const CString TABLE_RMODREP;
    static const CString TABLE_REPUTATI;
    static const CString TABLE_NODECODE;
    static const CString TABLE_PROFS;
    static const CString TABLE_PROFSMAX;
    static const CString TABLE_SKILLRAC;
    static const CString TABLE_SKILLDEX;
    static const CString TABLE_SKILLBRD;
    static const CString TABLE_SKILLRNG;
    static const CString TABLE_ABRACERQ;
    static const CString TABLE_ABRACEAD;
    static const CString TABLE_ABCLASRQ;
    static const CString TABLE_ABCLSMOD;
    static const CString TABLE_ABDCSCRQ;
    static const CString TABLE_ABDCDSRQ;
    static const CString TABLE_SAVEPRS;
    static const CString TABLE_SAVEWAR;
    static const CString TABLE_SAVEWIZ;
    static const CString TABLE_SAVEROG;
    static const CString TABLE_SAVECNDH;
    static const CString TABLE_SAVECNG;
    static const CString TABLE_SAVEMONK;
    static const CString TABLE_HPWAR;
    static const CString TABLE_HPWIZ;
    static const CString TABLE_HPPRS;
    static const CString TABLE_HPROG;
    static const CString TABLE_HPCONBON;
    static const CString TABLE_HPMONK;
    static const CString TABLE_STRTGOLD;
    static const CString TABLE_THAC0;
    static const CString TABLE_MXSPLPRS;
    static const CString TABLE_MXSPLPAL;
    static const CString TABLE_MXSPLRAN;
    static const CString TABLE_MXSPLWIS;
    static const CString TABLE_MXSPLDRU;
    static const CString TABLE_MXSPLWIZ;
    static const CString TABLE_MXSPLBRD;
    static const CString TABLE_MXSPLSRC;
    static const CString TABLE_SPLSRCKN;
    static const CString TABLE_BACKSTAB;
    static const CString TABLE_XPLEVEL;
    static const CString TABLE_LAYHANDS;
    static const CString TABLE_INSTANT;
    static const CString TABLE_ACTSLEEP;
    static const CString TABLE_MONSUM01;
    static const CString TABLE_MONSUM02;
    static const CString TABLE_MONSUM03;
    static const CString TABLE_ANISUM01;
    static const CString TABLE_ANISUM02;
    static const CString TABLE_STRMOD;
    static const CString TABLE_STRMODEX;
    static const CString TABLE_INTOXMOD;
    static const CString TABLE_FATIGMOD;
    static const CString TABLE_EFFTEXT;
    static const CString TABLE_INTERACT;
    static const CString TABLE_SPELLS;
    static const CString TABLE_TOOLTIP;
    static const CString TABLE_STARTARE;
    static const CString TABLE_STARTPOS;
    static const CString TABLE_SPRKLCLR;
    static const CString TABLE_YEARS;
    static const CString TABLE_MONTHS;
    static const CString TABLE_DEXMOD;
    static const CString TABLE_PDIALOG;
    static const CString TABLE_CHARSND;
    static const CString TABLE_RNDEQUIP;
    static const CString TABLE_RNDTREAS;
    static const CString TABLE_RNDMAGIC;
    static const CString TABLE_RNDSCROL;
    static const CString TABLE_RNDWEP;
    static const CString TABLE_INTERDIA;
    static const CString TABLE_INTMOD;
    static const CString TABLE_DONARUMR;
    static const CString TABLE_AREALINK;
    static const CString TABLE_AREALINS;
    static const CString TABLE_CACHVALD;
    static const CString TABLE_SCRPDESC;
    static const CString TABLE_STATDESC;
    static const CString TABLE_MASTAREA;
    static const CString TABLE_MOVIDESC;
    static const CString TABLE_SPELDESC;
    static const CString TABLE_BNTYCHNC;
    static const CString TABLE_NPCLEVEL;
    static const CString TABLE_NPCLVL25;
    static const CString TABLE_DEATH;
    static const CString TABLE_ALIGNMNT;
    static const CString TABLE_REPMODST;
    static const CString TABLE_REPSTART;
    static const CString TABLE_XPCAP;
    static const CString TABLE_WSPECIAL;
    static const CString TABLE_WSPATCK;
    static const CString TABLE_LORE;
    static const CString TABLE_LOREBON;
    static const CString TABLE_CHRMODST;
    static const CString TABLE_RAISDEAD;
    static const CString TABLE_HAPPY;
    static const CString TABLE_REPTXT;
    static const CString TABLE_PORTRAIT;
    static const CString TABLE_INTOXCON;
    static const CString TABLE_CSOUND;
    static const CString TABLE_ITEMEXCL;
    static const CString TABLE_CHASE;
    static const CString TABLE_VEFPROJ;
    static const CString TABLE_PROJECTL;
    static const CString TABLE_CONTCOND;
    static const CString TABLE_CONTTARG;
    static const CString TABLE_ABSTART;
    static const CString TABLE_WEAPPROF;
    static const CString TABLE_CLABFI01;
    static const CString TABLE_CLABFI02;
    static const CString TABLE_CLABFI03;
    static const CString TABLE_CLABFI04;
    static const CString TABLE_CLABPA01;
    static const CString TABLE_CLABPA02;
    static const CString TABLE_CLABPA03;
    static const CString TABLE_CLABPA04;
    static const CString TABLE_CLABPA05;
    static const CString TABLE_CLABRN01;
    static const CString TABLE_CLABRN02;
    static const CString TABLE_CLABRN03;
    static const CString TABLE_CLABRN04;
    static const CString TABLE_CLABRN05;
    static const CString TABLE_CLABTH01;
    static const CString TABLE_CLABTH02;
    static const CString TABLE_CLABTH03;
    static const CString TABLE_CLABTH04;
    static const CString TABLE_CLABBA01;
    static const CString TABLE_CLABBA02;
    static const CString TABLE_CLABBA03;
    static const CString TABLE_CLABBA04;
    static const CString TABLE_CLABDR01;
    static const CString TABLE_CLABDR02;
    static const CString TABLE_CLABDR03;
    static const CString TABLE_CLABDR04;
    static const CString TABLE_CLABPR01;
    static const CString TABLE_CLABPR02;
    static const CString TABLE_CLABPR03;
    static const CString TABLE_CLABPR04;
    static const CString TABLE_CLABMA01;
    static const CString TABLE_CLABMA02;
    static const CString TABLE_CLABMA03;
    static const CString TABLE_CLABMA04;
    static const CString TABLE_CLABMA05;
    static const CString TABLE_CLABMA06;
    static const CString TABLE_CLABMA07;
    static const CString TABLE_CLABMA08;
    static const CString TABLE_CLABMA09;
    static const CString TABLE_CLABMO01;
    static const CString TABLE_CLABFI05;
    static const CString TABLE_SPLAUTOP;
    static const CString TABLE_DUALCLAS;
    static const CString TABLE_RANDCOLR;
    static const CString TABLE_SPAWNGRP;
    static const CString TABLE_ITEMANIM;
    static const CString TABLE_HATERACE;
    static const CString TABLE_XPBONUS;
    static const CString TABLE_CLEARAIR;
    static const CString TABLE_SPLASHSC;
    static const CString TABLE_LVLMODWM;
    static const CString TABLE_KITTABLE;
    static const CString TABLE_KITLIST;
    static const CString TABLE_SNDRESRF;
    static const CString TABLE_SNDENVRN;
    static const CString TABLE_ITEMDIAL;
    static const CString TABLE_LOADHINT;
    static const CString TABLE_LOADH25;
    static const CString TABLE_MSCHOOL;
    static const CString TABLE_MSECTYPE;
    static const CString TABLE_CONTINGX;
    static const CString TABLE_LUABBR;
    static const CString TABLE_LUNUMAB;
    static const CString TABLE_XPLIST;
    static const CString TABLE_TRACKING;
    static const CString TABLE_MVESND;
    static const CString TABLE_25STWEAP;
    static const CString TABLE_WISH;
    static const CString TABLE_ENTRIES;

    // --- String constants: row and column labels the game looks up ---
    static const CString BREATH;
    static const CString DEATH;
    static const CString POLY;
    static const CString SPELL;
    static const CString WANDS;
    static const CString CLASS;
    static const CString LEVEL;
    static const CString EXPERIENCE;
    static const CString NEXTLEVEL;
    static const CString OTHER_LEVELS;
    static const CString FIRST_LEVEL;
    static const CString LABEL;
    static const CString FILE;
    static const CString MIN_STR;
    static const CString MIN_DEX;
    static const CString MIN_CON;
    static const CString MIN_INT;
    static const CString MIN_WIS;
    static const CString MIN_CHR;
    static const CString MAX_STR;
    static const CString MAX_DEX;
    static const CString MAX_CON;
    static const CString MAX_INT;
    static const CString MAX_WIS;
    static const CString MAX_CHR;
    static const CString MOD_STR;
    static const CString MOD_DEX;
    static const CString MOD_CON;
    static const CString MOD_INT;
    static const CString MOD_WIS;
    static const CString MOD_CHR;
    static const CString DAYS;
    static const CString NAME;
    static const CString NORMALDAYMONTHFORMAT;
    static const CString SPECIALDAYMONTHFORMAT;
    static const CString STARTTIME;
    static const CString STARTYEAR;
    static const CString ALL_EVIL;
    static const CString ALL_GOOD;
    static const CString OVERRIDE;
    static const CString SOUND_OVERRIDE;
    static const CString O_;
    static const CString LABEL_STRREF;
    static const CString SEQUENCE;
    static const CString VALUE;
    static const CString LABEL_ASTERISK;
    static const CString LABEL_ONE;
    static const CString LABEL_C;
    static const CString LABEL_I;

    // --- The members, in their order ---
    C2DArray m_tRModCHR;
    C2DArray m_tRModRep;
    C2DArray m_tReputati;
    CAIIdList m_tNoDecode;
    C2DArray m_tProfs;
    C2DArray m_tProfsMax;
    C2DArray m_tSKillRac;
    C2DArray m_tSkillDex;
    C2DArray m_tSkillBrd;
    C2DArray m_tSkillRng;
    C2DArray m_tAbRaceRq;
    C2DArray m_tAbRaceAd;
    C2DArray m_tAbClasRq;
    C2DArray m_tAbClsMod;
    C2DArray m_tAbDCScRq;
    C2DArray m_tAbDCDsRq;
    C2DArray m_tSavePrs;
    C2DArray m_tSaveWar;
    C2DArray m_tSaveWiz;
    C2DArray m_tSaveRog;
    C2DArray m_tSaveCnDH;
    C2DArray m_tSaveCnG;
    C2DArray m_tSaveMONK;
    C2DArray m_tHPWar;
    C2DArray m_tHPWiz;
    C2DArray m_tHPPrs;
    C2DArray m_tHPRog;
    C2DArray m_tHPCONBon;
    C2DArray m_tHPMONK;
    C2DArray m_tStrtGold;
    C2DArray m_tTHAC0;
    C2DArray m_tMxSplPrs;
    C2DArray m_tMxSplPal;
    C2DArray m_tMxSplRan;
    C2DArray m_tMxSplWiz;
    C2DArray m_tMxSplBrd;
    C2DArray m_tMxSplSRC;
    C2DArray m_tMxSplWIS;
    C2DArray m_tMxSplDru;
    C2DArray m_tSplSrcKn;
    C2DArray m_tBackstab;
    C2DArray m_tXPLevel;
    C2DArray m_tLayHands;
    CAIIdList m_tInstant;
    CAIIdList m_tACTSLEEP;
    C2DArray m_tMONSUM01;
    C2DArray m_tMONSUM02;
    C2DArray m_tMONSUM03;
    C2DArray m_tANISUM01;
    C2DArray m_tANISUM02;
    C2DArray m_tSTRMOD;
    C2DArray m_tSTRMODEX;
    C2DArray m_tINTOXMOD;
    C2DArray m_tFATIGMOD;
    C2DArray m_tEFFTEXT;
    C2DArray m_tINTERACT;
    C2DArray m_tSPELLS;
    C2DArray m_tTOOLTIP;
    C2DArray m_tSTARTARE;
    C2DArray m_tSTARTPOS;
    C2DArray m_tSPRKLCLR;
    C2DArray m_tMONTHS;
    C2DArray m_tYEARS;
    C2DArray m_tDEXMOD;
    C2DArray m_tPDIALOG;
    C2DArray m_tCHARSND;
    C2DArray m_tRNDEQUIP;
    C2DArray m_tRNDTREAS;
    C2DArray m_tRNDMAGIC;
    C2DArray m_tRNDSCROL;
    C2DArray m_tRNDWEP;
    C2DArray m_tINTERDIA;
    C2DArray m_tINTMOD;
    C2DArray m_tDONARUMR;
    C2DArray m_tAREALINK;
    C2DArray m_tAREALINS;
    C2DArray m_tCACHVALD;
    C2DArray m_tScrpDesc;
    C2DArray m_tStatDesc;
    C2DArray m_tMastArea;
    C2DArray m_tMoviDesc;
    C2DArray m_tSpelDesc;
    C2DArray m_tBntyChnc;
    C2DArray m_tNPCLevel;
    C2DArray m_tNPCLvl25;
    C2DArray m_tDeath;
    C2DArray m_tAlignmnt;
    C2DArray m_tREPMODST;
    C2DArray m_trepstart;
    C2DArray m_txpcap;
    C2DArray m_tWSPECIAL;
    C2DArray m_tWSPATCK;
    C2DArray m_tLore;
    C2DArray m_tLoreBon;
    C2DArray m_tCHRMODST;
    C2DArray m_tRaisDead;
    C2DArray m_tHAPPY;
    C2DArray m_tRepTxt;
    C2DArray m_tPortrait;
    C2DArray m_tIntoxCON;
    C2DArray m_tCSOUND;
    C2DArray m_titemexcl;
    CAIIdList m_tCHASE;
    CAIIdList m_tVEFProj;
    CAIIdList m_tProjectl;
    C2DArray m_tContCond;
    C2DArray m_tContTarg;
    C2DArray m_tABSTART;
    C2DArray m_tWeapProf;
    C2DArray m_tCLABFI01;
    C2DArray m_tCLABFI02;
    C2DArray m_tCLABFI03;
    C2DArray m_tCLABFI04;
    C2DArray m_tCLABPA01;
    C2DArray m_tCLABPA02;
    C2DArray m_tCLABPA03;
    C2DArray m_tCLABPA04;
    C2DArray m_tCLABPA05;
    C2DArray m_tCLABRN01;
    C2DArray m_tCLABRN02;
    C2DArray m_tCLABRN03;
    C2DArray m_tCLABRN04;
    C2DArray m_tCLABRN05;
    C2DArray m_tCLABTH01;
    C2DArray m_tCLABTH02;
    C2DArray m_tCLABTH03;
    C2DArray m_tCLABTH04;
    C2DArray m_tCLABBA01;
    C2DArray m_tCLABBA02;
    C2DArray m_tCLABBA03;
    C2DArray m_tCLABBA04;
    C2DArray m_tCLABDR01;
    C2DArray m_tCLABDR02;
    C2DArray m_tCLABDR03;
    C2DArray m_tCLABDR04;
    C2DArray m_tCLABPR01;
    C2DArray m_tCLABPR02;
    C2DArray m_tCLABPR03;
    C2DArray m_tCLABPR04;
    C2DArray m_tCLABMA01;
    C2DArray m_tCLABMA02;
    C2DArray m_tCLABMA03;
    C2DArray m_tCLABMA04;
    C2DArray m_tCLABMA05;
    C2DArray m_tCLABMA06;
    C2DArray m_tCLABMA07;
    C2DArray m_tCLABMA08;
    C2DArray m_tCLABMA09;
    C2DArray m_tCLABMO01;
    C2DArray m_tCLABFI05;
    C2DArray m_tSplAutoP;
    C2DArray m_tDualClas;
    C2DArray m_tRandColr;
    C2DArray m_tSpawnGrp;
    C2DArray m_tITEMANIM;
    C2DArray m_tHateRace;
    C2DArray m_tXPBonus;
    C2DArray m_tClearAir;
    C2DArray m_tSplashSc;
    C2DArray m_tLVLModWM;
    C2DArray m_tKitTable;
    C2DArray m_tKitList;
    // Kit ability table n (from 1) is entry n - 1, for KitList row n; owned here.
    C2DArray* m_pKitAbilityTables[KIT_TABLES];
    C2DArray m_tSndResRf;
    C2DArray m_tSndEnvrn;
    C2DArray m_titemDial;
    C2DArray m_tLOADHINT;
    C2DArray m_tMSCHOOL;
    C2DArray m_tMSECTYPE;
    C2DArray m_tCONTINGX;
    C2DArray m_tLUAbbr;
    C2DArray m_tLUNumAb;
    C2DArray m_tXPLIST;
    C2DArray m_tTRACKING;
    C2DArray m_tMVESND;
    C2DArray m_t25StWeap;
    C2DArray m_tWish;
    C2DArray m_tEntries;
    C2DArray m_tLOADH25;

    // The thief-skill bonus rows, read once when the set loads so that a statistics refresh looks
    // up no names: SKillRac's seven values for each race id, and SkillDex's seven values for each
    // row named by a decimal number (sorted by that number; the first row of a name kept), with
    // the values any other dexterity reads (the table's default where a column is missing).
    struct SSkillDexRow {
        SHORT nDexterity;
        INT aBonus[7];
    };
    INT m_aSkillRaceBonus[256][7];
    std::vector<SSkillDexRow> m_aSkillDexRows;
    INT m_aSkillDexOther[7];
    // Fills the three from m_tSKillRac and m_tSkillDex.
    void ResolveThiefSkillRows();
};
