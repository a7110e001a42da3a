// CScreenCharacter: TEMPORARY (the character record screen issue): least bodies of the record
// screen's operations whose aspect files are still being written, grouped by those files. Each
// group goes as its file defines the operations.
#include "CScreenCharacter.h"

#include "CGameSprite.h"
#include "CLevelUpAbilityList.h"
#include "CUIPanel.h"
#include "afx/CStringList.h"

// ---- _Texts ----
void CScreenCharacter::ShowExperience(CUIControlTextDisplay* /*pText*/, CGameSprite* /*pSprite*/) { }
void CScreenCharacter::ShowClassExperience(CUIControlTextDisplay* /*pText*/, const CAIObjectType& /*type*/,
    CDerivedStats& /*stats*/, DWORD /*dwKit*/, BYTE /*nFirstClass*/, BYTE /*nSecondClass*/, BYTE /*nShownClass*/,
    DWORD /*dwTitleValue*/, BOOL /*bDrained*/, CGameSprite* /*pSprite*/)
{
}
void CScreenCharacter::SetRaceLabel(CUIPanel* /*pPanel*/, BYTE /*nRace*/) { }
void CScreenCharacter::SetAlignmentLabel(CUIPanel* /*pPanel*/, BYTE /*nAlignment*/) { }
void CScreenCharacter::SetSexLabel(CUIPanel* /*pPanel*/, BYTE /*nSex*/) { }
void CScreenCharacter::ShowStatLine(CUIControlTextDisplay* /*pText*/, STRREF /*strLabel*/, INT /*nBase*/, INT /*nCurrent*/) { }
void CScreenCharacter::ShowProficiencyLine(CUIControlTextDisplay* /*pText*/, INT /*nCount*/, STRREF /*strLabel*/) { }
void CScreenCharacter::ShowBonusLine(CUIControlTextDisplay* /*pText*/, INT /*nValue*/, STRREF /*strLabel*/) { }
void CScreenCharacter::ShowStyleBonuses(CUIControlTextDisplay* /*pText*/, DWORD /*nStyle*/, INT /*nStars*/) { }
STRREF CScreenCharacter::GetResistanceStrRef(WORD /*nStatId*/) { return static_cast<STRREF>(-1); }
void CScreenCharacter::UpdateMainPanel(BOOL /*bTop*/) { }

// ---- _LevelUp ----
void CScreenCharacter::ResetLevelUpPanel(CGameSprite* /*pSprite*/) { }
BOOL CScreenCharacter::CanLevelUp(CGameSprite* /*pSprite*/) { return FALSE; }
void CScreenCharacter::OnLevelUpButtonClick() { }
void CScreenCharacter::FinishLevelUp(CGameSprite* pSprite) { DismissPopup(pSprite); }
void CScreenCharacter::CompleteLevelUp(CGameSprite* pSprite) { FinishLevelUp(pSprite); }
void CScreenCharacter::ToggleLevelUpInformation() { m_bLevelUpSummaryShown = !m_bLevelUpSummaryShown; }
BYTE CScreenCharacter::GetProficiencyFloor(INT nRow) { return m_aProficiencyFloor.GetFloor(nRow); }
INT CScreenCharacter::GetSkillFloor(BYTE nSkill) { return nSkill < 7 ? m_nSkillFloor[nSkill] : 0; }
void CScreenCharacter::OnLevelUpDone(CGameSprite* pSprite) { CompleteLevelUp(pSprite); }
void CScreenCharacter::OnLevelUpCancel(CGameSprite* pSprite) { DismissPopup(pSprite); }
void CScreenCharacter::OnSpellPanelDone(CGameSprite* pSprite) { DismissPopup(pSprite); }
void CScreenCharacter::OnSpellPanelCancel(CGameSprite* pSprite) { DismissPopup(pSprite); }
BYTE* CScreenCharacter::GetPendingSpellChoices(CGameSprite* /*pSprite*/) { return NULL; }

// ---- _LevelUpPanel ----
void CScreenCharacter::UpdateLevelUpPanel(CGameSprite* /*pSprite*/) { }

// ---- _Statistics ----
void CScreenCharacter::UpdateStatisticsPanel(CGameSprite* /*pSprite*/) { }
void CScreenCharacter::GetPartyKillTotals(
    DWORD& nChapterKillsXP, DWORD& nChapterKillsCount, DWORD& nGameKillsXP, DWORD& nGameKillsCount)
{
    nChapterKillsXP = 0;
    nChapterKillsCount = 0;
    nGameKillsXP = 0;
    nGameKillsCount = 0;
}

