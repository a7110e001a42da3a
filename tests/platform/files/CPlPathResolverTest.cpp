// The path resolver: engine paths to host paths, case-insensitively, with a kept listing.
#include "win32/PathResolver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include "FilesFixture.h"
#include "files/PlFilesCommon.h"
#include "win32/Errors.h"
#include "win32/Files.h"

namespace {

// Checks how CPlPathResolver turns engine paths, with backslashes, drive letters and any case,
// into host paths, and when a folder's change time is old enough to rely on. The resolver is one
// shared instance that keeps drive folders and folder listings between calls, so TearDown clears
// the drive folders before the fixture leaves its folder. The helper Resolve reduces a result to a
// relative path or an error text, so one comparison covers both outcomes. Several tests change the
// disk directly after a look-up to show that a kept listing does not hide the change.
class CPlPathResolverTest : public CFilesFixture {
protected:
    void TearDown() override
    {
        // The mappings belong to the shared instance and not to the fixture, so one left in place
        // would change what a later test gets for that letter.
        CPlPathResolver::Instance().ClearDriveFolders();
        CFilesFixture::TearDown();
    }

    // Resolves and returns the host path relative to the temporary folder, or "ERROR <code>".
    std::string Resolve(const char* szPath, DWORD dwMode, BOOL* pbExists = nullptr)
    {
        std::string sHostPath;
        DWORD dwError = 0;
        if (!CPlPathResolver::Instance().Resolve(szPath, dwMode, sHostPath, &dwError, pbExists)) {
            return "ERROR " + std::to_string(dwError);
        }
        std::string sRoot = m_dir.Path() + "/";
        // This is a prefix test. A path outside the temporary folder comes back whole, so it
        // cannot be mistaken for a relative one.
        return sHostPath.compare(0, sRoot.size(), sRoot) == 0 ? sHostPath.substr(sRoot.size()) : sHostPath;
    }
};

// A missing last part gives file-not-found, while a missing earlier part gives path-not-found.
// "sword01.itm\x" belongs to the second kind, because a file stands where a folder is needed, and
// so does the empty path. Doubled or trailing separators and "." or ".." parts do not prevent a
// match.
TEST_F(CPlPathResolverTest, ResolvesEngineNamesCaseInsensitively)
{
    const std::string NOT_FOUND = "ERROR " + std::to_string(ERROR_FILE_NOT_FOUND);
    const std::string NO_PATH = "ERROR " + std::to_string(ERROR_PATH_NOT_FOUND);
    struct {
        const char* szPath;
        DWORD dwMode;
        std::string sExpected;
    } cases[] = {
        { ".\\DATA\\archive1.BIF", CPlPathResolver::RESOLVE_EXISTING, "Data/ARCHIVE1.bif" },
        { ".\\override\\SWORD01.ITM", CPlPathResolver::RESOLVE_EXISTING, "override/sword01.itm" },
        { "data/Archive1.Bif", CPlPathResolver::RESOLVE_EXISTING, "Data/ARCHIVE1.bif" },
        { ".\\Data\\ARCHIVE1.bif", CPlPathResolver::RESOLVE_EXISTING, "Data/ARCHIVE1.bif" },
        { ".\\override\\..\\DATA\\.\\archive1.bif", CPlPathResolver::RESOLVE_EXISTING, "Data/ARCHIVE1.bif" },
        { ".\\DATA\\\\archive1.bif", CPlPathResolver::RESOLVE_EXISTING, "Data/ARCHIVE1.bif" },
        { ".\\DATA\\", CPlPathResolver::RESOLVE_EXISTING, "Data" },
        { ".\\DATA\\missing.bif", CPlPathResolver::RESOLVE_EXISTING, NOT_FOUND },
        { ".\\NoSuchDir\\archive1.bif", CPlPathResolver::RESOLVE_EXISTING, NO_PATH },
        { ".\\override\\sword01.itm\\x", CPlPathResolver::RESOLVE_EXISTING, NO_PATH },
        { "", CPlPathResolver::RESOLVE_EXISTING, NO_PATH },
        // Writing: an existing file keeps its real name, a new one takes the name as given.
        { ".\\OVERRIDE\\SWORD01.ITM", CPlPathResolver::RESOLVE_FOR_WRITE, "override/sword01.itm" },
        { ".\\OVERRIDE\\New01.ITM", CPlPathResolver::RESOLVE_FOR_WRITE, "override/New01.ITM" },
        { ".\\NoSuchDir\\New01.ITM", CPlPathResolver::RESOLVE_FOR_WRITE, NO_PATH },
        // Drive letters nobody mapped fail cleanly.
        { "C:\\DATA\\archive1.bif", CPlPathResolver::RESOLVE_EXISTING, NO_PATH },
        { "x:archive1.bif", CPlPathResolver::RESOLVE_FOR_WRITE, NO_PATH },
    };
    // The path is added to the message so that a failing row can be told from the others.
    for (const auto& c : cases) {
        EXPECT_EQ(Resolve(c.szPath, c.dwMode), c.sExpected) << c.szPath;
    }
}

// When resolving for write, success alone does not say whether the file is there, since a new name
// resolves as well; pbExists carries that difference.
TEST_F(CPlPathResolverTest, TellsWhetherTheFileExists)
{
    BOOL bExists = FALSE;
    EXPECT_EQ(Resolve(".\\override\\Sword01.itm", CPlPathResolver::RESOLVE_FOR_WRITE, &bExists),
        "override/sword01.itm");
    EXPECT_TRUE(bExists);
    EXPECT_EQ(Resolve(".\\override\\sword02.itm", CPlPathResolver::RESOLVE_FOR_WRITE, &bExists),
        "override/sword02.itm");
    // bExists is still TRUE from the first call, so this holds only if Resolve itself writes
    // FALSE.
    EXPECT_FALSE(bExists);
}

TEST_F(CPlPathResolverTest, FindsFilesCreatedAfterTheListingWasKept)
{
    // This first look-up makes the resolver read the folder, so the changes below meet a listing
    // that is already kept.
    ASSERT_EQ(Resolve(".\\OVERRIDE\\SWORD01.ITM", CPlPathResolver::RESOLVE_EXISTING), "override/sword01.itm");
    // Behind the resolver's back: a new file, and the old one replaced by a different spelling.
    m_dir.WriteFile("override/Fresh.ITM", "new");
    std::filesystem::remove(m_dir / "override/sword01.itm");
    m_dir.WriteFile("override/SWORD01.itm", "renamed");
    EXPECT_EQ(Resolve(".\\override\\fresh.itm", CPlPathResolver::RESOLVE_EXISTING), "override/Fresh.ITM");
    // sword01.itm is gone from the disk, so answering with the kept spelling would name a file
    // that no longer exists.
    EXPECT_EQ(Resolve(".\\override\\sword01.ITM", CPlPathResolver::RESOLVE_EXISTING), "override/SWORD01.itm");
    EXPECT_EQ(
        Resolve(".\\override\\Sword01.itm", CPlPathResolver::RESOLVE_FOR_WRITE), "override/SWORD01.itm");
}

// Listings read while the hook is on count as settled: a name missing from one is answered from
// it while a stat shows the folder unchanged, so these changes must move the folder's stat.
TEST_F(CPlPathResolverTest, SettledListingsNoticeEveryChangeOfTheirFolder)
{
    // No listing read under the hook outlives the test.
    struct CSettled {
        CSettled()
        {
            // Forgetting comes first, so that a listing read before the hook was on is read again
            // under it.
            CPlPathResolver::Instance().ForgetAll();
            PlHookFolderListingsSettled(TRUE);
        }
        // Being a destructor, this also runs when a failed ASSERT leaves the test early, so the
        // hook does not stay on for later tests.
        ~CSettled()
        {
            // The hook goes off before the listings are dropped, so nothing read after this point
            // counts as settled because of it.
            PlHookFolderListingsSettled(FALSE);
            CPlPathResolver::Instance().ForgetAll();
        }
    } settled;
    const std::string NOT_FOUND = "ERROR " + std::to_string(ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(Resolve(".\\OVERRIDE\\SWORD01.ITM", CPlPathResolver::RESOLVE_EXISTING), "override/sword01.itm");
    // Records a miss: the listing now kept has no such name, which is the answer the new subfolder
    // must overturn.
    EXPECT_EQ(Resolve(".\\override\\MUSIC", CPlPathResolver::RESOLVE_EXISTING), NOT_FOUND);
    EXPECT_EQ(Resolve(".\\override\\MUSIC", CPlPathResolver::RESOLVE_FOR_WRITE), "override/MUSIC");

    // A new subfolder behind the resolver's back: the exact-name look-up, the wildcard search and
    // the one-name search all see it.
    std::filesystem::create_directory(m_dir / "override/Music");
    EXPECT_EQ(Resolve(".\\override\\MUSIC", CPlPathResolver::RESOLVE_EXISTING), "override/Music");
    // The same call gave override/MUSIC while nothing existed. Now the real spelling must win, or
    // a caller would work with a second name beside Music.
    EXPECT_EQ(Resolve(".\\override\\MUSIC", CPlPathResolver::RESOLVE_FOR_WRITE), "override/Music");
    WIN32_FIND_DATA data;
    HANDLE hFind = FindFirstFile(".\\OVERRIDE\\music", &data);
    ASSERT_NE(hFind, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, "Music");
    FindClose(hFind);

    // The folder itself replaced by another of the same name and a different content.
    ASSERT_EQ(Resolve(".\\override\\Axe01.itm", CPlPathResolver::RESOLVE_EXISTING), NOT_FOUND);
    hFind = FindFirstFile(".\\override\\axe*", &data);
    EXPECT_EQ(hFind, INVALID_HANDLE_VALUE);
    // The listed folder moves away and WriteFile makes a new one under the old name. A listing
    // matched by path alone would still offer sword01.itm and miss AXE01.ITM.
    std::filesystem::rename(m_dir / "override", m_dir / "old");
    m_dir.WriteFile("override/AXE01.ITM", "axe");
    EXPECT_EQ(Resolve(".\\override\\Axe01.itm", CPlPathResolver::RESOLVE_EXISTING), "override/AXE01.ITM");
    EXPECT_EQ(Resolve(".\\override\\sword01.itm", CPlPathResolver::RESOLVE_EXISTING), NOT_FOUND);
    hFind = FindFirstFile(".\\override\\axe*", &data);
    ASSERT_NE(hFind, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, "AXE01.ITM");
    FindClose(hFind);
}

// The waiting time depends on the change stamp: with a fraction of a second it is 10 ms, without
// one it is two seconds. For a change at 100.995 the limit is 101.005, so 101.004999999 is still
// too early; these rows also cover the carry into the seconds. A clock that reads earlier than the
// change never counts as settled here.
TEST(PlFolderTimeSettledTest, ChangesAreTrustedOnlyOnceTheFileSystemClockHasMovedOn)
{
    struct {
        struct timespec tChanged;
        struct timespec tNow;
        BOOL bSettled;
    } cases[] = {
        // Times with a fraction of a second: 10 ms after the change.
        { { 100, 500000000 }, { 100, 509999999 }, FALSE },
        { { 100, 500000000 }, { 100, 510000000 }, TRUE },
        { { 100, 995000000 }, { 101, 4999999 }, FALSE },
        { { 100, 995000000 }, { 101, 5000000 }, TRUE },
        { { 100, 500000000 }, { 250, 0 }, TRUE },
        // Whole seconds (a file system that keeps no fraction): two seconds after.
        { { 100, 0 }, { 101, 999999999 }, FALSE },
        { { 100, 0 }, { 102, 0 }, TRUE },
        // A change stamped later than the clock shows (a clock set back, a fine-grained stamp).
        { { 100, 500000000 }, { 100, 400000000 }, FALSE },
        { { 100, 0 }, { 99, 0 }, FALSE },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlFolderTimeSettled(c.tChanged, c.tNow), c.bSettled)
            << c.tChanged.tv_sec << "." << c.tChanged.tv_nsec << " at " << c.tNow.tv_sec << "."
            << c.tNow.tv_nsec;
    }
}

// For "Sword01.Itm" no spelling matches exactly, and SWORD01.ITM wins because 'S' (0x53) comes
// before 's' (0x73).
TEST_F(CPlPathResolverTest, ExactSpellingWinsOverOtherCases)
{
    // The fixture has already made sword01.itm, so the folder now holds two names that differ only
    // in case. This needs a host file system that keeps both.
    m_dir.WriteFile("override/SWORD01.ITM", "upper");
    EXPECT_EQ(Resolve(".\\override\\SWORD01.ITM", CPlPathResolver::RESOLVE_EXISTING), "override/SWORD01.ITM");
    EXPECT_EQ(Resolve(".\\override\\sword01.itm", CPlPathResolver::RESOLVE_EXISTING), "override/sword01.itm");
    // Neither spelling: the first in byte order.
    EXPECT_EQ(Resolve(".\\override\\Sword01.Itm", CPlPathResolver::RESOLVE_EXISTING), "override/SWORD01.ITM");
}

TEST_F(CPlPathResolverTest, DriveLettersMapToTheFoldersTheProgramSets)
{
    CPlPathResolver& resolver = CPlPathResolver::Instance();
    // A digit is not a drive letter, so the mapping is refused.
    EXPECT_FALSE(resolver.SetDriveFolder('1', "/tmp"));
    // The folder is given as DATA although the disk has Data, so the mapped folder needs the
    // case-insensitive look-up too. The letter is set as 'g' and used as both 'G' and 'g'.
    ASSERT_TRUE(resolver.SetDriveFolder('g', (m_dir.Path() + "/DATA").c_str()));
    EXPECT_EQ(Resolve("G:\\archive1.bif", CPlPathResolver::RESOLVE_EXISTING), "Data/ARCHIVE1.bif");
    // Without a separator after the colon the name is still taken from the mapped folder.
    EXPECT_EQ(Resolve("g:ARCHIVE1.BIF", CPlPathResolver::RESOLVE_EXISTING), "Data/ARCHIVE1.bif");
    // A null folder removes the mapping, and the letter then fails like one that was never set.
    ASSERT_TRUE(resolver.SetDriveFolder('G', nullptr));
    EXPECT_EQ(Resolve("G:\\archive1.bif", CPlPathResolver::RESOLVE_EXISTING),
        "ERROR " + std::to_string(ERROR_PATH_NOT_FOUND));
}

TEST_F(CPlPathResolverTest, TranslatesLexicallyWithoutLookingFiles)
{
    std::string sHostPath;
    DWORD dwError = 0;
    // Neither A nor b exists, which does not matter because only the text is worked on. Two names
    // followed by three ".." parts end one level above the current folder, hence the parent path
    // below.
    ASSERT_TRUE(CPlPathResolver::Instance().Translate(".\\A\\b\\..\\..\\..\\C.txt", sHostPath, &dwError));
    EXPECT_EQ(sHostPath, std::filesystem::path(m_dir.Path()).parent_path().string() + "/C.txt");
    // A leading backslash means the host root, and ".." parts that would climb above it are
    // dropped.
    ASSERT_TRUE(CPlPathResolver::Instance().Translate("\\..\\..\\etc", sHostPath, &dwError));
    EXPECT_EQ(sHostPath, "/etc");
    // A name of 5000 characters is over the limit and must be refused with its own code, not cut
    // short.
    std::string sLong(5000, 'a');
    EXPECT_FALSE(CPlPathResolver::Instance().Translate(sLong.c_str(), sHostPath, &dwError));
    EXPECT_EQ(dwError, ERROR_FILENAME_EXCED_RANGE);
}

// Four threads keep resolving a file that does not change while the main thread adds 200 files
// beside it, so the folder's listing goes out of date again and again during their look-ups. One
// miss of the unchanged file fails the test, and each new file must be found right after it is
// written.
TEST_F(CPlPathResolverTest, ManyThreadsResolveWhileFilesAppear)
{
    std::atomic<bool> bStop { false };
    std::atomic<int> nFailures { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            // Each thread has its own output variables; the resolver, the flag and the counter are
            // what they share.
            std::string sHostPath;
            DWORD dwError = 0;
            while (!bStop) {
                if (!CPlPathResolver::Instance().Resolve(
                        ".\\DATA\\archive1.BIF", CPlPathResolver::RESOLVE_EXISTING, sHostPath, &dwError)) {
                    ++nFailures;
                }
            }
        });
    }
    for (int i = 0; i < 200; ++i) {
        m_dir.WriteFile("Data/extra" + std::to_string(i) + ".BIF", "x");
        std::string sHostPath;
        DWORD dwError = 0;
        std::string sName = ".\\data\\EXTRA" + std::to_string(i) + ".bif";
        EXPECT_TRUE(CPlPathResolver::Instance().Resolve(
            sName.c_str(), CPlPathResolver::RESOLVE_EXISTING, sHostPath, &dwError));
    }
    // The loops end only on this flag, so it must be set before the joins, which would otherwise
    // wait forever.
    bStop = true;
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(nFailures, 0);
}

