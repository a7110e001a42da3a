// Tests of the archive cache: the limit from the ini, the entries read at start-up in file-time
// order, eviction (both passes, multiplayer, open archives), re-recording, copies that do not
// fit, the disk as a limit, corrupt compressed archives, verification, names that would leave
// the cache folder, and progress.
//
// The install tree is a temporary folder with hd0 (holding cache\) and cd1. Cached copies of
// chosen sizes are sparse files, each beginning with a valid empty archive header, with their
// file times set through utimensat. The archive list is a small fake of the resource manager's;
// the test of archives opened during a copy uses the manager itself over a key file.
// The disk is "not a limit" unless a test injects what it has available.
#include "CResCache.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "AliasEntry.h"
#include "CBiffFile.h"
#include "CBiffFixture.h"
#include "CDimm.h"
#include "CKeyFixture.h"
#include "CTestTessel.h"
#include "TempDir.h"
#include "TsLog.h"
#include "stream/ByteOrder.h"
#include "win32/Ini.h"
#include "win32/MessageBox.h"

namespace {

const WORD RES_CACHE_TYPE_2DA = 1012;
// Decimal million, the unit of the CacheSize key, so that three copies of 50 * MB fill a limit of
// "150" to the last byte.
const LONGLONG MB = 1000000;

// Answers OK at once, so that a test never waits for somebody to close a box.
int ResCacheMessageBoxOk(void*, LPCSTR, LPCSTR, UINT)
{
    return IDOK;
}

// The resource manager's archive list as the cache sees it.
class CFakeArchives : public CResCacheArchives {
public:
    int GetBiffCount() override { return static_cast<int>(m_aNames.size()); }
    // An index outside the list gives FALSE and leaves sName as it was. With the eight names from
    // SetUp, index 9 is such a case.
    BOOL GetBiffName(int nIndex, CString& sName) override
    {
        if (nIndex < 0 || nIndex >= GetBiffCount()) {
            return FALSE;
        }
        sName = m_aNames[nIndex].c_str();
        return TRUE;
    }
    // The count check keeps operator[] from adding an entry for an archive without a set size;
    // such an archive has size 0.
    DWORD GetBiffSize(int nIndex) override { return m_mapSizes.count(nIndex) ? m_mapSizes[nIndex] : 0; }
    // Changes bit 0x200 and leaves the others alone, so the tests can check that 0x204 becomes
    // 0x004 and nothing else.
    void SetBiffInDirectories(int nIndex, BOOL bIn) override
    {
        if (bIn) {
            m_mapFlags[nIndex] |= 0x200;
        } else {
            m_mapFlags[nIndex] &= ~0x200;
        }
    }
    BOOL IsDirectoryListed(const CString&) override { return m_bListed; }
    // A folder that was added is listed from then on. With m_bAddable FALSE it stays unlisted,
    // which is how a test makes Init fail.
    BOOL AddDirectory(const CString&) override
    {
        if (m_bAddable) {
            m_bListed = TRUE;
        }
        return m_bAddable;
    }
    // Archives in m_setInUse count as open, so eviction must pass over them.
    BOOL IsBiffInUse(int nIndex) override { return m_setInUse.count(nIndex) != 0; }

