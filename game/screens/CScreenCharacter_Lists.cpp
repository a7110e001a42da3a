// CScreenCharacter: the portrait, sound-set and export lists. The default-portrait cycle of the
// portrait popup (panel 18), the portrait picker (19), the sound picker (20), the colour popup's
// (empty) reset (21) and the export list (13): what each shows when it opens and after a change.
#include "CScreenCharacter.h"

#include <cstdarg>

#include "CBuiltInPortraits.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CUIControlButton.h"
#include "CUIControlButtonHotArea.h"
#include "CUIControlEdit.h"
#include "CUIControlLabel.h"
#include "CUIControlScrollBar.h"
#include "CUIControlTextDisplay.h"
#include "CScreenCreateCharControls.h"
#include "CUIPanel.h"
#include "ScreenListSupport.h"
#include "ScreenStoreSupport.h"
#include "TsAssert.h"
#include "afx/CStringList.h"

using ScreenListSupport::FillNameRows;
using ScreenStoreSupport::Game;

namespace {

constexpr STRREF STRREF_SOUND_HELP = 11315;
constexpr STRREF STRREF_EXPORT_HELP = 10962;

// The default-portrait table of a sex; NULL (with a warning) for a creature that is neither male
// nor female: a creature file may hold any value there.
const char* const* PortraitTable(CGameSprite* pSprite, INT& nCount)
{
    // The table comes back as the result and its length through nCount, so a caller can wrap its
    // index without a second lookup.
    const char* const* pTable = CBuiltInPortraits::GetTable(pSprite->GetAIType().m_gender, nCount);
    if (pTable != NULL) {
        return pTable;
    }
    WarningFailed(__LINE__, __FILE__, "FALSE", "a default portrait for a creature of neither sex");
    // Callers must test the returned pointer before using nCount: it is a divisor in the index
    // arithmetic, and a zero here would divide by zero.
    nCount = 0;
    return NULL;
}

// Entry n of a list; empty for -1.
CString ListEntry(CStringList* pList, INT n)
{
    // -1 is the "nothing chosen" index that the reset methods store, so a freshly opened picker
    // gets an empty name for its picture and label.
    if (n == -1) {
        return CString();
    }
    // FindIndex counts from zero at the head and gives NULL past the tail. Any index other than -1
    // must therefore lie inside the current list, which is why the index has to be reset whenever
    // the list is replaced.
    POSITION pos = pList != NULL ? pList->FindIndex(n) : NULL;
    TESSEL_ASSERT(pos != NULL);
    return pList->GetAt(pos);
}

// Shows a picture on a portrait control (repainted when it changes).
void ShowPicture(CUIControlButtonCharGenPortrait* pPortrait, const CString& sPicture)
{
    pPortrait->SetPortrait(CResRef(static_cast<const char*>(sPicture)));
}

} // namespace

// ----- Labels -----

void CScreenCharacter::SetLabelLogged(DWORD nPanel, DWORD nControl, const char* szFormat, ...)
{
    // The text is formatted in full first, then handed to the overload that takes a panel pointer
    // and a finished string.
    CString sText;
    va_list args;
    va_start(args, szFormat);
    sText.FormatV(szFormat, args);
    va_end(args);
    SetLabelLogged(GetPanelLogged(nPanel), nControl, sText);
}

// ----- Default portraits -----

CString CScreenCharacter::GetDefaultPortrait(CGameSprite* pSprite)
{
    // The stored index is only read here, never corrected. With a table of 5 names, an index of 7
    // shows entry 2, and a negative index shows entry 0.
    INT nCount = 0;
    const char* const* pTable = PortraitTable(pSprite, nCount);
    if (pTable == NULL) {
        return CString();
    }
    // The index may come from the other sex's longer table.
    return CString(pTable[m_nPortraitIndex >= 0 ? m_nPortraitIndex % nCount : 0]);
}

void CScreenCharacter::NextDefaultPortrait(CGameSprite* pSprite)
{
    INT nCount = 0;
    // The table is fetched only for its length; without one the index stays as it is.
    if (PortraitTable(pSprite, nCount) != NULL) {
        // The step wraps at the end: with 5 entries, index 4 goes to 0. An index of 7 left from a
        // longer table shows entry 2 and moves to 3, so the cycle still advances by one.
        m_nPortraitIndex = (m_nPortraitIndex + 1) % nCount;
    }
}

void CScreenCharacter::PreviousDefaultPortrait(CGameSprite* pSprite)
{
    INT nCount = 0;
    if (PortraitTable(pSprite, nCount) != NULL) {
        // Adding nCount - 1 steps back without a negative dividend, whose remainder in C++ would
        // be negative too. With 5 entries, index 0 gives (0 + 4) % 5 = 4.
        m_nPortraitIndex = (m_nPortraitIndex + nCount - 1) % nCount;
    }
}

