// Tests of the saved-game archive: the files kept beside it, the exact bytes of a small archive,
// name order and what is deleted, a round trip of many files (some that do not compress), a
// write that fails on a full device, the save-derived names, the reading rules, the inflation
// retry with a doubled buffer, and hostile archives, which must be refused before any file is
// created anywhere.
//
// Folders live in the fixture's tree: the save folder hd0:\save\000000010-Demo\ and the working
// folder hd0:\temp\, both given to the manager as engine paths (through the alias).
#include "CDimm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

#include "CDimmFixture.h"
#include "CSaveArchiveWriter.h"
#include "stream/CWriteStream.h"

namespace fs = std::filesystem;

namespace {

// The archive name derived from this folder is Demo.SAV, since the leading digits and their dash
// are dropped.
const char SAVE_FOLDER[] = "hd0:\\save\\000000010-Demo\\";
const char WORK_FOLDER[] = "hd0:\\temp\\";

// Zero bytes inside the string are kept, which the stored archive names rely on. A plain literal
// stops at its first zero, so such callers build the std::string with an explicit length.
std::vector<BYTE> DimmSaveArchiveBytes(const std::string& s)
{
    return std::vector<BYTE>(s.begin(), s.end());
}

std::vector<BYTE> RandomBytes(size_t n, unsigned nSeed)
{
    // The sequence of mt19937 is fixed by the C++ standard, so a given seed gives the same data on
    // each run and a failure can be repeated.
    std::mt19937 rng(nSeed);
    std::vector<BYTE> a(n);
    for (BYTE& b : a) {
        b = static_cast<BYTE>(rng());
    }
    return a;
}

void PutFile(const fs::path& path, const std::vector<BYTE>& aData)
{
    // Missing parent folders are created, so a test can write "sub/INNER.ARE" without preparing
    // "sub".
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(aData.data()), static_cast<std::streamsize>(aData.size()));
}

// The bytes of a file (empty when it cannot be read), read in one piece: the snapshots below read
// the whole install tree many times, which a byte at a time makes slow under the sanitizers.
std::vector<BYTE> GetFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // The file is opened at its end, so the position is its size; -1 stands for a file that did
    // not open. A missing file and an empty one both give an empty result, so tests that must tell
    // them apart also use exists or file_size.
    const std::streamoff nSize = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (nSize <= 0) {
        return {};
    }
    std::vector<BYTE> aData(static_cast<size_t>(nSize));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(aData.data()), nSize);
    // Keeps only the bytes really read, in case the file became shorter after its size was taken.
    aData.resize(static_cast<size_t>(in.gcount()));
    return aData;
}

// Every file and folder under root (relative names; folders end with '/'), with file contents.
std::map<std::string, std::vector<BYTE>> Snapshot(const fs::path& root)
{
    std::map<std::string, std::vector<BYTE>> out;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string sName = fs::relative(entry.path(), root).string();
        if (entry.is_directory()) {
            // The trailing slash keeps a folder distinct from an empty file of the same name, as
            // both map to no bytes.
            out[sName + "/"] = {};
        } else {
            out[sName] = GetFile(entry.path());
        }
    }
    return out;
}

// The names of the plain files of a folder (not recursive), sorted by bytes.
std::vector<std::string> FileNames(const fs::path& folder)
{
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_directory()) {
            out.push_back(entry.path().filename().string());
        }
    }
    // Directory iteration has no defined order. Sorting by bytes puts capitals before small
    // letters, so the expected lists have WORLDM25.WMP ahead of tavrel.gam.
    std::sort(out.begin(), out.end());
    return out;
}

DWORD DimmSaveArchiveU32(const std::vector<BYTE>& a, size_t n)
{
    // The lowest byte comes first: 6, 0, 0, 0 reads as 6. Each byte is widened before the shift,
    // because a BYTE promoted to int could be shifted into the sign bit.
    return static_cast<DWORD>(a[n]) | (static_cast<DWORD>(a[n + 1]) << 8)
        | (static_cast<DWORD>(a[n + 2]) << 16) | (static_cast<DWORD>(a[n + 3]) << 24);
}

// nDataSize is the size recorded in the archive, and aData is allocated to that size before
// inflating.
struct ParsedEntry {
    std::string sName;
    DWORD nDataSize;
    std::vector<BYTE> aData; // inflated
};

