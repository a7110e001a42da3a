// CScreenCharacter: the spell popup (panel 8) in its two modes: the mage spells of one level that
// a sorcerer at a level-up or a character dual-classing into mage may learn, and the high-level
// abilities a level-up granted; and the test whether one ability may be picked.
#include "CScreenCharacter.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "CDerivedStats.h"
#include "CGameEffect.h"
#include "CGameSprite.h"
#include "CLevelUpAbilityList.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CScreenCharacterControls.h"
#include "CSpell.h"
#include "CUIControlButton.h"
#include "CUIControlScrollBar.h"
#include "CUIPanel.h"
#include "ScreenStoreSupport.h"
#include "TsAssert.h"

using ScreenStoreSupport::Game;

namespace {

constexpr BYTE CLASS_MAGE = 1;
constexpr BYTE CLASS_BARD = 5;
constexpr BYTE CLASS_SORCERER = 19;
// Differs from KIT_SCHOOL_BITS by the bit 0x20 alone. A kit of 0x20 therefore brings no extra
// spell when dual-classing, but still takes part in the exclusion test.
constexpr DWORD KIT_SPECIALIST_BITS = 0x80003FC0;
constexpr DWORD KIT_SCHOOL_BITS = 0x80003FE0;
constexpr DWORD KIT_WILD_MAGE = 0x80000000;
// Lies outside KIT_SCHOOL_BITS, so it can stand in as the mask for a character with no school kit.
constexpr DWORD EXCLUSION_NO_KIT = 0x4000;
// Opcode of the effect that holds a learned high-level ability.
constexpr DWORD EFFECT_LEARNED_ABILITY = 313;
// Buttons and picks share one limit, so the index of a button always fits the array of chosen
// abilities.
constexpr INT NUM_SPELL_BUTTONS = CSCREENCHARACTER_MAX_ABILITIES_PER_LEVEL;

constexpr STRREF STRREF_SPELL_HEADING = 11989;
constexpr STRREF STRREF_SPELL_LEVEL = 7192;
constexpr STRREF STRREF_SORCERER_SPELL_HELP = 55488;
constexpr STRREF STRREF_MAGE_SPELL_HELP = 55489;
constexpr STRREF STRREF_ABILITY_HEADING = 63818;
constexpr STRREF STRREF_ABILITY_HELP = 63817;

// The spells never offered, and the one at which the list ends.
const char* const SPELLS_NOT_OFFERED[]
    = { "SPWI802", "SPWI920", "SPWI921", "SPWI922", "SPWI923", "SPWI924", "SPWI925" };
// Reaching this name stops the walk through the level, whereas the names above are merely skipped.
const char* const SPELL_LIST_END = "SPWI926";
const char* const SPELL_NOT_LISTED = "SPWI402";

// The game must exist: the pointer is used right after the assertion, so these panels may be reset
// only while a game is loaded.
CRuleTables& Rules()
{
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    return pGame->GetRuleTables();
}

BOOL IsNotOffered(const CResRef& cResSpell)
{
    for (const char* szName : SPELLS_NOT_OFFERED) {
        if (cResSpell == CResRef(szName)) {
            return TRUE;
        }
    }
    return FALSE;
}

// The resource of an ability: its name without the first three characters.
CResRef AbilityResRef(const CString& sName)
{
    // For example "AB_XYZ" gives "XYZ". A name of three characters or fewer gives an empty
    // resource name instead of a bad cut.
    return CResRef(sName.GetLength() > 3 ? sName.Mid(3) : CString());
}

// A text of an ability entry that names nothing.
BOOL IsNone(const CString& sText)
{
    return sText == "*";
}

} // namespace

// ----- Reset -----

