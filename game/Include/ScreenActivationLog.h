// The one log line a screen writes when it becomes active; the end-to-end runs wait for it to
// know which screen a click opened.
#pragma once

#include "TsLog.h"

// With logging on, writes "<class>: activated<detail>" to the log and flushes it.
inline void LogScreenActivation(const char* szClass, const char* szDetail = "")
{
    if (g_bLoggingOn) {
        g_logLine.Format("%s: activated%s\n", szClass, szDetail);
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
}
