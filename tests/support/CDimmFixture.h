// CDimmFixture: the resource manager's shared test fixture.
//
// Each test gets a temporary installation tree, a key file and archives built by code (no stored
// binaries), and a test application object (CTestTessel, g_pTessel) whose manager has loaded the
// key. Derive the test class from it:
//
//     class CDimmLoadingTest : public CDimmFixture {};
//     TEST_F(CDimmLoadingTest, DemandReadsTheArchive) {
//         CRes* pRes = Dimm().GetResObject(CResRef(Archive1Name(FILE_600)), TYPE_2DA);
//         ...
//         EXPECT_TRUE(IsArchive1Data(FILE_600, pRes->m_pData, pRes->m_nResSizeFile));
//     }
//
// The tree (host folders under Root(); engine paths through the aliases of the ini):
//
//     <root>/Tessel.ini        [Alias] HD0: = <root>/hd0, CD1: = <root>/cd1, CD2: = <root>/cd2,
//                                      CD3: = <root>/cd3
//                              [Config] CacheSize = m_sCacheSize (not written while empty)
//     <root>/Tessel.key        the fixture key (below)
//     <root>/hd0/data/         ARCHIVE1.bif, TILES.bif, LEAD.bif
//     <root>/hd0/override/     sword01.itm, averylongname.bam, notes.txt, x, TILESET1.TIS, FOO.2DA
//     <root>/hd0/cache/        empty
//     <root>/cd1/data/         DISC13.bif, ZIPPED.bif (the compressed "BIFC" form)
//     <root>/cd2/              absent (CreateDisc(2) / RemoveDisc(2)); ONDISC.bif is nowhere
//     <root>/cd3/data/         DISC13.bif
//
// After Start the search directories are 0 "hd0:\override\" and 1 "hd0:\cache\" (added by the
// archive cache when LoadKeyFile initialises it); their resolved forms come from GetDirectory.
//
// The key ("KEY " "V1  ", archive entries at byte 24; each archive entry's length is the size of
// the archive as built, the BIFF form for ZIPPED):
//
//     0 data\ARCHIVE1.bif  0x001   the eleven files of EArchive1File (locator = file index)
//     1 data\TILES.bif     0x001   0 files; tile sets 1: 4 x 5120, 2: 6 x 5120, 3: 2 x 1000
//                                  (TSET01..TSET03 / 1003, locators 0x00104000, 0x00108000,
//                                  0x0010C000)
//     2 data\ONDISC.bif    0x008   ONDISC01 / 1012, 1,000 bytes (0x00200000)
//     3 data\DISC13.bif    0x004|0x010  DISC1301 / 1012, 1,000 bytes (0x00300000)
//     4 data\ZIPPED.bif    0x004   ZIPPED01 / 1012, 20,000 bytes (0x00400000),
//                                  ZIPPED02 / 1012, 5,000 bytes (0x00400001); BIFC, 8 KiB blocks
//     5 \data\LEAD.bif     0x001   LEAD01 / 1012, 100 bytes (0x00500000)
//
// Resource names are written into the key as the game's tools may write them (some lower case,
// one raw "abc\0xyz\0"); Archive1Name gives the name as the table holds it after normalising.
// After the start the scan of the override folder has replaced SWORD01/1005's locator by the
// loose file's (0xFFF00000): its demand reads override\sword01.itm, not ARCHIVE1 file 4. Delete
// the file and ReadKeyFile (or set m_bAddOverride FALSE) to reach the archive's copy.
//
// Payload: every resource's bytes are CBiffFixture::Payload(name, type, version, offset, size),
// with the normalised name, version ARCHIVE_VERSION (1) in archives and OVERRIDE_VERSION (2) in
// the override folder, except where the tables below say otherwise (FILE_PAKO ends with "Pako").
//
// Life cycle. SetUp runs ResetProcessState, BuildTree(), then the virtual BeforeStart() hook
// (default: nothing), then, unless m_bAutoStart is FALSE, Start() (asserted TRUE). A test that
// needs another tree either overrides BeforeStart, or sets m_bAutoStart = FALSE in its class's
// constructor, changes the tree in the test body and calls Start() itself. TearDown stops the
// frame pump and the resource thread (when started), then ReleaseKeyTable and ClearLists, then
// destroys the application object and puts the process state back
// (CTestTessel::ResetProcessState).
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "CTestTessel.h"
#include "PlTypes.h"

class CDimm;

class CDimmFixture : public ::testing::Test {
public:
    // ---- the archives of the key (their numbers in the key) -----------------------------------
    enum EArchive {
        ARCHIVE_ARCHIVE1 = 0,
        ARCHIVE_TILES = 1,
        ARCHIVE_ONDISC = 2,
        ARCHIVE_DISC13 = 3,
        ARCHIVE_ZIPPED = 4,
        ARCHIVE_LEAD = 5,
        ARCHIVE_COUNT = 6,
    };

