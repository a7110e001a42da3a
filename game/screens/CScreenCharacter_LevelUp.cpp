// CScreenCharacter: the level-up of a party character (and the first levels of a character that
// character generation hands over in creation mode). Opening the level-up popup (panel 3) keeps
// undo copies of the character, raises its class levels from its experience, applies every
// automatic gain (hit points, saves, THAC0, spell slots, backstab, lay on hands, lore, the first
// class of a dual-classed character) and writes the summary of the gains; the player spends the
// proficiency slots and skill points on the popup; Done keeps the result (the class abilities,
// the sorcerer's new spells, the chosen high-level abilities), Cancel restores the copies. The
// spell popup (panel 8) remembers on the creature the spell choices the player puts off.
//
// Game-loop thread. Every operation here runs with the character held exclusively and under the
// UI manager's render lock (the Done and Cancel dispatch and the popup machinery take both).
#include "CScreenCharacter.h"

#include <algorithm>
#include <climits>

#include "CAIObjectType.h"
#include "CCreatureFileHeader.h"
#include "CCreatureFileMemorizedSpellLevel.h"
#include "CDerivedStats.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CLevelUpAbilityList.h"
#include "CMessageDisplayTextRef.h"
#include "CMessageHalt.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CScreenCreateChar.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "RuleNumbers.h"
#include "ScreenStoreSupport.h"
#include "SessionServices.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"
#include "afx/CStringList.h"

using ScreenStoreSupport::CObjectAccess;
using ScreenStoreSupport::Game;

namespace {

// Controls of the level-up popup (panel 3).
constexpr DWORD LEVELUP_TEXT = 110;
constexpr DWORD LEVELUP_DONE = 0;
constexpr DWORD LEVELUP_CANCEL = 125;
constexpr DWORD LEVELUP_ABILITIES = 126;

// Texts of the summary.
constexpr STRREF STR_LEVELUP_HEADING = 5259;
constexpr STRREF STR_REGAINED_CLASS = 5261;
constexpr STRREF STR_PROFICIENCY_SLOTS = 5271;
constexpr STRREF STR_SAVE_DEATH = 5277;
constexpr STRREF STR_SAVE_WANDS = 5278;
constexpr STRREF STR_SAVE_POLY = 5279;
constexpr STRREF STR_SAVE_BREATH = 5282;
constexpr STRREF STR_SAVE_SPELL = 5292;
constexpr STRREF STR_MAX_HIT_POINTS = 5293;
constexpr STRREF STR_THAC0 = 5305;
constexpr STRREF STR_PRIEST_SPELLS = 5373;
constexpr STRREF STR_MAGE_SPELLS = 5374;
constexpr STRREF STR_SORCERER_SPELLS = 54409;
constexpr STRREF STR_SPELL_LEVEL_GAIN = 61269;
constexpr STRREF STR_BACKSTAB = 5375;
constexpr STRREF STR_LAY_ON_HANDS = 5376;
constexpr STRREF STR_LORE = 5377;
constexpr STRREF STR_SKILL_POINTS = 5378;
constexpr STRREF STR_CREATION_HELP = 9588;
// Button captions.
constexpr STRREF STR_CANCEL_CREATION = 15416;
constexpr STRREF STR_INFORMATION = 21639;
constexpr STRREF STR_DONE_CREATION = 11973;
constexpr STRREF STR_DONE = 11962;
constexpr STRREF STR_ABILITIES = 11960;
// The equipment question of the popup's Done.
constexpr STRREF STR_EQUIPMENT_DROPPED = 20648;
constexpr STRREF STR_EQUIPMENT_REFUSED = 10947;
constexpr STRREF STR_EQUIPMENT_UNUSABLE = 6457;
constexpr STRREF STR_BUTTON_LEVEL_UP = 7175;
constexpr STRREF STR_BUTTON_CANCEL = 13727;
// The message of spell choices put off, and its colour.
constexpr STRREF STR_SPELLS_PENDING = 31972;
constexpr COLORREF PENDING_TEXT_COLOR = 13172680;
// The character's figures of the information view.
constexpr STRREF STR_FIG_THAC0 = 9457;
constexpr STRREF STR_FIG_LORE = 9459;
constexpr STRREF STR_FIG_BACKSTAB = 12128;
constexpr STRREF STR_FIG_TURN_UNDEAD = 12126;
constexpr STRREF STR_FIG_LAY_ON_HANDS = 12127;
constexpr STRREF STR_FIG_SAVES = 17379;
constexpr STRREF STR_FIG_SAVE_DEATH = 17380;
constexpr STRREF STR_FIG_SAVE_WANDS = 17381;
constexpr STRREF STR_FIG_SAVE_POLY = 17382;
constexpr STRREF STR_FIG_SAVE_BREATH = 17383;
constexpr STRREF STR_FIG_SAVE_SPELL = 17384;

// Class ids of the rule tables.
constexpr BYTE CLASS_MAGE = 1;
constexpr BYTE CLASS_CLERIC = 3;
constexpr BYTE CLASS_THIEF = 4;
constexpr BYTE CLASS_BARD = 5;
constexpr BYTE CLASS_PALADIN = 6;
constexpr BYTE CLASS_DRUID = 11;
constexpr BYTE CLASS_RANGER = 12;
constexpr BYTE CLASS_SORCERER = 19;
constexpr BYTE CLASS_MONK = 20;
// Kit values and bits of the level-up rules.
constexpr DWORD KIT_NONE = 0x4000;
constexpr DWORD KIT_BARD_LOW_PICK_POCKETS = 0x800000;
constexpr DWORD KIT_THIEF_20_POINTS = 0x80000;
constexpr DWORD KIT_THIEF_15_POINTS = 0x40000;
constexpr DWORD KIT_NO_LAY_ON_HANDS = 0x20 | 0x10;
// The derived state bit of a dead creature and the opcode of a level drain.
constexpr DWORD STATE_DEAD = 0x800;
constexpr DWORD OPCODE_LEVEL_DRAIN = 216;
// Proficiency rows of the WeapProf table the level-up counts (rows 0 to 7 are not weapons).
constexpr INT FIRST_WEAPON_ROW = 8;
constexpr INT LAST_SHOWN_WEAPON_ROW = 31;
// Thief skills: their count, the four lines the popup shows, and the value no skill passes.
constexpr INT SKILL_COUNT = 7;
constexpr BYTE SKILL_ROWS_SCROLLED = SKILL_COUNT - 4;
constexpr INT SKILL_MAXIMUM = 250;
constexpr INT PRIEST_SPELL_LEVELS = 7;
constexpr INT MAGE_SPELL_LEVELS = 9;

// A 16-bit hit-point sum kept within the field's range.
SHORT SaturateHitPoints(LONGLONG nValue)
{
    return static_cast<SHORT>(std::clamp<LONGLONG>(nValue, SHRT_MIN, SHRT_MAX));
}

// A thief skill as the creature record holds it (read as a thief's, without bonuses).
INT RecordSkill(CGameSprite* pSprite, INT nSkill)
{
    return pSprite->GetThiefSkill(static_cast<BYTE>(nSkill), CLASS_THIEF, TRUE);
}

// The room the skills can still take: the sum of (250 - value) where that is positive.
INT SkillRoom(CGameSprite* pSprite, const INT* pSkills, INT nSkills)
{
    INT nRoom = 0;
    for (INT n = 0; n < nSkills; n++) {
        nRoom += std::max(SKILL_MAXIMUM - RecordSkill(pSprite, pSkills[n]), 0);
    }
    return nRoom;
}

// The memorisation slots of a spell level's record (0 without a record).
INT RecordSlots(CCreatureFileMemorizedSpellLevel* pLevel)
{
    return pLevel != NULL ? static_cast<INT>(pLevel->m_nMemorizable) : 0;
}

// The summary of a level-up: every line goes to the popup's text display (when the layout has
// one) and into the stored lines, so that the popup can show them again after the information
// view.
class CSummaryWriter {
public:
    CSummaryWriter(CUIControlTextDisplay* pText, CStringList* pStorage)
        : m_pText(pText)
        , m_pStorage(pStorage)
    {
    }
    void Text(const CString& sLine)
    {
        if (m_pText != NULL) {
            CTavrelEngine::DisplayText(m_pText, "%s", static_cast<const char*>(sLine));
        }
        m_pStorage->AddTail(sLine);
    }
    void Empty()
    {
        if (m_pText != NULL) {
            CTavrelEngine::DisplayText(m_pText, "");
        }
        m_pStorage->AddTail(CString());
    }
    void Heading(STRREF strRef) { Text(CTavrelEngine::FetchString(strRef)); }
    void Value(STRREF strRef, INT nValue)
    {
        CString sLine;
        sLine.Format("%s: %i", static_cast<const char*>(CTavrelEngine::FetchString(strRef)), nValue);
        Text(sLine);
    }

private:
    CUIControlTextDisplay* m_pText;
    CStringList* m_pStorage;
};

// The statistics of the creature are derived again from its record and its effects.
void Rederive(CGameSprite* pSprite)
{
    pSprite->m_bRefreshStats = TRUE;
    pSprite->UpdateEffectsAndStats();
}

// The character generation screen, whose fields the creation-mode level-up reads.
CScreenCreateChar* CreateCharScreen()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineCreateChar : NULL;
}