// Reads a well-formed archive straight from the layout (independently of the manager).
std::vector<ParsedEntry> ParseArchive(const std::vector<BYTE>& a)
{
    std::vector<ParsedEntry> out;
    EXPECT_GE(a.size(), 8u);
    // Entries follow the 8-byte signature. For a lone empty A.ARE, the name length is at 8, the
    // name at 12 to 17, the data size at 18, the compressed size at 22 and the stream at 26 to 33,
    // which ends the archive at 34 bytes.
    size_t n = 8;
    while (n < a.size()) {
        const DWORD nNameLength = DimmSaveArchiveU32(a, n);
        ParsedEntry e;
        // The recorded length includes the closing zero, so "A.ARE" is stored with length 6 and 5
        // characters are taken.
        e.sName.assign(reinterpret_cast<const char*>(&a[n + 4]), nNameLength - 1);
        EXPECT_EQ(a[n + 4 + nNameLength - 1], 0);
        n += 4 + nNameLength;
        e.nDataSize = DimmSaveArchiveU32(a, n);
        const DWORD nCompressed = DimmSaveArchiveU32(a, n + 4);
        n += 8;
        e.aData.resize(e.nDataSize);
        // On entry nOut is the room available. A recorded data size that is too small therefore
        // shows up as an error from uncompress.
        uLongf nOut = e.nDataSize;
        EXPECT_EQ(uncompress(e.aData.data(), &nOut, &a[n], nCompressed), Z_OK) << e.sName;
        n += nCompressed;
        out.push_back(e);
    }
    // The last entry must end exactly at the end of the archive, with no stray bytes after it.
    EXPECT_EQ(n, a.size());
    return out;
}

std::vector<BYTE> SavBytes(const CSaveArchiveWriter& writer)
{
    CWriteStream out;
    std::string sError;
    // The archive is built in memory, independently of the manager, so the reading tests do not
    // rely on WriteSaveArchive.
    EXPECT_TRUE(writer.Write(out, sError)) << sError;
    return out.Buffer();
}

std::vector<BYTE> Packed(const std::vector<BYTE>& aData)
{
    std::vector<BYTE> aPacked;
    std::string sError;
    EXPECT_TRUE(
        CSaveArchiveWriter::Compress(aData.data(), static_cast<DWORD>(aData.size()), aPacked, sError));
    return aPacked;
}

} // namespace

class CDimmSaveArchiveTest : public CDimmFixture {
protected:
    void SetUp() override
    {
        CDimmFixture::SetUp();
        // Both folders have to exist beforehand: writing from a missing save folder and reading
        // into a missing working folder are expected to fail.
        fs::create_directories(Save());
        fs::create_directories(Work());
    }
    fs::path Save() const { return HostPath("hd0:\\save\\000000010-Demo"); }
    fs::path Work() const { return HostPath("hd0:\\temp"); }
    // Writes an archive into the working folder as TAVREL.SAV.
    void PutArchive(const CSaveArchiveWriter& writer) const
    {
        PutFile(Work() / "TAVREL.SAV", SavBytes(writer));
    }
};

// ---- writing -------------------------------------------------------------------------------------

TEST_F(CDimmSaveArchiveTest, FilesKeptBesideGiveAnArchiveOfTheSignatureAlone)
{
    PutFile(Save() / "TAVREL.GAM", DimmSaveArchiveBytes("game"));
    PutFile(Save() / "TAVREL.BMP", DimmSaveArchiveBytes("shot"));
    PutFile(Save() / "WORLDMAP.WMP", DimmSaveArchiveBytes("map"));
    ASSERT_TRUE(Dimm().WriteSaveArchive(SAVE_FOLDER, SAVE_FOLDER));
    // With nothing to pack the save still succeeds, and the archive is just the eight signature
    // bytes.
    EXPECT_EQ(GetFile(Save() / "TAVREL.SAV"), DimmSaveArchiveBytes("SAV V1.0"));
    EXPECT_EQ(FileNames(Save()),
        (std::vector<std::string> { "TAVREL.BMP", "TAVREL.GAM", "TAVREL.SAV", "WORLDMAP.WMP" }));
    EXPECT_EQ(GetFile(Save() / "TAVREL.GAM"), DimmSaveArchiveBytes("game"));
}

