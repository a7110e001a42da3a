// CGameArea: empty bodies of the tick steps that the pointer file and the timed-visibility file
// build, so that the tick links before they land.
//
// TEMPORARY (replaced by issue 20's pointer and timed-visibility files): delete this file and its
// line in Sources_Areas.cmake when they are merged (their bodies then define these four).
#include "CGameArea.h"

void CGameArea::AIUpdatePointer() { }

void CGameArea::AIUpdatePick(CGameObject* /*pObject*/) { }

void CGameArea::AIUpdatePickEnd() { }

void CGameArea::AIUpdateMusic() { }

BOOL CGameArea::UpdateTimedVisibility() { return FALSE; }