// The lasting effects hold an effect of the opcode.
BOOL HoldsTimedEffect(CGameSprite* pSprite, DWORD nOpcode)
{
    return pSprite->m_timedEffects.HasEffectType(static_cast<WORD>(nOpcode));
}

// The number of mage spells a sorcerer learns at spell level nSpellLevel between the two levels
// ("SplSrcKn": column spell level - 1, row level - 1; the table's default outside its size).
INT SorcererSpellsBetween(INT nSpellLevel, INT nOldLevel, INT nNewLevel)
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return 0;
    }
    const C2DArray& table = pGame->GetRuleTables().m_tSplSrcKn;
    return table.GetIntAtPoint(CPoint(nSpellLevel - 1, nNewLevel - 1))
        - table.GetIntAtPoint(CPoint(nSpellLevel - 1, nOldLevel - 1));
}

// The talk-table token of the spell-slot lines.
void SetLevelToken(INT nLevel)
{
    CString sLevel;
    sLevel.Format("%d", nLevel);
    CRuleTables::SetToken("LEVEL", sLevel);
}

} // namespace

// ---- the level-up computation ----

void CScreenCharacter::ResetLevelUpPanel(CGameSprite* pSprite)
{
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    CRuleTables& rules = pGame->GetRuleTables();
    CScreenCreateChar* pCreate = CreateCharScreen();

    // 1.
    CUIControlTextDisplay* pText = GetControlLogged<CUIControlTextDisplay>(PANEL_LEVELUP, LEVELUP_TEXT);
    pSprite->m_bLevelingUp = TRUE;
    CCreatureFileHeader& base = pSprite->m_baseStats;
    CDerivedStats& derived = pSprite->m_derivedStats;
    const CAIObjectType& type = pSprite->m_typeAI;
    const BYTE nClass = type.GetClass();
    CDerivedStats old;

    // The generation screen's import: hit points (0: not imported), bonus, original class and the
    // origin code. A full-rules creation levels the new character by every rule.
    const WORD nImportedMaxHP = pCreate != NULL ? pCreate->m_nImportedMaxHP : 0;
    const WORD nImportedConBonus = pCreate != NULL ? pCreate->m_nImportedValue : 0;
    const BYTE nImportedClass = pCreate != NULL ? pCreate->m_nDualClass : 0;
    const BYTE nOrigin = pCreate != NULL ? pCreate->m_nImportKind : 0;
    const BOOL bFullRules = m_bCreationMode && (nImportedMaxHP == 0 || nOrigin < 32);

    // 2. and 3.
    m_bLevelUpSummaryShown = TRUE;
    m_szCharInfoStorage->RemoveAll();
    if (pText != NULL) {
        pText->RemoveAll();
    }
    CSummaryWriter write(pText, m_szCharInfoStorage);
    write.Heading(STR_LEVELUP_HEADING);
    write.Empty();

    // 4.
    Rederive(pSprite);

    // 5. The undo copies.
    TESSEL_ASSERT((m_pTempBaseStats == NULL) && (m_pTempDerivedStats == NULL));
    m_pTempBaseStats = new CCreatureFileHeader(base);
    m_pTempDerivedStats = new CDerivedStats();
    *m_pTempDerivedStats = derived;
    m_nTempConHPBonus = pSprite->m_nConHPBonus;

    // 6. From here on old is the snapshot, new the character's derived statistics.
    old = derived;
    rules.UpdateClassLevels(type, derived);

    // 7.
    if (nClass == CLASS_SORCERER) {
        m_nSorcererOldLevel = old.GetClassLevel(CLASS_SORCERER, CLASS_SORCERER);
    }
    m_bRegainedOriginalClass = FALSE;

    // 8. A dual-classed character whose advancing class passes its original class regains it.
    BYTE nFirst = 0;
    BYTE nSecond = 0;
    type.GetClasses(nFirst, nSecond);
    const BOOL bDual = nFirst != nSecond;
    if (bDual) {
        const BYTE nNewFirst = derived.GetClassLevel(nClass, nFirst);
        const BYTE nNewSecond = derived.GetClassLevel(nClass, nSecond);
        const BYTE nOldFirst = old.GetClassLevel(nClass, nFirst);
        const BYTE nOldSecond = old.GetClassLevel(nClass, nSecond);
        if (nNewFirst > nNewSecond && (nOldFirst <= nOldSecond || m_bCreationMode)) {
            pSprite->MergeAllProficiencies();
            m_bRegainedOriginalClass = TRUE;
            if (pCreate != NULL) {
                pCreate->m_bAbilitiesGranted = 1;
            }
            write.Heading(STR_REGAINED_CLASS);
            write.Empty();
            Rederive(pSprite);
            rules.UpdateClassLevels(type, derived);
        }
    }

    // 9. The most stars one proficiency may reach.
    const CString& sMaxStars
        = rules.m_tProfsMax.GetAt(CRuleTables::OTHER_LEVELS, rules.GetClassString(nFirst, KIT_NONE));
    INT nMaxStars = 0;
    if (RuleReadInt(sMaxStars, nMaxStars)) {
        m_nMaxProficiencyStars = nMaxStars;
    }

    // 10. The proficiency floor: the stars before the level-up (the original class's when higher).
    BOOL bUseOriginal = type.IsClass(nSecond, TRUE);
    const INT nProfRows = rules.m_tWeapProf.GetHeight();
    m_aProficiencyFloor.RemoveAll();
    m_aProficiencyFloor.SetSize(nProfRows);
    for (INT r = 0; r < nProfRows; r++) {
        const LONG nId = rules.GetWeaponProfId(r);
        LONG nStars = pSprite->GetProficiency(nId);
        if (bUseOriginal) {
            nStars = std::max(nStars, pSprite->GetOriginalClassProficiency(nId));
        }
        m_aProficiencyFloor.SetFloor(r, static_cast<BYTE>(nStars));
    }

    // 11. The stars the class can still take. The class columns of the table exist for the class
    // ids 1 to 20 only: a creature of another class has none.
    const DWORD nKit = base.GetKit();
    const BOOL bClassColumns = nClass >= 1 && nClass <= 20;
    const INT nWeaponRows = bClassColumns ? nProfRows : 0;
    LONG nRoom = 0;
    for (INT r = FIRST_WEAPON_ROW; r < nWeaponRows; r++) {
        const INT nId = rules.GetWeaponProfId(r);
        const LONG nMax = rules.GetMaxWeaponProficiency(nClass, nFirst, nSecond, bUseOriginal, nId, nKit);
        nRoom += nMax;
        if (nMax > 0) {
            nRoom -= pSprite->GetProficiency(nId);
        }
    }
    nRoom = std::max<LONG>(nRoom, 0);

    // 12. Proficiency slots (a creation counts them from the first level on).
    const BOOL bFullRulesSlots = m_bCreationMode && (nImportedMaxHP == 0 || nOrigin != 32);
    if (bFullRulesSlots) {
        const WORD aLevels[3] = { old.m_nLevel1, old.m_nLevel2, old.m_nLevel3 };
        old.m_nLevel1 = std::min<WORD>(old.m_nLevel1, 1);
        old.m_nLevel2 = std::min<WORD>(old.m_nLevel2, 1);
        old.m_nLevel3 = std::min<WORD>(old.m_nLevel3, 1);
        m_nProficiencySlots
            = rules.GetProficiencySlotsGained(type, old, derived, FALSE) + m_nCreationProficiencySlots;
        old.m_nLevel1 = aLevels[0];
        old.m_nLevel2 = aLevels[1];
        old.m_nLevel3 = aLevels[2];
    } else {
        m_nProficiencySlots = rules.GetProficiencySlotsGained(type, old, derived, FALSE);
    }

    // 13. High-level abilities: a choice is left only when one entry passes the ability test.
    m_nAbilitiesToChoose = rules.GetNumLevelUpAbilities(type, old, derived);
    m_bAbilitiesChosen = TRUE;
    if (m_nAbilitiesToChoose > 0) {
        if (CLevelUpAbilityList* pList = rules.GetLevelUpAbilities(pSprite)) {
            for (INT n = 0; n < pList->GetSize(); n++) {
                if (IsAbilityAvailable(pSprite, pList->GetEntry(n))) {
                    m_bAbilitiesChosen = FALSE;
                    break;
                }
            }
            pList->DeleteAll();
            delete pList;
        }
    }

    // 14.
    m_nProficiencySlots = std::min<LONG>(m_nProficiencySlots, nRoom);
    if (m_nProficiencySlots > 0) {
        write.Value(STR_PROFICIENCY_SLOTS, m_nProficiencySlots);
        write.Empty();
    }

    // 15. Saving throws.
    const BYTE nConstitution = static_cast<BYTE>(derived.m_nCON);
    struct SSave {
        const CString* pColumn;
        STRREF strRef;
        BYTE* pValue;
    };
    const SSave aSaves[] = {
        { &CRuleTables::DEATH, STR_SAVE_DEATH, &base.m_saveVsDeath },
        { &CRuleTables::WANDS, STR_SAVE_WANDS, &base.m_saveVsWands },
        { &CRuleTables::POLY, STR_SAVE_POLY, &base.m_saveVsPoly },
        { &CRuleTables::BREATH, STR_SAVE_BREATH, &base.m_saveVsBreath },
        { &CRuleTables::SPELL, STR_SAVE_SPELL, &base.m_saveVsSpell },
    };
    for (const SSave& save : aSaves) {
        const INT nNew = rules.GetSavingThrow(type, derived, nConstitution, *save.pColumn);
        if (nNew != static_cast<INT>(*save.pValue)) {
            write.Value(save.strRef, static_cast<INT>(*save.pValue) - nNew);
        }
        *save.pValue = static_cast<BYTE>(nNew);
    }
    write.Empty();

    // 16. Hit points: rolled once per set of new levels (the memo), at least 1 for a single class.
    const WORD aNewLevels[3] = { derived.m_nLevel1, derived.m_nLevel2, derived.m_nLevel3 };
    BOOL bMemo = !m_bCreationMode;
    for (INT n = 0; n < 3; n++) {
        bMemo = bMemo && pSprite->GetLevelUpHPLevel(n) == static_cast<LONG>(aNewLevels[n]);
    }
    INT nGain;
    if (bMemo) {
        nGain = pSprite->m_nLevelUpHPGain;
    } else {
        nGain = rules.GetHitPointsGained(type, old, derived, nConstitution);
        for (INT n = 0; n < 3; n++) {
            pSprite->SetLevelUpHPLevel(n, aNewLevels[n]);
        }
        if (m_bCreationMode && nOrigin < 32) {
            const WORD aLevels[3] = { old.m_nLevel1, old.m_nLevel2, old.m_nLevel3 };
            old.m_nLevel1 = 0;
            old.m_nLevel2 = 0;
            old.m_nLevel3 = 0;
            nGain = rules.GetHitPointsGained(type, old, derived, nConstitution);
            old.m_nLevel1 = aLevels[0];
            old.m_nLevel2 = aLevels[1];
            old.m_nLevel3 = aLevels[2];
        }
        pSprite->m_nLevelUpHPGain = nGain;
    }
    if (!bDual && nGain < 1) {
        nGain = 1;
    }
    base.m_maxHitPoints = SaturateHitPoints(static_cast<LONGLONG>(base.m_maxHitPoints) + nGain);
    base.m_hitPoints = SaturateHitPoints(static_cast<LONGLONG>(base.m_hitPoints) + nGain);
    if (m_bCreationMode && nImportedMaxHP != 0) {
        INT nBonus = 0;
        rules.GetConHPBonusEntry(nFirst, nConstitution, &nBonus, NULL);
        const INT nSum = aNewLevels[0] + aNewLevels[1] + aNewLevels[2];
        const INT nCount = (aNewLevels[0] != 0) + (aNewLevels[1] != 0) + (aNewLevels[2] != 0);
        const LONGLONG nTotalBonus = static_cast<LONGLONG>(nBonus) * (nCount > 0 ? nSum / nCount : 0);
        const LONGLONG nHighest
            = std::max(static_cast<LONGLONG>(base.m_hitPoints), static_cast<LONGLONG>(base.m_maxHitPoints))
            + nTotalBonus;
        if (nHighest < nImportedMaxHP) {
            pSprite->m_nConHPBonus = nImportedConBonus;
            base.m_hitPoints = SaturateHitPoints(nImportedMaxHP);
            base.m_maxHitPoints = base.m_hitPoints;
        } else {
            base.m_hitPoints = std::max(base.m_hitPoints, base.m_maxHitPoints);
            base.m_maxHitPoints = base.m_hitPoints;
        }
    }

    // 17. THAC0 never rises (and stays within the record's signed byte).
    const INT nOldThac0 = static_cast<signed char>(base.m_thac0);
    const INT nThac0
        = std::max(std::min(rules.GetTHAC0(type, derived), nOldThac0), static_cast<INT>(SCHAR_MIN));
    if (nThac0 != nOldThac0) {
        write.Value(STR_THAC0, nOldThac0 - nThac0);
    }
    base.m_thac0 = static_cast<CHAR>(nThac0);

    // The slots of every spell level are kept for the undo, also those of classes that gain none
    // here: the undo writes all of them back, and a count left from another character's
    // level-up would be given to this one.
    for (INT n = 0; n < PRIEST_SPELL_LEVELS; n++) {
        m_nPriestSpellsBefore[n] = RecordSlots(pSprite->m_memorizedSpellsLevelPriest[n]);
    }
    for (INT n = 0; n < MAGE_SPELL_LEVELS; n++) {
        m_nMageSpellsBefore[n] = RecordSlots(pSprite->m_memorizedSpellsLevelMage[n]);
    }

    // 18. Priest spell slots.
    if (type.IsClass(CLASS_CLERIC, TRUE) || type.IsClass(CLASS_DRUID, TRUE)
        || type.IsClass(CLASS_RANGER, TRUE) || type.IsClass(CLASS_PALADIN, TRUE)) {
        INT aGain[PRIEST_SPELL_LEVELS] = {};
        BOOL bChanged = FALSE;
        for (INT nLevel = 1; nLevel <= PRIEST_SPELL_LEVELS; nLevel++) {
            INT nWisdom = 0;
            const INT nSlots = rules.GetMaxPriestSpells(type, derived, nLevel, &nWisdom);
            const INT nBefore = RecordSlots(pSprite->m_memorizedSpellsLevelPriest[nLevel - 1]);
            if (nSlots > 0 && nSlots != nBefore) {
                aGain[nLevel - 1] = std::max(nSlots - nBefore, 0);
                bChanged = TRUE;
            }
            m_nPriestSpellsBefore[nLevel - 1] = nBefore;
            pSprite->SetMemorizationPriest(nLevel - 1, static_cast<WORD>(std::max(nSlots, 0)));
        }
        if (bChanged) {
            write.Empty();
            write.Heading(STR_PRIEST_SPELLS);
            for (INT nLevel = 1; nLevel <= PRIEST_SPELL_LEVELS; nLevel++) {
                if (aGain[nLevel - 1] > 0) {
                    SetLevelToken(nLevel);
                    write.Value(STR_SPELL_LEVEL_GAIN, aGain[nLevel - 1]);
                }
            }
        }
    }

    // 19. Mage spell slots.
    if (type.IsClass(CLASS_MAGE, TRUE) || type.IsClass(CLASS_SORCERER, TRUE)
        || type.IsClass(CLASS_BARD, TRUE)) {
        INT aGain[MAGE_SPELL_LEVELS] = {};
        BOOL bChanged = FALSE;
        for (INT nLevel = 1; nLevel <= MAGE_SPELL_LEVELS; nLevel++) {
            const INT nSlots = rules.GetMaxMageSpells(type, derived, nKit, nLevel);
            const INT nBefore = RecordSlots(pSprite->m_memorizedSpellsLevelMage[nLevel - 1]);
            if (nSlots > 0 && nSlots != nBefore) {
                aGain[nLevel - 1] = std::max(nSlots - nBefore, 0);
                bChanged = TRUE;
            }
            m_nMageSpellsBefore[nLevel - 1] = nBefore;
            pSprite->SetMemorizationMage(nLevel - 1, static_cast<WORD>(std::max(nSlots, 0)));
        }
        if (bChanged) {
            write.Empty();
            write.Heading(nClass == CLASS_SORCERER ? STR_SORCERER_SPELLS : STR_MAGE_SPELLS);
            for (INT nLevel = 1; nLevel <= MAGE_SPELL_LEVELS; nLevel++) {
                if (aGain[nLevel - 1] > 0) {
                    SetLevelToken(nLevel);
                    write.Value(STR_SPELL_LEVEL_GAIN, aGain[nLevel - 1]);
                }
            }
        }
    }

    // 20.
    write.Empty();

    // 21. Backstab.
    const INT nBackstab = rules.GetBackstabMultiplier(type, derived, pSprite->GetKit());
    if (nBackstab > 1 && nBackstab != derived.m_nStat56) {
        write.Value(STR_BACKSTAB, nBackstab - derived.m_nStat56);
    }
    derived.m_nStat56 = static_cast<SHORT>(nBackstab);

    // 22. Lay on hands (kits without it get the amount without a line).
    const INT nLayOnHands = rules.GetLayOnHandsAmount(type, derived);
    if (nLayOnHands != derived.m_nStat57 && (pSprite->GetKit() & KIT_NO_LAY_ON_HANDS) == 0) {
        write.Value(STR_LAY_ON_HANDS, nLayOnHands - derived.m_nStat57);
    }
    derived.m_nStat57 = static_cast<SHORT>(nLayOnHands);

    // 23.
    base.m_lore = rules.GetLore(type, derived);

    // 24. Thief skills by class.
    m_nSkillPoints = 0;
    m_nMaxSkillRow = 0;
    switch (nClass) {
    case 1:
    case 2:
    case 3:
    case 6:
    case 7:
    case 8:
    case 11:
    case 14:
    case 16:
    case 17:
    case 19:
        break;
    case CLASS_BARD:
        rules.GetBardPickPockets(static_cast<BYTE>(derived.m_nLevel1), &base.m_pickPocket);
        base.m_setTraps = 100;
        if (nKit == KIT_BARD_LOW_PICK_POCKETS) {
            base.m_pickPocket = static_cast<BYTE>(base.m_pickPocket / 4);
        }
        break;
    case CLASS_RANGER:
    case 18: {
        BYTE nStealth = 0;
        rules.GetRangerStealth(derived.GetClassLevel(nClass, CLASS_RANGER), &nStealth);
        base.m_stealth = nStealth;
        base.m_hideInShadows = nStealth;
        break;
    }
    case CLASS_THIEF:
    case 9:
    case 10:
    case 13:
    case 15:
        if (!type.IsClass(CLASS_THIEF, TRUE)) {
            break;
        }
        m_nMaxSkillRow = SKILL_ROWS_SCROLLED;
        if (bDual && nSecond == CLASS_THIEF) {
            break;
        }
        {
            const INT nNew = derived.GetClassLevel(nClass, CLASS_THIEF);
            const INT nOld = bFullRules ? 1 : old.GetClassLevel(nClass, CLASS_THIEF);
            const INT nRate = nKit == KIT_THIEF_20_POINTS ? 20 : nKit == KIT_THIEF_15_POINTS ? 15 : 25;
            INT nPoints = (nNew - nOld) * nRate;
            if (bFullRules && nImportedClass != CLASS_THIEF) {
                nPoints += m_nCreationSkillPoints;
            }
            static const INT ALL_SKILLS[SKILL_COUNT] = { 0, 1, 2, 3, 4, 5, 6 };
            m_nSkillPoints = std::clamp(nPoints, 0, SkillRoom(pSprite, ALL_SKILLS, SKILL_COUNT));
        }
        break;
    case CLASS_MONK: {
        INT nPoints
            = (derived.GetClassLevel(nClass, CLASS_MONK) - old.GetClassLevel(nClass, CLASS_MONK)) * 10;
        if (bFullRules && nImportedClass != CLASS_MONK) {
            nPoints += m_nCreationSkillPoints;
        }
        static const INT MONK_SKILLS[3] = { 2, 3, 4 };
        m_nSkillPoints = std::clamp(nPoints, 0, SkillRoom(pSprite, MONK_SKILLS, 3));
        m_nMaxSkillRow = SKILL_ROWS_SCROLLED;
        break;
    }
    default:
        // A class id from a creature file outside 1..20: no skills.
        TESSEL_WARNING(FALSE);
        break;
    }
    if (m_nSkillPoints > 0) {
        write.Value(STR_SKILL_POINTS, m_nSkillPoints);
    }

    // 25.
    for (INT n = 0; n < SKILL_COUNT; n++) {
        m_nSkillFloor[n] = RecordSkill(pSprite, n);
    }
    base.m_level1 = static_cast<BYTE>(derived.m_nLevel1);
    base.m_level2 = static_cast<BYTE>(derived.m_nLevel2);
    base.m_level3 = static_cast<BYTE>(derived.m_nLevel3);

    // 26. The rise of the maximum hit points is always shown.
    const INT nMaxHPBefore = derived.m_nMaxHitPoints;
    const INT nLoreBefore = derived.m_nLore;
    Rederive(pSprite);
    write.Value(STR_MAX_HIT_POINTS, derived.m_nMaxHitPoints - nMaxHPBefore);
    if (derived.m_nLore != nLoreBefore) {
        write.Value(STR_LORE, derived.m_nLore - nLoreBefore);
    }

    // 27.
    pGame->UpdateActionBar();
    m_nSkillRow = 0;
    bUseOriginal = type.IsClass(nSecond, TRUE);
    m_nProficiencyRow = LAST_SHOWN_WEAPON_ROW + 1;
    // Only the rows the table has (a row it lacks names no proficiency).
    for (INT r = FIRST_WEAPON_ROW; r <= LAST_SHOWN_WEAPON_ROW && r < nWeaponRows; r++) {
        if (rules.GetMaxWeaponProficiency(
                nClass, nFirst, nSecond, bUseOriginal, rules.GetWeaponProfId(r), nKit)
            != 0) {
            m_nProficiencyRow = static_cast<WORD>(r);
            break;
        }
    }
    Rederive(pSprite);

    // 28. A new character shows only the help text.
    if (m_bCreationMode) {
        if (pText != NULL) {
            pText->RemoveAll();
        }
        m_szCharInfoStorage->RemoveAll();
        if (pText != NULL) {
            UpdateHelp(PANEL_LEVELUP, LEVELUP_TEXT, STR_CREATION_HELP);
        }
    }

    // 29.
    if (CUIControlButton* pCancel = GetControlLogged<CUIControlButton>(PANEL_LEVELUP, LEVELUP_CANCEL)) {
        pCancel->SetText(FetchString(m_bCreationMode ? STR_CANCEL_CREATION : STR_INFORMATION));
    }
    if (CUIControlButton* pDone = GetControlLogged<CUIControlButton>(PANEL_LEVELUP, LEVELUP_DONE)) {
        pDone->SetText(FetchString(m_bCreationMode ? STR_DONE_CREATION : STR_DONE));
    }
    if (!m_bCreationMode) {
        if (CUIControlButton* pAbilities
            = GetControlLogged<CUIControlButton>(PANEL_LEVELUP, LEVELUP_ABILITIES)) {
            pAbilities->SetText(FetchString(STR_ABILITIES));
        }
    }

    // 30.
    if (pText != NULL && pText->m_plstStrings != NULL) {
        pText->SetTopString(pText->m_plstStrings->GetHeadPosition());
    }
    for (DWORD nPanel : { static_cast<DWORD>(PANEL_PORTRAITS), static_cast<DWORD>(PANEL_RECORD) }) {
        if (CUIPanel* pPanel = GetPanelLogged(nPanel)) {
            pPanel->SetInactiveRender(FALSE);
        }
    }
    std::fill(std::begin(pSprite->m_aPendingSpellChoices), std::end(pSprite->m_aPendingSpellChoices), 0);
}

