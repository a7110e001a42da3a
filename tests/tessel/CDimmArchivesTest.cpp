// Tests of the resource manager's archive services: where archives are found (hard disk, cache
// folder, discs), the drives present, the archive queries (names, sizes, index by name, offsets,
// tile counts, users), and the disc prompt: its state and overlay on a worker thread, the
// archives closed and reopened around it, the disc check, the drawn form, the exit while it is
// up, and a main thread that renders and demands while another thread prompts.
//
// Everything runs over the shared fixture (CDimmFixture): hd0, cd1 and cd3 exist, cd2 does not
// until a test creates it, and ONDISC.bif is on no disc. The drawn form of the prompt also brings
// up the display (CDimmPromptDrawnTest). Prompts look for the disc every 1.2 s: the tests that
// bring one up hook the prompting thread's sleeps, which then return at once (and, where the
// test needs it, move the engine's clock on), and each waits with a watchdog that ends the
// process with a message instead of hanging.
#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CBiffFile.h"
#include "CBiffFixture.h"
#include "CDeathLogFolder.h"
#include "CDimm.h"
#include "CDimmFixture.h"
#include "ForkDeathTests.h"
#include "CKeyFixture.h"
#include "CKeyTable.h"
#include "CRecordingVidMode.h"
#include "CRes.h"
#include "CTestEngine.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "VidRef.h"
#include "WaitUntil.h"
#include "win32/Ini.h"
#include "win32/MessageBox.h"
#include "win32/TestHooks.h"
#include "win32/Time.h"

namespace {

constexpr DWORD ARCHIVE_SHIFT = 20;

DWORD ArchiveLocator(int nArchive)
{
    return static_cast<DWORD>(nArchive) << ARCHIVE_SHIFT;
}

// Polls until bDone() holds, every 5 ms, for at most nMilliseconds. TRUE when it held.
bool DimmArchivesWaitFor(const std::function<bool()>& bDone, int nMilliseconds = 10000)
{
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMilliseconds);
    while (!bDone()) {
        if (std::chrono::steady_clock::now() > tEnd) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The prompt's wait for the end of a frame polls every FRAME_POLL_MS.
constexpr DWORD FRAME_POLL_MS = 5;

// TRUE when thread nThread of this process is asleep in the kernel (a lock or wait it is blocked
// on), from its state in /proc.
bool ThreadIsBlocked(long nThread)
{
    const std::string sPath = "/proc/self/task/" + std::to_string(nThread) + "/stat";
    FILE* pFile = fopen(sPath.c_str(), "r");
    if (pFile == nullptr) {
        return false;
    }
    char szStat[512] = {};
    const size_t n = fread(szStat, 1, sizeof(szStat) - 1, pFile);
    fclose(pFile);
    // "pid (name) state ...": the name may hold spaces and parentheses; the state follows the last ')'.
    const char* pEnd = strrchr(szStat, ')');
    return n > 0 && pEnd != nullptr && pEnd[1] == ' ' && pEnd[2] == 'S';
}

// Ends the process with a message when its scope is not left within the time given: a deadlock
// becomes a failure with a reason instead of a hung test run.
class CWatchdog {
public:
    CWatchdog(const char* szWhat, int nSeconds)
        : m_szWhat(szWhat)
        , m_nSeconds(nSeconds)
        , m_thread([this] { Watch(); })
    {
    }
    ~CWatchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bDone = true;
        }
        m_cv.notify_all();
        m_thread.join();
    }
    CWatchdog(const CWatchdog&) = delete;
    CWatchdog& operator=(const CWatchdog&) = delete;

private:
    void Watch()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_cv.wait_for(lock, std::chrono::seconds(m_nSeconds), [this] { return m_bDone; })) {
            fprintf(stderr, "watchdog: %s did not finish within %d s\n", m_szWhat, m_nSeconds);
            fflush(stderr);
            std::abort();
        }
    }

    const char* m_szWhat;
    int m_nSeconds;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_bDone = false;
    std::thread m_thread; // last: it starts once everything above exists
};

// The death test's child reports what happened before the abort.
CTestTessel* s_pDyingApp = nullptr;
std::atomic<int> s_nMessageBoxes { 0 };

int CountMessageBox(void*, LPCSTR, LPCSTR, UINT)
{
    s_nMessageBoxes++;
    return IDOK;
}

void ReportOnAbort(int)
{
    char szReport[128];
    const int n = snprintf(szReport, sizeof(szReport), "ShutDown calls %u, message boxes %d\n",
        s_pDyingApp != nullptr ? s_pDyingApp->m_nShutDownCalls.load() : 0u, s_nMessageBoxes.load());
    if (n > 0) {
        const ssize_t nWritten = write(STDERR_FILENO, szReport, static_cast<size_t>(n));
        (void)nWritten;
    }
    signal(SIGABRT, SIG_DFL);
    raise(SIGABRT);
}