void CScreenCharacter::ResetSpellPanel(CGameSprite* pSprite)
{
    // The two modes share the panel and its buttons but have separate lists and counts, so the
    // mode is settled before anything is touched.
    if (m_nSpellPanelMode == 1) {
        ResetAbilityPanel(pSprite);
        return;
    }
    CUIPanel* pPanel = GetPanelLogged(PANEL_SPELLS);
    if (pPanel == NULL) {
        return;
    }
    const DWORD nKit = pSprite->GetKit();
    // In a level-up the count is left as it was set before this call. Otherwise it is worked out
    // here: a kit of 0x40 gives 2 + 1 = 3, no kit gives 2, and a second class other than mage
    // gives 0.
    if (!pSprite->m_bLevelingUp) {
        // A character dual-classing into mage: two spells, a specialist one more.
        m_nSpellChoices = m_nDualClass == CLASS_MAGE ? 2 + ((nKit & KIT_SPECIALIST_BITS) != 0 ? 1 : 0) : 0;
    }
    for (CChosenSpell& chosen : m_aChosenSpells) {
        chosen.m_resRef = CResRef();
        // 0xFF is no spell level and marks the slot as free.
        chosen.m_nLevel = 0xFF;
    }
    m_nSpellsChosen = 0;
    for (DWORD nButton = 0; nButton < NUM_SPELL_BUTTONS; nButton++) {
        if (auto* pButton = GetControlLogged<CUIControlButton3State>(PANEL_SPELLS, nButton)) {
            pButton->SetSelected(FALSE);
        }
    }
    CString sNumber;
    sNumber.Format("%d", m_nSpellChoices);
    // Set before the help text is updated, so that a text using the token gets the present count.
    CRuleTables::SetToken("number", sNumber);
    SetLabelLogged(PANEL_SPELLS, 0x10000017, "%s: %s %d",
        static_cast<const char*>(FetchString(STRREF_SPELL_HEADING)),
        static_cast<const char*>(FetchString(STRREF_SPELL_LEVEL)), static_cast<INT>(m_nSpellLevel));
    UpdateHelp(PANEL_SPELLS, 26,
        pSprite->GetAIType().GetClass() == CLASS_SORCERER ? STRREF_SORCERER_SPELL_HELP
                                                          : STRREF_MAGE_SPELL_HELP);

    while (!m_lSpellChoices.IsEmpty()) {
        delete m_lSpellChoices.RemoveHead();
    }
    // The spells of the level sorted by their names, equal names in the order they come.
    std::vector<std::pair<CString, CResRef>> aOffered;
    CRuleTables& rules = Rules();
    // The table gives no length; an empty name or the end marker closes the list. n counts table
    // rows, so it also moves on for spells that are left out.
    for (INT n = 0;; n++) {
        CResRef cResSpell;
        rules.GetMageSpellResRef(&cResSpell, m_nSpellLevel, n);
        if (cResSpell.IsEmpty() || cResSpell == CResRef(SPELL_LIST_END)) {
            break;
        }
        // Levels count from 1 here and from 0 in the known spells, so level 1 is looked up as 0.
        // Known spells are dropped in a level-up alone.
        if (pSprite->m_bLevelingUp && pSprite->FindKnownSpellMage(cResSpell, m_nSpellLevel - 1) != -1) {
            continue;
        }
        if (IsNotOffered(cResSpell)) {
            continue;
        }
        CSpell spell(cResSpell);
        // A spell that cannot be loaded is passed over, and having no successful Demand it needs
        // no Release.
        if (!spell.Demand()) {
            continue;
        }
        if (spell.GetLevel() == m_nSpellLevel && !(cResSpell == CResRef(SPELL_NOT_LISTED))) {
            const CString sName = FetchString(spell.GetNameStrRef());
            // Searches back from the end past the names that sort later. With B and D in place, C
            // stops before D. The strict comparison leaves an equal name in front, which keeps the
            // order of arrival.
            auto it = aOffered.end();
            while (it != aOffered.begin() && std::prev(it)->first.Compare(sName) > 0) {
                --it;
            }
            aOffered.insert(it, { sName, cResSpell });
        }
        // Matches the Demand above and is reached whether or not the spell was listed.
        spell.Release();
    }
    for (const auto& offered : aOffered) {
        // These heap copies belong to the screen and are freed at the next reset, at the end of
        // the game or in the destructor.
        m_lSpellChoices.AddTail(new CResRef(offered.second));
    }
}