// ---- the level-up button ----

BOOL CScreenCharacter::CanLevelUp(CGameSprite* pSprite)
{
    // 1.
    if (!m_bCharacterValid || pSprite == NULL) {
        return FALSE;
    }
    if (g_pTessel != NULL && g_pTessel->cNetwork.GetSessionOpen()
        && static_cast<LONG>(g_pTessel->cNetwork.GetLocalPlayerID()) != pSprite->m_remotePlayerId) {
        return FALSE;
    }
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return FALSE;
    }
    // 2. The levels the experience reaches differ from the character's.
    CDerivedStats next;
    next = pSprite->m_derivedStats;
    pGame->GetRuleTables().UpdateClassLevels(pSprite->m_typeAI, next);
    const CDerivedStats& now = pSprite->m_derivedStats;
    if (next.m_nLevel1 == now.m_nLevel1 && next.m_nLevel2 == now.m_nLevel2
        && next.m_nLevel3 == now.m_nLevel3) {
        return FALSE;
    }
    // 3. Not dead, not drained.
    return (now.m_generalState & STATE_DEAD) == 0 && !HoldsTimedEffect(pSprite, OPCODE_LEVEL_DRAIN);
}

void CScreenCharacter::OnLevelUpButtonClick()
{
    // 1.
    TESSEL_ASSERT(Game() != NULL);
    CSingleLock lock(&GetRenderLock(), TRUE);
    CObjectAccess access(GetCharacterId(m_nSelectedCharacter), CGameObjectArray::THREAD_ASYNCH, TRUE);
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == NULL) {
        return;
    }
    // 2.
    if (m_pAbilities != NULL) {
        m_pAbilities->DeleteAll();
        delete m_pAbilities;
        m_pAbilities = NULL;
    }
    // 3. The character stops here and on the other machines, then the level-up runs.
    if (CanLevelUp(pSprite)) {
        CMessageHalt::HaltObject(pSprite);
        SessionServices::SendGameMessage(new CMessageHalt(pSprite->m_id, pSprite->m_id));
        SummonPopup(PANEL_LEVELUP, pSprite);
    }
}

