// CGameArea: empty bodies of the tick steps that the pointer file builds, so that the tick links
// before it lands.
//
// TEMPORARY (replaced by issue 20's pointer file): delete this file and its
// line in Sources_Areas.cmake when they are merged (their bodies then define these).
#include "CGameArea.h"

void CGameArea::AIUpdatePointer() { }

void CGameArea::AIUpdatePick(CGameObject* /*pObject*/) { }

void CGameArea::AIUpdatePickEnd() { }

void CGameArea::AIUpdateMusic() { }
