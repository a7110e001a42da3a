// CScreenCreateChar: the main panel's refresh (step buttons, Accept, Back, Cancel, Biography,
// portrait) and the summary text of the choices made so far; the same refresh resumes the choices
// a level-up pass leaves to this screen.
#include "CScreenCreateChar.h"

#include <string>

#include "CCreatureFileKnownSpell.h"
#include "CDerivedStats.h"
#include "CDimm.h"
#include "CGameSprite.h"
#include "CKeyTable.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CScreenCharacter.h"
#include "CScreenCreateCharControls.h"
#include "CSpell.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIControlScrollBar.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "TsAssert.h"

namespace {

// Redraws the character creation panel from m_nCurrentStep and the creature passed in, so callers
// change those first and refresh afterwards. A pending level-up resume is settled before the main
// panel's controls are touched: it may finish the skills step, open a popup or put the creature
// back to its snapshot. The controls then follow the step number, and the summary is emptied and
// written again, with a section for each choice already made. The refresh is not read-only: it can
// clear known mage spells and replace the stored name of the large portrait.
constexpr STRREF STRREF_INTRODUCTION = 16575;
constexpr STRREF STRREF_CANCEL_START = 13727;
constexpr STRREF STRREF_CANCEL_RESTART = 8159;
constexpr STRREF STRREF_NAME = 1047;
constexpr STRREF STRREF_GENDER = 12135;
constexpr STRREF STRREF_RACE = 1048;
constexpr STRREF STRREF_ALIGNMENT = 1049;
constexpr STRREF STRREF_STRENGTH = 1145;
constexpr STRREF STRREF_DEXTERITY = 1151;
constexpr STRREF STRREF_CONSTITUTION = 1178;
constexpr STRREF STRREF_INTELLIGENCE = 1179;
constexpr STRREF STRREF_WISDOM = 1180;
constexpr STRREF STRREF_CHARISMA = 1181;
constexpr STRREF STRREF_SKILLS = 8442;
constexpr STRREF STRREF_MAGE_SPELLS = 11027;
constexpr STRREF STRREF_PRIEST_SPELLS = 11028;
constexpr STRREF STRREF_PROFICIENCIES = 9466;
constexpr STRREF STRREF_HATED_RACE = 15982;
constexpr WORD RESTYPE_BMP = 1;

// NULL until the application object exists; UpdateMainPanel then returns without touching the
// panel.
COmnGame* Game()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

// A resource name as text (up to its first zero byte, at most 8 bytes).
CString ResRefText(const BYTE* pName)
{
    size_t n = 0;
    // The bound of 8 matters for a full-length name, which fills the field and leaves no zero byte
    // to stop at.
    while (n < 8 && pName[n] != 0) {
        n++;
    }
    // The std::string supplies the closing zero that an eight-byte name lacks, so building the
    // CString cannot read past the field.
    return CString(std::string(reinterpret_cast<const char*>(pName), n).c_str());
}

void SetResRefBytes(BYTE* pName, const CString& sName)
{
    CResRef(sName).CopyToBytes(pName);
}

BOOL BitmapExists(const CString& sName)
{
    // While pDimm is NULL the answer is FALSE, and the caller keeps the portrait name it has.
    CDimm* pDimm = CEngine::pDimm;
    return pDimm != NULL && pDimm->GetKeyTable()->FindKey(CResRef(sName), RESTYPE_BMP) != NULL;
}

// The value goes in as an argument and not as part of the format, so a percent sign in a
// character's name is not taken for a conversion. The casts are needed because a CString object
// must not be passed through variable arguments; the fetched temporary lives until the call ends.
void AddPair(CUIControlTextDisplay* pText, STRREF strLabel, const CString& sValue)
{
    CTavrelEngine::DisplayText(pText, "%s: %s",
        static_cast<const char*>(CTavrelEngine::FetchString(strLabel)), static_cast<const char*>(sValue));
}

void AddValue(CUIControlTextDisplay* pText, STRREF strLabel, int nValue)
{
    CTavrelEngine::DisplayText(
        pText, "%s: %d", static_cast<const char*>(CTavrelEngine::FetchString(strLabel)), nValue);
}

void AddPercent(CUIControlTextDisplay* pText, STRREF strLabel, int nValue)
{
    // The doubled sign prints one percent sign: a value of 35 ends the line with "35%".
    CTavrelEngine::DisplayText(
        pText, "%s: %d%%", static_cast<const char*>(CTavrelEngine::FetchString(strLabel)), nValue);
}

void AddHeading(CUIControlTextDisplay* pText, STRREF strLabel)
{
    // The empty line sets the section apart from the one above it.
    CTavrelEngine::DisplayText(pText, "");
    CTavrelEngine::DisplayText(pText, "%s", static_cast<const char*>(CTavrelEngine::FetchString(strLabel)));
}

// Decides whether the summary may list mage spells. It holds the same classes that can reach the
// spell-learning popup in UpdateMainPanel, so a class added to one belongs in the other.
BOOL IsMageClass(BYTE nClass)
{
    switch (nClass) {
    case 1:
    case 5:
    case 7:
    case 10:
    case 13:
    case 14:
    case 17:
    case 19:
        return TRUE;
    default:
        return FALSE;
    }
}

// Classes 14 and 17 are in this set and in the mage set, so their summary can show both spell
// lists; 2, 4, 9 and 20 are in neither.
BOOL IsPriestClass(BYTE nClass)
{
    switch (nClass) {
    case 3:
    case 6:
    case 8:
    case 11:
    case 12:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
        return TRUE;
    default:
        return FALSE;
    }
}

// The known spells of one kind, level by level, one line each (names of missing spells add
// nothing).
void AddSpellLines(CUIControlTextDisplay* pText, CPtrList* aKnown, INT nLevels)
{
    // nLevels must not exceed the number of lists in aKnown. Index 0 holds the first-level spells.
    for (INT nLevel = 0; nLevel < nLevels; nLevel++) {
        POSITION pos = aKnown[nLevel].GetHeadPosition();
        while (pos != NULL) {
            // GetNext returns the entry at pos and moves pos on, so the loop ends when pos becomes
            // NULL.
            const CCreatureFileKnownSpell* pKnown
                = static_cast<const CCreatureFileKnownSpell*>(aKnown[nLevel].GetNext(pos));
            CSpell spell(pKnown->m_knownSpellId);
            // The name is read between Demand and Release, and Release runs only after a Demand
            // that succeeded, which keeps the two paired.
            if (spell.Demand()) {
                CTavrelEngine::DisplayText(
                    pText, "%s", static_cast<const char*>(CTavrelEngine::FetchString(spell.GetNameStrRef())));
                spell.Release();
            }
        }
    }
}

void ScrollToFirst(CUIControlTextDisplay* pText)
{
    // Must run after the lines are added: the position belongs to the list as it is now, and
    // RemoveAll makes earlier positions useless.
    if (pText->m_plstStrings != NULL) {
        pText->SetTopString(pText->m_plstStrings->GetHeadPosition());
    }
}

} // namespace

