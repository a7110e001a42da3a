/*
 * Keeps a reference-counted link to a window and works out, on each request, where its client area
 * lies on the screen.
 */
#include "CPlDDrawClipper.h"

#include "win32/User.h"

HRESULT CPlDDrawClipper::QueryInterface(REFIID riid, void** ppvObject)
{
    if (ppvObject == nullptr) {
        return E_POINTER;
    }
    if (IsEqualIID(riid, IID_IDirectDrawClipper)) {
        AddRef();
        *ppvObject = static_cast<IDirectDrawClipper*>(this);
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG CPlDDrawClipper::AddRef()
{
    return ++m_nRefs;
}

ULONG CPlDDrawClipper::Release()
{
    ULONG nRefs = --m_nRefs;
    if (nRefs == 0) {
        // The count starts at 1 for the creator. nRefs is a local because members are gone after
        // this.
        delete this;
    }
    return nRefs;
}

HRESULT CPlDDrawClipper::SetHWnd(DWORD dwFlags, HWND hWnd)
{
    if (dwFlags != 0 || (hWnd != NULL && !IsWindow(hWnd))) {
        return DDERR_INVALIDPARAMS;
    }
    m_hWnd = hWnd;
    return DD_OK;
}

HRESULT CPlDDrawClipper::GetHWnd(HWND* lphWnd)
{
    if (lphWnd == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    *lphWnd = m_hWnd;
    return DD_OK;
}

BOOL CPlDDrawClipper::ClientRect(RECT* pRect) const
{
    // Read once, so both calls use the same window even if SetHWnd runs meanwhile. A 640x480
    // client area at (100, 50) gives {100, 50, 740, 530}.
    HWND hWnd = m_hWnd;
    RECT rc;
    if (hWnd == NULL || !GetClientRect(hWnd, &rc)) {
        return FALSE;
    }
    POINT pt = { 0, 0 };
    if (!ClientToScreen(hWnd, &pt)) {
        return FALSE;
    }
    *pRect = { pt.x, pt.y, pt.x + (rc.right - rc.left), pt.y + (rc.bottom - rc.top) };
    return TRUE;
}