// ----- Portrait popup (panel 18) -----

void CScreenCharacter::ResetPortraitPanel(CUIPanel* /*pPanel*/, CGameSprite* pSprite)
{
    // This must precede GetDefaultPortrait, which picks its name by this index.
    m_nPortraitIndex = 0;
    const CString sBase = GetDefaultPortrait(pSprite);
    // One base name serves three pictures, told apart by a final letter: S and M are stored here
    // as the small and large portraits, while the popup itself displays the L picture.
    m_resRefSmallPortrait = CResRef(static_cast<const char*>(sBase + "S"));
    m_resRefLargePortrait = CResRef(static_cast<const char*>(sBase + "M"));
}

void CScreenCharacter::UpdatePortraitPanel(CGameSprite* pSprite)
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_PORTRAIT);
    if (pPanel == NULL) {
        WarningFailed(__LINE__, __FILE__, "pPanel != NULL", NULL);
        return;
    }
    if (auto* pPortrait = GetControlLogged<CUIControlButtonCharGenPortrait>(PANEL_PORTRAIT, 0)) {
        ShowPicture(pPortrait, GetDefaultPortrait(pSprite) + "L");
    }
    if (CUIControlButton* pDone = GetControlLogged<CUIControlButton>(PANEL_PORTRAIT, 3)) {
        pDone->SetEnabled(IsDoneButtonClickable(pSprite));
    }
}

// ----- Portrait picker (panel 19) -----

void CScreenCharacter::ResetPortraitListPanel(CUIPanel* pPanel, CGameSprite* /*pSprite*/)
{
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    // The previous list must have been released and its pointer cleared before the picker opens
    // again, because the assignment below overwrites the pointer.
    TESSEL_ASSERT(m_pPortraits == NULL);
    m_pPortraits = pGame->GetPortraitFileList();
    TESSEL_ASSERT(m_pPortraits != NULL);
    // Both indexes are cleared before the lists are filled, since they are passed on as the
    // selected rows and an old index could lie outside the new list.
    m_nSmallPortraitIndex = -1;
    m_nLargePortraitIndex = -1;
    FillPortraitList(pPanel, 3, m_nSmallPortraitIndex);
    FillPortraitList(pPanel, 2, m_nLargePortraitIndex);
    for (DWORD nControl : { 1u, 0u }) {
        if (auto* pPortrait = GetControlLogged<CUIControlButtonCharGenPortrait>(PANEL_PORTRAIT_LIST, nControl)) {
            ShowPicture(pPortrait, CString());
        }
    }
}

void CScreenCharacter::FillPortraitList(CUIPanel* pPanel, DWORD nControl, INT nSelected)
{
    TESSEL_ASSERT(m_pPortraits != NULL);
    TESSEL_ASSERT(pPanel != NULL);
    if (auto* pText = GetControlLogged<CUIControlTextDisplay>(pPanel->m_nID, nControl)) {
        FillNameRows(pText, *m_pPortraits, nSelected);
    }
}

void CScreenCharacter::UpdatePortraitListPanel(CGameSprite* pSprite)
{
    CUIPanel* pPanel = GetPanelLogged(PANEL_PORTRAIT_LIST);
    if (pPanel == NULL) {
        return;
    }
    // Each panel's refresh sets this shared pointer to its own scroll bar, replacing the one a
    // different panel left there.
    m_pControlWheelFocus = GetControlLogged<CUIControlScrollBar>(PANEL_PORTRAIT_LIST, 4);
    TESSEL_ASSERT(Game() != NULL);
    const CString sSmall = ListEntry(m_pPortraits, m_nSmallPortraitIndex);
    if (auto* pPortrait = GetControlLogged<CUIControlButtonCharGenPortrait>(PANEL_PORTRAIT_LIST, 1)) {
        ShowPicture(pPortrait, sSmall);
    }
    // The file name goes in as an argument, not as the format, so a percent sign in it is printed
    // rather than read as a directive.
    SetLabelLogged(PANEL_PORTRAIT_LIST, 0x10000006, "%s", static_cast<const char*>(sSmall));
    const CString sLarge = ListEntry(m_pPortraits, m_nLargePortraitIndex);
    if (auto* pPortrait = GetControlLogged<CUIControlButtonCharGenPortrait>(PANEL_PORTRAIT_LIST, 0)) {
        ShowPicture(pPortrait, sLarge);
    }
    SetLabelLogged(PANEL_PORTRAIT_LIST, 0x10000005, "%s", static_cast<const char*>(sLarge));
    if (CUIControlButton* pDone = GetControlLogged<CUIControlButton>(PANEL_PORTRAIT_LIST, 10)) {
        pDone->SetEnabled(IsDoneButtonClickable(pSprite));
    }
}