// Shows one plus sign per star: 3 stars give the name followed by "+++". Counts outside 1 to 19
// add no line, which is how weapons without stars stay out of the summary; the check also keeps a
// negative count from becoming a huge string length.
void CScreenCreateChar::AddProficiencyLine(CUIControlTextDisplay* pText, INT nStars, STRREF strName)
{
    if (nStars < 1 || nStars > 19) {
        return;
    }
    const CString sStars(std::string(static_cast<size_t>(nStars), '+').c_str());
    DisplayText(
        pText, "%s %s", static_cast<const char*>(FetchString(strName)), static_cast<const char*>(sStars));
}

// pSprite must be the creature of m_nCharacterId, because the resume branch compares the two ids
// to find out whether the creature was replaced. The callers on this screen hold the creature's
// access while this runs.
void CScreenCreateChar::UpdateMainPanel(CGameSprite* pSprite)
{
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pSprite != NULL);
    if (pGame == NULL || pSprite == NULL) {
        return;
    }
    CRuleTables& rules = pGame->GetRuleTables();

    // Resuming the choices a level-up pass leaves to this screen.
    if (m_bResumeAfterLevelUp) {
        // Cleared before anything else is done, since RestoreSnapshot can lead to another refresh
        // of this panel, which would otherwise enter the resume again.
        m_bResumeAfterLevelUp = 0;
        // The record screen's creation mode still set: its level-up popup was left without Done
        // (its Done clears the mode), so the unfinished pass goes back to the snapshot.
        CScreenCharacter* pRecord = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineCharacter : NULL;
        if (pRecord != NULL && pRecord->m_bCreationMode) {
            pRecord->m_bCreationMode = FALSE;
            // The id is copied first because the creature may no longer exist once RestoreSnapshot
            // returns.
            const LONG nId = pSprite->m_id;
            RestoreSnapshot(pSprite);
            if (m_nCharacterId != nId) {
                // An imported character was imported anew, and the new creature's main panel
                // refreshed: the old one is gone.
                return;
            }
        } else {
            const CAIObjectType& type = pSprite->m_typeAI;
            BYTE nFirst = 0;
            BYTE nSecond = 0;
            type.GetClasses(nFirst, nSecond);
            // If the two classes differ, the first one picks the case: 1 and 4 go to case 1 and
            // may learn spells. If they are equal, the plain class is used.
            const BYTE nClass = nFirst != nSecond ? nFirst : type.GetClass();
            // With both flags left FALSE, control drops to the ordinary refresh below.
            BOOL bFinished = FALSE;
            BOOL bLearnSpells = FALSE;
            switch (nClass) {
            case 1:
            case 7:
            case 10:
            case 13:
            case 14:
            case 17:
                // The opposite of bOwnChoice in OnStepButtonClick: an import of kind 32 or above
                // has no spells to choose here, so its step is finished at once.
                if (m_nImportedMaxHP != 0 && m_nImportKind >= 32) {
                    bFinished = TRUE;
                } else {
                    bLearnSpells = TRUE;
                }
                break;
            case 5:
                // With no first-level spells allowed there is nothing to pick, so the popup is
                // skipped.
                if (rules.GetMaxMageSpells(type, pSprite->m_derivedStats, pSprite->GetKit(), 1) == 0) {
                    bFinished = TRUE;
                } else {
                    bLearnSpells = TRUE;
                }
                break;
            case 19:
                bLearnSpells = TRUE;
                break;
            case 12:
                SummonPopup(PANEL_HATED_RACE, pSprite);
                return;
            case 18:
                if (m_nImportedMaxHP == 0 || m_nImportKind < 32) {
                    SummonPopup(PANEL_HATED_RACE, pSprite);
                } else {
                    bFinished = TRUE;
                }
                break;
            case 2:
            case 3:
            case 4:
            case 6:
            case 8:
            case 9:
            case 11:
            case 15:
            case 16:
            case 20:
                bFinished = TRUE;
                break;
            default:
                TESSEL_ASSERT(FALSE);
                break;
            }
            if (bFinished) {
                // There is no return here: the refresh below runs on and shows the step reached by
                // now.
                AdvanceStep();
                FinishSkills(pSprite);
            } else if (bLearnSpells) {
                // The choice starts from an empty list, so spells known before do not mix with the
                // ones about to be picked.
                pSprite->ClearSpellsMage();
                m_nMaxSpellLevel = 0;
                // Searches downwards and stops at the first level that allows a spell: with
                // allowances at levels 1 and 2 only, the result is 2. If no level allows any,
                // m_nMaxSpellLevel keeps the 0 set above.
                for (INT nLevel = 9; nLevel >= 1; nLevel--) {
                    if (rules.GetMaxMageSpells(type, pSprite->m_derivedStats, pSprite->GetKit(), nLevel)
                        != 0) {
                        m_nMaxSpellLevel = static_cast<BYTE>(nLevel);
                        break;
                    }
                }
                m_nCurrentSpellLevel = 1;
                SummonPopup(PANEL_LEARN_MAGE_SPELLS, pSprite);
                return;
            }
        }
    }

    CUIPanel* pMain = m_cUIManager.GetPanel(PANEL_MAIN);
    TESSEL_ASSERT(pMain != NULL);
    if (pMain == NULL) {
        return;
    }

    // 1. The mouse wheel scrolls the summary.
    m_pControlWheelFocus = dynamic_cast<CUIControlScrollBar*>(pMain->GetControl(MAIN_SUMMARY_SCROLL));

    // 2. The step buttons: only the current step's.
    for (DWORD n = 0; n < static_cast<DWORD>(NUM_STEPS); n++) {
        // Step n's button has the id MAIN_FIRST_STEP + n, so the ids must stay consecutive and in
        // step order.
        CUIControlButton* pStep = dynamic_cast<CUIControlButton*>(pMain->GetControl(MAIN_FIRST_STEP + n));
        TESSEL_ASSERT(pStep != NULL);
        if (pStep != NULL) {
            // At step 2 button 2 alone is enabled; earlier choices are reached through Back.
            pStep->SetEnabled(static_cast<INT>(n) == m_nCurrentStep);
            pStep->InvalidateRect();
        }
    }

    // 3. Accept.
    CUIControlButton* pAccept = dynamic_cast<CUIControlButton*>(pMain->GetControl(MAIN_ACCEPT));
    TESSEL_ASSERT(pAccept != NULL);
    if (pAccept != NULL) {
        // Step 7 is the name, the last choice, so Accept opens at step 8.
        pAccept->SetEnabled(m_nCurrentStep > 7);
    }

    // 4. Cancel: "start over" once something was chosen.
    CUIControlButton* pCancel = dynamic_cast<CUIControlButton*>(pMain->GetControl(MAIN_CANCEL));
    TESSEL_ASSERT(pCancel != NULL);
    if (pCancel != NULL) {
        // The same limit as in CancelCreateChar, which leaves the screen below step 1 and starts
        // over from step 1 on. The two must agree, or the caption would announce the wrong action.
        pCancel->SetText(FetchString(m_nCurrentStep < 1 ? STRREF_CANCEL_START : STRREF_CANCEL_RESTART));
    }

    // 5. Biography.
    CUIControlButton* pBiography = dynamic_cast<CUIControlButton*>(pMain->GetControl(MAIN_BIOGRAPHY));
    // Unlike the buttons above, this one may be absent without an assertion.
    if (pBiography != NULL) {
        pBiography->SetActive(TRUE);
        pBiography->SetInactiveRender(TRUE);
        pBiography->SetEnabled(m_nCurrentStep > 6);
    }

    // 6. Back.
    CUIControlButton* pBack = dynamic_cast<CUIControlButton*>(pMain->GetControl(MAIN_BACK));
    TESSEL_ASSERT(pBack != NULL);
    if (pBack != NULL) {
        // m_nFirstStep is the step Back cannot go below, as OnStepBackButtonClick also checks.
        // With a first step of 5, the button is off at 5 and on at 6.
        const BOOL bBack = m_nCurrentStep > 0 && m_nFirstStep < m_nCurrentStep;
        pBack->SetEnabled(bBack);
        pBack->SetActive(bBack);
        pBack->SetInactiveRender(bBack);
    }

    // 7. The portrait: none before the first step, else the large portrait (an 'L' picture with
    // an 'M' bitmap beside it gives way to the 'M' one).
    CUIControlButtonCharGenPortrait* pPortrait
        = dynamic_cast<CUIControlButtonCharGenPortrait*>(pMain->GetControl(MAIN_PORTRAIT));
    TESSEL_ASSERT(pPortrait != NULL);
    // A reference into the creature, so the portrait change below is stored and not just
    // displayed.
    CCreatureFileHeader& header = pSprite->m_baseStats;
    CResRef portrait;
    if (m_nCurrentStep >= 1) {
        CString sLarge = ResRefText(header.m_portraitLarge);
        const int nLength = sLarge.GetLength();
        // The length test comes first because an empty name has no last character to index.
        if (nLength > 0 && (sLarge[nLength - 1] == 'L' || sLarge[nLength - 1] == 'l')) {
            // Swaps only the last letter, "HEROL" becoming "HEROM", so the name keeps its length
            // and still fits the field.
            CString sMedium = sLarge.Left(nLength - 1) + "M";
            if (BitmapExists(sMedium)) {
                // Once stored, the name no longer ends in 'L', so later refreshes skip the bitmap
                // look-up.
                SetResRefBytes(header.m_portraitLarge, sMedium);
                sLarge = sMedium;
            }
        }
        portrait = CResRef(sLarge);
    }
    if (pPortrait != NULL) {
        pPortrait->SetPortrait(portrait);
    }

    // 8. The summary.
    CUIControlTextDisplay* pText = dynamic_cast<CUIControlTextDisplay*>(pMain->GetControl(MAIN_SUMMARY));
    TESSEL_ASSERT(pText != NULL);
    if (pText == NULL) {
        return;
    }
    pText->RemoveAll();
    // Nothing has been chosen yet, so the introduction stands alone. The return also lets the code
    // below rely on a step of at least 1 for the gender line.
    if (m_nCurrentStep == 0) {
        DisplayText(pText, "%s", static_cast<const char*>(FetchString(STRREF_INTRODUCTION)));
        ScrollToFirst(pText);
        return;
    }
    const CAIObjectType& type = pSprite->m_typeAI;
    CString sText;
    // A section appears when the step number is greater than that of its choice. At step 4, with
    // abilities still to be chosen, gender, class, race and alignment are shown, but no abilities.
    if (m_nCurrentStep > 7) {
        AddPair(pText, STRREF_NAME, pSprite->GetName());
    }
    rules.GetGenderText(type.GetGender(), sText);
    AddPair(pText, STRREF_GENDER, sText);
    if (m_nCurrentStep > 2) {
        AddClassSummary(pText, pSprite);
    }
    if (m_nCurrentStep > 1) {
        rules.GetRaceText(type.GetRace(), sText);
        AddPair(pText, STRREF_RACE, sText);
    }
    if (m_nCurrentStep > 3) {
        rules.GetAlignmentText(type.GetAlignment(), sText);
        AddPair(pText, STRREF_ALIGNMENT, sText);
    }
    if (m_nCurrentStep > 4) {
        DisplayText(pText, "");
        // The extra value counts only beside a strength of 18. The remainder and two digits give
        // the usual notation: 7 prints as 18/07, 76 as 18/76 and 100 as 18/00.
        if (header.m_STRBase == 18 && header.m_STRExtraBase != 0) {
            DisplayText(pText, "%s: %d/%02d", static_cast<const char*>(FetchString(STRREF_STRENGTH)), 18,
                header.m_STRExtraBase % 100);
        } else {
            AddValue(pText, STRREF_STRENGTH, header.m_STRBase);
        }
        AddValue(pText, STRREF_DEXTERITY, header.m_DEXBase);
        AddValue(pText, STRREF_CONSTITUTION, header.m_CONBase);
        AddValue(pText, STRREF_INTELLIGENCE, header.m_INTBase);
        AddValue(pText, STRREF_WISDOM, header.m_WISBase);
        AddValue(pText, STRREF_CHARISMA, header.m_CHRBase);
    }
    if (m_nCurrentStep > 5) {
        // Thief skills: the base bytes with the race and dexterity bonuses.
        WORD nPickPockets = header.m_pickPocket;
        WORD nOpenLocks = header.m_lockPicking;
        WORD nFindTraps = header.m_findTraps;
        WORD nMoveSilently = header.m_stealth;
        WORD nHide = header.m_hideInShadows;
        WORD nDetect = header.m_detectIllusion;
        WORD nSetTraps = header.m_setTraps;
        // The bonuses go into local copies. Were the header's own fields changed, they would grow
        // at each refresh.
        rules.AddThiefSkillBonuses(type, pSprite->m_derivedStats, &nPickPockets, &nOpenLocks, &nFindTraps,
            &nMoveSilently, &nHide, &nDetect, &nSetTraps);
        const BYTE nClass = type.GetClass();
        switch (nClass) {
        case 4:
        case 9:
        case 10:
        case 13:
        case 15:
            // The heading is inside the test, so a creature of these classes that fails it gets no
            // empty skills section.
            if (type.IsClass(4, TRUE)) {
                AddHeading(pText, STRREF_SKILLS);
                AddPercent(pText, 9461, nMoveSilently);
                AddPercent(pText, 9462, nFindTraps);
                AddPercent(pText, 9463, nPickPockets);
                AddPercent(pText, 9460, nOpenLocks);
                AddPercent(pText, 34120, nHide);
                AddPercent(pText, 34121, nDetect);
                AddPercent(pText, 34122, nSetTraps);
            }
            break;
        case 5:
            AddHeading(pText, STRREF_SKILLS);
            // The one skill that PrepareBard leaves with a base value; it sets the other six to 0.
            AddPercent(pText, 9463, nPickPockets);
            break;
        case 12:
        case 18:
            AddHeading(pText, STRREF_SKILLS);
            // PrepareRanger gives hiding the same base as stealth, so one line serves here.
            AddPercent(pText, 34137, nMoveSilently);
            DisplayText(pText, "");
            // The header stores a key, not a text: FindHatedRace turns it into a string reference,
            // and FetchString into the name.
            AddPair(pText, STRREF_HATED_RACE, FetchString(rules.FindHatedRace(header.m_value241)));
            break;
        case 20:
            if (type.IsClass(20, TRUE)) {
                AddHeading(pText, STRREF_SKILLS);
                AddPercent(pText, 9461, nMoveSilently);
                AddPercent(pText, 9462, nFindTraps);
                AddPercent(pText, 34120, nHide);
            }
            break;
        default:
            // The remaining classes have no skills to list and pass quietly; only a number outside
            // 1 to 20 raises the warning.
            TESSEL_WARNING(nClass >= 1 && nClass <= 20);
            break;
        }

        if (nClass >= 1 && nClass <= 20) {
            // Mage spells, when a first-level one is known.
            if (IsMageClass(nClass) && !pSprite->m_knownSpellsMage[0].IsEmpty()) {
                AddHeading(pText, STRREF_MAGE_SPELLS);
                AddSpellLines(pText, pSprite->m_knownSpellsMage, CGameSprite::MAGE_LEVELS);
            }
            // Only the first-level list is tested, so it decides whether the whole block appears,
            // higher levels included.
            if (IsPriestClass(nClass) && !pSprite->m_knownSpellsPriest[0].IsEmpty()) {
                AddHeading(pText, STRREF_PRIEST_SPELLS);
                AddSpellLines(pText, pSprite->m_knownSpellsPriest, CGameSprite::PRIEST_LEVELS);
            }
            AddHeading(pText, STRREF_PROFICIENCIES);
            for (INT nRow = 0; nRow < 32; nRow++) {
                // The row is just a position in the table; stars and name are both looked up by
                // the id found there. The id must fit in a byte, as GetProficiency is given one.
                const INT nProf = rules.GetWeaponProfId(nRow);
                AddProficiencyLine(pText, pSprite->GetProficiency(static_cast<BYTE>(nProf)),
                    rules.GetWeaponProfStrRef(nProf));
            }
        }
    }
    ScrollToFirst(pText);
}
