// CScreenCharacter: the record's texts. The small lookups and line formats (the experience block
// of each class, the race, alignment and sex labels, a statistic with its change, a bonus, a
// proficiency bar, the fighting-style bonuses, the resistance labels) and the refresh of the
// record itself, panel 2: the ability scores, hit points, armour class, name, race, alignment,
// sex and class labels, the portrait, the action buttons and the long information text.
//
// Every text is a talk-table string; the record keeps only their numbers. The refresh runs on
// the game-loop thread with shared access to the member and changes the panel under the UI
// manager's render lock (the main thread draws the panel meanwhile).
#include "CScreenCharacter.h"

#include <algorithm>

#include "CAIObjectType.h"
#include "CAIScript.h"
#include "CDerivedStats.h"
#include "CGameEffectList.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "COmnGame.h"
#include "CResItem.h"
#include "CRuleTables.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIControlButtonHotArea.h"
#include "CScreenCreateCharControls.h"
#include "CUIControlLabel.h"
#include "CUIControlScrollBar.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "ScreenStoreSupport.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

namespace {

using ScreenStoreSupport::CObjectAccess;

// Labels of the record panel.
constexpr DWORD LABEL_STRENGTH = 0x1000002F;
constexpr DWORD LABEL_DEXTERITY = 0x10000009;
constexpr DWORD LABEL_CONSTITUTION = 0x1000000A;
constexpr DWORD LABEL_INTELLIGENCE = 0x1000000B;
constexpr DWORD LABEL_WISDOM = 0x1000000C;
constexpr DWORD LABEL_CHARISMA = 0x1000000D;
// LABEL_NAME and LABEL_CLASS carry other ids here than the constants of the same names used for
// the statistics popup. The unnamed namespace keeps the two sets apart, so neither set can serve
// the other panel.
constexpr DWORD LABEL_NAME = 0x1000000E;
constexpr DWORD LABEL_RACE = 0x1000000F;
constexpr DWORD LABEL_ALIGNMENT = 0x10000010;
constexpr DWORD LABEL_SEX = 0x10000011;
constexpr DWORD LABEL_ARMOR_CLASS = 0x10000028;
constexpr DWORD LABEL_HIT_POINTS = 0x10000029;
constexpr DWORD LABEL_MAX_HIT_POINTS = 0x1000002A;
constexpr DWORD LABEL_CLASS = 0x10000030;
// Controls of the record panel.
constexpr DWORD CONTROL_INFORMATION = 45;
constexpr DWORD CONTROL_INFORMATION_SCROLL = 46;
constexpr DWORD CONTROL_PORTRAIT = 2;
constexpr DWORD BUTTON_INFORMATION = 1;
constexpr DWORD BUTTON_CUSTOMIZE = 50;
constexpr DWORD BUTTON_EXPORT = 36;
constexpr DWORD BUTTON_RETURN_TO_WORLD = 51;
constexpr DWORD BUTTON_DUAL_CLASS = 0;
constexpr DWORD BUTTON_LEVEL_UP = 37;

// Experience texts.
constexpr STRREF STRREF_DUAL_CLASS_HEADER = 19722;
constexpr STRREF STRREF_MULTI_CLASS_HEADER = 19721;
constexpr STRREF STRREF_CLASS_NEXT_LEVEL = 16480;
constexpr STRREF STRREF_CLASS_ACTIVE = 19720;
constexpr STRREF STRREF_CLASS_INACTIVE = 19719;
constexpr STRREF STRREF_DRAINED = 11293;
// Shown as a second paragraph straight after STRREF_DRAINED by ShowClassExperience, and not on its
// own.
constexpr STRREF STRREF_DRAINED_NOTE = 57435;
// The level-drain opcode.
constexpr WORD EFFECT_LEVEL_DRAIN = 216;

// Information text headings and lines.
constexpr STRREF STRREF_DEAD = 11829;
constexpr STRREF STRREF_COMBAT = 8442;
constexpr STRREF STRREF_THAC0 = 61932;
constexpr STRREF STRREF_TO_HIT = 9457;
constexpr STRREF STRREF_TO_HIT_MAIN = 56911;
constexpr STRREF STRREF_TO_HIT_OFF = 56910;
constexpr STRREF STRREF_ATTACKS = 9458;
constexpr STRREF STRREF_LORE = 9459;
constexpr STRREF STRREF_REPUTATION = 9465;
constexpr STRREF STRREF_OPEN_LOCKS = 9460;
constexpr STRREF STRREF_FIND_TRAPS = 9462;
constexpr STRREF STRREF_PICK_POCKETS = 9463;
constexpr STRREF STRREF_MOVE_SILENTLY = 9461;
constexpr STRREF STRREF_HIDE_IN_SHADOWS = 34120;
constexpr STRREF STRREF_DETECT_ILLUSION = 34121;
constexpr STRREF STRREF_SET_TRAPS = 34122;
constexpr STRREF STRREF_BACKSTAB = 12128;
constexpr STRREF STRREF_STEALTH = 34137;
constexpr STRREF STRREF_HATED_RACE = 15982;
constexpr STRREF STRREF_TURN_UNDEAD = 12126;
constexpr STRREF STRREF_LAY_ON_HANDS = 12127;
constexpr STRREF STRREF_SCRIPT = 2078;
constexpr STRREF STRREF_SAVES = 17379;
constexpr STRREF STRREF_SAVE_DEATH = 17380;
constexpr STRREF STRREF_SAVE_WANDS = 17381;
constexpr STRREF STRREF_SAVE_POLY = 17382;
constexpr STRREF STRREF_SAVE_BREATH = 17383;
constexpr STRREF STRREF_SAVE_SPELL = 17384;
constexpr STRREF STRREF_PROFICIENCIES = 9466;
constexpr STRREF STRREF_ARMOR_MODIFIERS = 11766;
constexpr STRREF STRREF_AC_CRUSHING = 11770;
constexpr STRREF STRREF_AC_MISSILE = 11767;
constexpr STRREF STRREF_AC_PIERCING = 11769;
constexpr STRREF STRREF_AC_SLASHING = 11768;
constexpr STRREF STRREF_ABILITY_BONUSES = 10315;
constexpr STRREF STRREF_STR_TO_HIT = 10332;
constexpr STRREF STRREF_STR_DAMAGE = 10336;
constexpr STRREF STRREF_STR_BEND_BARS = 10337;
constexpr STRREF STRREF_STR_WEIGHT = 10338;
constexpr STRREF STRREF_DEX_AC = 10339;
constexpr STRREF STRREF_DEX_MISSILE = 10340;
constexpr STRREF STRREF_DEX_REACTION = 10341;
constexpr STRREF STRREF_CON_HIT_POINTS = 10342;
constexpr STRREF STRREF_INT_LEARN = 10343;
constexpr STRREF STRREF_CHR_REACTION = 10347;
constexpr STRREF STRREF_PRIEST_BONUS = 10344;
constexpr STRREF STRREF_PRIEST_BONUS_LEVEL = 10345;
constexpr STRREF STRREF_RESISTANCES = 32204;
constexpr STRREF STRREF_NO_RESISTANCES = 61560;
constexpr STRREF STRREF_FIGHTING_STYLE = 32131;

// Fighting-style labels.
constexpr STRREF STRREF_STYLE_STR_DAMAGE = 10336;
constexpr STRREF STRREF_STYLE_SPEED = 32140;
constexpr STRREF STRREF_STYLE_TWO_HANDED = 32141;
// The same talk-table numbers as STRREF_DEX_MISSILE here and STRREF_DEX_AC below, so the ability
// bonus lines and the fighting-style lines share one text each.
constexpr STRREF STRREF_STYLE_MISSILE_AC = 10340;
constexpr STRREF STRREF_STYLE_AC = 10339;

// State flags of the derived statistics (0x2 and 0x10 better the shown to-hit).
constexpr DWORD STATE_TO_HIT_PLUS_TWO = 0x2;
constexpr DWORD STATE_INVISIBLE = 0x10;
constexpr DWORD STATE_DEAD = 0x800;
// Makes ShowAttacksLine count in half attacks instead of whole ones.
constexpr DWORD STATE_REDUCED_ATTACKS = 0x8000;
// Statistic ids read by number.
constexpr SHORT STAT_TURN_UNDEAD = 55;
constexpr SHORT STAT_BACKSTAB = 56;
constexpr SHORT STAT_LAY_ON_HANDS = 57;
// The main-hand and off-hand values are subtracted from THAC0 for their own hand only.
// STAT_TO_HIT_ADJUSTMENT below counts for both hands.
constexpr SHORT STAT_TO_HIT_MAIN = 84;
constexpr SHORT STAT_TO_HIT_OFF = 85;
constexpr SHORT STAT_TO_HIT_ADJUSTMENT = 151;
constexpr SHORT STAT_AC_CRUSHING = 3;
constexpr SHORT STAT_AC_MISSILE = 4;
constexpr SHORT STAT_AC_PIERCING = 5;
constexpr SHORT STAT_AC_SLASHING = 6;
// The resistance statistics, in the order the text lists them.
constexpr SHORT RESISTANCE_STATS[] = { 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 73, 74 };
// Item and ability kinds.
constexpr WORD ITEM_TYPE_SHIELD = 12;
constexpr BYTE ABILITY_RANGED = 2;
// The weapon-proficiency rows the information text lists.
constexpr INT PROFICIENCY_ROWS = 32;
// The most stars a proficiency line draws.
constexpr INT MAX_PROFICIENCY_STARS_SHOWN = 19;
// The script level that the script picker changes.
constexpr SHORT SCRIPT_LEVEL_OWN = 4;

// Marks "no string". LookUp and GetResistanceStrRef return it for a value outside their tables,
// and ShowClassExperience uses it to skip an unused paragraph.
constexpr STRREF STRREF_NONE = static_cast<STRREF>(-1);

// Callers assert that the result is not NULL before they use it.
COmnGame* Game()
{
    return ScreenStoreSupport::Game();
}

// The pointer belongs to the CString passed in. Chars(FetchString(...)) inside a call is good
// until the end of that full expression, because the temporary lives that long; keeping the
// pointer in a variable would leave it dangling.
LPCSTR Chars(const CString& s)
{
    return static_cast<LPCSTR>(s);
}

// One paragraph: the label's text, a colon and the value text.
void AddLabelled(CUIControlTextDisplay* pText, STRREF strLabel, const CString& sValue)
{
    // Label and value go in as arguments of a fixed format, so a percent sign in either, as in the
    // values made by Percent, is printed and not read as a conversion.
    CTavrelEngine::DisplayText(pText, "%s: %s", Chars(CTavrelEngine::FetchString(strLabel)), Chars(sValue));
}

CString Decimal(INT nValue)
{
    return CScreenCharacter::FormatNumber("%d", nValue);
}

CString Percent(INT nValue)
{
    return Decimal(nValue) + "%";
}

// A paragraph of the label's text alone.
void AddHeading(CUIControlTextDisplay* pText, STRREF strLabel)
{
    CTavrelEngine::DisplayText(pText, "%s", Chars(CTavrelEngine::FetchString(strLabel)));
}

void AddEmptyLine(CUIControlTextDisplay* pText)
{
    CTavrelEngine::DisplayText(pText, "");
}

// One of a label's fixed-format lines ("%s: +1" ...).
void AddFixed(CUIControlTextDisplay* pText, const char* szFormat, STRREF strLabel)
{
    // szFormat is used as the format itself, so it must hold exactly one %s, and a literal percent
    // sign in it has to be doubled.
    CTavrelEngine::DisplayText(pText, szFormat, Chars(CTavrelEngine::FetchString(strLabel)));
}

// The label strref of a byte in a (value, strref) table; bKnown FALSE for a value not in it.
struct SByteText {
    // The value as the creature's type holds it; a table lists each value once, as the first match
    // wins.
    BYTE nValue;
    STRREF strText;
};
// Searches the table from the front; its length is deduced, so a row can be added without touching
// this code. bKnown is needed beside the result because a listed value may itself map to
// STRREF_NONE: 0 in the race table gives STRREF_NONE with bKnown TRUE, while 8 gives STRREF_NONE
// with bKnown FALSE, and only the second one draws a warning.
template <size_t N> STRREF LookUp(const SByteText (&table)[N], BYTE nValue, BOOL& bKnown)
{
    for (const SByteText& entry : table) {
        if (entry.nValue == nValue) {
            bKnown = TRUE;
            return entry.strText;
        }
    }
    bKnown = FALSE;
    return STRREF_NONE;
}

// Value 0 is listed on purpose with no string: it shows as a label without a talk-table text but
// is not reported as illegal. The same holds for the two tables below.
const SByteText RACE_TEXTS[] = { { 0, STRREF_NONE }, { 1, 7193 }, { 2, 7194 }, { 3, 7197 }, { 4, 7182 },
    { 5, 7195 }, { 6, 7196 }, { 7, 53186 }, { 153, 8332 } };
const SByteText ALIGNMENT_TEXTS[] = { { 0, STRREF_NONE }, { 0x11, 7186 }, { 0x12, 7188 }, { 0x13, 7187 },
    { 0x21, 7183 }, { 0x22, 7185 }, { 0x23, 7184 }, { 0x31, 7189 }, { 0x32, 7191 }, { 0x33, 7190 } };
const SByteText SEX_TEXTS[]
    = { { 0, STRREF_NONE }, { 1, 7198 }, { 2, 7199 }, { 3, 8260 }, { 4, 8261 }, { 5, 8262 } };

// The classes whose experience a class id shows, in order (0 ends the list).
struct SShownClasses {
    // The combined class id as CAIObjectType::GetClass returns it, compared for equality.
    BYTE nClass;
    // Unused places are zero, since an initialiser with fewer values fills the rest with zeros. A
    // fourth class would fill the array, which is why the reader in ShowExperience also stops at
    // four.
    BYTE aShown[4];
};
// The order within a row is the order of the paragraphs on the record. Class 10 gives 2, 1, 4, 0,
// so three blocks are shown. An id that stands for one class does not belong here; GetShownClasses
// handles those itself.
const SShownClasses SHOWN_CLASSES[] = {
    { 7, { 2, 1 } },
    { 8, { 2, 3 } },
    { 9, { 2, 4 } },
    { 10, { 2, 1, 4 } },
    { 13, { 1, 4 } },
    { 14, { 3, 1 } },
    { 15, { 3, 4 } },
    { 16, { 2, 11 } },
    { 17, { 2, 1, 3 } },
    { 18, { 3, 12 } },
};

// The classes an undivided class id shows; FALSE (nothing) for an id that is no class.
BOOL GetShownClasses(BYTE nClass, BYTE aShown[4])
{
    // The combined ids are tried first and copy all four places, the closing zeros included.
    // aShown is a plain pointer here, so the caller must supply room for four bytes.
    for (const SShownClasses& entry : SHOWN_CLASSES) {
        if (entry.nClass == nClass) {
            for (int i = 0; i < 4; i++) {
                aShown[i] = entry.aShown[i];
            }
            return TRUE;
        }
    }
    // A single class is listed as itself followed by zeros, so ShowExperience sees a zero second
    // entry and leaves out the multi-class heading. Class 11, for example, gives 11, 0, 0, 0.
    if ((nClass >= 1 && nClass <= 6) || nClass == 11 || nClass == 12 || nClass == 19 || nClass == 20) {
        aShown[0] = nClass;
        aShown[1] = aShown[2] = aShown[3] = 0;
        return TRUE;
    }
    // aShown is left untouched on this path; the caller must test the result before reading it.
    return FALSE;
}

// Whether the wielded weapon's selected ability is a ranged one.
BOOL IsWieldingRanged(CGameSprite* pSprite)
{
    // The selected slot is checked before it indexes m_items. No usable weapon, whether from a
    // slot out of range, an empty slot or an item whose data cannot be demanded, counts as not
    // ranged, so ShowCombatLines then treats the character as one in melee.
    const CGameSpriteEquipment& equipment = pSprite->m_equipment;
    if (equipment.m_selectedWeapon >= CGameSpriteEquipment::NUM_SLOTS) {
        return FALSE;
    }
    CItem* pItem = equipment.m_items[equipment.m_selectedWeapon];
    if (pItem == NULL || !pItem->Demand()) {
        return FALSE;
    }
    // The ability is read between Demand and Release, and only the computed flag outlives the
    // Release. Each successful Demand needs its one Release, so do not return from between them.
    const CItemAbilityView ability = pItem->GetAbility(equipment.m_selectedWeaponAbility);
    const BOOL bRanged = ability && ability.GetType() == ABILITY_RANGED;
    pItem->Release();
    return bRanged;
}

} // namespace

