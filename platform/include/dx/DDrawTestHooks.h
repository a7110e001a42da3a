// Test controls of the DirectDraw layer (dx/DDraw.h): results and conditions that tests inject
// in place of the layer's own, and a look at what was presented. Each control stays in force
// until PlResetDDrawTestHooks. Production code never calls these. Any thread.
#pragma once

#include "PlTypes.h"

// The kinds of call a result can be injected into.
enum PlDDrawCall {
    PLDDRAW_CALL_LOCK, // IDirectDrawSurface::Lock
    PLDDRAW_CALL_UNLOCK, // IDirectDrawSurface::Unlock
    PLDDRAW_CALL_BLT, // IDirectDrawSurface::Blt, colour fills included
    PLDDRAW_CALL_BLTFAST, // IDirectDrawSurface::BltFast
    PLDDRAW_CALL_FLIP, // IDirectDrawSurface::Flip
    PLDDRAW_CALL_GETDC, // IDirectDrawSurface::GetDC
    PLDDRAW_CALL_RELEASEDC, // IDirectDrawSurface::ReleaseDC
    PLDDRAW_CALL_COUNT
};

// The next nTimes calls of that kind (on any surface, after their arguments were checked)
// return hr and do nothing. A later injection for the same kind replaces the remaining count.
void PlDDrawInjectResult(PlDDrawCall eCall, HRESULT hr, UINT nTimes);
// How many injected results of that kind are still to come.
UINT PlDDrawPendingInjections(PlDDrawCall eCall);

// Video memory: refused altogether (DDERR_OUTOFVIDEOMEMORY for DDSCAPS_VIDEOMEMORY, system
// memory for surfaces that ask for neither), or limited to dwBytes of pixel memory per
// DirectDraw object (0xFFFFFFFF: no limit, the default).
void PlDDrawRefuseVideoMemory(BOOL bRefuse);
void PlDDrawCapVideoMemory(DWORD dwBytes);

// The display modes EnumDisplayModes reports from now on, in this order (replacing the game
// size at 16, 24 and 32 bits).
struct PlDDrawMode {
    DWORD dwWidth;
    DWORD dwHeight;
    DWORD dwBitsPerPixel;
    DWORD dwRefreshRate;
};
void PlDDrawSetDisplayModes(const PlDDrawMode* pModes, UINT nModes);

// SetCooperativeLevel answers hr (a failure code) and changes nothing; DD_OK accepts again.
void PlDDrawRefuseCooperativeLevel(HRESULT hr);

// From now on every presented picture is kept for PlDDrawGetPresentedFrame (bKeep TRUE), or
// none is (FALSE, the default: the copy costs every frame its share).
void PlDDrawKeepPresentedFrames(BOOL bKeep);
// The last picture presented while pictures were kept, as converted for the screen: 0x00RRGGBB
// values, row after row. Copies at most nCapacity values; *pnWidth and *pnHeight (when given)
// receive its size. FALSE when no picture was kept since the last reset.
BOOL PlDDrawGetPresentedFrame(DWORD* pdwPixels, UINT nCapacity, UINT* pnWidth, UINT* pnHeight);
// How many pictures were presented since the last reset.
UINT PlDDrawGetPresentCount();

// Forgets every control above and the presented picture (pictures are no longer kept), and sets
// 16-bit surfaces back to 5-6-5 (PlDDrawSetRgb555).
void PlResetDDrawTestHooks();
