// A clipper: the window whose client area limits blits to the surface that holds it.
#pragma once

#include <atomic>

#include "dx/DDraw.h"

class CPlDDrawClipper final : public IDirectDrawClipper {
public:
    CPlDDrawClipper() = default;

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT SetHWnd(DWORD dwFlags, HWND hWnd) override;
    HRESULT GetHWnd(HWND* lphWnd) override;

    // The window's client area in screen coordinates; FALSE without a window.
    BOOL ClientRect(RECT* pRect) const;

private:
    ~CPlDDrawClipper() = default;

    std::atomic<ULONG> m_nRefs { 1 };
    std::atomic<HWND> m_hWnd { NULL };
};