class CDimmArchivesTest : public CDimmFixture {
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        CDimmFixture::SetUp();
    }

    // The engine path with its alias resolved, as the manager resolves it.
    std::string Resolved(const char* szPath)
    {
        CString sResolved;
        EXPECT_TRUE(Tessel().m_cAliases.Resolve(CString(szPath), sResolved)) << szPath;
        return std::string(static_cast<LPCSTR>(sResolved));
    }

    // Writes a key with the given archives (all on hd0) and one resource, and has the manager
    // load it instead of the fixture key.
    void LoadArchiveNames(const std::vector<const char*>& aNames)
    {
        CKeyFixture key;
        for (const char* szName : aNames) {
            ASSERT_NE(key.AddArchive(szName, 100, 0x001), 0xFFFFFFFFu) << key.GetError();
        }
        ASSERT_TRUE(key.AddResource("ONLYONE", TYPE_2DA, 0)) << key.GetError();
        const std::vector<BYTE> aKey = key.Build();
        ASSERT_FALSE(aKey.empty()) << key.GetError();
        ASSERT_TRUE(WriteKey(aKey));
        Dimm().ReleaseKeyTable();
        ASSERT_TRUE(Dimm().LoadKeyFile());
    }

    CBiffFile& Biff(int nArchive)
    {
        CBiffFile* pBiff = Dimm().GetBiff(ArchiveLocator(nArchive));
        EXPECT_NE(pBiff, nullptr) << nArchive;
        return *pBiff;
    }

    // LocateBiff of an archive on its own thread, as an archive opening on the resource thread.
    struct SLocated {
        BOOL bResult = FALSE;
        std::string sPath;
        WORD wLocation = 0xFFFF;
    };
    // With bNoWaits the worker's sleeps (the prompt's waits between its looks) return at once:
    // it looks again as soon as it has given the other threads their turn.
    std::thread LocateOnWorker(int nArchive, SLocated& located, BOOL bNoWaits = FALSE)
    {
        return std::thread([this, nArchive, &located, bNoWaits] {
            if (bNoWaits) {
                PlHookSleep(TRUE, [](DWORD) { std::this_thread::yield(); });
            }
            CString sPath;
            located.bResult = Dimm().LocateBiff(nArchive, sPath, &located.wLocation, TRUE);
            located.sPath = static_cast<LPCSTR>(sPath);
            if (bNoWaits) {
                PlHookSleep(FALSE);
                PlClearHookedSleeps();
            }
        });
    }
};

// The archive tests that need the display: the main window, and mode 0 (a recording mode)
// activated full screen at 16 bits by an active engine, so that it is the current video mode.
class CDimmPromptDrawnTest : public CDimmArchivesTest {
protected:
    void TearDown() override
    {
        if (m_pMode != nullptr) {
            m_pMode->DeactivateVideoMode(NULL);
            Tessel().cVideo.CleanUp();
        }
        if (m_pTessel != nullptr && Tessel().m_pActiveEngine == m_pEngine.get()) {
            Tessel().m_pActiveEngine = NULL;
        }
        CDimmArchivesTest::TearDown();
        m_pEngine.reset();
    }

    void Activate()
    {
        m_pMode = CRecordingVidMode::Install(Tessel().cVideo);
        WritePrivateProfileString("Program Options", "BitsPerPixel", "16", Tessel().GetIniFileName());
        Tessel().m_bFullScreen = 1;
        ASSERT_TRUE(Tessel().InitInstance(NULL, 1));
        Tessel().m_bFullScreen = 1;
        m_pEngine = std::make_unique<CTestEngine>("prompt");
        ASSERT_TRUE(m_pEngine->SelectVideoMode(0));
        Tessel().SelectEngine(m_pEngine.get());
        ASSERT_EQ(Tessel().GetCurrentVideoMode(), m_pMode);
    }

    // Surface nSurface of mode 0 as rows of 16-bit pixels, with the value of pure blue (and,
    // when asked, the green mask).
    std::vector<std::vector<WORD>> ReadSurface16(INT nSurface, WORD& wBlue, DWORD* pdwGreenMask = nullptr)
    {
        DDSURFACEDESC desc;
        memset(&desc, 0, sizeof(desc));
        desc.dwSize = sizeof(desc);
        std::vector<std::vector<WORD>> aRows;
        if (!m_pMode->LockSurface(nSurface, &desc, NULL)) {
            ADD_FAILURE() << "surface " << nSurface << " does not lock";
            return aRows;
        }
        EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, 16u);
        wBlue = static_cast<WORD>(desc.ddpfPixelFormat.dwBBitMask);
        if (pdwGreenMask != nullptr) {
            *pdwGreenMask = desc.ddpfPixelFormat.dwGBitMask;
        }
        for (DWORD y = 0; y < desc.dwHeight; y++) {
            const WORD* pRow = reinterpret_cast<const WORD*>(
                static_cast<const BYTE*>(desc.lpSurface) + static_cast<ptrdiff_t>(y) * desc.lPitch);
            aRows.emplace_back(pRow, pRow + desc.dwWidth);
        }
        m_pMode->UnLockSurface(nSurface, desc.lpSurface);
        return aRows;
    }

    CRecordingVidMode* m_pMode = nullptr;
    std::unique_ptr<CTestEngine> m_pEngine;
};