// ---- completion ----

void CScreenCharacter::FinishLevelUp(CGameSprite* pSprite)
{
    TESSEL_ASSERT((m_pTempBaseStats != NULL) && (m_pTempDerivedStats != NULL));
    // 1. The class abilities of the levels gained, and the priest spells of the new levels.
    pSprite->AddLevelAbilities(*m_pTempDerivedStats, TRUE);
    pSprite->LearnPriestSpells();
    // 2. A regained first class gives its abilities back (an imported character keeps its own).
    CScreenCreateChar* pCreate = CreateCharScreen();
    if (m_bRegainedOriginalClass && (pCreate == NULL || pCreate->m_nImportedMaxHP == 0)) {
        BYTE nFirst = 0;
        BYTE nSecond = 0;
        pSprite->m_typeAI.GetClasses(nFirst, nSecond);
        CDerivedStats withoutOriginal;
        withoutOriginal = pSprite->m_derivedStats;
        withoutOriginal.SetClassLevel(pSprite->m_typeAI.GetClass(), nSecond, 0);
        pSprite->AddLevelAbilities(withoutOriginal, TRUE);
    }
    // 3. The usability of the class-bound innate abilities follows the classes.
    pSprite->UpdateInnateAbilityUsability();
    // 4.
    delete m_pTempBaseStats;
    m_pTempBaseStats = NULL;
    delete m_pTempDerivedStats;
    m_pTempDerivedStats = NULL;
    m_nTempConHPBonus = 0;
    // 5. to 7.
    RemoveUnusableEquipment();
    Rederive(pSprite);
    DismissPopup(pSprite);
}

