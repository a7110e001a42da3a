// TEMPORARY merge: replaced by Viewport. The WED's release and the two scroll steps, as far as
// the drawing needs them until the viewport's own land: FreeWED detaches through the stand-in,
// ScrollToward jumps to the destination, Scroll moves nothing.
#include "COmnara.h"

#include "afx/CSingleLock.h"

BOOL COmnara::FreeWED()
{
    if (!bWEDAttached) {
        return FALSE;
    }
    bViewReady = FALSE;
    CancelRequestedTiles(nRequestMask);
    ReleaseVRamTiles();
    DetachWED();
    bWEDAttached = FALSE;
    nTilesX = 0;
    nTilesY = 0;
    return TRUE;
}

void COmnara::ScrollToward(INT x, INT y, SHORT /*nSpeed*/)
{
    SetViewPosition(x, y, TRUE);
    CSingleLock lock(&cViewLock, TRUE);
    nNewX = x;
    nNewY = y;
    ptScrollDest = { -1, -1 };
}

void COmnara::Scroll(BYTE /*nDirection*/) { }