// ---- controls a layout may lack ----

void CScreenCharacter::SetLabelLogged(CUIPanel* pPanel, DWORD nControl, const CString& sText)
{
    // The lookup comes first so that a layout without the label skips the write. pPanel may be
    // NULL as well. The text is passed through "%s", because it can contain percent signs, such as
    // the shares on the statistics popup.
    if (pPanel != NULL && GetControlLogged<CUIControlLabel>(pPanel->m_nID, nControl) != NULL) {
        SetLabelText(pPanel, nControl, "%s", Chars(sText));
    }
}

void CScreenCharacter::SetLabelHighlightLogged(CUIPanel* pPanel, DWORD nControl, BOOL bHighlight)
{
    if (pPanel != NULL && GetControlLogged<CUIControlLabel>(pPanel->m_nID, nControl) != NULL) {
        SetLabelHighlight(pPanel, nControl, bHighlight);
    }
}

void CScreenCharacter::EnableButtonLogged(DWORD nPanel, DWORD nControl, BOOL bEnabled)
{
    // A missing button is skipped, so callers can refresh a whole panel without checking the
    // layout themselves.
    if (CUIControlButton* pButton = GetControlLogged<CUIControlButton>(nPanel, nControl)) {
        pButton->SetEnabled(bEnabled);
    }
}

