// CEngine: the base class of every screen (engine) of the program.
//
// The application keeps every engine in its engine list and makes exactly one active; the active
// engine receives the polled input, runs its per-update work on the game-loop thread and draws
// itself on the main thread (TimerSynchronousUpdate). A "check" operation answering TRUE asks the
// application to deliver that kind of input; the base answers FALSE to all of them. Every engine
// has a display mode and a list of engine timers that UpdateTimers advances.
//
// Threads: the input, timer and update operations run on the game-loop thread;
// TimerSynchronousUpdate on the main thread; EngineActivated/EngineDeactivated on whichever
// thread selects the engine or rebuilds the window.
#pragma once

#include "PlTypes.h"
#include "afx/CObList.h"
#include "afx/CObject.h"

#include "CEngineTimer.h"
#include "CKeyInfo.h"

class CTessel;
class CDimm;
class CSoundMixer;
class CVideo;
class CVidMode;

class CEngine : public CObject {
    DECLARE_DYNAMIC(CEngine)

public:
    // pVidMode NULL, empty timer list, and the four statics set from g_pTessel.
    CEngine();
    // Detaches the engine's timers (they stay alive, stopped and without an owner).
    ~CEngine() override;

    // Virtual operations, in slot order.
    virtual void SetViewport(const RECT* pRect);
    virtual void AdjustPanelRect(LONG nPanelId, RECT* pRect);
    virtual void EngineActivated();
    virtual void EngineDeactivated();
    virtual void EngineDestroyed();
    virtual void EngineInitialized();
    virtual void EngineGameInit();
    virtual void EngineGameUninit();
    // Makes pEngine the application's active engine.
    virtual void SelectEngine(CEngine* pEngine);
    virtual BOOL CheckCtrlKey();
    virtual void SetCtrlKey(BOOL bDown);
    virtual BOOL GetCtrlKey();
    virtual BOOL CheckShiftKey();
    virtual void SetShiftKey(BOOL bDown);
    virtual BOOL GetShiftKey();
    virtual BOOL CheckAltKey();
    virtual void SetAltKey(BOOL bDown);
    virtual BOOL CheckCapsLockKey();
    virtual void SetCapsLockKey(BOOL bOn);
    virtual BOOL GetCapsLockKey();
    virtual BOOL QueryReserved();
    virtual BOOL CheckMouseMove();
    virtual void OnMouseMove(LONG x, LONG y);
    virtual BOOL CheckMouseLButton();
    virtual void OnLButtonDblClk(LONG x, LONG y);
    virtual void OnLButtonDown(LONG x, LONG y);
    virtual void OnLButtonUp(LONG x, LONG y);
    virtual BOOL CheckMouseMButton();
    virtual void OnMButtonDblClk(LONG x, LONG y);
    virtual void OnMButtonDown(LONG x, LONG y);
    virtual void OnMButtonUp(LONG x, LONG y);
    virtual BOOL CheckMouseRButton();
    virtual void OnRButtonDblClk(LONG x, LONG y);
    virtual void OnRButtonDown(LONG x, LONG y);
    virtual void OnRButtonUp(LONG x, LONG y);
    virtual BOOL CheckMouseWheel();
    virtual void OnMouseWheel(BOOL bForward, INT nLines, INT nScrollLines, WORD wKeyFlags);
    virtual SHORT GetNumVirtualKeys();
    virtual CKeyInfo* GetVirtualKeys();
    virtual BYTE* GetVirtualKeysFlags();
    virtual void OnKeyDown(SHORT nKeys);
    virtual void EnableEditKeys(SHORT nMode);
    virtual void DisableEditKeys();
    virtual void InvalidateScreen();
    virtual void ReservedHook();
    virtual void TimerAsynchronousUpdate();
    virtual void TimerSynchronousUpdate();
    // Advances the timers once (the game's override calls the base).
    virtual void UpdateTimers();

    // pVidMode = CVideo::GetVideoMode(n); on the active engine a new mode is also activated
    // (with the previous mode, no window, TRUE) and the software blitter set up for it. TRUE
    // when the engine has a mode.
    BOOL SelectVideoMode(int n);

    CVidMode* pVidMode; // the engine's display mode
    CEngine* pLastEngine; // the engine active before this one; set by CTessel::SelectEngine
    CObList m_lTimers; // CEngineTimer pointers, not owned

    // Set by every constructor from g_pTessel.
    static CTessel* pTessel;
    static CDimm* pDimm;
    static CSoundMixer* pSoundMixer;
    static CVideo* pVideo;
};
