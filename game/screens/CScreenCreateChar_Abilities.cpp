// CScreenCreateChar: the ability roll and its bounds, and the abilities popup (panel 4).
//
// Each ability is three six-sided dice with the race's and the class's modifiers, accepted when
// the race's bounds (tested against the roll with the class modifier only) and the class minimum
// hold; the six together must reach 75. The bounds of the last roll are what the panel's plus and
// minus buttons respect afterwards.
#include "CScreenCreateChar.h"

#include <cstdlib>

#include "CCreatureFileHeader.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIControlScrollBar.h"
#include "CUIPanel.h"
#include "RuleNumbers.h"
#include "TsAssert.h"
#include "TsLog.h"

namespace {

COmnGame* Game()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

// The column labels of one ability in the four tables, in roll order (STR, DEX, CON, INT, WIS,
// CHA: the order of m_nAbilityMin and m_nAbilityMax).
struct SAbilityColumns {
    const char* szMin;
    const char* szMax;
    const char* szMod;
};

const SAbilityColumns ABILITY_COLUMNS[CScreenCreateChar::NUM_ABILITIES] = {
    { "MIN_STR", "MAX_STR", "MOD_STR" },
    { "MIN_DEX", "MAX_DEX", "MOD_DEX" },
    { "MIN_CON", "MAX_CON", "MOD_CON" },
    { "MIN_INT", "MAX_INT", "MOD_INT" },
    { "MIN_WIS", "MAX_WIS", "MOD_WIS" },
    { "MIN_CHR", "MAX_CHR", "MOD_CHR" },
};

// The six rolled sums must reach this.
constexpr INT MIN_ABILITY_TOTAL = 75;
// A table that admits no roll (a missing table reads defaults that admit nothing; maxima below
// the total never pass it) would roll for ever: at most this many tries of one ability, and this
// many rounds of the six.
constexpr INT MAX_ABILITY_TRIES = 1000;
constexpr INT MAX_ABILITY_ROUNDS = 1000;

// The generic labels of the points left and of the six scores.
constexpr DWORD LABEL_POINTS = 0x10000002;
constexpr DWORD LABEL_STRENGTH = 0x10000003;

constexpr DWORD CONTROL_DONE = 0;
constexpr DWORD CONTROL_WHEEL = 28;
constexpr DWORD CONTROL_HELP = 29;
constexpr DWORD CONTROL_RECALL = 38;
constexpr STRREF STRREF_ABILITY_HELP = 17247;

// A rule-table cell read as a number ("%d": 0 when it does not start with one).
INT Cell(const C2DArray& table, const char* szColumn, const CString& sRow)
{
    return RuleAtoi(table.GetAt(CString(szColumn), sRow));
}

// Classes that roll exceptional strength.
BOOL HasExceptionalStrength(BYTE nClass)
{
    switch (nClass) {
    case 2: // FIGHTER
    case 6: // PALADIN
    case 7: // FIGHTER_MAGE
    case 8: // FIGHTER_CLERIC
    case 9: // FIGHTER_THIEF
    case 10: // FIGHTER_MAGE_THIEF
    case 12: // RANGER
    case 16: // FIGHTER_DRUID
    case 17: // FIGHTER_MAGE_CLERIC
    case 18: // CLERIC_RANGER
        return TRUE;
    default:
        return FALSE;
    }
}

constexpr BYTE RACE_HALFLING = 5;

} // namespace

BYTE* CScreenCreateChar::GetAbilityByte(CGameSprite* pSprite, INT nAbility)
{
    CCreatureFileHeader& header = pSprite->m_baseStats;
    switch (nAbility) {
    case 0:
        return &header.m_STRBase;
    case 1:
        return &header.m_DEXBase;
    case 2:
        return &header.m_CONBase;
    case 3:
        return &header.m_INTBase;
    case 4:
        return &header.m_WISBase;
    case 5:
        return &header.m_CHRBase;
    default:
        return NULL;
    }
}

INT CScreenCreateChar::RollDie(INT nSides, INT nCount, BOOL bDropLowest)
{
    INT nSum = 0;
    INT nLowest = nSides;
    for (INT n = 0; n < nCount; n++) {
        const INT nRoll = (nSides > 0 ? rand() % nSides : 0) + 1;
        nSum += nRoll;
        if (nRoll < nLowest) {
            nLowest = nRoll;
        }
    }
    // With no dice there is nothing to drop.
    return bDropLowest && nCount > 0 ? nSum - nLowest : nSum;
}

BOOL CScreenCreateChar::RollAbility(CGameSprite* pSprite, const CString& sMin, const CString& sMax,
    const CString& sMod, BYTE* pValue, BYTE* pMin, BYTE* pMax)
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return FALSE;
    }
    CRuleTables& rules = pGame->GetRuleTables();
    const CAIObjectType& type = pSprite->GetAIType();
    const CString sRace = rules.GetRaceString(type.GetRace());
    const CString sClass = rules.GetClassString(type.GetClass(), pSprite->GetKit());
    const INT nRaceMin = Cell(rules.m_tAbRaceRq, sMin, sRace);
    const INT nRaceMax = Cell(rules.m_tAbRaceRq, sMax, sRace);
    const INT nRaceMod = Cell(rules.m_tAbRaceAd, sMod, sRace);
    const INT nClassMin = Cell(rules.m_tAbClasRq, sMin, sClass);
    const INT nClassMod = Cell(rules.m_tAbClsMod, sMod, sClass);

    const INT nRoll = RollDie(6, 3, FALSE);
    // The race's bounds are tested against the roll with the class modifier only.
    const BOOL bAccepted = nRaceMin <= nRoll + nClassMod && nRoll + nClassMod <= nRaceMax
        && nRoll + nRaceMod + nClassMod >= nClassMin;
    *pValue = static_cast<BYTE>(nRoll + nRaceMod + nClassMod);
    *pMax = static_cast<BYTE>(nRaceMax + nRaceMod + nClassMod);
    *pMin = static_cast<BYTE>(nRaceMin + nRaceMod < nClassMin ? nClassMin : nRaceMin + nRaceMod);
    return bAccepted;
}