void CScreenCharacter::ResetAbilityPanel(CGameSprite* pSprite)
{
    if (GetPanelLogged(PANEL_SPELLS) == NULL) {
        return;
    }
    if (CScreenPopupStack::FramesShown()) {
        for (LONG nFrame = CScreenPopupStack::FRAME_PANEL_FIRST;
             nFrame <= CScreenPopupStack::FRAME_PANEL_LAST; nFrame++) {
            if (CUIPanel* pFrame = m_cUIManager.GetPanel(static_cast<DWORD>(nFrame))) {
                pFrame->InvalidateRect(NULL);
            }
        }
    }
    CRuleTables& rules = Rules();
    // Outside a level-up the number of picks comes from the rules, with two newly constructed sets
    // of stats in place of a before and after. In a level-up the count set earlier stands.
    if (!pSprite->m_bLevelingUp) {
        CDerivedStats oldStats;
        CDerivedStats newStats;
        m_nAbilitiesToChoose = rules.GetNumLevelUpAbilities(pSprite->GetAIType(), oldStats, newStats);
    }
    if (m_pAbilities != NULL) {
        m_pAbilities->DeleteAll();
        delete m_pAbilities;
    }
    // The picks are indexes into the list just deleted, so they must be dropped together with it;
    // the buttons are deselected below for the same reason.
    m_nSelectedAbilityInd = 0;
    m_pAbilities = rules.GetLevelUpAbilities(pSprite);
    for (DWORD nButton = 0; nButton < NUM_SPELL_BUTTONS; nButton++) {
        if (auto* pButton = GetControlLogged<CUIControlButton3State>(PANEL_SPELLS, nButton)) {
            pButton->SetSelected(FALSE);
        }
    }
    CString sNumber;
    sNumber.Format("%d", m_nAbilitiesToChoose);
    CRuleTables::SetToken("number", sNumber);
    SetLabelLogged(
        PANEL_SPELLS, 0x10000017, "%s", static_cast<const char*>(FetchString(STRREF_ABILITY_HEADING)));
    UpdateHelp(PANEL_SPELLS, 26, STRREF_ABILITY_HELP);
}

// ----- Update -----

void CScreenCharacter::UpdateSpellPanel(CGameSprite* pSprite)
{
    if (m_nSpellPanelMode == 1) {
        UpdateAbilityPanel(pSprite);
        return;
    }
    CUIPanel* pPanel = GetPanelLogged(PANEL_SPELLS);
    if (pPanel == NULL) {
        return;
    }
    m_pControlWheelFocus = GetControlLogged<CUIControlScrollBar>(PANEL_SPELLS, 27);
    SetLabelLogged(PANEL_SPELLS, 0x10000018, "%d", m_nSpellChoices);
    const DWORD nKit = pSprite->GetKit();
    const DWORD nKitMask = (nKit & KIT_SCHOOL_BITS) != 0 ? (nKit & KIT_SCHOOL_BITS) : EXCLUSION_NO_KIT;
    const BOOL bBard = pSprite->GetAIType().IsClass(CLASS_BARD, TRUE);
    POSITION pos = m_lSpellChoices.GetHeadPosition();
    for (INT i = 0; i < NUM_SPELL_BUTTONS; i++) {
        // The list moves on before the button is checked, so a missing button does not shift the
        // later spells to the wrong place.
        CResRef* pSpell = pos != NULL ? m_lSpellChoices.GetNext(pos) : NULL;
        auto* pButton = GetControlLogged<CUIControlButtonCharacterSpellChoice>(PANEL_SPELLS, i);
        if (pButton == NULL) {
            continue;
        }
        pButton->SetHighlight(FALSE);
        // Buttons beyond the end of the list get an empty spell and are disabled, which clears
        // what a longer list left there.
        pButton->SetSpell(pSpell != NULL ? *pSpell : CResRef());
        if (pSpell == NULL) {
            pButton->SetEnabled(FALSE);
            continue;
        }
        CSpell spell(*pSpell);
        const DWORD nExclusion = spell.GetExclusionFlags();
        BOOL bEnabled = TRUE;
        // A flag shared with the mask bars the spell: kit 0x40 is tested against 0x40, a character
        // without a school kit against 0x4000.
        if ((nExclusion & nKitMask) != 0) {
            bEnabled = FALSE;
        } else if (bBard) {
            // A bard is also refused spells flagged 0x4000 when a school kit has made the mask
            // something else.
            bEnabled = (nExclusion & EXCLUSION_NO_KIT) == 0;
        }
        pButton->SetEnabled(bEnabled);
        if (bEnabled) {
            // Marks the spells that suit the kit: those of its own school or, for a wild mage,
            // those flagged 0x4000, which characters without a school kit cannot take.
            pButton->SetHighlight(((nKit & EXCLUSION_NO_KIT) == 0 && pSprite->HasSchoolKit(spell.GetSchool()))
                || ((nKit & KIT_WILD_MAGE) != 0 && (nExclusion & EXCLUSION_NO_KIT) != 0));
        }
    }
    if (CUIControlButton* pDone = GetControlLogged<CUIControlButton>(PANEL_SPELLS, 29)) {
        pDone->SetEnabled(IsDoneButtonClickable(pSprite));
    }
}

