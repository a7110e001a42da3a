// UiProbeControl (see the header).
#include "UiProbeControl.h"

#include <cstring>

#include "CTessel.h"
#include "CVidMode.h"
#include "CVidOmn.h"

// Writes a log line for the input, focus and tooltip calls a control receives, and paints a flat
// block of colour on request. Add builds a probe and hands it to its panel; from then on the panel
// and manager drive it. Probes given the same log vector share one ordered history. Drawing is
// governed by a separate render count, which InvalidateRect raises, NeedRender tests and Render
// spends.
CHU_CONTROL UiProbeControl::Record(DWORD nId, WORD x, WORD y, WORD nWidth, WORD nHeight, BYTE nFlags)
{
    CHU_CONTROL record;
    record.nId = nId;
    record.x = x;
    record.y = y;
    record.nWidth = nWidth;
    record.nHeight = nHeight;
    record.nFlags = nFlags;
    return record;
}

UiProbeControl::UiProbeControl(CUIPanel* pPanel, const CHU_CONTROL& record, std::vector<std::string>* pLog)
    : CUIControlBase(pPanel, &record, 0)
    , m_pLog(pLog)
{
}

UiProbeControl* UiProbeControl::Add(CUIPanel* pPanel, DWORD nId, WORD x, WORD y, WORD nWidth, WORD nHeight,
    std::vector<std::string>* pLog, BYTE nFlags, BOOL bDraw)
{
    UiProbeControl* pControl = new UiProbeControl(pPanel, Record(nId, x, y, nWidth, nHeight, nFlags), pLog);
    pControl->m_bDraw = bDraw;
    pPanel->AddControl(pControl);
    return pControl;
}

void UiProbeControl::Log(const std::string& sEntry)
{
    if (m_pLog != nullptr) {
        // The id comes first so that probes sharing a log can be told apart: key 65 on control 3
        // gives "3 OnKeyDown 65".
        m_pLog->push_back(std::to_string(m_nID) + " " + sEntry);
    }
}

void UiProbeControl::KillFocus()
{
    Log("KillFocus");
}

void UiProbeControl::SetFocus()
{
    Log("SetFocus");
}

void UiProbeControl::OnMouseMove(int x, int y)
{
    Log("OnMouseMove " + std::to_string(x) + " " + std::to_string(y));
}

BOOL UiProbeControl::OnLButtonDown(int x, int y)
{
    Log("OnLButtonDown " + std::to_string(x) + " " + std::to_string(y));
    CUIManager* pManager = GetManager();
    // This case comes before the normal answer, so the press is refused and takes no capture even
    // when m_bTakePress is set. The log then shows OnLButtonDown followed by KillFocus.
    if (m_bDropKeyboardOnPress && pManager->m_pFocus == this) {
        KillFocus();
        pManager->ClearCapture();
        return FALSE;
    }
    if (m_bTakePress && m_nCaptureOnPress >= 0) {
        pManager->SetCapture(this, static_cast<BYTE>(m_nCaptureOnPress));
    }
    return m_bTakePress;
}

void UiProbeControl::OnLButtonUp(int x, int y)
{
    Log("OnLButtonUp " + std::to_string(x) + " " + std::to_string(y));
    if (m_pHandOver != nullptr) {
        GetManager()->SetCapture(m_pHandOver, CUIManager::CAPTURE_LBUTTON);
    }
}

BOOL UiProbeControl::OnLButtonDblClk(int x, int y)
{
    Log("OnLButtonDblClk " + std::to_string(x) + " " + std::to_string(y));
    // Unlike a single press, a double click takes no capture, whatever m_nCaptureOnPress holds.
    return m_bTakePress;
}

BOOL UiProbeControl::OnRButtonDown(int x, int y)
{
    Log("OnRButtonDown " + std::to_string(x) + " " + std::to_string(y));
    if (m_bTakePress && m_nCaptureOnPress >= 0) {
        GetManager()->SetCapture(this, static_cast<BYTE>(m_nCaptureOnPress));
    }
    return m_bTakePress;
}

void UiProbeControl::OnRButtonUp(int x, int y)
{
    Log("OnRButtonUp " + std::to_string(x) + " " + std::to_string(y));
}

void UiProbeControl::OnKeyDown(WORD nKey)
{
    Log("OnKeyDown " + std::to_string(nKey));
}

void UiProbeControl::ActivateToolTip(BOOL bOver)
{
    Log(std::string("ActivateToolTip ") + (bOver ? "1" : "0"));
    CUIControlBase::ActivateToolTip(bOver);
}

void UiProbeControl::ResetToolTip()
{
    Log("ResetToolTip");
    CUIControlBase::ResetToolTip();
}

void UiProbeControl::InvalidateRect()
{
    if (IsVisible()) {
        GetManager()->SetRenderCount(m_nRenderCount, CUIManager::GetRedrawCount());
    }
}

BOOL UiProbeControl::NeedRender()
{
    return IsVisible() && m_nRenderCount > 0;
}

BOOL UiProbeControl::Render(BOOL bForce)
{
    // bForce overrides a spent count but not invisibility.
    if (!IsVisible() || (m_nRenderCount <= 0 && !bForce)) {
        return FALSE;
    }
    GetManager()->DecrementRenderCount(m_nRenderCount);
    // Recorded before the m_bDraw test, so a probe that paints nothing still counts its renders.
    m_aDraws.push_back(m_rClip);
    if (!m_bDraw) {
        return TRUE;
    }
    CVidMode* pMode = g_pTessel->GetCurrentVideoMode();
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    RECT rDraw;
    const RECT rControl = GetScreenRect();
    // An empty overlap ends here before the surface is locked, so there is nothing to unlock.
    if (!IntersectRect(&rDraw, &rControl, &m_rClip) || !pMode->LockSurface(CVIDOMN_SURFACE_BACK, &desc, &rDraw)) {
        return TRUE;
    }
    for (LONG y = 0; y < rDraw.bottom - rDraw.top; y++) {
        // The locked memory starts at rDraw's top-left corner, so rows count from 0. lPitch is in
        // bytes, hence the BYTE arithmetic: with a pitch of 3200, row 2 starts 6400 bytes in.
        DWORD* pRow = reinterpret_cast<DWORD*>(static_cast<BYTE*>(desc.lpSurface) + static_cast<ptrdiff_t>(y) * desc.lPitch);
        for (LONG x = 0; x < rDraw.right - rDraw.left; x++) {
            pRow[x] = m_nColour;
        }
    }
    pMode->UnLockSurface(CVIDOMN_SURFACE_BACK, desc.lpSurface);
    return TRUE;
}
