// CScreenCreateChar: the spell learning popup (panel 7), its reset and update, and the automatic
// choice of a new arcane caster's mage spells for every remaining spell level.
#include "CScreenCreateChar.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "CCreatureFileKnownSpell.h"
#include "CDerivedStats.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CScreenCreateCharControls.h"
#include "CSpell.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIControlScrollBar.h"
#include "CUIPanel.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"
#include "win32/Random.h"

namespace {

constexpr BYTE CLASS_BARD = 5;
constexpr BYTE CLASS_SORCERER = 19;
// Kit bits of a specialist (a school or the wild mage), and those that name any school.
constexpr DWORD KIT_SPECIALIST_BITS = 0x80003FC0;
// This mask is the specialist mask plus bit 0x20. A kit of 0x20 alone therefore gets no extra pick
// in GetSpellsToLearn, yet UpdateLearnSpellsPanel still tests spells against that kit's own bits.
constexpr DWORD KIT_SCHOOL_BITS = 0x80003FE0;
constexpr DWORD KIT_WILD_MAGE = 0x80000000;
// The exclusion bit of spells no generalist (and no bard) may learn.
constexpr DWORD EXCLUSION_NO_KIT = 0x4000;

// Buttons 2 to 25 give the panel 24 spell slots. The reset, the update and ShowLearntSpells all
// walk this range.
constexpr DWORD FIRST_SPELL_BUTTON = 2;
constexpr DWORD LAST_SPELL_BUTTON = 25;
constexpr DWORD CONTROL_DONE = 0;
constexpr DWORD CONTROL_SCROLL = 26;
constexpr DWORD CONTROL_HELP = 27;
constexpr DWORD LABEL_TITLE = 0x10000000;
constexpr DWORD LABEL_PICKS_LEFT = 0x1000001B;
// The loops that look for school spells probe the indexes 0 to 49 of a level and skip those whose
// spell does not load.
constexpr INT SPELLS_PER_LEVEL = 50;

constexpr STRREF STRREF_TITLE = 11989;
constexpr STRREF STRREF_LEVEL = 7192;
constexpr STRREF STRREF_HELP = 17250;
constexpr STRREF STRREF_NEXT_LEVEL = 2610;
constexpr STRREF STRREF_DONE = 11973;

// Picks per spell level (index = level; 0, 10 and 11 give none).
const BYTE MAGE_PICKS[12] = { 0, 7, 6, 5, 5, 4, 4, 3, 2, 2, 0, 0 };
// The specialist's extra pick, which is also the own-school minimum.
const BYTE SPECIALIST_EXTRA[12] = { 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0 };
// At spell levels 1 to 9 a bard gets one pick fewer than a mage, for example 6 against 7 at level
// 1.
const BYTE BARD_PICKS[12] = { 0, 6, 5, 4, 4, 3, 3, 2, 1, 1, 0, 0 };

// The entry of a per-level table; a level past its end gives none.
BYTE PerLevel(const BYTE (&aTable)[12], BYTE nLevel)
{
    // The bound matters because the level is a plain BYTE: a level of 12 or more would read past
    // the table.
    return nLevel < 12 ? aTable[nLevel] : 0;
}

// The spells that are never offered on the panel (names compared without case).
BOOL IsWithheld(const CResRef& cResSpell)
{
    return cResSpell == CResRef("SPWI802") || cResSpell == CResRef("SPWI402");
}

COmnGame* Game()
{
    // Null while the application object does not exist yet. Callers treat that as having no tables
    // and give up, or offer nothing.
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

} // namespace

// ---- picks ----

INT CScreenCreateChar::GetSpellsToLearn(CGameSprite* pSprite, BYTE nSpellLevel)
{
    const BYTE nClass = pSprite->GetAIType().GetClass();
    // Bards and sorcerers return before the kit is looked at, so the specialist's extra pick is
    // added only for the remaining classes.
    if (nClass == CLASS_BARD) {
        return PerLevel(BARD_PICKS, nSpellLevel);
    }
    if (nClass == CLASS_SORCERER) {
        COmnGame* pGame = Game();
        if (pGame == nullptr) {
            return 0;
        }
        // Column spell level - 1, row sorcerer level - 1; outside the table its default.
        const INT nSorcererLevel = pSprite->m_derivedStats.GetMageLevel(CLASS_SORCERER);
        // For example, spell level 3 for a sorcerer of level 6 reads column 2, row 5.
        return pGame->GetRuleTables().m_tSplSrcKn.GetIntAtPoint(
            CPoint(static_cast<LONG>(nSpellLevel) - 1, nSorcererLevel - 1));
    }
    INT nPicks = PerLevel(MAGE_PICKS, nSpellLevel);
    // A specialist gets 7 + 1 = 8 picks at spell level 1 and 2 + 1 = 3 at level 9. At level 10
    // both tables give 0.
    if ((pSprite->GetKit() & KIT_SPECIALIST_BITS) != 0) {
        nPicks += PerLevel(SPECIALIST_EXTRA, nSpellLevel);
    }
    return nPicks;
}

INT CScreenCreateChar::GetOwnSchoolMinimum(BYTE nSpellLevel)
{
    return PerLevel(SPECIALIST_EXTRA, nSpellLevel);
}

// The spell must already be loaded by Demand, since its school and exclusion flags are read here.
// A spell counts when its school fits the kit and the kit is not excluded from it. For the wild
// mage, a spell carrying the no-kit exclusion bit counts as well, whatever its school.
BOOL CScreenCreateChar::IsSchoolSpell(CSpell& spell, CGameSprite* pSprite)
{
    const DWORD nKit = pSprite->GetKit();
    const DWORD nExclusion = spell.GetExclusionFlags();
    if (pSprite->HasSchoolKit(spell.GetSchool()) && (nExclusion & nKit) == 0) {
        return TRUE;
    }
    return (nKit & KIT_WILD_MAGE) != 0 && (nExclusion & EXCLUSION_NO_KIT) != 0;
}

// ---- panel 7 ----

void CScreenCreateChar::ResetLearnSpellsPanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    // The buttons' names and flags are drawn by the main thread.
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    const BYTE nLevel = m_nCurrentSpellLevel;
    // The spell buttons show their descriptions on hover.
    pPanel->m_bReceiveMouseMove = 1;
    // Starts the level with its full number of picks, overwriting whatever was left. A caller that
    // wants to keep a remainder has to save it first and write it back afterwards, as
    // AutoPickMageSpells does with ShowLearntSpells.
    m_nSpellsToLearn = GetSpellsToLearn(pSprite, nLevel);
    m_nSchoolSpellsLearned = 0;
    m_nSchoolSpellsMemorized = 0;
    for (DWORD nButton = FIRST_SPELL_BUTTON; nButton <= LAST_SPELL_BUTTON; nButton++) {
        auto* pButton = dynamic_cast<CUIControlButton3State*>(pPanel->GetControl(nButton));
        if (pButton == NULL) {
            AssertionFailed(__LINE__, __FILE__, "pButton != NULL", nullptr);
        }
        pButton->SetSelected(FALSE);
    }
    CString sNumber;
    sNumber.Format("%d", m_nSpellsToLearn);
    // The token is stored before the texts below are fetched, so that a string using it shows this
    // level's count.
    CRuleTables::SetToken("number", sNumber);
    SetLabelText(pPanel, LABEL_TITLE, "%s: %s %d", static_cast<const char*>(FetchString(STRREF_TITLE)),
        static_cast<const char*>(FetchString(STRREF_LEVEL)), static_cast<INT>(nLevel));
    m_nPanelHelpStrRef = STRREF_HELP;
    m_nShownHelpStrRef = STRREF_HELP;
    UpdateHelp(pPanel->m_nID, CONTROL_HELP, STRREF_HELP);

