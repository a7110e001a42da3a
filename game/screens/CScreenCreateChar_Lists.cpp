// CScreenCreateChar: the list selections of the popups (portraits, sound sets, character files),
// the sound-set samples, the stored ability roll, the hated-race scroll position and the class
// lines of the summary.
#include "CScreenCreateChar.h"

#include <climits>

#include "CDerivedStats.h"
#include "CDimm.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CKeyTable.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CSound.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "CUIControlEdit.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "STR_RES.h"
#include "TsAssert.h"
#include "afx/CStringList.h"

namespace {

// The colour of a selected list line.
constexpr COLORREF SELECTED_LINE_COLOR = 26367;
constexpr WORD RESTYPE_WAV = 4;
constexpr STRREF STRREF_CLASS = 12136;
constexpr STRREF STRREF_ORIGINAL_CLASS = 35063;

COmnGame* Game() { return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL; }

// The default sound set's entry for a sample letter, -1 for a letter without one.
INT DefaultSampleEntry(INT nLetter)
{
    // Indexed by the distance from 'a': 'a' gives 9 and 'e' gives 20. Letters past 'm', digits and
    // the underscore give -1, which makes PlaySoundSample move on.
    static const INT ENTRIES[13] = { 9, 6, 7, 8, 20, 26, 27, 28, 32, 33, 34, 18, 19 };
    return nLetter >= 'a' && nLetter <= 'm' ? ENTRIES[nLetter - 'a'] : -1;
}

// Colours line nLine of the display: the selection colour, or the display's own.
void ColorLine(CUIControlTextDisplay* pText, INT nLine, BOOL bSelected)
{
    // A selection of -1 means no line, so callers can pass the old selection without testing it.
    if (nLine < 0) {
        return;
    }
    POSITION pos = pText->GetParagraphPos(nLine);
    if (pos != NULL) {
        pText->SetItemValue(pos, bSelected ? SELECTED_LINE_COLOR : pText->m_rgbTextColor);
    }
}

} // namespace

// ----- List selections -----