void CScreenCharacter::CompleteLevelUp(CGameSprite* pSprite)
{
    TESSEL_ASSERT((m_pTempBaseStats != NULL) && (m_pTempDerivedStats != NULL));
    FinishLevelUp(pSprite);
    m_nTempConHPBonus = 0;
    if (pSprite->m_typeAI.GetClass() == CLASS_SORCERER) {
        // The new spells, level by level: the first level that has some opens the spell popup;
        // the flag stays set until the last of them is chosen.
        const INT nNewLevel = pSprite->m_derivedStats.GetMageLevel(CLASS_SORCERER);
        m_nSpellChoices = 0;
        for (m_nSpellLevel = 1; m_nSpellLevel <= MAGE_SPELL_LEVELS; m_nSpellLevel++) {
            m_nSpellChoices = SorcererSpellsBetween(m_nSpellLevel, m_nSorcererOldLevel, nNewLevel);
            if (m_nSpellChoices > 0) {
                SummonPopup(PANEL_SPELLS, pSprite);
                break;
            }
        }
        if (m_nSpellChoices < 1) {
            pSprite->m_bLevelingUp = FALSE;
        }
    } else {
        pSprite->m_bLevelingUp = FALSE;
    }
    // The chosen high-level abilities are given once.
    if (m_bAbilitiesChosen) {
        AddChosenAbilities(pSprite);
        m_nSelectedAbilityInd = 0;
        m_nSpellPanelMode = 0;
    }
}

