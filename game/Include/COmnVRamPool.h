// COmnVRamPool: the tile memory of the area viewports.
//
// TEMPORARY stand-in (replaced by issue 22): it keeps the video mode it is attached to and records
// its three operations in CStandInLog ("COmnVRamPool::Init", "COmnVRamPool::Destroy",
// "COmnVRamPool::InvalidateAll").
#pragma once

#include "CStandInLog.h"
#include "PlTypes.h"

class CVidMode;

class COmnVRamPool {
public:
    COmnVRamPool() = default;

    // Allocates the tile table for the mode (the game attaches it at game set-up).
    void Init(CVidMode* pVidMode)
    {
        CStandInLog::Add("COmnVRamPool::Init");
        m_pVidMode = pVidMode;
        m_bAttached = TRUE;
    }
    // Gives the tile memory back.
    void Destroy()
    {
        CStandInLog::Add("COmnVRamPool::Destroy");
        m_pVidMode = nullptr;
        m_bAttached = FALSE;
    }
    // Every held tile is drawn again.
    void InvalidateAll() { CStandInLog::Add("COmnVRamPool::InvalidateAll"); }

    CVidMode* m_pVidMode = nullptr;
    BOOL m_bAttached = FALSE;
};