void CScreenCharacter::ActivateControlLogged(DWORD nPanel, DWORD nControl, BOOL bActive)
{
    if (CUIControlBase* pControl = GetControlLogged(nPanel, nControl)) {
        pControl->SetActive(bActive);
    }
}

void CScreenCharacter::ShowControlLogged(DWORD nPanel, DWORD nControl, BOOL bShow)
{
    // Differs from ActivateControlLogged by also setting the inactive rendering, so that with
    // bShow FALSE the control is neither active nor drawn as an inactive one.
    if (CUIControlBase* pControl = GetControlLogged(nPanel, nControl)) {
        pControl->SetActive(bShow);
        pControl->SetInactiveRender(bShow);
    }
}

// ---- record text lookups ----

CString CScreenCharacter::FormatNumber(const char* szFormat, INT nValue)
{
    // szFormat must take exactly one int. "%d%%" with 37 gives "37%".
    CString s;
    s.Format(szFormat, nValue);
    return s;
}

CString CScreenCharacter::GetCharacterName(CGameSprite* pSprite)
{
    // The name strref is used when there is one; -1 means that the name is held by the sprite
    // itself and not by the talk table.
    const STRREF strName = pSprite->m_baseStats.m_name;
    return strName == static_cast<STRREF>(-1) ? pSprite->GetName() : FetchString(strName);
}

CString CScreenCharacter::GetClassDescriptionText(CGameSprite* pSprite)
{
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    CString sClass;
    // The sprite is passed along with its class, kit and flags, and the text comes back through
    // sClass. The record and the statistics popup both use this text.
    pGame->GetRuleTables().GetClassDescription(
        pSprite->GetAIType().GetClass(), pSprite->GetKit(), pSprite->m_baseStats.m_flags, &sClass, pSprite);
    return sClass;
}

// Chooses which classes get a block and leaves the block itself to ShowClassExperience. Two
// different classes from GetClasses mean a dual-classed character, and both are shown, first class
// first. Otherwise the class id is split by GetShownClasses, with a heading only if it yields more
// than one class. An id that is no class is reported and adds no experience text.
void CScreenCharacter::ShowExperience(CUIControlTextDisplay* pText, CGameSprite* pSprite)
{
    CDerivedStats* pDStats = pSprite->GetActiveStats();
    CCreatureFileHeader* pBStats = &pSprite->m_baseStats;
    TESSEL_ASSERT(pDStats != NULL);
    TESSEL_ASSERT(pBStats != NULL);
    const DWORD dwKit = pBStats->GetKit();
    // Looked up once for the character, so each class block below gets the same drained state.
    const BOOL bDrained = pSprite->m_timedEffects.HasEffectType(EFFECT_LEVEL_DRAIN);
    const CAIObjectType& type = pSprite->GetAIType();
    BYTE nFirstClass = 0;
    BYTE nSecondClass = 0;
    type.GetClasses(nFirstClass, nSecondClass);
    if (nFirstClass != nSecondClass) {
        AddHeading(pText, STRREF_DUAL_CLASS_HEADER);
        AddEmptyLine(pText);
        for (BYTE nShown : { nFirstClass, nSecondClass }) {
            ShowClassExperience(pText, type, *pDStats, dwKit, nFirstClass, nSecondClass, nShown,
                pBStats->m_flags, bDrained, pSprite);
        }
        return;
    }
    // Zeroed up front, because GetShownClasses writes nothing for an illegal id.
    BYTE aShown[4] = {};
    if (!GetShownClasses(type.GetClass(), aShown)) {
        WarningFailed(__LINE__, __FILE__, "FALSE", "Illegal Class for experience");
        return;
    }
    if (aShown[1] != 0) {
        AddHeading(pText, STRREF_MULTI_CLASS_HEADER);
        AddEmptyLine(pText);
    }
    // Stops at the first zero; the bound of four covers a row without one. For class 7 the array
    // is 2, 1, 0, 0 and the loop runs twice.
    for (int i = 0; i < 4 && aShown[i] != 0; i++) {
        ShowClassExperience(pText, type, *pDStats, dwKit, nFirstClass, nSecondClass, aShown[i],
            pBStats->m_flags, bDrained, pSprite);
    }
}

