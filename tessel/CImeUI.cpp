// CImeUI: TEMPORARY stand-in of the input-method window, replaced by issue 16 (see the header).
#include "CImeUI.h"

#include "CStandInLog.h"

CImeUI::CImeUI()
    : m_pImeUI(NULL)
    , m_dwImeFlags(0)
    , m_bImeOpen(FALSE)
{
    CStandInLog::Add("CImeUI::CImeUI");
}

CImeUI::~CImeUI()
{
    CStandInLog::Add("CImeUI::~CImeUI");
}

void CImeUI::OnImeComposition(HWND /*hWnd*/, WPARAM wParam, LPARAM lParam)
{
    CStandInLog::Add(
        "CImeUI::OnImeComposition(%lu, %ld)", static_cast<DWORD>(wParam), static_cast<LONG>(lParam));
}

void CImeUI::OnImeNotify(HWND /*hWnd*/, WPARAM wParam, LPARAM lParam)
{
    CStandInLog::Add("CImeUI::OnImeNotify(%lu, %ld)", static_cast<DWORD>(wParam), static_cast<LONG>(lParam));
}
