// The classic file calls over the host file system (win32/Files.h).
#include "win32/Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "FilesFixture.h"
#include "win32/PathResolver.h"

namespace {

// Pins down the Windows file calls as they behave over the host file system: results, error codes
// and the names left on disk. The static helpers carry the routine work: Open fills in defaults,
// ReadAll and Write move data through a handle, and List collects the names of a search. Tests
// compare what the calls report with the disk itself, reached through m_dir, so a wrong name or
// content shows even when a call claims success. TearDown clears the shared resolver's drive
// folders before the fixture restores the previous current folder.
class FilesTest : public CFilesFixture {
protected:
    void TearDown() override
    {
        CPlPathResolver::Instance().ClearDriveFolders();
        CFilesFixture::TearDown();
    }

    // The defaults give a shared read of an existing file, so a test spells out only the arguments
    // it is about. Nothing runs after CreateFile, so its error code is still there for the caller
    // to read.
    static HANDLE Open(const char* szPath, DWORD dwAccess = GENERIC_READ, DWORD dwShare = FILE_SHARE_READ,
        DWORD dwDisposition = OPEN_EXISTING)
    {
        return CreateFile(szPath, dwAccess, dwShare, nullptr, dwDisposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    }

    // Reads from the current position to the end. A successful read of 0 bytes ends the loop, but
    // so does a failed read, so an error shows only as a text that is too short. For the 15 bytes
    // of ARCHIVE_BYTES the reads return 7, 7, 1 and 0.
    static std::string ReadAll(HANDLE hFile)
    {
        std::string sOut;
        char buffer[7]; // small on purpose: several reads
        DWORD nRead = 0;
        while (ReadFile(hFile, buffer, sizeof(buffer), &nRead, nullptr) && nRead > 0) {
            sOut.append(buffer, nRead);
        }
        return sOut;
    }

    // A short write counts as a failure: the call must succeed and nWritten must cover the whole
    // text.
    static BOOL Write(HANDLE hFile, const std::string& s)
    {
        DWORD nWritten = 0;
        return WriteFile(hFile, s.data(), static_cast<DWORD>(s.size()), &nWritten, nullptr)
            && nWritten == s.size();
    }

    // The names a listing gives, in its order.
    static std::vector<std::string> List(const char* szPattern, DWORD* pdwError = nullptr)
    {
        std::vector<std::string> names;
        WIN32_FIND_DATA data;
        HANDLE hFind = FindFirstFile(szPattern, &data);
        // No match gives an empty vector. pdwError is written only on this path, so a caller that
        // reuses its variable has to reset it first.
        if (hFind == INVALID_HANDLE_VALUE) {
            if (pdwError != nullptr) {
                *pdwError = GetLastError();
            }
            return names;
        }
        // FindFirstFile has already filled data, so the name is stored before FindNextFile
        // overwrites it.
        do {
            names.push_back(data.cFileName);
        } while (FindNextFile(hFind, &data));
        // The code tells a search that ran out of entries from one that broke off. It is read
        // before FindClose, which might change it.
        EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
        EXPECT_TRUE(FindClose(hFind));
        return names;
    }
};

TEST_F(FilesTest, OpensEngineNamesWhateverTheirCase)
{
    struct {
        const char* szPath;
        const char* szContent;
    } cases[] = {
        { ".\\DATA\\archive1.BIF", ARCHIVE_BYTES },
        { ".\\override\\SWORD01.ITM", SWORD_BYTES },
        { "DATA/Archive1.bif", ARCHIVE_BYTES },
        { ".\\override\\..\\Data\\ARCHIVE1.bif", ARCHIVE_BYTES },
    };
    for (const auto& c : cases) {
        HANDLE hFile = Open(c.szPath);
        ASSERT_NE(hFile, INVALID_HANDLE_VALUE) << c.szPath << " error " << GetLastError();
        EXPECT_EQ(ReadAll(hFile), c.szContent) << c.szPath;
        // Starts at 7 so that the zero expected below proves that GetFileSize writes the upper
        // half.
        DWORD nHigh = 7;
        // The size does not depend on the position, which ReadAll has just moved to the end.
        EXPECT_EQ(GetFileSize(hFile, &nHigh), strlen(c.szContent));
        EXPECT_EQ(nHigh, 0u);
        EXPECT_TRUE(CloseHandle(hFile));
    }
}

// A missing file in an existing folder gives file-not-found; a missing folder or an unmapped drive
// gives path-not-found, also with CREATE_ALWAYS, which makes files but not their folders.
// CREATE_NEW on ARCHIVE1.BIF collides with ARCHIVE1.bif, because case does not make a new name.
// Opening a folder is denied, and 9 is not a valid disposition.
TEST_F(FilesTest, FailuresSetTheClassicCodes)
{
    struct {
        const char* szPath;
        DWORD dwDisposition;
        DWORD dwError;
    } cases[] = {
        { ".\\DATA\\missing.bif", OPEN_EXISTING, ERROR_FILE_NOT_FOUND },
        { ".\\NoDir\\archive1.bif", OPEN_EXISTING, ERROR_PATH_NOT_FOUND },
        { ".\\NoDir\\new.bif", CREATE_ALWAYS, ERROR_PATH_NOT_FOUND },
        { "Q:\\DATA\\archive1.bif", OPEN_EXISTING, ERROR_PATH_NOT_FOUND },
        { "Q:\\new.bif", CREATE_ALWAYS, ERROR_PATH_NOT_FOUND },
        { ".\\DATA\\ARCHIVE1.BIF", CREATE_NEW, ERROR_FILE_EXISTS },
        { ".\\DATA", OPEN_EXISTING, ERROR_ACCESS_DENIED },
        { ".\\DATA\\archive1.bif", 9, ERROR_INVALID_PARAMETER },
    };
    for (const auto& c : cases) {
        // Clears the code so that one left by the previous row cannot pass for this row's result.
        SetLastError(0);
        EXPECT_EQ(Open(c.szPath, GENERIC_READ | GENERIC_WRITE, 0, c.dwDisposition), INVALID_HANDLE_VALUE)
            << c.szPath;
        EXPECT_EQ(GetLastError(), c.dwError) << c.szPath;
    }
    EXPECT_EQ(GetFileAttributes("Q:\\"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(DeleteFile("Q:\\DATA\\archive1.bif"));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    // DATA\archive1.bif does exist in the current folder, so this shows that the deletion on Q:
    // did not fall back to it.
    EXPECT_TRUE(m_dir.Exists("Data/ARCHIVE1.bif"));
}

TEST_F(FilesTest, WritingAnExistingFileUsesItsRealName)
{
    HANDLE hFile = Open(".\\override\\SWORD01.ITM", GENERIC_WRITE, 0, CREATE_ALWAYS);
    ASSERT_NE(hFile, INVALID_HANDLE_VALUE);
    // CREATE_ALWAYS succeeds here and still sets a code, which is how a caller learns that the
    // file was there before. It has to be read before other calls follow.
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(Write(hFile, "new sword"));
    EXPECT_TRUE(CloseHandle(hFile));
    EXPECT_EQ(m_dir.ReadFile("override/sword01.itm"), "new sword");
    // A separate SWORD01.ITM next to the old file would show up in this list.
    EXPECT_EQ(Names("override"), std::vector<std::string>({ "sword01.itm" }));

    // A new file takes the name as given; its folders are still found case-insensitively.
    hFile = Open(".\\OVERRIDE\\Shield02.ITM", GENERIC_WRITE, 0, CREATE_ALWAYS);
    ASSERT_NE(hFile, INVALID_HANDLE_VALUE);
    // Creating a new file must report success and not the ERROR_ALREADY_EXISTS of the first open.
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_TRUE(CloseHandle(hFile));
    EXPECT_EQ(Names("override"), std::vector<std::string>({ "Shield02.ITM", "sword01.itm" }));
}

// Each disposition runs once without and once with case.bin on disk. CREATE_ALWAYS and
// TRUNCATE_EXISTING empty an existing file, while OPEN_EXISTING and OPEN_ALWAYS keep "old". For
// CREATE_ALWAYS and OPEN_ALWAYS, ERROR_ALREADY_EXISTS accompanies a success, so the code alone
// does not mean failure.
TEST_F(FilesTest, DispositionsOpenCreateAndTruncate)
{
    struct {
        DWORD dwDisposition;
        BOOL bExisting;
        BOOL bSucceeds;
        DWORD dwError; // after the call
        const char* szContentAfter; // nullptr: no file
    } cases[] = {
        { CREATE_NEW, FALSE, TRUE, ERROR_SUCCESS, "" },
        { CREATE_NEW, TRUE, FALSE, ERROR_FILE_EXISTS, "old" },
        { CREATE_ALWAYS, FALSE, TRUE, ERROR_SUCCESS, "" },
        { CREATE_ALWAYS, TRUE, TRUE, ERROR_ALREADY_EXISTS, "" },
        { OPEN_EXISTING, FALSE, FALSE, ERROR_FILE_NOT_FOUND, nullptr },
        { OPEN_EXISTING, TRUE, TRUE, ERROR_SUCCESS, "old" },
        { OPEN_ALWAYS, FALSE, TRUE, ERROR_SUCCESS, "" },
        { OPEN_ALWAYS, TRUE, TRUE, ERROR_ALREADY_EXISTS, "old" },
        { TRUNCATE_EXISTING, FALSE, FALSE, ERROR_FILE_NOT_FOUND, nullptr },
        { TRUNCATE_EXISTING, TRUE, TRUE, ERROR_SUCCESS, "" },
    };
    for (const auto& c : cases) {
        // Removing a file that is not there is no error for std::filesystem::remove, so this works
        // for the first row too.
        std::filesystem::remove(m_dir / "case.bin");
        if (c.bExisting) {
            m_dir.WriteFile("case.bin", "old");
        }
        SetLastError(ERROR_SUCCESS);
        HANDLE hFile = Open(".\\CASE.bin", GENERIC_READ | GENERIC_WRITE, 0, c.dwDisposition);
        std::string sCase
            = "disposition " + std::to_string(c.dwDisposition) + (c.bExisting ? " existing" : " new");
        EXPECT_EQ(hFile != INVALID_HANDLE_VALUE, c.bSucceeds != FALSE) << sCase;
        EXPECT_EQ(GetLastError(), c.dwError) << sCase;
        if (hFile != INVALID_HANDLE_VALUE) {
            CloseHandle(hFile);
        }
        if (c.szContentAfter == nullptr) {
            EXPECT_FALSE(m_dir.Exists("case.bin")) << sCase;
            EXPECT_FALSE(m_dir.Exists("CASE.bin")) << sCase;
        } else {
            // A created file takes the spelling of the call, CASE.bin, while an existing one keeps
            // case.bin.
            std::string sName = c.bExisting ? "case.bin" : "CASE.bin";
            EXPECT_EQ(m_dir.ReadFile(sName), c.szContentAfter) << sCase;
            std::filesystem::remove(m_dir / sName);
        }
    }
}

TEST_F(FilesTest, ReadWriteSeekAndCut)
{
    HANDLE hFile = Open(".\\rw.bin", GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS);
    ASSERT_NE(hFile, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(Write(hFile, "hello world"));
    EXPECT_EQ(SetFilePointer(hFile, 6, nullptr, FILE_BEGIN), 6u);
    char buffer[16] = {};
    DWORD nRead = 0;
    ASSERT_TRUE(ReadFile(hFile, buffer, 5, &nRead, nullptr));
    EXPECT_EQ(std::string(buffer, nRead), "world");
    // The text has 11 bytes, so five before the end is 6, and two back from there is 4, where "o
    // w" begins.
    EXPECT_EQ(SetFilePointer(hFile, -5, nullptr, FILE_END), 6u);
    EXPECT_EQ(SetFilePointer(hFile, -2, nullptr, FILE_CURRENT), 4u);
    ASSERT_TRUE(ReadFile(hFile, buffer, 3, &nRead, nullptr));
    EXPECT_EQ(std::string(buffer, nRead), "o w");
    // At the end: success with 0 bytes.
    SetFilePointer(hFile, 0, nullptr, FILE_END);
    ASSERT_TRUE(ReadFile(hFile, buffer, sizeof(buffer), &nRead, nullptr));
    EXPECT_EQ(nRead, 0u);
    // Before the start: refused, the position stays.
    EXPECT_EQ(SetFilePointer(hFile, -100, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    // INVALID_SET_FILE_POINTER can also be the low half of a real position, so the error code is
    // what confirms the failure.
    EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
    LONG lHigh = 0;
    // Moving by 0 from the current position asks where it is: still 11, where the seek to the end
    // left it.
    EXPECT_EQ(SetFilePointer(hFile, 0, &lHigh, FILE_CURRENT), 11u);
    // Cut at 5.
    SetFilePointer(hFile, 5, nullptr, FILE_BEGIN);
    // The cut happens at the current position, so the seek to 5 has to come first; "hello"
    // remains.
    EXPECT_TRUE(SetEndOfFile(hFile));
    EXPECT_EQ(GetFileSize(hFile, nullptr), 5u);
    EXPECT_TRUE(FlushFileBuffers(hFile));
    EXPECT_TRUE(CloseHandle(hFile));
    EXPECT_EQ(m_dir.ReadFile("rw.bin"), "hello");

    // A handle only does what it was opened for.
    hFile = Open(".\\RW.BIN", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    ASSERT_NE(hFile, INVALID_HANDLE_VALUE);
    DWORD nWritten = 0;
    EXPECT_FALSE(WriteFile(hFile, "x", 1, &nWritten, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(SetEndOfFile(hFile));
    EXPECT_TRUE(CloseHandle(hFile));
    // hFile still holds its old value after CloseHandle, and using it must fail as an invalid
    // handle.
    EXPECT_FALSE(ReadFile(hFile, buffer, 1, &nRead, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

// A POSIX host lets an open file be unlinked or renamed, so the Windows refusal depends on the
// file layer knowing its open handles. Open shares reading only by default, which blocks both
// calls. The deletion is tried in two spellings, because the block applies to the file and not to
// the text of the path.
TEST_F(FilesTest, AnOpenFileCannotBeDeletedOrMoved)
{
    HANDLE hFile = Open(".\\DATA\\archive1.BIF");
    ASSERT_NE(hFile, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(DeleteFile(".\\Data\\ARCHIVE1.bif"));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_FALSE(DeleteFile(".\\data\\archive1.bif"));
    EXPECT_FALSE(MoveFile(".\\DATA\\archive1.BIF", ".\\DATA\\moved.BIF"));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_TRUE(m_dir.Exists("Data/ARCHIVE1.bif"));
    EXPECT_TRUE(CloseHandle(hFile));

    EXPECT_TRUE(DeleteFile(".\\DATA\\archive1.BIF"));
    EXPECT_FALSE(m_dir.Exists("Data/ARCHIVE1.bif"));
    EXPECT_FALSE(DeleteFile(".\\DATA\\archive1.BIF"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    // A handle that allows deletion does not block it.
    hFile = Open(".\\override\\sword01.itm", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE);
    ASSERT_NE(hFile, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(DeleteFile(".\\override\\sword01.itm"));
    // The name is already gone from the folder, but the handle must still close normally.
    EXPECT_TRUE(CloseHandle(hFile));
}

// The second open works only if each side's access is covered by the other side's share mode. In
// the fourth row the first handle allows reading, yet it writes itself, and the second open does
// not share writing, so it fails; adding FILE_SHARE_WRITE in the fifth row lets it through.
TEST_F(FilesTest, ShareModesOfOpenHandlesAreHonoured)
{
    struct {
        DWORD dwAccess1, dwShare1, dwAccess2, dwShare2;
        BOOL bSecondOpens;
    } cases[] = {
        { GENERIC_READ, 0, GENERIC_READ, FILE_SHARE_READ, FALSE },
        { GENERIC_READ, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, TRUE },
        { GENERIC_READ, FILE_SHARE_READ, GENERIC_WRITE, FILE_SHARE_READ, FALSE },
        { GENERIC_WRITE, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, FALSE }, // 2nd must share writing
        { GENERIC_WRITE, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, TRUE },
        { GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, GENERIC_READ | GENERIC_WRITE,
            FILE_SHARE_READ | FILE_SHARE_WRITE, TRUE },
    };
    for (const auto& c : cases) {
        HANDLE h1 = Open(".\\DATA\\archive1.BIF", c.dwAccess1, c.dwShare1);
        ASSERT_NE(h1, INVALID_HANDLE_VALUE);
        HANDLE h2 = Open(".\\data\\ARCHIVE1.bif", c.dwAccess2, c.dwShare2);
        EXPECT_EQ(h2 != INVALID_HANDLE_VALUE, c.bSecondOpens != FALSE)
            << c.dwAccess1 << "/" << c.dwShare1 << " then " << c.dwAccess2 << "/" << c.dwShare2;
        if (h2 != INVALID_HANDLE_VALUE) {
            CloseHandle(h2);
        } else {
            EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
        }
        // Closes the first handle on each pass, since a share mode left over from it, such as 0 in
        // the first row, would decide the next row's opens.
        CloseHandle(h1);
    }
}

TEST_F(FilesTest, ListingsAreSortedCaseInsensitively)
{
    // The names are created out of order and in mixed case, so neither creation order nor a
    // bytewise sort, which puts B2.txt before b.txt, would give the expected list.
    for (const char* szName : { "b.txt", "A.txt", "c.TXT", "_x", "B2.txt", "readme" }) {
        m_dir.WriteFile(std::string("List/") + szName, "x");
    }
    std::filesystem::create_directory(m_dir / "List/Sub");
    using Names = std::vector<std::string>;
    // "_x" comes before "A.txt" because letters compare as lower case: '_' is 0x5F and 'a' is
    // 0x61, while 'A' would be 0x41. "b.txt" precedes "B2.txt" since '.' sorts before '2'.
    EXPECT_EQ(List(".\\LIST\\*.*"),
        Names({ ".", "..", "_x", "A.txt", "b.txt", "B2.txt", "c.TXT", "readme", "Sub" }));
    EXPECT_EQ(List(".\\list\\*.txt"), Names({ "A.txt", "b.txt", "B2.txt", "c.TXT" }));
    // The question mark stands for one character here, which leaves out B2.txt.
    EXPECT_EQ(List(".\\list\\?.TXT"), Names({ "A.txt", "b.txt", "c.TXT" }));
    EXPECT_EQ(List(".\\list\\B*"), Names({ "b.txt", "B2.txt" }));
    // The ".*" part also accepts a name without an extension, just as *.* lists Sub above.
    EXPECT_EQ(List(".\\list\\readme.*"), Names({ "readme" }));
    EXPECT_EQ(List(".\\list\\README"), Names({ "readme" }));
    EXPECT_EQ(List(".\\DATA\\archive1.bif"), Names({ "ARCHIVE1.bif" }));
    DWORD dwError = 0;
    // A folder without a match and a missing folder both give no names, so the error code is the
    // only way to tell them apart.
    EXPECT_EQ(List(".\\list\\*.bmp", &dwError), Names());
    EXPECT_EQ(dwError, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(List(".\\nowhere\\*.*", &dwError), Names());
    EXPECT_EQ(dwError, ERROR_PATH_NOT_FOUND);

    WIN32_FIND_DATA data;
    HANDLE hFind = FindFirstFile(".\\list\\s*", &data);
    ASSERT_NE(hFind, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, "Sub");
    EXPECT_EQ(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_TRUE(FindClose(hFind));
    hFind = FindFirstFile(".\\data\\*.BIF", &data);
    ASSERT_NE(hFind, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.nFileSizeLow, strlen(ARCHIVE_BYTES));
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(FindClose(hFind));
}

TEST_F(FilesTest, SearchesSeeFilesCreatedAndRemovedAfterTheListingWasKept)
{
    using Names = std::vector<std::string>;
    DWORD dwError = 0;
    // These searches let the file layer read the folder beforehand, one with a hit and one with a
    // miss; both answers are out of date after the changes below.
    ASSERT_EQ(List(".\\override\\*.itm"), Names({ "sword01.itm" }));
    ASSERT_EQ(List(".\\OVERRIDE\\fresh.itm", &dwError), Names());
    ASSERT_EQ(dwError, ERROR_FILE_NOT_FOUND);
    // Behind the file layer's back: one file added, one removed.
    m_dir.WriteFile("override/Fresh.ITM", "new");
    std::filesystem::remove(m_dir / "override/sword01.itm");
    EXPECT_EQ(List(".\\override\\*.itm"), Names({ "Fresh.ITM" }));
    EXPECT_EQ(List(".\\override\\*.*"), Names({ ".", "..", "Fresh.ITM" }));
    EXPECT_EQ(List(".\\OVERRIDE\\fresh.itm"), Names({ "Fresh.ITM" }));
    // dwError still holds ERROR_FILE_NOT_FOUND from the first miss, so without this reset the
    // check could pass on the old value.
    dwError = 0;
    EXPECT_EQ(List(".\\override\\sword01.itm", &dwError), Names());
    EXPECT_EQ(dwError, ERROR_FILE_NOT_FOUND);
    // The attribute query has to see the new file as well, not just the searches.
    EXPECT_NE(GetFileAttributes(".\\OVERRIDE\\FRESH.itm"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FilesTest, ReadOnlyAttributeFollowsTheWriteBits)
{
    const char* szPath = ".\\OVERRIDE\\sword01.ITM";
    EXPECT_EQ(GetFileAttributes(szPath), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(GetFileAttributes(".\\data"), FILE_ATTRIBUTE_DIRECTORY);
    ASSERT_TRUE(SetFileAttributes(szPath, FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(GetFileAttributes(szPath), FILE_ATTRIBUTE_READONLY);
    struct stat st;
    ASSERT_EQ(stat((m_dir / "override/sword01.itm").c_str(), &st), 0);
    // 0222 covers the write bits of owner, group and others; read-only here means that all three
    // are cleared.
    EXPECT_EQ(st.st_mode & 0222, 0u);

    EXPECT_EQ(Open(szPath, GENERIC_WRITE, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // Only reading is requested, but CREATE_ALWAYS would empty the file, so it has to be refused
    // all the same.
    EXPECT_EQ(Open(szPath, GENERIC_READ, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    // On a POSIX host the folder's permissions decide about unlinking, not the file's own write
    // bits, so the file layer must make this refusal itself.
    EXPECT_FALSE(DeleteFile(szPath));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    HANDLE hFile = Open(szPath, GENERIC_READ, FILE_SHARE_READ);
    EXPECT_NE(hFile, INVALID_HANDLE_VALUE);
    CloseHandle(hFile);

    // FILE_ATTRIBUTE_NORMAL takes the read-only state away, after which the deletion that failed
    // above succeeds.
    ASSERT_TRUE(SetFileAttributes(szPath, FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributes(szPath), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(DeleteFile(szPath));
    EXPECT_EQ(GetFileAttributes(szPath), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(FilesTest, MoveCopyAndFolders)
{
    // Folders.
    EXPECT_TRUE(CreateDirectory(".\\DATA\\Saves", nullptr));
    EXPECT_TRUE(std::filesystem::is_directory(m_dir / "Data/Saves"));
    // On a case-sensitive host a plain mkdir would make SAVES next to Saves, so the existing
    // folder has to be found without regard to case.
    EXPECT_FALSE(CreateDirectory(".\\data\\SAVES", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(CreateDirectory(".\\nowhere\\Saves", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    // Copy, then copy again with and without bFailIfExists.
    EXPECT_TRUE(CopyFile(".\\override\\SWORD01.ITM", ".\\data\\saves\\Sword.itm", TRUE));
    EXPECT_EQ(m_dir.ReadFile("Data/Saves/Sword.itm"), SWORD_BYTES);
    EXPECT_FALSE(CopyFile(".\\DATA\\archive1.bif", ".\\data\\saves\\SWORD.ITM", TRUE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_TRUE(CopyFile(".\\DATA\\archive1.bif", ".\\data\\saves\\SWORD.ITM", FALSE));
    EXPECT_EQ(m_dir.ReadFile("Data/Saves/Sword.itm"), ARCHIVE_BYTES);
    // Overwriting through another spelling must replace the content of Sword.itm and not leave a
    // second file.
    EXPECT_EQ(Names("Data/Saves"), std::vector<std::string>({ "Sword.itm" }));
    EXPECT_FALSE(CopyFile(".\\DATA\\missing.bif", ".\\data\\x.bif", FALSE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    // Move: refuses an existing target, allows a change of case only.
    EXPECT_FALSE(MoveFile(".\\data\\saves\\sword.itm", ".\\DATA\\archive1.bif"));
    // A POSIX rename replaces an existing target file silently, so this refusal has to come from a
    // check made before the move.
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(MoveFile(".\\data\\saves\\sword.itm", ".\\DATA\\SAVES\\Blade.ITM"));
    EXPECT_EQ(Names("Data/Saves"), std::vector<std::string>({ "Blade.ITM" }));
    // Source and target are the same file here, so the check for an existing target must let it
    // through, and the new spelling must reach the disk.
    EXPECT_TRUE(MoveFile(".\\data\\saves\\blade.itm", ".\\data\\saves\\BLADE.itm"));
    EXPECT_EQ(Names("Data/Saves"), std::vector<std::string>({ "BLADE.itm" }));

    // Remove folders.
    EXPECT_FALSE(RemoveDirectory(".\\data\\SAVES"));
    EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
    EXPECT_FALSE(RemoveDirectory(".\\data\\archive1.bif"));
    EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
    // The folder has to be emptied first, because RemoveDirectory refuses one that still holds
    // Blade's renamed file.
    EXPECT_TRUE(DeleteFile(".\\data\\saves\\blade.itm"));
    EXPECT_TRUE(RemoveDirectory(".\\data\\SAVES"));
    EXPECT_FALSE(m_dir.Exists("Data/Saves"));
    // DeleteFile is for files only, so a folder is refused with access denied and left in place.
    EXPECT_FALSE(DeleteFile(".\\data"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST_F(FilesTest, ProcessAndSystemQueries)
{
    char buffer[4096];
    DWORD nLength = GetCurrentDirectory(sizeof(buffer), buffer);
    EXPECT_EQ(std::string(buffer, nLength), m_dir.Path());
    // With too small a buffer the call returns the size needed, terminator included, whereas a
    // successful call returns the length without it.
    EXPECT_EQ(GetCurrentDirectory(3, buffer), m_dir.Path().size() + 1);

    ASSERT_TRUE(SetCurrentDirectory(".\\DATA"));
    nLength = GetCurrentDirectory(sizeof(buffer), buffer);
    // The folder reports its real name, Data, although DATA was asked for.
    EXPECT_EQ(std::string(buffer, nLength), m_dir.Path() + "/Data");
    EXPECT_FALSE(SetCurrentDirectory("archive1.BIF"));
    EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
    // Goes back to the temporary folder, which the relative paths further down start from.
    ASSERT_TRUE(SetCurrentDirectory(".."));

    nLength = GetModuleFileName(nullptr, buffer, sizeof(buffer));
    ASSERT_GT(nLength, 0u);
    // This ties the test to the name of its executable: renaming the test program makes the check
    // fail.
    EXPECT_NE(std::string(buffer, nLength).find("platform_files_tests"), std::string::npos);
    // A cut result returns the buffer size itself: 4 bytes hold three characters and the
    // terminator, as the strlen below confirms.
    EXPECT_EQ(GetModuleFileName(nullptr, buffer, 4), 4u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(strlen(buffer), 3u);

    nLength = GetTempPath(sizeof(buffer), buffer);
    ASSERT_GT(nLength, 0u);
    // The trailing slash lets a caller append a file name directly.
    EXPECT_EQ(buffer[nLength - 1], '/');

    DWORD nSectorsPerCluster = 0, nBytesPerSector = 0, nFree = 0, nTotal = 0;
    ASSERT_TRUE(GetDiskFreeSpace(nullptr, &nSectorsPerCluster, &nBytesPerSector, &nFree, &nTotal));
    EXPECT_GT(nSectorsPerCluster * nBytesPerSector, 0u);
    // The products a 32-bit caller forms stay within 32 bits.
    EXPECT_LE(uint64_t(nFree) * nSectorsPerCluster * nBytesPerSector, 0x7FFFFFFFu);
    // The cast applies to the first factor, so the whole product is formed in 64 bits; in 32 bits
    // it could wrap around and slip under the limit.
    EXPECT_LE(uint64_t(nTotal) * nSectorsPerCluster * nBytesPerSector, 0x7FFFFFFFu);
    EXPECT_LE(nFree, nTotal);
    ULARGE_INTEGER available, total, free;
    ASSERT_TRUE(GetDiskFreeSpaceEx(".\\data", &available, &total, &free));
    EXPECT_GT(total.QuadPart, 0u);
    // What the caller may use can be less than all the free space, for example under a quota, but
    // not more.
    EXPECT_LE(available.QuadPart, free.QuadPart);
    EXPECT_FALSE(GetDiskFreeSpace("Q:\\", &nSectorsPerCluster, &nBytesPerSector, &nFree, &nTotal));

    LPSTR pFilePart = nullptr;
    // There is no Save folder: the path is reduced as text, and ".." simply cancels the name
    // before it.
    nLength = GetFullPathName(".\\Save\\..\\Game.SAV", sizeof(buffer), buffer, &pFilePart);
    EXPECT_EQ(std::string(buffer, nLength), m_dir.Path() + "/Game.SAV");
    ASSERT_NE(pFilePart, nullptr);
    // pFilePart points into buffer at the last part of the path, so it is good only while the
    // buffer keeps this text.
    EXPECT_STREQ(pFilePart, "Game.SAV");
}

} // namespace
