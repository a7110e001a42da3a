// CSwitchCDStatus: the disc-swap overlay, shown while the resource manager waits for a disc.
//
// TEMPORARY stand-in (a later issue: disc-swap overlay): draws nothing; construction, destruction, InitLayout
// and Display are recorded in CStandInLog ("CSwitchCDStatus::Display 1 0 2 <name> 0").
#pragma once

#include "PlTypes.h"
#include "afx/CString.h"

class CSwitchCDStatus {
public:
    CSwitchCDStatus();
    ~CSwitchCDStatus();

    // Fits the layout to the screen resolution (once, at start-up).
    void InitLayout();
    // With bDraw FALSE opens (bOpen TRUE) or closes the overlay; with bDraw TRUE draws one frame.
    void Display(BOOL bOpen, BOOL bDraw, BYTE nDisc, CString* pName, BYTE bFound);

    // The frame is drawn (set by a draw, cleared when it must not be shown).
    DWORD m_bShowFrame;
    // 1 from opening to closing.
    DWORD m_bOpen;
    // Set by the application; on closing with it set the active screen is activated again.
    DWORD m_bReactivate;
};