// The wildcard and one-name searches read the same kept listings as the resolver.
TEST_F(CPlPathResolverTest, ManyThreadsSearchWhileFilesAppear)
{
    std::atomic<bool> bStop { false };
    std::atomic<int> nFailures { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop changes it while the threads run; the flag and
        // the counter are captured by reference and outlive the joins.
        threads.emplace_back([&, t] {
            WIN32_FIND_DATA data;
            while (!bStop) {
                // Even threads search by wildcard, odd ones by a single name. The extra files
                // match *.bif as well, but ARCHIVE1.bif sorts before them, so it must be the first
                // result either way.
                HANDLE hFind = FindFirstFile(t % 2 == 0 ? ".\\DATA\\*.bif" : ".\\data\\archive1.BIF", &data);
                if (hFind == INVALID_HANDLE_VALUE || strcmp(data.cFileName, "ARCHIVE1.bif") != 0) {
                    ++nFailures;
                }
                if (hFind != INVALID_HANDLE_VALUE) {
                    FindClose(hFind);
                }
            }
        });
    }
    for (int i = 0; i < 100; ++i) {
        m_dir.WriteFile("Data/extra" + std::to_string(i) + ".BIF", "x");
        WIN32_FIND_DATA data;
        const std::string sName = ".\\data\\EXTRA" + std::to_string(i) + ".bif";
        HANDLE hFind = FindFirstFile(sName.c_str(), &data);
        ASSERT_NE(hFind, INVALID_HANDLE_VALUE) << sName;
        EXPECT_EQ(std::string(data.cFileName), "extra" + std::to_string(i) + ".BIF");
        FindClose(hFind);
        int nExtras = 0;
        hFind = FindFirstFile(".\\DATA\\EXTRA*.*", &data);
        ASSERT_NE(hFind, INVALID_HANDLE_VALUE);
        do {
            // FindFirstFile has already delivered the first match, so it is counted before the
            // next one is asked for.
            ++nExtras;
        } while (FindNextFile(hFind, &data));
        FindClose(hFind);
        // Files 0 to i exist by now, so the pass with i = 4 must count 5; a lower number would
        // mean the search used an old listing.
        EXPECT_EQ(nExtras, i + 1);
    }
    bStop = true;
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(nFailures, 0);
}

} // namespace