TEST_F(CDimmSaveArchiveTest, EmptyFileGivesTheSmallestEntryAndComesBack)
{
    PutFile(Save() / "A.ARE", {});
    ASSERT_TRUE(Dimm().WriteSaveArchive(SAVE_FOLDER, SAVE_FOLDER));
    const std::vector<BYTE> aExpected = { 'S', 'A', 'V', ' ', 'V', '1', '.', '0', // signature
        6, 0, 0, 0, 'A', '.', 'A', 'R', 'E', 0, // name length and name
        0, 0, 0, 0, 8, 0, 0, 0, // data size 0, compressed size 8
        0x78, 0x01, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01 }; // zlib's empty stream at level 1
    EXPECT_EQ(GetFile(Save() / "TAVREL.SAV"), aExpected);
    EXPECT_EQ(FileNames(Save()), (std::vector<std::string> { "TAVREL.SAV" }));

    ASSERT_TRUE(Dimm().ReadSaveArchive(SAVE_FOLDER, SAVE_FOLDER));
    EXPECT_EQ(FileNames(Save()), (std::vector<std::string> { "A.ARE" }));
    // GetFile would return no bytes for a missing file as well, so the size is asked of the file
    // system.
    EXPECT_EQ(fs::file_size(Save() / "A.ARE"), 0u);
}

