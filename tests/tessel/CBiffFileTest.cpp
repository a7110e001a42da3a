// Tests of the archive files: tables, reads of files and tiles, refused tables, users, names,
// the size a cache copy would take, reads beside a caller of m_file, reads racing a close, the
// stop on a compressed archive, and copies into the archive cache (claim, copy, refresh, refusals).
//
// Archives are built by CBiffFixture in a temporary install tree (hd0 and one disc folder, cd1)
// and listed in a key file (CKeyFixture) that the resource manager loads; it locates the
// archives and initialises the archive cache (hd0:\cache\) over them. The disk is not a limit.
// Archives that are nowhere, or whose file is missing, answer their location themselves
// (CPlacedBiff): the manager would ask for a disc and wait. The death tests fork the process
// (CForkDeathTests): the child starts from the parent's state, in the parent's folder.
#include "CBiffFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "AliasEntry.h"
#include "CBiffFixture.h"
#include "CDimm.h"
#include "ForkDeathTests.h"
#include "CKeyFixture.h"
#include "CTestTessel.h"
#include "TempDir.h"
#include "TsLog.h"
#include "stream/ByteOrder.h"
#include "win32/MessageBox.h"

namespace {

// Archive numbers of the test's archive list.
enum : DWORD {
    ARCHIVE1 = 0, // data\ARCHIVE1.bif on hd0
    TILES = 1, // data\TILES.bif on hd0: tile sets only
    DISC13 = 3, // data\DISC13.bif on cd1 (flags cd1 | cd3)
    ZIPPED = 4, // data\ZIPPED.bif on cd1, compressed
    LEAD = 5, // \data\LEAD.bif on hd0
    SPARE = 6, // data\SPARE.bif on hd0, written by the test that uses it
};

const WORD TYPE_TIS = 1003;
const WORD BIFF_FILE_TYPE_ITM = 1005;
const WORD BIFF_FILE_TYPE_2DA = 1012;

// The files of ARCHIVE1, by index.
struct SFile {
    const char* szName;
    WORD nType;
    DWORD nSize;
};
const SFile s_aArchive1[] = {
    { "EMPTY", BIFF_FILE_TYPE_2DA, 0 },
    { "TWO", BIFF_FILE_TYPE_2DA, 2 },
    { "THREE", BIFF_FILE_TYPE_2DA, 3 },
    { "SIXHUND", BIFF_FILE_TYPE_2DA, 600 },
    { "SWORD01", BIFF_FILE_TYPE_ITM, 1000 },
    { "BIG", BIFF_FILE_TYPE_2DA, 400000 },
};
const DWORD FILE_600 = 3;
const DWORD FILE_BIG = 5;

// The tile sets of TILES: (name, tiles, tile size).
struct STileSet {
    const char* szName;
    DWORD nTiles;
    DWORD nTileSize;
};
const STileSet s_aTiles[] = { { "TSONE", 4, 5120 }, { "TSTWO", 6, 5120 }, { "TSTHREE", 2, 1000 } };

// Locator of file i, and of tile i of tile set t (the archive bits play no part inside an archive).
DWORD FileLocator(DWORD nArchive, DWORD i)
{
    return (nArchive << 20) | i;
}
DWORD TileLocator(DWORD nArchive, DWORD t, DWORD i)
{
    return (nArchive << 20) | (t << 14) | i;
}

std::vector<BYTE> FilePayload(const SFile& f, DWORD nStart, DWORD nSize)
{
    return CBiffFixture::Payload(f.szName, f.nType, 1, nStart, nSize);
}

int MessageBoxOk(void*, LPCSTR, LPCSTR, UINT)
{
    return IDOK;
}

// The archives of the test's key file: (name, location flags), by number. SPARE's name and flags
// change in some tests (SetSpare), which write the key again and have the manager reload it.
struct SArchive {
    const char* szName;
    WORD wFlags;
};
const SArchive s_aArchives[] = {
    { "data\\ARCHIVE1.bif", 0x001 },
    { "data\\TILES.bif", 0x001 },
    { "data\\ONDISC.bif", 0x008 },
    { "data\\DISC13.bif", 0x004 | 0x010 },
    { "data\\ZIPPED.bif", 0x004 },
    { "\\data\\LEAD.bif", 0x001 },
    { "data\\SPARE.bif", 0x001 },
};

// An archive object that answers its location itself, as a subclass may: nowhere (FindArchive
// FALSE), or a fixed path taken as found on the hard disk whether or not a file is there. The
// resource manager asks for the disc of an archive it finds nowhere and waits until it comes, so
// archives that are nowhere, or whose file is missing, are tested through this object.
class CPlacedBiff : public CBiffFile {
public:
    explicit CPlacedBiff(DWORD nIndex, std::string sPath = std::string())
        : m_sPath(std::move(sPath))
    {
        m_nIndex = nIndex;
    }

protected:
    BOOL FindArchive(CString& sPath, WORD* pLocation) override
    {
        *pLocation = 0;
        if (m_sPath.empty()) {
            return FALSE;
        }
        sPath = m_sPath.c_str();
        *pLocation = 0x001;
        return TRUE;
    }

private:
    std::string m_sPath;
};

class CBiffFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pDir = std::make_unique<TempDir>();
        m_sDir = m_pDir->Path();
        g_pTessel = nullptr;
        g_bLoggingOn = 0;
        CTessel::FRAME_RATE = 30;
        PlSetMessageBoxHook(MessageBoxOk, nullptr);
        m_pApp = std::make_unique<CTestTessel>(m_sDir.c_str());
        g_bLoggingOn = 0;
        AddAlias("hd0:", "hd0");
        AddAlias("cd1:", "cd1");

        CDimm& dimm = g_pTessel->cDimm;