// The selection pattern the portrait, import, export and sound-set lists share. nWhich: 0 medium
// portrait, 1 small portrait, 2 import, 3 export, 4 sound set.
static void SelectListLine(CScreenCreateChar* pScreen, INT nWhich, INT nLine)
{
    // This table and the two arrays below are all indexed by nWhich, so a list added to one needs
    // an entry at the same place in the others.
    struct SList {
        DWORD nPanel;
        DWORD nControl;
    };
    static const SList LISTS[5] = { { CScreenCreateChar::PANEL_CUSTOM_PORTRAIT, 2 },
        { CScreenCreateChar::PANEL_CUSTOM_PORTRAIT, 4 }, { CScreenCreateChar::PANEL_IMPORT, 2 },
        { CScreenCreateChar::PANEL_EXPORT, 2 }, { CScreenCreateChar::PANEL_SOUND_SET, 45 } };
    // Pointers to the fields, so one routine can change the right selection. Import and export
    // share one selection and one list, and both portrait sizes share a list but keep separate
    // selections.
    INT* apSelection[5] = { &pScreen->m_nPortraitMediumSelection, &pScreen->m_nPortraitSmallSelection,
        &pScreen->m_nCharacterSelection, &pScreen->m_nCharacterSelection, &pScreen->m_nSoundSelection };
    CStringList* apList[5] = { pScreen->m_pPortraits, pScreen->m_pPortraits, pScreen->m_pCharacters,
        pScreen->m_pCharacters, pScreen->m_pSounds };

    // The id is copied so that the releases below name the character that was acquired, even if
    // m_nCharacterId changes meanwhile.
    const LONG nId = pScreen->m_nCharacterId;
    CGameSprite* pSprite = CScreenCreateChar::GetCharacterAccess(nId, TRUE, CGameObjectArray::THREAD_ASYNCH);
    if (pSprite == NULL) {
        return;
    }
    INT& nSelection = *apSelection[nWhich];
    // For the lists other than import, choosing the current line again changes nothing; access
    // still has to be released.
    if (nLine == nSelection) {
        if (nWhich == 2) {
            // Choosing the chosen import line again accepts it.
            CScreenCreateChar::ReleaseCharacterAccess(nId, TRUE, CGameObjectArray::THREAD_ASYNCH);
            pScreen->OnDoneButtonClick();
            return;
        }
        CScreenCreateChar::ReleaseCharacterAccess(nId, TRUE, CGameObjectArray::THREAD_ASYNCH);
        return;
    }
    CStringList* pList = apList[nWhich];
    CUIPanel* pPanel = pScreen->m_cUIManager.GetPanel(LISTS[nWhich].nPanel);
    CUIControlTextDisplay* pText
        = pPanel != NULL ? dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(LISTS[nWhich].nControl)) : NULL;
    // The checks report a missing object, and the condition after them then leaves the selection
    // unchanged.
    TESSEL_ASSERT(pList != NULL);
    TESSEL_ASSERT(pPanel != NULL);
    TESSEL_ASSERT(pText != NULL);
    if (pList != NULL && pText != NULL) {
        // The old line gets its normal colour back while nSelection still holds its index.
        // nSelection is a reference, so the assignment that follows updates the screen's own
        // field.
        ColorLine(pText, nSelection, FALSE);
        nSelection = nLine;
        ColorLine(pText, nSelection, TRUE);
        if (nWhich == 3) {
            // The export list also fills the name edit.
            CUIControlEdit* pEdit = dynamic_cast<CUIControlEdit*>(pPanel->GetControl(7));
            POSITION pos = nLine >= 0 ? pList->FindIndex(nLine) : NULL;
            TESSEL_ASSERT(pEdit != NULL);
            TESSEL_ASSERT(pos != NULL);
            if (pEdit != NULL && pos != NULL) {
                pEdit->SetText(pList->GetAt(pos));
            }
        } else if (nWhich == 4) {
            // Another sound set starts again from sample 'a', not from where the previous one had
            // got to.
            pScreen->ResetSoundSample();
        }
        // The popup is refreshed after the selection has changed, so that it reflects the new
        // choice. Access is still held here because the update uses pSprite.
        CUIPanel* pTop = pScreen->GetTopPopup();
        if (pTop != NULL) {
            pScreen->UpdatePopupPanel(pTop->m_nID, pSprite);
        }
    }
    CScreenCreateChar::ReleaseCharacterAccess(nId, TRUE, CGameObjectArray::THREAD_ASYNCH);
}

void CScreenCreateChar::SetPortraitMediumSelection(INT nLine) { SelectListLine(this, 0, nLine); }

void CScreenCreateChar::SetPortraitSmallSelection(INT nLine) { SelectListLine(this, 1, nLine); }

void CScreenCreateChar::SetImportSelection(INT nLine) { SelectListLine(this, 2, nLine); }

void CScreenCreateChar::SetExportSelection(INT nLine) { SelectListLine(this, 3, nLine); }

void CScreenCreateChar::SetSoundSelection(INT nLine) { SelectListLine(this, 4, nLine); }

// Access is held across SummonPopup, which is given the sprite, and released afterwards under the
// same id.
void CScreenCreateChar::OpenCustomPortraitPopup()
{
    const LONG nId = m_nCharacterId;
    CGameSprite* pSprite = GetCharacterAccess(nId, TRUE, CGameObjectArray::THREAD_ASYNCH);
    if (pSprite == NULL) {
        return;
    }
    SummonPopup(PANEL_CUSTOM_PORTRAIT, pSprite);
    ReleaseCharacterAccess(nId, TRUE, CGameObjectArray::THREAD_ASYNCH);
}

// ----- Sound samples -----

void CScreenCreateChar::ResetSoundSample() { m_nSoundSampleLetter = 'a'; }

// Selection 0 is the default set and counts as a set; only a negative selection means none.
BOOL CScreenCreateChar::HasSoundSet() const { return m_nSoundSelection >= 0; }

// Steps through a fixed ring of 37 characters: 'a' to 'z', '1' to '9', '0', '_', then 'a' again.
// Any character outside the ring also leads to 'a'.
void CScreenCreateChar::NextSoundSampleLetter()
{
    const INT n = m_nSoundSampleLetter;
    if (n == '0') {
        m_nSoundSampleLetter = '_';
    } else if (n >= '1' && n <= '8') {
        m_nSoundSampleLetter = n + 1;
    } else if (n == '9') {
        m_nSoundSampleLetter = '0';
    } else if (n >= 'a' && n <= 'y') {
        m_nSoundSampleLetter = n + 1;
    } else if (n == 'z') {
        m_nSoundSampleLetter = '1';
    } else {
        m_nSoundSampleLetter = 'a';
    }
}

