// Tests of the resource manager's objects, holds, lists, priorities, dumping and memory budget:
// request and cancel counts, the freed list, priorities and their queues, eviction oldest first,
// making room for a new buffer, the tail marker, the memory figures, shared objects, the reload
// of a resource whose locator changed while it was demanded, clearing the lists, and the hold
// counts under several threads at once.
#include "ForkDeathTests.h"
#include "CDimm.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CBiffFile.h"
#include "CDeathLogFolder.h"
#include "CDimmFixture.h"
#include "CKeyFixture.h"
#include "CKeyTableEntry.h"
#include "CRes.h"
#include "CResLock.h"
#include "CTestRes.h"
#include "CTestTessel.h"
#include "TempDir.h"
#include "TsLog.h"
#include "WaitUntil.h"
#include "win32/TestHooks.h"

namespace {

// Atomic because the observer can run on each thread that demands, as with the four threads of the
// hold test.
std::atomic<int> s_nReads { 0 };

// Ignores its arguments, since the tests compare only how many reads took place.
void CountRead(CRes*, DWORD, DWORD, DWORD)
{
    s_nReads++;
}


} // namespace

// Get gives objects backed by ARCHIVE1, while Loose gives objects without a source, whose data
// HoldByHand has to supply. The tests here do not start the resource thread, so a queued request
// stays on its queue until the test itself moves or cancels it.
class CDimmTest : public CDimmFixture {
protected:
    void SetUp() override
    {
        // The base class comes first, so reads made while it sets up are not in the count the test
        // starts from.
        CDimmFixture::SetUp();
        s_nReads = 0;
        CDimm::s_pfnReadObserver = &CountRead;
        CTestRes::ResetCounters();
    }
    void TearDown() override
    {
        // The observer is a static pointer that outlives the fixture, so it is cleared before the
        // manager is taken down.
        CDimm::s_pfnReadObserver = nullptr;
        CDimmFixture::TearDown();
    }

    // The shared object of an ARCHIVE1 file (a test kind: it counts its destructions).
    CRes* Get(int nFile)
    {
        // Each successful call counts one more user on the key entry, which the test gives back
        // with ReleaseResObject. A failed lookup is reported here but still returned, so callers
        // that go on to use the pointer check it themselves.
        CRes* pRes = Dimm().GetResObject(Archive1Name(nFile), Archive1Type(nFile));
        EXPECT_NE(pRes, nullptr) << Archive1Name(nFile);
        return pRes;
    }
    // A resource outside the key table and the archives, for the list logic alone.
    static std::unique_ptr<CTestRes> Loose()
    {
        auto pRes = std::make_unique<CTestRes>();
        // The same value GetResID answers for an unknown name, so the object stands for no entry
        // and no archive file.
        pRes->m_dwID = 0xFFFFFFFF;
        return pRes;
    }
    // Gives pRes a counted buffer of nSize bytes as a completed demand would: loaded, on the
    // serviced list of its class, one demand.
    void HoldByHand(CRes* pRes, DWORD nSize, int nClass)
    {
        // A fatal failure here leaves only this helper, and the calling test carries on.
        ASSERT_TRUE(Dimm().AllocResMemory(pRes, nSize));
        CResLock lock(CResLock::LISTS);
        pRes->m_nResSizeFile = nSize;
        pRes->m_nBytesRead = nSize;
        // The class is part of the flag word, and class 0 adds no bit. As fetch_or cannot clear an
        // earlier class, the resource must be of class 0 or already of nClass: 1 followed by 2
        // would leave 3.
        pRes->m_dwFlags.fetch_or(CRES_LOADED | static_cast<DWORD>(nClass));
        Dimm().ListAppend(pRes, Dimm().GetServicedList(nClass));
        // This demand belongs to the caller, whose Release gives it back and, if no request is
        // left, moves the resource to the freed list.
        pRes->m_nDemands = 1;
    }
    // Copies the list from head to tail, so comparing with a vector checks the order as well as
    // the members. No lock is taken, so no other thread may change the list meanwhile.
    static std::vector<CRes*> Contents(const CObList& list)
    {
        std::vector<CRes*> out;
        POSITION pos = list.GetHeadPosition();
        while (pos != nullptr) {
            // GetNext returns the element at pos and moves pos on, leaving it null after the last
            // one.
            out.push_back(static_cast<CRes*>(const_cast<CObject*>(list.GetNext(pos))));
        }
        return out;
    }
    // Counts references from requests and demands alike: a resource requested once and demanded
    // once accounts for 2.
    DWORD Archive1Users() { return Dimm().m_pBiffs[ARCHIVE_ARCHIVE1]->m_nUsers; }
    void ExpectInvariants()
    {
#ifndef NDEBUG
        // The check is compiled in debug builds only; with NDEBUG defined the helper does nothing.
        CString sWhy;
        EXPECT_TRUE(Dimm().CheckInvariants(sWhy)) << static_cast<const char*>(sWhy);
#endif
    }
};

// ---- requests and the freed list -------------------------------------------------------------

TEST_F(CDimmTest, RequestsAreCountedAndQueuedOnce)
{
    CRes* pRes = Get(FILE_1000);
    ASSERT_NE(pRes, nullptr);
    pRes->Request();
    pRes->Request();
    EXPECT_EQ(pRes->m_nRequests.load(), 2);
    EXPECT_EQ(Dimm().GetNumRequests(0), 1);
    // The second request raised the count but did not add a second list entry, which is why one
    // queued request stands beside a count of 2.
    EXPECT_EQ(pRes->m_pList, &Dimm().m_lstRequestedLow);
    EXPECT_EQ(Archive1Users(), 2u); // one archive reference per request

    pRes->CancelRequest();
    EXPECT_EQ(pRes->m_nRequests.load(), 1);
    EXPECT_EQ(Dimm().GetNumRequests(0), 1);
    pRes->CancelRequest();
    EXPECT_EQ(pRes->m_nRequests.load(), 0);
    EXPECT_EQ(Dimm().GetNumRequests(0), 0);
    EXPECT_EQ(pRes->m_pList, nullptr);
    // One cancel too many: the count stays at 0 instead of going negative, and no archive
    // reference is given back twice.
    pRes->CancelRequest();
    EXPECT_EQ(pRes->m_nRequests.load(), 0);
    EXPECT_EQ(Archive1Users(), 0u);
    EXPECT_EQ(s_nReads.load(), 0);
    ExpectInvariants();
    Dimm().ReleaseResObject(pRes);
}

