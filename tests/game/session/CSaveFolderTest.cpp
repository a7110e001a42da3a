// CSaveFolder: the one-step replacement of a save folder, its recovery after a crash, a full disk
// during the commit, and deletion without following links.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "CSaveFolder.h"
#include "ForkDeathTests.h"
#include "SaveFolderBuilder.h"
#include "win32/FileWriteHooks.h"
#include "win32/Files.h"

namespace {

using Tree = SaveFolderBuilder::Tree;

// Keys ending in "/" are folders and hold no text; the other keys are files with their contents.
// TAVREL.BMP is in this tree but not in NEW_FILES, so a commit that left old files behind would
// show up when compared with NEW_SAVE.
const Tree OLD_SAVE = { { "TAVREL.GAM", "old record" }, { "TAVREL.SAV", std::string(5000, 'o') },
    { "TAVREL.BMP", "old picture" }, { "Notes/", "" }, { "Notes/mine.txt", "kept" } };
// These come to 11 + 9000 + 3 = 9014 bytes, the sum the full-disk test cuts its budgets from.
const Tree NEW_FILES = { { "TAVREL.GAM", "new record!" }, { "TAVREL.SAV", std::string(9000, 'n') },
    { "WORLDMAP.WMP", "map" } };
// The new save as it must look: the new files and the old save's subfolder.
const Tree NEW_SAVE = { { "TAVREL.GAM", "new record!" }, { "TAVREL.SAV", std::string(9000, 'n') },
    { "WORLDMAP.WMP", "map" }, { "Notes/", "" }, { "Notes/mine.txt", "kept" } };

class CSaveFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The hooks are set through free functions and outlive a test, so they are cleared at both
        // ends. Otherwise one test's write budget or crash point could cut short another's commit.
        PlResetDiskTestHooks();
        m_sRoot = SaveFolderBuilder::MakeTempFolder("savefolder");
        m_sSave = m_sRoot + "/save";
        m_sStaging = m_sRoot + "/tempsave";
        mkdir(m_sSave.c_str(), 0777);
        SaveFolderBuilder::Write(m_sStaging, NEW_FILES);
    }
    void TearDown() override
    {
        // The full-disk test ends with its budget spent and still in force, and a failed ASSERT
        // leaves a test body early. TearDown runs in both cases, so the reset belongs here.
        PlResetDiskTestHooks();
        SaveFolderBuilder::Remove(m_sRoot);
    }
    // CSaveFolder is given its folders with a trailing slash, while the m_s members have none and
    // are joined with "/" where they are used.
    CString Root() const { return CString((m_sSave + "/").c_str()); }
    CString Staging() const { return CString((m_sStaging + "/").c_str()); }
    // A folder that does not exist reads as an empty Tree; several tests rely on this to show that
    // no save was made.
    Tree Saved(const char* szName = "000000001-Quick-Save") const { return SaveFolderBuilder::Read(m_sSave + "/" + szName); }
    // The save root holds no ".new" or ".old".
    void ExpectNoLeftOvers() const
    {
        // Only the first character of each path relative to the save root is looked at. This
        // catches ".S.new" but not a dot file deeper down, and it would also reject an unrelated
        // name such as ".hidden".
        for (const auto& entry : SaveFolderBuilder::Read(m_sSave)) {
            EXPECT_NE(entry.first[0], '.') << entry.first;
        }
    }

    std::string m_sRoot;
    std::string m_sSave;
    std::string m_sStaging;
};

TEST_F(CSaveFolderTest, PlainNames)
{
    const struct {
        const char* szName;
        BOOL bPlain;
    } cases[] = { { "000000001-Quick-Save", TRUE }, { "My save", TRUE }, { "", FALSE }, { ".", FALSE },
        { "..", FALSE }, { "..\\..\\x", FALSE }, { "a\\b", FALSE }, { "a/b", FALSE }, { "c:x", FALSE },
        { ".x.new", FALSE }, { "tab\there", FALSE }, { "\x7f", FALSE } };
    for (const auto& c : cases) {
        EXPECT_EQ(CSaveFolder::IsPlainName(c.szName), c.bPlain) << c.szName;
    }
}

