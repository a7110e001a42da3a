// CEngineTimer: a timer of an engine. Started on an engine, it sits in the engine's timer list
// and is advanced by the engine's UpdateTimers once per update (game-loop thread); OnTimer runs
// when it fires. A running timer stops itself when it is destroyed, and an engine that is
// destroyed first detaches its timers, so neither side is left pointing at the other.
#pragma once

#include "PlTypes.h"
#include "afx/CObList.h"
#include "afx/CObject.h"

class CEngine;

class CEngineTimer : public CObject {
    DECLARE_DYNAMIC(CEngineTimer)

public:
    // A zeroed timer: not immediate, not one-shot, inactive, without an owner.
    CEngineTimer();
    // Stops the timer when it is still running.
    ~CEngineTimer() override;

    // The timer fired. The base does nothing.
    virtual void OnTimer();

    // Starts the timer on pOwner (nothing for NULL): a running timer is stopped first; an
    // interval of 0 makes it fire on every update (immediate), any other interval clears that;
    // the interval is kept in tenths of a millisecond; the timer is appended to the owner's
    // timer list.
    void Start(CEngine* pOwner, DWORD nIntervalMs, BOOL bOneShot);
    // Removes a running timer from its owner's list.
    void Stop();

    BOOL m_bImmediate; // fires on every update
    BOOL m_bOneShot; // stops after firing
    BOOL m_bActive;
    CEngine* m_pOwner;
    POSITION m_posList; // position in the owner's m_lTimers
    DWORD m_nInterval; // tenths of a millisecond
    DWORD m_nElapsed; // tenths of a millisecond
};