// Writes one class's block: sets the text tokens, picks one or two paragraphs, then closes with an
// empty line. The choice depends on bDrained and on whether the shown class is the second one of a
// dual-classed character.
void CScreenCharacter::ShowClassExperience(CUIControlTextDisplay* pText, const CAIObjectType& type,
    CDerivedStats& stats, DWORD dwKit, BYTE nFirstClass, BYTE nSecondClass, BYTE nShownClass,
    DWORD dwTitleValue, BOOL bDrained, CGameSprite* pSprite)
{
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    const CRuleTables& rules = pGame->GetRuleTables();
    const BYTE nLevel = stats.GetClassLevel(type.GetClass(), nShownClass);
    const DWORD nXP = stats.GetClassXP(type.GetClass(), nShownClass, nFirstClass, nSecondClass);
    CString sTitle;
    rules.GetClassTitle(nShownClass, dwKit, dwTitleValue, &sTitle, pSprite);
    // The tokens are shared and not per call, so each class overwrites those of the class before.
    // They have to be set before AddHeading fetches the paragraph text further down.
    CRuleTables::SetToken(CRuleTables::CLASS, sTitle);
    CRuleTables::SetToken(CRuleTables::LEVEL, Decimal(nLevel));
    CRuleTables::SetToken(CRuleTables::EXPERIENCE, Decimal(static_cast<INT>(nXP)));
    // TRUE only for the second class of a dual-classed character. For single and multi-class
    // characters the first two ids are equal, so it is FALSE for each class they show.
    const BOOL bOtherClass = nFirstClass != nSecondClass && nShownClass != nFirstClass;
    STRREF aParagraphs[2] = { STRREF_NONE, STRREF_NONE };
    if (!bDrained) {
        // Only this paragraph gets a NEXTLEVEL token. The test against 255 matters because the
        // level is a byte: 255 + 1 would wrap to 0 in the cast and ask for the wrong row, so -1 is
        // shown there instead.
        if (!bOtherClass) {
            // The level after the last one reads no threshold (the table's default).
            CRuleTables::SetToken(CRuleTables::NEXTLEVEL,
                Decimal(nLevel < 255 ? rules.GetXPForLevel(nShownClass, static_cast<BYTE>(nLevel + 1)) : -1));
            aParagraphs[0] = STRREF_CLASS_NEXT_LEVEL;
        } else {
            aParagraphs[0] = type.IsClass(nShownClass, TRUE) ? STRREF_CLASS_ACTIVE : STRREF_CLASS_INACTIVE;
        }
    } else if (bOtherClass && type.IsClass(nShownClass, TRUE)) {
        aParagraphs[0] = STRREF_CLASS_ACTIVE;
    } else {
        // Every remaining drained case lands here, including a second class that is not active,
        // and no next level is given.
        aParagraphs[0] = STRREF_DRAINED;
        aParagraphs[1] = STRREF_DRAINED_NOTE;
    }
    for (STRREF strParagraph : aParagraphs) {
        if (strParagraph != STRREF_NONE) {
            AddHeading(pText, strParagraph);
        }
    }
    AddEmptyLine(pText);
}

// Used by the record's label refresh. An unknown race is reported but does not stop the refresh:
// the label is still written, from STRREF_NONE, so the text of the character shown before does not
// stay behind. The alignment and sex labels work alike.
void CScreenCharacter::SetRaceLabel(CUIPanel* pPanel, BYTE nRace)
{
    BOOL bKnown = FALSE;
    const STRREF strText = LookUp(RACE_TEXTS, nRace, bKnown);
    if (!bKnown) {
        WarningFailed(__LINE__, __FILE__, "FALSE", "Illegal Race");
    }
    SetLabelLogged(pPanel, LABEL_RACE, FetchString(strText));
}

void CScreenCharacter::SetAlignmentLabel(CUIPanel* pPanel, BYTE nAlignment)
{
    BOOL bKnown = FALSE;
    const STRREF strText = LookUp(ALIGNMENT_TEXTS, nAlignment, bKnown);
    if (!bKnown) {
        WarningFailed(__LINE__, __FILE__, "FALSE", "Illegal Alignment");
    }
    SetLabelLogged(pPanel, LABEL_ALIGNMENT, FetchString(strText));
}

void CScreenCharacter::SetSexLabel(CUIPanel* pPanel, BYTE nSex)
{
    BOOL bKnown = FALSE;
    const STRREF strText = LookUp(SEX_TEXTS, nSex, bKnown);
    if (!bKnown) {
        WarningFailed(__LINE__, __FILE__, "FALSE", "Illegal Sex");
    }
    SetLabelLogged(pPanel, LABEL_SEX, FetchString(strText));
}

// The change is shown as current minus base, with its sign. Base 14 and current 11 give "11 (-3)";
// equal values give the number alone, so no "(+0)" appears.
void CScreenCharacter::ShowStatLine(CUIControlTextDisplay* pText, STRREF strLabel, INT nBase, INT nCurrent)
{
    if (nBase == nCurrent) {
        DisplayText(pText, "%s: %d", Chars(FetchString(strLabel)), nCurrent);
    } else {
        DisplayText(pText, "%s: %d (%+d)", Chars(FetchString(strLabel)), nCurrent, nCurrent - nBase);
    }
}

void CScreenCharacter::ShowProficiencyLine(CUIControlTextDisplay* pText, INT nCount, STRREF strLabel)
{
    // A count of 0 adds no line, which is how the proficiency list leaves out weapons the
    // character has not learned. A count above the limit adds no line either and is not cut down
    // to it.
    if (nCount < 1 || nCount > MAX_PROFICIENCY_STARS_SHOWN) {
        return;
    }
    // CString(char, count) repeats the character, so 3 stars become "+++".
    DisplayText(pText, "%s %s", Chars(FetchString(strLabel)), Chars(CString('+', nCount)));
}

void CScreenCharacter::ShowBonusLine(CUIControlTextDisplay* pText, INT nValue, STRREF strLabel)
{
    CString sLine;
    // Zero has its own branch because %+d would print it as "+0". 2 gives "+2" and -1 gives "-1".
    if (nValue != 0) {
        sLine.Format("%s: %+d", FetchString(strLabel), nValue);
    } else {
        sLine.Format("%s: %d", FetchString(strLabel), 0);
    }
    DisplayText(pText, "%s", Chars(sLine));
}