TEST_F(CDimmSaveArchiveTest, PacksInNameOrderAndDeletesOnlyWhatItPacked)
{
    PutFile(Save() / "AR0001.ARE", DimmSaveArchiveBytes("area one"));
    PutFile(Save() / "EMPTY.STO", {});
    // Names are ordered without regard to case: b.sto comes after AR0001.ARE and before EMPTY.STO.
    // Plain byte order would put it last.
    PutFile(Save() / "b.sto", DimmSaveArchiveBytes("lower case sorts between"));
    PutFile(Save() / "LOCKED.CRE", DimmSaveArchiveBytes("read-only"));
    // A read-only source must still be packed and deleted. Under POSIX, deleting a file needs
    // write permission on its folder, not on the file itself.
    fs::permissions(
        Save() / "LOCKED.CRE", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    PutFile(Save() / "tavrel.gam", DimmSaveArchiveBytes("game"));
    // This name only begins like the kept TAVREL.GAM, yet it is expected to stay beside the
    // archive too.
    PutFile(Save() / "TAVREL.GAM.OLD", DimmSaveArchiveBytes("old game"));
    PutFile(Save() / "thumb.bmp", DimmSaveArchiveBytes("shot"));
    PutFile(Save() / "WORLDM25.WMP", DimmSaveArchiveBytes("map"));
    // Subfolders are not entered: INNER.ARE must neither appear in the archive nor be deleted.
    PutFile(Save() / "sub" / "INNER.ARE", DimmSaveArchiveBytes("inner"));

    ASSERT_TRUE(Dimm().WriteSaveArchive(SAVE_FOLDER, SAVE_FOLDER));
    const std::vector<BYTE> aArchive = GetFile(Save() / "TAVREL.SAV");
    const std::vector<ParsedEntry> aEntries = ParseArchive(aArchive);
    std::vector<std::string> aNames;
    for (const ParsedEntry& e : aEntries) {
        aNames.push_back(e.sName);
    }
    EXPECT_EQ(aNames, (std::vector<std::string> { "AR0001.ARE", "b.sto", "EMPTY.STO", "LOCKED.CRE" }));
    // A fatal check, because the lines below index up to entry 3.
    ASSERT_EQ(aEntries.size(), 4u);
    EXPECT_EQ(aEntries[0].aData, DimmSaveArchiveBytes("area one"));
    EXPECT_EQ(aEntries[3].aData, DimmSaveArchiveBytes("read-only"));
    EXPECT_EQ(FileNames(Save()),
        (std::vector<std::string> {
            "TAVREL.GAM.OLD", "TAVREL.SAV", "WORLDM25.WMP", "tavrel.gam", "thumb.bmp" }));
    EXPECT_EQ(GetFile(Save() / "sub" / "INNER.ARE"), DimmSaveArchiveBytes("inner"));

    // The same files give the same bytes again.
    ASSERT_TRUE(Dimm().ReadSaveArchive(SAVE_FOLDER, SAVE_FOLDER));
    // Reading deletes the archive once it is unpacked, so the second write starts from the same
    // set of files as the first.
    EXPECT_FALSE(fs::exists(Save() / "TAVREL.SAV"));
    ASSERT_TRUE(Dimm().WriteSaveArchive(SAVE_FOLDER, SAVE_FOLDER));
    EXPECT_EQ(GetFile(Save() / "TAVREL.SAV"), aArchive);
}

TEST_F(CDimmSaveArchiveTest, ManyFilesRoundTripThroughTheWorkingFolder)
{
    // The fixture holds files that do not fit zlib's output with a limit of length + 12: any
    // such limit would make the whole save fail.
    const std::vector<BYTE> aMegabyte = RandomBytes(1 << 20, 1234);
    const std::vector<BYTE> aRandom20000 = RandomBytes(20000, 99);
    // Data that does not compress goes into stored blocks. Each costs up to 5 bytes on top of the
    // 6 bytes of zlib header and checksum, so a margin of 12 covers one block (11) but not two
    // (16).
    for (const std::vector<BYTE>* pData : { &aMegabyte, &aRandom20000 }) {
        std::vector<BYTE> aOut(pData->size() + 12);
        uLongf nOut = aOut.size();
        EXPECT_EQ(compress2(aOut.data(), &nOut, pData->data(), pData->size(), 1), Z_BUF_ERROR);
    }

    std::map<std::string, std::vector<BYTE>> files;
    files["EMPTY.STO"] = {};
    files["BIG.ARE"] = aMegabyte;
    files["RANDOM.CRE"] = aRandom20000;
    for (int i = 0; i < 46; i++) {
        char szName[32];
        snprintf(szName, sizeof(szName), "AR%04d.ARE", i);
        // The sizes run from 1 byte for i = 0 to 45 * 997 + 1 = 44866 bytes, and the seed changes
        // with i so that the files differ.
        std::vector<BYTE> a = RandomBytes(static_cast<size_t>(i) * 997 + 1, static_cast<unsigned>(i));
        if (i % 2 == 0) {
            // For i = 0 the file has one byte, half of which rounds down to 0, so nothing is
            // filled.
            std::fill(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(a.size() / 2),
                static_cast<BYTE>(i)); // half compresses
        }
        files[szName] = a;
    }
    files["AR0070.ARE"] = std::vector<BYTE>(70000, 'x'); // larger than the first buffers
    // Three named files, 46 numbered ones and AR0070.ARE make 50. A name used twice would silently
    // replace an entry in the map, and this count would show it.
    ASSERT_EQ(files.size(), 50u);
    for (const auto& [sName, aData] : files) {
        PutFile(Save() / sName, aData);
    }
    PutFile(Save() / "TAVREL.GAM", DimmSaveArchiveBytes("game"));

    ASSERT_TRUE(Dimm().WriteSaveArchive(SAVE_FOLDER, SAVE_FOLDER));
    EXPECT_EQ(FileNames(Save()), (std::vector<std::string> { "TAVREL.GAM", "TAVREL.SAV" }));

    // As the game loads: the save folder's files copied into the working folder, then unpacked.
    PutFile(Work() / "STALE.ARE", DimmSaveArchiveBytes("from the last game"));
    // The copy must come first, since it brings TAVREL.SAV into the working folder, where
    // ReadSaveArchive looks for it.
    ASSERT_TRUE(Dimm().CopyDirectoryFiles(SAVE_FOLDER, WORK_FOLDER));
    ASSERT_TRUE(Dimm().ReadSaveArchive(WORK_FOLDER, SAVE_FOLDER));
    std::map<std::string, std::vector<BYTE>> expected = files;
    expected["TAVREL.GAM"] = DimmSaveArchiveBytes("game");
    // Comparing the whole folder also shows that STALE.ARE was cleared and that the copied archive
    // was deleted after unpacking.
    EXPECT_EQ(Snapshot(Work()), expected);
}

TEST_F(CDimmSaveArchiveTest, FailedWritesKeepEverySource)
{
    PutFile(Save() / "A.ARE", DimmSaveArchiveBytes("a"));
    PutFile(Save() / "B.ARE", RandomBytes(100000, 5));
    const auto before = Snapshot(Save());

    // Every write fails with "no space": the archive goes, the sources stay.
    fs::create_symlink("/dev/full", Save() / "TAVREL.SAV");
    EXPECT_FALSE(Dimm().WriteSaveArchive(SAVE_FOLDER, SAVE_FOLDER));
    // symlink_status looks at the link itself. A plain exists would follow it to /dev/full and say
    // nothing about whether the link was removed.
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(Save() / "TAVREL.SAV")));
    EXPECT_EQ(Snapshot(Save()), before);

    // A source that cannot be read as a file (a named pipe) fails the save without waiting on it.
    ASSERT_EQ(mkfifo((Save() / "C.ARE").c_str(), 0644), 0);
    EXPECT_FALSE(Dimm().WriteSaveArchive(SAVE_FOLDER, SAVE_FOLDER));
    EXPECT_FALSE(fs::exists(Save() / "TAVREL.SAV"));
    // The pipe has to go before the snapshot, because GetFile would block when opening it.
    fs::remove(Save() / "C.ARE");
    EXPECT_EQ(Snapshot(Save()), before);

    // A folder that does not exist gives FALSE and writes nothing.
    EXPECT_FALSE(Dimm().WriteSaveArchive("hd0:\\save\\nosuch\\", "hd0:\\save\\nosuch\\"));
    // The failed call must not create the folder as a side effect.
    EXPECT_FALSE(fs::exists(HostPath("hd0:\\save\\nosuch")));
}