    // ---- the files of ARCHIVE1 (file index = locator) ------------------------------------------
    //  index            name        type   size declared  bytes present
    //  FILE_EMPTY       EMPTY       1012        0              0
    //  FILE_TWO         TWO         1012        2              2
    //  FILE_THREE       THREE       1012        3              3
    //  FILE_600         SIX00       1012      600            600
    //  FILE_SWORD01     SWORD01     1005    1,000          1,000  (key: "sword01", lower case)
    //  FILE_1000        FILE05      1012    1,000          1,000
    //  FILE_RAWNAME     ABC         1012    1,000          1,000  (key: raw "abc\0xyz\0")
    //  FILE_SLICE       SLICE       1012  310,048        310,048  (one service slice)
    //  FILE_400000      BIG         1012  400,000        400,000
    //  FILE_PAKO        PAKO        1012    1,000          1,000  (payload, last 4 bytes "Pako")
    //  FILE_SHORT       SHORT       1012    1,000            600  (the archive ends after 600)
    enum EArchive1File {
        FILE_EMPTY = 0,
        FILE_TWO = 1,
        FILE_THREE = 2,
        FILE_600 = 3,
        FILE_SWORD01 = 4,
        FILE_1000 = 5,
        FILE_RAWNAME = 6,
        FILE_SLICE = 7,
        FILE_400000 = 8,
        FILE_PAKO = 9,
        FILE_SHORT = 10,
        ARCHIVE1_FILE_COUNT = 11,
    };
    // The normalised name, type, declared size and present size of an ARCHIVE1 file.
    static const char* Archive1Name(int nFile);
    static WORD Archive1Type(int nFile);
    static DWORD Archive1Size(int nFile);
    static DWORD Archive1Present(int nFile);
    // The bytes of the file as stored in ARCHIVE1 (Archive1Present(nFile) bytes).
    static std::vector<BYTE> Archive1Bytes(int nFile);
    // TRUE when pData holds the first nSize bytes of the file exactly (nSize <= the present size).
    static BOOL IsArchive1Data(int nFile, const void* pData, DWORD nSize);

    // ---- resource types (the game's codes used here) -------------------------------------------
    static constexpr WORD TYPE_BAM = 1000;
    static constexpr WORD TYPE_TIS = 1003;
    static constexpr WORD TYPE_ITM = 1005;
    static constexpr WORD TYPE_2DA = 1012;

    // ---- payload versions ------------------------------------------------------------------------
    static constexpr DWORD ARCHIVE_VERSION = 1;
    static constexpr DWORD OVERRIDE_VERSION = 2;

    // ---- the tiles ---------------------------------------------------------------------------------
    static constexpr DWORD TILE_SIZE = 5120;
    static constexpr DWORD TILESET3_TILE_SIZE = 1000;
    // Tile counts of the sets 1..3 of TILES.bif.
    static constexpr DWORD TILESET_TILES[3] = { 4, 6, 2 };

    // ---- the other archives' resources ------------------------------------------------------------
    static constexpr DWORD ONDISC01_SIZE = 1000;
    static constexpr DWORD DISC1301_SIZE = 1000;
    static constexpr DWORD ZIPPED01_SIZE = 20000;
    static constexpr DWORD ZIPPED02_SIZE = 5000;
    static constexpr DWORD LEAD01_SIZE = 100;
    // The block size of the compressed ZIPPED.bif.
    static constexpr DWORD ZIPPED_BLOCK_SIZE = 8192;

    // ---- the override folder (OVERRIDE_VERSION payload unless said otherwise) --------------------
    //   sword01.itm        SWORD01 / 1005, SWORD01_OVERRIDE_SIZE bytes
    //   averylongname.bam  AVERYLON / 1000, AVERYLON_SIZE bytes
    //   notes.txt          the text "notes" (not a resource type)
    //   x                  the text "x" (no extension)
    //   TILESET1.TIS       24-byte header ("TIS " "V1  ", u32 3 at offset 8, u32 5120 at 12, u32 24
    //                      at 16, u32 64 at 20), then 3 x 5120 payload bytes of (TILESET1, 1003): tile k
    //                      is Payload("TILESET1", 1003, 2, k * 5120, 5120)
    //   FOO.2DA            FOO / 1012, FOO_SIZE bytes (only in the override, not in the key)
    static constexpr DWORD SWORD01_OVERRIDE_SIZE = 700;
    static constexpr DWORD AVERYLON_SIZE = 300;
    static constexpr DWORD FOO_SIZE = 500;
    static constexpr DWORD TILESET1_HEADER = 24;
    static constexpr DWORD TILESET1_TILES = 3;