TEST_F(CSaveFolderTest, CommitMakesAndReplacesTheFolder)
{
    // First save: the root is made too.
    SaveFolderBuilder::Remove(m_sSave);
    ASSERT_TRUE(CSaveFolder(Root(), "000000001-Quick-Save").Commit(Staging()));
    EXPECT_EQ(Saved(), NEW_FILES);
    ExpectNoLeftOvers();

    // Replacing: the old files go, its subfolders stay, the name keeps its spelling on disk.
    SaveFolderBuilder::Remove(m_sSave + "/000000001-Quick-Save");
    SaveFolderBuilder::Write(m_sSave + "/000000001-Quick-Save", OLD_SAVE);
    // Saved() reads the mixed-case path. On a case-sensitive file system, a commit that made a
    // second folder in capitals would leave OLD_SAVE there and fail the comparison.
    ASSERT_TRUE(CSaveFolder(Root(), "000000001-QUICK-SAVE").Commit(Staging()));
    EXPECT_EQ(Saved(), NEW_SAVE);
    ExpectNoLeftOvers();
    // The staging folder is only read.
    EXPECT_EQ(SaveFolderBuilder::Read(m_sStaging), NEW_FILES);
}

TEST_F(CSaveFolderTest, CommitRefusesLinksAndBadNames)
{
    const std::string sOutside = m_sRoot + "/outside";
    SaveFolderBuilder::Write(sOutside, { { "precious", "data" } });
    SaveFolderBuilder::Link(sOutside, m_sSave + "/000000001-Quick-Save");
    EXPECT_FALSE(CSaveFolder(Root(), "000000001-Quick-Save").Commit(Staging()));
    EXPECT_EQ(SaveFolderBuilder::Read(sOutside), (Tree { { "precious", "data" } }));
    EXPECT_FALSE(CSaveFolder(Root(), "..").Commit(Staging()));
    EXPECT_FALSE(CSaveFolder(Root(), "..\\outside").Commit(Staging()));
    EXPECT_EQ(SaveFolderBuilder::Read(sOutside), (Tree { { "precious", "data" } }));
    ExpectNoLeftOvers();

    // A link among the staged files is not copied through.
    SaveFolderBuilder::Link(sOutside + "/precious", m_sStaging + "/TAVREL.BMP");
    // "Other" has no folder or link in the save root yet, so the refusal comes from the staged
    // link and not from the destination.
    EXPECT_FALSE(CSaveFolder(Root(), "Other").Commit(Staging()));
    EXPECT_TRUE(Saved("Other").empty());
    ExpectNoLeftOvers();
}

TEST_F(CSaveFolderTest, FullDiskLeavesThePreviousSave)
{
    size_t nTotal = 0;
    for (const auto& entry : NEW_FILES) {
        nTotal += entry.second.size();
    }
    std::vector<LONGLONG> aBudgets = { 0, 1, 4096 };
    // Whole-number division gives 901, 1802 and so on up to 8112 of the 9014 bytes. With the small
    // budgets and the one that is a single byte short, the disk fills at many different points of
    // the copy.
    for (size_t n = 1; n < 10; n++) {
        aBudgets.push_back(static_cast<LONGLONG>(nTotal * n / 10));
    }
    aBudgets.push_back(static_cast<LONGLONG>(nTotal - 1));
    for (LONGLONG nBudget : aBudgets) {
        // Each budget starts from a fresh old save, so a round that damaged it cannot affect the
        // next one.
        SaveFolderBuilder::Remove(m_sSave + "/000000001-Quick-Save");
        SaveFolderBuilder::Write(m_sSave + "/000000001-Quick-Save", OLD_SAVE);
        PlHookWriteBudget(nBudget);
        EXPECT_FALSE(CSaveFolder(Root(), "000000001-Quick-Save").Commit(Staging())) << nBudget;
        // A budget of -1 lifts the limit.
        PlHookWriteBudget(-1);
        EXPECT_EQ(Saved(), OLD_SAVE) << nBudget;
        ExpectNoLeftOvers();
    }
    // Exactly enough room is enough.
    PlHookWriteBudget(static_cast<LONGLONG>(nTotal));
    EXPECT_TRUE(CSaveFolder(Root(), "000000001-Quick-Save").Commit(Staging()));
    // Nothing is left of 9014 bytes, so the commit writes the staged bytes and no more. The 4
    // bytes of Notes/mine.txt are not in that sum, so the kept subfolder has to arrive without
    // using any budget.
    EXPECT_EQ(PlGetWriteBudget(), 0);
    EXPECT_EQ(Saved(), NEW_SAVE);
}

