// CTavrelTessel: the screen layout for the resolution.
#include "CTavrelTessel.h"

CString g_strFrameArtSuffix;

void CTavrelTessel::SetLayoutForResolution() { }