    std::vector<std::string> m_aNames;
    std::map<int, DWORD> m_mapSizes;
    std::map<int, WORD> m_mapFlags;
    std::set<int> m_setInUse;
    BOOL m_bListed = TRUE;
    BOOL m_bAddable = TRUE;
};

class CResCacheTest : public ::testing::Test {
protected:
    // The order matters: AddAlias works through g_pTessel, which is null until the application has
    // been made, and the aliases point into folders made below it.
    void SetUp() override
    {
        m_sDir = m_dir.Path();
        g_pTessel = nullptr;
        g_bLoggingOn = 0;
        PlSetMessageBoxHook(ResCacheMessageBoxOk, nullptr);
        m_pApp = std::make_unique<CTestTessel>(m_sDir.c_str());
        // Cleared again after the application is made, so that a test starts without logging;
        // those that read the log call StartLog.
        g_bLoggingOn = 0;
        AddAlias("hd0:", "hd0");
        AddAlias("cd1:", "cd1");
        ASSERT_EQ(mkdir((m_sDir + "/hd0").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((m_sDir + "/hd0/cache").c_str(), 0755), 0);
        // mkdir makes one level at a time, so parents come first. MakeSparse creates files but no
        // folders and would fail without data.
        ASSERT_EQ(mkdir((m_sDir + "/hd0/cache/data").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((m_sDir + "/cd1").c_str(), 0755), 0);
        // Archive i is data\Ai.bif, the name that CachePath(i) builds for the host. Every archive
        // starts with 0x200 set, so Init has to clear it where there is no copy, not just set it
        // where there is one.
        for (int i = 0; i < 8; i++) {
            m_archives.m_aNames.push_back("data\\A" + std::to_string(i) + ".bif");
            m_archives.m_mapFlags[i] = 0x004 | 0x200;
        }
        m_pCache = std::make_unique<CResCache>();
        m_pCache->SetArchives(&m_archives);
        // Keeps the free space of the machine running the tests out of the results.
        m_pCache->SetTestDiskAvailable(CResCache::DISK_UNKNOWN);
    }

    // The cache goes first, while the archive list and the application still exist. The log is
    // closed before the temporary folder that holds it is removed with the fixture.
    void TearDown() override
    {
        m_pCache.reset();
        LogClose();
        g_bLoggingOn = 0;
        m_pApp.reset();
        g_pTessel = nullptr;
        PlSetMessageBoxHook(nullptr, nullptr);
    }

    // A failed ASSERT in a helper such as this one leaves the helper only; the test that called it
    // carries on, marked as failed.
    void AddAlias(const char* szName, const char* szFolder)
    {
        const std::string sDefinition = std::string(szName) + "=" + m_sDir + "/" + szFolder;
        ASSERT_TRUE(g_pTessel->m_cAliases.AddIfValid(new AliasEntry(CString(sDefinition.c_str()))));
    }

    // Init reads the value, so call this before Init; a cache that is already set up keeps its
    // limit until the next one.
    void SetCacheSize(const char* szValue)
    {
        ASSERT_TRUE(WritePrivateProfileString("Config", "CacheSize", szValue, m_pApp->GetIniFileName()));
    }

    // Remembers how long the log is now, so that NewLog returns only what is written after this
    // call. Call it before NewLog.
    void StartLog()
    {
        g_bLoggingOn = 1;
        LogOpen();
        m_nLogStart = ReadHost(m_sDir + "/Tessel.log").size();
    }
    std::string NewLog() const { return ReadHost(m_sDir + "/Tessel.log").substr(m_nLogStart); }

    // The host path of the copy that the cache knows as hd0:\cache\data\A<n>.bif.
    std::string CachePath(int nArchive) const
    {
        return m_sDir + "/hd0/cache/data/A" + std::to_string(nArchive) + ".bif";
    }

    // A sparse copy of nSize bytes in the cache with file time nTime, starting with an empty archive.
    void MakeCopy(int nArchive, LONGLONG nSize, time_t nTime)
    {
        MakeSparse(CachePath(nArchive), nSize, nTime);
    }
    static void MakeSparse(const std::string& sPath, LONGLONG nSize, time_t nTime)
    {
        const int fd = open(sPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0) << sPath;
        // The bytes not listed are zero, which makes the archive an empty one.
        BYTE aHeader[20] = { 'B', 'I', 'F', 'F', 'V', '1', ' ', ' ' };
        aHeader[16] = 20; // the (empty) tables follow the header
        ASSERT_EQ(write(fd, aHeader, sizeof(aHeader)), 20);
        // Extends the file without writing data, so that copies of 100 MB and more take next to no
        // disk space. The size should be at least the 20 bytes of the header, or the header is
        // cut.
        ASSERT_EQ(ftruncate(fd, nSize), 0);
        close(fd);
        // Set last, because the write and the ftruncate above move the modification time to now.
        // Init orders the entries by this time.
        const struct timespec times[2] = { { nTime, 0 }, { nTime, 0 } };
        ASSERT_EQ(utimensat(AT_FDCWD, sPath.c_str(), times, 0), 0);
    }

    // A file that cannot be opened reads as an empty string, so a comparison with expected bytes
    // fails instead of stopping the test.
    static std::string ReadHost(const std::string& sPath)
    {
        std::string s;
        FILE* p = fopen(sPath.c_str(), "rb");
        if (p != nullptr) {
            char buffer[65536];
            size_t n;
            while ((n = fread(buffer, 1, sizeof(buffer), p)) > 0) {
                s.append(buffer, n);
            }
            fclose(p);
        }
        return s;
    }
    static bool Exists(const std::string& sPath) { return access(sPath.c_str(), F_OK) == 0; }

    // The archive numbers of the entries, newest first.
    std::vector<int> Entries()
    {
        std::vector<int> a;
        int nArchive = 0;
        // GetEntry returns FALSE past the last entry, which ends the loop. Null is passed for the
        // values not wanted.
        for (int i = 0; m_pCache->GetEntry(i, &nArchive, nullptr, nullptr); i++) {
            a.push_back(nArchive);
        }
        return a;
    }

    TempDir m_dir;
    std::string m_sDir;
    std::unique_ptr<CTestTessel> m_pApp;
    // Declared before m_pCache, which holds a pointer to it, so that it is also destroyed after
    // the cache.
    CFakeArchives m_archives;
    std::unique_ptr<CResCache> m_pCache;
    size_t m_nLogStart = 0;
};

// Values from 150 to 2147 are taken, with a thousands separator allowed; anything else gives 300
// million. The top value keeps the limit within an int: 2147 gives 2147000000, below 2147483647,
// while 2148 million would overflow.
TEST_F(CResCacheTest, LimitComesFromCacheSizeInMillionsOfBytes)
{
    struct Case {
        const char* szValue; // nullptr: no key
        int nLimit;
    } cases[] = {
        { "1,200", 1200000000 },
        { "100", 300000000 },
        { "5000", 300000000 },
        { "abc", 300000000 },
        { "", 300000000 },
        { nullptr, 300000000 },
        { "150", 150000000 },
        { "2147", 2147000000 },
        { "149", 300000000 },
        { "2148", 300000000 },
    };
    for (const Case& c : cases) {
        // A null value deletes the key. Without that, the "no key" case would still find the value
        // written by the case before it.
        WritePrivateProfileString("Config", "CacheSize", c.szValue, m_pApp->GetIniFileName());
        CResCache cache;
        cache.SetArchives(&m_archives);
        ASSERT_TRUE(cache.Init(CString()));
        EXPECT_EQ(cache.m_nCacheSize, c.nLimit) << (c.szValue ? c.szValue : "(none)");
        // The cache folder holds no copies here, so the whole limit is free.
        EXPECT_EQ(cache.m_nFreeBytes, c.nLimit) << (c.szValue ? c.szValue : "(none)");
        EXPECT_TRUE(cache.CacheInitialized());
    }
}

TEST_F(CResCacheTest, InitRecordsCopiesNewestFirstAndSetsTheirBitOnly)
{
    // The older copy is made first and has the lower number, so the expected order 3, 2 can only
    // come from sorting by file time.
    MakeCopy(2, 5000, 1000);
    MakeCopy(3, 7000, 2000);
    // A name that climbs out of the cache folder never has a copy, even when a file is there.
    m_archives.m_aNames[5] = "..\\A5.bif";
    MakeSparse(m_sDir + "/hd0/A5.bif", 100, 3000);
    // A leading backslash and a name with an alias of its own are refused like the climbing name.
    m_archives.m_aNames[6] = "\\data\\A6.bif";
    m_archives.m_aNames[7] = "cd1:\\A7.bif";
    MakeSparse(m_sDir + "/cd1/A7.bif", 100, 3000);

    ASSERT_TRUE(m_pCache->Init(CString()));
    EXPECT_EQ(Entries(), (std::vector<int> { 3, 2 }));
    LONGLONG nTime = 0;
    DWORD nSize = 0;
    ASSERT_TRUE(m_pCache->GetEntry(0, nullptr, &nTime, &nSize));
    EXPECT_EQ(nTime, 2000);
    EXPECT_EQ(nSize, 7000u);
    // 5000 + 7000 bytes are taken off the limit; the files outside the folder cost nothing.
    EXPECT_EQ(m_pCache->m_nFreeBytes, 300000000 - 12000);
    for (int i = 0; i < 8; i++) {
        EXPECT_EQ(m_archives.m_mapFlags[i], (i == 2 || i == 3) ? 0x204 : 0x004) << i;
    }
    // Clear forgets the entries and the bits, not the files.
    m_pCache->Clear();
    EXPECT_TRUE(Entries().empty());
    EXPECT_EQ(m_archives.m_mapFlags[3], 0x004);
    EXPECT_TRUE(Exists(CachePath(3)));
}

TEST_F(CResCacheTest, InitFailsWithoutAUsableFolderOrAnArchiveName)
{
    // Init needs the folder to be listed already or to be addable; with both refused it must fail
    // and leave the cache uninitialized.
    m_archives.m_bListed = FALSE;
    m_archives.m_bAddable = FALSE;
    EXPECT_FALSE(m_pCache->Init(CString()));
    EXPECT_FALSE(m_pCache->CacheInitialized());

    m_archives.m_bAddable = TRUE;
    ASSERT_TRUE(m_pCache->Init(CString("hd0:\\cache\\")));
    EXPECT_TRUE(m_archives.m_bListed);
}

// Three copies of 50 million fill the limit of 150 million, so any need costs an entry. Without a
// touch the order is 2, 1, 0 and archive 0 goes; after Touch(0) it is 0, 2, 1 and archive 1 goes.
TEST_F(CResCacheTest, EvictsOldestFirstAndTouchMakesAnEntryNewest)
{
    SetCacheSize("150");
    struct Case {
        int nTouched; // -1: none
        std::vector<int> aKept;
    } cases[] = {
        { -1, { 2, 1 } }, // time 1 (archive 0) goes
        { 0, { 0, 2 } }, // archive 0 touched: time 2 (archive 1) goes
    };
    for (const Case& c : cases) {
        // Made anew for each case, because the case before has deleted one of the files and may
        // have changed a file time.
        for (int i = 0; i < 3; i++) {
            MakeCopy(i, 50 * MB, i + 1);
        }
        ASSERT_TRUE(m_pCache->Init(CString()));
        ASSERT_EQ(m_pCache->m_nFreeBytes, 0);
        if (c.nTouched >= 0) {
            m_pCache->Touch(c.nTouched);
            EXPECT_EQ(Entries().front(), c.nTouched);
        }
        // One eviction is enough: it frees 50000000 bytes for a need of 10000001, so the other two
        // must stay.
        m_pCache->MakeRoom(10000001);
        EXPECT_EQ(Entries(), c.aKept);
        EXPECT_EQ(m_pCache->m_nFreeBytes, 50 * MB);
        for (int i = 0; i < 3; i++) {
            const bool bKept = std::find(c.aKept.begin(), c.aKept.end(), i) != c.aKept.end();
            EXPECT_EQ(Exists(CachePath(i)), bKept) << i;
            EXPECT_EQ((m_archives.m_mapFlags[i] & 0x200) != 0, bKept) << i;
        }
    }

    // Recorded at the same time: the later record counts as older.
    m_pCache->Clear();
    MakeCopy(4, 1000, 5);
    MakeCopy(5, 1000, 5);
    // Both records carry time 5. The one recorded first stays ahead in the list, and eviction
    // takes from the far end, so archive 5 goes.
    m_pCache->UpdateEntry(4, 5, 1000);
    m_pCache->UpdateEntry(5, 5, 1000);
    EXPECT_EQ(Entries(), (std::vector<int> { 4, 5 }));
    // One byte more than is free forces exactly one eviction, since the entry removed gives back
    // 1000 bytes.
    m_pCache->MakeRoom(m_pCache->m_nFreeBytes + 1);
    EXPECT_EQ(Entries(), (std::vector<int> { 4 }));
}

TEST_F(CResCacheTest, MakeRoomPassesSessionsAndOpenArchives)
{
    SetCacheSize("150");
    // The first case starts with 150 - 145 = 5 million free and needs 8. The small copy C goes
    // although it is the newest, giving 13. In a session the same files lose the oldest, A, giving
    // 5 + 107 = 112. For the need of 40 with 35 free, A goes and leaves 135; if A is open, B goes
    // instead and 45 is enough to spare C.
    struct Case {
        const char* szName;
        LONGLONG aSizes[3]; // A, B, C (oldest first)
        BOOL bSession;
        int nInUse; // -1: none
        int nNeed;
        bool aKept[3];
        int nFree;
    } cases[] = {
        { "small first", { 107 * MB, 30 * MB, 8 * MB }, FALSE, -1, 8000000, { true, true, false }, 13000000 },
        { "multiplayer", { 107 * MB, 30 * MB, 8 * MB }, TRUE, -1, 8000000, { false, true, true }, 112000000 },
        { "big need", { 100 * MB, 10 * MB, 5 * MB }, FALSE, -1, 40000000, { false, true, true }, 135000000 },
        { "open archive", { 100 * MB, 10 * MB, 5 * MB }, FALSE, 0, 40000000, { true, false, true },
            45000000 },
    };
    StartLog();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        for (int i = 0; i < 3; i++) {
            MakeCopy(i, c.aSizes[i], 100 + i);
        }
        m_archives.m_setInUse.clear();
        if (c.nInUse >= 0) {
            m_archives.m_setInUse.insert(c.nInUse);
        }
        m_pApp->cNetwork.m_bSessionOpen = c.bSession;
        ASSERT_TRUE(m_pCache->Init(CString()));
        // The log grows through all the cases, so each one looks only at what was added after this
        // point.
        const size_t nLogBefore = NewLog().size();
        m_pCache->MakeRoom(c.nNeed);
        EXPECT_EQ(m_pCache->m_nFreeBytes, c.nFree);
        std::vector<int> aKept;
        // Runs from the newest copy to the oldest, to build the list in the order Entries returns.
        for (int i = 2; i >= 0; i--) {
            EXPECT_EQ(Exists(CachePath(i)), c.aKept[i]) << i;
            if (c.aKept[i]) {
                aKept.push_back(i);
            }
        }
        EXPECT_EQ(Entries(), aKept);
        const std::string sLog = NewLog().substr(nLogBefore);
        // Compared with nInUse == 0 so that the message is required when the open archive is tried
        // and forbidden in the other cases.
        EXPECT_EQ(
            sLog.find(CachePath(0) + " :REMOVE FROM CACHE FAILED\n") != std::string::npos, c.nInUse == 0)
            << sLog;
        for (int i = 0; i < 3; i++) {
            unlink(CachePath(i).c_str());
        }
    }
    m_pApp->cNetwork.m_bSessionOpen = FALSE;
}

// A second record for the same archive replaces the first: going from 5000 to 6000 bytes takes
// 1000 more off the free bytes, not another 6000.
TEST_F(CResCacheTest, ReRecordingChangesFreeBytesByTheDifference)
{
    ASSERT_TRUE(m_pCache->Init(CString()));
    const int nFree = m_pCache->m_nFreeBytes;
    // No file exists yet; the record goes by the time and size passed in.
    m_pCache->UpdateEntry(1, 10, 5000);
    EXPECT_EQ(m_pCache->m_nFreeBytes, nFree - 5000);
    MakeCopy(1, 6000, 20);
    m_pCache->UpdateEntry(1, 20, 6000);
    EXPECT_EQ(m_pCache->m_nFreeBytes, nFree - 6000);
    EXPECT_EQ(m_pCache->m_nEntries, 1);
    // A need of 0 empties the cache, even though nearly the whole limit is free.
    m_pCache->MakeRoom(0);
    EXPECT_EQ(m_pCache->m_nFreeBytes, nFree);
    EXPECT_EQ(m_pCache->m_nEntries, 0);
    EXPECT_FALSE(Exists(CachePath(1)));
}

TEST_F(CResCacheTest, CopiesThatDoNotFit)
{
    SetCacheSize("150");
    StartLog();
    // Above the limit: never copied.
    MakeSparse(m_sDir + "/cd1/BIG.bif", 150 * MB + 1, 1);
    ASSERT_TRUE(m_pCache->Init(CString()));
    EXPECT_FALSE(m_pCache->CopyAndInflate(1, "cd1:\\BIG.bif", "hd0:\\cache\\data\\A1.bif"));
    EXPECT_NE(NewLog().find("cd1:\\BIG.bif: Cache too small:File too big\n"), std::string::npos) << NewLog();
    EXPECT_FALSE(Exists(CachePath(1)));

    // One open entry leaves 1,000 bytes: the limit is raised by the shortfall.
    CBiffFixture plain;
    // 20 bytes of header and 16 for the one table entry are taken off, so that the whole archive
    // is 3000 bytes.
    plain.AddFile("PLAIN", RES_CACHE_TYPE_2DA, 3000 - 20 - 16);
    const std::vector<BYTE> aPlain = plain.Build();
    ASSERT_EQ(aPlain.size(), 3000u);
    ASSERT_TRUE(CBiffFixture::WriteFile(m_sDir + "/cd1/PLAIN.bif", aPlain));
    MakeCopy(0, 149999000, 1);
    // The only entry is open and cannot be evicted, so room can come only from raising the limit.
    m_archives.m_setInUse.insert(0);
    ASSERT_TRUE(m_pCache->Init(CString()));
    EXPECT_EQ(m_pCache->m_nFreeBytes, 1000);
    EXPECT_TRUE(m_pCache->CopyAndInflate(1, "cd1:\\PLAIN.bif", "hd0:\\cache\\data\\A1.bif"));
    // 3000 bytes are needed and 1000 are free: the shortfall of 2000 is added to 150000000, and
    // the copy then uses up all that is free.
    EXPECT_EQ(m_pCache->m_nCacheSize, 150002000);
    EXPECT_EQ(m_pCache->m_nFreeBytes, 0);
    EXPECT_EQ(ReadHost(CachePath(1)), std::string(aPlain.begin(), aPlain.end()));
    EXPECT_EQ(Entries(), (std::vector<int> { 1, 0 }));
    EXPECT_TRUE(m_pCache->IsDiskSpaceSufficient());

    // The same with 8,000,000 bytes on the disk: the disk is the limit and the raise is undone.
    unlink(CachePath(1).c_str());
    // Init reads the folder again and goes back to the limit from the ini, so the raise of the
    // first copy is gone and 1000 bytes are free again.
    ASSERT_TRUE(m_pCache->Init(CString()));
    m_pCache->SetTestDiskAvailable(8000000);
    // 10000000 bytes of the disk are always held back: 8000000 - 10000000 = -2000000.
    EXPECT_EQ(m_pCache->GetFreeSpace(), -2000000);
    EXPECT_FALSE(m_pCache->IsDiskSpaceSufficient());
    EXPECT_FALSE(m_pCache->CopyAndInflate(1, "cd1:\\PLAIN.bif", "hd0:\\cache\\data\\A1.bif"));
    EXPECT_NE(NewLog().find("cd1:\\PLAIN.bif: Cache too small:Unable to removed enough entries\n"),
        std::string::npos);
    // The failed copy must leave limit and free bytes as they were before it, or each failure
    // would let the cache grow.
    EXPECT_EQ(m_pCache->m_nCacheSize, 150000000);
    EXPECT_EQ(m_pCache->m_nFreeBytes, 1000);
    EXPECT_FALSE(Exists(CachePath(1)));
}

// The answer is the smaller of the free bytes and the disk space less 10000000. With 200000000
// available that is 190000000; with nothing available it is negative. 0x7FFFFFFF less the reserve
// is still above 300000000, so the free bytes decide.
TEST_F(CResCacheTest, FreeSpaceFromTheDisk)
{
    ASSERT_TRUE(m_pCache->Init(CString()));
    struct Case {
        LONGLONG nAvailable;
        int nFree;
    } cases[] = {
        { 0x80000000LL, 300000000 }, // 2 GiB or more: not a limit
        { 0x7FFFFFFFLL, 300000000 },
        { 200000000, 190000000 },
        { 10000000, 0 },
        { 0, -10000000 },
        { CResCache::DISK_UNKNOWN, 300000000 },
    };
    for (const Case& c : cases) {
        m_pCache->SetTestDiskAvailable(c.nAvailable);
        EXPECT_EQ(m_pCache->GetFreeSpace(), c.nFree) << c.nAvailable;
        // Sufficient means that the disk does not push the answer below the cache's own free
        // bytes.
        EXPECT_EQ(m_pCache->IsDiskSpaceSufficient(), c.nFree == 300000000) << c.nAvailable;
    }
    // The real disk answers something no larger than the free bytes.
    m_pCache->SetTestDiskAvailable(CResCache::DISK_QUERY);
    EXPECT_LE(m_pCache->GetFreeSpace(), 300000000);
}

// The block starts of a compressed archive.
std::vector<size_t> BlockStarts(const std::vector<BYTE>& a)
{
    std::vector<size_t> aStarts;
    // The file header takes 12 bytes. Each block has its inflated size, its compressed size at
    // offset 4 and then the data, so a block at 12 with 100 compressed bytes is followed by one at
    // 120. The loop stops where no whole block header is left.
    for (size_t at = 12; at + 8 <= a.size(); at += 8 + ReadUint32LE(a.data() + at + 4)) {
        aStarts.push_back(at);
    }
    return aStarts;
}

// Writes low byte first, as ReadUint32LE reads. It overwrites and never extends, so the four bytes
// must already be there.
void PutUint32(std::vector<BYTE>& a, size_t at, DWORD v)
{
    for (int i = 0; i < 4; i++) {
        a[at + i] = static_cast<BYTE>(v >> (8 * i));
    }
}

TEST_F(CResCacheTest, CompressedCopiesInflateOrFailWithoutALeftover)
{
    CBiffFixture fixture;
    fixture.AddFile("ONE", RES_CACHE_TYPE_2DA, 10000);
    fixture.AddFile("TWO", RES_CACHE_TYPE_2DA, 20000);
    const std::vector<BYTE> aBiff = fixture.Build();
    const std::vector<BYTE> aGood = CBiffFixture::Compress(aBiff, 8192);
    ASSERT_FALSE(aGood.empty());
    const std::vector<size_t> aStarts = BlockStarts(aGood);
    // The cases damage block 2 and need it to be neither the first nor the last.
    ASSERT_GE(aStarts.size(), 3u);

    struct Case {
        const char* szName;
        std::vector<BYTE> aBytes;
    };
    std::vector<Case> cases;
    cases.push_back({ "good", aGood });
    {
        std::vector<BYTE> a = aGood;
        // Starts 8 bytes into the block, past its two sizes, so the sizes stay right and only
        // inflating can find the damage.
        for (size_t i = 0; i < 16; i++) {
            a[aStarts[1] + 8 + i] ^= 0x5A;
        }
        cases.push_back({ "bad zlib bytes in block 2", a });
    }
    {
        std::vector<BYTE> a = aGood;
        // The first field of a block is its inflated size; here it claims one byte more than the
        // whole archive has.
        PutUint32(a, aStarts[0], static_cast<DWORD>(aBiff.size()) + 1);
        cases.push_back({ "block larger than the header total", a });
    }
    {
        std::vector<BYTE> a = aGood;
        // The length of the whole file, counted from the last block, is bound to run past the end.
        PutUint32(a, aStarts.back() + 4, static_cast<DWORD>(a.size()));
        cases.push_back({ "compressed size past the end", a });
    }
    {
        std::vector<BYTE> a = aGood;
        // Offset 8 of the file header holds the inflated total. All the blocks are good here, so
        // the lack of 100 bytes shows only after the last one.
        PutUint32(a, 8, static_cast<DWORD>(aBiff.size()) + 100);
        cases.push_back({ "blocks short of the header size", a });
    }
    {
        std::vector<BYTE> a = aGood;
        // The data still inflates, but to one byte more than the block states.
        PutUint32(a, aStarts[0], ReadUint32LE(a.data() + aStarts[0]) - 1);
        cases.push_back({ "block inflating to another length", a });
    }
    {
        // Keeps the first block whole and 5 of the 8 header bytes of the second, so the copy has
        // already written output when it fails.
        std::vector<BYTE> a(aGood.begin(), aGood.begin() + aStarts[1] + 5);
        cases.push_back({ "truncated block header", a });
    }

    StartLog();
    ASSERT_TRUE(m_pCache->Init(CString()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        const bool bGood = std::string(c.szName) == "good";
        ASSERT_TRUE(CBiffFixture::WriteFile(m_sDir + "/cd1/Z.bif", c.aBytes));
        m_pApp->m_cProgressBar.m_nActionProgress = 0;
        const size_t nLogBefore = NewLog().size();
        EXPECT_EQ(
            m_pCache->CopyAndInflate(2, "cd1:\\Z.bif", "hd0:\\cache\\data\\A2.bif"), bGood ? TRUE : FALSE);
        // Progress reaches the bytes to consume either way.
        EXPECT_EQ(m_pApp->m_cProgressBar.m_nActionProgress, static_cast<LONG>(c.aBytes.size() - 12));
        const std::string sLog = NewLog().substr(nLogBefore);
        if (bGood) {
            EXPECT_EQ(ReadHost(CachePath(2)), std::string(aBiff.begin(), aBiff.end()));
            EXPECT_NE(sLog.find("hd0:\\cache\\data\\A2.bif: Cached\n"), std::string::npos) << sLog;
            DWORD nSize = 0;
            int nArchive = -1;
            ASSERT_TRUE(m_pCache->GetEntry(0, &nArchive, nullptr, &nSize));
            EXPECT_EQ(nArchive, 2);
            EXPECT_EQ(nSize, aBiff.size());
            EXPECT_EQ(m_archives.m_mapFlags[2] & 0x200, 0x200);
            // Entry and file are both removed, because the failing cases that follow expect no
            // entry and no file.
            m_pCache->Clear();
            unlink(CachePath(2).c_str());
        } else {
            EXPECT_FALSE(Exists(CachePath(2)));
            EXPECT_NE(sLog.find("hd0:\\cache\\data\\A2.bif: Copy Failed\n"), std::string::npos) << sLog;
            EXPECT_TRUE(Entries().empty());
        }
    }
}

TEST_F(CResCacheTest, PlainCopyCountsProgressByTheByte)
{
    CBiffFixture fixture;
    fixture.AddFile("ONE", RES_CACHE_TYPE_2DA, 200000);
    const std::vector<BYTE> aBiff = fixture.Build();
    ASSERT_TRUE(CBiffFixture::WriteFile(m_sDir + "/cd1/P.bif", aBiff));
    ASSERT_TRUE(m_pCache->Init(CString()));
    // A start other than 0 shows that the copy adds to the progress and does not set it.
    m_pApp->m_cProgressBar.m_nActionProgress = 7;
    EXPECT_TRUE(m_pCache->CopyAndInflate(3, "cd1:\\P.bif", "hd0:\\cache\\data\\A3.bif"));
    // A plain copy counts every byte of the file, header included, unlike a compressed one.
    EXPECT_EQ(m_pApp->m_cProgressBar.m_nActionProgress, static_cast<LONG>(7 + aBiff.size()));
    EXPECT_EQ(ReadHost(CachePath(3)), std::string(aBiff.begin(), aBiff.end()));
    EXPECT_EQ(m_pCache->m_nFreeBytes, 300000000 - static_cast<int>(aBiff.size()));

    // A missing source or a source shorter than 12 bytes copies nothing.
    EXPECT_FALSE(m_pCache->CopyAndInflate(4, "cd1:\\NONE.bif", "hd0:\\cache\\data\\A4.bif"));
    // 11 bytes is one short of the smallest source that is looked at.
    ASSERT_TRUE(CBiffFixture::WriteFile(m_sDir + "/cd1/S.bif", std::vector<BYTE>(11, 'x')));
    EXPECT_FALSE(m_pCache->CopyAndInflate(4, "cd1:\\S.bif", "hd0:\\cache\\data\\A4.bif"));
    EXPECT_FALSE(Exists(CachePath(4)));
}

TEST_F(CResCacheTest, VerifyArchiveDropsCopiesOfTheWrongSize)
{
    MakeCopy(1, 5000, 10);
    MakeCopy(2, 7000, 20);
    // The sizes the archive list expects: archive 1 matches its copy, archive 2 has a copy of 7000
    // bytes where 6000 are expected.
    m_archives.m_mapSizes[1] = 5000;
    m_archives.m_mapSizes[2] = 6000;
    ASSERT_TRUE(m_pCache->Init(CString()));
    const int nFree = m_pCache->m_nFreeBytes;

    EXPECT_TRUE(m_pCache->VerifyArchive(0x00000000)); // no copy
    // The archive number is in the bits from 20 up: 0x00100004 is archive 1, and the low bits do
    // not matter.
    EXPECT_TRUE(m_pCache->VerifyArchive(0x00100004)); // the right size: kept
    EXPECT_TRUE(Exists(CachePath(1)));
    // TRUE does not mean that a copy is left: a copy of the wrong size is removed and the call
    // still succeeds.
    EXPECT_TRUE(m_pCache->VerifyArchive(0x00200000)); // the wrong size: removed
    EXPECT_FALSE(Exists(CachePath(2)));
    EXPECT_EQ(Entries(), (std::vector<int> { 1 }));
    EXPECT_EQ(m_pCache->m_nFreeBytes, nFree + 7000);
    EXPECT_EQ(m_archives.m_mapFlags[2] & 0x200, 0);

    EXPECT_FALSE(m_pCache->VerifyArchive(0x00900000)); // no such archive
    // With the folder unlisted the call fails even for archive 1, whose copy has the right size.
    m_archives.m_bListed = FALSE;
    EXPECT_FALSE(m_pCache->VerifyArchive(0x00100000));
}

TEST_F(CResCacheTest, NamesLeavingTheCacheFolderAreNeverTouched)
{
    ASSERT_TRUE(m_pCache->Init(CString()));
    // Files at the places those names would reach.
    const struct {
        const char* szName;
        std::string sReached;
    } cases[] = {
        { "..\\A0.bif", m_sDir + "/hd0/A0.bif" },
        { "data\\..\\..\\A0.bif", m_sDir + "/hd0/A0.bif" },
        { "\\A0.bif", m_sDir + "/hd0/cache/A0.bif" },
        { "cd1:\\A0.bif", m_sDir + "/cd1/A0.bif" },
        { "data/../../A0.bif", m_sDir + "/hd0/A0.bif" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        m_archives.m_aNames[0] = c.szName;
        // The expected size differs from the 100 bytes of the file, so a VerifyArchive that
        // followed the name would delete it.
        m_archives.m_mapSizes[0] = 1;
        MakeSparse(c.sReached, 100, 1);
        // If the name were followed, Touch would change the file time and RemoveFile would delete
        // the file; the stat below checks for both.
        m_pCache->Touch(0);
        EXPECT_FALSE(m_pCache->RemoveFile(0));
        EXPECT_FALSE(m_pCache->VerifyArchive(0));
        EXPECT_TRUE(Entries().empty());
        struct stat st;
        ASSERT_EQ(stat(c.sReached.c_str(), &st), 0);
        EXPECT_EQ(st.st_mtime, 1);
    }
}

TEST_F(CResCacheTest, ArchivesAreNotOpenedWhileTheCacheCopies)
{
    CBiffFixture fixture;
    fixture.AddFile("ONE", RES_CACHE_TYPE_2DA, 100);
    ASSERT_TRUE(CBiffFixture::WriteFile(m_sDir + "/hd0/data/HD.bif", fixture.Build()));
    // The manager's key lists the archive on the hard disk.
    CKeyFixture key;
    ASSERT_EQ(key.AddArchive("data\\HD.bif", 0, 0x001), 0u) << key.GetError();
    ASSERT_TRUE(key.AddResource("ONE", RES_CACHE_TYPE_2DA, 0x00000000)) << key.GetError();
    const std::vector<BYTE> aKey = key.Build();
    ASSERT_FALSE(aKey.empty()) << key.GetError();
    ASSERT_TRUE(CBiffFixture::WriteFile(m_sDir + "/Tessel.key", aKey));
    // The manager has a cache of its own, which the disk setting made in SetUp does not reach.
    g_pTessel->cDimm.m_cResCache.SetTestDiskAvailable(CResCache::DISK_UNKNOWN);
    ASSERT_TRUE(g_pTessel->cDimm.LoadKeyFile());
    CBiffFile biff;
    // Index 0 is the archive that AddArchive numbered 0 in the key.
    biff.m_nIndex = 0;

    CResCache& cache = g_pTessel->cDimm.m_cResCache;
    // Set by hand to stand for a copy in progress, which keeps the test free of the timing of a
    // real one.
    cache.m_bBusy = TRUE;
    std::atomic<bool> bAcquired { false };
    // Acquire waits while the cache is busy, and the flag is cleared on this thread, so calling it
    // here would never return.
    std::thread user([&] {
        biff.Acquire();
        bAcquired = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_FALSE(bAcquired);
    EXPECT_FALSE(biff.m_bOpen);
    cache.m_bBusy = FALSE;
    // Joined before the members are checked, so that Acquire has finished and its writes are
    // visible here.
    user.join();
    EXPECT_TRUE(biff.m_bOpen);
    EXPECT_EQ(biff.m_nUsers, 1u);
    // Gives back the one use taken by the thread before the key table is released.
    biff.Release();
    g_pTessel->cDimm.ReleaseKeyTable();
}

} // namespace
