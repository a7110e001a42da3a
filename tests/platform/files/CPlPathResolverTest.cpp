// The path resolver: engine paths to host paths, case-insensitively, with a kept listing.
#include "win32/PathResolver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>
#include <vector>

#include "FilesFixture.h"
#include "win32/Errors.h"

namespace {

class CPlPathResolverTest : public CFilesFixture {
protected:
    void TearDown() override
    {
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
        return sHostPath.compare(0, sRoot.size(), sRoot) == 0 ? sHostPath.substr(sRoot.size()) : sHostPath;
    }
};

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
    for (const auto& c : cases) {
        EXPECT_EQ(Resolve(c.szPath, c.dwMode), c.sExpected) << c.szPath;
    }
}

TEST_F(CPlPathResolverTest, TellsWhetherTheFileExists)
{
    BOOL bExists = FALSE;
    EXPECT_EQ(Resolve(".\\override\\Sword01.itm", CPlPathResolver::RESOLVE_FOR_WRITE, &bExists),
        "override/sword01.itm");
    EXPECT_TRUE(bExists);
    EXPECT_EQ(Resolve(".\\override\\sword02.itm", CPlPathResolver::RESOLVE_FOR_WRITE, &bExists),
        "override/sword02.itm");
    EXPECT_FALSE(bExists);
}

TEST_F(CPlPathResolverTest, FindsFilesCreatedAfterTheListingWasKept)
{
    ASSERT_EQ(Resolve(".\\OVERRIDE\\SWORD01.ITM", CPlPathResolver::RESOLVE_EXISTING), "override/sword01.itm");
    // Behind the resolver's back: a new file, and the old one replaced by a different spelling.
    m_dir.WriteFile("override/Fresh.ITM", "new");
    std::filesystem::remove(m_dir / "override/sword01.itm");
    m_dir.WriteFile("override/SWORD01.itm", "renamed");
    EXPECT_EQ(Resolve(".\\override\\fresh.itm", CPlPathResolver::RESOLVE_EXISTING), "override/Fresh.ITM");
    EXPECT_EQ(Resolve(".\\override\\sword01.ITM", CPlPathResolver::RESOLVE_EXISTING), "override/SWORD01.itm");
    EXPECT_EQ(
        Resolve(".\\override\\Sword01.itm", CPlPathResolver::RESOLVE_FOR_WRITE), "override/SWORD01.itm");
}

TEST_F(CPlPathResolverTest, ExactSpellingWinsOverOtherCases)
{
    m_dir.WriteFile("override/SWORD01.ITM", "upper");
    EXPECT_EQ(Resolve(".\\override\\SWORD01.ITM", CPlPathResolver::RESOLVE_EXISTING), "override/SWORD01.ITM");
    EXPECT_EQ(Resolve(".\\override\\sword01.itm", CPlPathResolver::RESOLVE_EXISTING), "override/sword01.itm");
    // Neither spelling: the first in byte order.
    EXPECT_EQ(Resolve(".\\override\\Sword01.Itm", CPlPathResolver::RESOLVE_EXISTING), "override/SWORD01.ITM");
}

TEST_F(CPlPathResolverTest, DriveLettersMapToTheFoldersTheProgramSets)
{
    CPlPathResolver& resolver = CPlPathResolver::Instance();
    EXPECT_FALSE(resolver.SetDriveFolder('1', "/tmp"));
    ASSERT_TRUE(resolver.SetDriveFolder('g', (m_dir.Path() + "/DATA").c_str()));
    EXPECT_EQ(Resolve("G:\\archive1.bif", CPlPathResolver::RESOLVE_EXISTING), "Data/ARCHIVE1.bif");
    EXPECT_EQ(Resolve("g:ARCHIVE1.BIF", CPlPathResolver::RESOLVE_EXISTING), "Data/ARCHIVE1.bif");
    ASSERT_TRUE(resolver.SetDriveFolder('G', nullptr));
    EXPECT_EQ(Resolve("G:\\archive1.bif", CPlPathResolver::RESOLVE_EXISTING),
        "ERROR " + std::to_string(ERROR_PATH_NOT_FOUND));
}

TEST_F(CPlPathResolverTest, TranslatesLexicallyWithoutLookingFiles)
{
    std::string sHostPath;
    DWORD dwError = 0;
    ASSERT_TRUE(CPlPathResolver::Instance().Translate(".\\A\\b\\..\\..\\..\\C.txt", sHostPath, &dwError));
    EXPECT_EQ(sHostPath, std::filesystem::path(m_dir.Path()).parent_path().string() + "/C.txt");
    ASSERT_TRUE(CPlPathResolver::Instance().Translate("\\..\\..\\etc", sHostPath, &dwError));
    EXPECT_EQ(sHostPath, "/etc");
    std::string sLong(5000, 'a');
    EXPECT_FALSE(CPlPathResolver::Instance().Translate(sLong.c_str(), sHostPath, &dwError));
    EXPECT_EQ(dwError, ERROR_FILENAME_EXCED_RANGE);
}

TEST_F(CPlPathResolverTest, ManyThreadsResolveWhileFilesAppear)
{
    std::atomic<bool> bStop { false };
    std::atomic<int> nFailures { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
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
    bStop = true;
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(nFailures, 0);
}

} // namespace
