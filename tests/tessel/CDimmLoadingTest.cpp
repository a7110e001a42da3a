// Tests of CDimm's loading: demands, the resource thread's service loop, loose files and files
// loaded by path.
//
// Every read of a source is recorded through the manager's read observer (resource, locator,
// offset, count), so that the tests see exactly which bytes a demand or a pass read. The service
// loop is mostly called directly; passes that could loop forever run on a thread of their own
// under a watchdog.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "CBiffFile.h"
#include "CDimm.h"
#include "CDimmFixture.h"
#include "CRes.h"
#include "CResRef.h"
#include "CTestRes.h"
#include "CTestTessel.h"
#include "win32/MessageBox.h"
#include "ForkDeathTests.h"

namespace {

struct SRead {
    CRes* pRes;
    DWORD nID;
    DWORD nOffset;
    DWORD nCount;
    DWORD nBuffer; // the resource's buffer (m_nResSizeFile) at the read
};

std::mutex s_csReads;
std::vector<SRead> s_aReads;
// When set, the next read raises the manager's stop flag (as the game's progress callback would).
std::atomic<BOOL> s_bStopOnNextRead { FALSE };

void RecordRead(CRes* pRes, DWORD nID, DWORD nOffset, DWORD nCount)
{
    {
        std::lock_guard<std::mutex> lock(s_csReads);
        s_aReads.push_back({ pRes, nID, nOffset, nCount, pRes->m_nResSizeFile });
    }
    if (s_bStopOnNextRead.exchange(FALSE) && g_pTessel != nullptr) {
        g_pTessel->cDimm.m_bStopService = TRUE;
    }
}

using Ranges = std::vector<std::pair<DWORD, DWORD>>;

DWORD ReadU32(const std::vector<BYTE>& aBytes, size_t nAt)
{
    return static_cast<DWORD>(aBytes.at(nAt)) | (static_cast<DWORD>(aBytes.at(nAt + 1)) << 8)
        | (static_cast<DWORD>(aBytes.at(nAt + 2)) << 16) | (static_cast<DWORD>(aBytes.at(nAt + 3)) << 24);
}

void WriteU32(std::vector<BYTE>& aBytes, size_t nAt, DWORD nValue)
{
    for (int i = 0; i < 4; i++) {
        aBytes.at(nAt + i) = static_cast<BYTE>(nValue >> (8 * i));
    }
}

// Archive layout (header fields and entry fields as the archive object reads them).
constexpr size_t BIFF_FILES_AT = 8; // header: number of file entries
constexpr size_t BIFF_ENTRIES_AT = 16; // header: offset of the file entries
constexpr size_t FILE_ENTRY_SIZE = 16; // file entry: offset at 4, size at 8
constexpr size_t TILESET_ENTRY_SIZE = 20; // tile-set entry: offset at 4, tiles at 8, tile size at 12

// A resource outside the key table with a name, type and locator of its own (what a tile-set
// shell or a resource kind with its own name looks like to the loaders).
class CNamedRes : public CRes {
public:
    CNamedRes(DWORD nID, const char* szName, WORD nType, int nFixedSize = -1, int nFixedOffset = 0)
        : CRes(nID)
        , m_name(szName)
        , m_nType(nType)
        , m_nFixedSize(nFixedSize)
        , m_nFixedOffset(nFixedOffset)
    {
    }
    CResRef GetResRef() const override { return m_name; }
    WORD GetType() const override { return m_nType; }
    int GetFixedSize() override { return m_nFixedSize; }
    int GetFixedOffset() override { return m_nFixedOffset; }

private:
    CResRef m_name;
    WORD m_nType;
    int m_nFixedSize;
    int m_nFixedOffset;
};

int PrintBoxText(void*, LPCSTR, LPCSTR lpText, UINT)
{
    fprintf(stderr, "box: %s\n", lpText);
    return IDOK;
}

} // namespace