        CBiffFixture archive1;
        for (const SFile& f : s_aArchive1) {
            archive1.AddFile(f.szName, f.nType, f.nSize);
        }
        m_aArchive1 = archive1.Build();
        ASSERT_FALSE(m_aArchive1.empty()) << archive1.GetError();
        ASSERT_TRUE(CBiffFixture::WriteFile(m_sDir + "/hd0/data/ARCHIVE1.bif", m_aArchive1));

        CBiffFixture tiles;
        for (const STileSet& t : s_aTiles) {
            tiles.AddTileSet(t.szName, TYPE_TIS, t.nTileSize, t.nTiles);
        }
        m_aTiles = tiles.Build();
        ASSERT_FALSE(m_aTiles.empty()) << tiles.GetError();
        ASSERT_TRUE(CBiffFixture::WriteFile(m_sDir + "/hd0/data/TILES.bif", m_aTiles));

        CBiffFixture disc;
        disc.AddFile("ONCD", BIFF_FILE_TYPE_2DA, 3000);
        m_aDisc13 = disc.Build();
        ASSERT_TRUE(CBiffFixture::WriteFile(m_sDir + "/cd1/data/DISC13.bif", m_aDisc13));
        ASSERT_TRUE(CBiffFixture::WriteFile(m_sDir + "/hd0/data/LEAD.bif", m_aDisc13));

        m_aZipped = CBiffFixture::Compress(m_aArchive1, 8192);
        ASSERT_FALSE(m_aZipped.empty());
        ASSERT_TRUE(CBiffFixture::WriteFile(m_sDir + "/cd1/data/ZIPPED.bif", m_aZipped));

        // The manager reads the key (its archive list and one archive object per archive) and
        // initialises the archive cache over it.
        CResCache& cache = dimm.m_cResCache;
        cache.SetTestDiskAvailable(CResCache::DISK_UNKNOWN);
        m_sSpareName = s_aArchives[SPARE].szName;
        m_wSpareFlags = s_aArchives[SPARE].wFlags;
        ASSERT_NO_FATAL_FAILURE(LoadKey());
        ASSERT_TRUE(cache.CacheInitialized());
    }

    void TearDown() override
    {
        LogClose();
        g_bLoggingOn = 0;
        if (m_pApp != nullptr) {
            m_pApp->cDimm.ReleaseKeyTable();
        }
        m_pApp.reset();
        g_pTessel = nullptr;
        PlSetMessageBoxHook(nullptr, nullptr);
    }

    // Writes the key file (the archives above, SPARE as m_sSpareName / m_wSpareFlags, and one
    // resource) and has the manager load it, replacing what it had loaded.
    void LoadKey()
    {
        CKeyFixture key;
        for (DWORD i = 0; i < std::size(s_aArchives); i++) {
            const BOOL bSpare = i == SPARE;
            // The key holds drive bits only; the cache's 0x200 is set once loaded.
            const WORD wFlags = bSpare ? m_wSpareFlags : s_aArchives[i].wFlags;
            ASSERT_EQ(key.AddArchive(bSpare ? m_sSpareName.c_str() : s_aArchives[i].szName, 0,
                          static_cast<WORD>(wFlags & 0x1FF)),
                i)
                << key.GetError();
        }
        ASSERT_TRUE(key.AddResource("SWORD01", BIFF_FILE_TYPE_ITM, FileLocator(ARCHIVE1, 4)))
            << key.GetError();
        const std::vector<BYTE> aKey = key.Build();
        ASSERT_FALSE(aKey.empty()) << key.GetError();
        ASSERT_TRUE(CBiffFixture::WriteFile(m_sDir + "/Tessel.key", aKey));
        CDimm& dimm = g_pTessel->cDimm;
        dimm.ReleaseKeyTable();
        ASSERT_TRUE(dimm.LoadKeyFile());
        ASSERT_EQ(dimm.GetBiffCount(), static_cast<int>(std::size(s_aArchives)));
        if ((m_wSpareFlags & 0x200) != 0) {
            dimm.SetBiffInDirectories(SPARE, TRUE);
        }
    }

    // SPARE gets another name and other flags in the key.
    void SetSpare(const char* szName, WORD wFlags)
    {
        m_sSpareName = szName;
        m_wSpareFlags = wFlags;
        LoadKey();
    }

    // The manager's own archive object of an archive number.
    static CBiffFile& ManagerBiff(DWORD nArchive)
    {
        CBiffFile* pBiff = g_pTessel->cDimm.GetBiff(nArchive << 20);
        EXPECT_NE(pBiff, nullptr) << nArchive;
        return *pBiff;
    }

    void AddAlias(const char* szName, const char* szFolder)
    {
        const std::string sDefinition = std::string(szName) + "=" + m_sDir + "/" + szFolder;
        ASSERT_TRUE(g_pTessel->m_cAliases.AddIfValid(new AliasEntry(CString(sDefinition.c_str()))));
    }

    // The located path of an archive with its alias resolved, as the archive opens it.
    std::string Resolved(const char* szLocated) const
    {
        CString sResolved;
        EXPECT_TRUE(g_pTessel->m_cAliases.Resolve(CString(szLocated), sResolved));
        return std::string(static_cast<LPCSTR>(sResolved));
    }

    std::string ReadText(const char* szName) const
    {
        std::string sText;
        FILE* pFile = fopen((m_sDir + "/" + szName).c_str(), "rb");
        if (pFile != nullptr) {
            char buffer[4096];
            size_t n;
            while ((n = fread(buffer, 1, sizeof(buffer), pFile)) > 0) {
                sText.append(buffer, n);
            }
            fclose(pFile);
        }
        return sText;
    }

    // The archive numbers of the cache's entries, newest first.
    static std::vector<int> CacheEntries()
    {
        std::vector<int> a;
        int nArchive = 0;
        for (int i = 0; g_pTessel->cDimm.m_cResCache.GetEntry(i, &nArchive, nullptr, nullptr); i++) {
            a.push_back(nArchive);
        }
        return a;
    }

    // Every file and folder under the install tree's hd0, as host paths.
    std::vector<std::string> Hd0Tree() const
    {
        std::vector<std::string> a;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_sDir + "/hd0")) {
            a.push_back(entry.path().string());
        }
        std::sort(a.begin(), a.end());
        return a;
    }

    static std::vector<BYTE> ReadBytes(const std::string& sPath)
    {
        std::vector<BYTE> a;
        FILE* pFile = fopen(sPath.c_str(), "rb");
        if (pFile != nullptr) {
            BYTE buffer[65536];
            size_t n;
            while ((n = fread(buffer, 1, sizeof(buffer), pFile)) > 0) {
                a.insert(a.end(), buffer, buffer + n);
            }
            fclose(pFile);
        }
        return a;
    }

    static time_t MTime(const std::string& sPath)
    {
        struct stat st;
        return stat(sPath.c_str(), &st) == 0 ? st.st_mtime : static_cast<time_t>(-1);
    }

    static void SetMTime(const std::string& sPath, time_t nTime)
    {
        const struct timespec times[2] = { { nTime, 0 }, { nTime, 0 } };
        ASSERT_EQ(utimensat(AT_FDCWD, sPath.c_str(), times, 0), 0) << sPath;
    }

    std::string m_sSpareName;
    WORD m_wSpareFlags = 0;
    std::unique_ptr<TempDir> m_pDir;
    std::string m_sDir;
    std::unique_ptr<CTestTessel> m_pApp;
    std::vector<BYTE> m_aArchive1;
    std::vector<BYTE> m_aTiles;
    std::vector<BYTE> m_aDisc13;
    std::vector<BYTE> m_aZipped;
};

