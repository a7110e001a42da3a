// The one log line a stand-in screen writes when it becomes active.
//
// TEMPORARY (the options and movies screens, the last stand-in screens; each screen's own issue
// removes its call): each stand-in screen selects display mode 0 in its constructor and calls this from EngineActivated.
#pragma once

#include "CStandInLog.h"
#include "TsLog.h"

// Records "<class>::EngineActivated<detail>" and, with logging on, writes
// "<class>: activated<detail>" to the log.
inline void StandInScreenActivated(const char* szClass, const char* szDetail = "")
{
    CStandInLog::Add("%s::EngineActivated%s", szClass, szDetail);
    if (g_bLoggingOn) {
        g_logLine.Format("%s: activated%s\n", szClass, szDetail);
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
}