class CDimmLoadingTest : public CDimmFixture {
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ClearReads();
        s_bStopOnNextRead = FALSE;
        CDimm::s_pfnReadObserver = RecordRead;
        CDimmFixture::SetUp();
    }

    void TearDown() override
    {
        CDimmFixture::TearDown();
        CDimm::s_pfnReadObserver = nullptr;
        s_bStopOnNextRead = FALSE;
        ClearReads();
    }

    static void ClearReads()
    {
        std::lock_guard<std::mutex> lock(s_csReads);
        s_aReads.clear();
    }
    static std::vector<SRead> Reads()
    {
        std::lock_guard<std::mutex> lock(s_csReads);
        return s_aReads;
    }
    // The (offset, count) of every read of pRes, in order.
    static Ranges ReadsOf(CRes* pRes)
    {
        Ranges aRanges;
        for (const SRead& read : Reads()) {
            if (read.pRes == pRes) {
                aRanges.emplace_back(read.nOffset, read.nCount);
            }
        }
        return aRanges;
    }

    // The object of ARCHIVE1 file nFile (one more user).
    CRes* Archive1Res(int nFile)
    {
        CRes* pRes = Dimm().GetResObject(CResRef(Archive1Name(nFile)), Archive1Type(nFile));
        EXPECT_NE(pRes, nullptr) << Archive1Name(nFile);
        return pRes;
    }

    // One pass of the service loop on a thread of its own. FALSE when it has not returned after
    // nSeconds: the stop flag then ends it, so that the test can go on and fail.
    BOOL RunPassWithWatchdog(int nSeconds = 10)
    {
        std::atomic<BOOL> bReturned { FALSE };
        std::thread pass([this, &bReturned] {
            Dimm().AsynchronousUpdate();
            bReturned = TRUE;
        });
        const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(nSeconds);
        while (!bReturned && std::chrono::steady_clock::now() < tEnd) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        const BOOL bInTime = bReturned;
        if (!bInTime) {
            Dimm().m_bStopService = TRUE;
        }
        pass.join();
        if (!bInTime) {
            Dimm().m_bStopService = FALSE;
        }
        return bInTime;
    }

    static BOOL IsLoaded(CRes* pRes) { return (pRes->m_dwFlags.load() & CRES_LOADED) != 0; }

    // Leaves BIG (400,000 bytes) read up to the first slice by a pass that the stop flag ended.
    void ReadFirstSliceOfBig(CRes* pBig)
    {
        Dimm().Request(pBig);
        s_bStopOnNextRead = TRUE;
        ASSERT_TRUE(RunPassWithWatchdog());
        EXPECT_EQ(ReadsOf(pBig), (Ranges { { 0, CDimm::SERVICE_SLICE } }));
        EXPECT_EQ(Dimm().m_pPartialRes.load(), pBig);
        EXPECT_EQ(Dimm().m_nPartialBytes, CDimm::SERVICE_SLICE);
        EXPECT_FALSE(IsLoaded(pBig));
        Dimm().m_bStopService = FALSE;
        ClearReads();
    }
};

// ---- demands ------------------------------------------------------------------------------------

TEST_F(CDimmLoadingTest, DemandOfLoadedResourceReadsNothingAndLeavesServiceIdle)
{
    CRes* pRes = Archive1Res(FILE_1000);
    void* pData = Dimm().DemandVerified(pRes);
    ASSERT_NE(pData, nullptr);
    EXPECT_EQ(ReadsOf(pRes), (Ranges { { 0, 1000 } }));
    ClearReads();

    EXPECT_EQ(Dimm().DemandVerified(pRes), pData);
    EXPECT_TRUE(Reads().empty());
    EXPECT_FALSE(Dimm().m_bServiceBusy.load());
    EXPECT_EQ(pRes->m_nDemands.load(), 2);

    Dimm().Release(pRes);
    Dimm().Release(pRes);
    Dimm().ReleaseResObject(pRes);
}

// Whole resources of ARCHIVE1 are read by one read of their whole size, whatever their last
// bytes (a resource really ending in "Pako" is complete) and however short (no tail marker in a
// 2- or 3-byte buffer: ASan sees a write past it).
TEST_F(CDimmLoadingTest, DemandReadsAWholeResourceInOneRead)
{
    for (int nFile : { (int)FILE_TWO, (int)FILE_THREE, (int)FILE_600, (int)FILE_PAKO, (int)FILE_SLICE }) {
        SCOPED_TRACE(Archive1Name(nFile));
        ClearReads();
        CRes* pRes = Archive1Res(nFile);
        void* pData = Dimm().DemandVerified(pRes);
        ASSERT_NE(pData, nullptr);
        EXPECT_EQ(ReadsOf(pRes), (Ranges { { 0, Archive1Size(nFile) } }));
        EXPECT_TRUE(IsLoaded(pRes));
        EXPECT_EQ(pRes->m_nResSizeFile, Archive1Size(nFile));
        EXPECT_TRUE(IsArchive1Data(nFile, pData, Archive1Size(nFile)));
        Dimm().Release(pRes);
        Dimm().ReleaseResObject(pRes);
    }
}