// Adds the lines of one fighting style for its star count. Each handled case returns from inside
// the switch; a break, from an unknown style or a star count outside the style's range, leads to
// the warning at the end. For styles 111 and 113 the fixed "+1" lines are already in the text by
// then.
void CScreenCharacter::ShowStyleBonuses(CUIControlTextDisplay* pText, DWORD nStyle, INT nStars)
{
    const BOOL bOneOrTwo = nStars == 1 || nStars == 2;
    switch (nStyle) {
    case 111:
        AddFixed(pText, "%s: +1", STRREF_STYLE_STR_DAMAGE);
        AddFixed(pText, "%s: +1", STRREF_STYLE_SPEED);
        if (bOneOrTwo) {
            // One star gives -2 and two stars give -4. Style 112 below uses the same rule with
            // another label.
            DisplayText(pText, "%s: %d", Chars(FetchString(STRREF_STYLE_TWO_HANDED)), -2 * nStars);
            return;
        }
        break;
    case 112:
        if (bOneOrTwo) {
            DisplayText(pText, "%s: %d", Chars(FetchString(STRREF_STYLE_MISSILE_AC)), -2 * nStars);
            return;
        }
        break;
    case 113:
        AddFixed(pText, "%s: +1", STRREF_STYLE_SPEED);
        if (bOneOrTwo) {
            // One step per star here, not two: -1 for one star and -2 for two.
            DisplayText(pText, "%s: %d", Chars(FetchString(STRREF_STYLE_AC)), -nStars);
            return;
        }
        break;
    case 114: {
        // Main hand then off hand, per star count.
        static const char* const FORMATS[3][2] = {
            { "%s: -2", "%s: -6" },
            { "%s:  0", "%s: -4" },
            { "%s:  0", "%s: -2" },
        };
        // Star counts start at 1 and the table at 0. Two stars read FORMATS[1], "0" for the main
        // hand and "-4" for the off hand. The bounds check keeps the index inside the three rows.
        if (nStars >= 1 && nStars <= 3) {
            AddFixed(pText, FORMATS[nStars - 1][0], STRREF_TO_HIT_MAIN);
            AddFixed(pText, FORMATS[nStars - 1][1], STRREF_TO_HIT_OFF);
            return;
        }
        break;
    }
    default:
        break;
    }
    WarningFailed(__LINE__, __FILE__, "FALSE", nullptr);
}

STRREF CScreenCharacter::GetResistanceStrRef(WORD nStatId)
{
    // Covers each id in RESISTANCE_STATS; an id added there needs a row here, or its line gets
    // STRREF_NONE as label. Ids 21 to 24 use the same strings as the armour-class modifier lines,
    // so only their heading tells the two groups apart.
    static const struct {
        WORD nStat;
        STRREF strLabel;
    } LABELS[] = { { 14, 32213 }, { 15, 32214 }, { 16, 32220 }, { 17, 32221 }, { 18, 62146 }, { 19, 32222 },
        { 20, 32223 }, { 21, 11768 }, { 22, 11770 }, { 23, 11769 }, { 24, 11767 }, { 73, 32233 },
        { 74, 32304 } };
    for (const auto& entry : LABELS) {
        if (entry.nStat == nStatId) {
            return entry.strLabel;
        }
    }
    return STRREF_NONE;
}

// ---- shared lines of the information texts ----

void CScreenCharacter::ShowAttacksLine(CUIControlTextDisplay* pText, INT nAttacks, BOOL bReduced)
{
    // Six and above code halves: 6 is one attack every two rounds, 7 three every two, ...; the
    // reduced form counts half attacks.
    CString sValue;
    if (bReduced) {
        // Twice the attacks the code stands for, so the result is always whole. Code 2 is two
        // attacks and gives 4; code 7 is three every two rounds and gives 2 * 1 + 1 = 3.
        sValue = Decimal(nAttacks <= 5 ? 2 * nAttacks : 2 * (nAttacks - 6) + 1);
    } else if (nAttacks <= 5) {
        sValue = Decimal(nAttacks);
    } else {
        // Code 6 gives 12 - 11 = 1, shown as "1/2"; code 7 gives "3/2" and code 9 gives "7/2".
        sValue.Format("%d/2", 2 * nAttacks - 11);
    }
    AddLabelled(pText, STRREF_ATTACKS, sValue);
}

void CScreenCharacter::ShowReputationLine(CUIControlTextDisplay* pText)
{
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    // The game keeps reputation in tenths of the shown value, and integer division drops the rest:
    // 105 is shown as 10. The reduced number also selects the descriptive text that stands before
    // the brackets.
    const SHORT nReputation = static_cast<SHORT>(pGame->m_nReputation / 10);
    CString sValue;
    sValue.Format(" (%d)", nReputation);
    AddLabelled(pText, STRREF_REPUTATION,
        FetchString(pGame->GetRuleTables().GetReputationStrRef(nReputation)) + sValue);
}

void CScreenCharacter::ShowSaveLines(CUIControlTextDisplay* pText, CGameSprite* pSprite)
{
    // The base values come from the creature's own header and the current ones from the derived
    // statistics, so ShowStatLine shows in brackets what effects and items have changed.
    const CCreatureFileHeader& base = pSprite->m_baseStats;
    const CDerivedStats& stats = *pSprite->GetActiveStats();
    AddHeading(pText, STRREF_SAVES);
    ShowStatLine(pText, STRREF_SAVE_DEATH, base.m_saveVsDeath, stats.m_nSaveVSDeath);
    ShowStatLine(pText, STRREF_SAVE_WANDS, base.m_saveVsWands, stats.m_nSaveVSWands);
    ShowStatLine(pText, STRREF_SAVE_POLY, base.m_saveVsPoly, stats.m_nSaveVSPoly);
    ShowStatLine(pText, STRREF_SAVE_BREATH, base.m_saveVsBreath, stats.m_nSaveVSBreath);
    ShowStatLine(pText, STRREF_SAVE_SPELL, base.m_saveVsSpell, stats.m_nSaveVSSpell);
}

// ---- the record panel ----

