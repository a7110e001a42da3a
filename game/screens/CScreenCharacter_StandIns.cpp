// CScreenCharacter: the least of customisation that lets the record, the level-up, the
// statistics, the export and the rest run, and the customisation controls reach their popups.
//
// TEMPORARY (the periphery-III issue): customisation of portraits, sounds, colours, script and
// biography. The menu and its entries open their popups with the popups' resets; a list choice
// stores its row, moves the list's picked colour and refreshes the popup (a sound set also starts
// its samples again); the restores of the originals and the sound sample are recorded; Done
// closes the popup and frees its list.
#include "CScreenCharacter.h"

#include "CGameSprite.h"
#include "CStandInLog.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "ScreenListSupport.h"
#include "TsAssert.h"
#include "afx/CStringList.h"

namespace {

// Opens popup nPanel for the character the popups work on.
void OpenCustomizePopup(CScreenCharacter& screen, DWORD nPanel)
{
    CScreenCharacter::CCharacterAccess access(screen, screen.GetActionCharacterId());
    if (CGameSprite* pSprite = access.Sprite()) {
        screen.SummonPopup(nPanel, pSprite);
    }
}

// A row choice of list nControl of panel nPanel, made for character nId: a new row is stored, the
// picked colour moves to it (the list is drawn by the main thread: under the render lock the
// access takes), bRestartSample starts the sound set's samples again from the first, and the top
// popup is refreshed. The same row, or a character out of reach, changes nothing.
void SelectListRow(CScreenCharacter& screen, LONG nId, DWORD nPanel, DWORD nControl, INT& nIndex, INT nRow,
    BOOL bRestartSample = FALSE)
{
    CScreenCharacter::CCharacterAccess access(screen, nId);
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == NULL || nRow == nIndex) {
        return;
    }
    ScreenListSupport::MoveSelectedRow(screen.GetControlLogged<CUIControlTextDisplay>(nPanel, nControl), nIndex, nRow);
    nIndex = nRow;
    if (bRestartSample) {
        screen.ResetSoundLetter();
    }
    if (CUIPanel* pTop = screen.GetTopPopup()) {
        screen.UpdatePopupPanel(pTop->m_nID, pSprite);
    }
}

} // namespace

// ---- Customisation (TEMPORARY: the periphery-III issue) ----

void CScreenCharacter::OnCustomizeButtonClick()
{
    CStandInLog::Add("CScreenCharacter::OnCustomizeButtonClick");
    OpenCustomizePopup(*this, PANEL_CUSTOMIZE);
}

void CScreenCharacter::OnCustomizePortraitButtonClick()
{
    CStandInLog::Add("CScreenCharacter::OnCustomizePortraitButtonClick");
    OpenCustomizePopup(*this, PANEL_PORTRAIT);
}

void CScreenCharacter::OnCustomizeSoundButtonClick()
{
    CStandInLog::Add("CScreenCharacter::OnCustomizeSoundButtonClick");
    OpenCustomizePopup(*this, PANEL_SOUNDS);
}

void CScreenCharacter::OnCustomizeColorButtonClick()
{
    CStandInLog::Add("CScreenCharacter::OnCustomizeColorButtonClick");
    OpenCustomizePopup(*this, PANEL_COLORS);
}

void CScreenCharacter::OnCustomizeScriptButtonClick()
{
    CStandInLog::Add("CScreenCharacter::OnCustomizeScriptButtonClick");
    OpenCustomizePopup(*this, PANEL_SCRIPTS);
}

void CScreenCharacter::OnCustomizeBiographyButtonClick()
{
    CStandInLog::Add("CScreenCharacter::OnCustomizeBiographyButtonClick");
    OpenCustomizePopup(*this, PANEL_BIOGRAPHY_EDIT);
}

void CScreenCharacter::OnPortraitPickerButtonClick()
{
    CStandInLog::Add("CScreenCharacter::OnPortraitPickerButtonClick");
    OpenCustomizePopup(*this, PANEL_PORTRAIT_LIST);
}

