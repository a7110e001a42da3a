// The log and the error log.
#include "TsLog.h"

#include "afx/CCriticalSection.h"
#include "afx/CFile.h"
#include "afx/CSingleLock.h"

BYTE g_bLoggingOn = 0;
thread_local CString g_logLine;
CFile g_logFile;
CFile g_errFile;
std::atomic<BOOL> g_bLogFilesOpen { FALSE };

// Held by every open, write, flush and close, so that a line reaches its file as one write and
// no thread writes to a file that another is closing.
static CCriticalSection g_csLog;

static const char s_szBanner[] = "\n\n---------------------Start Logging Session---------------------\n\n";

void LogOpenFiles(const char* szLogFile, const char* szErrFile)
{
    {
        CSingleLock lock(&g_csLog, TRUE);
        if (g_bLogFilesOpen) {
            // Opened again (a second run of the application in one process): start afresh.
            g_logFile.Close();
            g_errFile.Close();
            g_bLogFilesOpen = FALSE;
        }
        if (szLogFile == nullptr || szErrFile == nullptr) {
            return;
        }
        // Created when missing, appended to otherwise.
        const UINT nFlags
            = CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite | CFile::shareDenyNone;
        if (!g_logFile.Open(szLogFile, nFlags)) {
            return;
        }
        g_logFile.SeekToEnd();
        if (!g_errFile.Open(szErrFile, nFlags)) {
            // Without both files nothing is logged; the log is not left open unused.
            g_logFile.Close();
            return;
        }
        g_errFile.SeekToEnd();
        g_bLogFilesOpen = TRUE;
    }

    if (g_bLoggingOn) {
        g_logLine = s_szBanner;
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
        LogWrite(&g_errFile, &g_logLine);
        LogFlush(&g_errFile);
    }
}

void LogClose()
{
    CSingleLock lock(&g_csLog, TRUE);
    if (g_bLogFilesOpen) {
        g_logFile.Close();
        g_errFile.Close();
        g_bLogFilesOpen = FALSE;
    }
}

void LogWrite(CFile* pFile, const CString* pLine)
{
    if (pFile == nullptr || pLine == nullptr || pLine->GetLength() == 0) {
        return;
    }
    CSingleLock lock(&g_csLog, TRUE);
    if (g_bLogFilesOpen) {
        pFile->Write(static_cast<LPCSTR>(*pLine), static_cast<UINT>(pLine->GetLength()));
    }
}

void LogLineWhenOn(CFile* pFile, const CString& sLine)
{
    if (g_bLoggingOn) {
        g_logLine = sLine;
        LogWrite(pFile, &g_logLine);
        LogFlush(pFile);
    }
}

void LogLineEndedWhenOn(CFile* pFile, const CString& sText)
{
    if (g_bLoggingOn) {
        LogLineWhenOn(pFile, sText + "\n");
    }
}

void LogFlush(CFile* pFile)
{
    // CFile writes go straight to the system, so after LogWrite the bytes are already the
    // system's: they survive a crash of the program. Forcing them onto the disk (CFile::Flush)
    // would cost a disk sync per line for nothing the log needs, so nothing more is done here.
    (void)pFile;
}