void CScreenCharacter::UpdateMainPanel(BOOL bTop)
{
    CObjectAccess access(GetCharacterId(m_nSelectedCharacter), CGameObjectArray::THREAD_ASYNCH, FALSE);
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == NULL) {
        return;
    }
    CUIPanel* pPanel = GetPanelLogged(PANEL_RECORD);
    if (pPanel == NULL) {
        return;
    }
    // Taken after the access to the sprite and, as the later local, released before it. It is held
    // to the end of the function, so the main thread cannot draw a half-filled text.
    CSingleLock render(&GetRenderLock(), TRUE);
    // Set on each refresh, and NULL if the layout has no such scroll bar.
    m_pControlWheelFocus = GetControlLogged<CUIControlScrollBar>(PANEL_RECORD, CONTROL_INFORMATION_SCROLL);
    UpdateMainPanelLabels(pPanel, pSprite);
    if (CUIControlTextDisplay* pText
        = GetControlLogged<CUIControlTextDisplay>(PANEL_RECORD, CONTROL_INFORMATION)) {
        // Read before RemoveAll, since the text it refers to is thrown away and built anew.
        INT nTop = bTop ? 0 : pText->m_nTopString;
        pText->m_sNameSuffix = "!";
        pText->RemoveAll();
        // For a character that is not valid the text simply stays empty after the RemoveAll,
        // matching the blank labels set by UpdateMainPanelLabels.
        if (m_bCharacterValid) {
            ShowInformationText(pText, pSprite);
        }
        // The remembered line, kept within the last full page (the display has followed the new
        // lines to the end of the text).
        const INT nLast = pText->GetLineCount() - pText->m_nVisibleLines;
        // With 40 lines and 12 visible, nLast is 28, so a remembered line of 35 becomes 28. With 5
        // lines nLast is -7 and the result is 0, which is why the lower bound is applied last.
        nTop = std::max(0, std::min(nTop, nLast));
        if (pText->m_plstStrings != NULL) {
            pText->SetTopString(pText->m_plstStrings->FindIndex(nTop));
        }
    }
    if (auto* pPortrait = GetControlLogged<CUIControlButtonCharGenPortrait>(PANEL_RECORD, CONTROL_PORTRAIT)) {
        pPortrait->SetPortrait(CResRef(pSprite->m_baseStats.m_portraitLarge));
    }
    // All six buttons are set on every refresh, enabled or disabled, so no state is left over from
    // the character shown before.
    EnableButtonLogged(PANEL_RECORD, BUTTON_INFORMATION, m_bCharacterValid);
    EnableButtonLogged(PANEL_RECORD, BUTTON_CUSTOMIZE, m_bCharacterControllable);
    EnableButtonLogged(PANEL_RECORD, BUTTON_EXPORT, CanExportCharacter(pSprite));
    EnableButtonLogged(PANEL_RECORD, BUTTON_RETURN_TO_WORLD, CanReturnToWorld());
    EnableButtonLogged(PANEL_RECORD, BUTTON_DUAL_CLASS, CanDualClass(pSprite));
    EnableButtonLogged(PANEL_RECORD, BUTTON_LEVEL_UP, CanLevelUp(pSprite));
}

// Fills the short labels of the record. For a character that is not valid they are blanked rather
// than skipped, so that values of the previous character disappear; only the name is written in
// both cases. Ability scores that differ from their base are highlighted.
void CScreenCharacter::UpdateMainPanelLabels(CUIPanel* pPanel, CGameSprite* pSprite)
{
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    const CCreatureFileHeader& base = pSprite->m_baseStats;
    const CDerivedStats& stats = *pSprite->GetActiveStats();
    const BOOL bValid = m_bCharacterValid;
    // Strength: 18 with an exceptional part shows both ("18/00" for 100).
    CString sStrength;
    BOOL bStrengthChanged = stats.m_nSTR != base.m_STRBase;
    // The exceptional part counts only at exactly 18. It is compared with its base here because
    // the score alone may be unchanged: base 18/50 and current 18/76 both have 18, yet the label
    // must be highlighted.
    if (stats.m_nSTR == 18 && stats.m_nSTRExtra > 0) {
        sStrength.Format("%d/%02d", stats.m_nSTR, stats.m_nSTRExtra % 100);
        bStrengthChanged = bStrengthChanged || stats.m_nSTRExtra != base.m_STRExtraBase;
    } else {
        sStrength = Decimal(stats.m_nSTR);
    }
    SetLabelLogged(pPanel, LABEL_STRENGTH, bValid ? sStrength : CString());
    SetLabelHighlightLogged(pPanel, LABEL_STRENGTH, bStrengthChanged);
    const struct {
        DWORD nLabel;
        SHORT nCurrent;
        BYTE nBase;
    } ABILITIES[] = {
        { LABEL_DEXTERITY, stats.m_nDEX, base.m_DEXBase },
        { LABEL_CONSTITUTION, stats.m_nCON, base.m_CONBase },
        { LABEL_INTELLIGENCE, stats.m_nINT, base.m_INTBase },
        { LABEL_WISDOM, stats.m_nWIS, base.m_WISBase },
        { LABEL_CHARISMA, stats.m_nCHR, base.m_CHRBase },
    };
    // Current scores come from the derived statistics and base scores from the creature header; a
    // raised and a lowered score are highlighted alike.
    for (const auto& ability : ABILITIES) {
        SetLabelLogged(pPanel, ability.nLabel, bValid ? Decimal(ability.nCurrent) : CString());
        SetLabelHighlightLogged(pPanel, ability.nLabel, ability.nCurrent != ability.nBase);
    }
    // The current hit points are read from the creature header, while the maximum is the derived
    // one with effects counted in.
    SetLabelLogged(pPanel, LABEL_HIT_POINTS, bValid ? Decimal(base.m_hitPoints) : CString());
    SetLabelLogged(pPanel, LABEL_MAX_HIT_POINTS, bValid ? Decimal(stats.m_nMaxHitPoints) : CString());
    SetLabelLogged(pPanel, LABEL_ARMOR_CLASS, bValid ? Decimal(stats.m_nArmorClass) : CString());
    SetLabelLogged(pPanel, LABEL_NAME, GetCharacterName(pSprite));
    SetLabelLogged(pPanel, LABEL_CLASS, bValid ? GetClassDescriptionText(pSprite) : CString());
    if (bValid) {
        const CAIObjectType& type = pSprite->GetAIType();
        SetRaceLabel(pPanel, type.GetRace());
        SetAlignmentLabel(pPanel, type.GetAlignment());
        SetSexLabel(pPanel, type.GetGender());
    } else {
        for (DWORD nLabel : { LABEL_RACE, LABEL_ALIGNMENT, LABEL_SEX }) {
            SetLabelLogged(pPanel, nLabel, CString());
        }
    }
}