TEST_F(CDimmTest, UnheldDataWaitOnTheFreedListAndComeBackWithoutARead)
{
    CRes* pA = Get(FILE_600);
    CRes* pB = Get(FILE_1000);
    ASSERT_TRUE(pA != nullptr && pB != nullptr);
    void* pDataA = pA->Demand();
    ASSERT_NE(pDataA, nullptr);
    ASSERT_NE(pB->Demand(), nullptr);
    EXPECT_EQ(pA->m_pList, &Dimm().m_lstServicedLow);
    pA->Release();
    pB->Release();
    // The list is in order of last release, so the head is the resource unheld for longest and the
    // first to be evicted.
    EXPECT_EQ(Contents(Dimm().m_lstFreed), (std::vector<CRes*> { pA, pB }));
    EXPECT_NE(pA->m_dwFlags & CRES_FREED, 0u);
    // Both flags are set together: a freed resource keeps its data until the memory is needed.
    EXPECT_NE(pA->m_dwFlags & CRES_LOADED, 0u);
    EXPECT_EQ(Archive1Users(), 0u);

    const int nReads = s_nReads;
    // Changing the priority does not move the freed resource. The request that follows uses the
    // new class and, as the data are still loaded, puts it on a serviced list rather than a
    // requested one.
    pA->SetPriority(1);
    pA->Request();
    EXPECT_EQ(pA->m_pList, &Dimm().m_lstServicedMedium);
    EXPECT_EQ(pA->m_dwFlags & CRES_FREED, 0u);
    // The same address shows that the buffer was kept, not allocated and filled again.
    EXPECT_EQ(pA->m_pData, pDataA);
    EXPECT_EQ(Contents(Dimm().m_lstFreed), (std::vector<CRes*> { pB }));
    // GetNumRequests counts the requested queues, not m_nRequests: pA has one request but waits
    // for no read, so the answer is 0.
    EXPECT_EQ(Dimm().GetNumRequests(), 0);
    EXPECT_EQ(s_nReads.load(), nReads);
    ExpectInvariants();

    // The last hold again: to the tail.
    pA->CancelRequest();
    EXPECT_EQ(Contents(Dimm().m_lstFreed), (std::vector<CRes*> { pB, pA }));
    ExpectInvariants();
    Dimm().ReleaseResObject(pA);
    Dimm().ReleaseResObject(pB);
    // Destroying the objects took them off the freed list and gave their bytes back, without a
    // dump by the test.
    EXPECT_TRUE(Dimm().m_lstFreed.IsEmpty());
    EXPECT_EQ(Dimm().m_nResMemoryAllocated.load(), 0u);
}

// ---- priorities -------------------------------------------------------------------------------

TEST_F(CDimmTest, SetPriorityMovesRequestedResourcesOnly)
{
    auto pIdle = Loose();
    pIdle->SetPriority(2);
    EXPECT_EQ(pIdle->GetPriority(), 2);
    // Without a request the priority is only stored; it decides the queue when a request comes.
    EXPECT_EQ(pIdle->m_pList, nullptr);

    const struct {
        int nPriority;
        int nStored;
        CObList* pQueue;
    } steps[] = {
        { 2, 2, &Dimm().m_lstRequestedHigh },
        { 1, 1, &Dimm().m_lstRequestedMedium },
        { 7, 0, &Dimm().m_lstRequestedLow }, // anything but 1 and 2 is low
        { -1, 0, &Dimm().m_lstRequestedLow },
    };
    auto pQueued = Loose();
    pQueued->Request();
    ASSERT_EQ(pQueued->m_pList, &Dimm().m_lstRequestedLow);
    // The steps run on one object, so each starts from the queue the step before left it on. The
    // last goes from low to low and must keep the resource queued.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.nPriority);
        pQueued->SetPriority(s.nPriority);
        EXPECT_EQ(pQueued->GetPriority(), s.nStored);
        EXPECT_EQ(pQueued->m_pList, s.pQueue);
        // Counted over all three queues, so an entry left behind on the old queue would show as 2.
        EXPECT_EQ(Dimm().GetNumRequests(), 1);
    }

    // A loaded one moves within the serviced group.
    auto pLoaded = Loose();
    HoldByHand(pLoaded.get(), 100, 0);
    // The data are loaded, so the request leaves the resource in the serviced group, and
    // SetPriority then picks the list within that group.
    pLoaded->Request();
    pLoaded->SetPriority(2);
    EXPECT_EQ(pLoaded->m_pList, &Dimm().m_lstServicedHigh);
    ExpectInvariants();
    pLoaded->CancelRequest();
    pLoaded->Release();
    pQueued->CancelRequest();
}

TEST_F(CDimmTest, ChangeRequestPriorityMovesTheOldestRequestsOfAClass)
{
    std::unique_ptr<CTestRes> res[3] = { Loose(), Loose(), Loose() };
    for (auto& p : res) {
        p->Request();
    }
    auto pHigh = Loose();
    // Set before the request, so this one goes straight to the high queue and stands ahead of
    // those moved there later.
    pHigh->SetPriority(2);
    pHigh->Request();

    // The arguments are the class to take from, the class to give and the largest number to move.
    // Two are taken from the head of the low queue and appended behind pHigh in their old order;
    // res[2] stays.
    Dimm().ChangeRequestPriority(0, 2, 2);
    EXPECT_EQ(Contents(Dimm().m_lstRequestedHigh),
        (std::vector<CRes*> { pHigh.get(), res[0].get(), res[1].get() }));
    EXPECT_EQ(Contents(Dimm().m_lstRequestedLow), (std::vector<CRes*> { res[2].get() }));
    EXPECT_EQ(res[0]->GetPriority(), 2);
    EXPECT_EQ(res[2]->GetPriority(), 0);
    // More than there are, and to the class they have: nothing is lost or reordered.
    Dimm().ChangeRequestPriority(2, 2, 10);
    EXPECT_EQ(Contents(Dimm().m_lstRequestedHigh),
        (std::vector<CRes*> { pHigh.get(), res[0].get(), res[1].get() }));
    // The count of 10 exceeds the three queued, so the move ends when the high queue is empty.
    Dimm().ChangeRequestPriority(2, 1, 10);
    EXPECT_EQ(Contents(Dimm().m_lstRequestedMedium),
        (std::vector<CRes*> { pHigh.get(), res[0].get(), res[1].get() }));
    ExpectInvariants();
    for (auto& p : res) {
        p->CancelRequest();
    }
    pHigh->CancelRequest();
}