// ---- names ---------------------------------------------------------------------------------------

TEST(CDimmSaveArchiveNameTest, SaveFoldersGiveTheirArchiveNames)
{
    // A run of digits is dropped only when a dash follows it directly, and only once: 12-34-x
    // gives 34-x, while 12abc-x and -x are kept whole. A closing separator is optional, and both
    // kinds of slash are accepted.
    const struct {
        const char* szFolder;
        const char* szName;
    } cases[] = {
        { "hd0:\\save\\000000012-Quick Save\\", "Quick Save.SAV" },
        { "hd0:\\save\\000000012-Quick Save", "Quick Save.SAV" },
        { "hd0:\\save\\12abc-x\\", "12abc-x.SAV" },
        { "hd0:\\save\\-x\\", "-x.SAV" },
        { "hd0:\\save\\12-34-x\\", "34-x.SAV" },
        { "./save/000000010-Demo/", "Demo.SAV" },
        { "default", "default.SAV" },
        { "000000001-default", "default.SAV" },
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(static_cast<const char*>(CDimm::GetSaveArchiveName(c.szFolder)), c.szName) << c.szFolder;
    }
}

// ---- reading -------------------------------------------------------------------------------------

TEST_F(CDimmSaveArchiveTest, WithoutAnArchiveOnlyTheDefaultFolderSucceeds)
{
    // The second argument decides whether a missing archive is acceptable. The number prefix is
    // dropped before the comparison, which is case-sensitive: "000000001-default" passes and
    // "Default" does not.
    EXPECT_TRUE(Dimm().ReadSaveArchive(WORK_FOLDER, "hd0:\\save\\default\\"));
    EXPECT_FALSE(Dimm().ReadSaveArchive(WORK_FOLDER, "hd0:\\save\\Default\\"));
    EXPECT_TRUE(Dimm().ReadSaveArchive(WORK_FOLDER, "hd0:\\save\\000000001-default\\"));
    EXPECT_FALSE(Dimm().ReadSaveArchive(WORK_FOLDER, SAVE_FOLDER));
    // Even for the default folder, the folder to unpack into must exist.
    EXPECT_FALSE(Dimm().ReadSaveArchive("hd0:\\nosuch\\", "hd0:\\save\\default\\"));
}

