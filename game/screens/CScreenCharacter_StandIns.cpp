// CScreenCharacter: the least of customisation that lets the record, the level-up, the
// statistics, the export and the rest run.
//
// TEMPORARY (the periphery-III issue): customisation of portraits, sounds, colours, script and
// biography. The customisation popups' resets do nothing, their Done closes the popup and frees
// its list, and the restores of the originals are recorded; a picked sound set is highlighted.
#include "CScreenCharacter.h"

#include "CGameSprite.h"
#include "CStandInLog.h"
#include "CUIPanel.h"
#include "ScreenListSupport.h"
#include "TsAssert.h"
#include "afx/CStringList.h"

// ---- Customisation (TEMPORARY: the periphery-III issue) ----

void CScreenCharacter::OnCustomizeButtonClick()
{
    CStandInLog::Add("CScreenCharacter::OnCustomizeButtonClick");
}

void CScreenCharacter::OnCustomizePortraitButtonClick()
{
    CStandInLog::Add("CScreenCharacter::OnCustomizePortraitButtonClick");
}

void CScreenCharacter::OnCustomizeSoundButtonClick()
{
    CStandInLog::Add("CScreenCharacter::OnCustomizeSoundButtonClick");
}

void CScreenCharacter::OnCustomizeColorButtonClick()
{
    CStandInLog::Add("CScreenCharacter::OnCustomizeColorButtonClick");
}

void CScreenCharacter::OnCustomizeScriptButtonClick()
{
    CStandInLog::Add("CScreenCharacter::OnCustomizeScriptButtonClick");
}

void CScreenCharacter::OnCustomizeBiographyButtonClick()
{
    CStandInLog::Add("CScreenCharacter::OnCustomizeBiographyButtonClick");
}

void CScreenCharacter::OnPortraitPickerButtonClick()
{
    CStandInLog::Add("CScreenCharacter::OnPortraitPickerButtonClick");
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
    m_nLargePortraitIndex = nRow;
}

void CScreenCharacter::OnSmallPortraitItemSelect(INT nRow)
{
    m_nSmallPortraitIndex = nRow;
}

void CScreenCharacter::OnSoundItemSelect(INT nRow)
{
    // The list is drawn by the main thread: the pick moves its highlight under the render lock.
    CCharacterAccess access(*this, GetCharacterId(m_nSelectedCharacter));
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == NULL || nRow == m_nSoundIndex) {
        return;
    }
    TESSEL_ASSERT(m_pSounds != NULL);
    if (auto* pText = GetControlLogged<CUIControlTextDisplay>(PANEL_SOUNDS, 5)) {
        if (POSITION pos = m_nSoundIndex != -1 ? pText->GetParagraphPos(m_nSoundIndex) : NULL) {
            pText->SetItemValue(pos, pText->m_rgbTextColor);
        }
        if (POSITION pos = nRow != -1 ? pText->GetParagraphPos(nRow) : NULL) {
            pText->SetItemValue(pos, ScreenListSupport::SELECTED_ROW_COLOR);
        }
    }
    m_nSoundIndex = nRow;
    ResetSoundLetter();
    if (CUIPanel* pTop = GetTopPopup()) {
        UpdatePopupPanel(pTop->m_nID, pSprite);
    }
}

void CScreenCharacter::PlaySoundSample()
{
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
    m_nScriptIndex = nRow;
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
