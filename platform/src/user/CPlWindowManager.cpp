#include "CPlWindowManager.h"

#include <algorithm>
#include <cctype>

#include "CPlEventPump.h"
#include "CPlMessageQueue.h"

namespace {

thread_local int t_nSentDepth = 0;

std::string Upper(const std::string& s)
{
    std::string r = s;
    for (char& c : r) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return r;
}

} // namespace

CPlWindowManager& CPlWindowManager::Get()
{
    // Never destroyed: threads may still ask about windows while the program exits.
    static CPlWindowManager* s_pManager = new CPlWindowManager;
    return *s_pManager;
}

PlWindow* CPlWindowManager::FindLocked(HWND hWnd) const
{
    if (hWnd == NULL) {
        return nullptr;
    }
    for (PlWindow* pWindow : m_windows) {
        if (pWindow == hWnd) {
            return pWindow;
        }
    }
    return nullptr;
}

HWND CPlWindowManager::FindBySdlIdLocked(unsigned nSdlId) const
{
    for (PlWindow* pWindow : m_windows) {
        if (pWindow->m_nSdlId == nSdlId && nSdlId != 0) {
            return pWindow;
        }
    }
    return NULL;
}

void CPlWindowManager::AddLocked(PlWindow* pWindow)
{
    m_windows.push_back(pWindow);
}

void CPlWindowManager::Retire(PlWindow* pWindow)
{
    // Release what the object holds now; only its memory waits.
    pWindow->m_pQueue.reset();
    std::lock_guard<std::mutex> lock(m_retiredMutex);
    m_retired.emplace_back(pWindow);
    if (m_retired.size() > RETIRED_WINDOWS) {
        m_retired.pop_front();
    }
}

void CPlWindowManager::RemoveLocked(PlWindow* pWindow)
{
    m_windows.erase(std::remove(m_windows.begin(), m_windows.end(), pWindow), m_windows.end());
    if (m_hActive == pWindow) {
        m_hActive = NULL;
    }
    if (m_hFocus == pWindow) {
        m_hFocus = NULL;
    }
}

std::vector<HWND> CPlWindowManager::Windows()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::vector<HWND>(m_windows.begin(), m_windows.end());
}

WORD CPlWindowManager::RegisterClassLocked(const PlWindowClass& cls)
{
    std::string sKey = Upper(cls.m_sName);
    if (sKey.empty() || cls.m_pfnWndProc == nullptr || m_classes.count(sKey) != 0 || m_nNextAtom == 0xFFFF) {
        return 0;
    }
    PlWindowClass& stored = m_classes[sKey];
    stored = cls;
    stored.m_nAtom = m_nNextAtom++;
    return stored.m_nAtom;
}

BOOL CPlWindowManager::UnregisterClassLocked(const std::string& sName)
{
    std::string sKey = Upper(sName);
    auto it = m_classes.find(sKey);
    if (it == m_classes.end()) {
        return FALSE;
    }
    // A class still in use by a window stays.
    for (PlWindow* pWindow : m_windows) {
        if (Upper(pWindow->m_sClassName) == sKey) {
            return FALSE;
        }
    }
    m_classes.erase(it);
    return TRUE;
}

const PlWindowClass* CPlWindowManager::FindClassLocked(const std::string& sName) const
{
    auto it = m_classes.find(Upper(sName));
    return it == m_classes.end() ? nullptr : &it->second;
}

LRESULT CPlWindowManager::CallProcedure(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam, BOOL bSent)
{
    WNDPROC pfnProc;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        PlWindow* pWindow = FindLocked(hWnd);
        if (pWindow == nullptr) {
            return 0;
        }
        pfnProc = pWindow->m_pfnWndProc;
    }
    if (bSent) {
        ++t_nSentDepth;
    }
    LRESULT lResult = pfnProc(hWnd, nMsg, wParam, lParam);
    if (bSent) {
        --t_nSentDepth;
    }
    return lResult;
}

BOOL CPlWindowManager::InSentCall()
{
    return t_nSentDepth > 0 ? TRUE : FALSE;
}

LRESULT CPlWindowManager::Send(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    std::shared_ptr<CPlMessageQueue> pOwner;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        PlWindow* pWindow = FindLocked(hWnd);
        if (pWindow == nullptr) {
            return 0;
        }
        pOwner = pWindow->m_pQueue;
    }
    if (pOwner->GetThreadId() == CPlMessageQueue::CurrentThreadId()) {
        return CallProcedure(hWnd, nMsg, wParam, lParam, FALSE);
    }
    CPlSentCall call;
    call.m_hWnd = hWnd;
    call.m_nMsg = nMsg;
    call.m_wParam = wParam;
    call.m_lParam = lParam;
    return CPlMessageQueue::SendAndWait(pOwner, call);
}

LRESULT CPlWindowManager::RunOnMainThread(const std::function<LRESULT()>& fn)
{
    std::shared_ptr<CPlMessageQueue> pMain = CPlEventPump::MainQueue();
    if (!pMain || pMain->GetThreadId() == CPlMessageQueue::CurrentThreadId()) {
        return fn();
    }
    CPlSentCall call;
    call.m_pfnCall = &fn;
    return CPlMessageQueue::SendAndWait(pMain, call);
}

