// CScreenCreateChar: placeholders of the Done and Accept operations until their bodies land.
#include "CScreenCreateChar.h"

void CScreenCreateChar::OnAcceptButtonClick() {}
void CScreenCreateChar::FinalizeCharacter(CGameSprite*) {}
void CScreenCreateChar::CreatePremadeParty() {}