void CScreenCharacter::UpdateAbilityPanel(CGameSprite* pSprite)
{
    CUIPanel* pPanel = GetPanelLogged(PANEL_SPELLS);
    if (pPanel == NULL) {
        return;
    }
    m_pControlWheelFocus = GetControlLogged<CUIControlScrollBar>(PANEL_SPELLS, 27);
    if (m_pAbilities == NULL) {
        return;
    }
    for (INT i = 0; i < NUM_SPELL_BUTTONS; i++) {
        auto* pButton = GetControlLogged<CUIControlButtonCharacterSpellChoice>(PANEL_SPELLS, i);
        if (pButton == NULL) {
            continue;
        }
        // Button and entry share the index i, so buttons past the last entry are cleared.
        if (i >= m_pAbilities->GetSize()) {
            pButton->SetSpell(CResRef());
            pButton->SetEnabled(FALSE);
            continue;
        }
        CLevelUpAbilityEntry* pEntry = m_pAbilities->GetEntry(i);
        pButton->SetSpell(AbilityResRef(pEntry->m_sLabel));
        // A picked entry is tested for its prerequisite alone. The full test would count the pick
        // itself against its limit and could turn it down.
        if (pButton->GetSelected()) {
            if (IsNone(pEntry->m_sText1)) {
                continue;
            }
            const CResRef cResNeeded = AbilityResRef(pEntry->m_sText1);
            if (HasLearnedAbility(pSprite, cResNeeded) || IsAbilityChosen(cResNeeded)) {
                continue;
            }
            // Its prerequisite was given back: so is this pick.
            pButton->SetSelected(FALSE);
            pButton->SetEnabled(FALSE);
            pButton->SetActive(TRUE);
            // The pick goes back to the player, which is why the count label is written after this
            // loop and not before it.
            m_nAbilitiesToChoose++;
            RemoveSelectedAbility(static_cast<BYTE>(i));
        } else {
            pButton->SetEnabled(IsAbilityAvailable(pSprite, pEntry));
            pButton->SetActive(TRUE);
        }
    }
    SetLabelLogged(PANEL_SPELLS, 0x10000018, "%d", m_nAbilitiesToChoose);
    if (CUIControlButton* pDone = GetControlLogged<CUIControlButton>(PANEL_SPELLS, 29)) {
        pDone->SetEnabled(IsDoneButtonClickable(pSprite));
    }
}

// ----- Abilities -----