    // ---- settings, read by BuildTree / Start (set them in the constructor or BeforeStart) --------
    // [Config] "CacheSize" of the ini; empty: the key is not written.
    std::string m_sCacheSize;
    // SetUp calls Start (TRUE by default).
    BOOL m_bAutoStart;
    // Start adds "hd0:\override\" as search directory 0 before the key is loaded (TRUE).
    BOOL m_bAddOverride;

protected:
    CDimmFixture();
    ~CDimmFixture() override;

    void SetUp() override;
    void TearDown() override;

    // Writes the whole tree, the ini and the key (SetUp calls it; a test may call it again after
    // changing m_sCacheSize before Start).
    void BuildTree();
    // The archive, compressed archive and key images of the tree (BuildTree keeps them once made).
    void MakeImages();
    // The hook between BuildTree and Start; empty.
    virtual void BeforeStart() { }
    // Makes the application object (g_pTessel) over Root(), reads the aliases of the ini, adds
    // "hd0:\override\" as search directory 0 (m_bAddOverride) and calls cDimm.LoadKeyFile().
    // Its result; the object stays in either case (TearDown destroys it).
    BOOL Start();

    // The application object and its manager (valid after Start).
    CTestTessel& Tessel() { return *m_pTessel; }
    CDimm& Dimm();

    // ---- host paths and files ---------------------------------------------------------------------
    // The temporary root folder (absolute, no trailing slash). Its own name is lower case: the
    // application lower-cases the alias values of the ini, and the resolved paths the manager
    // answers then equal HostPath's (as long as the system's temporary folder is lower case).
    const std::string& Root() const { return m_sRoot; }
    // The host path of an engine path: "hd0:\data\X.bif" -> "<root>/hd0/data/X.bif" ("cdN:" the
    // same; the alias is matched without regard to case, '\' becomes '/'). A path without an
    // alias is taken as relative to the root.
    std::string HostPath(const std::string& sEnginePath) const;
    // Writes / removes / tests a file given by its engine path (folders are created on the way).
    BOOL WriteFile(const std::string& sEnginePath, const std::vector<BYTE>& aData) const;
    BOOL WriteFile(const std::string& sEnginePath, const std::string& sText) const;
    BOOL RemoveFile(const std::string& sEnginePath) const;
    BOOL FileExists(const std::string& sEnginePath) const;
    // The whole content of a file given by its engine path (empty when it cannot be read).
    std::vector<BYTE> ReadFile(const std::string& sEnginePath) const;
    // Creates the (empty) folder of disc nDisc ("<root>/cd<n>") / removes it with its content.
    void CreateDisc(int nDisc) const;
    void RemoveDisc(int nDisc) const;

    // ---- the archives as built ------------------------------------------------------------------
    // The plain ("BIFF") bytes of an archive of the key (for ZIPPED the BIFF its BIFC was made from).
    const std::vector<BYTE>& ArchiveBytes(int nArchive) const { return m_aArchives[nArchive]; }
    // The compressed form of ZIPPED.bif as stored in cd1.
    const std::vector<BYTE>& ZippedBifc() const { return m_aZippedBifc; }
    // Writes archive nArchive's plain bytes at an engine path (e.g. WriteArchive(ARCHIVE_ONDISC,
    // "cd2:\\data\\ONDISC.bif")).
    BOOL WriteArchive(int nArchive, const std::string& sEnginePath) const;
    // The key file's bytes as written.
    const std::vector<BYTE>& KeyBytes() const { return m_aKey; }
    // Replaces the key file (host "<root>/Tessel.key") by the given bytes.
    BOOL WriteKey(const std::vector<BYTE>& aKey) const;

    // ---- threads ------------------------------------------------------------------------------------
    // Starts the resource thread with the application's body (CTestTessel::ResourceThreadLoop:
    // service, then self-suspend until resumed) and stores it in m_hResourceThread, so that
    // ResumeServiceThread reaches it. Returns once the thread's first pass is done and it has
    // suspended itself, so that the next ResumeServiceThread always finds it waiting, however
    // slow the machine. Once per test.
    void StartResourceThread();
    // Asks the resource thread to exit, resumes it until it has ended and closes it (TearDown
    // calls it).
    void StopResourceThread();
    // A tiny frame pump for tests without the engine's: it clears m_bFrameRequested and sets
    // m_bFrameDone whenever a frame is requested, every millisecond, until stopped.
    void StartFramePump();
    void StopFramePump();

    std::string m_sRoot;
    CTestTessel* m_pTessel;
    std::vector<BYTE> m_aKey;
    std::vector<BYTE> m_aArchives[ARCHIVE_COUNT];
    std::vector<BYTE> m_aZippedBifc;

private:
    HANDLE m_hResourceThread;
    std::thread m_framePump;
    std::atomic<BOOL> m_bStopFramePump;
};
