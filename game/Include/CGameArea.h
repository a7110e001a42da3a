// CGameArea: one loaded area of the game world.
//
// TEMPORARY stand-in (replaced by issue 20): it keeps the area's viewport (COmnara, with its view
// position) and records DebugDump in CStandInLog ("CGameArea::DebugDump <heading>|<show>").
#pragma once

#include "COmnara.h"
#include "CStandInLog.h"
#include "PlTypes.h"
#include "afx/CString.h"

class CGameArea {
public:
    // Writes the area's debug description to the log, starting with the heading; with bShow the
    // lines also go to the world screen's message window (recorded).
    void DebugDump(const CString& sHeading, BOOL bShow)
    {
        CStandInLog::Add("CGameArea::DebugDump %s|%d", static_cast<const char*>(sHeading), bShow ? 1 : 0);
    }

    // The area's viewport.
    COmnara m_cInfinity;
};