TEST_F(CDimmLoadingTest, ResourceShorterThanDeclaredGivesNullAfterSixReads)
{
    CRes* pRes = Archive1Res(FILE_SHORT);
    EXPECT_EQ(Dimm().DemandVerified(pRes), nullptr);
    const Ranges aOneRead { { 0, Archive1Size(FILE_SHORT) } };
    Ranges aExpected;
    for (int i = 0; i < 6; i++) {
        aExpected.insert(aExpected.end(), aOneRead.begin(), aOneRead.end());
    }
    EXPECT_EQ(ReadsOf(pRes), aExpected);
    // The reloads kept the caller's demand, and only it.
    EXPECT_EQ(pRes->m_nDemands.load(), 1);
    Dimm().Release(pRes);
    EXPECT_EQ(pRes->m_nDemands.load(), 0);
    Dimm().ReleaseResObject(pRes);
}

TEST_F(CDimmLoadingTest, OnLoadedRunsAtTheSecondDemandOrAfterAPass)
{
    CRes* pRes = Archive1Res(FILE_1000);
    ASSERT_NE(Dimm().DemandVerified(pRes), nullptr);
    EXPECT_EQ(CTestRes::s_nOnLoaded.load(), 0);
    ASSERT_NE(Dimm().DemandVerified(pRes), nullptr);
    EXPECT_EQ(CTestRes::s_nOnLoaded.load(), 1);
    ASSERT_NE(Dimm().DemandVerified(pRes), nullptr);
    EXPECT_EQ(CTestRes::s_nOnLoaded.load(), 1);
    for (int i = 0; i < 3; i++) {
        Dimm().Release(pRes);
    }

    CTestRes::ResetCounters();
    CRes* pQueued = Archive1Res(FILE_RAWNAME);
    Dimm().Request(pQueued);
    ASSERT_TRUE(RunPassWithWatchdog());
    EXPECT_TRUE(IsLoaded(pQueued));
    EXPECT_EQ(CTestRes::s_nOnLoaded.load(), 1);

    Dimm().CancelRequest(pQueued);
    Dimm().ReleaseResObject(pQueued);
    Dimm().ReleaseResObject(pRes);
}

TEST_F(CDimmLoadingTest, DemandOfNullIsAnAssertion)
{
    const CForkDeathTests forkDeathTests;
    EXPECT_DEATH(
        {
            PlSetMessageBoxHook(PrintBoxText, nullptr);
            Dimm().Demand(nullptr);
        },
        "TsDimm CDimm::Demand\\(\\): CRes pointer invalid \\(Check Tavrel.log for missing resource\\)");
}