void CScreenCharacter::SaveOriginalPortraits(CGameSprite* /*pSprite*/)
{
}

void CScreenCharacter::RestoreOriginalPortraits(CGameSprite* /*pSprite*/)
{
    CStandInLog::Add("CScreenCharacter::RestoreOriginalPortraits");
}

void CScreenCharacter::SaveOriginalSoundSet(CGameSprite* /*pSprite*/)
{
}

void CScreenCharacter::RestoreOriginalSoundSet(CGameSprite* /*pSprite*/)
{
    CStandInLog::Add("CScreenCharacter::RestoreOriginalSoundSet");
}

void CScreenCharacter::SaveOriginalColors(CGameSprite* /*pSprite*/)
{
}

void CScreenCharacter::RestoreOriginalColors(CGameSprite* /*pSprite*/)
{
    CStandInLog::Add("CScreenCharacter::RestoreOriginalColors");
}

void CScreenCharacter::SaveOriginalScript(CGameSprite* /*pSprite*/)
{
}

void CScreenCharacter::RestoreOriginalScript(CGameSprite* /*pSprite*/)
{
    CStandInLog::Add("CScreenCharacter::RestoreOriginalScript");
}

void CScreenCharacter::ResetCustomizePanel(CUIPanel* /*pPanel*/, CGameSprite* /*pSprite*/)
{
}

void CScreenCharacter::UpdateCustomizePanel(CGameSprite* /*pSprite*/)
{
}

void CScreenCharacter::OnLargePortraitItemSelect(INT nRow)
{
    SelectListRow(*this, GetActionCharacterId(), PANEL_PORTRAIT_LIST, 2, m_nLargePortraitIndex, nRow);
}

void CScreenCharacter::OnSmallPortraitItemSelect(INT nRow)
{
    SelectListRow(*this, GetActionCharacterId(), PANEL_PORTRAIT_LIST, 3, m_nSmallPortraitIndex, nRow);
}

void CScreenCharacter::OnSoundItemSelect(INT nRow)
{
    // The sound set is the selected party member's; the list is filled with the popup.
    TESSEL_ASSERT(m_pSounds != NULL);
    SelectListRow(*this, GetCharacterId(m_nSelectedCharacter), PANEL_SOUNDS, 5, m_nSoundIndex, nRow, TRUE);
}

void CScreenCharacter::PlaySoundSample()
{
    CStandInLog::Add("CScreenCharacter::PlaySoundSample %d", static_cast<int>(m_nSoundIndex));
}

void CScreenCharacter::ResetSoundLetter()
{
    m_nSoundLetter = 'a';
}

INT CScreenCharacter::NextSoundLetter()
{
    return m_nSoundLetter;
}

void CScreenCharacter::ResetScriptPanel(CUIPanel* /*pPanel*/)
{
}

void CScreenCharacter::BuildScriptList()
{
}

void CScreenCharacter::UpdateScriptPanel(CGameSprite* /*pSprite*/)
{
}

void CScreenCharacter::OnScriptItemSelect(INT nRow)
{
    if (nRow >= 0) {
        SelectListRow(*this, GetActionCharacterId(), PANEL_SCRIPTS, 2, m_nScriptIndex, nRow);
    }
}

void CScreenCharacter::ResetBiographyEditPanel(CUIPanel* /*pPanel*/, CGameSprite* /*pSprite*/)
{
}

void CScreenCharacter::OnCustomizeDone(DWORD nPanel, CGameSprite* pSprite)
{
    CStandInLog::Add("CScreenCharacter::OnCustomizeDone %d", static_cast<int>(nPanel));
    DismissPopup(pSprite);
    switch (nPanel) {
    case PANEL_SCRIPTS:
        delete m_pScripts;
        m_pScripts = NULL;
        break;
    case PANEL_PORTRAIT_LIST:
        delete m_pPortraits;
        m_pPortraits = NULL;
        break;
    case PANEL_SOUNDS:
        delete m_pSounds;
        m_pSounds = NULL;
        break;
    default:
        break;
    }
}
