// The DirectDraw layer's settings and the answers tests inject (dx/DDrawTestHooks.h stores
// them here). Any thread.
#pragma once

#include <vector>

#include "CPlPixelFormat.h"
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

    // Counts a present. Any thread, no lock.
    static void CountPresent();
    // Whether presented pictures are kept (a test asked for them): cheap, no lock.
    static BOOL KeepsFrames();
    static void SetKeepFrames(BOOL bKeep);
    // Keeps a copy of a presented picture, converted from surface pixels, when pictures are kept.
    static void RecordPresent(
        const BYTE* pSrc, LONG lPitch, int nWidth, int nHeight, const CPlPixelFormat& format);
    static BOOL PresentedFrame(DWORD* pdwPixels, UINT nCapacity, UINT* pnWidth, UINT* pnHeight);
    static UINT PresentCount();

    static void Reset();
};