// Size fields of an archive's tables come from outside: whatever they claim, a buffer holds at
// most the bytes the archive file has from the record's start. Those bytes are read, and the
// resource stays incomplete (null after the reloads) like any archive entry that runs past the
// end; a record that starts past the end reads nothing. Each case patches one table field of
// the archive as built before the archive is first opened.
TEST_F(CDimmLoadingTest, SizeFieldsBeyondTheArchiveAllocateOnlyTheBytesPresent)
{
    enum EField { FILE_SIZE, FILE_OFFSET, TILE_SIZE_FIELD };
    const struct {
        const char* szWhat;
        int nArchive;
        EField eField;
        DWORD nRecord; // file index, or tile-set number (1-based)
        DWORD nValue;
        DWORD nID;
        const char* szName;
        WORD nType;
    } cases[] = {
        { "file size 0xFFFFFFFF", ARCHIVE_ARCHIVE1, FILE_SIZE, FILE_600, 0xFFFFFFFF, FILE_600, "SIX00",
            TYPE_2DA },
        { "file size 0x80000000", ARCHIVE_ARCHIVE1, FILE_SIZE, FILE_TWO, 0x80000000, FILE_TWO, "TWO",
            TYPE_2DA },
        { "file size one past the end", ARCHIVE_ARCHIVE1, FILE_SIZE, FILE_PAKO, 0, FILE_PAKO, "PAKO",
            TYPE_2DA },
        { "file offset past the end", ARCHIVE_ARCHIVE1, FILE_OFFSET, FILE_1000, 0xFFFFFF00, FILE_1000,
            "FILE05", TYPE_2DA },
        { "tile size 0xFFFFFFFF, tile 0", ARCHIVE_TILES, TILE_SIZE_FIELD, 1, 0xFFFFFFFF, 0x00104000, "TSET01",
            TYPE_TIS },
        { "tile size 0xFFFFFFFF, tile 1", ARCHIVE_TILES, TILE_SIZE_FIELD, 1, 0xFFFFFFFF, 0x00104001, "TSET01",
            TYPE_TIS },
    };
    const char* const aPaths[] = { "hd0:\\data\\ARCHIVE1.bif", "hd0:\\data\\TILES.bif" };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szWhat);
        ClearReads();
        ASSERT_FALSE(Dimm().m_pBiffs[c.nArchive]->m_bOpen) << "the patched tables would not be read";
        std::vector<BYTE> aArchive = ArchiveBytes(c.nArchive);
        const size_t nLength = aArchive.size();
        const DWORD nEntries = ReadU32(aArchive, BIFF_ENTRIES_AT);
        const DWORD nFiles = ReadU32(aArchive, BIFF_FILES_AT);
        DWORD nStated = c.nValue;
        size_t nStart = 0;
        if (c.eField == TILE_SIZE_FIELD) {
            const size_t nEntry = nEntries + nFiles * FILE_ENTRY_SIZE + (c.nRecord - 1) * TILESET_ENTRY_SIZE;
            WriteU32(aArchive, nEntry + 12, c.nValue);
            nStart = ReadU32(aArchive, nEntry + 4) + static_cast<size_t>(c.nID & 0x3FFF) * c.nValue;
        } else {
            const size_t nEntry = nEntries + c.nRecord * FILE_ENTRY_SIZE;
            if (c.eField == FILE_OFFSET) {
                WriteU32(aArchive, nEntry + 4, c.nValue);
                nStated = ReadU32(aArchive, nEntry + 8);
            } else if (c.nValue == 0) {
                // One byte more than the archive holds from the file's start.
                nStated = static_cast<DWORD>(nLength - ReadU32(aArchive, nEntry + 4) + 1);
                WriteU32(aArchive, nEntry + 8, nStated);
            } else {
                WriteU32(aArchive, nEntry + 8, c.nValue);
            }
            nStart = ReadU32(aArchive, nEntry + 4);
        }
        const DWORD nHeld
            = nStart >= nLength ? 0 : static_cast<DWORD>(std::min<size_t>(nLength - nStart, nStated));
        ASSERT_LT(nHeld, nStated);
        ASSERT_TRUE(WriteFile(aPaths[c.nArchive], aArchive));

        CNamedRes res(c.nID, c.szName, c.nType);
        // A demand: the buffer is the bytes present; six reads of them, then null.
        EXPECT_EQ(Dimm().DemandVerified(&res), nullptr);
        const std::vector<SRead> aReads = Reads();
        EXPECT_EQ(aReads.size(), nHeld == 0 ? 0u : 6u);
        for (const SRead& read : aReads) {
            EXPECT_EQ(read.nBuffer, nHeld);
            EXPECT_EQ(read.nOffset, 0u);
        }
        EXPECT_EQ(res.m_nResSizeFile, nHeld);
        EXPECT_EQ(res.m_nResSizeStated, nStated);
        EXPECT_EQ(res.m_nResSizeCounted, nHeld);
        EXPECT_FALSE(IsLoaded(&res));
        if (nHeld != 0) {
            // What is there was read.
            ASSERT_NE(res.m_pData, nullptr);
            EXPECT_EQ(res.m_nBytesRead.load(), nHeld);
            EXPECT_EQ(std::vector<BYTE>(res.m_pData, res.m_pData + nHeld),
                std::vector<BYTE>(aArchive.begin() + static_cast<long>(nStart),
                    aArchive.begin() + static_cast<long>(nStart + nHeld)));
        } else {
            EXPECT_EQ(res.m_pData, nullptr);
        }
        DWORD nHeldAnswered = 0xDEAD;
        EXPECT_EQ(Dimm().GetSourceSize(&res, &nHeldAnswered), nStated);
        EXPECT_EQ(nHeldAnswered, nHeld);
        Dimm().Release(&res);
        Dimm().Dump(&res, TRUE, FALSE);

        // The resource thread: slices up to the bytes present, never a larger buffer, never
        // loaded; the pass returns.
        ClearReads();
        Dimm().Request(&res);
        ASSERT_TRUE(RunPassWithWatchdog()) << "the pass did not return";
        DWORD nEnd = 0;
        for (const SRead& read : Reads()) {
            EXPECT_EQ(read.nBuffer, nHeld);
            nEnd = std::max(nEnd,
                read.nOffset + std::min(read.nCount, read.nBuffer - std::min(read.nOffset, read.nBuffer)));
        }
        EXPECT_EQ(nEnd, nHeld);
        EXPECT_FALSE(IsLoaded(&res));
        EXPECT_LE(Dimm().m_nResMemoryAllocated.load(), nHeld);
        Dimm().CancelRequest(&res);
        Dimm().Dump(&res, TRUE, FALSE);
        EXPECT_EQ(Dimm().m_nResMemoryAllocated.load(), 0u);
        EXPECT_FALSE(Dimm().m_pBiffs[c.nArchive]->m_bOpen);
        ASSERT_TRUE(WriteArchive(c.nArchive, aPaths[c.nArchive]));
    }
}

