// Tests of the resource manager's memory report: the exact text for lists filled by hand
// (resources with and without a key entry, every priority heading), the memory figures printed
// as signed 32-bit values, nothing at all with logging off, and a report taken while another
// thread moves a resource between the lists.
#include "CDimm.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CDimmFixture.h"
#include "CKeyTable.h"
#include "CRes.h"
#include "CResLock.h"
#include "CTestRes.h"
#include "TempDir.h"
#include "TsLog.h"

namespace {

// DMPAL (100 bytes) has a key entry and gets its own line. The 7-byte resource without one gets no
// line but still counts, so the freed total is 107. Priority headings appear even for empty lists.
// %PHYSICAL% is a placeholder that Expected() fills in.
const char* const EXPECTED_REPORT = "--------------------------------------------------\n"
                                    "--              Current Memory Stats            --\n"
                                    "--------------------------------------------------\n"
                                    "\n"
                                    "Total Physical Memory Available: %PHYSICAL%\n"
                                    "Total Resource Memory Available: 520093696\n"
                                    "Total Resource Memory Allocated: 2407\n"
                                    "\n"
                                    "--------------------------------------------------\n"
                                    "--              Freed List Resources            --\n"
                                    "--------------------------------------------------\n"
                                    "Res:DMPAL BMP   size 100\n"
                                    "\n"
                                    "Total Freed Resources: 107\n"
                                    "\n"
                                    "--------------------------------------------------\n"
                                    "--               Serviced Resources             --\n"
                                    "--------------------------------------------------\n"
                                    "    Priority: High\n"
                                    "Res:DMSPR BAM   size 2000\n"
                                    "\n"
                                    "    Priority: Medium\n"
                                    "    Priority: Low\n"
                                    "Total Serviced Resources: 2000\n"
                                    "\n"
                                    "--------------------------------------------------\n"
                                    "--              Requested Resources             --\n"
                                    "--------------------------------------------------\n"
                                    "    Priority: High\n"
                                    "    Priority: Medium\n"
                                    "    Priority: Low\n"
                                    "Res:DMBEEP WAV   size 300\n"
                                    "\n"
                                    "Total Requested Resources: 300\n"
                                    "\n"
                                    "--------------------------------------------\n";

std::string Expected(const char* szPhysical)
{
    // The 10 is the length of "%PHYSICAL%". If the placeholder went missing from the text, find
    // would give npos and replace would throw.
    std::string s = EXPECTED_REPORT;
    s.replace(s.find("%PHYSICAL%"), 10, szPhysical);
    return s;
}

} // namespace

class CDimmMemoryStatsTest : public CDimmFixture {
protected:
    void SetUp() override
    {
        CDimmFixture::SetUp();
        // A resource left on a list would add to the totals, so the lists must start empty. A
        // failure here skips the test body, but TearDown still runs with the pointers below unset.
        for (CObList* pList : AllLists()) {
            ASSERT_TRUE(pList->IsEmpty());
        }
        m_pPalette = Keyed("DMPAL", 1, 100, Dimm().m_lstFreed);
        m_pKeyless = std::make_unique<CTestRes>();
        // This ID stands for a resource without a key entry, the kind the report counts but does
        // not name.
        m_pKeyless->m_dwID = 0xFFFFFFFF;
        m_pKeyless->m_nResSizeFile = 7;
        Dimm().ListAppend(m_pKeyless.get(), Dimm().m_lstFreed);
        m_pSprite = Keyed("DMSPR", 1000, 2000, Dimm().m_lstServicedHigh);
        m_pSound = Keyed("DMBEEP", 4, 300, Dimm().m_lstRequestedLow);
        // The figures are set by hand so that the report does not depend on the machine. The
        // allocated figure is the sum of the four sizes: 100 + 7 + 2000 + 300 = 2407.
        Dimm().m_nPhysicalMemory = 536870912;
        Dimm().m_nResMemoryAvailable = 520093696;
        Dimm().m_nResMemoryAllocated = 2407;
    }
    void TearDown() override
    {
        // The resources come off the lists before they are released or destroyed, so no list is
        // left holding a dead pointer. The cast gives the braced list a single element type,
        // without which the loop would not compile.
        for (CRes* pRes : { m_pPalette, static_cast<CRes*>(m_pKeyless.get()), m_pSprite, m_pSound }) {
            if (pRes != nullptr) {
                Dimm().ListRemove(pRes);
            }
        }
        // Only the objects obtained from GetResObject go back to the manager. The keyless one
        // belongs to the fixture and is freed by its unique_ptr.
        for (CRes* pRes : { m_pPalette, m_pSprite, m_pSound }) {
            if (pRes != nullptr) {
                Dimm().ReleaseResObject(pRes);
            }
        }
        m_pKeyless.reset();
        Dimm().m_nResMemoryAllocated = 0;
        LogClose();
        // The flag is a global, so a test that turned it on must not leave it on for the next one.
        g_bLoggingOn = 0;
        CDimmFixture::TearDown();
    }

    std::vector<CObList*> AllLists()
    {
        CDimm& d = Dimm();
        return { &d.m_lstFreed, &d.m_lstServicedHigh, &d.m_lstServicedMedium, &d.m_lstServicedLow,
            &d.m_lstRequestedHigh, &d.m_lstRequestedMedium, &d.m_lstRequestedLow };
    }