void CScreenCharacter::OnLevelUpDone(CGameSprite* pSprite)
{
    // 1. and 2. The equipment check of the classes.
    BYTE nFirst = 0;
    BYTE nSecond = 0;
    pSprite->m_typeAI.GetClasses(nFirst, nSecond);
    const BOOL bDual = pSprite->m_typeAI.IsClass(nSecond, TRUE);
    const INT nCode = CheckEquipmentForClass(
        pSprite->m_typeAI.GetClass(), nFirst, nSecond, bDual, pSprite->m_baseStats.m_flags);
    // 3. A question or a refusal over the popup; a confirmed question completes (error states 2
    // and 8), nothing is given before the answer.
    auto ask = [&](INT nState, STRREF strText, INT nButtons, DWORD nPanel) {
        m_nErrorState = nState;
        m_strErrorText = strText;
        SetErrorButtonText(0, nButtons == 2 ? STR_BUTTON_LEVEL_UP : STR_BUTTON_CANCEL);
        SetErrorButtonText(1, STR_BUTTON_CANCEL);
        SummonPopup(nPanel, pSprite);
    };
    switch (nCode) {
    case 0:
        // 4.
        CompleteLevelUp(pSprite);
        break;
    case 1:
        ask(2, STR_EQUIPMENT_DROPPED, 2, PANEL_QUESTION);
        break;
    case 2:
        ask(3, STR_EQUIPMENT_REFUSED, 1, PANEL_ERROR);
        break;
    case 3:
        ask(8, STR_EQUIPMENT_UNUSABLE, 2, PANEL_QUESTION);
        break;
    default:
        TESSEL_WARNING(FALSE);
        break;
    }
}