TEST_F(CDimmArchivesTest, LocateBiffFindsEachArchiveWhereItIs)
{
    struct Case {
        const char* szWhat;
        int nArchive;
        std::function<void()> prepare;
        WORD wLocation;
        const char* szPath;
    } cases[] = {
        { "on the hard disk", ARCHIVE_ARCHIVE1, [] {}, 0x001, "hd0:\\data\\ARCHIVE1.bif" },
        { "a tile-set archive on the hard disk", ARCHIVE_TILES, [] {}, 0x001, "hd0:\\data\\TILES.bif" },
        { "a name beginning with a backslash", ARCHIVE_LEAD, [] {}, 0x001, "hd0:\\data\\LEAD.bif" },
        { "on cd1 and cd3: the lower disc", ARCHIVE_DISC13, [] {}, 0x004, "cd1:\\data\\DISC13.bif" },
        { "cd1's folder missing", ARCHIVE_DISC13, [this] { RemoveDisc(1); }, 0x010,
            "cd3:\\data\\DISC13.bif" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        c.prepare();
        CString sPath;
        WORD wLocation = 0xFFFF;
        ASSERT_TRUE(Dimm().LocateBiff(c.nArchive, sPath, &wLocation, TRUE));
        EXPECT_EQ(wLocation, c.wLocation);
        EXPECT_STREQ(sPath, c.szPath);
    }

    // No such archive: FALSE, location 0.
    for (int nArchive : { -1, static_cast<int>(ARCHIVE_COUNT), 4096 }) {
        CString sPath("unchanged");
        WORD wLocation = 0xFFFF;
        EXPECT_FALSE(Dimm().LocateBiff(nArchive, sPath, &wLocation, TRUE)) << nArchive;
        EXPECT_EQ(wLocation, 0) << nArchive;
    }
}

TEST_F(CDimmArchivesTest, ACompressedArchiveCopiedIntoTheCacheIsFoundThereAndOpensPlain)
{
    CBiffFile& zipped = Biff(ARCHIVE_ZIPPED);
    ASSERT_TRUE(zipped.CopyToCache());
    EXPECT_EQ(Dimm().m_cKeyTable.GetBiffLocation(ARCHIVE_ZIPPED), 0x004 | 0x200);

    CString sPath;
    WORD wLocation = 0;
    ASSERT_TRUE(Dimm().LocateBiff(ARCHIVE_ZIPPED, sPath, &wLocation, TRUE));
    ASSERT_EQ(wLocation, 0x200); // (else the opening below would stop at the compressed original)
    // The root is the cache folder as the search directories hold it.
    EXPECT_EQ(std::string(static_cast<LPCSTR>(sPath)), Resolved("hd0:\\cache\\") + "data\\ZIPPED.bif");

    ASSERT_TRUE(zipped.Open()); // the plain copy: no assertion
    ASSERT_NE(zipped.m_pHeader, nullptr);
    EXPECT_EQ(zipped.m_pHeader->dwFileType, 0x46464942u); // "BIFF"
    EXPECT_EQ(zipped.m_bOnCD, 0);
    zipped.Close();

    // Without the bit the disc is used again.
    Dimm().SetBiffInDirectories(ARCHIVE_ZIPPED, FALSE);
    ASSERT_TRUE(Dimm().LocateBiff(ARCHIVE_ZIPPED, sPath, &wLocation, TRUE));
    EXPECT_EQ(wLocation, 0x004);
    EXPECT_STREQ(sPath, "cd1:\\data\\ZIPPED.bif");
}

TEST_F(CDimmArchivesTest, RefreshDrivesChecksOnlyTheDiscsNamed)
{
    // cd1's folder present, cd2's missing, cd5 not defined in the ini.
    Dimm().m_wDrivesPresent = 0x001 | 0x008 | 0x040;
    EXPECT_TRUE(Dimm().RefreshDrives(0x004 | 0x008 | 0x040));
    EXPECT_EQ(Dimm().m_wDrivesPresent.load(), 0x005);

    // Discs not named keep their bit; a folder that appears or goes is seen at the next check.
    CreateDisc(2);
    RemoveDisc(1);
    Dimm().m_wDrivesPresent = 0x001 | 0x004 | 0x010;
    EXPECT_TRUE(Dimm().RefreshDrives(0x004 | 0x008));
    EXPECT_EQ(Dimm().m_wDrivesPresent.load(), 0x001 | 0x008 | 0x010);
    EXPECT_TRUE(Dimm().RefreshDrives(0x001)); // the hard disk is no disc
    EXPECT_EQ(Dimm().m_wDrivesPresent.load(), 0x001 | 0x008 | 0x010);
}

TEST_F(CDimmArchivesTest, DriveMaskOfEachDisc)
{
    const struct {
        int n;
        WORD wMask;
    } cases[] = { { 0, 0x002 }, { 1, 0x004 }, { 6, 0x080 }, { 7, 0x100 }, { 8, 0 }, { -1, 0 }, { 100, 0 } };
    for (const auto& c : cases) {
        EXPECT_EQ(CDimm::GetDriveMask(c.n), c.wMask) << c.n;
    }
}

TEST_F(CDimmArchivesTest, BiffIndexByNameFindsTheFirstArchiveContainingTheName)
{
    const struct {
        std::vector<const char*> aArchives;
        const char* szName;
        DWORD nResult;
    } cases[] = {
        { { "data\\ARCHIVE1.bif", "dir\\XABC.BIF", "dir\\Abc.bif" }, "abc", 0x00100000 },
        { { "data\\ARCHIVE1.bif", "dir\\XABC.BIF", "dir\\Abc.bif" }, "ABC", 0x00100000 },
        { { "data\\ARCHIVE1.bif", "dir\\XABC.BIF", "dir\\Abc.bif" }, "zzz", 0xFFFFFFFF },
        { { "data\\ARCHIVE1.bif", "dir\\XABC.BIF", "dir\\Abc.bif" }, "archive1", 0x00000000 },
        { { "data\\ARCHIVE1.bif", "dir\\Abc.bif", "dir\\XABC.BIF" }, "abc", 0x00100000 },
        { { "data\\ARCHIVE1.bif", "dir\\Abc.bif", "dir\\XABC.BIF" }, "xabc", 0x00200000 },
        { { "data\\ARCHIVE1.bif", "dir\\Abc.bif", "dir\\XABC.BIF" }, "abc.bif", 0xFFFFFFFF },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        ASSERT_NO_FATAL_FAILURE(LoadArchiveNames(c.aArchives));
        EXPECT_EQ(Dimm().GetBiffIndexByName(CString(c.szName)), c.nResult);
    }
}

TEST_F(CDimmArchivesTest, NamesSizesAndCountsComeFromTheKey)
{
    EXPECT_EQ(Dimm().GetBiffCount(), static_cast<int>(ARCHIVE_COUNT));
    const char* const aNames[] = { "data\\ARCHIVE1.bif", "data\\TILES.bif", "data\\ONDISC.bif",
        "data\\DISC13.bif", "data\\ZIPPED.bif", "\\data\\LEAD.bif" };
    for (int i = 0; i < ARCHIVE_COUNT; i++) {
        CString sName;
        EXPECT_TRUE(Dimm().GetBiffName(i, sName)) << i;
        EXPECT_STREQ(sName, aNames[i]);
        EXPECT_EQ(Dimm().GetBiffSize(i), ArchiveBytes(i).size()) << i;
        EXPECT_EQ(Dimm().GetBiff(ArchiveLocator(i) | 0x3), &Biff(i)) << i;
        EXPECT_EQ(Biff(i).m_nIndex, static_cast<DWORD>(i));
    }

    // Out of range: nothing, and nothing changes.
    for (int nIndex : { -1, static_cast<int>(ARCHIVE_COUNT), 0x7FFFFFFF }) {
        CString sName("unchanged");
        EXPECT_FALSE(Dimm().GetBiffName(nIndex, sName)) << nIndex;
        EXPECT_STREQ(sName, "unchanged");
        EXPECT_EQ(Dimm().GetBiffSize(nIndex), 0u) << nIndex;
        EXPECT_FALSE(Dimm().IsBiffInUse(nIndex)) << nIndex;
        Dimm().SetBiffInDirectories(nIndex, TRUE);
    }
    for (int i = 0; i < ARCHIVE_COUNT; i++) {
        EXPECT_EQ(Dimm().m_cKeyTable.GetBiffLocation(static_cast<DWORD>(i)) & 0x200, 0) << i;
    }
    for (DWORD nID :
        { ArchiveLocator(ARCHIVE_COUNT), 0xFDF00000u, 0xFFF00000u, KEYTABLE_LOOSE_FILE_ID(20) }) {
        EXPECT_EQ(Dimm().GetBiff(nID), nullptr) << std::hex << nID;
        EXPECT_EQ(Dimm().GetBiffFile(nID), nullptr) << std::hex << nID;
        Dimm().ReleaseBiff(nID);
        EXPECT_EQ(Dimm().GetResOffsetInBiff(nID), 0u) << std::hex << nID;
    }

    // The cache's bit, set and cleared.
    Dimm().SetBiffInDirectories(ARCHIVE_DISC13, TRUE);
    EXPECT_EQ(Dimm().m_cKeyTable.GetBiffLocation(ARCHIVE_DISC13), 0x004 | 0x010 | 0x200);
    Dimm().SetBiffInDirectories(ARCHIVE_DISC13, FALSE);
    EXPECT_EQ(Dimm().m_cKeyTable.GetBiffLocation(ARCHIVE_DISC13), 0x004 | 0x010);
}

TEST_F(CDimmArchivesTest, QueriesBeforeTheKeyIsLoadedAnswerNothing)
{
    Dimm().ReleaseKeyTable();
    CString sName("unchanged");
    EXPECT_FALSE(Dimm().GetBiffName(0, sName));
    EXPECT_STREQ(sName, "unchanged");
    EXPECT_EQ(Dimm().GetBiffCount(), 0);
    EXPECT_EQ(Dimm().GetBiffSize(0), 0u);
    EXPECT_EQ(Dimm().GetBiff(0), nullptr);
    EXPECT_EQ(Dimm().GetBiffFile(0x00000003), nullptr);
    Dimm().ReleaseBiff(0x00000003);
    EXPECT_EQ(Dimm().GetBiffIndexByName(CString("archive1")), 0xFFFFFFFFu);
    EXPECT_EQ(Dimm().GetResOffsetInBiff(0x00000003), 0u);
    EXPECT_EQ(Dimm().GetNumTiles(0x00108005, CResRef(), TYPE_TIS), 0u);
    EXPECT_FALSE(Dimm().IsBiffInUse(0));
    Dimm().SetBiffInDirectories(0, TRUE);
    CString sPath("unchanged");
    WORD wLocation = 0xFFFF;
    EXPECT_FALSE(Dimm().LocateBiff(0, sPath, &wLocation, TRUE));
    EXPECT_EQ(wLocation, 0);
}

TEST_F(CDimmArchivesTest, ArchiveFileUsersAndOffsets)
{
    // The archive's file, with one user taken, and given back.
    CFile* pFile = Dimm().GetBiffFile(0x00000003);
    ASSERT_NE(pFile, nullptr);
    EXPECT_EQ(pFile, &Biff(ARCHIVE_ARCHIVE1).m_file);
    EXPECT_TRUE(pFile->IsOpen());
    EXPECT_EQ(Biff(ARCHIVE_ARCHIVE1).m_nUsers.load(), 1u);
    EXPECT_TRUE(Dimm().IsBiffInUse(ARCHIVE_ARCHIVE1));
    EXPECT_FALSE(Dimm().IsBiffInUse(ARCHIVE_TILES));

    const std::vector<BYTE>& aArchive1 = ArchiveBytes(ARCHIVE_ARCHIVE1);
    const std::vector<BYTE>& aTiles = ArchiveBytes(ARCHIVE_TILES);
    ASSERT_NE(Dimm().GetBiffFile(0x00100000), nullptr);
    const struct {
        DWORD nID;
        DWORD nOffset;
    } cases[] = {
        { 0x00108005, CBiffFixture::GetTileSetOffset(aTiles, 2) }, // tile set 2 (tile 5): the set's offset
        { 0x00104000, CBiffFixture::GetTileSetOffset(aTiles, 1) },
        { 0x0010C001, CBiffFixture::GetTileSetOffset(aTiles, 3) },
        { 0x00110000, 0 }, // tile set 4 does not exist
        { 0x00100000, 0 }, // TILES has no files
        { 0x00000003, CBiffFixture::GetFileOffset(aArchive1, 3) },
        { 0x00000000, CBiffFixture::GetFileOffset(aArchive1, 0) },
        { 0x0000000A, CBiffFixture::GetFileOffset(aArchive1, 10) },
        { 0x0000000B, 0 }, // index = the file count
        { 0x00003FFF, 0 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Dimm().GetResOffsetInBiff(c.nID), c.nOffset) << std::hex << c.nID;
    }
    EXPECT_NE(CBiffFixture::GetFileOffset(aArchive1, 3), 0u);

    Dimm().ReleaseBiff(0x00000003);
    Dimm().ReleaseBiff(0x00100000);
    EXPECT_EQ(Biff(ARCHIVE_ARCHIVE1).m_nUsers.load(), 0u);
    EXPECT_FALSE(Biff(ARCHIVE_ARCHIVE1).m_bOpen);
    EXPECT_FALSE(Dimm().IsBiffInUse(ARCHIVE_ARCHIVE1));
    // Closed: no offsets.
    EXPECT_EQ(Dimm().GetResOffsetInBiff(0x00000003), 0u);
    EXPECT_EQ(Dimm().GetResOffsetInBiff(0x00108005), 0u);

    // Open without users is in use too (the cache must not delete it).
    ASSERT_TRUE(Biff(ARCHIVE_LEAD).Open());
    EXPECT_TRUE(Dimm().IsBiffInUse(ARCHIVE_LEAD));
    Biff(ARCHIVE_LEAD).Close();
    EXPECT_FALSE(Dimm().IsBiffInUse(ARCHIVE_LEAD));
}

TEST_F(CDimmArchivesTest, NumberOfTilesInArchivesAndLooseFiles)
{
    // Loose tile-set files in the override folder (directory 0): the count at offset 8.
    std::vector<BYTE> aTwelve(12, 0);
    aTwelve[8] = 7;
    aTwelve[11] = 0x01; // 0x01000007
    ASSERT_TRUE(WriteFile("hd0:\\override\\TWELVE.TIS", aTwelve));
    ASSERT_TRUE(WriteFile("hd0:\\override\\ELEVEN.TIS", std::vector<BYTE>(11, 9)));
    const DWORD nOverride = KEYTABLE_LOOSE_FILE_ID(0);
    const struct {
        const char* szWhat;
        DWORD nID;
        const char* szName;
        DWORD nTiles;
    } cases[] = {
        { "tile set 2", 0x00108005, "TSET02", 6 },
        { "tile set 1", 0x00104000, "TSET01", 4 },
        { "tile set 3", 0x0010C000, "TSET03", 2 },
        { "a plain file", 0x00000003, "SIX00", 1 },
        { "tile set 4", 0x00110000, "NONE", 0 },
        { "loose TILESET1", nOverride, "TILESET1", TILESET1_TILES },
        { "loose, 12 bytes", nOverride, "TWELVE", 0x01000007 },
        { "loose, shorter than 12 bytes", nOverride, "ELEVEN", 0 },
        { "loose, missing", nOverride, "NOFILE", 0 },
        { "loose, empty name", nOverride, "", 0 },
        { "loose, directory not listed", KEYTABLE_LOOSE_FILE_ID(20), "TILESET1", 0 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Dimm().GetNumTiles(c.nID, CResRef(c.szName), TYPE_TIS), c.nTiles) << c.szWhat;
    }
    // The archives' users were given back: both closed again.
    for (int nArchive : { ARCHIVE_ARCHIVE1, ARCHIVE_TILES }) {
        EXPECT_EQ(Biff(nArchive).m_nUsers.load(), 0u) << nArchive;
        EXPECT_FALSE(Biff(nArchive).m_bOpen) << nArchive;
    }
}

TEST_F(CDimmArchivesTest, DiscPromptOnAWorkerThreadWaitsForTheDiscAndRestoresTheArchives)
{
    StartFramePump();
    CreateDisc(2); // present, but empty
    CBiffFile& disc13 = Biff(ARCHIVE_DISC13);
    disc13.Acquire();
    disc13.Acquire();
    ASSERT_TRUE(disc13.m_bOpen);
    ASSERT_EQ(disc13.m_bOnCD, 1);
    CBiffFile& archive1 = Biff(ARCHIVE_ARCHIVE1);
    archive1.Acquire(); // from the hard disk: stays open

    CWatchdog watchdog("the disc prompt for cd2", 60);
    SLocated located;
    std::thread worker = LocateOnWorker(ARCHIVE_ONDISC, located, TRUE);

    EXPECT_TRUE(DimmArchivesWaitFor([this] { return Dimm().m_bDiscPrompt.load() != 0; }));
    EXPECT_EQ(Dimm().m_nDiscWanted.load(), 2);
    EXPECT_EQ(std::string(static_cast<LPCSTR>(Dimm().GetDiscDrive())), Resolved("cd2:\\"));
    EXPECT_FALSE(disc13.m_bOpen);
    EXPECT_EQ(disc13.m_nUsers.load(), 0u);
    EXPECT_TRUE(archive1.m_bOpen);
    EXPECT_EQ(archive1.m_nUsers.load(), 1u);
    EXPECT_TRUE(DimmArchivesWaitFor([this] { return !Tessel().GetDiscPromptCalls().empty(); }));
    EXPECT_EQ(Dimm().m_bDiscPresent.load(), 0);

    // Something on the disc: it counts as present, but the archive is not there yet.
    EXPECT_TRUE(WriteFile("cd2:\\readme.txt", std::string("not the archive")));
    EXPECT_TRUE(DimmArchivesWaitFor([this] { return Dimm().m_bDiscPresent.load() != 0; }));
    EXPECT_EQ(Dimm().m_bDiscPrompt.load(), 1);

    EXPECT_TRUE(WriteArchive(ARCHIVE_ONDISC, "cd2:\\data\\ONDISC.bif"));
    worker.join();
    EXPECT_TRUE(located.bResult);
    EXPECT_EQ(located.sPath, "cd2:\\data\\ONDISC.bif");
    EXPECT_EQ(located.wLocation, 0);

    const std::vector<CTestTessel::SDiscPromptCall> calls = Tessel().GetDiscPromptCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].bShow, TRUE);
    EXPECT_EQ(calls[0].sDrive, "");
    EXPECT_EQ(calls[0].bPresent, 0);
    EXPECT_EQ(calls[1].bShow, FALSE);
    EXPECT_EQ(calls[1].bDraw, 0);
    EXPECT_EQ(calls[1].nDisc, 0);
    EXPECT_EQ(calls[1].sDrive, "");
    EXPECT_EQ(calls[1].bPresent, 0);

    EXPECT_EQ(Dimm().m_bDiscPrompt.load(), 0);
    EXPECT_EQ(Dimm().m_nDiscWanted.load(), 0);
    EXPECT_STREQ(Dimm().GetDiscDrive(), "");
    EXPECT_TRUE(disc13.m_bOpen);
    EXPECT_EQ(disc13.m_nUsers.load(), 2u);
    BYTE aByte[1] = { 0 };
    EXPECT_EQ(disc13.Read(ArchiveLocator(ARCHIVE_DISC13), aByte, 1, 0), 1u);
    EXPECT_EQ(aByte[0], CBiffFixture::PayloadByte("DISC1301", TYPE_2DA, ARCHIVE_VERSION, 0));
    EXPECT_TRUE(archive1.m_bOpen);
    EXPECT_EQ(archive1.m_nUsers.load(), 1u);

    disc13.Release();
    disc13.Release();
    archive1.Release();
}

