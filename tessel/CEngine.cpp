// CEngine: the base class of every screen. Every virtual operation answers FALSE or does
// nothing, except SelectEngine and UpdateTimers.
#include "CEngine.h"

#include "CTessel.h"

// Holds the state that the screens share and the few operations that do real work here. The static
// pointers to the application and its parts are set from g_pTessel whenever an engine is built. An
// engine keeps a list of pointers to running timers: CEngineTimer::Start and Stop add and remove
// the entries, and UpdateTimers advances them. SelectVideoMode looks a mode up and switches to it
// if this engine is the active one. The empty operations are defaults for a screen to override.
CTessel* CEngine::pTessel = NULL;
CDimm* CEngine::pDimm = NULL;
CSoundMixer* CEngine::pSoundMixer = NULL;
CVideo* CEngine::pVideo = NULL;

IMPLEMENT_DYNAMIC(CEngine, CObject)

CEngine::CEngine()
    : pVidMode(NULL)
    , pLastEngine(NULL)
    , m_lTimers(10)
{
    // These pointers are static, so building any engine rewrites them for all engines; without an
    // application they go back to NULL.
    pTessel = g_pTessel;
    pDimm = (g_pTessel != NULL) ? &g_pTessel->cDimm : NULL;
    pSoundMixer = (g_pTessel != NULL) ? &g_pTessel->cSoundMixer : NULL;
    pVideo = (g_pTessel != NULL) ? &g_pTessel->cVideo : NULL;
}

CEngine::~CEngine()
{
    // The timers outlive the engine only as stopped timers without an owner.
    POSITION pos = m_lTimers.GetHeadPosition();
    while (pos != NULL) {
        CEngineTimer* pTimer = static_cast<CEngineTimer*>(m_lTimers.GetNext(pos));
        // With the owner and position cleared, a later Stop(), such as the one in the timer's
        // destructor, skips its RemoveAt on a list that no longer exists.
        pTimer->m_bActive = FALSE;
        pTimer->m_posList = NULL;
        pTimer->m_pOwner = NULL;
    }
    // Frees the list's nodes; the timer objects belong to others and are not deleted.
    m_lTimers.RemoveAll();
}

void CEngine::SetViewport(const RECT* /*pRect*/) { }
void CEngine::AdjustPanelRect(LONG /*nPanelId*/, RECT* /*pRect*/) { }
void CEngine::EngineActivated() { }
void CEngine::EngineDeactivated() { }
void CEngine::EngineDestroyed() { }
void CEngine::EngineInitialized() { }
void CEngine::EngineGameInit() { }
void CEngine::EngineGameUninit() { }

void CEngine::SelectEngine(CEngine* pEngine)
{
    // Before the application exists the request is dropped.
    if (g_pTessel != NULL) {
        g_pTessel->SelectEngine(pEngine);
    }
}

