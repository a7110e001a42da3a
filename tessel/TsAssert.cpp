// Assertions: error-log text, freezing of the other threads, the assertion box, abort.
#include "TsAssert.h"

#include <atomic>
#include <cstdlib>

#include "CTessel.h"
#include "PlFormat.h"
#include "TsLog.h"
#include "win32/Kernel.h"

const char* AssertFileName(const char* szPath)
{
    if (szPath == nullptr) {
        return "";
    }
    const char* szName = szPath;
    for (const char* p = szPath; *p != '\0'; ++p) {
        if (*p == '\\' || *p == '/') {
            szName = p + 1;
        }
    }
    return szName;
}

// Set by the first thread that enters AssertionFailed; that thread ends the process.
static std::atomic<BOOL> s_bAssertionInProgress { FALSE };
// Set on the thread that handles the assertion, to catch an assertion raised by the handling
// itself (for example inside the shut-down that shows the box).
static thread_local BOOL t_bHandlingAssertion = FALSE;

void AssertionFailed(int nLine, const char* szFile, const char* szExpression, const char* szMessage)
{
    if (t_bHandlingAssertion) {
        // The handler itself failed: the first failure is already in the error log.
        abort();
    }
    t_bHandlingAssertion = TRUE;
    if (s_bAssertionInProgress.exchange(TRUE)) {
        // Another thread is reporting its own failure and will end the process; wait for it
        // instead of racing it to abort() before its box is shown.
        for (;;) {
            Sleep(1000);
        }
    }

    const char* szName = AssertFileName(szFile);
    // The text is cut to the buffer, never overrun: PlSnprintf stops at the size.
    char szText[TESSEL_ASSERT_TEXT_SIZE];
    PlSnprintf(szText, sizeof(szText),
        "ASSERTION FAILED!\nFile: %s\nLine: %d\n\nExp: %s\n\nMsg: %s\nRun Debugger?", szName, nLine,
        szExpression != nullptr ? szExpression : "", szMessage != nullptr ? szMessage : "no msg.");

    if (g_bLoggingOn) {
        // The text itself, not used as a format.
        g_logLine = szText;
        LogWrite(&g_errFile, &g_logLine);
        LogFlush(&g_errFile);
    }

    if (g_pTessel != nullptr) {
        // The other registered threads stop at their next park point; then the box, and the
        // shut-down sequence (which does nothing a second time).
        g_pTessel->SuspendThreads();
        g_pTessel->ShutDown(nLine, szName, szMessage);
    }
    abort();
}

static std::atomic<TESSEL_WARNING_RECORDER> s_pfnWarningRecorder { nullptr };

void SetWarningRecorder(TESSEL_WARNING_RECORDER pfnRecorder)
{
    s_pfnWarningRecorder.store(pfnRecorder);
}

void WarningFailed(int nLine, const char* szFile, const char* szExpression, const char* szMessage)
{
    // Nothing else: the caller goes on as its own rules say.
    TESSEL_WARNING_RECORDER pfnRecorder = s_pfnWarningRecorder.load();
    if (pfnRecorder != nullptr) {
        pfnRecorder(nLine, szFile, szExpression, szMessage);
    }
}