TEST_F(CDimmArchivesTest, OnlyTheLowestPresentDiscIsLookedAtBeforeThePrompt)
{
    // cd1's folder is there without the archive; cd3 holds it: the prompt asks for disc 1.
    StartFramePump();
    ASSERT_TRUE(RemoveFile("cd1:\\data\\DISC13.bif"));
    CWatchdog watchdog("the disc prompt for cd1", 60);
    SLocated located;
    std::thread worker = LocateOnWorker(ARCHIVE_DISC13, located, TRUE);
    EXPECT_TRUE(DimmArchivesWaitFor([this] { return Dimm().m_bDiscPrompt.load() != 0; }));
    EXPECT_EQ(Dimm().m_nDiscWanted.load(), 1);
    EXPECT_EQ(std::string(static_cast<LPCSTR>(Dimm().GetDiscDrive())), Resolved("cd1:\\"));
    EXPECT_TRUE(WriteArchive(ARCHIVE_DISC13, "cd1:\\data\\DISC13.bif"));
    worker.join();
    EXPECT_TRUE(located.bResult);
    EXPECT_EQ(located.sPath, "cd1:\\data\\DISC13.bif");
    EXPECT_EQ(located.wLocation, 0);
}

// The prompt without the overlay is drawn with the current video mode: both surfaces filled
// blue, then the two lines in white on the front surface (moved by the window's corner when not
// full screen) and on the back one. The calls are seen through a recording mode 0, and the back
// surface's pixels are compared with the reference: blue with the two lines in the stock font.
TEST_F(CDimmPromptDrawnTest, PromptWithoutOverlayFillsAndDrawsOnBothSurfaces)
{
    // The disc and the archive are already there, so the prompt draws, looks once and ends.
    CreateDisc(2);
    ASSERT_TRUE(WriteArchive(ARCHIVE_ONDISC, "cd2:\\data\\ONDISC.bif"));
    Tessel().m_sDiscLine1 = "Insert disc";
    Tessel().m_sDiscBefore = "Disc ";
    Tessel().m_sDiscAfter = "please";
    Activate();
    const int nWidth = CVidMode::SCREENWIDTH;
    const int nHeight = CVidMode::SCREENHEIGHT;
    const int x1 = nWidth / 2 - 255;
    const int y1 = nHeight / 2 - 30;
    const int x2 = nWidth / 2 - 250;
    const int y2 = nHeight / 2;

    // The front surface is moved by the window's corner unless the application is full screen
    // (only the flag and the client rectangle are read).
    const struct {
        const char* szWhat;
        BYTE bFullScreen;
        int dx;
        int dy;
    } cases[] = {
        { "full screen", 1, 0, 0 },
        { "windowed", 0, 100, 50 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szWhat);
        Tessel().m_bFullScreen = c.bFullScreen;
        Tessel().m_rClient = { 100, 50, 100 + nWidth, 50 + nHeight };
        // Black first, so that the fill shows.
        m_pMode->FillSurface(CVIDOMN_SURFACE_BACK, RGB(0, 0, 0));
        m_pMode->ClearDrawingCalls();
        {
            // The prompt's waits between its looks return at once and are recorded.
            CWatchdog watchdog("the drawn disc prompt", 30);
            PlHookSleep(TRUE);
            EXPECT_EQ(Dimm().PromptForDisc(0x008, CString("data\\ONDISC.bif"), FALSE), 0x008);
            EXPECT_EQ(PlGetHookedSleeps(), std::vector<DWORD>(6, 200)); // one look: 6 checks of 200 ms
            PlHookSleep(FALSE);
            PlClearHookedSleeps();
        }

        char szLine[4][96];
        snprintf(szLine[0], sizeof(szLine[0]), "DrawTextGDI(1, Insert disc, %d, %d, 0xFFFFFF)", x1 + c.dx,
            y1 + c.dy);
        snprintf(szLine[1], sizeof(szLine[1]), "DrawTextGDI(1, Disc 2 please, %d, %d, 0xFFFFFF)", x2 + c.dx,
            y2 + c.dy);
        snprintf(szLine[2], sizeof(szLine[2]), "DrawTextGDI(0, Insert disc, %d, %d, 0xFFFFFF)", x1, y1);
        snprintf(szLine[3], sizeof(szLine[3]), "DrawTextGDI(0, Disc 2 please, %d, %d, 0xFFFFFF)", x2, y2);
        const std::vector<std::string> aOneDrawing = { "FillSurface(1, 0xFF0000)", "FillSurface(0, 0xFF0000)",
            szLine[0], szLine[1], szLine[2], szLine[3] };
        // Drawn when the prompt comes up and again on each look for the disc.
        const std::vector<std::string> aCalls = m_pMode->DrawingCalls();
        ASSERT_GE(aCalls.size(), 2 * aOneDrawing.size());
        ASSERT_EQ(aCalls.size() % aOneDrawing.size(), 0u);
        for (size_t i = 0; i < aCalls.size(); i++) {
            EXPECT_EQ(aCalls[i], aOneDrawing[i % aOneDrawing.size()]) << i;
        }

        // The back surface: blue, with the two lines in white in the context's stock font.
        WORD wBlue = 0;
        DWORD dwGreenMask = 0;
        const std::vector<std::vector<WORD>> aRows = ReadSurface16(CVIDOMN_SURFACE_BACK, wBlue, &dwGreenMask);
        ASSERT_EQ(aRows.size(), static_cast<size_t>(nHeight));
        EXPECT_NE(wBlue, 0);
        const VidRef::Display display(dwGreenMask == 0x07E0 ? EVidFormat::RGB565 : EVidFormat::RGB555);
        VidRef::Image expected(nWidth, nHeight, 2);
        expected.Fill(display.Convert(RGB(0, 0, 255)));
        VidRef::GdiTextOut(
            expected, display, VidRef::GdiFont { 16 }, x1, y1, U"Insert disc", 0xFFFFFF, nullptr);
        VidRef::GdiTextOut(
            expected, display, VidRef::GdiFont { 16 }, x2, y2, U"Disc 2 please", 0xFFFFFF, nullptr);
        VidRef::Image actual(nWidth, nHeight, 2);
        for (size_t y = 0; y < aRows.size(); y++) {
            for (size_t x = 0; x < aRows[y].size() && x < static_cast<size_t>(nWidth); x++) {
                actual.Set(static_cast<int>(x), static_cast<int>(y), aRows[y][x]);
            }
        }
        EXPECT_EQ("", VidRef::CompareImages(expected, actual, display, "discprompt", nullptr));

        // No overlay, and the state is cleared.
        EXPECT_TRUE(Tessel().GetDiscPromptCalls().empty());
        EXPECT_EQ(Dimm().m_bDiscPrompt.load(), 0);
    }
}