// ----- Sound picker (panel 20) and colours (panel 21) -----

void CScreenCharacter::ResetSoundPanel(CUIPanel* pPanel, CGameSprite* /*pSprite*/)
{
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    TESSEL_WARNING(m_pSounds == NULL);
    // Unlike the portrait and export lists, a leftover sound list is freed here; deleting NULL
    // does nothing.
    delete m_pSounds;
    m_pSounds = pGame->GetSoundSetFileList();
    TESSEL_WARNING(m_pSounds != NULL);
    // An empty list stands in when none was returned, so the code below can add to it and display
    // it. The 10 is the list's allocation block size, not a number of entries.
    if (m_pSounds == NULL) {
        m_pSounds = new CStringList(10);
    }
    // The added entry takes row 0 and moves the first sound set to row 1. It has to go in before
    // the rows are filled, so that displayed rows and list positions agree.
    m_pSounds->AddHead(CString("Default"));
    if (auto* pText = GetControlLogged<CUIControlTextDisplay>(pPanel->m_nID, 5)) {
        FillNameRows(pText, *m_pSounds, -1);
    }
    m_nSoundIndex = -1;
    m_nSoundLetter = 'a';
    UpdateHelp(pPanel->m_nID, 8, STRREF_SOUND_HELP);
}

void CScreenCharacter::UpdateSoundPanel(CGameSprite* pSprite)
{
    if (GetPanelLogged(PANEL_SOUNDS) == NULL) {
        return;
    }
    m_pControlWheelFocus = GetControlLogged<CUIControlScrollBar>(PANEL_SOUNDS, 9);
    if (CUIControlButton* pPlay = GetControlLogged<CUIControlButton>(PANEL_SOUNDS, 7)) {
        // Row 0, the added "Default" entry, counts as a choice; only the -1 set at reset keeps
        // this button disabled.
        pPlay->SetEnabled(m_nSoundIndex >= 0);
    }
    if (CUIControlButton* pDone = GetControlLogged<CUIControlButton>(PANEL_SOUNDS, 10)) {
        pDone->SetEnabled(IsDoneButtonClickable(pSprite));
    }
}

void CScreenCharacter::ResetColorPanel(CUIPanel* /*pPanel*/, CGameSprite* /*pSprite*/) { }

// ----- Export list (panel 13) -----

void CScreenCharacter::ResetExportPanel(CGameSprite* /*pSprite*/)
{
    CUIPanel* pPanel = GetPanelLogged(PANEL_EXPORT);
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    TESSEL_ASSERT(m_pCharacters == NULL);
    // The list and index are set before the panel check, so IsCharacterFile can search the names
    // even when the panel was not found.
    m_pCharacters = pGame->GetCharacterFileList();
    TESSEL_ASSERT(m_pCharacters != NULL);
    m_nCharacterIndex = -1;
    if (pPanel == NULL) {
        return;
    }
    FillCharacterList(pPanel, 0, -1);
    if (CUIControlEdit* pEdit = GetControlLogged<CUIControlEdit>(PANEL_EXPORT, 6)) {
        pEdit->SetText(CString(""));
    }
    UpdateHelp(PANEL_EXPORT, 2, STRREF_EXPORT_HELP);
}

void CScreenCharacter::FillCharacterList(CUIPanel* pPanel, DWORD nControl, INT nSelected)
{
    TESSEL_ASSERT(m_pCharacters != NULL);
    TESSEL_ASSERT(pPanel != NULL);
    if (auto* pText = GetControlLogged<CUIControlTextDisplay>(pPanel->m_nID, nControl)) {
        FillNameRows(pText, *m_pCharacters, nSelected);
    }
}

BOOL CScreenCharacter::IsCharacterFile(const CString& sName)
{
    // FALSE also results when no list is loaded, so it proves a name unused only after
    // ResetExportPanel has run.
    if (m_pCharacters == NULL) {
        return FALSE;
    }
    POSITION pos = m_pCharacters->GetHeadPosition();
    while (pos != NULL) {
        // GetNext returns the current entry and moves pos on, to NULL after the tail, which ends
        // the loop. Case is ignored, so "Hero" matches "HERO".
        if (m_pCharacters->GetNext(pos).CompareNoCase(sName) == 0) {
            return TRUE;
        }
    }
    return FALSE;
}