void CPlWindowManager::Activate(HWND hWnd)
{
    HWND hOld;
    bool bAppWasActive;
    BOOL bIconic;
    std::vector<HWND> all;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        PlWindow* pWindow = FindLocked(hWnd);
        if (pWindow == nullptr || pWindow->m_bDestroying || m_hActive == hWnd) {
            return;
        }
        hOld = m_hActive;
        bAppWasActive = m_bAppActive;
        bIconic = pWindow->m_bIconic ? TRUE : FALSE;
        m_hActive = hWnd;
        m_bAppActive = true;
        all.assign(m_windows.begin(), m_windows.end());
    }
    if (hOld != NULL) {
        Send(hOld, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(hWnd));
    }
    if (!bAppWasActive) {
        for (HWND h : all) {
            Send(h, WM_ACTIVATEAPP, TRUE, 0);
        }
    }
    Send(hWnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, bIconic), reinterpret_cast<LPARAM>(hOld));
}

void CPlWindowManager::DeactivateApp()
{
    HWND hOld;
    HWND hFocus;
    std::vector<HWND> all;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_bAppActive && m_hActive == NULL && m_hFocus == NULL) {
            return;
        }
        hOld = m_hActive;
        hFocus = m_hFocus;
        m_hActive = NULL;
        m_hFocus = NULL;
        m_bAppActive = false;
        all.assign(m_windows.begin(), m_windows.end());
    }
    if (hOld != NULL) {
        Send(hOld, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
    }
    for (HWND h : all) {
        Send(h, WM_ACTIVATEAPP, FALSE, 0);
    }
    if (hFocus != NULL) {
        Send(hFocus, WM_KILLFOCUS, 0, 0);
    }
}

HWND CPlWindowManager::SetFocusWindow(HWND hWnd)
{
    HWND hOld;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (hWnd != NULL && FindLocked(hWnd) == nullptr) {
            return NULL;
        }
        hOld = m_hFocus;
        if (hOld == hWnd) {
            return hOld;
        }
        m_hFocus = hWnd;
    }
    if (hOld != NULL) {
        Send(hOld, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
    }
    if (hWnd != NULL) {
        Send(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(hOld), 0);
    }
    return hOld;
}

HWND CPlWindowManager::GetActive()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_hActive;
}

HWND CPlWindowManager::GetFocusWindow()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_hFocus;
}

void CPlWindowManager::ApplyGeometry(HWND hWnd, const RECT& rcNew)
{
    bool bMoved;
    bool bSized;
    bool bIconic;
    bool bZoomed;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        PlWindow* pWindow = FindLocked(hWnd);
        if (pWindow == nullptr) {
            return;
        }
        const RECT& rcOld = pWindow->m_rcWindow;
        bMoved = rcOld.left != rcNew.left || rcOld.top != rcNew.top;
        bSized = (rcOld.right - rcOld.left) != (rcNew.right - rcNew.left)
            || (rcOld.bottom - rcOld.top) != (rcNew.bottom - rcNew.top);
        pWindow->m_rcWindow = rcNew;
        bIconic = pWindow->m_bIconic;
        bZoomed = pWindow->m_bZoomed;
        if (bSized) {
            pWindow->m_bInvalid = true;
            pWindow->m_bErase = true;
            pWindow->m_rcInvalid = { 0, 0, rcNew.right - rcNew.left, rcNew.bottom - rcNew.top };
        }
    }
    if (bMoved) {
        Send(hWnd, WM_MOVE, 0, MAKELPARAM(rcNew.left, rcNew.top));
    }
    if (bSized && !bIconic) {
        Send(hWnd, WM_SIZE, bZoomed ? SIZE_MAXIMIZED : SIZE_RESTORED,
            MAKELPARAM(rcNew.right - rcNew.left, rcNew.bottom - rcNew.top));
    }
}

void CPlWindowManager::NoteVisible(HWND hWnd, bool bVisible)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        PlWindow* pWindow = FindLocked(hWnd);
        if (pWindow == nullptr || pWindow->m_bVisible == bVisible) {
            return;
        }
        pWindow->m_bVisible = bVisible;
        if (bVisible) {
            pWindow->m_dwStyle |= WS_VISIBLE;
            pWindow->m_bInvalid = true;
            pWindow->m_bErase = true;
            pWindow->m_rcInvalid = { 0, 0, pWindow->m_rcWindow.right - pWindow->m_rcWindow.left,
                pWindow->m_rcWindow.bottom - pWindow->m_rcWindow.top };
        } else {
            pWindow->m_dwStyle &= ~WS_VISIBLE;
        }
    }
    Send(hWnd, WM_SHOWWINDOW, bVisible ? TRUE : FALSE, 0);
}

void CPlWindowManager::NoteShowState(HWND hWnd, WPARAM nState)
{
    RECT rc;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        PlWindow* pWindow = FindLocked(hWnd);
        if (pWindow == nullptr) {
            return;
        }
        bool bIconic = nState == SIZE_MINIMIZED;
        bool bZoomed = nState == SIZE_MAXIMIZED;
        if (pWindow->m_bIconic == bIconic && pWindow->m_bZoomed == bZoomed) {
            return;
        }
        pWindow->m_bIconic = bIconic;
        pWindow->m_bZoomed = bZoomed;
        pWindow->m_dwStyle &= ~(WS_MINIMIZE | WS_MAXIMIZE);
        pWindow->m_dwStyle |= bIconic ? WS_MINIMIZE : bZoomed ? WS_MAXIMIZE : 0;
        rc = pWindow->m_rcWindow;
    }
    LPARAM lSize = nState == SIZE_MINIMIZED ? 0 : MAKELPARAM(rc.right - rc.left, rc.bottom - rc.top);
    Send(hWnd, WM_SIZE, nState, lSize);
}
