// CFileFind over FindFirstFile / FindNextFile.
#include "afx/CFileFind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FilesFixture.h"

namespace {

using CFileFindTest = CFilesFixture;

// Drives CFileFind over the folders of CFilesFixture the way a caller does: FindFile starts a
// search, then each FindNextFile makes one entry current and tells whether another follows. The
// getters describe the current entry, so they are read after FindNextFile, even when it has just
// returned FALSE. Paths keep the folder text handed to FindFile, while names come from the disk.
TEST_F(CFileFindTest, ClassicLoopVisitsEveryEntryInOrder)
{
    m_dir.WriteFile("override/Axe02.ITM", "axe!");
    std::filesystem::create_directory(m_dir / "override/Sub");
    CFileFind find;
    std::vector<std::string> names;
    std::vector<std::string> paths;
    BOOL bMore = find.FindFile(".\\OVERRIDE\\*.*");
    ASSERT_TRUE(bMore);
    EXPECT_STREQ(find.GetFileName(), ""); // nothing before the first FindNextFile
    while (bMore) {
        bMore = find.FindNextFile();
        if (find.IsDots()) {
            EXPECT_TRUE(find.IsDirectory());
            continue;
        }
        names.push_back(static_cast<LPCSTR>(find.GetFileName()));
        paths.push_back(static_cast<LPCSTR>(find.GetFilePath()));
        if (find.GetFileName() == "Axe02.ITM") {
            EXPECT_EQ(find.GetLength(), 4u);
            EXPECT_STREQ(find.GetFileTitle(), "Axe02");
            EXPECT_FALSE(find.IsDirectory());
            EXPECT_FALSE(find.IsReadOnly());
        }
        if (find.GetFileName() == "Sub") {
            EXPECT_TRUE(find.IsDirectory());
        }
    }
    EXPECT_EQ(names, std::vector<std::string>({ "Axe02.ITM", "Sub", "sword01.itm" }));
    EXPECT_EQ(paths,
        std::vector<std::string>(
            { ".\\OVERRIDE\\Axe02.ITM", ".\\OVERRIDE\\Sub", ".\\OVERRIDE\\sword01.itm" }));
    EXPECT_STREQ(find.GetRoot(), ".\\OVERRIDE");
    EXPECT_FALSE(find.FindNextFile()); // the search has ended
}

TEST_F(CFileFindTest, FindsOneNameOrNothing)
{
    CFileFind find;
    ASSERT_TRUE(find.FindFile(".\\DATA\\archive1.BIF"));
    EXPECT_FALSE(find.FindNextFile()); // the only entry is the last one, and valid
    EXPECT_STREQ(find.GetFileName(), "ARCHIVE1.bif");
    EXPECT_STREQ(find.GetFilePath(), ".\\DATA\\ARCHIVE1.bif");
    EXPECT_EQ(find.GetLength(), strlen(ARCHIVE_BYTES));

    EXPECT_FALSE(find.FindFile(".\\DATA\\*.key"));
    EXPECT_FALSE(find.FindFile(".\\nowhere\\*.*"));
    // The failed FindFile calls leave no search to continue, not even the one-name search that
    // worked earlier on this object.
    EXPECT_FALSE(find.FindNextFile());

    // No pattern: everything in the current folder, rooted at its host path.
    ASSERT_TRUE(find.FindFile());
    std::vector<std::string> names;
    BOOL bMore = TRUE;
    while (bMore) {
        bMore = find.FindNextFile();
        if (!find.IsDots()) {
            names.push_back(static_cast<LPCSTR>(find.GetFileName()));
        }
    }
    // "override" arrives with the call that returns FALSE, so the loop must use an entry before it
    // tests bMore.
    EXPECT_EQ(names, std::vector<std::string>({ "Data", "override" }));
    EXPECT_STREQ(find.GetRoot(), m_dir.Path().c_str());
    // The last entry stays current after the loop, and it is joined to the host root with a
    // forward slash.
    EXPECT_EQ(std::string(find.GetFilePath()), m_dir.Path() + "/override");
    find.Close();
    // Close drops the current entry, so the name is empty again.
    EXPECT_STREQ(find.GetFileName(), "");
}

} // namespace
