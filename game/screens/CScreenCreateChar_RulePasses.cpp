// stub
#include "CScreenCreateChar.h"

void CScreenCreateChar::InitNewCharacter(CGameSprite*) {}
void CScreenCreateChar::ApplyClass(CGameSprite*) {}
void CScreenCreateChar::ApplyAbilities(CGameSprite*) {}
void CScreenCreateChar::FinishSkills(CGameSprite*) {}
void CScreenCreateChar::ApplySoundSet(CGameSprite*) {}
void CScreenCreateChar::StripEquipment(CGameSprite*) {}
