// The DirectDraw layer's settings and the answers tests inject (dx/DDrawTestHooks.h stores
// them here). Any thread.
#pragma once

#include <vector>

#include "PlTypes.h"
#include "dx/DDrawTestHooks.h"

class CPlDDrawHooks {
public:
    // TRUE (and *phr) when an injected result is due for this call; counts it.
    static BOOL TakeInjection(PlDDrawCall eCall, HRESULT* phr);
    static void Inject(PlDDrawCall eCall, HRESULT hr, UINT nTimes);
    static UINT Pending(PlDDrawCall eCall);

    static void SetRefuseVideoMemory(BOOL bRefuse);
    static void SetVideoMemoryCap(DWORD dwBytes);
    static BOOL IsVideoMemoryRefused();
    static DWORD VideoMemoryCap();

    static void SetModes(const PlDDrawMode* pModes, UINT nModes);
    // TRUE (and the list) when a test supplied the modes.
    static BOOL Modes(std::vector<PlDDrawMode>* pModes);

    static void SetCooperativeRefusal(HRESULT hr);
    static HRESULT CooperativeRefusal();

    static void SetRgb555(BOOL bRgb555);
    static BOOL IsRgb555();

    // Keeps a copy of a presented picture.
    static void RecordPresent(const DWORD* pdwPixels, int nWidth, int nHeight);
    static BOOL PresentedFrame(DWORD* pdwPixels, UINT nCapacity, UINT* pnWidth, UINT* pnHeight);
    static UINT PresentCount();

    static void Reset();
};