BOOL CEngine::CheckCtrlKey()
{
    return FALSE;
}
void CEngine::SetCtrlKey(BOOL /*bDown*/) { }
BOOL CEngine::GetCtrlKey()
{
    return FALSE;
}
BOOL CEngine::CheckShiftKey()
{
    return FALSE;
}
void CEngine::SetShiftKey(BOOL /*bDown*/) { }
BOOL CEngine::GetShiftKey()
{
    return FALSE;
}
BOOL CEngine::CheckAltKey()
{
    return FALSE;
}
void CEngine::SetAltKey(BOOL /*bDown*/) { }
BOOL CEngine::CheckCapsLockKey()
{
    return FALSE;
}
void CEngine::SetCapsLockKey(BOOL /*bOn*/) { }
BOOL CEngine::GetCapsLockKey()
{
    return FALSE;
}
BOOL CEngine::QueryReserved()
{
    return FALSE;
}
BOOL CEngine::CheckMouseMove()
{
    return FALSE;
}
void CEngine::OnMouseMove(LONG /*x*/, LONG /*y*/) { }
BOOL CEngine::CheckMouseLButton()
{
    return FALSE;
}
void CEngine::OnLButtonDblClk(LONG /*x*/, LONG /*y*/) { }
void CEngine::OnLButtonDown(LONG /*x*/, LONG /*y*/) { }
void CEngine::OnLButtonUp(LONG /*x*/, LONG /*y*/) { }
BOOL CEngine::CheckMouseMButton()
{
    return FALSE;
}
void CEngine::OnMButtonDblClk(LONG /*x*/, LONG /*y*/) { }
void CEngine::OnMButtonDown(LONG /*x*/, LONG /*y*/) { }
void CEngine::OnMButtonUp(LONG /*x*/, LONG /*y*/) { }
BOOL CEngine::CheckMouseRButton()
{
    return FALSE;
}
void CEngine::OnRButtonDblClk(LONG /*x*/, LONG /*y*/) { }
void CEngine::OnRButtonDown(LONG /*x*/, LONG /*y*/) { }
void CEngine::OnRButtonUp(LONG /*x*/, LONG /*y*/) { }
BOOL CEngine::CheckMouseWheel()
{
    return FALSE;
}
void CEngine::OnMouseWheel(BOOL /*bForward*/, INT /*nLines*/, INT /*nScrollLines*/, WORD /*wKeyFlags*/) { }
// The count of 0 goes with the two NULL tables below: an override that returns a count has to
// supply the tables as well.
SHORT CEngine::GetNumVirtualKeys()
{
    return 0;
}
CKeyInfo* CEngine::GetVirtualKeys()
{
    return NULL;
}
BYTE* CEngine::GetVirtualKeysFlags()
{
    return NULL;
}
void CEngine::OnKeyDown(SHORT /*nKeys*/) { }
void CEngine::EnableEditKeys(SHORT /*nMode*/) { }
void CEngine::DisableEditKeys() { }
void CEngine::InvalidateScreen() { }
void CEngine::ReservedHook() { }
void CEngine::TimerAsynchronousUpdate() { }
void CEngine::TimerSynchronousUpdate() { }

void CEngine::UpdateTimers()
{
    POSITION pos = m_lTimers.GetHeadPosition();
    while (pos != NULL) {
        // The next timer is taken before this one runs, so that a timer may stop itself.
        CEngineTimer* pTimer = static_cast<CEngineTimer*>(m_lTimers.GetNext(pos));
        if (!pTimer->m_bImmediate) {
            // Time is counted in tenths of a millisecond, the unit in which Start stores the
            // interval. A call adds one frame's worth, so the timers keep time if this runs once
            // per frame.
            pTimer->m_nElapsed += 10000 / CTessel::FRAME_RATE;
            if (pTimer->m_nElapsed >= pTimer->m_nInterval) {
                pTimer->OnTimer();
                // OnTimer may have restarted the timer with interval 0, and the modulo would then
                // divide by zero. The remainder carries over: with an interval of 1000, an elapsed
                // 1200 fires once and leaves 200, and 2500 also fires just once and leaves 500.
                if (pTimer->m_nInterval != 0) {
                    pTimer->m_nElapsed %= pTimer->m_nInterval;
                }
                if (pTimer->m_bOneShot) {
                    pTimer->Stop();
                }
            }
        } else {
            pTimer->OnTimer();
            if (pTimer->m_bOneShot) {
                pTimer->Stop();
            }
        }
    }
}

BOOL CEngine::SelectVideoMode(int n)
{
    CVidMode* pPrevious = pVidMode;
    // The live application's video object is preferred; the static pointer may date from the last
    // engine built.
    CVideo* pVideoObject = (g_pTessel != NULL) ? &g_pTessel->cVideo : pVideo;
    if (pVideoObject == NULL) {
        pVidMode = NULL;
        return FALSE;
    }
    pVidMode = pVideoObject->GetVideoMode(n);
    // An inactive engine just records its mode; the display is switched for the active one alone.
    // The previous mode is passed along, which is why it was saved before pVidMode changed.
    if (pVidMode != NULL && g_pTessel != NULL && g_pTessel->m_pActiveEngine == this) {
        pVidMode->ActivateVideoMode(pPrevious, NULL, TRUE);
        pVideoObject->cSoftBlt.Init();
    }
    return pVidMode != NULL;
}