using CDimmDeathTest = CDimmTest;

TEST_F(CDimmDeathTest, ChangeRequestPriorityOfAnotherClassIsAnAssertion)
{
    const CForkDeathTests forkDeathTests;
    CDeathLogFolder logs("TAVREL_CDIMM_DEATH_DIR");
    // The statement runs in a child process. If the call returned, the child would exit with 0,
    // which is not a death by SIGABRT, and the test would fail.
    EXPECT_EXIT(
        {
            logs.OpenLogs();
            Dimm().ChangeRequestPriority(3, 0, 1);
            fprintf(stderr, "no assertion\n");
            _exit(0);
        },
        ::testing::KilledBySignal(SIGABRT), "");
    if (logs.IsParent()) {
        // Read after EXPECT_EXIT has waited for the child, so the child has finished writing its
        // log.
        const std::string sErr = logs.ErrorLog();
        // The text stops before the line number, so edits to CDimm.cpp that shift the assertion do
        // not break the test.
        EXPECT_NE(sErr.find("ASSERTION FAILED!\nFile: CDimm.cpp\nLine: "), std::string::npos) << sErr;
        EXPECT_NE(sErr.find("\n\nExp: FALSE\n\nMsg: no msg.\n"), std::string::npos) << sErr;
    }
}

TEST_F(CDimmTest, HasRequestsAndGetNumRequestsByClass)
{
    EXPECT_FALSE(Dimm().HasRequests());
    EXPECT_EQ(Dimm().GetNumRequests(), 0);
    auto pLow = Loose();
    auto pHigh1 = Loose();
    auto pHigh2 = Loose();
    pLow->Request();
    // The priority is set before the request, so both enter the high queue directly and the medium
    // queue stays empty for its case.
    pHigh1->SetPriority(2);
    pHigh2->SetPriority(2);
    pHigh1->Request();
    pHigh2->Request();
    const struct {
        int nClass;
        BOOL bHas;
        int nCount;
    } cases[] = {
        { 0, TRUE, 1 }, { 1, FALSE, 0 }, { 2, TRUE, 2 }, { 5, TRUE, 3 }, // any other value: all three queues
        { -1, TRUE, 3 }, { 3, TRUE, 3 }, // the form without argument
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nClass);
        EXPECT_EQ(Dimm().HasRequests(c.nClass), c.bHas);
        EXPECT_EQ(Dimm().GetNumRequests(c.nClass), c.nCount);
    }
    EXPECT_TRUE(Dimm().HasRequests());
    EXPECT_EQ(Dimm().GetNumRequests(), 3);
    pLow->CancelRequest();
    pHigh1->CancelRequest();
    pHigh2->CancelRequest();
    EXPECT_FALSE(Dimm().HasRequests(5));
}

// ---- dumping ----------------------------------------------------------------------------------

TEST_F(CDimmTest, DumpOfAHeldRequestedResourceQueuesItAgain)
{
    // The rows cover requeueing at the same class, requeueing with the class lowered to 0, and
    // dropping the requests. In the last row the stored priority stays 2, because only bToLow
    // changes it.
    const struct {
        int nPriority;
        BOOL bRelease;
        BOOL bToLow;
        CObList* pExpected;
        int nStoredPriority;
        LONG nRequests;
    } cases[] = {
        { 1, FALSE, FALSE, &Dimm().m_lstRequestedMedium, 1, 1 },
        { 2, FALSE, TRUE, &Dimm().m_lstRequestedLow, 0, 1 },
        { 2, TRUE, FALSE, nullptr, 2, 0 }, // with bRelease: off every list, requests cleared
    };
    for (const auto& c : cases) {
        // Packs the case into one number for the failure message: the rows give 10, 21 and 120.
        SCOPED_TRACE(c.nPriority * 10 + c.bToLow + 100 * c.bRelease);
        CRes* pRes = Get(FILE_600);
        ASSERT_NE(pRes, nullptr);
        pRes->SetPriority(c.nPriority);
        pRes->Request();
        ASSERT_NE(pRes->Demand(), nullptr);
        // One reference for the request and one for the demand.
        EXPECT_EQ(Archive1Users(), 2u);
        const DWORD nAllocated = Dimm().m_nResMemoryAllocated;

        Dimm().Dump(pRes, c.bRelease, c.bToLow);
        EXPECT_EQ(pRes->m_pData, nullptr);
        EXPECT_EQ(pRes->m_dwFlags & (CRES_LOADED | CRES_SERVICING), 0u);
        EXPECT_EQ(pRes->m_pList, c.pExpected);
        EXPECT_EQ(pRes->GetPriority(), c.nStoredPriority);
        EXPECT_EQ(pRes->m_nRequests.load(), c.nRequests);
        // The demand outlives the data: a dump takes the buffer even from a demander, whose
        // pointer is then no longer valid, and the Release below is still due.
        EXPECT_EQ(pRes->GetDemands(), 1);
        // Written as a sum, so the unsigned figures cannot wrap if too much was subtracted.
        EXPECT_EQ(Dimm().m_nResMemoryAllocated + Archive1Size(FILE_600), nAllocated);
        // The demand keeps its one reference. With the request kept that makes 2, with it dropped
        // 1.
        EXPECT_EQ(Archive1Users(), 1u + c.nRequests); // a dropped request gives its reference back
        ExpectInvariants();

        pRes->Release();
        // In the last case the dump already cleared the requests, and this cancel changes nothing.
        pRes->CancelRequest();
        Dimm().ReleaseResObject(pRes);
        EXPECT_EQ(Archive1Users(), 0u);
    }
}