TEST_F(CDimmSaveArchiveTest, TheDerivedArchiveWinsAndStaleFilesGo)
{
    std::string sError;
    CSaveArchiveWriter demo;
    ASSERT_TRUE(demo.AddFile("FROMDEMO.ARE", reinterpret_cast<const BYTE*>("demo"), 4, sError));
    CSaveArchiveWriter plain;
    ASSERT_TRUE(plain.AddFile("FROMPLAIN.ARE", reinterpret_cast<const BYTE*>("plain"), 5, sError));
    // Both archives are present, each holding a file named after its origin, so the files left
    // afterwards tell which one was unpacked.
    PutFile(Work() / "Demo.SAV", SavBytes(demo));
    PutFile(Work() / "TAVREL.SAV", SavBytes(plain));
    PutFile(Work() / "OLD.ARE", DimmSaveArchiveBytes("stale"));
    PutFile(Work() / "TAVREL.GAM", DimmSaveArchiveBytes("game"));
    PutFile(Work() / "PORTRAIT.BMP", DimmSaveArchiveBytes("picture"));

    ASSERT_TRUE(Dimm().ReadSaveArchive(WORK_FOLDER, SAVE_FOLDER));
    // FROMPLAIN.ARE is absent, so TAVREL.SAV was not unpacked, though it was deleted along with
    // Demo.SAV. OLD.ARE is cleared as stale, while the picture and the game file are kept.
    EXPECT_EQ(FileNames(Work()), (std::vector<std::string> { "FROMDEMO.ARE", "PORTRAIT.BMP", "TAVREL.GAM" }));
    EXPECT_EQ(GetFile(Work() / "FROMDEMO.ARE"), DimmSaveArchiveBytes("demo"));
    EXPECT_EQ(GetFile(Work() / "TAVREL.GAM"), DimmSaveArchiveBytes("game"));
}

TEST_F(CDimmSaveArchiveTest, SignatureIsComparedWithoutCase)
{
    const struct {
        const char* szSignature;
        BOOL bResult;
    } cases[] = { { "sav v1.0", TRUE }, { "SAV V2.0", FALSE }, { "SAV V1.", FALSE } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szSignature);
        std::string sError;
        CSaveArchiveWriter writer;
        ASSERT_TRUE(writer.AddFile("X.ARE", reinterpret_cast<const BYTE*>("x"), 1, sError));
        std::vector<BYTE> aArchive = SavBytes(writer);
        if (strlen(c.szSignature) == 8) {
            // Only the signature is replaced, so the entry behind it stays valid and the signature
            // alone decides the result.
            memcpy(aArchive.data(), c.szSignature, 8);
        } else {
            // The archive shrinks to 7 bytes, too short to hold a signature, and must be refused.
            aArchive.assign(c.szSignature, c.szSignature + strlen(c.szSignature)); // shorter than 8
        }
        PutFile(Work() / "TAVREL.SAV", aArchive);
        EXPECT_EQ(Dimm().ReadSaveArchive(WORK_FOLDER, SAVE_FOLDER), c.bResult);
        EXPECT_EQ(fs::exists(Work() / "X.ARE"), c.bResult == TRUE);
        // Removing a missing file is not an error, so this serves both outcomes. It keeps X.ARE
        // from an accepted case from being mistaken for the result of the next.
        fs::remove(Work() / "X.ARE");
        fs::remove(Work() / "TAVREL.SAV");
    }
}

TEST_F(CDimmSaveArchiveTest, ShortRecordedSizesAreRetriedWithTwiceTheCapacity)
{
    // The first capacity is the recorded size, but at least 65,535, and there is one retry at
    // double that. 140,001 bytes recorded as 70,000 miss the retry's 140,000 by one byte; 200,000
    // recorded as 40,000 exceed 131,070.
    const struct {
        DWORD nActual;
        DWORD nRecorded;
        BOOL bResult;
    } cases[] = {
        { 100000, 70000, TRUE }, // capacity 70,000, retried at 140,000
        { 140000, 70000, TRUE },
        { 140001, 70000, FALSE },
        { 131070, 40000, TRUE }, // capacity 65,535 at least, retried at 131,070
        { 200000, 40000, FALSE },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nActual << " recorded as " << c.nRecorded);
        std::vector<BYTE> aData = RandomBytes(c.nActual, c.nActual);
        std::vector<BYTE> aPacked = Packed(aData);
        CSaveArchiveWriter writer;
        std::string sError;
        ASSERT_TRUE(writer.AddFile("FIRST.ARE", reinterpret_cast<const BYTE*>("1"), 1, sError));
        // The raw entry lets the recorded data size differ from the real one. The name length is
        // 8: seven characters of BIG.ARE and the closing zero.
        writer.AddRawEntry(8, "BIG.ARE", 8, c.nRecorded, static_cast<DWORD>(aPacked.size()), aPacked.data(),
            static_cast<DWORD>(aPacked.size()));
        PutArchive(writer);
        EXPECT_EQ(Dimm().ReadSaveArchive(WORK_FOLDER, SAVE_FOLDER), c.bResult);
        // The entry ahead of BIG.ARE is written out before the inflation is tried, so it stays
        // even when the call fails.
        EXPECT_EQ(GetFile(Work() / "FIRST.ARE"), DimmSaveArchiveBytes("1"));
        if (c.bResult) {
            EXPECT_EQ(GetFile(Work() / "BIG.ARE"), aData);
        } else {
            EXPECT_FALSE(fs::exists(Work() / "BIG.ARE"));
        }
        // The archive is deleted whether or not unpacking succeeded.
        EXPECT_FALSE(fs::exists(Work() / "TAVREL.SAV"));
        fs::remove(Work() / "FIRST.ARE");
        fs::remove(Work() / "BIG.ARE");
    }
}