TEST_F(CSaveFolderTest, RecoveryFinishesOrUndoes)
{
    // The record's text tells which tree survived, and Sub exists only in B, so a result of "a"
    // together with Sub proves that the two were merged.
    const Tree A = { { "TAVREL.GAM", "a" } };
    const Tree B = { { "TAVREL.GAM", "b" }, { "Sub/", "" }, { "Sub/x", "x" } };
    const struct {
        const char* szCase;
        BOOL bFolder;
        BOOL bNew;
        BOOL bOld;
        Tree expected; // the save folder afterwards (empty: none)
    } cases[] = {
        // Between the two renames: .new is complete and becomes the save.
        { "no folder, .new and .old", FALSE, TRUE, TRUE, { { "TAVREL.GAM", "a" }, { "Sub/", "" }, { "Sub/x", "x" } } },
        { "no folder, only .old", FALSE, FALSE, TRUE, B },
        { "no folder, only .new (first save cut short)", FALSE, TRUE, FALSE, {} },
        // The folder is whole: .new and .old go, their subfolders join it.
        { "folder and .new", TRUE, TRUE, FALSE, { { "TAVREL.GAM", "a" }, { "Sub/", "" }, { "Sub/x", "x" } } },
        { "folder and .old", TRUE, FALSE, TRUE, { { "TAVREL.GAM", "a" }, { "Sub/", "" }, { "Sub/x", "x" } } },
    };
    for (const auto& c : cases) {
        SaveFolderBuilder::Remove(m_sSave);
        mkdir(m_sSave.c_str(), 0777);
        if (c.bFolder) {
            SaveFolderBuilder::Write(m_sSave + "/S", A);
        }
        // With a folder present, .new gets B, so the expected "a" shows that the folder's own
        // record wins. Without one, .new gets A: beside .old it becomes the save, but alone it is
        // dropped, because no .old shows that the copy was finished.
        if (c.bNew) {
            SaveFolderBuilder::Write(m_sSave + "/.S.new", c.bFolder ? B : A);
        }
        if (c.bOld) {
            SaveFolderBuilder::Write(m_sSave + "/.S.old", B);
        }
        // Names of other things are left alone.
        SaveFolderBuilder::Write(m_sSave + "/.hidden", { { "f", "1" } });
        CSaveFolder::RecoverRoot(Root());
        EXPECT_EQ(Saved("S"), c.expected) << c.szCase;
        EXPECT_EQ(SaveFolderBuilder::Read(m_sSave + "/.S.new"), Tree()) << c.szCase;
        EXPECT_EQ(SaveFolderBuilder::Read(m_sSave + "/.S.old"), Tree()) << c.szCase;
        EXPECT_EQ(SaveFolderBuilder::Read(m_sSave + "/.hidden"), (Tree { { "f", "1" } })) << c.szCase;
    }
    // A link under a commit's name is removed, its target untouched.
    SaveFolderBuilder::Write(m_sRoot + "/outside", { { "f", "1" } });
    SaveFolderBuilder::Link(m_sRoot + "/outside", m_sSave + "/.T.new");
    CSaveFolder::RecoverRoot(Root());
    EXPECT_EQ(SaveFolderBuilder::Read(m_sRoot + "/outside"), (Tree { { "f", "1" } }));
    struct stat st;
    // lstat looks at the link itself. stat would follow it, and could not tell a removed link from
    // one whose target is gone.
    EXPECT_NE(lstat((m_sSave + "/.T.new").c_str(), &st), 0);
    // A missing root is nothing to do.
    CSaveFolder::RecoverRoot(CString((m_sRoot + "/none/").c_str()));
}