// Plays the next sample the set has and leaves the letter just after it, so repeated calls walk
// through the set. With samples only for 'a' and 'c', the first call plays 'a', the second skips
// 'b' and plays 'c', and the third goes round the ring to 'a'.
void CScreenCreateChar::PlaySoundSample()
{
    if (m_nSoundSelection < 0) {
        return;
    }
    const LONG nId = m_nCharacterId;
    CGameSprite* pSprite = GetCharacterAccess(nId, TRUE, CGameObjectArray::THREAD_ASYNCH);
    if (pSprite == NULL) {
        return;
    }
    // Both loops stop when the letter comes back to this one, so it must belong to the ring of
    // NextSoundSampleLetter; ResetSoundSample and that method store nothing else.
    const INT nStart = m_nSoundSampleLetter;
    if (m_nSoundSelection > 0) {
        POSITION pos = m_pSounds != NULL ? m_pSounds->FindIndex(m_nSoundSelection) : NULL;
        if (pos != NULL) {
            const CString sName = m_pSounds->GetAt(pos);
            do {
                CString sResRef;
                sResRef.Format("%s%c", static_cast<const char*>(sName), static_cast<char>(m_nSoundSampleLetter));
                // Advanced before the lookup, so the letter has already moved on when a found
                // sample breaks the loop. sResRef keeps the letter being tried.
                NextSoundSampleLetter();
                const CResRef cResRef(sResRef);
                CDimm* pResources = pDimm;
                if (pResources != NULL && pResources->GetKeyTable()->FindKey(cResRef, RESTYPE_WAV) != NULL) {
                    CSound sound(cResRef, INT_MAX, 0, FALSE, 0);
                    sound.SetFireForget(TRUE);
                    sound.Play(FALSE);
                    break;
                }
            } while (m_nSoundSampleLetter != nStart);
        }
    } else {
        COmnGame* pGame = Game();
        do {
            // Only 'a' to 'm' have entries here. After 'm' the letter is 'n', and the next call
            // passes over the 24 characters from 'n' to '_' before it plays 'a'.
            const INT nEntry = DefaultSampleEntry(m_nSoundSampleLetter);
            NextSoundSampleLetter();
            if (nEntry >= 0) {
                if (pGame != NULL && g_pTavrelTessel->GetTlkTable() != NULL) {
                    const STRREF strref = static_cast<STRREF>(
                        pGame->GetRuleTables().GetCharSoundValue(0, nEntry, pSprite->m_typeAI.GetGender()));
                    STR_RES str;
                    if (g_pTavrelTessel->GetTlkTable()->FetchSound(strref, str)) {
                        str.cSound.SetFireForget(TRUE);
                        str.cSound.Play(FALSE);
                    }
                }
                // The first letter with an entry ends the search, even if no sound could be
                // fetched for it; the next call goes on with the following letter.
                break;
            }
        } while (m_nSoundSampleLetter != nStart);
    }
    ReleaseCharacterAccess(nId, TRUE, CGameObjectArray::THREAD_ASYNCH);
}

// ----- Hated race, stored abilities -----

void CScreenCreateChar::SetTopHatedRace(INT nRow)
{
    // A row out of range is reported and the scroll position stays as it was.
    TESSEL_ASSERT(0 <= nRow && nRow <= GetNumHatedRaces());
    if (nRow < 0 || nRow > GetNumHatedRaces()) {
        return;
    }
    m_nTopHatedRace = nRow;
}

// 255 and -1 mark empty slots, since 0 can be a real value, for instance for the remaining points.
void CScreenCreateChar::ClearStoredAbilities()
{
    for (BYTE& nByte : m_storedAbilities) {
        nByte = 255;
    }
    m_nStoredExtraPoints = -1;
}

