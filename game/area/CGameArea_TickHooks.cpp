// CGameArea: an empty body of the tick step that the timed-visibility file builds, so that the
// tick links before it lands.
//
// TEMPORARY (replaced by issue 20's timed-visibility file): delete this file and its line in
// Sources_Areas.cmake when it is merged.
#include "CGameArea.h"

BOOL CGameArea::UpdateTimedVisibility() { return FALSE; }