void CScreenCreateChar::RollAbilities(CGameSprite* pSprite)
{
    m_nExtraAbilityPoints = 0;
    BOOL bBounded = TRUE;
    for (INT nRound = 0; nRound < MAX_ABILITY_ROUNDS; nRound++) {
        INT nTotal = 0;
        BOOL bAllAccepted = TRUE;
        for (INT nAbility = 0; nAbility < NUM_ABILITIES; nAbility++) {
            const SAbilityColumns& columns = ABILITY_COLUMNS[nAbility];
            BYTE* pValue = GetAbilityByte(pSprite, nAbility);
            BOOL bAccepted = FALSE;
            for (INT nTry = 0; !bAccepted && nTry < MAX_ABILITY_TRIES; nTry++) {
                bAccepted = RollAbility(pSprite, CString(columns.szMin), CString(columns.szMax),
                    CString(columns.szMod), pValue, &m_nAbilityMin[nAbility], &m_nAbilityMax[nAbility]);
            }
            bAllAccepted = bAllAccepted && bAccepted;
            nTotal += *pValue;
        }
        // An ability its tables never accept, or a total the maxima never reach: the last roll
        // stands.
        if (!bAllAccepted || (nTotal < MIN_ABILITY_TOTAL && nRound + 1 == MAX_ABILITY_ROUNDS)) {
            bBounded = FALSE;
            break;
        }
        if (nTotal >= MIN_ABILITY_TOTAL) {
            break;
        }
    }
    if (!bBounded && g_bLoggingOn) {
        COmnGame* pGame = Game();
        const CAIObjectType& type = pSprite->GetAIType();
        const CString sRace = pGame != NULL ? pGame->GetRuleTables().GetRaceString(type.GetRace()) : CString();
        const CString sClass
            = pGame != NULL ? pGame->GetRuleTables().GetClassString(type.GetClass(), pSprite->GetKit()) : CString();
        g_logLine.Format("CScreenCreateChar: the ability tables admit no roll for race %d (%s) and class %d (%s); "
                         "the last roll stands\n",
            static_cast<int>(type.GetRace()), static_cast<const char*>(sRace), static_cast<int>(type.GetClass()),
            static_cast<const char*>(sClass));
        LogWrite(&g_errFile, &g_logLine);
        LogFlush(&g_errFile);
    }

    CCreatureFileHeader& header = pSprite->m_baseStats;
    header.m_STRExtraBase = 0;
    const BYTE nClass = pSprite->GetAIType().GetClass();
    if (nClass == 0 || nClass > 20) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        return;
    }
    // Exceptional strength whatever the strength rolled: the panel shows it only at 18.
    if (HasExceptionalStrength(nClass) && pSprite->GetAIType().GetRace() != RACE_HALFLING) {
        header.m_STRExtraBase = static_cast<BYTE>(RollDie(100, 1, FALSE));
    }
}

void CScreenCreateChar::ResetAbilityPanel(CUIPanel* /*pPanel*/, CGameSprite* pSprite)
{
    RollAbilities(pSprite);
    ClearStoredAbilities();
    UpdateHelp(PANEL_ABILITIES, CONTROL_HELP, STRREF_ABILITY_HELP);
}

CString CScreenCreateChar::FormatStrength(BYTE nStrength, BYTE nStrengthEx)
{
    CString sText;
    if (nStrength == 18 && nStrengthEx != 0) {
        sText.Format("%d/%02d", 18, nStrengthEx % 100);
    } else {
        sText.Format("%d", static_cast<int>(nStrength));
    }
    return sText;
}

void CScreenCreateChar::UpdateAbilityPanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    m_pControlWheelFocus = dynamic_cast<CUIControlScrollBar*>(pPanel->GetControl(CONTROL_WHEEL));
    const CCreatureFileHeader& header = pSprite->m_baseStats;
    SetLabelText(pPanel, LABEL_POINTS, "%d", m_nExtraAbilityPoints);
    SetLabelText(pPanel, LABEL_STRENGTH, "%s",
        static_cast<const char*>(FormatStrength(header.m_STRBase, header.m_STRExtraBase)));
    for (INT nAbility = 1; nAbility < NUM_ABILITIES; nAbility++) {
        SetLabelText(pPanel, LABEL_STRENGTH + static_cast<DWORD>(nAbility), "%d",
            static_cast<int>(*GetAbilityByte(pSprite, nAbility)));
    }
    CUIControlButton* pRecall = dynamic_cast<CUIControlButton*>(pPanel->GetControl(CONTROL_RECALL));
    TESSEL_ASSERT(pRecall != NULL);
    if (pRecall != NULL) {
        pRecall->SetEnabled(!IsStoredAbilitiesEmpty());
    }
    TESSEL_ASSERT(pPanel->GetControl(CONTROL_DONE) != NULL);
    UpdateDoneButton(pPanel, pSprite);
}