// One filled slot is enough to count as stored, and so is a points value of 0.
BOOL CScreenCreateChar::IsStoredAbilitiesEmpty() const
{
    for (BYTE nByte : m_storedAbilities) {
        if (nByte != 255) {
            return FALSE;
        }
    }
    return m_nStoredExtraPoints < 0;
}

// The slot order set here is the one RecallAbilities reads back, so the two must change together.
// A score of 255 would read as an empty slot.
void CScreenCreateChar::StoreAbilities(BYTE nStrength, BYTE nStrengthEx, BYTE nDexterity, BYTE nConstitution,
    BYTE nIntelligence, BYTE nWisdom, BYTE nCharisma, INT nPoints)
{
    m_storedAbilities[0] = nStrength;
    m_storedAbilities[1] = nStrengthEx;
    m_storedAbilities[2] = nDexterity;
    m_storedAbilities[3] = nConstitution;
    m_storedAbilities[4] = nIntelligence;
    m_storedAbilities[5] = nWisdom;
    m_storedAbilities[6] = nCharisma;
    m_nStoredExtraPoints = nPoints;
}

// Writes only the values that are stored and whose pointer is not NULL. After ClearStoredAbilities
// a call leaves all the caller's variables untouched.
void CScreenCreateChar::RecallAbilities(BYTE* pStrength, BYTE* pStrengthEx, BYTE* pDexterity, BYTE* pConstitution,
    BYTE* pIntelligence, BYTE* pWisdom, BYTE* pCharisma, INT* pPoints)
{
    BYTE* apTargets[7] = { pStrength, pStrengthEx, pDexterity, pConstitution, pIntelligence, pWisdom, pCharisma };
    for (int n = 0; n < 7; n++) {
        if (m_storedAbilities[n] != 255 && apTargets[n] != NULL) {
            *apTargets[n] = m_storedAbilities[n];
        }
    }
    // Zero points are restored too; only the negative marker is skipped.
    if (m_nStoredExtraPoints >= 0 && pPoints != NULL) {
        *pPoints = m_nStoredExtraPoints;
    }
}

// ----- Class lines of the summary -----

void CScreenCreateChar::AddClassSummary(CUIControlTextDisplay* pText, CGameSprite* pSprite)
{
    CDerivedStats* pDStats = &pSprite->m_derivedStats;
    CCreatureFileHeader* pBStats = &pSprite->m_baseStats;
    TESSEL_ASSERT(pDStats != NULL);
    TESSEL_ASSERT(pBStats != NULL);
    const CAIObjectType& type = pSprite->m_typeAI;
    BYTE nFirst = 0;
    BYTE nSecond = 0;
    // GetClasses gives two different classes for a character with a class change and the same
    // class twice otherwise, which decides between two lines and one.
    type.GetClasses(nFirst, nSecond);
    const DWORD nKit = pSprite->GetKit();
    const DWORD dwFlags = pBStats->m_flags;
    if (nFirst != nSecond) {
        AddClassSummaryLine(pText, type, pDStats, nKit, nFirst, nSecond, nFirst, dwFlags);
        AddClassSummaryLine(pText, type, pDStats, nKit, nFirst, nSecond, nSecond, dwFlags);
    } else {
        // The whole class id is passed, not nFirst, so the title is that of the combined class
        // when the id stands for several.
        AddClassSummaryLine(pText, type, pDStats, nKit, nFirst, nSecond, type.GetClass(), dwFlags);
    }
}

void CScreenCreateChar::AddClassSummaryLine(CUIControlTextDisplay* pText, const CAIObjectType& /*type*/,
    CDerivedStats* /*pDStats*/, DWORD dwKit, BYTE nFirstClass, BYTE nSecondClass, BYTE nLineClass, DWORD dwFlags)
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return;
    }
    CString sClass;
    // The title depends on the kit and the creature's flags as well as on the class of this line,
    // so both lines of a class change are asked for with the same kit and flags.
    pGame->GetRuleTables().GetClassTitle(nLineClass, dwKit, dwFlags, &sClass, NULL);
    const STRREF strLabel
        = nFirstClass == nSecondClass || nFirstClass == nLineClass ? STRREF_CLASS : STRREF_ORIGINAL_CLASS;
    DisplayText(pText, "%s: %s", static_cast<const char*>(FetchString(strLabel)), static_cast<const char*>(sClass));
}