    while (!m_lMageSpellChoices.IsEmpty()) {
        // The list owns its heap-allocated entries, so each one is deleted as it is unlinked.
        // Filling the list again without this would mix in the previous level's spells.
        delete m_lMageSpellChoices.RemoveHead();
    }
    COmnGame* pGame = Game();
    // The loop has no upper count: the first empty resource name ends it. A named spell that fails
    // to load is only skipped, so a gap does not hide the spells after it. Without a game the list
    // stays empty.
    for (INT n = 0; pGame != nullptr; n++) {
        CResRef cResSpell;
        pGame->GetRuleTables().GetMageSpellResRef(&cResSpell, nLevel, n);
        if (cResSpell.IsEmpty()) {
            break;
        }
        CSpell spell(cResSpell);
        if (!spell.Demand()) {
            continue;
        }
        if (spell.GetLevel() == nLevel && !IsWithheld(cResSpell)) {
            // Sorted by name from the tail: behind the last entry whose name is not above it, so
            // that equal names keep the order of the resource numbers.
            const CString sName = FetchString(spell.GetNameStrRef());
            POSITION pos = m_lMageSpellChoices.GetTailPosition();
            POSITION posAfter = NULL;
            while (pos != NULL) {
                POSITION posHere = pos;
                CResRef* pEntry = m_lMageSpellChoices.GetPrev(pos);
                CSpell entry(*pEntry);
                entry.Demand();
                const CString sEntry = FetchString(entry.GetNameStrRef());
                entry.Release();
                // The comparison is by byte value, so case matters. With "Armor" and "Sleep" in
                // the list, "Shield" passes over "Sleep", stops at "Armor" and goes in behind it.
                if (std::strcmp(sEntry, sName) <= 0) {
                    posAfter = posHere;
                    break;
                }
            }
            CResRef* pResSpell = new CResRef(cResSpell);
            if (pResSpell == NULL) {
                AssertionFailed(__LINE__, __FILE__, "pResSpell != NULL", nullptr);
            }
            if (posAfter != NULL) {
                m_lMageSpellChoices.InsertAfter(posAfter, pResSpell);
            } else {
                // Reached when the list is empty or every entry sorts above the new name.
                m_lMageSpellChoices.AddHead(pResSpell);
            }
        }
        spell.Release();
    }

