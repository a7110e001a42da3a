// stub
#include "CScreenCreateChar.h"

INT CScreenCreateChar::RollDie(INT, INT, BOOL) { return {}; }
BOOL CScreenCreateChar::RollAbility(CGameSprite*, const CString&, const CString&, const CString&, BYTE*, BYTE*, BYTE*) { return {}; }
void CScreenCreateChar::RollAbilities(CGameSprite*) {}
void CScreenCreateChar::ResetAbilityPanel(CUIPanel*, CGameSprite*) {}
void CScreenCreateChar::UpdateAbilityPanel(CUIPanel*, CGameSprite*) {}
void CScreenCreateChar::ResetGenderPanel(CUIPanel*, CGameSprite*) {}
void CScreenCreateChar::UpdateGenderPanel(CUIPanel*, CGameSprite*) {}
void CScreenCreateChar::ResetRacePanel(CUIPanel*, CGameSprite*) {}
void CScreenCreateChar::UpdateRacePanel(CUIPanel*, CGameSprite*) {}
void CScreenCreateChar::ResetClassPanel(CUIPanel*, CGameSprite*) {}
void CScreenCreateChar::UpdateClassPanel(CUIPanel*, CGameSprite*) {}
void CScreenCreateChar::ResetMultiClassPanel(CUIPanel*, CGameSprite*) {}
void CScreenCreateChar::UpdateMultiClassPanel(CUIPanel*, CGameSprite*) {}
void CScreenCreateChar::ResetAlignmentPanel(CUIPanel*, CGameSprite*) {}
void CScreenCreateChar::UpdateAlignmentPanel(CUIPanel*, CGameSprite*) {}
void CScreenCreateChar::ResetMageSchoolPanel(CUIPanel*, CGameSprite*) {}
void CScreenCreateChar::UpdateMageSchoolPanel(CUIPanel*, CGameSprite*) {}
void CScreenCreateChar::ResetHatedRacePanel(CUIPanel*, CGameSprite*) {}
void CScreenCreateChar::UpdateHatedRacePanel(CUIPanel*, CGameSprite*) {}
void CScreenCreateChar::ResetThiefSkillsPanel(CUIPanel*, CGameSprite*) {}
void CScreenCreateChar::UpdateThiefSkillsPanel(CUIPanel*, CGameSprite*) {}
void CScreenCreateChar::ResetProficiencyPanel(CUIPanel*, CGameSprite*) {}
void CScreenCreateChar::UpdateProficiencyPanel(CUIPanel*, CGameSprite*) {}
void CScreenCreateChar::ResetLearnSpellsPanel(CUIPanel*, CGameSprite*) {}
void CScreenCreateChar::UpdateLearnSpellsPanel(CUIPanel*, CGameSprite*) {}
void CScreenCreateChar::ResetNamePanel(CUIPanel*, CGameSprite*) {}
void CScreenCreateChar::UpdateNamePanel(CUIPanel*, CGameSprite*) {}
void CScreenCreateChar::ResetAppearancePanel(CUIPanel*, CGameSprite*) {}
void CScreenCreateChar::UpdateAppearancePanel(CUIPanel*, CGameSprite*) {}
void CScreenCreateChar::ResetColorPanel(CUIPanel*, CGameSprite*) {}
void CScreenCreateChar::UpdateColorPickerPanel(CUIPanel*, CGameSprite*) {}
void CScreenCreateChar::ResetCustomPortraitPanel(CUIPanel*, CGameSprite*) {}
void CScreenCreateChar::UpdateCustomPortraitPanel(CUIPanel*, CGameSprite*) {}
void CScreenCreateChar::ResetSoundPanel(CUIPanel*, CGameSprite*) {}
void CScreenCreateChar::UpdateSoundPanel(CUIPanel*, CGameSprite*) {}
void CScreenCreateChar::ResetBiographyPanel(CUIPanel*, CGameSprite*) {}
void CScreenCreateChar::UpdatePortraitList(CUIPanel*, DWORD, INT) {}
CString CScreenCreateChar::GetPortraitBase(CGameSprite*) { return CString(); }
void CScreenCreateChar::NextPortrait(CGameSprite*) {}
void CScreenCreateChar::PreviousPortrait(CGameSprite*) {}
void CScreenCreateChar::ResetImportChoicePanel(CUIPanel*, CGameSprite*) {}
void CScreenCreateChar::ResetImportPanel(CUIPanel*, CGameSprite*) {}
void CScreenCreateChar::UpdateImportPanel(CUIPanel*, CGameSprite*) {}
void CScreenCreateChar::ResetExportPanel(CUIPanel*, CGameSprite*) {}
void CScreenCreateChar::UpdateExportPanel(CUIPanel*, CGameSprite*) {}
void CScreenCreateChar::ResetKitPanel(CUIPanel*, CGameSprite*) {}
void CScreenCreateChar::UpdateKitPanel(CUIPanel*, CGameSprite*) {}
void CScreenCreateChar::UpdateCharacterList(CUIPanel*, DWORD, INT) {}
void CScreenCreateChar::GrantStartingExperience(CGameSprite*, DWORD) {}
void CScreenCreateChar::RestoreSnapshot(CGameSprite*) {}
void CScreenCreateChar::ImportCharacter(const CString&) {}
BYTE CScreenCreateChar::GetImportExperienceBand(const CAIObjectType&, CDerivedStats*, CRuleTables*) { return {}; }
void CScreenCreateChar::RevertDualClass(CGameSprite*) {}
void CScreenCreateChar::AutoPickMageSpells() {}
BOOL CScreenCreateChar::HasSchoolSpell(BYTE, CGameSprite*) { return {}; }