// ---- undo ----

void CScreenCharacter::OnLevelUpCancel(CGameSprite* pSprite)
{
    // 1. and 2.
    TESSEL_ASSERT((m_pTempBaseStats != NULL) && (m_pTempDerivedStats != NULL));
    pSprite->m_baseStats = *m_pTempBaseStats;
    delete m_pTempBaseStats;
    m_pTempBaseStats = NULL;
    pSprite->m_derivedStats = *m_pTempDerivedStats;
    delete m_pTempDerivedStats;
    m_pTempDerivedStats = NULL;
    // 3.
    pSprite->m_nConHPBonus = m_nTempConHPBonus;
    m_nTempConHPBonus = 0;
    // 4.
    for (INT n = 0; n < PRIEST_SPELL_LEVELS; n++) {
        pSprite->SetMemorizationPriest(n, static_cast<WORD>(std::max(m_nPriestSpellsBefore[n], 0)));
    }
    for (INT n = 0; n < MAGE_SPELL_LEVELS; n++) {
        pSprite->SetMemorizationMage(n, static_cast<WORD>(std::max(m_nMageSpellsBefore[n], 0)));
    }
    // 5.
    if (COmnGame* pGame = Game()) {
        CRuleTables& rules = pGame->GetRuleTables();
        const INT nRows = rules.m_tWeapProf.GetHeight();
        for (INT r = 0; r < nRows; r++) {
            pSprite->SetProficiency(rules.GetWeaponProfId(r), GetProficiencyFloor(r), TRUE);
        }
    }
    // The thief skills are bytes of the record copied back above, exactly as they were; they are
    // not written again through the class's skill rules, which read 0 for a skill the class lacks
    // (a bard's set traps) and would lose it.
    // 7.
    DismissPopup(pSprite);
    // 8. A new character goes back to character generation.
    pSprite->m_bLevelingUp = FALSE;
    if (m_bCreationMode) {
        if (CScreenCreateChar* pCreate = CreateCharScreen()) {
            SelectEngine(pCreate);
        }
    }
}

// ---- the spell and ability popup ----

void CScreenCharacter::OnSpellPanelDone(CGameSprite* pSprite)
{
    BYTE* pPending = GetPendingSpellChoices(pSprite);
    if (m_nSpellPanelMode == 1) {
        // 1.
        m_bAbilitiesChosen = TRUE;
        m_nSpellPanelMode = 0;
    } else if (pSprite->m_bLevelingUp) {
        // 2. The next level of new spells: a choice put off first, else the next level that has
        // new spells; after the last the level-up ends.
        for (INT n = 0; n < CGameSprite::LEVELUP_SPELL_LEVELS; n++) {
            if (pPending[n] != 0) {
                m_nSpellLevel = static_cast<BYTE>(n);
                m_nSpellChoices = pPending[n];
                pPending[n] = 0;
                DismissPopup(pSprite);
                SummonPopup(PANEL_SPELLS, pSprite);
                return;
            }
        }
        const INT nNewLevel = pSprite->m_derivedStats.GetMageLevel(CLASS_SORCERER);
        while (m_nSpellLevel <= MAGE_SPELL_LEVELS) {
            m_nSpellLevel++;
            if (m_nSpellLevel > MAGE_SPELL_LEVELS) {
                break;
            }
            m_nSpellChoices = SorcererSpellsBetween(m_nSpellLevel, m_nSorcererOldLevel, nNewLevel);
            if (m_nSpellChoices >= 1) {
                DismissPopup(pSprite);
                SummonPopup(PANEL_SPELLS, pSprite);
                return;
            }
        }
        std::fill(pPending, pPending + CGameSprite::LEVELUP_SPELL_LEVELS, 0);
        DismissPopup(pSprite);
        pSprite->m_bLevelingUp = FALSE;
        return;
    }
    // 3. and 4. The spell step of a dual-class, or the abilities: the next step.
    NextDualClassStep();
    DismissPopup(pSprite);
    if (CScreenPopupStack::FramesShown()) {
        for (LONG nPanel = CScreenPopupStack::FRAME_PANEL_FIRST;
             nPanel <= CScreenPopupStack::FRAME_PANEL_LAST; nPanel++) {
            if (CUIPanel* pPanel = m_cUIManager.GetPanel(static_cast<DWORD>(nPanel))) {
                pPanel->InvalidateRect(NULL);
            }
        }
    }
}

