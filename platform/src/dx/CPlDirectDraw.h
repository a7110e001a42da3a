// The DirectDraw object (see dx/DDraw.h): cooperative level, display modes, and the factory of
// surfaces and clippers.
#pragma once

#include <atomic>
#include <memory>

#include "dx/DDraw.h"

class CPlDDrawDevice;

// Lives by its reference count: Create hands it out with one reference, and the last Release
// deletes it.
class CPlDirectDraw final : public IDirectDraw2 {
public:
    // Null when there is no memory for it.
    static CPlDirectDraw* Create();

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT CreateClipper(DWORD dwFlags, LPDIRECTDRAWCLIPPER* lplpDDClipper, IUnknown* pUnkOuter) override;
    HRESULT CreateSurface(
        LPDDSURFACEDESC lpDDSurfaceDesc, LPDIRECTDRAWSURFACE* lplpDDSurface, IUnknown* pUnkOuter) override;
    HRESULT EnumDisplayModes(DWORD dwFlags, LPDDSURFACEDESC lpDDSurfaceDesc, LPVOID lpContext,
        LPDDENUMMODESCALLBACK lpEnumCallback) override;
    HRESULT GetDisplayMode(LPDDSURFACEDESC lpDDSurfaceDesc) override;
    HRESULT RestoreDisplayMode() override;
    HRESULT SetCooperativeLevel(HWND hWnd, DWORD dwFlags) override;
    // Same as the longer form below with refresh rate and flags of 0.
    HRESULT SetDisplayMode(DWORD dwWidth, DWORD dwHeight, DWORD dwBPP) override;
    HRESULT SetDisplayMode(
        DWORD dwWidth, DWORD dwHeight, DWORD dwBPP, DWORD dwRefreshRate, DWORD dwFlags) override;
    HRESULT GetAvailableVidMem(LPDDSCAPS lpDDSCaps, LPDWORD lpdwTotal, LPDWORD lpdwFree) override;

private:
    CPlDirectDraw() = default;
    // Private, so a holder cannot delete the object directly or keep it on the stack; it goes
    // through Release.
    ~CPlDirectDraw();

    std::atomic<ULONG> m_nRefs { 1 };
    // Set by Create, which gives up the whole object if this fails, so the methods use it without
    // a null check. CreateSurface passes it on to the surfaces.
    std::shared_ptr<CPlDDrawDevice> m_pDevice;
};
