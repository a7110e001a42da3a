// Helpers of the shared in-game controls: the application's screens and one-time log lines.
#pragma once

#include "CTavrelEngine.h"
#include "CTavrelTessel.h"
#include "TsLog.h"

class CUIControlBase;

namespace UIShared {

// The active screen as a game screen, or NULL.
inline CTavrelEngine* ActiveScreen()
{
    return g_pTavrelTessel != NULL ? dynamic_cast<CTavrelEngine*>(g_pTavrelTessel->m_pActiveEngine) : NULL;
}

// The game object, or NULL.
inline COmnGame* Game()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

// Writes one log line (with logging on) the first time *pbLogged is clear, and sets it.
inline void LogOnce(BOOL* pbLogged, const char* szText, const char* szName, DWORD nControl)
{
    if (*pbLogged) {
        return;
    }
    *pbLogged = TRUE;
    if (g_bLoggingOn) {
        g_logLine.Format("%s: %s (control %lu)\n", szText, szName, static_cast<unsigned long>(nControl));
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
}

} // namespace UIShared
