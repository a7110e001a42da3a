// CScreenCreateChar: placeholders of the Done and Accept operations until their bodies land.
#include "CScreenCreateChar.h"

BOOL CScreenCreateChar::IsDoneButtonActive(CGameSprite*) { return {}; }
void CScreenCreateChar::OnDoneButtonClick() {}
