// stub
#include "CScreenCreateChar.h"

void CScreenCreateChar::SetPortraitMediumSelection(INT) {}
void CScreenCreateChar::SetPortraitSmallSelection(INT) {}
void CScreenCreateChar::SetImportSelection(INT) {}
void CScreenCreateChar::SetExportSelection(INT) {}
void CScreenCreateChar::SetSoundSelection(INT) {}
void CScreenCreateChar::OpenCustomPortraitPopup() {}
void CScreenCreateChar::PlaySoundSample() {}
void CScreenCreateChar::ResetSoundSample() {}
void CScreenCreateChar::NextSoundSampleLetter() {}
BOOL CScreenCreateChar::HasSoundSet() const { return {}; }
void CScreenCreateChar::SetTopHatedRace(INT) {}
void CScreenCreateChar::ClearStoredAbilities() {}
BOOL CScreenCreateChar::IsStoredAbilitiesEmpty() const { return {}; }
void CScreenCreateChar::StoreAbilities(BYTE, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE, INT) {}
void CScreenCreateChar::RecallAbilities(BYTE*, BYTE*, BYTE*, BYTE*, BYTE*, BYTE*, BYTE*, INT*) {}
void CScreenCreateChar::AddClassSummary(CUIControlTextDisplay*, CGameSprite*) {}
void CScreenCreateChar::AddClassSummaryLine(CUIControlTextDisplay*, const CAIObjectType&, CDerivedStats*, DWORD, BYTE, BYTE, BYTE, DWORD) {}