// A record of a fixed-size loose file (a tile of a tile-set file) that the file cuts short gets a
// buffer of the bytes present and stays incomplete; one past the file's end reads nothing.
TEST_F(CDimmLoadingTest, LooseRecordCutByTheFileEndAllocatesOnlyTheBytesPresent)
{
    std::vector<BYTE> aFile = ReadFile("hd0:\\override\\TILESET1.TIS");
    ASSERT_EQ(aFile.size(), TILESET1_HEADER + TILESET1_TILES * TILE_SIZE);
    aFile.resize(TILESET1_HEADER + TILE_SIZE + 1000); // tile 1 has 1,000 of its bytes
    ASSERT_TRUE(WriteFile("hd0:\\override\\DMCUT.TIS", aFile));
    const struct {
        DWORD nID;
        DWORD nHeld;
    } cases[] = { { 0xFFF00000, TILE_SIZE }, { 0xFFF00001, 1000 }, { 0xFFF00002, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nID);
        ClearReads();
        CNamedRes tile(c.nID, "DMCUT", TYPE_TIS, (int)TILE_SIZE, (int)TILESET1_HEADER);
        DWORD nHeld = 0xDEAD;
        EXPECT_EQ(Dimm().GetSourceSize(&tile, &nHeld), TILE_SIZE);
        EXPECT_EQ(nHeld, c.nHeld);
        void* pData = Dimm().DemandVerified(&tile);
        EXPECT_EQ(pData != nullptr, c.nHeld == TILE_SIZE);
        EXPECT_EQ(tile.m_nResSizeFile, c.nHeld);
        for (const SRead& read : Reads()) {
            EXPECT_EQ(read.nBuffer, c.nHeld);
        }
        EXPECT_EQ(Reads().size(), c.nHeld == TILE_SIZE ? 1u : c.nHeld == 0 ? 0u : 6u);
        if (c.nHeld != 0) {
            const size_t nStart = TILESET1_HEADER + (c.nID & 0x3FFF) * TILE_SIZE;
            EXPECT_EQ(std::vector<BYTE>(tile.m_pData, tile.m_pData + c.nHeld),
                std::vector<BYTE>(aFile.begin() + static_cast<long>(nStart),
                    aFile.begin() + static_cast<long>(nStart + c.nHeld)));
        }
        Dimm().Release(&tile);
        Dimm().Dump(&tile, TRUE, FALSE);
    }
    EXPECT_EQ(Dimm().m_nResMemoryAllocated.load(), 0u);
}

// ---- the service loop -----------------------------------------------------------------------------

TEST_F(CDimmLoadingTest, PassServesHighThenMediumThenLow)
{
    CRes* pLow = Archive1Res(FILE_1000);
    CRes* pHigh = Archive1Res(FILE_RAWNAME);
    CRes* pMedium = Archive1Res(FILE_PAKO);
    Dimm().SetPriority(pHigh, 2);
    Dimm().SetPriority(pMedium, 1);
    Dimm().Request(pLow);
    Dimm().Request(pHigh);
    Dimm().Request(pMedium);

    ASSERT_TRUE(RunPassWithWatchdog());
    const std::vector<SRead> aReads = Reads();
    ASSERT_EQ(aReads.size(), 3u);
    EXPECT_EQ(aReads[0].pRes, pHigh);
    EXPECT_EQ(aReads[1].pRes, pMedium);
    EXPECT_EQ(aReads[2].pRes, pLow);
    for (CRes* pRes : { pLow, pHigh, pMedium }) {
        EXPECT_TRUE(IsLoaded(pRes));
        Dimm().CancelRequest(pRes);
        Dimm().ReleaseResObject(pRes);
    }
    EXPECT_FALSE(Dimm().m_bServiceBusy.load());
}

TEST_F(CDimmLoadingTest, LargeResourceIsReadInSlicesWithinOnePass)
{
    CRes* pBig = Archive1Res(FILE_400000);
    Dimm().Request(pBig);
    ASSERT_TRUE(RunPassWithWatchdog());
    EXPECT_EQ(ReadsOf(pBig), (Ranges { { 0, 310048 }, { 310048, 89952 } }));
    EXPECT_TRUE(IsLoaded(pBig));
    EXPECT_EQ(Dimm().m_pPartialRes.load(), nullptr);
    EXPECT_TRUE(IsArchive1Data(FILE_400000, pBig->m_pData, 400000));
    Dimm().CancelRequest(pBig);
    Dimm().ReleaseResObject(pBig);
}