// ---- memory -----------------------------------------------------------------------------------

TEST_F(CDimmTest, FreedDataAreEvictedOldestFirstWhileTheBudgetIsShort)
{
    // The budget is full at 3,000,000, and the margin is 1,200,000, as the bounds of the tight
    // memory test show. Evicting pA leaves 2,000,000 + 1,200,000, still too much; evicting one
    // more leaves 1,000,000, which fits. The second to go is pB, or pC when pB is demanded.
    const struct {
        BOOL bDemandB;
        BOOL bKeptA, bKeptB, bKeptC;
    } cases[] = {
        { FALSE, FALSE, FALSE, TRUE }, { TRUE, FALSE, TRUE, FALSE }, // a demanded freed resource is skipped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bDemandB);
        // The objects of the previous round are destroyed at the end of the loop body, and their
        // bytes must be back before the next round counts on an empty budget.
        ASSERT_EQ(Dimm().m_nResMemoryAllocated.load(), 0u);
        Dimm().m_nResMemoryAvailable = 3000000;
        auto pA = Loose();
        auto pB = Loose();
        auto pC = Loose();
        // All three stay demanded until the last buffer exists, because data already on the freed
        // list could be evicted to make room for a later buffer.
        for (CRes* p : { pA.get(), pB.get(), pC.get() }) {
            HoldByHand(p, 1000000, 0);
        }
        for (CRes* p : { pA.get(), pB.get(), pC.get() }) {
            p->Release();
        }
        ASSERT_EQ(Contents(Dimm().m_lstFreed), (std::vector<CRes*> { pA.get(), pB.get(), pC.get() }));
        if (c.bDemandB) {
            ASSERT_NE(pB->Demand(), nullptr);
            // So eviction has to look at the demand count too; being on the freed list does not by
            // itself mean that nobody uses the data.
            EXPECT_EQ(pB->m_pList, &Dimm().m_lstFreed); // a demand leaves it there
        }

        Dimm().FreeFromFreedList(CDimm::MEMORY_MARGIN);
        EXPECT_EQ(pA->m_pData != nullptr, c.bKeptA);
        EXPECT_EQ(pB->m_pData != nullptr, c.bKeptB);
        EXPECT_EQ(pC->m_pData != nullptr, c.bKeptC);
        EXPECT_EQ(Dimm().m_nResMemoryAllocated.load(), 1000000u);
        EXPECT_EQ(Dimm().m_lstFreed.GetCount(), 1);
        ExpectInvariants();
        if (c.bDemandB) {
            pB->Release();
        }
    }
    EXPECT_EQ(Dimm().m_nResMemoryAllocated.load(), 0u);
}

TEST_F(CDimmTest, FreeFromFreedListStopsAsSoonAsTheBytesFit)
{
    ASSERT_EQ(Dimm().m_nResMemoryAllocated.load(), 0u);
    Dimm().m_nResMemoryAvailable = 3000000;
    auto pA = Loose();
    auto pB = Loose();
    HoldByHand(pA.get(), 1000000, 0);
    HoldByHand(pB.get(), 1000000, 0);
    pA->Release();
    pB->Release();
    // 2,000,000 + 1,000,000 fits: nothing goes; 1 byte more: the oldest goes.
    Dimm().FreeFromFreedList(1000000);
    EXPECT_EQ(Dimm().m_lstFreed.GetCount(), 2);
    // 2,000,000 + 1,000,001 is one byte over 3,000,000. After pA goes the sum is 2,000,001, and
    // the loop stops before pB.
    Dimm().FreeFromFreedList(1000001);
    EXPECT_EQ(pA->m_pData, nullptr);
    EXPECT_NE(pB->m_pData, nullptr);
    Dimm().FreeFromFreedList(0); // nothing for 0
    EXPECT_NE(pB->m_pData, nullptr);
    // FreeMemory wants the margin: with it fitting nothing goes, else the last one goes too.
    EXPECT_TRUE(Dimm().FreeMemory());
    EXPECT_NE(pB->m_pData, nullptr);
    // 1,000,000 allocated plus the margin of 1,200,000 fitted the old budget but not this one, so
    // pB is evicted and the call succeeds with nothing allocated.
    Dimm().m_nResMemoryAvailable = 2000000;
    EXPECT_TRUE(Dimm().FreeMemory());
    EXPECT_EQ(pB->m_pData, nullptr);
    EXPECT_EQ(Dimm().m_nResMemoryAllocated.load(), 0u);
}

