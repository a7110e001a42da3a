// CScreenCharacter: TEMPORARY (the character record screen issue): least bodies of the record
// screen's operations whose aspect files are still being written, grouped by those files. Each
// group goes as its file defines the operations.
#include "CScreenCharacter.h"

#include "CGameSprite.h"
#include "CLevelUpAbilityList.h"
#include "CUIPanel.h"
#include "afx/CStringList.h"

// ---- _Lists ----
CString CScreenCharacter::GetDefaultPortrait(CGameSprite* /*pSprite*/) { return CString(); }
void CScreenCharacter::NextDefaultPortrait(CGameSprite* /*pSprite*/) { }
void CScreenCharacter::PreviousDefaultPortrait(CGameSprite* /*pSprite*/) { }
void CScreenCharacter::ResetPortraitPanel(CUIPanel* /*pPanel*/, CGameSprite* /*pSprite*/) { }
void CScreenCharacter::UpdatePortraitPanel(CGameSprite* /*pSprite*/) { }
void CScreenCharacter::ResetPortraitListPanel(CUIPanel* /*pPanel*/, CGameSprite* /*pSprite*/) { }
void CScreenCharacter::UpdatePortraitListPanel(CGameSprite* /*pSprite*/) { }
void CScreenCharacter::FillPortraitList(CUIPanel* /*pPanel*/, DWORD /*nControl*/, INT /*nSelected*/) { }
void CScreenCharacter::ResetSoundPanel(CUIPanel* /*pPanel*/, CGameSprite* /*pSprite*/) { }
void CScreenCharacter::UpdateSoundPanel(CGameSprite* /*pSprite*/) { }
void CScreenCharacter::ResetColorPanel(CUIPanel* /*pPanel*/, CGameSprite* /*pSprite*/) { }
void CScreenCharacter::ResetExportPanel(CGameSprite* /*pSprite*/)
{
    delete m_pCharacters;
    m_pCharacters = new CStringList(10);
    m_nCharacterIndex = -1;
}
void CScreenCharacter::FillCharacterList(CUIPanel* /*pPanel*/, DWORD /*nControl*/, INT /*nSelected*/) { }
BOOL CScreenCharacter::IsCharacterFile(const CString& /*sName*/) { return FALSE; }

// ---- _Resets ----
void CScreenCharacter::ResetBiographyPanel(CGameSprite* /*pSprite*/) { }
void CScreenCharacter::ResetClassDescriptionPanel(CGameSprite* /*pSprite*/) { }
void CScreenCharacter::ResetProficiencyPanel(CGameSprite* /*pSprite*/) { }
void CScreenCharacter::ResetHatedRacePanel(CGameSprite* /*pSprite*/) { }
void CScreenCharacter::ResetDualClassPanel(CGameSprite* /*pSprite*/) { }
void CScreenCharacter::UpdateDualClassPanel(CGameSprite* /*pSprite*/) { }
void CScreenCharacter::ResetClassChoicePanel(CGameSprite* /*pSprite*/) { }
void CScreenCharacter::UpdateClassChoicePanel(CGameSprite* /*pSprite*/) { }
void CScreenCharacter::ResetThiefSkillPanel(CGameSprite* /*pSprite*/) { }
void CScreenCharacter::UpdateThiefSkillPanel(CGameSprite* /*pSprite*/) { }
void CScreenCharacter::UpdateExportPanel(CGameSprite* /*pSprite*/) { }
void CScreenCharacter::UpdateProficiencyPanel(CGameSprite* /*pSprite*/) { }
void CScreenCharacter::UpdateHatedRacePanel(CGameSprite* /*pSprite*/) { }

// ---- _Choices ----
void CScreenCharacter::ResetSpellPanel(CGameSprite* /*pSprite*/) { }
void CScreenCharacter::ResetAbilityPanel(CGameSprite* /*pSprite*/) { }
void CScreenCharacter::UpdateSpellPanel(CGameSprite* /*pSprite*/) { }
void CScreenCharacter::UpdateAbilityPanel(CGameSprite* /*pSprite*/) { }
BOOL CScreenCharacter::IsAbilityAvailable(CGameSprite* /*pSprite*/, CLevelUpAbilityEntry* /*pEntry*/) { return FALSE; }
BOOL CScreenCharacter::HasLearnedAbility(CGameSprite* /*pSprite*/, const CResRef& /*cResAbility*/) { return FALSE; }
INT CScreenCharacter::CountLearnedAbility(CGameSprite* /*pSprite*/, const CResRef& /*cResAbility*/) { return 0; }
BOOL CScreenCharacter::IsAbilityChosen(const CResRef& /*cResAbility*/) { return FALSE; }
INT CScreenCharacter::CountAbilityChosen(const CResRef& /*cResAbility*/) { return 0; }

// ---- _Export ----
BOOL CScreenCharacter::CanExportCharacter(CGameSprite* /*pSprite*/) { return FALSE; }
void CScreenCharacter::OnExportButtonClick() { }
void CScreenCharacter::OnCharacterItemSelect(INT nRow) { m_nCharacterIndex = nRow; }
void CScreenCharacter::OnExportDone(CGameSprite* pSprite) { ExportSelectedCharacter(CString(), pSprite); }
BOOL CScreenCharacter::ExportSelectedCharacter(const CString& /*sName*/, CGameSprite* pSprite)
{
    delete m_pCharacters;
    m_pCharacters = NULL;
    DismissPopup(pSprite);
    return TRUE;
}
CString CScreenCharacter::CleanExportName(const CString& sText, BOOL /*bDoubleByte*/) { return sText; }