TEST_F(CDimmLoadingTest, DemandReadsTheRestOfAResourceThePassLeftPartlyRead)
{
    CRes* pBig = Archive1Res(FILE_400000);
    ReadFirstSliceOfBig(pBig);

    void* pData = Dimm().DemandVerified(pBig);
    ASSERT_NE(pData, nullptr);
    EXPECT_EQ(ReadsOf(pBig), (Ranges { { 310048, 89952 } }));
    EXPECT_TRUE(IsLoaded(pBig));
    EXPECT_EQ(Dimm().m_pPartialRes.load(), nullptr);
    EXPECT_FALSE(Dimm().m_bStopService.load());
    EXPECT_TRUE(IsArchive1Data(FILE_400000, pData, 400000));

    Dimm().Release(pBig);
    Dimm().CancelRequest(pBig);
    Dimm().ReleaseResObject(pBig);
}

// A later pass starts with the partly read resource and nothing queued: it reads nothing and
// returns. The demand then finds no current resource of the loop to continue and reloads.
TEST_F(CDimmLoadingTest, PassWithOnlyAPartlyReadResourceReturnsAndTheDemandReloads)
{
    CRes* pBig = Archive1Res(FILE_400000);
    ReadFirstSliceOfBig(pBig);

    ASSERT_TRUE(RunPassWithWatchdog()) << "the pass did not return";
    EXPECT_TRUE(Reads().empty());
    EXPECT_FALSE(Dimm().m_bServiceBusy.load());

    void* pData = Dimm().DemandVerified(pBig);
    ASSERT_NE(pData, nullptr);
    EXPECT_EQ(ReadsOf(pBig), (Ranges { { 0, 400000 } }));
    EXPECT_TRUE(IsArchive1Data(FILE_400000, pData, 400000));
    EXPECT_EQ(pBig->m_nDemands.load(), 1);

    Dimm().Release(pBig);
    Dimm().CancelRequest(pBig);
    Dimm().ReleaseResObject(pBig);
}

// A queued resource with nothing to read (an empty archive entry, an override file deleted after
// the scan) leaves its queue and keeps its request; the pass returns.
TEST_F(CDimmLoadingTest, PassDropsRequestsWithNothingToRead)
{
    CRes* pEmpty = Archive1Res(FILE_EMPTY);
    CRes* pFoo = Dimm().GetResObject(CResRef("FOO"), TYPE_2DA);
    ASSERT_NE(pFoo, nullptr);
    EXPECT_TRUE(CDimm::IsLooseFile(pFoo->GetID()));
    ASSERT_TRUE(RemoveFile("hd0:\\override\\FOO.2DA"));

    Dimm().Request(pEmpty);
    Dimm().Request(pFoo);
    EXPECT_EQ(Dimm().GetNumRequests(), 2);
    ASSERT_TRUE(RunPassWithWatchdog()) << "the pass did not return";

    EXPECT_EQ(Dimm().GetNumRequests(), 0);
    for (CRes* pRes : { pEmpty, pFoo }) {
        EXPECT_EQ(pRes->m_nRequests.load(), 1);
        EXPECT_FALSE(IsLoaded(pRes));
        EXPECT_EQ(pRes->m_pData, nullptr);
        EXPECT_EQ(pRes->m_pList, nullptr);
    }
    EXPECT_FALSE(Dimm().m_bServiceBusy.load());

    // A demand tries again (and finds nothing either).
    EXPECT_EQ(Dimm().DemandVerified(pFoo), nullptr);
    Dimm().Release(pFoo);

    for (CRes* pRes : { pEmpty, pFoo }) {
        Dimm().CancelRequest(pRes);
        EXPECT_EQ(pRes->m_nRequests.load(), 0);
        Dimm().ReleaseResObject(pRes);
    }
}

TEST_F(CDimmLoadingTest, HoldsKeepTheServiceOut)
{
    Dimm().HoldServiceThread();
    Dimm().HoldServiceThread();
    EXPECT_FALSE(Dimm().ReleaseServiceThread());
    EXPECT_EQ(Dimm().m_nServiceHolds.load(), 1);
    EXPECT_TRUE(Dimm().m_bServiceBusy.load());

    // A demand during the hold clears the busy flag; the pass still stands aside.
    CRes* pQueued = Archive1Res(FILE_1000);
    CRes* pDemanded = Archive1Res(FILE_600);
    Dimm().Request(pQueued);
    ASSERT_NE(Dimm().DemandVerified(pDemanded), nullptr);
    EXPECT_FALSE(Dimm().m_bServiceBusy.load());
    ClearReads();
    ASSERT_TRUE(RunPassWithWatchdog());
    EXPECT_TRUE(Reads().empty());
    EXPECT_FALSE(IsLoaded(pQueued));
    EXPECT_EQ(Dimm().GetNumRequests(), 1);

    EXPECT_TRUE(Dimm().ReleaseServiceThread());
    EXPECT_FALSE(Dimm().m_bServiceBusy.load());
    EXPECT_FALSE(Dimm().ReleaseServiceThread());
    EXPECT_EQ(Dimm().m_nServiceHolds.load(), 0);

    ASSERT_TRUE(RunPassWithWatchdog());
    EXPECT_EQ(ReadsOf(pQueued), (Ranges { { 0, 1000 } }));
    EXPECT_TRUE(IsLoaded(pQueued));

    Dimm().Release(pDemanded);
    Dimm().CancelRequest(pQueued);
    Dimm().ReleaseResObject(pDemanded);
    Dimm().ReleaseResObject(pQueued);
}