    auto* pDone = dynamic_cast<CUIControlButton*>(pPanel->GetControl(CONTROL_DONE));
    if (pDone == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pDone != NULL", nullptr);
    }
    // With a maximum of 2, the button offers the next level on level 1 and reads as done on level
    // 2.
    pDone->SetText(FetchString(nLevel < m_nMaxSpellLevel ? STRREF_NEXT_LEVEL : STRREF_DONE));
}

// Deals the sorted choices out to the buttons, one per button in list order, and works out for
// each whether it can be learnt and whether it counts as own school. It changes no counters, so it
// can be called again after every change of the picks.
void CScreenCreateChar::UpdateLearnSpellsPanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    m_pControlWheelFocus = dynamic_cast<CUIControlScrollBar*>(pPanel->GetControl(CONTROL_SCROLL));
    SetLabelText(pPanel, LABEL_PICKS_LEFT, "%d", m_nSpellsToLearn);
    const DWORD nKit = pSprite->GetKit();
    // A kit with a school bit is tested with its own bits. Any other kit is tested with the no-kit
    // bit instead, so a generalist with kit 0 still finds the spells reserved for kits disabled.
    const DWORD nTestKit = (nKit & KIT_SCHOOL_BITS) != 0 ? nKit : EXCLUSION_NO_KIT;
    const BOOL bBard = pSprite->GetAIType().IsClass(CLASS_BARD, TRUE);
    POSITION pos = m_lMageSpellChoices.GetHeadPosition();
    for (DWORD nButton = FIRST_SPELL_BUTTON; nButton <= LAST_SPELL_BUTTON; nButton++) {
        auto* pButton = dynamic_cast<CUIControlButtonCharGenSpellLearn*>(pPanel->GetControl(nButton));
        if (pButton == NULL) {
            AssertionFailed(__LINE__, __FILE__, "pButton != NULL", nullptr);
        }
        // Cleared first, so that a button which ends up empty or disabled does not keep the mark
        // of the spell it showed before.
        pButton->SetOwnSchool(FALSE);
        if (pos == NULL) {
            pButton->SetSpell(CResRef());
            pButton->SetEnabled(FALSE);
            continue;
        }
        // GetNext returns the current entry and moves pos on. The name is copied, so the button
        // does not depend on the list's entry.
        const CResRef cResSpell = *m_lMageSpellChoices.GetNext(pos);
        pButton->SetSpell(cResSpell);
        CSpell spell(cResSpell);
        spell.Demand();
        const DWORD nExclusion = spell.GetExclusionFlags();
        // The second test repeats the no-kit bit for bards, because a bard whose kit has a school
        // bit would otherwise be tested with that kit alone.
        const BOOL bEnabled
            = (nExclusion & nTestKit) == 0 && !(bBard && (nExclusion & EXCLUSION_NO_KIT) != 0);
        pButton->SetEnabled(bEnabled);
        if (bEnabled) {
            pButton->SetOwnSchool(
                ((nKit & EXCLUSION_NO_KIT) == 0 && pSprite->HasSchoolKit(spell.GetSchool()))
                || ((nKit & KIT_WILD_MAGE) != 0 && (nExclusion & EXCLUSION_NO_KIT) != 0));
        }
        spell.Release();
    }
    if (auto* pDone = dynamic_cast<CUIControlButton*>(pPanel->GetControl(CONTROL_DONE))) {
        pDone->SetEnabled(IsDoneButtonActive(pSprite));
    }
}