// Appends the long text section by section, so the order of the calls is the order on screen. It
// only adds lines: UpdateMainPanel must have cleared the display and must hold the render lock.
// Several sections vanish when they have nothing to say, while others keep their heading.
void CScreenCharacter::ShowInformationText(CUIControlTextDisplay* pText, CGameSprite* pSprite)
{
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    const CRuleTables& rules = pGame->GetRuleTables();
    CDerivedStats& stats = *pSprite->GetActiveStats();
    // 1. Dead.
    if ((stats.m_generalState & STATE_DEAD) != 0) {
        AddHeading(pText, STRREF_DEAD);
        AddEmptyLine(pText);
    }
    // 2. Class levels and experience.
    ShowExperience(pText, pSprite);
    // 3. The state icons, each named by its glyph in the text's font.
    if (!pSprite->m_lstPortraitIcons.empty()) {
        // The glyph is the character with the code icon + 66, so icon 0 is drawn as 'B' and icon 3
        // as 'E'. It goes in the name column and the description in the text column.
        for (SHORT nIcon : pSprite->m_lstPortraitIcons) {
            CString sDescription;
            rules.GetStatDescription(nIcon, &sDescription);
            pText->DisplayString(CString(static_cast<char>(nIcon + 66)), sDescription, pText->m_rgbNameColor,
                pText->m_rgbTextColor, -1, FALSE);
        }
        AddEmptyLine(pText);
    }
    // 4. THAC0 and to-hit.
    ShowCombatLines(pText, pSprite);
    // 5.-7. Attacks, lore, reputation.
    ShowAttacksLine(pText, stats.m_nNumberOfAttacks, (stats.m_generalState & STATE_REDUCED_ATTACKS) != 0);
    AddLabelled(pText, STRREF_LORE, Decimal(stats.m_nLore));
    ShowReputationLine(pText);
    // 8.-13. Thief skills and class powers.
    ShowClassPowerLines(pText, pSprite);
    // 14. The character's own script.
    CAIScript* pScript = pSprite->GetScript(SCRIPT_LEVEL_OWN);
    // "None" stays only if the character has no script at this level; otherwise the resource name
    // replaces it, in lower case.
    CString sScript("None");
    if (pScript != NULL) {
        pScript->GetResRef().CopyToString(sScript);
        sScript.MakeLower();
    }
    AddLabelled(pText, STRREF_SCRIPT, sScript);
    AddEmptyLine(pText);
    // 15. Saves.
    ShowSaveLines(pText, pSprite);
    AddEmptyLine(pText);
    // 16. Weapon proficiencies.
    AddHeading(pText, STRREF_PROFICIENCIES);
    // (A table with fewer rows lists only the rows it has.)
    for (INT nRow = 0; nRow < PROFICIENCY_ROWS && nRow < rules.m_tWeapProf.GetHeight(); nRow++) {
        // The row gives a proficiency id, and the id then gives both the character's stars and the
        // label. Rows without stars add no line, so the heading can stand alone.
        const INT nProficiency = rules.GetWeaponProfId(nRow);
        ShowProficiencyLine(
            pText, pSprite->GetProficiency(nProficiency), rules.GetWeaponProfStrRef(nProficiency));
    }
    // 17. Armour-class modifiers.
    const struct {
        SHORT nStat;
        STRREF strLabel;
    } MODIFIERS[] = { { STAT_AC_CRUSHING, STRREF_AC_CRUSHING }, { STAT_AC_MISSILE, STRREF_AC_MISSILE },
        { STAT_AC_PIERCING, STRREF_AC_PIERCING }, { STAT_AC_SLASHING, STRREF_AC_SLASHING } };
    // A first pass over the four values decides whether the heading is needed, since the section
    // is left out entirely when all are zero. The second pass prints just the ones that are not
    // zero.
    BOOL bAnyModifier = FALSE;
    for (const auto& modifier : MODIFIERS) {
        bAnyModifier = bAnyModifier || stats.GetAtOffset(modifier.nStat) != 0;
    }
    if (bAnyModifier) {
        AddEmptyLine(pText);
        AddHeading(pText, STRREF_ARMOR_MODIFIERS);
        for (const auto& modifier : MODIFIERS) {
            if (const LONG nValue = stats.GetAtOffset(modifier.nStat)) {
                DisplayText(
                    pText, "%s: %+d", Chars(FetchString(modifier.strLabel)), static_cast<int>(nValue));
            }
        }
    }
    AddEmptyLine(pText);
    // 18.-19. Ability bonuses and bonus priest spells.
    ShowAbilityBonusLines(pText, pSprite);
    // 20. Resistances.
    AddEmptyLine(pText);
    AddHeading(pText, STRREF_RESISTANCES);
    // Unlike the armour-class modifiers, this heading always appears, so a character with no
    // resistances gets a line saying so.
    BOOL bAnyResistance = FALSE;
    for (SHORT nStat : RESISTANCE_STATS) {
        if (const LONG nValue = stats.GetAtOffset(nStat)) {
            DisplayText(pText, "%s: %d", Chars(FetchString(GetResistanceStrRef(static_cast<WORD>(nStat)))),
                static_cast<int>(nValue));
            bAnyResistance = TRUE;
        }
    }
    if (!bAnyResistance) {
        AddHeading(pText, STRREF_NO_RESISTANCES);
    }
    // 21. Fighting style of the wielded weapon.
    LONG nStars = 0;
    // The style is the return value and its stars come back through the pointer. Both must be
    // above zero, which keeps a character without a style away from the warning in
    // ShowStyleBonuses.
    const LONG nStyle = pSprite->GetFightingStyleProficiency(&nStars);
    if (nStyle > 0 && nStars > 0) {
        AddEmptyLine(pText);
        AddHeading(pText, STRREF_FIGHTING_STYLE);
        ShowStyleBonuses(pText, static_cast<DWORD>(nStyle), nStars);
    }
}

// Shows THAC0 and the to-hit numbers derived from it. A bonus is subtracted, as a lower number is
// the better one. With THAC0 15, a main-hand value of 2 and both state flags set in melee, the
// adjustment is 2 + 4 = 6 and the main hand shows 15 - 2 - 6 = 7.
void CScreenCharacter::ShowCombatLines(CUIControlTextDisplay* pText, CGameSprite* pSprite)
{
    CDerivedStats& stats = *pSprite->GetActiveStats();
    const INT nTHAC0 = stats.m_nTHAC0;
    AddHeading(pText, STRREF_COMBAT);
    AddLabelled(pText, STRREF_THAC0, Decimal(nTHAC0));
    INT nAdjustment = 0;
    if ((stats.m_generalState & STATE_TO_HIT_PLUS_TWO) != 0) {
        nAdjustment += 2;
    }
    // The bonus of 4 needs a weapon that is not ranged. The state is tested first, so the weapon's
    // data is demanded only when the answer matters.
    if ((stats.m_generalState & STATE_INVISIBLE) != 0 && !IsWieldingRanged(pSprite)) {
        nAdjustment += 4;
    }
    nAdjustment += stats.GetAtOffset(STAT_TO_HIT_ADJUSTMENT);
    const INT nMain = nTHAC0 - stats.GetAtOffset(STAT_TO_HIT_MAIN) - nAdjustment;
    CItem* pOffHand = pSprite->m_equipment.m_items[CGameSprite::SLOT_SHIELD];
    // Anything in the shield slot that is not a shield counts as an off-hand weapon and gives two
    // lines, one per hand. A shield or an empty slot gives the single general line.
    if (pOffHand != NULL && pOffHand->GetItemType() != ITEM_TYPE_SHIELD) {
        AddLabelled(pText, STRREF_TO_HIT_MAIN, Decimal(nMain));
        AddLabelled(
            pText, STRREF_TO_HIT_OFF, Decimal(nTHAC0 - stats.GetAtOffset(STAT_TO_HIT_OFF) - nAdjustment));
    } else {
        AddLabelled(pText, STRREF_TO_HIT, Decimal(nMain));
    }
}