// ResumeServiceThread with the application's resource thread (service, then self-suspend).
TEST_F(CDimmLoadingTest, ResumeServiceThreadWakesTheResourceThreadWhenThereIsWork)
{
    EXPECT_FALSE(Dimm().ResumeServiceThread()) << "no request queued";

    // Over the budget with nothing that may be evicted: a held SLICE and the budget one byte
    // below the allocated total.
    CRes* pHeld = Archive1Res(FILE_SLICE);
    ASSERT_NE(Dimm().DemandVerified(pHeld), nullptr);
    const DWORD nAllocated = Dimm().m_nResMemoryAllocated.load();
    ASSERT_GE(nAllocated, Archive1Size(FILE_SLICE));
    Dimm().m_nResMemoryAvailable = nAllocated - 1;
    CRes* pQueued = Archive1Res(FILE_1000);
    Dimm().Request(pQueued);

    // Its first pass cannot read over the budget nor evict a held resource; the fixture comes back
    // once the thread has suspended itself after that pass.
    StartResourceThread();
    EXPECT_FALSE(Dimm().ResumeServiceThread()) << "nothing freeable";
    EXPECT_EQ(Dimm().m_nResMemoryAllocated.load(), nAllocated);
    EXPECT_FALSE(IsLoaded(pQueued));

    // Released, SLICE is freeable: it is evicted and the thread is woken to load the request.
    Dimm().Release(pHeld);
    EXPECT_TRUE(Dimm().ResumeServiceThread());
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!IsLoaded(pQueued) && std::chrono::steady_clock::now() < tEnd) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(IsLoaded(pQueued)) << "the resource thread did not load the request";
    EXPECT_FALSE(IsLoaded(pHeld));
    StopResourceThread();

    EXPECT_EQ(ReadsOf(pQueued), (Ranges { { 0, 1000 } }));
    Dimm().CancelRequest(pQueued);
    Dimm().ReleaseResObject(pQueued);
    Dimm().ReleaseResObject(pHeld);
}

// ---- loose files --------------------------------------------------------------------------------