TEST_F(CSaveFolderTest, DeleteKeepsWhatItMust)
{
    const std::string sOutside = m_sRoot + "/outside";
    SaveFolderBuilder::Write(sOutside, { { "precious", "data" } });
    SaveFolderBuilder::Write(m_sSave + "/Plain", { { "a", "1" }, { "b", "2" } });
    SaveFolderBuilder::Write(m_sSave + "/WithSub", { { "a", "1" }, { "Sub/", "" }, { "Sub/c", "3" } });
    SaveFolderBuilder::Link(sOutside, m_sSave + "/Linked");
    SaveFolderBuilder::Write(m_sSave + "/HasLink", { { "a", "1" } });
    SaveFolderBuilder::Link(sOutside + "/precious", m_sSave + "/HasLink/l");

    EXPECT_TRUE(CSaveFolder(Root(), "Plain").Delete());
    // FALSE does not mean untouched: the plain file "a" is already gone, and only the subfolder
    // keeps the folder in place.
    EXPECT_FALSE(CSaveFolder(Root(), "WithSub").Delete());
    EXPECT_EQ(Saved("WithSub"), (Tree { { "Sub/", "" }, { "Sub/c", "3" } }));
    EXPECT_FALSE(CSaveFolder(Root(), "Linked").Delete());
    EXPECT_FALSE(CSaveFolder(Root(), "Missing").Delete());
    EXPECT_FALSE(CSaveFolder(Root(), "..").Delete());
    EXPECT_FALSE(CSaveFolder(Root(), "..\\outside").Delete());
    // A link inside is removed itself, never what it names.
    EXPECT_TRUE(CSaveFolder(Root(), "HasLink").Delete());
    EXPECT_EQ(SaveFolderBuilder::Read(sOutside), (Tree { { "precious", "data" } }));
    // Read shows a link as "-> " and its target. The refused link is still there, while Plain and
    // HasLink are gone together with their folders.
    EXPECT_EQ(SaveFolderBuilder::Read(m_sSave),
        (Tree { { "Linked", "-> " + sOutside }, { "WithSub/", "" }, { "WithSub/Sub/", "" }, { "WithSub/Sub/c", "3" } }));
}

class CSaveFolderCrashTest : public CSaveFolderTest {
protected:
    // As a member it lives from before SetUp until after TearDown, so it covers the whole test
    // body.
    CForkDeathTests m_forkDeathTests;
};