    // A resource with a key entry (a loose file of search directory 0), its size, on a list.
    CRes* Keyed(const char* szName, WORD nType, DWORD nSize, CObList& list)
    {
        {
            // The lock covers the key table change alone. The inner block ends it before
            // GetResObject is called.
            CResLock demand(CResLock::DEMAND);
            EXPECT_TRUE(Dimm().GetKeyTable()->AddKey(szName, nType, KEYTABLE_LOOSE_FILE_ID(0)));
        }
        CRes* pRes = Dimm().GetResObject(szName, nType);
        // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded
        // here and the null pointer is passed on. TearDown skips null pointers.
        EXPECT_NE(pRes, nullptr) << szName;
        if (pRes != nullptr) {
            pRes->m_nResSizeFile = nSize;
            Dimm().ListAppend(pRes, list);
        }
        return pRes;
    }

    // The log's bytes written by the call.
    template <class F> std::string Logged(F call)
    {
        LogOpenFiles((m_logs / "Tessel.log").c_str(), (m_logs / "Tessel.err").c_str());
        // Whatever opening the log wrote is read first, so that it can be cut off the result.
        const std::string sBefore = m_logs.ReadFile("Tessel.log");
        call();
        // Closing comes before the second read, so that buffered output has reached the file.
        LogClose();
        const std::string sAfter = m_logs.ReadFile("Tessel.log");
        // The earlier bytes must still be there. A log that had been truncated would make the
        // substr below cut at the wrong place or throw.
        EXPECT_EQ(sAfter.compare(0, sBefore.size(), sBefore), 0);
        return sAfter.substr(sBefore.size());
    }

    TempDir m_logs;
    // The pointers start as null because TearDown uses them to tell how far SetUp got.
    CRes* m_pPalette = nullptr;
    std::unique_ptr<CTestRes> m_pKeyless;
    CRes* m_pSprite = nullptr;
    CRes* m_pSound = nullptr;
};

TEST_F(CDimmMemoryStatsTest, ReportListsKeyedResourcesAndCountsAll)
{
    g_bLoggingOn = 1;
    EXPECT_EQ(Logged([&] { Dimm().DumpMemoryStats(); }), Expected("536870912"));

    // The figures are printed as signed 32-bit values.
    Dimm().m_nPhysicalMemory = 0x80000000u;
    // 0x80000000 is 2147483648, one more than a signed 32-bit value can hold, so it is printed as
    // -2147483648. The rest of the report stays the same.
    EXPECT_EQ(Logged([&] { Dimm().DumpMemoryStats(); }), Expected("-2147483648"));
}

TEST_F(CDimmMemoryStatsTest, NothingIsWrittenWithLoggingOff)
{
    g_bLoggingOn = 0;
    EXPECT_EQ(Logged([&] { Dimm().DumpMemoryStats(); }), "");
}

TEST_F(CDimmMemoryStatsTest, ReportWalksTheListsWhileTheyChange)
{
    // Another thread moves a resource between two lists (under the list lock, as the manager
    // does) while reports are written; each report sees it on exactly one of them.
    g_bLoggingOn = 1;
    std::atomic<BOOL> bStop(FALSE);
    std::atomic<int> nMoves(0);
    // The object lives on this stack frame, so the thread must be joined and the object taken off
    // its list before the test returns.
    CTestRes moving;
    moving.m_dwID = 0xFFFFFFFF;
    moving.m_nResSizeFile = 1000;
    std::thread mover([&] {
        while (!bStop) {
            Dimm().ListAppend(&moving, Dimm().m_lstServicedLow);
            // There is no ListRemove between the two appends: ListAppend itself has to take the
            // resource off its old list, or the totals checked below would count it twice.
            Dimm().ListAppend(&moving, Dimm().m_lstRequestedMedium);
            nMoves++;
        }
    });
    // Until the first round is complete the resource may be on no list, and a report would then
    // add up to 2300 instead of 3300.
    while (nMoves == 0) {
        std::this_thread::yield();
    }
    std::string sLog = Logged([&] {
        for (int i = 0; i < 200; i++) {
            Dimm().DumpMemoryStats();
        }
    });
    bStop = TRUE;
    // The join comes before the first ASSERT below. An early return with the thread still running
    // would end the process through std::terminate.
    mover.join();
    Dimm().ListRemove(&moving);

    int nReports = 0;
    for (size_t n = sLog.find("Total Serviced Resources: "); n != std::string::npos;
         n = sLog.find("Total Serviced Resources: ", n + 1)) {
        // 26 and 27 are the lengths of the two search texts, so atoi starts at the first digit of
        // each total.
        const int nServiced = atoi(sLog.c_str() + n + 26);
        const size_t nRequested = sLog.find("Total Requested Resources: ", n);
        ASSERT_NE(nRequested, std::string::npos);
        const int nRequestedTotal = atoi(sLog.c_str() + nRequested + 27);
        // Depending on where the moving resource is, the totals are 3000 and 300 or 2000 and 1300.
        // Any other sum means it was missed or counted twice.
        EXPECT_EQ(nServiced + nRequestedTotal, 2000 + 300 + 1000);
        nReports++;
    }
    EXPECT_EQ(nReports, 200);
    EXPECT_GT(nMoves.load(), 1);
}