TEST_F(CDimmSaveArchiveTest, BadStreamStopsTheUnpackingThere)
{
    std::string sError;
    CSaveArchiveWriter writer;
    ASSERT_TRUE(writer.AddFile("ONE.ARE", reinterpret_cast<const BYTE*>("one"), 3, sError));
    ASSERT_TRUE(writer.AddFile("TWO.ARE", reinterpret_cast<const BYTE*>("two"), 3, sError));
    const BYTE aGarbage[] = { 0x12, 0x34, 0x56, 0x78, 0x9A };
    // The recorded sizes agree with the bytes stored: 10 for THREE.ARE and its zero, and 5 for the
    // stream. The entry therefore passes the checks on the layout, and the failure comes only when
    // it is inflated.
    writer.AddRawEntry(10, "THREE.ARE", 10, 5, sizeof(aGarbage), aGarbage, sizeof(aGarbage));
    ASSERT_TRUE(writer.AddFile("FOUR.ARE", reinterpret_cast<const BYTE*>("four"), 4, sError));
    PutArchive(writer);
    EXPECT_FALSE(Dimm().ReadSaveArchive(WORK_FOLDER, SAVE_FOLDER));
    // Files unpacked before the bad entry remain, the bad one leaves no file behind, and FOUR.ARE
    // is not reached.
    EXPECT_EQ(FileNames(Work()), (std::vector<std::string> { "ONE.ARE", "TWO.ARE" }));
    EXPECT_EQ(GetFile(Work() / "TWO.ARE"), DimmSaveArchiveBytes("two"));
}