// The commit cut at each of its file-system calls: after the next recovery the folder is the old
// save or the new one, whole.
TEST_F(CSaveFolderCrashTest, EveryCrashPointLeavesOneWholeSave)
{
    const std::string sFolder = m_sSave + "/000000001-Quick-Save";
    for (BOOL bPrevious : { TRUE, FALSE }) {
        // The calls of an uncut commit.
        SaveFolderBuilder::Remove(m_sSave);
        if (bPrevious) {
            SaveFolderBuilder::Write(sFolder, OLD_SAVE);
        } else {
            mkdir(m_sSave.c_str(), 0777);
        }
        // Crash point 0 cuts nothing but still counts the calls, which gives the upper bound for k
        // below.
        PlHookCrashPoint(0, 0);
        ASSERT_TRUE(CSaveFolder(Root(), "000000001-Quick-Save").Commit(Staging()));
        const DWORD nCalls = PlGetCrashPointCalls();
        // If the hook stopped counting, the loop below would run no rounds and the test would pass
        // without checking anything.
        ASSERT_GT(nCalls, 5u);
        for (DWORD k = 1; k <= nCalls; k++) {
            SaveFolderBuilder::Remove(m_sSave);
            if (bPrevious) {
                SaveFolderBuilder::Write(sFolder, OLD_SAVE);
            } else {
                mkdir(m_sSave.c_str(), 0777);
            }
            // The block runs in a child process, so the crash point is set only there, while the
            // files it leaves on disk are seen by the parent. A commit that never reaches call k
            // gets to _exit(0), and the expected code 77 then fails the test.
            EXPECT_EXIT(
                {
                    PlHookCrashPoint(k, 77);
                    CSaveFolder(Root(), "000000001-Quick-Save").Commit(Staging());
                    _exit(0);
                },
                ::testing::ExitedWithCode(77), "")
                << k;
            // The parent's own crash point is still 0, so the recovery runs to its end.
            CSaveFolder::RecoverRoot(Root());
            const Tree after = Saved();
            const Tree old = bPrevious ? OLD_SAVE : Tree();
            // A first save has no Notes folder to carry over, so its whole new state is NEW_FILES;
            // its old state is no folder at all.
            EXPECT_TRUE(after == old || after == (bPrevious ? NEW_SAVE : NEW_FILES))
                << "crash at call " << k << " of " << nCalls << (bPrevious ? " replacing" : " first save");
            ExpectNoLeftOvers();
        }
    }
}

// The write budget and the free-space answers are what the platform's calls report.
TEST_F(CSaveFolderTest, DiskHooksReachThePlatformCalls)
{
    PlHookDiskFreeSpace(TRUE, 8, 512, 1234, 99999);
    DWORD aValues[4] = {};
    ASSERT_TRUE(GetDiskFreeSpace(m_sRoot.c_str(), &aValues[0], &aValues[1], &aValues[2], &aValues[3]));
    // One comparison covers both values: 8 * 1000 + 512 = 8512.
    EXPECT_EQ(aValues[0] * 1000 + aValues[1], 8u * 1000 + 512);
    EXPECT_EQ(aValues[2], 1234u);
    PlHookDiskFreeSpaceEx(FALSE, 0);
    ULARGE_INTEGER nAvailable;
    EXPECT_FALSE(GetDiskFreeSpaceEx(m_sRoot.c_str(), &nAvailable, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_READY));

    // CopyFile and WriteFile fail with a full disk once the budget is spent.
    const std::string sFile = m_sRoot + "/f";
    SaveFolderBuilder::Write(m_sRoot, { { "f", std::string(100, 'x') } });
    PlHookWriteBudget(50);
    EXPECT_FALSE(CopyFile(sFile.c_str(), (m_sRoot + "/g").c_str(), FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
    // The failed copy still used up the 50 bytes it was allowed.
    EXPECT_EQ(PlGetWriteBudget(), 0);
    PlHookWriteBudget(10);
    HANDLE h = CreateFile((m_sRoot + "/h").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD nWritten = 0;
    // Ten of the 13 bytes fit. The call fails, yet nWritten reports the part that was written, so
    // a caller has to check the result and not just the count.
    EXPECT_FALSE(WriteFile(h, "0123456789abc", 13, &nWritten, nullptr));
    EXPECT_EQ(nWritten, 10u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
    CloseHandle(h);
    PlHookWriteBudget(-1);
    // FALSE lets the copy overwrite, so a "g" left by the failed attempt would not stop it.
    EXPECT_TRUE(CopyFile(sFile.c_str(), (m_sRoot + "/g").c_str(), FALSE));
}

} // namespace