// ---- the own school and the automatic choice ----

BOOL CScreenCreateChar::HasSchoolSpell(BYTE nSpellLevel, CGameSprite* pSprite)
{
    COmnGame* pGame = Game();
    if (pGame == nullptr) {
        return FALSE;
    }
    const BOOL bWildMage = (pSprite->GetKit() & KIT_WILD_MAGE) != 0;
    // Asks only whether the level has such a spell at all, whether or not the creature knows it.
    // Callers use the answer to decide if a school spell is owed at this level.
    for (INT n = 0; n < SPELLS_PER_LEVEL; n++) {
        CResRef cResSpell;
        pGame->GetRuleTables().GetMageSpellResRef(&cResSpell, nSpellLevel, n);
        CSpell spell(cResSpell);
        if (!spell.Demand()) {
            continue;
        }
        const BOOL bFound = pSprite->HasSchoolKit(spell.GetSchool())
            || (bWildMage && (spell.GetExclusionFlags() & EXCLUSION_NO_KIT) != 0);
        spell.Release();
        if (bFound) {
            return TRUE;
        }
    }
    return FALSE;
}

// Teaches one random spell of the creature's school at nLevel. Known spells are kept in zero-based
// levels, hence nLevel - 1 in the calls on the sprite, while the rule table takes nLevel itself.
void CScreenCreateChar::LearnRandomSchoolSpell(CGameSprite* pSprite, BYTE nLevel)
{
    COmnGame* pGame = Game();
    if (pGame == nullptr) {
        return;
    }
    // Room for it when no pick is left: the known spell of index 1 goes.
    if (m_nSpellsToLearn < 1) {
        if (CCreatureFileKnownSpell* pKnown = pSprite->GetKnownSpellMage(nLevel - 1, 1)) {
            // The name is copied before the removal, which would otherwise be handed a reference
            // into the very entry it takes out.
            const CResRef cResKnown = pKnown->m_knownSpellId;
            pSprite->RemoveKnownSpellMage(cResKnown, nLevel - 1);
        }
    }
    std::vector<CResRef> aCandidates;
    for (INT n = 0; n < SPELLS_PER_LEVEL; n++) {
        CResRef cResSpell;
        pGame->GetRuleTables().GetMageSpellResRef(&cResSpell, nLevel, n);
        CSpell spell(cResSpell);
        if (!spell.Demand()) {
            continue;
        }
        if (!(cResSpell == CResRef("SPWI402")) && IsSchoolSpell(spell, pSprite)) {
            aCandidates.push_back(cResSpell);
        }
        spell.Release();
    }
    // Drawn without putting back: a refused candidate is not drawn again, so that a level whose
    // school spells are all known already ends.
    while (!aCandidates.empty()) {
        // Scales a 15-bit random number to an index. With 10 candidates, 16384 gives 163840 >> 15
        // = 5 and the highest value, 32767, gives 9, so the index stays below the size.
        const size_t nIndex = static_cast<size_t>(
            (static_cast<LONGLONG>(rand()) * static_cast<LONGLONG>(aCandidates.size())) >> 15);
        const CResRef cResDrawn = aCandidates[nIndex];
        aCandidates.erase(aCandidates.begin() + static_cast<std::ptrdiff_t>(nIndex));
        CSpell spell(cResDrawn);
        spell.Demand();
        if (!IsSchoolSpell(spell, pSprite)) {
            AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        }
        spell.Release();
        if (pSprite->AddKnownSpellMage(cResDrawn, nLevel - 1)) {
            // The school spell takes one of the level's picks.
            if (m_nSpellsToLearn > 0) {
                // The count stays at 0 when a known spell was given up above: the new spell then
                // replaces the old one and costs no pick.
                m_nSpellsToLearn--;
            }
            return;
        }
    }
    WarningFailed(__LINE__, __FILE__, "FALSE", "no spell of the school can be learnt at this level");
}

