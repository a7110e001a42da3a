// CDimmFixture: the resource manager's shared test fixture (see the header).
#include "CDimmFixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "CBiffFixture.h"
#include "CDimm.h"
#include "CKeyFixture.h"
#include "CTestIni.h"
#include "CTestRes.h"
#include "WaitUntil.h"
#include "win32/Kernel.h"
#include "win32/Thread.h"

namespace fs = std::filesystem;

namespace {

// One file of ARCHIVE1: the normalised name, the 8 name bytes as written into the key (raw: an
// exact 8-byte field, else a string the writer upper-cases), type, declared and present sizes.
struct SArchive1File {
    // Seeds the payload as well as naming the file: Archive1Bytes and AddFile both build the
    // contents from this spelling, while szKeyName goes only into the key.
    const char* szName;
    const char* szKeyName;
    bool bRawKeyName;
    WORD nType;
    DWORD nSize;
    DWORD nPresent;
};

// The row index is the file's number inside the archive and also its locator in the key, so the
// rows must stay in step with the FILE_ constants. SHORT has to stay last, because MakeImages
// shortens it by cutting the end of the whole archive.
const SArchive1File ARCHIVE1_FILES[CDimmFixture::ARCHIVE1_FILE_COUNT] = {
    { "EMPTY", "EMPTY", false, 1012, 0, 0 },
    { "TWO", "two", false, 1012, 2, 2 },
    { "THREE", "THREE", false, 1012, 3, 3 },
    { "SIX00", "SIX00", false, 1012, 600, 600 },
    { "SWORD01", "sword01\0", true, 1005, 1000, 1000 },
    { "FILE05", "FILE05", false, 1012, 1000, 1000 },
    { "ABC", "abc\0xyz\0", true, 1012, 1000, 1000 },
    { "SLICE", "SLICE", false, 1012, 310048, 310048 },
    { "BIG", "BIG", false, 1012, 400000, 400000 },
    { "PAKO", "PAKO", false, 1012, 1000, 1000 },
    { "SHORT", "SHORT", false, 1012, 1000, 600 },
};

// The position here is the archive number that MakeImages puts in the upper bits of each locator,
// so the order must match the ARCHIVE_ constants. LEAD's name starts with a backslash, although
// its file is written to hd0:\data like the others there.
const char* const ARCHIVE_NAMES[CDimmFixture::ARCHIVE_COUNT] = {
    "data\\ARCHIVE1.bif",
    "data\\TILES.bif",
    "data\\ONDISC.bif",
    "data\\DISC13.bif",
    "data\\ZIPPED.bif",
    "\\data\\LEAD.bif",
};
// Parallel to ARCHIVE_NAMES: MakeImages passes the name and the flags at the same index to
// AddArchive.
const WORD ARCHIVE_FLAGS[CDimmFixture::ARCHIVE_COUNT] = {
    0x001,
    0x001,
    0x008,
    0x004 | 0x010,
    0x004,
    0x001,
};

// Entry i is registered as tile set i + 1 of the TILES archive, so the order must match the
// AddTileSet calls.
const char* const TILESET_NAMES[3] = { "TSET01", "TSET02", "TSET03" };

// Stores the value low byte first whatever the host's byte order: 64 becomes 40 00 00 00 in hex.
// There is no bounds check, so the vector must already hold nOffset + 4 bytes.
void PutDword(std::vector<BYTE>& aData, size_t nOffset, DWORD nValue)
{
    for (int i = 0; i < 4; i++) {
        aData[nOffset + i] = static_cast<BYTE>((nValue >> (8 * i)) & 0xFF);
    }
}

// Makes a new folder "tavrel-dimm-<lower-case hex>" in the system's temporary folder; its path.
std::string MakeLowerCaseTempFolder()
{
    // The counter separates fixtures within one process, the process id separates test programs
    // running side by side, and the random part avoids folders left by an earlier run with the
    // same id.
    static std::atomic<unsigned> s_nCounter(0);
    std::random_device rd;
    std::string sBase = fs::temp_directory_path().string();
    // Avoids a double slash when the system's path ends in one, since the name added below brings
    // its own.
    while (!sBase.empty() && sBase.back() == '/') {
        sBase.pop_back();
    }
    for (int nTry = 0; nTry < 100; nTry++) {
        char szName[64];
        snprintf(szName, sizeof(szName), "/tavrel-dimm-%x-%x-%08x", static_cast<unsigned>(getpid()),
            s_nCounter++, static_cast<unsigned>(rd()));
        std::string sPath = sBase + szName;
        // mkdir fails on a folder that exists, so success proves the folder is new and belongs to
        // this fixture alone. The destructor deletes the whole tree, which makes that matter.
        if (mkdir(sPath.c_str(), 0700) == 0) {
            return sPath;
        }
        // Only a name collision is worth another try; any other error, such as a missing parent
        // folder, would come back on each attempt.
        if (errno != EEXIST) {
            break;
        }
    }
    ADD_FAILURE() << "cannot create a temporary folder in " << sBase;
    // ADD_FAILURE records the failure but does not stop the test, so the caller still gets a
    // non-empty path.
    return sBase + "/tavrel-dimm-unusable";
}

std::vector<BYTE> TextBytes(const char* szText)
{
    return std::vector<BYTE>(szText, szText + strlen(szText));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// ARCHIVE1's files

const char* CDimmFixture::Archive1Name(int nFile)
{
    return (nFile >= 0 && nFile < ARCHIVE1_FILE_COUNT) ? ARCHIVE1_FILES[nFile].szName : "";
}

WORD CDimmFixture::Archive1Type(int nFile)
{
    return (nFile >= 0 && nFile < ARCHIVE1_FILE_COUNT) ? ARCHIVE1_FILES[nFile].nType : 0;
}

DWORD CDimmFixture::Archive1Size(int nFile)
{
    return (nFile >= 0 && nFile < ARCHIVE1_FILE_COUNT) ? ARCHIVE1_FILES[nFile].nSize : 0;
}

// Differs from Archive1Size only for SHORT, which declares 1,000 bytes and has 600 in the archive.
DWORD CDimmFixture::Archive1Present(int nFile)
{
    return (nFile >= 0 && nFile < ARCHIVE1_FILE_COUNT) ? ARCHIVE1_FILES[nFile].nPresent : 0;
}

// Recomputes the contents instead of reading the built archive. For SHORT it makes a 600-byte
// payload although the archive was built with 1,000, so it relies on Payload giving the same
// leading bytes for both lengths.
std::vector<BYTE> CDimmFixture::Archive1Bytes(int nFile)
{
    if (nFile < 0 || nFile >= ARCHIVE1_FILE_COUNT) {
        return {};
    }
    const SArchive1File& file = ARCHIVE1_FILES[nFile];
    std::vector<BYTE> aData = CBiffFixture::Payload(file.szName, file.nType, ARCHIVE_VERSION, 0, file.nPresent);
    if (nFile == FILE_PAKO) {
        // Overwrites the last four bytes, offsets 996 to 999 of PAKO's 1,000, so that an ordinary
        // file happens to end in the manager's own tail marker.
        memcpy(aData.data() + aData.size() - 4, CDimm::TAIL_MARKER, 4);
    }
    return aData;
}

// Compares a prefix, so a caller may check just the part it has read. Asking for more than is
// present fails: 601 bytes of SHORT give FALSE. A length of zero passes even with a null pointer,
// and then memcmp is not called.
BOOL CDimmFixture::IsArchive1Data(int nFile, const void* pData, DWORD nSize)
{
    std::vector<BYTE> aExpected = Archive1Bytes(nFile);
    if (nSize > aExpected.size() || (pData == NULL && nSize != 0)) {
        return FALSE;
    }
    return nSize == 0 || memcmp(pData, aExpected.data(), nSize) == 0;
}

// ---------------------------------------------------------------------------------------------
// Life cycle

CDimmFixture::CDimmFixture()
    : m_bAutoStart(TRUE)
    , m_bAddOverride(TRUE)
    , m_sRoot(MakeLowerCaseTempFolder())
    , m_pTessel(NULL)
    , m_hResourceThread(NULL)
    , m_bStopFramePump(FALSE)
{
}

CDimmFixture::~CDimmFixture()
{
    // A test that ended by a fatal failure inside SetUp still gets TearDown; this is the last net.
    StopFramePump();
    // Both threads work on m_pTessel, so they must have ended before it is deleted. After a normal
    // TearDown the handle and the pointer are already null and these steps do nothing.
    StopResourceThread();
    delete m_pTessel;
    m_pTessel = NULL;
    std::error_code ec;
    // The overload with an error code does not throw on a file system error, which matters in a
    // destructor.
    fs::remove_all(m_sRoot, ec);
}

// BeforeStart runs when the tree is on disk but not yet read, so changes made there to the files
// or the key are what Start sees. With m_bAutoStart off, the test has to call Start itself before
// it uses Dimm.
void CDimmFixture::SetUp()
{
    CTestTessel::ResetProcessState();
    CTestRes::ResetCounters();
    BuildTree();
    BeforeStart();
    if (m_bAutoStart) {
        ASSERT_TRUE(Start()) << "the fixture key was not loaded";
    }
}

void CDimmFixture::TearDown()
{
    // The threads go first, because they use the object whose tables are released and which is
    // then deleted.
    StopFramePump();
    StopResourceThread();
    if (m_pTessel != NULL) {
        m_pTessel->cDimm.ReleaseKeyTable();
        m_pTessel->cDimm.ClearLists();
        delete m_pTessel;
        m_pTessel = NULL;
    }
    CTestTessel::ResetProcessState();
}

void CDimmFixture::BuildTree()
{
    const std::string& sRoot = Root();
    // cd2 gets an alias below but no folder, so it behaves as a disc that is not there until a
    // test calls CreateDisc(2).
    for (const char* szFolder : { "hd0/data", "hd0/override", "hd0/cache", "cd1/data", "cd3/data" }) {
        fs::create_directories(sRoot + "/" + szFolder);
    }

    // The ini.
    CTestIni ini;
    ini.Set("Alias", "HD0:", sRoot + "/hd0");
    ini.Set("Alias", "CD1:", sRoot + "/cd1");
    ini.Set("Alias", "CD2:", sRoot + "/cd2");
    ini.Set("Alias", "CD3:", sRoot + "/cd3");
    // SetUp builds the tree before it calls BeforeStart, so a cache size must be set earlier, for
    // example in a derived constructor, to reach the ini.
    if (!m_sCacheSize.empty()) {
        ini.Set("Config", "CacheSize", m_sCacheSize);
    }
    EXPECT_TRUE(ini.Write(sRoot + "/Tessel.ini"));

    // The archives, the compressed archive and the key are the same bytes in every test: made
    // once in a process (through the writers, with their checks) and copied for each test.
    static std::vector<BYTE> s_aArchives[ARCHIVE_COUNT];
    static std::vector<BYTE> s_aZippedBifc;
    static std::vector<BYTE> s_aKey;
    static bool s_bMade = false;
    // The members receive copies, so a test can alter its own images or key without affecting
    // later tests.
    if (s_bMade) {
        for (int i = 0; i < ARCHIVE_COUNT; i++) {
            m_aArchives[i] = s_aArchives[i];
        }
        m_aZippedBifc = s_aZippedBifc;
        m_aKey = s_aKey;
    } else {
        MakeImages();
        // The images count as made only if none came out empty. After a failed build the next test
        // builds them again and reports the error itself, instead of copying bad images silently.
        bool bMade = !m_aZippedBifc.empty() && !m_aKey.empty();
        for (int i = 0; i < ARCHIVE_COUNT; i++) {
            bMade = bMade && !m_aArchives[i].empty();
            s_aArchives[i] = m_aArchives[i];
        }
        s_aZippedBifc = m_aZippedBifc;
        s_aKey = m_aKey;
        s_bMade = bMade;
    }
    // ONDISC is built and listed in the key, but no file is written for it here. DISC13 goes onto
    // two discs, and ZIPPED is written only in its compressed form.
    EXPECT_TRUE(WriteArchive(ARCHIVE_ARCHIVE1, "hd0:\\data\\ARCHIVE1.bif"));
    EXPECT_TRUE(WriteArchive(ARCHIVE_TILES, "hd0:\\data\\TILES.bif"));
    EXPECT_TRUE(WriteArchive(ARCHIVE_DISC13, "cd1:\\data\\DISC13.bif"));
    EXPECT_TRUE(WriteArchive(ARCHIVE_DISC13, "cd3:\\data\\DISC13.bif"));
    EXPECT_TRUE(WriteFile("cd1:\\data\\ZIPPED.bif", m_aZippedBifc));
    EXPECT_TRUE(WriteArchive(ARCHIVE_LEAD, "hd0:\\data\\LEAD.bif"));

    // The override folder.
    EXPECT_TRUE(WriteFile("hd0:\\override\\sword01.itm",
        CBiffFixture::Payload("SWORD01", TYPE_ITM, OVERRIDE_VERSION, 0, SWORD01_OVERRIDE_SIZE)));
    // The file name is longer than the eight characters of a resource name, so its payload is made
    // from the first eight, AVERYLON.
    EXPECT_TRUE(WriteFile("hd0:\\override\\averylongname.bam",
        CBiffFixture::Payload("AVERYLON", TYPE_BAM, OVERRIDE_VERSION, 0, AVERYLON_SIZE)));
    EXPECT_TRUE(WriteFile("hd0:\\override\\notes.txt", std::string("notes")));
    EXPECT_TRUE(WriteFile("hd0:\\override\\x", std::string("x")));
    {
        std::vector<BYTE> aTis(TILESET1_HEADER, 0);
        memcpy(aTis.data(), "TIS V1  ", 8);
        // The header gives the tile count at offset 8, the bytes per tile at 12 and the header's
        // own length at 16, which is where the tiles appended below begin.
        PutDword(aTis, 8, TILESET1_TILES);
        PutDword(aTis, 12, TILE_SIZE);
        PutDword(aTis, 16, TILESET1_HEADER);
        PutDword(aTis, 20, 64);
        std::vector<BYTE> aTiles
            = CBiffFixture::Payload("TILESET1", TYPE_TIS, OVERRIDE_VERSION, 0, TILESET1_TILES * TILE_SIZE);
        aTis.insert(aTis.end(), aTiles.begin(), aTiles.end());
        EXPECT_TRUE(WriteFile("hd0:\\override\\TILESET1.TIS", aTis));
    }
    EXPECT_TRUE(WriteFile("hd0:\\override\\FOO.2DA",
        CBiffFixture::Payload("FOO", TYPE_2DA, OVERRIDE_VERSION, 0, FOO_SIZE)));

    EXPECT_TRUE(WriteKey(m_aKey));
}

// Fills m_aArchives, m_aZippedBifc and m_aKey in memory and writes nothing to disk. The key comes
// last because it records the length of each finished archive.
void CDimmFixture::MakeImages()
{
    // ARCHIVE1: the files in index order; the last one's bytes end the archive, which is cut
    // short so that 600 of its 1,000 bytes are present.
    {
        CBiffFixture biff;
        for (int i = 0; i < ARCHIVE1_FILE_COUNT; i++) {
            const SArchive1File& file = ARCHIVE1_FILES[i];
            if (i == FILE_PAKO) {
                // PAKO's bytes are passed in ready-made because AddFile would not put in the
                // marker that Archive1Bytes adds.
                biff.AddRawFile(file.nType, Archive1Bytes(i));
            } else {
                biff.AddFile(file.szName, file.nType, file.nSize, ARCHIVE_VERSION);
            }
        }
        std::vector<BYTE> aBiff = biff.Build();
        EXPECT_FALSE(aBiff.empty()) << biff.GetError();
        const SArchive1File& last = ARCHIVE1_FILES[FILE_SHORT];
        // Cuts 1,000 - 600 = 400 bytes. The archive's own tables still declare the full size, so a
        // read of SHORT runs past the end of the file. The test on the size keeps the unsigned
        // subtraction from wrapping when Build returned nothing.
        if (aBiff.size() >= last.nSize - last.nPresent) {
            aBiff.resize(aBiff.size() - (last.nSize - last.nPresent));
        }
        m_aArchives[ARCHIVE_ARCHIVE1] = aBiff;
    }
    // TILES: no files, three tile sets.
    {
        CBiffFixture biff;
        biff.AddTileSet(TILESET_NAMES[0], TYPE_TIS, TILE_SIZE, TILESET_TILES[0], ARCHIVE_VERSION);
        biff.AddTileSet(TILESET_NAMES[1], TYPE_TIS, TILE_SIZE, TILESET_TILES[1], ARCHIVE_VERSION);
        biff.AddTileSet(TILESET_NAMES[2], TYPE_TIS, TILESET3_TILE_SIZE, TILESET_TILES[2], ARCHIVE_VERSION);
        m_aArchives[ARCHIVE_TILES] = biff.Build();
        EXPECT_FALSE(m_aArchives[ARCHIVE_TILES].empty()) << biff.GetError();
    }
    // The one- and two-file archives.
    {
        CBiffFixture biff;
        biff.AddFile("ONDISC01", TYPE_2DA, ONDISC01_SIZE, ARCHIVE_VERSION);
        m_aArchives[ARCHIVE_ONDISC] = biff.Build();
    }
    {
        CBiffFixture biff;
        biff.AddFile("DISC1301", TYPE_2DA, DISC1301_SIZE, ARCHIVE_VERSION);
        m_aArchives[ARCHIVE_DISC13] = biff.Build();
    }
    {
        CBiffFixture biff;
        biff.AddFile("ZIPPED01", TYPE_2DA, ZIPPED01_SIZE, ARCHIVE_VERSION);
        biff.AddFile("ZIPPED02", TYPE_2DA, ZIPPED02_SIZE, ARCHIVE_VERSION);
        m_aArchives[ARCHIVE_ZIPPED] = biff.Build();
        // The plain image is kept beside the compressed one, as the key takes its length from the
        // plain image.
        m_aZippedBifc = CBiffFixture::Compress(m_aArchives[ARCHIVE_ZIPPED], ZIPPED_BLOCK_SIZE);
        EXPECT_FALSE(m_aZippedBifc.empty());
    }
    {
        CBiffFixture biff;
        biff.AddFile("LEAD01", TYPE_2DA, LEAD01_SIZE, ARCHIVE_VERSION);
        m_aArchives[ARCHIVE_LEAD] = biff.Build();
    }
    for (int i = 0; i < ARCHIVE_COUNT; i++) {
        EXPECT_FALSE(m_aArchives[i].empty()) << "archive " << i;
    }

    // The key.
    CKeyFixture key;
    for (int i = 0; i < ARCHIVE_COUNT; i++) {
        // The length after cutting for ARCHIVE1, and the uncompressed length for ZIPPED, whose
        // file on disc is the compressed one.
        DWORD nLength = static_cast<DWORD>(m_aArchives[i].size());
        // AddArchive answers the index it assigned. It must equal i, since the locators below use
        // the ARCHIVE_ constants as archive numbers.
        EXPECT_EQ(static_cast<DWORD>(i), key.AddArchive(ARCHIVE_NAMES[i], nLength, ARCHIVE_FLAGS[i]))
            << key.GetError();
    }
    for (int i = 0; i < ARCHIVE1_FILE_COUNT; i++) {
        const SArchive1File& file = ARCHIVE1_FILES[i];
        // The file number alone is enough because ARCHIVE1 is archive 0 and its upper bits are
        // therefore zero; SHORT, for example, gets locator 10. Moving the archive in the list
        // would break this.
        DWORD nLocator = static_cast<DWORD>(i);
        if (file.bRawKeyName) {
            // The ninth byte stays zero as a terminator. Copying a fixed eight bytes keeps the
            // lower case of sword01 and the xyz that follows the zero byte in ABC, which a string
            // copy would drop.
            char aRaw[9] = {};
            memcpy(aRaw, file.szKeyName, 8);
            EXPECT_TRUE(key.AddRawResource(aRaw, file.nType, nLocator)) << key.GetError();
        } else {
            EXPECT_TRUE(key.AddResource(file.szKeyName, file.nType, nLocator)) << key.GetError();
        }
    }
    for (int i = 0; i < 3; i++) {
        // The archive number starts at bit 20 and the tile set number, counted from 1, at bit 14;
        // the file number bits below stay zero. TSET02 in archive 1 gives 0x100000 + 0x8000 =
        // 0x108000.
        DWORD nLocator = (static_cast<DWORD>(ARCHIVE_TILES) << 20) | (static_cast<DWORD>(i + 1) << 14);
        EXPECT_TRUE(key.AddResource(TILESET_NAMES[i], TYPE_TIS, nLocator)) << key.GetError();
    }
    EXPECT_TRUE(key.AddResource("ONDISC01", TYPE_2DA, static_cast<DWORD>(ARCHIVE_ONDISC) << 20));
    EXPECT_TRUE(key.AddResource("DISC1301", TYPE_2DA, static_cast<DWORD>(ARCHIVE_DISC13) << 20));
    EXPECT_TRUE(key.AddResource("zipped01", TYPE_2DA, static_cast<DWORD>(ARCHIVE_ZIPPED) << 20));
    // The low bit selects the second file of the archive, in the order of the AddFile calls.
    EXPECT_TRUE(key.AddResource("ZIPPED02", TYPE_2DA, (static_cast<DWORD>(ARCHIVE_ZIPPED) << 20) | 1));
    EXPECT_TRUE(key.AddResource("LEAD01", TYPE_2DA, static_cast<DWORD>(ARCHIVE_LEAD) << 20));
    m_aKey = key.Build();
    EXPECT_FALSE(m_aKey.empty()) << key.GetError();
}

// Returns what LoadKeyFile answers. The object is kept even when loading fails, so a test can
// examine the failure and TearDown still frees it.
BOOL CDimmFixture::Start()
{
    if (m_pTessel != NULL) {
        ADD_FAILURE() << "Start called twice";
        return FALSE;
    }
    m_pTessel = new CTestTessel(Root().c_str());
    // The aliases must be known before the override folder is added, because its path starts with
    // hd0:.
    m_pTessel->m_cAliases.ReadIniAliases(m_pTessel->GetIniFileName());
    if (m_bAddOverride) {
        // The game adds its override folder before it reads the key file, so that the scan of
        // LoadKeyFile finds the loose files.
        EXPECT_TRUE(m_pTessel->cDimm.AddDirectory(CString("hd0:\\override\\"), FALSE));
    }
    return m_pTessel->cDimm.LoadKeyFile();
}

// Valid only after Start has run, as m_pTessel is null until then.
CDimm& CDimmFixture::Dimm()
{
    return m_pTessel->cDimm;
}

// ---------------------------------------------------------------------------------------------
// Host paths and files

std::string CDimmFixture::HostPath(const std::string& sEnginePath) const
{
    std::string sRest = sEnginePath;
    std::string sFolder;
    size_t nColon = sRest.find(':');
    // Requires at least three characters before the colon, so a single drive letter is not taken
    // for an alias.
    if (nColon != std::string::npos && nColon >= 3) {
        std::string sAlias = sRest.substr(0, nColon);
        for (char& c : sAlias) {
            c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
        }
        // Accepts hd0 and cd with exactly one digit, in either case; cd10 does not match and stays
        // in the path as ordinary text. HD0:\data\A.bif becomes hd0/data/A.bif under the root,
        // with the case of the rest kept.
        if (sAlias == "hd0" || (sAlias.size() == 3 && sAlias.compare(0, 2, "cd") == 0 && isdigit(static_cast<unsigned char>(sAlias[2])))) {
            sFolder = sAlias;
            sRest = sRest.substr(nColon + 1);
        }
    }
    for (char& c : sRest) {
        if (c == '\\') {
            c = '/';
        }
    }
    // A leading separator would otherwise double the slash added below; paths without an alias
    // land directly under the root.
    while (!sRest.empty() && sRest[0] == '/') {
        sRest.erase(0, 1);
    }
    std::string sPath = Root();
    if (!sFolder.empty()) {
        sPath += "/" + sFolder;
    }
    if (!sRest.empty()) {
        sPath += "/" + sRest;
    }
    return sPath;
}

BOOL CDimmFixture::WriteFile(const std::string& sEnginePath, const std::vector<BYTE>& aData) const
{
    return CBiffFixture::WriteFile(HostPath(sEnginePath), aData);
}

BOOL CDimmFixture::WriteFile(const std::string& sEnginePath, const std::string& sText) const
{
    // The text is passed as a C string, so it ends at its first zero byte; the vector overload
    // takes binary contents.
    return WriteFile(sEnginePath, TextBytes(sText.c_str()));
}

BOOL CDimmFixture::RemoveFile(const std::string& sEnginePath) const
{
    std::error_code ec;
    // FALSE covers both a file that was not there and one that could not be removed.
    return fs::remove(HostPath(sEnginePath), ec) ? TRUE : FALSE;
}

BOOL CDimmFixture::FileExists(const std::string& sEnginePath) const
{
    std::error_code ec;
    return fs::exists(HostPath(sEnginePath), ec) ? TRUE : FALSE;
}

std::vector<BYTE> CDimmFixture::ReadFile(const std::string& sEnginePath) const
{
    std::ifstream in(HostPath(sEnginePath), std::ios::binary);
    // A file that cannot be opened gives the same empty result as an empty file; FileExists tells
    // the two apart.
    if (!in) {
        return {};
    }
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Creates just the disc's root, without a data folder. An existing disc is left as it is.
void CDimmFixture::CreateDisc(int nDisc) const
{
    std::error_code ec;
    fs::create_directories(Root() + "/cd" + std::to_string(nDisc), ec);
}

// Deletes the disc's folder with everything on it, while its alias in the ini stays, as when a
// disc is taken out of the drive.
void CDimmFixture::RemoveDisc(int nDisc) const
{
    std::error_code ec;
    fs::remove_all(Root() + "/cd" + std::to_string(nDisc), ec);
}

BOOL CDimmFixture::WriteArchive(int nArchive, const std::string& sEnginePath) const
{
    if (nArchive < 0 || nArchive >= ARCHIVE_COUNT) {
        return FALSE;
    }
    // Writes the plain image, also for ZIPPED; the compressed form is in m_aZippedBifc and goes
    // through WriteFile.
    return WriteFile(sEnginePath, m_aArchives[nArchive]);
}

BOOL CDimmFixture::WriteKey(const std::vector<BYTE>& aKey) const
{
    return CBiffFixture::WriteFile(Root() + "/Tessel.key", aKey);
}

// ---------------------------------------------------------------------------------------------
// Threads

namespace {

DWORD WINAPI ResourceThreadEntry(LPVOID pParam)
{
    static_cast<CTestTessel*>(pParam)->ResourceThreadLoop();
    return 0;
}

// Whether the thread is blocked in a suspension of its own, without changing it. Suspending
// another thread raises its count (win32/Thread.h); the resume that follows answers 2 when the
// thread had suspended itself (it stays suspended) and 1 when it runs (it runs on).
bool IsSelfSuspended(HANDLE hThread)
{
    if (SuspendThread(hThread) == static_cast<DWORD>(-1)) {
        return false;
    }
    return ResumeThread(hThread) == 2;
}

} // namespace

void CDimmFixture::StartResourceThread()
{
    ASSERT_NE(m_pTessel, nullptr) << "Start first";
    ASSERT_EQ(m_hResourceThread, nullptr) << "the resource thread runs already";
    // Cleared before the thread exists, because StopResourceThread leaves it set and a restarted
    // loop would otherwise be told to exit.
    m_pTessel->m_bExitResourceThread = FALSE;
    m_hResourceThread = CreateThread(NULL, 0, ResourceThreadEntry, m_pTessel, 0, NULL);
    ASSERT_NE(m_hResourceThread, nullptr);
    m_pTessel->m_hResourceThread = m_hResourceThread;
    // Returning only once the thread has suspended itself gives tests a fixed starting point: the
    // first pass is over and the thread waits to be resumed.
    EXPECT_TRUE(WaitUntil([this] { return IsSelfSuspended(m_hResourceThread); }))
        << "the resource thread did not finish its first pass";
}

void CDimmFixture::StopResourceThread()
{
    if (m_hResourceThread == NULL) {
        return;
    }
    // Set before the first resume, so that the loop finds the request when it wakes.
    m_pTessel->m_bExitResourceThread = TRUE;
    // The thread may be between its exit test and its self-suspend: resume until it has ended.
    while (WaitForSingleObject(m_hResourceThread, 0) == WAIT_TIMEOUT) {
        ResumeThread(m_hResourceThread);
        // The short wait gives the thread time to reach its exit test and keeps this loop from
        // spinning.
        WaitForSingleObject(m_hResourceThread, 5);
    }
    m_pTessel->m_hResourceThread = NULL;
    CloseHandle(m_hResourceThread);
    // Makes a second call return at once, as when the destructor follows TearDown, and allows a
    // new start.
    m_hResourceThread = NULL;
}

// Answers frame requests from a separate thread, so that code waiting for a frame can go on
// without a running display loop. A second call leaves the running pump alone.
void CDimmFixture::StartFramePump()
{
    ASSERT_NE(m_pTessel, nullptr) << "Start first";
    if (m_framePump.joinable()) {
        return;
    }
    m_bStopFramePump = FALSE;
    CTestTessel* pTessel = m_pTessel;
    m_framePump = std::thread([this, pTessel]() {
        while (!m_bStopFramePump) {
            // The exchange reads and clears the request in one step, so a request is answered once
            // and one that arrives just afterwards stays set for the next round.
            if (pTessel->m_bFrameRequested.exchange(FALSE)) {
                pTessel->m_bFrameDone = TRUE;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
}

void CDimmFixture::StopFramePump()
{
    if (m_framePump.joinable()) {
        m_bStopFramePump = TRUE;
        // Waits for the loop to end, after which nothing in it touches m_pTessel. Joining is also
        // required before the member is destroyed, since destroying a joinable std::thread
        // terminates the program.
        m_framePump.join();
    }
}