// The size of a loose file: its length, or 0 when no path may be built for it (the directory
// index names no search directory, the name holds a separator) or the file is not there.
TEST_F(CDimmLoadingTest, LooseFileSizeAndReads)
{
    // The first index past the listed directories, and directory 20 (0xFEB00000).
    const int nUnlisted = Dimm().GetDirectoryCount();
    ASSERT_LT(nUnlisted, 20);
    const DWORD nUnlistedID = (0xFFFu ^ static_cast<DWORD>(nUnlisted)) << 20;
    const struct {
        DWORD nID;
        const char* szName;
        DWORD nSize;
    } aCases[] = {
        { 0xFFF00000, "FOO", FOO_SIZE }, // override\FOO.2DA
        { 0xFFF00000, "foo", FOO_SIZE }, // the name is upper-cased, the file found in any case
        { 0xFEB00000, "FOO", 0 }, // directory 20, fewer listed
        { nUnlistedID, "FOO", 0 },
        { 0xFFF00000, "A/FOO", 0 }, // separators
        { 0xFFF00000, "..\\FOO", 0 },
        { 0xFFF00000, "NOFILE", 0 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(std::string(c.szName) + " " + std::to_string(c.nID));
        ClearReads();
        CNamedRes res(c.nID, c.szName, TYPE_2DA);
        EXPECT_EQ(Dimm().GetLooseFileSize(&res), c.nSize);
        EXPECT_EQ(Dimm().GetSourceSize(&res), c.nSize);
        void* pData = Dimm().DemandVerified(&res);
        if (c.nSize == 0) {
            EXPECT_EQ(pData, nullptr);
            EXPECT_TRUE(Reads().empty()) << "no buffer, no read";
        } else {
            ASSERT_NE(pData, nullptr);
            EXPECT_EQ(ReadsOf(&res), (Ranges { { 0, c.nSize } }));
            const std::vector<BYTE> aFile = ReadFile("hd0:\\override\\FOO.2DA");
            ASSERT_EQ(aFile.size(), c.nSize);
            EXPECT_EQ(std::vector<BYTE>(res.m_pData, res.m_pData + c.nSize), aFile);
        }
        Dimm().Release(&res);
        Dimm().Dump(&res, TRUE, FALSE);
        EXPECT_EQ(res.m_pList, nullptr);
    }
    EXPECT_EQ(Dimm().m_nResMemoryAllocated.load(), 0u);
}

// A tile-set shell (records of 5,120 bytes after a 24-byte header) reads its record of the
// loose file.
TEST_F(CDimmLoadingTest, TileShellReadsItsRecordOfTheLooseFile)
{
    CNamedRes tile(0xFFF00001, "TILESET1", TYPE_TIS, (int)TILE_SIZE, (int)TILESET1_HEADER);
    EXPECT_EQ(Dimm().GetLooseFileSize(&tile), TILE_SIZE);
    void* pData = Dimm().DemandVerified(&tile);
    ASSERT_NE(pData, nullptr);
    EXPECT_EQ(ReadsOf(&tile), (Ranges { { 0, TILE_SIZE } }));
    const std::vector<BYTE> aFile = ReadFile("hd0:\\override\\TILESET1.TIS");
    ASSERT_EQ(aFile.size(), TILESET1_HEADER + TILESET1_TILES * TILE_SIZE);
    // Bytes 5,144 to 10,263.
    EXPECT_EQ(std::vector<BYTE>(tile.m_pData, tile.m_pData + TILE_SIZE),
        std::vector<BYTE>(aFile.begin() + 5144, aFile.begin() + 10264));
    EXPECT_EQ(Dimm().GetNumTiles(0xFFF00001, CResRef("TILESET1"), TYPE_TIS), TILESET1_TILES);

    // The record past the last one reads nothing: the demand gives null.
    Dimm().Release(&tile);
    Dimm().Dump(&tile, TRUE, FALSE);
    CNamedRes beyond(0xFFF00003, "TILESET1", TYPE_TIS, (int)TILE_SIZE, (int)TILESET1_HEADER);
    EXPECT_EQ(Dimm().DemandVerified(&beyond), nullptr);
    Dimm().Release(&beyond);
    Dimm().Dump(&beyond, TRUE, FALSE);
    EXPECT_EQ(Dimm().m_nResMemoryAllocated.load(), 0u);
}

TEST_F(CDimmLoadingTest, LoadFileIntoResLoadsAFileOutsideTheBudget)
{
    std::vector<BYTE> aShot(3000);
    for (size_t i = 0; i < aShot.size(); i++) {
        aShot[i] = static_cast<BYTE>(i * 7 + 3);
    }
    ASSERT_TRUE(WriteFile("hd0:\\shot.bmp", aShot));
    const DWORD nAllocated = Dimm().m_nResMemoryAllocated.load();

    CTestRes res;
    ASSERT_TRUE(Dimm().LoadFileIntoRes(&res, "hd0:\\shot.bmp"));
    ASSERT_NE(res.m_pData, nullptr);
    EXPECT_EQ(std::vector<BYTE>(res.m_pData, res.m_pData + aShot.size()), aShot);
    EXPECT_TRUE(IsLoaded(&res));
    EXPECT_EQ(res.m_nResSizeFile, 0u);
    EXPECT_EQ(res.m_nResSizeActual, aShot.size()) << "the kinds' parsers read within the bytes read";
    EXPECT_EQ(res.GetID(), 0xFFFFFFFFu);
    EXPECT_EQ(CTestRes::s_nOnLoaded.load(), 1);
    EXPECT_EQ(Dimm().m_nResMemoryAllocated.load(), nAllocated);
    EXPECT_TRUE(Reads().empty()) << "not a keyed source";

    Dimm().Dump(&res, TRUE, FALSE);
    EXPECT_EQ(res.m_pData, nullptr);
    EXPECT_EQ(Dimm().m_nResMemoryAllocated.load(), nAllocated);

    ASSERT_TRUE(WriteFile("hd0:\\empty.bmp", std::vector<BYTE>()));
    for (const char* szPath : { "hd0:\\empty.bmp", "hd0:\\missing.bmp" }) {
        SCOPED_TRACE(szPath);
        CTestRes other;
        EXPECT_FALSE(Dimm().LoadFileIntoRes(&other, szPath));
        EXPECT_EQ(other.m_pData, nullptr);
        EXPECT_FALSE(IsLoaded(&other));
    }
}