TEST_F(CDimmTest, AllocResMemoryEvictsLowAndMediumServicedDataButNeverHigh)
{
    ASSERT_EQ(Dimm().m_nResMemoryAllocated.load(), 0u);
    Dimm().m_nResMemoryAvailable = 2500000;
    auto pLow = Loose();
    auto pHigh = Loose();
    pHigh->SetPriority(2);
    HoldByHand(pLow.get(), 1000000, 0);
    HoldByHand(pHigh.get(), 1000000, 2);
    // The requests are made before the demands are given back, so both resources stay on their
    // serviced lists; without them the releases would move both to the freed list.
    pLow->Request();
    pHigh->Request();
    pLow->Release();
    pHigh->Release();
    ASSERT_EQ(pLow->m_pList, &Dimm().m_lstServicedLow);
    ASSERT_EQ(pHigh->m_pList, &Dimm().m_lstServicedHigh);

    auto pX = Loose();
    // The 2,000,000 already counted are within the budget of 2,500,000, so nothing is evicted,
    // although the new buffer takes the total past it. The budget is compared with what is
    // allocated before the new buffer.
    ASSERT_TRUE(Dimm().AllocResMemory(pX.get(), 1000000));
    EXPECT_NE(pLow->m_pData, nullptr);
    EXPECT_EQ(Dimm().m_nResMemoryAllocated.load(), 3000000u);

    auto pY = Loose();
    // Now 3,000,000 are counted, which is over the budget. Evicting pLow brings that to 2,000,000,
    // and the new buffer takes it back to 3,000,000.
    ASSERT_TRUE(Dimm().AllocResMemory(pY.get(), 1000000));
    EXPECT_EQ(pLow->m_pData, nullptr);
    EXPECT_EQ(pLow->m_dwFlags & CRES_LOADED, 0u);
    // Its request still stands, so the evicted resource goes back to a requested queue to be read
    // again.
    EXPECT_EQ(pLow->m_pList, &Dimm().m_lstRequestedLow);
    EXPECT_EQ(pLow->m_nRequests.load(), 1);
    EXPECT_NE(pHigh->m_pData, nullptr);
    EXPECT_EQ(pHigh->m_pList, &Dimm().m_lstServicedHigh);
    EXPECT_EQ(Dimm().m_nResMemoryAllocated.load(), 3000000u);

    // Over the budget with nothing left to evict: refused, nothing allocated.
    auto pZ = Loose();
    // Even 10 bytes are refused: the high class data are not evicted, and pX and pY are on no list
    // where eviction could find them.
    EXPECT_FALSE(Dimm().AllocResMemory(pZ.get(), 10));
    EXPECT_EQ(pZ->m_pData, nullptr);
    EXPECT_EQ(Dimm().m_nResMemoryAllocated.load(), 3000000u);

    // A buffer the resource already has is freed first.
    ASSERT_TRUE(Dimm().FreeMemory() == FALSE);
    Dimm().FreeResMemory(pX.get());
    Dimm().FreeResMemory(pY.get());
    EXPECT_EQ(Dimm().m_nResMemoryAllocated.load(), 1000000u);
    ASSERT_TRUE(Dimm().AllocResMemory(pX.get(), 500));
    ASSERT_TRUE(Dimm().AllocResMemory(pX.get(), 700));
    // The 1,000,000 of pHigh plus 700; the 500 of the first buffer are no longer counted.
    EXPECT_EQ(Dimm().m_nResMemoryAllocated.load(), 1000700u);
    Dimm().FreeResMemory(pX.get());
    pLow->CancelRequest();
    pHigh->CancelRequest();
}

TEST_F(CDimmTest, NewBuffersEndWithTheTailMarker)
{
    auto pRes = Loose();
    const struct {
        DWORD nSize;
        BOOL bMarked;
    } cases[] = { { 10, TRUE }, { 4, TRUE }, { 3, FALSE }, { 1, FALSE } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nSize);
        ASSERT_TRUE(Dimm().AllocResMemory(pRes.get(), c.nSize));
        EXPECT_EQ(Dimm().m_nResMemoryAllocated.load(), c.nSize);
        if (c.bMarked) {
            // The marker lies inside the counted size, at offset 6 of 10 bytes and offset 0 of 4.
            // A read that fills the whole buffer therefore overwrites it. Buffers under four bytes
            // have no room for it.
            EXPECT_EQ(memcmp(pRes->m_pData + c.nSize - 4, "Pako", 4), 0);
        }
        Dimm().FreeResMemory(pRes.get());
        EXPECT_EQ(pRes->m_pData, nullptr);
        EXPECT_EQ(Dimm().m_nResMemoryAllocated.load(), 0u);
    }
    // Freeing without a buffer subtracts nothing.
    pRes->m_nResSizeFile = 1000;
    Dimm().FreeResMemory(pRes.get());
    EXPECT_EQ(Dimm().m_nResMemoryAllocated.load(), 0u);
}

TEST_F(CDimmTest, MemoryIsTightWithinTheMarginOfTheBudget)
{
    Dimm().m_nResMemoryAvailable = 3000000;
    auto pRes = Loose();
    const struct {
        DWORD nAllocated;
        // 1,800,000 plus the margin of 1,200,000 equals the budget, which still counts as fitting;
        // one byte more is tight.
        BOOL bTight;
    } cases[] = { { 1800000, FALSE }, { 1800001, TRUE }, { 0, FALSE } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nAllocated);
        if (c.nAllocated > 0) {
            ASSERT_TRUE(Dimm().AllocResMemory(pRes.get(), c.nAllocated));
        }
        EXPECT_EQ(Dimm().IsMemoryTight(), c.bTight);
        // The buffer is on no list, so FreeMemory has nothing to evict and its answer depends on
        // the margin alone.
        EXPECT_EQ(Dimm().FreeMemory(), !c.bTight);
        Dimm().FreeResMemory(pRes.get());
    }
    // The sums are not cut to 32 bits.
    Dimm().m_nResMemoryAvailable = 0xFFFFFFFF;
    // 4,293,918,720 + 1,200,000 is 4,295,118,720. Cut to 32 bits that would be 151,424, and the
    // memory would look almost unused.
    Dimm().m_nResMemoryAllocated = 0xFFF00000;
    EXPECT_TRUE(Dimm().IsMemoryTight());
    // No buffer stands behind this figure, so it is set back by hand.
    Dimm().m_nResMemoryAllocated = 0;
}

TEST_F(CDimmTest, LowMemoryLevelByPhysicalMemoryAndPlatform)
{
    // The rows sit on both sides of 47 MiB (49,283,072), where each platform's level drops by one.
    // The last two rows bracket the next drop on NT, from one byte under 63 MiB to 64 MiB.
    const struct {
        DWORD nPhysical;
        int nLevelNT;
        int nLevelOther;
    } cases[] = {
        { 33554432, 2, 1 },
        { 49283071, 2, 1 },
        { 49283072, 1, 0 },
        { 50331648, 1, 0 },
        { 66060287, 1, 0 },
        { 67108864, 0, 0 },
    };
    // The tests change the platform of the application object itself, so the old value is kept and
    // put back at the end.
    const DWORD dwPlatform = Tessel().m_dwPlatformId;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nPhysical);
        PlHookPhysicalMemory(c.nPhysical);
        // A manager of its own, built after the hook is set, because the amount of memory is taken
        // at construction.
        CDimm dimm;
        EXPECT_EQ(dimm.m_nPhysicalMemory, c.nPhysical);
        // The platform is looked up at each call, so one manager can give both answers.
        Tessel().m_dwPlatformId = 2;
        EXPECT_EQ(dimm.GetLowMemoryLevel(), c.nLevelNT);
        Tessel().m_dwPlatformId = 1;
        EXPECT_EQ(dimm.GetLowMemoryLevel(), c.nLevelOther);
    }
    Tessel().m_dwPlatformId = dwPlatform;
}

