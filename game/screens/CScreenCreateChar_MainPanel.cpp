// stub
#include "CScreenCreateChar.h"

void CScreenCreateChar::UpdateMainPanel(CGameSprite*) {}
void CScreenCreateChar::AddProficiencyLine(CUIControlTextDisplay*, INT, STRREF) {}