void CScreenCharacter::OnSpellPanelCancel(CGameSprite* pSprite)
{
    BYTE* pPending = GetPendingSpellChoices(pSprite);
    if (m_nSpellPanelMode == 1) {
        // 1. The picks are given back.
        m_nAbilitiesToChoose += m_nSelectedAbilityInd;
        m_nSelectedAbilityInd = 0;
        m_nSpellPanelMode = 0;
    } else if (pSprite->m_bLevelingUp) {
        // 2. The choices of this and every later level are kept for later.
        std::fill(pPending, pPending + CGameSprite::LEVELUP_SPELL_LEVELS, 0);
        if (m_nSpellChoices != 0 && m_nSpellLevel < CGameSprite::LEVELUP_SPELL_LEVELS) {
            pPending[m_nSpellLevel] = static_cast<BYTE>(std::clamp(m_nSpellChoices, 0, 255));
        }
        const INT nNewLevel = pSprite->m_derivedStats.GetMageLevel(CLASS_SORCERER);
        for (INT nLevel = m_nSpellLevel + 1; nLevel <= MAGE_SPELL_LEVELS; nLevel++) {
            const INT nNew = SorcererSpellsBetween(nLevel, m_nSorcererOldLevel, nNewLevel);
            if (nNew > 0) {
                pPending[nLevel] = static_cast<BYTE>(std::min(nNew, 255));
            }
        }
        SessionServices::SendGameMessage(new CMessageDisplayTextRef(static_cast<STRREF>(-1),
            STR_SPELLS_PENDING, PENDING_TEXT_COLOR, PENDING_TEXT_COLOR, -1, pSprite->m_id, pSprite->m_id));
    } else {
        // 3. The spells learned on the spell step of a dual-class are forgotten again.
        for (CChosenSpell& spell : m_aChosenSpells) {
            if (spell.m_resRef != CResRef()) {
                pSprite->RemoveKnownSpellMage(spell.m_resRef, spell.m_nLevel);
                spell.m_resRef = CResRef();
                spell.m_nLevel = 0xFF;
            }
        }
    }
    // 4.
    DismissPopup(pSprite);
}

// ---- the information view of the level-up popup ----

void CScreenCharacter::ToggleLevelUpInformation()
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return;
    }
    // 1. The character (the one being created in creation mode). The text display changes under
    // the render lock, as every change of a panel does.
    CSingleLock lock(&GetRenderLock(), TRUE);
    CObjectAccess access(GetActionCharacterId(), CGameObjectArray::THREAD_ASYNCH, TRUE);
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == NULL) {
        return;
    }
    CUIControlTextDisplay* pText = GetControlLogged<CUIControlTextDisplay>(PANEL_LEVELUP, LEVELUP_TEXT);
    if (pText == NULL) {
        m_bLevelUpSummaryShown = !m_bLevelUpSummaryShown;
        return;
    }
    pText->RemoveAll();
    if (m_bLevelUpSummaryShown) {
        // 2. The character's figures.
        m_bLevelUpSummaryShown = FALSE;
        CDerivedStats& stats = pSprite->m_derivedStats;
        const CAIObjectType& type = pSprite->m_typeAI;
        auto label = [](STRREF strRef) { return CTavrelEngine::FetchString(strRef); };
        ShowExperience(pText, pSprite);
        DisplayText(pText, "%s: %d", static_cast<const char*>(label(STR_FIG_THAC0)),
            static_cast<int>(stats.m_nTHAC0));
        ShowAttacksLine(pText, stats.m_nNumberOfAttacks, FALSE);
        DisplayText(
            pText, "%s: %d", static_cast<const char*>(label(STR_FIG_LORE)), static_cast<int>(stats.m_nLore));
        ShowReputationLine(pText);
        if (type.IsClass(CLASS_THIEF, TRUE)) {
            DisplayText(pText, "%s: x%d", static_cast<const char*>(label(STR_FIG_BACKSTAB)),
                static_cast<int>(stats.m_nStat56));
        }
        if (type.GetClass() == CLASS_PALADIN) {
            DisplayText(pText, "%s: %d", static_cast<const char*>(label(STR_FIG_TURN_UNDEAD)),
                static_cast<int>(pSprite->GetTurnUndeadLevel()));
            if ((pSprite->GetKit() & KIT_NO_LAY_ON_HANDS) == 0) {
                DisplayText(pText, "%s: %d", static_cast<const char*>(label(STR_FIG_LAY_ON_HANDS)),
                    static_cast<int>(stats.m_nStat57));
            }
        }
        if (type.IsClass(CLASS_CLERIC, TRUE)) {
            DisplayText(pText, "%s: %d", static_cast<const char*>(label(STR_FIG_TURN_UNDEAD)),
                static_cast<int>(pSprite->GetTurnUndeadLevel()));
        }
        DisplayText(pText, "");
        DisplayText(pText, "%s", static_cast<const char*>(label(STR_FIG_SAVES)));
        const CCreatureFileHeader& base = pSprite->m_baseStats;
        ShowStatLine(pText, STR_FIG_SAVE_DEATH, base.m_saveVsDeath, stats.m_nSaveVSDeath);
        ShowStatLine(pText, STR_FIG_SAVE_WANDS, base.m_saveVsWands, stats.m_nSaveVSWands);
        ShowStatLine(pText, STR_FIG_SAVE_POLY, base.m_saveVsPoly, stats.m_nSaveVSPoly);
        ShowStatLine(pText, STR_FIG_SAVE_BREATH, base.m_saveVsBreath, stats.m_nSaveVSBreath);
        ShowStatLine(pText, STR_FIG_SAVE_SPELL, base.m_saveVsSpell, stats.m_nSaveVSSpell);
        DisplayText(pText, "");
    } else {
        // 3. The stored summary again.
        m_bLevelUpSummaryShown = TRUE;
        for (POSITION pos = m_szCharInfoStorage->GetHeadPosition(); pos != NULL;) {
            const CString& sLine = m_szCharInfoStorage->GetNext(pos);
            if (sLine.IsEmpty()) {
                DisplayText(pText, "");
            } else {
                DisplayText(pText, "%s", static_cast<const char*>(sLine));
            }
        }
    }
    // 4.
    if (pText->m_plstStrings != NULL) {
        pText->SetTopString(pText->m_plstStrings->GetHeadPosition());
    }
}

// ---- the floors the popup's buttons go back to ----

BYTE CScreenCharacter::GetProficiencyFloor(INT nRow)
{
    return m_aProficiencyFloor.GetFloor(nRow);
}

INT CScreenCharacter::GetSkillFloor(BYTE nSkill)
{
    if (nSkill < SKILL_COUNT) {
        return m_nSkillFloor[nSkill];
    }
    if (nSkill == SKILL_COUNT) {
        return m_nSkillFloor[3];
    }
    TESSEL_ASSERT_MSG(FALSE, "FALSE");
    return 0;
}

BYTE* CScreenCharacter::GetPendingSpellChoices(CGameSprite* pSprite)
{
    return pSprite->m_aPendingSpellChoices;
}