// ---- objects ----------------------------------------------------------------------------------

TEST_F(CDimmTest, ObjectsAreSharedAndDestroyedWithTheirLastUser)
{
    const char* szName = Archive1Name(FILE_1000);
    CRes* pFirst = Dimm().GetResObject(szName, TYPE_2DA);
    // The lower case spelling must find the same entry, so name lookup ignores case.
    CRes* pSecond = Dimm().GetResObject("file05", TYPE_2DA, TRUE);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pSecond, pFirst);
    EXPECT_EQ(Dimm().GetKeyTable()->FindKey(szName, TYPE_2DA)->m_nUsers, 2);
    EXPECT_EQ(pFirst->GetID(), static_cast<DWORD>(FILE_1000));
    // Shows that the object came from the application's factory, which makes the destruction
    // counter below meaningful.
    EXPECT_NE(dynamic_cast<CTestRes*>(pFirst), nullptr);

    ASSERT_NE(pFirst->Demand(), nullptr);
    pFirst->Release();
    // The entry still has the user counted for pSecond, so the shared object lives on with its
    // data on the freed list.
    Dimm().ReleaseResObject(pFirst);
    EXPECT_EQ(CTestRes::s_nDestroyed.load(), 0);
    EXPECT_EQ(Dimm().GetKeyTable()->FindKey(szName, TYPE_2DA)->m_nUsers, 1);
    Dimm().ReleaseResObject(pSecond);
    EXPECT_EQ(CTestRes::s_nDestroyed.load(), 1);
    EXPECT_EQ(Dimm().GetKeyTable()->FindKey(szName, TYPE_2DA)->m_pRes, nullptr);
    // Its bytes went with it.
    EXPECT_TRUE(Dimm().m_lstFreed.IsEmpty());
    EXPECT_EQ(Dimm().m_nResMemoryAllocated.load(), 0u);

    CRes* pThird = Dimm().GetResObject(szName, TYPE_2DA);
    ASSERT_NE(pThird, nullptr);
    EXPECT_EQ(Dimm().GetKeyTable()->FindKey(szName, TYPE_2DA)->m_nUsers, 1);
    // A new object was made for the same entry; nothing of the destroyed one's data carries over.
    EXPECT_EQ(pThird->m_pData, nullptr);
    Dimm().ReleaseResObject(pThird);
    EXPECT_EQ(CTestRes::s_nDestroyed.load(), 2);
    // Null is accepted and does nothing.
    Dimm().ReleaseResObject(nullptr);
}

TEST_F(CDimmTest, MissingResourcesGiveNullAndLogNothing)
{
    TempDir logs;
    g_bLoggingOn = 1;
    LogOpenFiles((logs / "Tessel.log").c_str(), (logs / "Tessel.err").c_str());
    // Taken after the files are opened, so text written on opening is not mistaken for a message
    // about a missing resource.
    const std::string sLogBefore = logs.ReadFile("Tessel.log");
    const std::string sErrBefore = logs.ReadFile("Tessel.err");

    EXPECT_EQ(Dimm().GetResObject("NOSUCH", TYPE_2DA, TRUE), nullptr);
    EXPECT_EQ(Dimm().GetResObject("", TYPE_2DA), nullptr);
    EXPECT_EQ(Dimm().GetResObject(Archive1Name(FILE_1000), TYPE_ITM), nullptr); // another type
    EXPECT_EQ(Dimm().GetResID("NOSUCH", TYPE_2DA), 0xFFFFFFFFu);
    EXPECT_EQ(Dimm().GetResID("", TYPE_2DA), 0xFFFFFFFFu);
    EXPECT_EQ(Dimm().GetResID(Archive1Name(FILE_1000), TYPE_2DA), static_cast<DWORD>(FILE_1000));
    // SWORD01 has a locator with all upper twelve bits set, the form used for a file in the
    // override folder instead of an archive number.
    EXPECT_EQ(Dimm().GetResID("SWORD01", TYPE_ITM), 0xFFF00000u); // the override file wins

    // Closed before the files are compared, so text still buffered would have reached them.
    LogClose();
    g_bLoggingOn = 0;
    EXPECT_EQ(logs.ReadFile("Tessel.log"), sLogBefore);
    EXPECT_EQ(logs.ReadFile("Tessel.err"), sErrBefore);
}

TEST_F(CDimmTest, ReloadOnReleaseGivesBackTheOldArchiveReference)
{
    // FILE05.2DA appears in the override folder while FILE05 (in ARCHIVE1) is demanded.
    CRes* pRes = Get(FILE_1000);
    ASSERT_NE(pRes, nullptr);
    ASSERT_NE(pRes->Demand(), nullptr);
    EXPECT_EQ(Archive1Users(), 1u);
    ASSERT_TRUE(WriteFile("hd0:\\override\\FILE05.2DA", "override bytes"));
    {
        CResLock demand(CResLock::DEMAND);
        // The new locator keeps the file index and replaces the archive number with the override
        // mark. The change is made under the demand lock, which the block gives up before the
        // release below.
        Dimm().GetKeyTable()->SetResID(pRes, 0xFFF00000 | FILE_1000);
    }
    EXPECT_NE(pRes->m_dwFlags & CRES_RELOAD_ON_RELEASE, 0u);
    // The demander still uses the old data, so the object keeps its old locator and the flag
    // records that a change is waiting.
    EXPECT_EQ(pRes->GetID(), static_cast<DWORD>(FILE_1000));
    EXPECT_NE(pRes->m_pData, nullptr);

    // The last release carries out the waiting change: the data are dropped instead of going to
    // the freed list, the new locator is taken, and the reference goes back to ARCHIVE1, which the
    // old locator named.
    pRes->Release();
    EXPECT_EQ(pRes->m_dwFlags & CRES_RELOAD_ON_RELEASE, 0u);
    EXPECT_EQ(pRes->GetID(), 0xFFF00000u | FILE_1000);
    EXPECT_EQ(pRes->m_pData, nullptr);
    EXPECT_EQ(pRes->m_pList, nullptr);
    EXPECT_EQ(Archive1Users(), 0u);
    EXPECT_EQ(Dimm().m_nResMemoryAllocated.load(), 0u);

    void* pData = pRes->Demand();
    ASSERT_NE(pData, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(pData), pRes->m_nResSizeActual), "override bytes");
    // Data from the override folder take no archive reference.
    EXPECT_EQ(Archive1Users(), 0u);
    pRes->Release();
    Dimm().ReleaseResObject(pRes);
}