BOOL CScreenCharacter::IsAbilityAvailable(CGameSprite* pSprite, CLevelUpAbilityEntry* pEntry)
{
    // Both ends are allowed: with 18 and 20, the levels 18, 19 and 20 pass.
    if (m_nAbilityLevel < pEntry->m_nSecond || m_nAbilityLevel > pEntry->m_nThird) {
        return FALSE;
    }
    if (!IsNone(pEntry->m_sText1)) {
        const CResRef cResNeeded = AbilityResRef(pEntry->m_sText1);
        // An ability learned earlier or picked in this popup meets the need, so a chain can be
        // taken in one go.
        if (!HasLearnedAbility(pSprite, cResNeeded) && !IsAbilityChosen(cResNeeded)) {
            return FALSE;
        }
    }
    if (!IsNone(pEntry->m_sText2)) {
        const CResRef cResExcluding = AbilityResRef(pEntry->m_sText2);
        // Excluding works the same way in reverse: either a learned or a picked ability bars this
        // one.
        if (HasLearnedAbility(pSprite, cResExcluding) || IsAbilityChosen(cResExcluding)) {
            return FALSE;
        }
    }
    const BYTE nAlignment = pSprite->GetAIType().GetAlignment();
    // The third text names the alignments that are refused, not those required; the codes tested
    // here end in the hex digit 1, those for evil in 3.
    if (pEntry->m_sText3 == CRuleTables::ALL_GOOD
        && (nAlignment == 0x11 || nAlignment == 0x21 || nAlignment == 0x31)) {
        return FALSE;
    }
    if (pEntry->m_sText3 == CRuleTables::ALL_EVIL
        && (nAlignment == 0x13 || nAlignment == 0x23 || nAlignment == 0x33)) {
        return FALSE;
    }
    const CResRef cResAbility = AbilityResRef(pEntry->m_sLabel);
    // Learned and picked copies share one limit. With a limit of 2 and one learned, 1 + 0 < 2
    // allows a pick; after it 1 + 1 < 2 fails.
    return CountLearnedAbility(pSprite, cResAbility) + CountAbilityChosen(cResAbility) < pEntry->m_nFourth;
}

BOOL CScreenCharacter::HasLearnedAbility(CGameSprite* pSprite, const CResRef& cResAbility)
{
    return CountLearnedAbility(pSprite, cResAbility) > 0;
}

// Learned abilities are read from the sprite's timed effects, where one taken twice appears as two
// effects, so the result is a count and not a yes or no.
INT CScreenCharacter::CountLearnedAbility(CGameSprite* pSprite, const CResRef& cResAbility)
{
    INT nCount = 0;
    for (POSITION pos = pSprite->m_timedEffects.GetHeadPosition(); pos != NULL;) {
        const CGameEffect* pEffect = static_cast<const CGameEffect*>(pSprite->m_timedEffects.GetNext(pos));
        if (pEffect->m_effectId == EFFECT_LEARNED_ABILITY && pEffect->m_resource == cResAbility) {
            nCount++;
        }
    }
    return nCount;
}

BOOL CScreenCharacter::IsAbilityChosen(const CResRef& cResAbility)
{
    return CountAbilityChosen(cResAbility) > 0;
}

// Picks are stored as indexes into m_pAbilities and are turned back into resource names to
// compare. Without a list there is nothing to look up and the count is 0.
INT CScreenCharacter::CountAbilityChosen(const CResRef& cResAbility)
{
    if (m_pAbilities == NULL) {
        return 0;
    }
    INT nCount = 0;
    // The loop stops at the number of picks and also at the size of the array, whichever comes
    // first.
    for (INT n = 0; n < m_nSelectedAbilityInd && n < CSCREENCHARACTER_MAX_ABILITIES_PER_LEVEL; n++) {
        const INT nIndex = m_nSelectedAbilities[n];
        if (nIndex < m_pAbilities->GetSize()
            && AbilityResRef(m_pAbilities->GetEntry(nIndex)->m_sLabel) == cResAbility) {
            nCount++;
        }
    }
    return nCount;
}