// Without a video mode the drawn prompt is an assertion naming the archive.
TEST_F(CDimmArchivesTest, PromptWithoutOverlayNeedsAVideoMode)
{
    const CForkDeathTests forkDeathTests;
    ASSERT_EQ(Tessel().GetCurrentVideoMode(), nullptr);
    CDeathLogFolder logs("TAVREL_DIMM_PROMPT_DEATH_DIR");
    EXPECT_EXIT(
        {
            logs.OpenLogs();
            PlSetMessageBoxHook(CountMessageBox, nullptr);
            Dimm().PromptForDisc(0x008, CString("data\\ONDISC.bif"), FALSE);
            fprintf(stderr, "no assertion\n");
            _exit(0);
        },
        ::testing::KilledBySignal(SIGABRT), "");
    if (logs.IsParent()) {
        EXPECT_NE(logs.ErrorLog().find("File: CDimm_Archives.cpp"), std::string::npos) << logs.ErrorLog();
        EXPECT_NE(
            logs.ErrorLog().find("\n\nExp: g_pTessel->GetCurrentVideoMode() != NULL\n"), std::string::npos)
            << logs.ErrorLog();
        EXPECT_NE(logs.ErrorLog().find("Msg: Unable to Open BIF:data\\ONDISC.bif "), std::string::npos)
            << logs.ErrorLog();
    }
}