TEST_F(CDimmTest, ClearListsEmptiesEveryListAndTheBudget)
{
    CRes* pA = Get(FILE_600);
    CRes* pB = Get(FILE_1000);
    ASSERT_TRUE(pA != nullptr && pB != nullptr);
    ASSERT_NE(pA->Demand(), nullptr);
    pA->Release();
    pB->Request();
    auto pLoose = Loose();
    HoldByHand(pLoose.get(), 1000, 2);
    pLoose->Release();
    pB->CancelRequest();
    // At this point pA and pLoose wait on the freed list and pB is on no list, so the counted
    // bytes are those of the first two.
    EXPECT_GT(Dimm().m_nResMemoryAllocated.load(), 0u);

    Dimm().ClearLists();
    for (CObList* pList : { &Dimm().m_lstServicedLow, &Dimm().m_lstServicedMedium, &Dimm().m_lstServicedHigh,
             &Dimm().m_lstRequestedLow, &Dimm().m_lstRequestedMedium, &Dimm().m_lstRequestedHigh,
             &Dimm().m_lstFreed }) {
        EXPECT_TRUE(pList->IsEmpty());
    }
    EXPECT_EQ(Dimm().m_nResMemoryAllocated.load(), 0u);
    // The objects themselves survive the clearing without data or list, and the users counted for
    // pA and pB are still to be given back.
    for (CRes* p : { pA, pB, static_cast<CRes*>(pLoose.get()) }) {
        EXPECT_EQ(p->m_pData, nullptr);
        EXPECT_EQ(p->m_pList, nullptr);
        EXPECT_EQ(p->m_dwFlags & (CRES_LOADED | CRES_FREED), 0u);
    }
    Dimm().ReleaseResObject(pA);
    Dimm().ReleaseResObject(pB);
}

#ifndef NDEBUG
TEST_F(CDimmTest, CheckInvariantsFindsAMisplacedResource)
{
    auto pRes = Loose();
    HoldByHand(pRes.get(), 100, 0);
    CString sWhy;
    EXPECT_TRUE(Dimm().CheckInvariants(sWhy)) << static_cast<const char*>(sWhy);
    // The resource is on a serviced list, so the flag of the freed list contradicts its place.
    pRes->m_dwFlags.fetch_or(CRES_FREED);
    EXPECT_FALSE(Dimm().CheckInvariants(sWhy));
    EXPECT_NE(std::string(sWhy).find("CRES_FREED"), std::string::npos) << static_cast<const char*>(sWhy);
    // Each fault is undone before the next is made, so the second failure can come only from the
    // count, which is one byte more than the buffers add up to.
    pRes->m_dwFlags.fetch_and(~CRES_FREED);
    Dimm().m_nResMemoryAllocated += 1;
    EXPECT_FALSE(Dimm().CheckInvariants(sWhy));
    Dimm().m_nResMemoryAllocated -= 1;
    pRes->Release();
}
#endif