TEST_F(CDimmSaveArchiveTest, HostileArchivesAreRefusedBeforeAnyFileIsCreated)
{
    const std::string sDerived = "demo.sav"; // the save folder's archive name, in another case
    // Each row spoils one thing about an otherwise proper entry. The explicit string lengths count
    // the closing zero: "../x" is 4 characters and is given as 5. In "length 300" the field really
    // holds 300 bytes, so its length alone must cause the refusal.
    const struct {
        const char* szName;
        std::vector<BYTE> aNameField; // the name bytes as stored
        DWORD nNameLength; // the recorded length (0xFFFFFFFF: the size of aNameField)
        // The marker differs from the one for the name length because 0xFFFFFFFF is itself a data
        // size under test.
        DWORD nDataSize; // 0xFFFFFFFE: the real size
        DWORD nCompressedSize; // 0xFFFFFFFE: the real size
    } cases[] = {
        { "../x", DimmSaveArchiveBytes(std::string("../x", 5)), 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFE },
        { "a/b", DimmSaveArchiveBytes(std::string("a/b", 4)), 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFE },
        { "..\\x", DimmSaveArchiveBytes(std::string("..\\x", 5)), 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFE },
        { "/x", DimmSaveArchiveBytes(std::string("/x", 3)), 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFE },
        { "hd0:x", DimmSaveArchiveBytes(std::string("hd0:x", 6)), 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFE },
        { "tavrel.sav", DimmSaveArchiveBytes(std::string("tavrel.sav", 11)), 0xFFFFFFFF, 0xFFFFFFFE,
            0xFFFFFFFE },
        { "derived name", DimmSaveArchiveBytes(sDerived + std::string(1, '\0')), 0xFFFFFFFF, 0xFFFFFFFE,
            0xFFFFFFFE },
        { "WORLDMAP.WMP", DimmSaveArchiveBytes(std::string("WORLDMAP.WMP", 13)), 0xFFFFFFFF, 0xFFFFFFFE,
            0xFFFFFFFE },
        { "tavrel.gam", DimmSaveArchiveBytes(std::string("tavrel.gam", 11)), 0xFFFFFFFF, 0xFFFFFFFE,
            0xFFFFFFFE },
        { ".", DimmSaveArchiveBytes(std::string(".", 2)), 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFE },
        { "..", DimmSaveArchiveBytes(std::string("..", 3)), 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFE },
        { "control byte", DimmSaveArchiveBytes(std::string("a\tb", 4)), 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFE },
        { "length 0", {}, 0, 0xFFFFFFFE, 0xFFFFFFFE },
        { "length 1", DimmSaveArchiveBytes(std::string(1, '\0')), 1, 0xFFFFFFFE, 0xFFFFFFFE },
        { "length 300", DimmSaveArchiveBytes(std::string(299, 'n') + std::string(1, '\0')), 300, 0xFFFFFFFE,
            0xFFFFFFFE },
        { "zero inside", DimmSaveArchiveBytes(std::string("ab\0cd", 6)), 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFE },
        { "no zero at the end", DimmSaveArchiveBytes("abcd"), 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFE },
        { "name past the end", DimmSaveArchiveBytes(std::string("x.are", 6)), 200, 0xFFFFFFFE, 0xFFFFFFFE },
        { "compressed size past the end", DimmSaveArchiveBytes(std::string("x.are", 6)), 0xFFFFFFFF,
            0xFFFFFFFE, 1000 },
        { "data size 0xFFFFFFFF", DimmSaveArchiveBytes(std::string("x.are", 6)), 0xFFFFFFFF, 0xFFFFFFFF,
            0xFFFFFFFE },
    };
    // "payload" is 7 bytes long, which is the 7 passed below as the real data size. Change them
    // together.
    const std::vector<BYTE> aStream = Packed(DimmSaveArchiveBytes("payload"));
    // The snapshot starts one level above the working folder, so a file written through "../x"
    // would be seen.
    const fs::path parent = Work().parent_path();
    // These files exist beforehand so that an entry named tavrel.gam or WORLDMAP.WMP would have
    // something to overwrite, and a changed content would show in the comparison.
    PutFile(Work() / "TAVREL.GAM", DimmSaveArchiveBytes("game"));
    PutFile(Work() / "WORLDMAP.WMP", DimmSaveArchiveBytes("map"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        // A good entry first: it must not be unpacked either.
        std::string sError;
        CSaveArchiveWriter writer;
        ASSERT_TRUE(writer.AddFile("GOOD.ARE", reinterpret_cast<const BYTE*>("good"), 4, sError));
        writer.AddRawEntry(
            c.nNameLength == 0xFFFFFFFF ? static_cast<DWORD>(c.aNameField.size()) : c.nNameLength,
            c.aNameField.data(), static_cast<DWORD>(c.aNameField.size()),
            c.nDataSize == 0xFFFFFFFE ? 7 : c.nDataSize,
            c.nCompressedSize == 0xFFFFFFFE ? static_cast<DWORD>(aStream.size()) : c.nCompressedSize,
            aStream.data(), static_cast<DWORD>(aStream.size()));
        PutArchive(writer);
        // Taken after the archive is put in place, so the archive is the one difference expected
        // afterwards.
        auto before = Snapshot(parent);
        EXPECT_FALSE(Dimm().ReadSaveArchive(WORK_FOLDER, SAVE_FOLDER));
        before.erase("temp/TAVREL.SAV"); // the archive itself is deleted
        EXPECT_EQ(Snapshot(parent), before);
        // An absolute name would land outside the tree covered by the snapshot, so it is checked
        // separately.
        EXPECT_FALSE(fs::exists("/x"));
        EXPECT_EQ(GetFile(Work() / "WORLDMAP.WMP"), DimmSaveArchiveBytes("map"));
    }
}