// The blocks are independent ifs, not a chain, so a character that passes several class tests gets
// the lines of each in turn. Some tests compare the exact class id and others ask IsClass;
// changing one form into the other changes who sees the lines.
void CScreenCharacter::ShowClassPowerLines(CUIControlTextDisplay* pText, CGameSprite* pSprite)
{
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    CDerivedStats& stats = *pSprite->GetActiveStats();
    const CAIObjectType& type = pSprite->GetAIType();
    const BYTE nClass = type.GetClass();
    if (type.IsClass(4, TRUE)) {
        const struct {
            STRREF strLabel;
            INT nValue;
        } SKILLS[] = { { STRREF_OPEN_LOCKS, stats.m_nLockPicking }, { STRREF_FIND_TRAPS, stats.m_nTraps },
            { STRREF_PICK_POCKETS, stats.m_nPickPocket }, { STRREF_MOVE_SILENTLY, stats.m_nMoveSilently },
            { STRREF_HIDE_IN_SHADOWS, stats.m_nHideInShadows },
            { STRREF_DETECT_ILLUSION, stats.m_nDetectIllusion }, { STRREF_SET_TRAPS, stats.m_nSetTraps } };
        for (const auto& skill : SKILLS) {
            AddLabelled(pText, skill.strLabel, Percent(skill.nValue));
        }
        DisplayText(pText, "%s: x%d", Chars(FetchString(STRREF_BACKSTAB)),
            static_cast<int>(stats.GetAtOffset(STAT_BACKSTAB)));
    }
    if (nClass == 20) {
        AddLabelled(pText, STRREF_FIND_TRAPS, Percent(stats.m_nTraps));
        AddLabelled(pText, STRREF_MOVE_SILENTLY, Percent(stats.m_nMoveSilently));
        AddLabelled(pText, STRREF_HIDE_IN_SHADOWS, Percent(stats.m_nHideInShadows));
    }
    if (nClass == 5) {
        AddLabelled(pText, STRREF_PICK_POCKETS, Percent(stats.m_nPickPocket));
    }
    if (type.IsClass(12, TRUE)) {
        // One number stands for both skills, their mean rounded down: 35 and 40 give 37%.
        AddLabelled(pText, STRREF_STEALTH, Percent((stats.m_nMoveSilently + stats.m_nHideInShadows) / 2));
        AddLabelled(pText, STRREF_HATED_RACE,
            FetchString(pGame->GetRuleTables().FindHatedRace(pSprite->m_baseStats.m_value241)));
    }
    if (nClass == 6) {
        AddLabelled(pText, STRREF_TURN_UNDEAD, Decimal(stats.GetAtOffset(STAT_TURN_UNDEAD)));
        // The line is left out if either of the two kit bits 0x10 and 0x20 is set; the turn-undead
        // line above does not depend on the kit.
        if ((pSprite->GetKit() & 0x30) == 0) {
            AddLabelled(pText, STRREF_LAY_ON_HANDS, Decimal(stats.GetAtOffset(STAT_LAY_ON_HANDS)));
        }
    }
    if (type.IsClass(3, TRUE)) {
        AddLabelled(pText, STRREF_TURN_UNDEAD, Decimal(stats.GetAtOffset(STAT_TURN_UNDEAD)));
    }
}

void CScreenCharacter::ShowAbilityBonusLines(CUIControlTextDisplay* pText, CGameSprite* pSprite)
{
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    const CRuleTables& rules = pGame->GetRuleTables();
    CDerivedStats& stats = *pSprite->GetActiveStats();
    const CAIObjectType& type = pSprite->GetAIType();
    AddHeading(pText, STRREF_ABILITY_BONUSES);
    // Strength: the score's row plus the exceptional part's row, by column.
    auto strength = [&](INT nColumn) {
        // In CPoint the x value is the table column and the y value its row. The entries of the
        // two tables are added, so an entry of 1 and one of 2 in the same column show as +3.
        return rules.m_tSTRMOD.GetIntAtPoint(CPoint(nColumn, stats.m_nSTR))
            + rules.m_tSTRMODEX.GetIntAtPoint(CPoint(nColumn, stats.m_nSTRExtra));
    };
    ShowBonusLine(pText, strength(0), STRREF_STR_TO_HIT);
    ShowBonusLine(pText, strength(1), STRREF_STR_DAMAGE);
    AddLabelled(pText, STRREF_STR_BEND_BARS, Decimal(strength(2)));
    AddLabelled(pText, STRREF_STR_WEIGHT, Decimal(strength(3)));
    ShowBonusLine(pText, rules.m_tDEXMOD.GetIntAtPoint(CPoint(2, stats.m_nDEX)), STRREF_DEX_AC);
    ShowBonusLine(pText, rules.m_tDEXMOD.GetIntAtPoint(CPoint(1, stats.m_nDEX)), STRREF_DEX_MISSILE);
    ShowBonusLine(pText, rules.m_tDEXMOD.GetIntAtPoint(CPoint(0, stats.m_nDEX)), STRREF_DEX_REACTION);
    // GetClasses fills the two ids in this order; the constitution bonus below is looked up for
    // the first of them only.
    BYTE nAdvancingClass = 0;
    BYTE nOriginalClass = 0;
    type.GetClasses(nAdvancingClass, nOriginalClass);
    INT nConBonus = 0;
    rules.GetConHPBonusEntry(nAdvancingClass, static_cast<BYTE>(stats.m_nCON), &nConBonus, NULL);
    ShowBonusLine(pText, nConBonus, STRREF_CON_HIT_POINTS);
    // The chance to learn is shown as a percentage, and only to characters that pass one of these
    // two class tests.
    if (type.IsClass(1, TRUE) || type.IsClass(5, TRUE)) {
        AddLabelled(pText, STRREF_INT_LEARN, Percent(rules.m_tINTMOD.GetIntAtPoint(CPoint(0, stats.m_nINT))));
    }
    // This table lies the other way round: the score picks the column, counted from 1, and the row
    // is always 0. A charisma of 12 reads column 11.
    ShowBonusLine(pText, rules.m_tRModCHR.GetIntAtPoint(CPoint(stats.m_nCHR - 1, 0)), STRREF_CHR_REACTION);
    // Bonus priest spells from wisdom, level by level while the level has any.
    if (type.IsClass(3, TRUE) || type.IsClass(11, TRUE) || type.IsClass(12, TRUE) || type.IsClass(6, TRUE)) {
        INT nBonus = 0;
        // Only the bonus handed back through the pointer is used. Level 1 is asked for before the
        // heading, so a character without a bonus there gets no section at all.
        rules.GetMaxPriestSpells(type, stats, 1, &nBonus);
        if (nBonus > 0) {
            AddEmptyLine(pText);
            AddHeading(pText, STRREF_PRIEST_BONUS);
            for (INT nLevel = 1; nLevel <= CDerivedStats::PRIEST_LEVELS && nBonus > 0; nLevel++) {
                // Set before ShowBonusLine, which fetches the text that names the level.
                CRuleTables::SetToken(SPELLLEVEL, Decimal(nLevel));
                ShowBonusLine(pText, nBonus, STRREF_PRIEST_BONUS_LEVEL);
                // Cleared before the next level is asked for, so an old value cannot carry over.
                // Bonuses of 2, 1, 0 give two lines and then end the loop; a level with none ends
                // the list even if a later one had some. The check below keeps the query within
                // PRIEST_LEVELS.
                nBonus = 0;
                if (nLevel < CDerivedStats::PRIEST_LEVELS) {
                    rules.GetMaxPriestSpells(type, stats, nLevel + 1, &nBonus);
                }
            }
        }
    }
}