TEST_F(CDimmTest, HoldsFromSeveralThreadsAreNeverLost)
{
    // Four threads request, demand and give back the same resources at once; each count change
    // and the list move it decides are one step, so the resources end on the freed list, unheld.
    CRes* pArchived = Get(FILE_600);
    ASSERT_NE(pArchived, nullptr);
    auto pLoose = Loose();
    // This object has no source to read from, so its demands succeed only as long as these bytes
    // stay loaded through all the list moves.
    HoldByHand(pLoose.get(), 64, 0);
    pLoose->Release();
    std::atomic<int> nNull { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; t++) {
        threads.emplace_back([&, t]() {
            for (int i = 0; i < 300; i++) {
                // At the same i, threads with even and odd numbers take different resources and
                // each swaps at the next step, so every thread works on both.
                CRes* pRes = ((i + t) % 2 == 0) ? pArchived : static_cast<CRes*>(pLoose.get());
                pRes->Request();
                if (pRes->Demand() == nullptr) {
                    // Counted and checked after the joins, so a failed demand does not stop the
                    // thread from giving back its holds.
                    nNull++;
                }
                // Other threads may hold the resource at this moment, so it can change serviced
                // lists under their demands.
                pRes->SetPriority((i + t) % 3);
                pRes->Release();
                pRes->CancelRequest();
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(nNull.load(), 0);
    for (CRes* p : { pArchived, static_cast<CRes*>(pLoose.get()) }) {
        EXPECT_EQ(p->m_nRequests.load(), 0);
        EXPECT_EQ(p->GetDemands(), 0);
        // Whichever thread gave back the last hold has to be the one that moved the resource here.
        EXPECT_EQ(p->m_pList, &Dimm().m_lstFreed);
    }
    EXPECT_EQ(Dimm().GetNumRequests(), 0);
    EXPECT_EQ(Archive1Users(), 0u);
    ExpectInvariants();
    Dimm().ReleaseResObject(pArchived);
}

TEST_F(CDimmTest, AHoldGivenBackBeforeItsArchiveOpensLeavesTheArchiveUnused)
{
    // A request waits to open its archive (a copy into the archive cache runs) while a dump on
    // another thread gives the request back, as a change of the key entry's locator does. The
    // reference the request stands for is given back with it: no user stays counted and the
    // archive stays closed. Then the same with the request made by a thread that opens the
    // archive first: the dump gives back a reference that was taken.
    CRes* pRes = Get(FILE_1000);
    ASSERT_NE(pRes, nullptr);
    CBiffFile* pBiff = Dimm().m_pBiffs[ARCHIVE_ARCHIVE1];
    for (const bool bCopying : { true, false }) {
        SCOPED_TRACE(bCopying ? "a cache copy runs" : "no cache copy");
        // Set by hand in place of a real copy: while it is set, a request that needs the archive
        // opened has to wait.
        Dimm().m_cResCache.m_bBusy = bCopying ? TRUE : FALSE;
        std::thread requester([pRes] { pRes->Request(); });
        // Waits for the count, not for the thread: the request is counted before it waits for the
        // archive, and joining during the copy would block, since the flag is cleared further
        // down.
        ASSERT_TRUE(WaitUntil([pRes] { return pRes->m_nRequests.load() == 1; }));
        if (!bCopying) {
            // Once the requester has ended, the archive is open and the reference taken, so the
            // dump has a real reference to give back.
            requester.join();
            EXPECT_TRUE(pBiff->m_bOpen.load());
        }
        pRes->Dump(TRUE);
        EXPECT_EQ(pRes->m_nRequests.load(), 0);
        // Lets the waiting requester go on after its request is gone; it must notice this and not
        // keep a reference to the archive.
        Dimm().m_cResCache.m_bBusy = FALSE;
        // Without a copy the thread was joined above, and a second join would be an error.
        if (requester.joinable()) {
            requester.join();
        }
        // The dump already took the request, so the requester's own cancel must find 0 and give
        // back nothing more.
        pRes->CancelRequest();
        EXPECT_EQ(Archive1Users(), 0u);
        EXPECT_FALSE(pBiff->m_bOpen.load());
        EXPECT_EQ(pRes->m_pList, nullptr);
    }
    // The archive still opens for the next hold.
    ASSERT_NE(pRes->Demand(), nullptr);
    EXPECT_TRUE(IsArchive1Data(FILE_1000, pRes->m_pData, pRes->m_nResSizeFile));
    EXPECT_EQ(Archive1Users(), 1u);
    pRes->Release();
    EXPECT_EQ(Archive1Users(), 0u);
    ExpectInvariants();
    Dimm().ReleaseResObject(pRes);
}

// ---- the memory figures of a new application -----------------------------------------------------

namespace {

// The application with a factory that can be made to answer null.
class CFactoryTessel : public CTestTessel {
public:
    explicit CFactoryTessel(const char* szFolder)
        : CTestTessel(szFolder)
    {
    }
    CRes* AllocResObject(WORD nType) override
    {
        return m_bFail ? nullptr : CTestTessel::AllocResObject(nType);
    }
    // Starts as TRUE, so the first lookup fails until the test clears it.
    BOOL m_bFail = TRUE;
};

// These tests build their own application to see the values it starts with, so the process state
// is reset before and after each one.
class CDimmAppTest : public ::testing::Test {
protected:
    void SetUp() override { CTestTessel::ResetProcessState(); }
    void TearDown() override { CTestTessel::ResetProcessState(); }
    TempDir m_dir;
};

} // namespace

TEST_F(CDimmAppTest, PhysicalMemoryIsClampedAndSetsTheBudget)
{
    // Physical memory is cut to 2,147,483,647, the largest signed 32-bit value. The budget is that
    // amount less 16 MiB on platform 2 and less 8 MiB on platform 1: 67,108,864 - 16,777,216 =
    // 50,331,648.
    const struct {
        DWORD nHooked; // the largest amount the hook can state stands for 64 GiB
        DWORD dwPlatform;
        DWORD nPhysical;
        DWORD nBudget;
    } cases[] = {
        { 0xFFFFFFFF, 2, 2147483647, 2130706431 },
        { 0xFFFFFFFF, 1, 2147483647, 2139095039 },
        { 0x80000000, 2, 2147483647, 2130706431 },
        { 67108864, 2, 67108864, 50331648 },
        { 67108864, 1, 67108864, 58720256 },
    };
    for (const auto& c : cases) {
        // Only a label; for the first two rows the sum wraps to 1 and 0.
        SCOPED_TRACE(c.nHooked + c.dwPlatform);
        // Both hooks are set before the application is built, because the budget is worked out
        // during construction.
        PlHookPhysicalMemory(c.nHooked);
        PlHookPlatformId(c.dwPlatform);
        auto pApp = std::make_unique<CTestTessel>(m_dir.Path().c_str());
        EXPECT_EQ(pApp->cDimm.m_nPhysicalMemory, c.nPhysical);
        EXPECT_EQ(pApp->cDimm.m_nResMemoryAvailable, c.nBudget);
        EXPECT_EQ(pApp->cDimm.m_nResMemoryAllocated.load(), 0u);
        EXPECT_EQ(pApp->cDimm.m_wDrivesPresent.load(), 1);
        pApp.reset();
        // Cleared once the application is destroyed, so the global does not go on pointing at it
        // when the next one is built.
        g_pTessel = nullptr;
    }
}

TEST_F(CDimmAppTest, AFactoryAnsweringNullGivesNoObject)
{
    const std::vector<BYTE> aKey = CKeyFixture::CollisionKey();
    m_dir.WriteFile("Tessel.key", std::string(aKey.begin(), aKey.end()));
    auto pApp = std::make_unique<CFactoryTessel>(m_dir.Path().c_str());
    ASSERT_TRUE(pApp->cDimm.LoadKeyFile());
    EXPECT_EQ(pApp->cDimm.m_nBiffs, pApp->cDimm.GetKeyTable()->GetBiffCount());

    EXPECT_EQ(pApp->cDimm.GetResObject("C4945", 1012), nullptr);
    const CKeyTableEntry* pEntry = pApp->cDimm.GetKeyTable()->FindKey("C4945", 1012);
    ASSERT_NE(pEntry, nullptr);
    EXPECT_EQ(pEntry->m_pRes, nullptr);
    // The user is counted only when an object exists; otherwise the entry would keep a user that
    // nobody can give back.
    EXPECT_EQ(pEntry->m_nUsers, 0);
    // Looking up the locator needs no object, so it works although the factory failed.
    EXPECT_EQ(pApp->cDimm.GetResID("C4945", 1012), 1u);

    pApp->m_bFail = FALSE;
    // The failure left no trace in the entry, so the same name gives an object as soon as the
    // factory makes one.
    CRes* pRes = pApp->cDimm.GetResObject("C4945", 1012);
    ASSERT_NE(pRes, nullptr);
    EXPECT_EQ(pRes->GetID(), 1u);
    // Given back before the application, and the manager inside it, is destroyed.
    pApp->cDimm.ReleaseResObject(pRes);
    pApp.reset();
    g_pTessel = nullptr;
}
