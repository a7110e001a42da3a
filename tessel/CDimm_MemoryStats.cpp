// CDimm: the memory report, written to the log on request (a debugging command of the game).
//
// The report lists the memory figures, then every resource of the freed list, of the serviced
// lists and of the request queues with its size, each block with its total. Resources without a
// key entry count in the totals but are not listed. The lists are walked under the list lock,
// since the resource thread moves resources between them meanwhile; the lines are formatted and
// written while it is held (the log takes only its own lock, which nothing holds while taking
// the list lock).
#include "CDimm.h"

#include "CRes.h"
#include "CResLock.h"
#include "CTessel.h"
#include "TsLog.h"

namespace {

const char MEMSTATS_RULE[] = "--------------------------------------------------\n";

void MemStatsWrite(const char* szText)
{
    g_logLine = szText;
    LogWrite(&g_logFile, &g_logLine);
}

// Adds every resource of the list to *pnTotal and writes a line for each one with a key entry.
void MemStatsWriteList(const CObList& list, DWORD* pnTotal)
{
    POSITION pos = list.GetHeadPosition();
    while (pos != nullptr) {
        const CRes* pRes = static_cast<const CRes*>(list.GetNext(pos));
        if (pRes == nullptr) {
            continue;
        }
        *pnTotal += pRes->m_nResSizeFile;
        if (pRes->m_pKey.load() != nullptr) {
            CString sExtension;
            if (g_pTessel != nullptr) {
                g_pTessel->ResTypeToExtension(pRes->GetType(), sExtension);
            }
            g_logLine.Format("Res:%s %s   size %d\n\n",
                static_cast<const char*>(pRes->GetResRef().GetResRefStr()),
                static_cast<const char*>(sExtension), static_cast<int>(pRes->m_nResSizeFile));
            LogWrite(&g_logFile, &g_logLine);
        }
    }
}

// A heading between two rules.
void MemStatsWriteHeading(const char* szHeading)
{
    MemStatsWrite(MEMSTATS_RULE);
    MemStatsWrite(szHeading);
    MemStatsWrite(MEMSTATS_RULE);
}

} // namespace

void CDimm::DumpMemoryStats()
{
    if (!g_bLoggingOn) {
        return;
    }
    MemStatsWriteHeading("--              Current Memory Stats            --\n");
    g_logLine.Format("\nTotal Physical Memory Available: %d\n", static_cast<int>(m_nPhysicalMemory));
    LogWrite(&g_logFile, &g_logLine);
    g_logLine.Format("Total Resource Memory Available: %d\n", static_cast<int>(m_nResMemoryAvailable));
    LogWrite(&g_logFile, &g_logLine);
    g_logLine.Format(
        "Total Resource Memory Allocated: %d\n\n", static_cast<int>(m_nResMemoryAllocated.load()));
    LogWrite(&g_logFile, &g_logLine);

    {
        CResLock lock(CResLock::LISTS);

        DWORD nFreed = 0;
        MemStatsWriteHeading("--              Freed List Resources            --\n");
        MemStatsWriteList(m_lstFreed, &nFreed);
        g_logLine.Format("Total Freed Resources: %d\n\n", static_cast<int>(nFreed));
        LogWrite(&g_logFile, &g_logLine);

        DWORD nServiced = 0;
        MemStatsWriteHeading("--               Serviced Resources             --\n");
        MemStatsWrite("    Priority: High\n");
        MemStatsWriteList(m_lstServicedHigh, &nServiced);
        MemStatsWrite("    Priority: Medium\n");
        MemStatsWriteList(m_lstServicedMedium, &nServiced);
        MemStatsWrite("    Priority: Low\n");
        MemStatsWriteList(m_lstServicedLow, &nServiced);
        g_logLine.Format("Total Serviced Resources: %d\n\n", static_cast<int>(nServiced));
        LogWrite(&g_logFile, &g_logLine);

        DWORD nRequested = 0;
        MemStatsWriteHeading("--              Requested Resources             --\n");
        MemStatsWrite("    Priority: High\n");
        MemStatsWriteList(m_lstRequestedHigh, &nRequested);
        MemStatsWrite("    Priority: Medium\n");
        MemStatsWriteList(m_lstRequestedMedium, &nRequested);
        MemStatsWrite("    Priority: Low\n");
        MemStatsWriteList(m_lstRequestedLow, &nRequested);
        g_logLine.Format("Total Requested Resources: %d\n\n", static_cast<int>(nRequested));
        LogWrite(&g_logFile, &g_logLine);
    }

    MemStatsWrite("--------------------------------------------\n");
    LogFlush(&g_logFile);
}