TEST_F(CBiffFileTest, ArchiveWithOnlyTileSetsServesTiles)
{
    CBiffFile biff;
    biff.m_nIndex = TILES;
    ASSERT_TRUE(biff.Open());
    EXPECT_TRUE(biff.m_bOpen);
    EXPECT_EQ(biff.m_pHeader->nFiles, 0u);
    EXPECT_EQ(biff.m_pHeader->nTilesets, 3u);
    EXPECT_EQ(biff.m_pFileEntries, nullptr);
    ASSERT_NE(biff.m_pTilesetEntries, nullptr);

    // The sixth tile of the second set lies at the set's offset + 5 × 5,120.
    std::vector<BYTE> aTile(5120, 0xCD);
    EXPECT_EQ(biff.Read(TileLocator(TILES, 2, 5), aTile.data(), 5120, 0), 5120u);
    const DWORD nAt = CBiffFixture::GetTileSetOffset(m_aTiles, 2) + 25600;
    EXPECT_TRUE(std::equal(aTile.begin(), aTile.end(), m_aTiles.begin() + nAt));
    EXPECT_EQ(aTile, CBiffFixture::Payload("TSTWO", TYPE_TIS, 1, 5 * 5120, 5120));

    EXPECT_EQ(biff.GetSize(0x0010C000), 1000u); // tile set 3, tile 0
    std::vector<BYTE> aSmall(1000);
    EXPECT_EQ(biff.Read(0x0010C001, aSmall.data(), 5000, 0), 1000u); // cut to one tile
    EXPECT_EQ(aSmall, CBiffFixture::Payload("TSTHREE", TYPE_TIS, 1, 1000, 1000));

    struct Case {
        DWORD nID;
        DWORD nRecords;
    } cases[] = {
        { TileLocator(TILES, 1, 0), 4 },
        { TileLocator(TILES, 2, 5), 6 },
        { TileLocator(TILES, 3, 1), 2 },
        { TileLocator(TILES, 4, 0), 0 },
        { TileLocator(TILES, 63, 0), 0 },
        { FileLocator(TILES, 0), 1 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(biff.GetRecordCount(c.nID), c.nRecords) << std::hex << c.nID;
    }

    // No such tile, no such set, no file at all.
    for (DWORD nID : { 0x00108006u, TileLocator(TILES, 4, 0), FileLocator(TILES, 0) }) {
        std::vector<BYTE> aNone(16, 0xCD);
        EXPECT_EQ(biff.Read(nID, aNone.data(), 16, 0), 0u) << std::hex << nID;
        EXPECT_EQ(biff.GetSize(nID), 0u) << std::hex << nID;
        EXPECT_EQ(aNone, std::vector<BYTE>(16, 0xCD)) << std::hex << nID;
    }
}

TEST_F(CBiffFileTest, ReadsFilesCutToTheirSize)
{
    CBiffFile biff;
    biff.m_nIndex = ARCHIVE1;
    ASSERT_TRUE(biff.Open());
    ASSERT_NE(biff.m_pFileEntries, nullptr);
    EXPECT_EQ(biff.m_pTilesetEntries, nullptr);
    for (DWORD i = 0; i < std::size(s_aArchive1); i++) {
        EXPECT_EQ(biff.GetSize(FileLocator(ARCHIVE1, i)), s_aArchive1[i].nSize) << i;
        EXPECT_EQ(biff.GetRecordCount(FileLocator(ARCHIVE1, i)), 1u) << i;
    }

    // (file, count, offset) → bytes read, landing at destination + offset.
    struct Case {
        DWORD nFile;
        DWORD nCount;
        DWORD nOffset;
        DWORD nRead;
    } cases[] = {
        { FILE_600, 1000, 0, 600 },
        { FILE_600, 600, 0, 600 },
        { FILE_600, 100, 500, 100 },
        { FILE_600, 1000, 500, 100 }, // never past the file, whatever the count
        { FILE_600, 10, 600, 0 },
        { FILE_600, 0, 0, 0 },
        { 0, 10, 0, 0 }, // an empty file
        { 1, 10, 0, 2 },
        { 4, 1000, 0, 1000 },
        { FILE_BIG, 310048, 0, 310048 }, // a large resource in two slices
        { FILE_BIG, 89952, 310048, 89952 },
        { static_cast<DWORD>(std::size(s_aArchive1)), 10, 0, 0 }, // index = count
        { 0x3FFF, 10, 0, 0 },
    };
    for (const Case& c : cases) {
        const DWORD nSize = c.nFile < std::size(s_aArchive1) ? s_aArchive1[c.nFile].nSize : 0;
        std::vector<BYTE> aBuffer(std::max<DWORD>(nSize, c.nOffset) + 64, 0xCD);
        const DWORD nRead = biff.Read(FileLocator(ARCHIVE1, c.nFile), aBuffer.data(), c.nCount, c.nOffset);
        ASSERT_EQ(nRead, c.nRead) << c.nFile << " " << c.nCount << " " << c.nOffset;
        std::vector<BYTE> aExpected(aBuffer.size(), 0xCD);
        if (nRead > 0) {
            const std::vector<BYTE> aPayload = FilePayload(s_aArchive1[c.nFile], c.nOffset, nRead);
            std::copy(aPayload.begin(), aPayload.end(), aExpected.begin() + c.nOffset);
        }
        EXPECT_EQ(aBuffer, aExpected) << c.nFile << " " << c.nCount << " " << c.nOffset;
    }

    BYTE by = 0;
    EXPECT_EQ(biff.Read(FileLocator(ARCHIVE1, 1), nullptr, 2, 0), 0u);
    EXPECT_TRUE(biff.Close());
    EXPECT_FALSE(biff.m_bOpen);
    EXPECT_EQ(biff.m_pHeader, nullptr);
    EXPECT_EQ(biff.Read(FileLocator(ARCHIVE1, 1), &by, 1, 0), 0u);
    EXPECT_EQ(biff.GetSize(FileLocator(ARCHIVE1, 1)), 0u);
    EXPECT_EQ(biff.GetRecordCount(FileLocator(ARCHIVE1, 1)), 0u);
    EXPECT_TRUE(biff.Close()); // closing twice is harmless
}

TEST_F(CBiffFileTest, FileRunningPastTheEndOpensAndReadsShort)
{
    CBiffFixture fixture;
    fixture.AddFile("FIRST", BIFF_FILE_TYPE_2DA, 100);
    fixture.AddFile("CUT", BIFF_FILE_TYPE_2DA, 1000);
    std::vector<BYTE> aBytes = fixture.Build();
    aBytes.resize(aBytes.size() - 400);
    ASSERT_TRUE(CBiffFixture::WriteFile(m_sDir + "/hd0/data/SPARE.bif", aBytes));

    CBiffFile biff;
    biff.m_nIndex = SPARE;
    ASSERT_TRUE(biff.Open());
    EXPECT_EQ(biff.GetSize(FileLocator(SPARE, 1)), 1000u);
    std::vector<BYTE> aBuffer(1000, 0xCD);
    EXPECT_EQ(biff.Read(FileLocator(SPARE, 1), aBuffer.data(), 1000, 0), 600u);
    const std::vector<BYTE> aPayload = CBiffFixture::Payload("CUT", BIFF_FILE_TYPE_2DA, 1, 0, 600);
    EXPECT_TRUE(std::equal(aPayload.begin(), aPayload.end(), aBuffer.begin()));
    EXPECT_EQ(aBuffer[600], 0xCD);
}

TEST_F(CBiffFileTest, RefusesBadHeadersAndTablesThatDoNotFitWithOneLogLine)
{
    g_bLoggingOn = 1;
    LogOpen();
    CBiffFixture fixture;
    fixture.AddFile("A", BIFF_FILE_TYPE_2DA, 40);
    fixture.AddFile("B", BIFF_FILE_TYPE_2DA, 40);
    fixture.AddTileSet("T", TYPE_TIS, 30, 2);
    const std::vector<BYTE> aGood = fixture.Build();
    const DWORD nLength = static_cast<DWORD>(aGood.size());

    auto header = [&aGood](DWORD nFiles, DWORD nTilesets, DWORD nOffset) {
        std::vector<BYTE> a = aGood;
        WriteUint32LE(&a[8], nFiles);
        WriteUint32LE(&a[12], nTilesets);
        WriteUint32LE(&a[16], nOffset);
        return a;
    };
    auto patched = [&aGood](size_t nAt, BYTE by) {
        std::vector<BYTE> a = aGood;
        a[nAt] = by;
        return a;
    };
    struct Case {
        const char* szWhat;
        std::vector<BYTE> aBytes;
        BOOL bOpens;
        const char* szLog; // the end of the log line, after "<path>: BIF archive: "
    } cases[] = {
        { "as built", aGood, TRUE, nullptr },
        { "tables end exactly at the end", header(0, 0, nLength), TRUE, nullptr },
        { "tables one byte past the end", header(0, 0, nLength + 1), FALSE,
            "file and tile-set tables run past the end of the file at byte " },
        { "a million files", header(1000000, 1, 20), FALSE,
            "file and tile-set tables run past the end of the file at byte 20\n" },
        { "0xFFFFFFFF tile sets", header(2, 0xFFFFFFFFu, 20), FALSE,
            "file and tile-set tables run past the end of the file at byte 20\n" },
        { "files × 16 wraps 32 bits", header(0x10000000u, 0, 20), FALSE,
            "file and tile-set tables run past the end of the file at byte 20\n" },
        { "offset + 16 wraps 32 bits", header(1, 0, 0xFFFFFFF0u), FALSE,
            "file and tile-set tables run past the end of the file at byte 4294967280\n" },
        { "short header", std::vector<BYTE>(aGood.begin(), aGood.begin() + 19), FALSE,
            "header shorter than 20 bytes at byte 0\n" },
        { "empty file", {}, FALSE, "header shorter than 20 bytes at byte 0\n" },
        { "signature", patched(3, 'X'), FALSE, "not a \"BIFF\" \"V1  \" archive at byte 0\n" },
        { "version", patched(5, '2'), FALSE, "not a \"BIFF\" \"V1  \" archive at byte 0\n" },
    };
    const std::string sPrefix = Resolved("hd0:\\data\\SPARE.bif") + ": BIF archive: ";
    for (const Case& c : cases) {
        ASSERT_TRUE(CBiffFixture::WriteFile(m_sDir + "/hd0/data/SPARE.bif", c.aBytes)) << c.szWhat;
        const std::string sBefore = ReadText("Tessel.log");
        CBiffFile biff;
        biff.m_nIndex = SPARE;
        EXPECT_EQ(biff.Open(), c.bOpens) << c.szWhat;
        EXPECT_EQ(biff.m_bOpen.load(), c.bOpens) << c.szWhat;
        const std::string sLog = ReadText("Tessel.log").substr(sBefore.size());
        if (c.bOpens) {
            EXPECT_EQ(sLog, "") << c.szWhat;
            continue;
        }
        EXPECT_EQ(biff.m_pHeader, nullptr) << c.szWhat;
        EXPECT_EQ(biff.m_pFileEntries, nullptr) << c.szWhat;
        EXPECT_FALSE(biff.m_file.IsOpen()) << c.szWhat;
        BYTE by = 0;
        EXPECT_EQ(biff.Read(FileLocator(SPARE, 0), &by, 1, 0), 0u) << c.szWhat;
        EXPECT_EQ(std::count(sLog.begin(), sLog.end(), '\n'), 1) << c.szWhat << ": " << sLog;
        EXPECT_EQ(sLog.rfind(sPrefix + c.szLog, 0), 0u) << c.szWhat << ": " << sLog;
    }
}

TEST_F(CBiffFileTest, NameWithoutFoldersAndExtension)
{
    // Names the key already holds are asked of their own archives, the others of SPARE.
    struct Case {
        const char* szKeyName;
        const char* szName;
        DWORD nIndex;
    } cases[] = {
        { "data\\ARCHIVE1.bif", "ARCHIVE1", ARCHIVE1 },
        { "\\data\\LEAD.bif", "LEAD", LEAD },
        { "X.BIF", "X", SPARE },
        { "a\\b\\c.d.bif", "c.d", SPARE },
        { "dir\\", "", SPARE },
        { "ab", "", SPARE },
    };
    for (const Case& c : cases) {
        if (c.nIndex == SPARE) {
            ASSERT_NO_FATAL_FAILURE(SetSpare(c.szKeyName, 0x001)) << c.szKeyName;
        }
        CBiffFile biff;
        biff.m_nIndex = c.nIndex;
        CString sName("old");
        EXPECT_TRUE(biff.GetName(sName)) << c.szKeyName;
        EXPECT_STREQ(sName, c.szName) << c.szKeyName;
    }
    CBiffFile none;
    none.m_nIndex = 9; // not in the key
    CString sName("old");
    EXPECT_FALSE(none.GetName(sName));
    EXPECT_STREQ(sName, "old");
}

TEST_F(CBiffFileTest, UsersOpenAndCloseTheArchive)
{
    CBiffFile biff;
    biff.m_nIndex = ARCHIVE1;
    biff.Acquire();
    biff.Acquire();
    EXPECT_TRUE(biff.m_bOpen);
    EXPECT_EQ(biff.m_nUsers.load(), 2u);
    biff.Release();
    EXPECT_TRUE(biff.m_bOpen);
    EXPECT_EQ(biff.m_nUsers.load(), 1u);
    BYTE aBytes[2];
    EXPECT_EQ(biff.Read(FileLocator(ARCHIVE1, 1), aBytes, 2, 0), 2u);
    biff.Release();
    EXPECT_FALSE(biff.m_bOpen);
    EXPECT_EQ(biff.m_nUsers.load(), 0u);

    // The file appears only after the first user came: the archive stays closed until every
    // user has gone and a new one comes.
    CPlacedBiff later(SPARE, m_sDir + "/hd0/data/SPARE.bif");
    later.Acquire();
    EXPECT_EQ(later.m_nUsers.load(), 1u);
    EXPECT_FALSE(later.m_bOpen);
    ASSERT_TRUE(CBiffFixture::WriteFile(m_sDir + "/hd0/data/SPARE.bif", m_aDisc13));
    later.Acquire();
    EXPECT_EQ(later.m_nUsers.load(), 2u);
    EXPECT_FALSE(later.m_bOpen);
    later.Release();
    later.Release();
    EXPECT_EQ(later.m_nUsers.load(), 0u);
    later.Acquire();
    EXPECT_TRUE(later.m_bOpen);
    EXPECT_EQ(later.m_nUsers.load(), 1u);
    later.Release();
    EXPECT_FALSE(later.m_bOpen);
}

TEST_F(CBiffFileTest, RemembersWhetherItWasOpenedFromADisc)
{
    struct Case {
        DWORD nIndex;
        BYTE bOnCD;
    } cases[] = { { ARCHIVE1, 0 }, { LEAD, 0 }, { DISC13, 1 } };
    for (const Case& c : cases) {
        CBiffFile biff;
        biff.m_nIndex = c.nIndex;
        ASSERT_TRUE(biff.Open()) << c.nIndex;
        EXPECT_EQ(biff.m_bOnCD, c.bOnCD) << c.nIndex;
        EXPECT_TRUE(biff.m_file.IsOpen()) << c.nIndex;
        biff.Close();
        EXPECT_EQ(biff.m_bOnCD, 0) << c.nIndex;
        EXPECT_FALSE(biff.m_file.IsOpen()) << c.nIndex;
    }
    // Nowhere.
    CPlacedBiff nowhere(2);
    EXPECT_FALSE(nowhere.Open());
    EXPECT_FALSE(nowhere.m_bOpen);
}

TEST_F(CBiffFileTest, CacheSizeOfArchivesOnADisc)
{
    // The compressed archive: the size in its header, not the file's length.
    CBiffFile zipped;
    zipped.m_nIndex = ZIPPED;
    EXPECT_EQ(zipped.GetCacheSize(), m_aArchive1.size());
    EXPECT_NE(m_aZipped.size(), m_aArchive1.size());

    // On the hard disk: nothing to cache.
    CBiffFile archive1;
    archive1.m_nIndex = ARCHIVE1;
    EXPECT_EQ(archive1.GetCacheSize(), 0u);

    // A plain archive on a disc: its length, but 0 while it is open.
    CBiffFile disc;
    disc.m_nIndex = DISC13;
    EXPECT_EQ(disc.GetCacheSize(), m_aDisc13.size());
    ASSERT_TRUE(disc.Open());
    EXPECT_EQ(disc.GetCacheSize(), 0u);
    disc.Close();
    EXPECT_EQ(disc.GetCacheSize(), m_aDisc13.size());

    // Found nowhere.
    CPlacedBiff nowhere(2);
    EXPECT_EQ(nowhere.GetCacheSize(), 0u);
}

TEST_F(CBiffFileTest, ReadsLeaveTheFilePositionOfM_fileAlone)
{
    CBiffFile biff;
    biff.m_nIndex = ARCHIVE1;
    ASSERT_TRUE(biff.Open());
    const DWORD nStart = CBiffFixture::GetFileOffset(m_aArchive1, FILE_BIG);
    ASSERT_EQ(biff.m_file.Seek(static_cast<LONG>(nStart), CFile::begin), static_cast<LONG>(nStart));
    BYTE aFirst[100];
    ASSERT_EQ(biff.m_file.Read(aFirst, 100), 100u);

    std::vector<BYTE> aOther(600);
    EXPECT_EQ(biff.Read(FileLocator(ARCHIVE1, FILE_600), aOther.data(), 600, 0), 600u);

    EXPECT_EQ(biff.m_file.GetPosition(), nStart + 100);
    BYTE aNext[100];
    ASSERT_EQ(biff.m_file.Read(aNext, 100), 100u);
    const std::vector<BYTE> aExpected = FilePayload(s_aArchive1[FILE_BIG], 0, 200);
    EXPECT_TRUE(std::equal(aFirst, aFirst + 100, aExpected.begin()));
    EXPECT_TRUE(std::equal(aNext, aNext + 100, aExpected.begin() + 100));
}

TEST_F(CBiffFileTest, ConcurrentReadsAndCloses)
{
    // Readers see either the whole file or nothing while another thread closes and reopens
    // the archive; never bytes of another file that took over a closed descriptor.
    CBiffFile biff;
    biff.m_nIndex = ARCHIVE1;
    ASSERT_TRUE(biff.Open());
    std::atomic<bool> bStop { false };
    std::atomic<int> nBad { 0 };
    std::atomic<int> nFull { 0 };
    // Reads that come while the archive is closed answer 0 at once, so each reader goes on
    // past its 2,000 reads until whole files have been read too (or a generous time is up).
    const auto tDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto reader = [&](DWORD nSeed) {
        std::vector<BYTE> aBuffer(1000);
        for (int k = 0; k < 2000 || (nFull.load() < 50 && std::chrono::steady_clock::now() < tDeadline); k++) {
            const DWORD i = (nSeed + static_cast<DWORD>(k)) % 5;
            const SFile& f = s_aArchive1[i];
            const DWORD n = biff.Read(FileLocator(ARCHIVE1, i), aBuffer.data(), f.nSize, 0);
            if (n == f.nSize && n > 0) {
                nFull++;
                const std::vector<BYTE> aExpected = FilePayload(f, 0, n);
                if (!std::equal(aExpected.begin(), aExpected.end(), aBuffer.begin())) {
                    nBad++;
                }
            } else if (n != 0) {
                nBad++;
            }
        }
    };
    std::thread closer([&] {
        while (!bStop) {
            biff.Close();
            // Another file takes the lowest free descriptor, as it would on any busy thread.
            FILE* pOther = fopen((m_sDir + "/cd1/data/DISC13.bif").c_str(), "rb");
            biff.Open();
            if (pOther != nullptr) {
                fclose(pOther);
            }
            // Leave the archive open for a moment, so that readers also get whole files.
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    });
    std::thread r1(reader, 0);
    std::thread r2(reader, 3);
    r1.join();
    r2.join();
    bStop = true;
    closer.join();
    EXPECT_EQ(nBad.load(), 0);
    EXPECT_GT(nFull.load(), 0);
}

TEST_F(CBiffFileTest, CompressedArchiveStopsTheProgram)
{
    const CForkDeathTests forkDeathTests;
    EXPECT_EXIT(
        {
            g_bLoggingOn = 1;
            LogOpen();
            CBiffFile biff;
            biff.m_nIndex = ZIPPED;
            biff.Open();
        },
        ::testing::KilledBySignal(SIGABRT), "");
    const std::string sErr = ReadText("Tessel.err");
    const std::string sHead = "ASSERTION FAILED!\nFile: CBiffFile.cpp\nLine: ";
    const std::string sTail = "\n\nExp: pBiffHeader->dwFileType != mmioFOURCC('B', 'I', 'F', 'C')\n\nMsg: "
        + Resolved("cd1:\\data\\ZIPPED.bif")
        + ": attempted to use compressed BIF from CD, check free hard drive space\nRun Debugger?";
    EXPECT_NE(sErr.find(sHead), std::string::npos) << sErr;
    ASSERT_GE(sErr.size(), sTail.size());
    EXPECT_EQ(sErr.substr(sErr.size() - sTail.size()), sTail);
}

TEST_F(CBiffFileTest, CopyToCacheInflatesACompressedArchiveThatThenOpensFromTheCache)
{
    CResCache& cache = g_pTessel->cDimm.m_cResCache;
    const std::string sCopy = m_sDir + "/hd0/cache/data/ZIPPED.bif";
    CBiffFile& zipped = ManagerBiff(ZIPPED);
    const LONG nProgress = g_pTessel->m_cProgressBar.m_nActionProgress;

    const time_t tBefore = time(nullptr);
    ASSERT_TRUE(zipped.CopyToCache());
    EXPECT_FALSE(cache.m_bBusy);
    EXPECT_EQ(ReadBytes(sCopy), m_aArchive1); // the plain archive it was made from, byte for byte
    EXPECT_EQ(
        g_pTessel->m_cProgressBar.m_nActionProgress - nProgress, static_cast<LONG>(m_aZipped.size() - 12));
    int nArchive = -1;
    LONGLONG nTime = 0;
    DWORD nSize = 0;
    ASSERT_TRUE(cache.GetEntry(0, &nArchive, &nTime, &nSize));
    EXPECT_EQ(nArchive, static_cast<int>(ZIPPED));
    EXPECT_GE(nTime, tBefore);
    EXPECT_EQ(nSize, m_aArchive1.size());

    // The location bit 0x200 makes the archive be found in the cache folder from now on.
    CString sPath;
    WORD wLocation = 0;
    ASSERT_TRUE(g_pTessel->cDimm.LocateBiff(ZIPPED, sPath, &wLocation, TRUE));
    ASSERT_EQ(wLocation, 0x200); // (else the opening below would stop at the compressed original)
    // The root is the cache folder as the search directories hold it (resolved).
    EXPECT_EQ(std::string(static_cast<LPCSTR>(sPath)), Resolved("hd0:\\cache\\") + "data\\ZIPPED.bif");
    EXPECT_EQ(zipped.GetCacheSize(), 0u); // nothing more to cache

    ASSERT_TRUE(zipped.Open()); // as "BIFF", no assertion
    EXPECT_EQ(zipped.m_bOnCD, 0);
    for (DWORD i = 0; i < std::size(s_aArchive1); i++) {
        const SFile& f = s_aArchive1[i];
        std::vector<BYTE> aBuffer(f.nSize);
        EXPECT_EQ(zipped.Read(FileLocator(ZIPPED, i), aBuffer.data(), f.nSize, 0), f.nSize) << i;
        EXPECT_EQ(aBuffer, FilePayload(f, 0, f.nSize)) << i;
    }
    // While open it is neither copied nor refreshed.
    EXPECT_FALSE(zipped.CopyToCache());
    EXPECT_EQ(nTime, [&] {
        LONGLONG n = 0;
        cache.GetEntry(0, nullptr, &n, nullptr);
        return n;
    }());
    zipped.Close();

    // Copied again once closed: already in the cache, so only its entry is refreshed.
    cache.UpdateEntry(ZIPPED, 1000, static_cast<DWORD>(m_aArchive1.size()));
    SetMTime(sCopy, 1000);
    ASSERT_TRUE(zipped.CopyToCache());
    EXPECT_FALSE(cache.m_bBusy);
    ASSERT_TRUE(cache.GetEntry(0, &nArchive, &nTime, &nSize));
    EXPECT_GE(nTime, tBefore);
    EXPECT_GE(MTime(sCopy), tBefore);
    EXPECT_EQ(ReadBytes(sCopy), m_aArchive1);
    EXPECT_EQ(CacheEntries(), std::vector<int>({ ZIPPED }));
}

TEST_F(CBiffFileTest, CopyToCacheCopiesAPlainDiscArchiveAndTouchCacheMakesItTheNewest)
{
    CResCache& cache = g_pTessel->cDimm.m_cResCache;
    CBiffFile& disc = ManagerBiff(DISC13);
    CBiffFile& zipped = ManagerBiff(ZIPPED);
    const LONG nProgress = g_pTessel->m_cProgressBar.m_nActionProgress;

    ASSERT_TRUE(disc.CopyToCache());
    EXPECT_EQ(g_pTessel->m_cProgressBar.m_nActionProgress - nProgress, static_cast<LONG>(m_aDisc13.size()));
    EXPECT_EQ(ReadBytes(m_sDir + "/hd0/cache/data/DISC13.bif"), m_aDisc13);
    ASSERT_TRUE(disc.Open());
    EXPECT_EQ(disc.m_bOnCD, 0); // read from the cache, not from the disc
    std::vector<BYTE> aBuffer(3000);
    EXPECT_EQ(disc.Read(FileLocator(DISC13, 0), aBuffer.data(), 3000, 0), 3000u);
    EXPECT_EQ(aBuffer, CBiffFixture::Payload("ONCD", BIFF_FILE_TYPE_2DA, 1, 0, 3000));
    disc.Close();
    ASSERT_TRUE(zipped.CopyToCache());

    // Older file times on both: then the refreshed one is the newest, with its file time now.
    cache.UpdateEntry(DISC13, 1000, static_cast<DWORD>(m_aDisc13.size()));
    cache.UpdateEntry(ZIPPED, 2000, static_cast<DWORD>(m_aArchive1.size()));
    SetMTime(m_sDir + "/hd0/cache/data/DISC13.bif", 1000);
    ASSERT_EQ(CacheEntries(), std::vector<int>({ ZIPPED, DISC13 }));
    const time_t tBefore = time(nullptr);
    disc.TouchCache();
    EXPECT_EQ(CacheEntries(), std::vector<int>({ DISC13, ZIPPED }));
    EXPECT_GE(MTime(m_sDir + "/hd0/cache/data/DISC13.bif"), tBefore);

    // An archive without a copy: nothing changes.
    CBiffFile archive1;
    archive1.m_nIndex = ARCHIVE1;
    archive1.TouchCache();
    EXPECT_EQ(CacheEntries(), std::vector<int>({ DISC13, ZIPPED }));
}

TEST_F(CBiffFileTest, CopyToCacheRefusals)
{
    // A plain archive one folder above the disc, and a file where a name leaving the cache folder
    // would put its copy: neither is written nor touched. The cache folder exists beforehand.
    ASSERT_TRUE(std::filesystem::create_directories(m_sDir + "/hd0/cache/data"));
    ASSERT_TRUE(CBiffFixture::WriteFile(m_sDir + "/ESCAPE.bif", m_aDisc13));
    ASSERT_TRUE(CBiffFixture::WriteFile(m_sDir + "/hd0/ESCAPE.bif", m_aDisc13));
    SetMTime(m_sDir + "/hd0/ESCAPE.bif", 1000);
    ASSERT_TRUE(CBiffFixture::WriteFile(m_sDir + "/cd1/data/LEADCD.bif", m_aDisc13));
    std::vector<BYTE> aCut = m_aZipped;
    aCut.resize(aCut.size() / 2); // a block runs past the end of the file
    ASSERT_TRUE(CBiffFixture::WriteFile(m_sDir + "/cd1/data/CUT.bif", aCut));

    struct Case {
        const char* szWhat;
        const char* szName; // for SPARE; null keeps the archive's own
        WORD wFlags;
        DWORD nIndex;
    } cases[] = {
        { "on the hard disk", nullptr, 0, ARCHIVE1 },
        { "nowhere", nullptr, 0, 2 },
        { "leading separator", "\\data\\LEADCD.bif", 0x004, SPARE },
        { "parent folder", "..\\ESCAPE.bif", 0x004 | 0x200, SPARE },
        { "parent folder inside", "data\\..\\..\\ESCAPE.bif", 0x004 | 0x200, SPARE },
        { "drive prefix", "c:\\ESCAPE.bif", 0x004, SPARE },
        { "alias prefix", "cd1:\\data\\LEADCD.bif", 0x004, SPARE },
        { "copy fails", "data\\CUT.bif", 0x004, SPARE },
    };
    for (const Case& c : cases) {
        if (c.szName != nullptr) {
            ASSERT_NO_FATAL_FAILURE(SetSpare(c.szName, c.wFlags)) << c.szWhat;
        }
        const std::vector<std::string> aBefore = Hd0Tree();
        // Archive 2 stands for an archive found nowhere.
        std::unique_ptr<CBiffFile> pBiff
            = c.nIndex == 2 ? std::make_unique<CPlacedBiff>(c.nIndex) : std::make_unique<CBiffFile>();
        CBiffFile& biff = *pBiff;
        biff.m_nIndex = c.nIndex;
        EXPECT_FALSE(biff.CopyToCache()) << c.szWhat;
        EXPECT_FALSE(g_pTessel->cDimm.m_cResCache.m_bBusy) << c.szWhat;
        EXPECT_EQ(Hd0Tree(), aBefore) << c.szWhat;
        EXPECT_EQ(CacheEntries(), std::vector<int>()) << c.szWhat;
        EXPECT_EQ(MTime(m_sDir + "/hd0/ESCAPE.bif"), 1000) << c.szWhat;
        EXPECT_EQ(ReadBytes(m_sDir + "/hd0/ESCAPE.bif"), m_aDisc13) << c.szWhat;
    }
}

TEST_F(CBiffFileTest, TheCacheClaimWaitsForOpenArchivesAndOpeningWaitsForTheClaim)
{
    CResCache& cache = g_pTessel->cDimm.m_cResCache;
    CBiffFile& disc = ManagerBiff(DISC13);

    // With a user (open, or not even opened) the claim and the copy are refused.
    disc.Acquire();
    ASSERT_TRUE(disc.m_bOpen);
    EXPECT_FALSE(disc.AcquireCache());
    EXPECT_FALSE(cache.m_bBusy);
    EXPECT_FALSE(disc.CopyToCache());
    disc.Release();
    CPlacedBiff later(SPARE, m_sDir + "/hd0/data/SPARE.bif"); // no file yet: a user, but closed
    later.Acquire();
    ASSERT_FALSE(later.m_bOpen);
    EXPECT_FALSE(later.AcquireCache());
    EXPECT_FALSE(cache.m_bBusy);
    later.Release();

    ASSERT_TRUE(disc.AcquireCache());
    EXPECT_TRUE(cache.m_bBusy);
    disc.ReleaseCache(FALSE);
    EXPECT_TRUE(cache.m_bBusy); // kept when not asked to clear

    // While the cache is claimed, a user waits before it opens its archive.
    CBiffFile archive1;
    archive1.m_nIndex = ARCHIVE1;
    std::atomic<bool> bAcquired { false };
    std::thread user([&] {
        archive1.Acquire();
        bAcquired = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(bAcquired.load());
    EXPECT_EQ(archive1.m_nUsers.load(), 0u);
    disc.ReleaseCache(TRUE);
    user.join();
    EXPECT_FALSE(cache.m_bBusy);
    EXPECT_TRUE(archive1.m_bOpen);
    EXPECT_EQ(archive1.m_nUsers.load(), 1u);
    archive1.Release();
}

TEST_F(CBiffFileTest, CopyToCacheNeedsAnInitialisedCache)
{
    const CForkDeathTests forkDeathTests;
    EXPECT_EXIT(
        {
            g_bLoggingOn = 1;
            LogOpen();
            g_pTessel->cDimm.m_cResCache.m_bInitialized = FALSE;
            CBiffFile biff;
            biff.m_nIndex = ZIPPED;
            biff.CopyToCache();
        },
        ::testing::KilledBySignal(SIGABRT), "");
    const std::string sErr = ReadText("Tessel.err");
    EXPECT_NE(sErr.find("Exp: pResCache->CacheInitialized() == TRUE"), std::string::npos) << sErr;
    EXPECT_FALSE(std::filesystem::exists(m_sDir + "/hd0/cache/data/ZIPPED.bif"));
}

} // namespace