TEST_F(CDimmArchivesTest, ClosingTheWindowDuringThePromptShutsDownAndAborts)
{
    // The window's thread is started by the child, forked from this lone thread (under the thread
    // checker, whose own thread runs by now, the child starts the program afresh); the prompt's
    // waits between its checks for the exit return at once.
    const CForkDeathTests forkDeathTests;
    EXPECT_EXIT(
        {
            PlHookSleep(TRUE, [](DWORD) { std::this_thread::yield(); });
            s_pDyingApp = &Tessel();
            PlSetMessageBoxHook(CountMessageBox, nullptr);
            signal(SIGABRT, ReportOnAbort);
            // The window procedure's part: the window closes while the prompt is up.
            std::thread window([this] {
                if (DimmArchivesWaitFor([this] { return Dimm().m_bDiscPrompt.load() != 0; })) {
                    Dimm().m_bExitRequested = TRUE;
                }
            });
            window.detach();
            Dimm().PromptForDisc(0x008, CString("data\\ONDISC.bif"), TRUE);
            fprintf(stderr, "the prompt returned\n");
            _exit(0);
        },
        ::testing::KilledBySignal(SIGABRT), "ShutDown calls 1, message boxes 0");
}

TEST_F(CDimmArchivesTest, AMainThreadRenderingAndDemandingDoesNotDeadlockThePrompt)
{
    // A worker demands a resource of the missing ONDISC archive and prompts for disc 2. The main
    // thread (this one, which built the application) is rendering and then demands the same
    // resource, so it blocks behind the prompt without ever ending its frame. The prompt's wait
    // for the frame gives up, the disc arrives, and both demands get the bytes.
    //
    // The prompt runs in the test's time: the worker's sleeps return at once and move the
    // engine's clock on by what they asked for, so the prompt's second of waiting for the frame
    // passes without a real second. At its first wait between looks for the disc (the frame wait
    // is over) the worker waits until the main thread is blocked behind the prompt, and the disc
    // goes in.
    CWatchdog watchdog("the prompt with a rendering main thread", 60);
    CreateDisc(2);
    const CResRef name("ONDISC01");
    Tessel().m_bRendering = TRUE; // a frame is being drawn, and it ends only after the demand
    const DWORD dwStart = GetTickCount();
    const long nMainThread = syscall(SYS_gettid);
    std::atomic<bool> bMainDemanding { false };
    bool bInserted = false;
    bool bMainBlocked = false;
    DWORD dwGaveUpAfter = 0; // the engine's milliseconds from the start to the first look's wait
    std::vector<DWORD> aSleeps;
    std::vector<BYTE> aWorkerBytes;
    std::thread worker([&] {
        DWORD dwMoved = 0;
        PlHookSleep(TRUE, [&](DWORD nMilliseconds) {
            if (nMilliseconds != FRAME_POLL_MS && !bInserted) {
                dwGaveUpAfter = GetTickCount() - dwStart;
                bMainBlocked = WaitUntil([&] { return bMainDemanding && ThreadIsBlocked(nMainThread); });
                bInserted = true;
                WriteArchive(ARCHIVE_ONDISC, "cd2:\\data\\ONDISC.bif");
            }
            dwMoved += nMilliseconds;
            PlSetTickCountOffset(dwMoved);
        });
        CRes* pRes = Dimm().GetResObject(name, TYPE_2DA);
        if (pRes != nullptr) {
            const BYTE* pData = static_cast<const BYTE*>(pRes->Demand());
            if (pData != nullptr) {
                aWorkerBytes.assign(pData, pData + pRes->m_nResSizeActual);
            }
            pRes->Release();
            Dimm().ReleaseResObject(pRes);
        }
        aSleeps = PlGetHookedSleeps();
        PlHookSleep(FALSE);
        PlClearHookedSleeps();
    });
    EXPECT_TRUE(DimmArchivesWaitFor([this] { return Dimm().m_bDiscPrompt.load() != 0; }));

    bMainDemanding = true;
    CRes* pRes = Dimm().GetResObject(name, TYPE_2DA);
    EXPECT_NE(pRes, nullptr);
    std::vector<BYTE> aMainBytes;
    if (pRes != nullptr) {
        const BYTE* pData = static_cast<const BYTE*>(pRes->Demand());
        if (pData != nullptr) {
            aMainBytes.assign(pData, pData + pRes->m_nResSizeActual);
        }
        pRes->Release();
        Dimm().ReleaseResObject(pRes);
    }
    Tessel().m_bRendering = FALSE;
    worker.join();
    const DWORD dwElapsed = GetTickCount() - dwStart;
    PlSetTickCountOffset(0);

    const std::vector<BYTE> aExpected
        = CBiffFixture::Payload("ONDISC01", TYPE_2DA, ARCHIVE_VERSION, 0, ONDISC01_SIZE);
    EXPECT_EQ(aMainBytes, aExpected);
    EXPECT_EQ(aWorkerBytes, aExpected);
    EXPECT_EQ(Dimm().m_bDiscPrompt.load(), 0);
    EXPECT_TRUE(bInserted);
    EXPECT_TRUE(bMainBlocked) << "the main thread never blocked behind the prompt";
    // The prompt waited for the frame (polls of FRAME_POLL_MS), gave up after a second, then
    // found the disc.
    ASSERT_FALSE(aSleeps.empty());
    EXPECT_EQ(aSleeps.front(), FRAME_POLL_MS);
    EXPECT_GE(dwGaveUpAfter, 1000u);
    EXPECT_GE(dwElapsed, 1000u);
    const std::vector<CTestTessel::SDiscPromptCall> calls = Tessel().GetDiscPromptCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].bShow, TRUE);
    EXPECT_EQ(calls[1].bShow, FALSE);
}

} // namespace