// Marks the spells already known on the popup and sets the counters to match. It reads each
// button's spell and own-school mark, which UpdateLearnSpellsPanel writes, so the panel must have
// been filled for the current level before.
void CScreenCreateChar::ShowLearntSpells(CGameSprite* pSprite, INT nPicksLeft)
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_LEARN_MAGE_SPELLS);
    if (pPanel == NULL) {
        return;
    }
    const BYTE nLevel = m_nCurrentSpellLevel;
    // Counted as a learn click counts them, so that a deselection gives each back.
    const BOOL bNoSchoolOwed
        = (pSprite->GetKit() & EXCLUSION_NO_KIT) != 0 || !HasSchoolSpell(nLevel, pSprite);
    WORD nSchoolSpells = 0;
    for (DWORD nButton = FIRST_SPELL_BUTTON; nButton <= LAST_SPELL_BUTTON; nButton++) {
        auto* pButton = dynamic_cast<CUIControlButtonCharGenSpellLearn*>(pPanel->GetControl(nButton));
        if (pButton == NULL || pButton->GetSpell().IsEmpty()
            || pSprite->FindKnownSpellMage(pButton->GetSpell(), nLevel - 1) == -1) {
            continue;
        }
        pButton->SetSelected(TRUE);
        // When no school spell is owed, every known spell counts. With three known spells, one of
        // them own school, the count is 3 in that case and 1 otherwise.
        if (bNoSchoolOwed || pButton->GetOwnSchool()) {
            nSchoolSpells++;
        }
    }
    m_nSpellsToLearn = nPicksLeft;
    m_nSchoolSpellsLearned = nSchoolSpells;
    // The refresh comes last because the picks label and the Done test depend on the counters just
    // set.
    UpdatePopupPanel(PANEL_LEARN_MAGE_SPELLS, pSprite);
}

// Works upward from the current spell level to the maximum. At each level it first secures an owed
// school spell, then spends the remaining picks along the auto-pick table. The first level uses
// m_nSpellsToLearn as it stands, so picks already spent there are respected; later levels start
// from GetSpellsToLearn.
void CScreenCreateChar::AutoPickMageSpells()
{
    COmnGame* pGame = Game();
    if (pGame == nullptr) {
        return;
    }
    // The render lock first, as every handler that changes the creature takes them.
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    // The id is kept so that each release names the same creature that was requested, even if the
    // member changes meanwhile.
    const LONG nId = m_nCharacterId;
    CGameSprite* pSprite = GetCharacterAccess(nId, TRUE, CGameObjectArray::THREAD_ASYNCH);
    if (pSprite == NULL) {
        return;
    }
    const DWORD nKit = pSprite->GetKit();
    const C2DArray& autoPick = pGame->GetRuleTables().m_tSplAutoP;
    // The table's rows, at most as many as the lookup's row index can name.
    const INT nRows = autoPick.GetHeight() < 256 ? autoPick.GetHeight() : 256;
    while (m_nCurrentSpellLevel <= m_nMaxSpellLevel) {
        const BYTE nLevel = m_nCurrentSpellLevel;
        if ((nKit & EXCLUSION_NO_KIT) == 0 && HasSchoolSpell(nLevel, pSprite)) {
            BOOL bMet = FALSE;
            for (INT nIndex = 0; !bMet; nIndex++) {
                CCreatureFileKnownSpell* pKnown = pSprite->GetKnownSpellMage(nLevel - 1, nIndex);
                if (pKnown == NULL) {
                    break;
                }
                CSpell known(pKnown->m_knownSpellId);
                if (known.Demand()) {
                    bMet = IsSchoolSpell(known, pSprite);
                    known.Release();
                }
            }
            if (!bMet) {
                // Done before the table is used, while a pick may still be free. Otherwise the
                // table could spend them all and a known spell would have to go.
                LearnRandomSchoolSpell(pSprite, nLevel);
            }
        }
        for (INT nRow = 0; m_nSpellsToLearn > 0 && nRow < nRows; nRow++) {
            const CResRef cResSpell
                = pGame->GetRuleTables().GetAutoPickSpell(nLevel, static_cast<BYTE>(nRow));
            if (cResSpell == CResRef("SPWI402")) {
                continue;
            }
            CSpell spell(cResSpell);
            if (spell.Demand()) {
                const BOOL bExcluded = (spell.GetExclusionFlags() & nKit) != 0;
                spell.Release();
                if (bExcluded) {
                    continue;
                }
            }
            // A pick is spent only when the spell is really added. A refused one costs nothing and
            // the next row is tried.
            if (pSprite->AddKnownSpellMage(cResSpell, nLevel - 1)) {
                m_nSpellsToLearn--;
            }
        }
        if (m_nSpellsToLearn > 0) {
            // The table ran out: the picks left stay for the player on this level's popup.
            const INT nLeft = m_nSpellsToLearn;
            SwitchPopup(PANEL_LEARN_MAGE_SPELLS, pSprite);
            ShowLearntSpells(pSprite, nLeft);
            ReleaseCharacterAccess(nId, TRUE, CGameObjectArray::THREAD_ASYNCH);
            return;
        }
        m_nCurrentSpellLevel++;
        if (m_nCurrentSpellLevel > m_nMaxSpellLevel) {
            break;
        }
        // A level that gives no picks skips the table loop and passes straight on to the next one.
        m_nSpellsToLearn = GetSpellsToLearn(pSprite, m_nCurrentSpellLevel);
    }
    if (m_nSchoolSpellsLearned == 0) {
        m_nSchoolSpellsLearned = static_cast<WORD>(GetOwnSchoolMinimum(m_nCurrentSpellLevel));
    }
    // Runs with the render lock and the creature access still held; the access is released only
    // after it returns.
    OnDoneButtonClick();
    ReleaseCharacterAccess(nId, TRUE, CGameObjectArray::THREAD_ASYNCH);
}
