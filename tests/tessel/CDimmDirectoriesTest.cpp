// Tests of the resource manager's search directories, folder utilities, writes and temporary keys
// (CDimm_Directories.cpp), on the shared installation-tree fixture.
#include "ForkDeathTests.h"
#include "CDimm.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "CBiffFile.h"
#include "CBiffFixture.h"
#include "CDeathLogFolder.h"
#include "CDimmFixture.h"
#include "CKeyTable.h"
#include "CKeyTableEntry.h"
#include "CRes.h"
#include "CTestRes.h"
#include "TempDir.h"
#include "TsLog.h"
#include "afx/CStringList.h"

namespace {

const DWORD DIMM_DIRECTORIES_LOOSE_DIR0 = 0xFFF00000;
const DWORD DIMM_DIRECTORIES_LOOSE_DIR1 = 0xFFE00000;
const DWORD LOOSE_DIR2 = 0xFFD00000;
const WORD TYPE_CHR = 1018;

std::vector<BYTE> DimmDirectoriesBytes(const char* szText)
{
    return std::vector<BYTE>(szText, szText + strlen(szText));
}

// The names in a host folder (without "." and ".."), sorted; empty when it does not exist.
std::vector<std::string> ListFolder(const std::string& sHostFolder)
{
    std::vector<std::string> names;
    DIR* pDir = opendir(sHostFolder.c_str());
    if (pDir == nullptr) {
        return names;
    }
    while (const dirent* pEntry = readdir(pDir)) {
        const std::string sName = pEntry->d_name;
        if (sName != "." && sName != "..") {
            names.push_back(sName);
        }
    }
    closedir(pDir);
    std::sort(names.begin(), names.end());
    return names;
}

BOOL IsFolder(const std::string& sHostPath)
{
    struct stat st;
    return stat(sHostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}


} // namespace

class CDimmDirectoriesTest : public CDimmFixture {
protected:
    // The alias-resolved form of an engine path, as the manager stores it.
    CString Resolved(const char* szPath)
    {
        CString sOut;
        EXPECT_TRUE(Tessel().m_cAliases.Resolve(szPath, sOut)) << szPath;
        return sOut;
    }
    CRes* Get(const char* szName, WORD nType)
    {
        CRes* pRes = Dimm().GetResObject(CResRef(szName), nType);
        EXPECT_NE(pRes, nullptr) << szName;
        return pRes;
    }

public:
    std::vector<BYTE> ReadSaveFile() { return ReadFile("hd0:\\save\\FOO.2DA"); }
    std::vector<std::string> ListSave() { return ListFolder(HostPath("hd0:\\save")); }

protected:
    // The error log of a death test holds the assertion of this file with the expression.
    static void ExpectAssertion(const std::string& sErr, const char* szExpression)
    {
        EXPECT_NE(sErr.find("ASSERTION FAILED!\nFile: CDimm_Directories.cpp\nLine: "), std::string::npos)
            << sErr;
        EXPECT_NE(
            sErr.find(std::string("\n\nExp: ") + szExpression + "\n\nMsg: no msg.\n"), std::string::npos)
            << sErr;
    }
};

// ---- the directory list -----------------------------------------------------------------------

TEST_F(CDimmDirectoriesTest, OneEntryPerFolderWhateverTheSpelling)
{
    // At start: the fixture's override folder, then the archive cache's folder.
    ASSERT_EQ(Dimm().GetDirectoryCount(), 2);
    EXPECT_EQ(Dimm().GetDirectoryIndex("hd0:\\override\\"), 0);
    EXPECT_EQ(Dimm().GetDirectoryIndex("hd0:\\cache\\"), 1);
    ASSERT_TRUE(Dimm().AddDirectory("hd0:\\mods\\", TRUE));
    CString sResolved;
    ASSERT_TRUE(Dimm().GetDirectory(2, sResolved));
    EXPECT_STREQ(sResolved, Resolved("hd0:\\mods\\"));

    CString sSlashes = sResolved;
    sSlashes.Replace('\\', '/');
    CString sUpper = sResolved;
    sUpper.MakeUpper();
    const CString spellings[] = {
        "hd0:\\mods\\", // the same
        "hd0:\\MODS\\", // another letter case
        "hd0:\\mods", // no trailing separator
        "hd0:\\mods/", // a slash
        "hd0:\\\\mods\\\\\\", // repeated separators
        sResolved, // the resolved path itself
        sSlashes, // the resolved path written with '/'
        sUpper, // the resolved path in upper case
    };
    for (const CString& s : spellings) {
        SCOPED_TRACE(static_cast<LPCSTR>(s));
        EXPECT_FALSE(Dimm().AddDirectory(s, TRUE));
        EXPECT_FALSE(Dimm().AddDirectory(s, FALSE));
        EXPECT_EQ(Dimm().GetDirectoryIndex(s), 2);
        EXPECT_TRUE(Dimm().IsDirectoryListed(s));
    }
    EXPECT_EQ(Dimm().GetDirectoryCount(), 3);
    EXPECT_EQ(Dimm().GetDirectoryIndex("hd0:\\override\\"), 0);
    EXPECT_EQ(Dimm().GetDirectoryIndex("hd0:\\nowhere\\"), DIMM_NOT_IN_DIRECTORY_LIST);
    EXPECT_EQ(Dimm().GetDirectoryIndex("hd0:\\mods\\sub\\"), 48);
    EXPECT_FALSE(Dimm().IsDirectoryListed("hd0:\\nowhere\\"));

    // Out of range.
    CString sOut = "unchanged";
    EXPECT_FALSE(Dimm().GetDirectory(-1, sOut));
    EXPECT_FALSE(Dimm().GetDirectory(3, sOut));
    EXPECT_STREQ(sOut, "unchanged");

    // A copy of the list, in index order.
    CStringList lst;
    lst.AddTail("stale");
    Dimm().GetDirectories(lst);
    ASSERT_EQ(lst.GetCount(), 3);
    EXPECT_STREQ(lst.GetHead(), Resolved("hd0:\\override\\"));
    EXPECT_STREQ(lst.GetTail(), sResolved);
}

TEST_F(CDimmDirectoriesTest, AtMost32Folders)
{
    char szFolder[32];
    for (int i = Dimm().GetDirectoryCount(); i < CDimm::MAX_DIRECTORIES; i++) {
        snprintf(szFolder, sizeof(szFolder), "hd0:\\f%02d\\", i);
        ASSERT_TRUE(Dimm().AddDirectory(szFolder, FALSE)) << szFolder;
        EXPECT_EQ(Dimm().GetDirectoryIndex(szFolder), i);
    }
    EXPECT_EQ(Dimm().GetDirectoryCount(), 32);
    EXPECT_FALSE(Dimm().AddDirectory("hd0:\\f33\\", FALSE));
    EXPECT_FALSE(Dimm().AddDirectory("hd0:\\f33\\", TRUE));
    EXPECT_FALSE(Dimm().AddDirectory(CString("hd0:\\f33\\")));
    EXPECT_EQ(Dimm().GetDirectoryCount(), 32);
    EXPECT_EQ(Dimm().GetDirectoryIndex("hd0:\\f33\\"), 48);

    // Removing one makes room again; the later folders move down an index.
    EXPECT_TRUE(Dimm().RemoveDirectory("hd0:\\F05\\", FALSE));
    EXPECT_EQ(Dimm().GetDirectoryIndex("hd0:\\f06\\"), 5);
    EXPECT_TRUE(Dimm().AddDirectory("hd0:\\f33\\", FALSE));
    EXPECT_EQ(Dimm().GetDirectoryIndex("hd0:\\f33\\"), 31);
    EXPECT_FALSE(Dimm().RemoveDirectory("hd0:\\f05\\", FALSE));
}

TEST_F(CDimmDirectoriesTest, AddedFoldersAreScannedOnlyWhenAsked)
{
    ASSERT_TRUE(WriteFile("hd0:\\scanned\\bar.2da", "bar"));
    ASSERT_TRUE(WriteFile("hd0:\\unscanned\\baz.2da", "baz"));
    ASSERT_TRUE(WriteFile("hd0:\\cachelike\\qux.2da", "qux"));

    const int n = Dimm().GetDirectoryCount();
    ASSERT_TRUE(Dimm().AddDirectory("hd0:\\scanned\\", TRUE));
    EXPECT_EQ(Dimm().GetResID("BAR", TYPE_2DA), KEYTABLE_LOOSE_FILE_ID(n));
    ASSERT_TRUE(Dimm().AddDirectory("hd0:\\unscanned\\", FALSE));
    EXPECT_EQ(Dimm().GetResID("BAZ", TYPE_2DA), 0xFFFFFFFFu);
    // The archive cache's entry point appends its folder without a scan.
    ASSERT_TRUE(Dimm().AddDirectory(CString("hd0:\\cachelike\\")));
    EXPECT_EQ(Dimm().GetDirectoryIndex("hd0:\\cachelike\\"), n + 2);
    EXPECT_EQ(Dimm().GetResID("QUX", TYPE_2DA), 0xFFFFFFFFu);
    EXPECT_FALSE(Dimm().AddDirectory(CString("hd0:\\CacheLike\\")));

    // The next rebuild takes every listed folder.
    ASSERT_TRUE(Dimm().ReadKeyFile());
    EXPECT_EQ(Dimm().GetResID("BAZ", TYPE_2DA), KEYTABLE_LOOSE_FILE_ID(n + 1));
    EXPECT_EQ(Dimm().GetResID("QUX", TYPE_2DA), KEYTABLE_LOOSE_FILE_ID(n + 2));
}

class CDimmDirectoriesTwoFoldersTest : public CDimmDirectoriesTest {
protected:
    CDimmDirectoriesTwoFoldersTest()
    {
        m_bAutoStart = FALSE;
        m_bAddOverride = FALSE;
    }
    // Folders d0 and d1 listed first, FOO.2DA only in d1.
    void StartWithTwoFolders()
    {
        ASSERT_TRUE(WriteFile("hd0:\\d0\\other.2da", "other"));
        ASSERT_TRUE(WriteFile("hd0:\\d1\\FOO.2DA", "foo in d1"));
        ASSERT_TRUE(Start());
        // The archive cache listed its folder while the key was loaded.
        ASSERT_TRUE(Dimm().RemoveDirectory("hd0:\\cache\\", FALSE));
        ASSERT_EQ(Dimm().GetDirectoryCount(), 0);
        ASSERT_TRUE(Dimm().AddDirectory("hd0:\\d0\\", TRUE));
        ASSERT_TRUE(Dimm().AddDirectory("hd0:\\d1\\", TRUE));
        ASSERT_EQ(Dimm().GetResID("FOO", TYPE_2DA), DIMM_DIRECTORIES_LOOSE_DIR1);
        ASSERT_EQ(Dimm().GetResID("OTHER", TYPE_2DA), DIMM_DIRECTORIES_LOOSE_DIR0);
    }
};

TEST_F(CDimmDirectoriesTwoFoldersTest, RemovalWithoutRebuildLeavesLocatorsNamingTheNextFolder)
{
    StartWithTwoFolders();
    CRes* pFoo = Get("FOO", TYPE_2DA);
    ASSERT_NE(pFoo, nullptr);
    EXPECT_FALSE(Dimm().RemoveDirectory("hd0:\\nowhere\\", FALSE));
    EXPECT_TRUE(Dimm().RemoveDirectory("hd0:\\D0\\", FALSE));
    EXPECT_EQ(Dimm().GetDirectoryCount(), 1);
    EXPECT_EQ(Dimm().GetDirectoryIndex("hd0:\\d1\\"), 0);
    EXPECT_EQ(Dimm().GetResID("FOO", TYPE_2DA), DIMM_DIRECTORIES_LOOSE_DIR1);
    // Index 1 names no folder any more: no path is built and nothing is read.
    CString sPath;
    EXPECT_FALSE(Dimm().GetLooseFilePath(pFoo, sPath));
    EXPECT_EQ(pFoo->Demand(), nullptr);
    pFoo->Release();
    EXPECT_EQ(pFoo->GetDemands(), 0);
    Dimm().ReleaseResObject(pFoo);
}

TEST_F(CDimmDirectoriesTwoFoldersTest, RemovalWithRebuildPointsEntriesAtTheirFolders)
{
    StartWithTwoFolders();
    CRes* pFoo = Get("FOO", TYPE_2DA);
    ASSERT_NE(pFoo, nullptr);
    EXPECT_TRUE(Dimm().RemoveDirectory("hd0:\\D0", TRUE));
    EXPECT_EQ(Dimm().GetDirectoryCount(), 1);
    EXPECT_EQ(Dimm().GetResID("FOO", TYPE_2DA), DIMM_DIRECTORIES_LOOSE_DIR0);
    EXPECT_EQ(pFoo->GetID(), DIMM_DIRECTORIES_LOOSE_DIR0);
    // OTHER was only in d0 and has no object: it keeps its (now wrong) locator.
    EXPECT_EQ(Dimm().GetResID("OTHER", TYPE_2DA), DIMM_DIRECTORIES_LOOSE_DIR0);
    const BYTE* pData = static_cast<const BYTE*>(pFoo->Demand());
    ASSERT_NE(pData, nullptr);
    EXPECT_EQ(std::vector<BYTE>(pData, pData + pFoo->m_nResSizeFile), DimmDirectoriesBytes("foo in d1"));
    pFoo->Release();
    Dimm().ReleaseResObject(pFoo);
}

TEST_F(CDimmDirectoriesTest, DirectoryListReadersWhileAnotherThreadChangesIt)
{
    std::atomic<bool> bDone(false);
    std::atomic<int> nBad(0);
    CRes* pSword = Get("SWORD01", TYPE_ITM);
    ASSERT_NE(pSword, nullptr);
    const std::string sSwordPath = HostPath("hd0:\\override\\sword01.itm");
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; t++) {
        readers.emplace_back([&] {
            do {
                CStringList lst;
                Dimm().GetDirectories(lst);
                CString sPath;
                if (lst.IsEmpty() || Dimm().GetDirectoryIndex("hd0:\\override\\") != 0
                    || !Dimm().GetLooseFilePath(pSword, sPath) || sSwordPath != static_cast<LPCSTR>(sPath)) {
                    nBad++;
                }
                Dimm().GetDirectoryIndex("hd0:\\t1\\");
            } while (!bDone);
        });
    }
    char szFolder[32];
    for (int i = 0; i < 300; i++) {
        snprintf(szFolder, sizeof(szFolder), "hd0:\\t%d\\", i % 7);
        if (!Dimm().AddDirectory(szFolder, FALSE)) {
            EXPECT_TRUE(Dimm().RemoveDirectory(szFolder, FALSE));
        }
    }
    bDone = true;
    for (std::thread& t : readers) {
        t.join();
    }
    EXPECT_EQ(nBad.load(), 0);
    Dimm().ReleaseResObject(pSword);
}

// ---- loose files of the search directories --------------------------------------------------------

TEST_F(CDimmDirectoriesTest, OverrideFilesAreResourcesOfTheirFolder)
{
    // sword01.itm replaces the packed SWORD01 and is read from the folder.
    EXPECT_EQ(Dimm().GetResID("SWORD01", TYPE_ITM), DIMM_DIRECTORIES_LOOSE_DIR0);
    CRes* pSword = Get("SWORD01", TYPE_ITM);
    ASSERT_NE(pSword, nullptr);
    CString sPath;
    ASSERT_TRUE(Dimm().GetLooseFilePath(pSword, sPath));
    EXPECT_EQ(std::string(sPath), HostPath("hd0:\\override\\sword01.itm")); // the real name
    const BYTE* pData = static_cast<const BYTE*>(pSword->Demand());
    ASSERT_NE(pData, nullptr);
    ASSERT_EQ(pSword->m_nResSizeFile, SWORD01_OVERRIDE_SIZE);
    EXPECT_EQ(std::vector<BYTE>(pData, pData + SWORD01_OVERRIDE_SIZE),
        CBiffFixture::Payload("SWORD01", TYPE_ITM, OVERRIDE_VERSION, 0, SWORD01_OVERRIDE_SIZE));
    pSword->Release();
    Dimm().ReleaseResObject(pSword);

    // averylongname.bam is AVERYLON, whose file AVERYLON.BAM does not exist: a request is
    // dropped by the service pass and a demand gives nothing.
    EXPECT_EQ(Dimm().GetResID("AVERYLON", TYPE_BAM), DIMM_DIRECTORIES_LOOSE_DIR0);
    CRes* pLong = Get("AVERYLON", TYPE_BAM);
    ASSERT_NE(pLong, nullptr);
    ASSERT_TRUE(Dimm().GetLooseFilePath(pLong, sPath));
    EXPECT_EQ(std::string(sPath), HostPath("hd0:\\override\\AVERYLON.BAM"));
    pLong->Request();
    Dimm().AsynchronousUpdate();
    EXPECT_EQ(Dimm().GetNumRequests(), 0);
    EXPECT_EQ(pLong->m_nRequests.load(), 1);
    EXPECT_EQ(pLong->m_dwFlags.load() & CRES_LOADED, 0u);
    EXPECT_EQ(pLong->Demand(), nullptr);
    pLong->Release();
    pLong->CancelRequest();
    Dimm().ReleaseResObject(pLong);
}

TEST_F(CDimmDirectoriesTest, LooseFilePathsAreBuiltOnlyForListedFoldersAndPlainNames)
{
    // A packed resource has no loose file.
    CRes* pPacked = Get(Archive1Name(FILE_600), TYPE_2DA);
    ASSERT_NE(pPacked, nullptr);
    CString sPath = "unchanged";
    EXPECT_FALSE(Dimm().GetLooseFilePath(pPacked, sPath));
    EXPECT_FALSE(Dimm().GetLooseFilePath(nullptr, sPath));
    EXPECT_STREQ(sPath, "unchanged");
    Dimm().ReleaseResObject(pPacked);

    // Names holding a separator, made resources by temporary keys of a listed folder.
    ASSERT_TRUE(WriteFile("hd0:\\override\\A\\B.2DA", "nested"));
    for (const char* szName : { "A\\B", "A/B" }) {
        SCOPED_TRACE(szName);
        ASSERT_TRUE(Dimm().AddTemporaryKey("hd0:\\override\\", szName, TYPE_2DA));
        CRes* pRes = Get(szName, TYPE_2DA);
        ASSERT_NE(pRes, nullptr);
        EXPECT_EQ(pRes->GetID(), DIMM_DIRECTORIES_LOOSE_DIR0);
        EXPECT_FALSE(Dimm().GetLooseFilePath(pRes, sPath));
        EXPECT_EQ(pRes->Demand(), nullptr);
        pRes->Release();
        Dimm().ReleaseResObject(pRes);
        ASSERT_TRUE(Dimm().RemoveTemporaryKey("hd0:\\override\\", szName, TYPE_2DA));
    }

    // A locator naming directory 20 while fewer are listed.
    CRes* pFar = Get("FOO", TYPE_2DA);
    ASSERT_NE(pFar, nullptr);
    Dimm().GetKeyTable()->SetResID(pFar, 0xFEB00000);
    ASSERT_EQ(pFar->GetID(), 0xFEB00000u);
    EXPECT_FALSE(Dimm().GetLooseFilePath(pFar, sPath));
    Dimm().ReleaseResObject(pFar);
}

TEST_F(CDimmDirectoriesTest, FindInDirectoriesTakesTheFirstFolderHoldingTheFile)
{
    ASSERT_TRUE(WriteFile("hd0:\\second\\only2.txt", "2"));
    ASSERT_TRUE(WriteFile("hd0:\\second\\notes.txt", "other notes"));
    ASSERT_TRUE(Dimm().AddDirectory("hd0:\\second\\", FALSE));
    const struct {
        const char* szName;
        BOOL bFound;
        const char* szFolder;
    } cases[] = {
        { "notes.txt", TRUE, "hd0:\\override\\" }, // in both: the first listed
        { "NOTES.TXT", TRUE, "hd0:\\override\\" }, // the file's letter case does not matter
        { "only2.txt", TRUE, "hd0:\\second\\" },
        { "missing.txt", FALSE, nullptr },
        { "..\\override\\notes.txt", FALSE, nullptr }, // never outside a listed folder
        { "sub/notes.txt", FALSE, nullptr },
        { "", FALSE, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        CString sFolder = "unchanged";
        EXPECT_EQ(Dimm().FindInDirectories(c.szName, sFolder), c.bFound);
        EXPECT_STREQ(sFolder, c.bFound ? static_cast<LPCSTR>(Resolved(c.szFolder)) : "unchanged");
    }
}

// ---- the key file read again after override files were deleted ----------------------------------

TEST_F(CDimmDirectoriesTest, ReadKeyFileAfterDeletingOverrideFiles)
{
    CRes* pSword = Get("SWORD01", TYPE_ITM);
    CRes* pFoo = Get("FOO", TYPE_2DA);
    ASSERT_TRUE(pSword != nullptr && pFoo != nullptr);
    ASSERT_EQ(pFoo->GetID(), DIMM_DIRECTORIES_LOOSE_DIR0);
    // FOO is demanded while the key is read again.
    ASSERT_NE(pFoo->Demand(), nullptr);

    ASSERT_TRUE(RemoveFile("hd0:\\override\\sword01.itm"));
    ASSERT_TRUE(RemoveFile("hd0:\\override\\FOO.2DA"));
    ASSERT_TRUE(RemoveFile("hd0:\\override\\averylongname.bam"));
    ASSERT_TRUE(Dimm().ReadKeyFile());

    // Also in the key: the packed locator again, and its bytes come from the archive.
    EXPECT_EQ(Dimm().GetResID("SWORD01", TYPE_ITM), 0x00000004u);
    EXPECT_EQ(pSword->GetID(), 0x00000004u);
    const void* pData = pSword->Demand();
    ASSERT_NE(pData, nullptr);
    EXPECT_TRUE(IsArchive1Data(FILE_SWORD01, pData, pSword->m_nResSizeFile));
    EXPECT_EQ(pSword->m_nResSizeFile, Archive1Size(FILE_SWORD01));
    pSword->Release();

    // Only in the folder, object held and demanded: no location, applied at the last release.
    EXPECT_EQ(Dimm().GetResID("FOO", TYPE_2DA), 0xFFFFFFFFu);
    EXPECT_EQ(pFoo->GetID(), DIMM_DIRECTORIES_LOOSE_DIR0);
    EXPECT_NE(pFoo->m_dwFlags.load() & CRES_RELOAD_ON_RELEASE, 0u);
    pFoo->Release();
    EXPECT_EQ(pFoo->GetID(), 0xFFFFFFFFu);
    EXPECT_EQ(pFoo->m_dwFlags.load() & (CRES_RELOAD_ON_RELEASE | CRES_LOADED), 0u);

    // No object: the slot keeps its locator.
    EXPECT_EQ(Dimm().GetResID("AVERYLON", TYPE_BAM), DIMM_DIRECTORIES_LOOSE_DIR0);

    Dimm().ReleaseResObject(pSword);
    Dimm().ReleaseResObject(pFoo);
}

// ---- temporary keys ---------------------------------------------------------------------------------

TEST_F(CDimmDirectoriesTest, TemporaryKeyOfAnUnlistedFolderAddsAndRemovesTheFolder)
{
    ASSERT_TRUE(WriteFile("hd0:\\chars\\NEWCHAR.CHR", "character"));
    const int d = Dimm().GetDirectoryCount();
    ASSERT_TRUE(Dimm().AddTemporaryKey("hd0:\\chars\\", "NEWCHAR", TYPE_CHR));
    EXPECT_EQ(Dimm().GetDirectoryIndex("hd0:\\chars\\"), d);
    EXPECT_EQ(Dimm().GetDirectoryCount(), d + 1);
    EXPECT_EQ(Dimm().GetResID("NEWCHAR", TYPE_CHR), KEYTABLE_LOOSE_FILE_ID(d));
    // The folder was not scanned: only the one file is a resource.
    ASSERT_TRUE(WriteFile("hd0:\\chars\\OTHER.CHR", "x"));
    EXPECT_EQ(Dimm().GetResID("OTHER", TYPE_CHR), 0xFFFFFFFFu);
    CRes* pChar = Get("NEWCHAR", TYPE_CHR);
    ASSERT_NE(pChar, nullptr);
    CString sPath;
    ASSERT_TRUE(Dimm().GetLooseFilePath(pChar, sPath));
    EXPECT_EQ(std::string(sPath), HostPath("hd0:\\chars\\NEWCHAR.CHR"));
    Dimm().ReleaseResObject(pChar);

    ASSERT_TRUE(Dimm().RemoveTemporaryKey("hd0:\\chars\\", "NEWCHAR", TYPE_CHR));
    EXPECT_EQ(Dimm().GetKeyTable()->FindKey("NEWCHAR", TYPE_CHR), nullptr);
    EXPECT_EQ(Dimm().GetDirectoryIndex("hd0:\\chars\\"), DIMM_NOT_IN_DIRECTORY_LIST);
    EXPECT_EQ(Dimm().GetDirectoryCount(), d);

    // Of a listed folder: the folder stays listed.
    ASSERT_TRUE(Dimm().AddTemporaryKey("hd0:\\override\\", "NEWCHAR", TYPE_CHR));
    EXPECT_EQ(Dimm().GetResID("NEWCHAR", TYPE_CHR), DIMM_DIRECTORIES_LOOSE_DIR0);
    ASSERT_TRUE(Dimm().RemoveTemporaryKey("hd0:\\override\\", "NEWCHAR", TYPE_CHR));
    EXPECT_EQ(Dimm().GetResID("NEWCHAR", TYPE_CHR), 0xFFFFFFFFu);
    EXPECT_EQ(Dimm().GetDirectoryIndex("hd0:\\override\\"), 0);
    EXPECT_EQ(Dimm().GetDirectoryCount(), d);
}

using CDimmDirectoriesDeathTest = CDimmDirectoriesTest;

TEST_F(CDimmDirectoriesDeathTest, TemporaryKeyMisuseIsAnAssertion)
{
    const CForkDeathTests forkDeathTests;
    const struct {
        const char* szExpression;
        int nCase;
    } cases[] = {
        { "m_bTemporaryKeyAdd == FALSE", 0 }, // a second add
        { "m_bTemporaryKeyAdd == TRUE", 1 }, // a remove without an add
        { "dirValue != DIMM_NOT_IN_DIRECTORY_LIST", 2 }, // the folder cannot be listed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szExpression);
        CDeathLogFolder logs("TAVREL_DIMM_DIRECTORIES_DEATH_DIR");
        EXPECT_EXIT(
            {
                logs.OpenLogs();
                if (c.nCase == 0) {
                    Dimm().AddTemporaryKey("hd0:\\chars\\", "NEWCHAR", TYPE_CHR);
                    Dimm().AddTemporaryKey("hd0:\\chars\\", "OTHER", TYPE_CHR);
                } else if (c.nCase == 1) {
                    Dimm().RemoveTemporaryKey("hd0:\\chars\\", "NEWCHAR", TYPE_CHR);
                } else {
                    char szFolder[32];
                    for (int i = 1; i < CDimm::MAX_DIRECTORIES; i++) {
                        snprintf(szFolder, sizeof(szFolder), "hd0:\\f%02d\\", i);
                        Dimm().AddDirectory(szFolder, FALSE);
                    }
                    Dimm().AddTemporaryKey("hd0:\\chars\\", "NEWCHAR", TYPE_CHR);
                }
                fprintf(stderr, "no assertion\n");
                _exit(0);
            },
            ::testing::KilledBySignal(SIGABRT), "");
        if (logs.IsParent()) {
            ExpectAssertion(logs.ErrorLog(), c.szExpression);
        }
    }
}

// ---- folder utilities -----------------------------------------------------------------------------

TEST_F(CDimmDirectoriesTest, CreateDirectoryPathMakesEveryMissingFolder)
{
    CString sResolved;
    ASSERT_TRUE(Dimm().CreateDirectoryPath("hd0:\\save\\x\\y\\foo.bar", sResolved));
    EXPECT_STREQ(sResolved, Resolved("hd0:\\save\\x\\y\\foo.bar"));
    EXPECT_TRUE(IsFolder(HostPath("hd0:\\save\\x\\y")));
    EXPECT_FALSE(FileExists("hd0:\\save\\x\\y\\foo.bar"));
    // Existing folders are found whatever their letter case; only the missing one is made.
    ASSERT_TRUE(WriteFile("hd0:\\save\\x\\keep.txt", "keep"));
    ASSERT_TRUE(Dimm().CreateDirectoryPath("hd0:\\SAVE\\X\\y\\z\\foo.bar", sResolved));
    EXPECT_TRUE(IsFolder(HostPath("hd0:\\save\\x\\y\\z")));
    EXPECT_FALSE(IsFolder(HostPath("hd0:\\SAVE")));
    EXPECT_EQ(ReadFile("hd0:\\save\\x\\keep.txt"), DimmDirectoriesBytes("keep"));
    // A file in the way.
    EXPECT_FALSE(Dimm().CreateDirectoryPath("hd0:\\override\\sword01.itm\\sub\\foo.bar", sResolved));
    // A path with '/' separators only is a path too.
    CString sSlashes = Resolved("hd0:\\save\\") + "slash/foo.bar";
    sSlashes.Replace('\\', '/');
    ASSERT_TRUE(Dimm().CreateDirectoryPath(sSlashes, sResolved));
    EXPECT_STREQ(sResolved, sSlashes);
    EXPECT_TRUE(IsFolder(HostPath("hd0:\\save\\slash")));
}

TEST_F(CDimmDirectoriesDeathTest, CreateDirectoryPathWithoutASeparatorIsAnAssertion)
{
    const CForkDeathTests forkDeathTests;
    CDeathLogFolder logs("TAVREL_DIMM_DIRECTORIES_DEATH_DIR");
    EXPECT_EXIT(
        {
            logs.OpenLogs();
            CString sResolved;
            Dimm().CreateDirectoryPath("foo.bar", sResolved);
            _exit(0);
        },
        ::testing::KilledBySignal(SIGABRT), "");
    if (logs.IsParent()) {
        ExpectAssertion(logs.ErrorLog(), "FALSE");
    }
}

TEST_F(CDimmDirectoriesTest, CopyDirectoryFilesCopiesTheFilesOfAFolder)
{
    ASSERT_TRUE(WriteFile("hd0:\\src\\a.2da", "A"));
    ASSERT_TRUE(WriteFile("hd0:\\src\\B.TXT", "B"));
    ASSERT_TRUE(WriteFile("hd0:\\src\\sub\\inner.2da", "inner"));
    ASSERT_FALSE(IsFolder(HostPath("hd0:\\save")));

    // Into a missing folder path: every folder is made, files (not folders) copied.
    ASSERT_TRUE(Dimm().CopyDirectoryFiles("hd0:\\src\\", "hd0:\\save\\a\\b\\"));
    EXPECT_EQ(ListFolder(HostPath("hd0:\\save\\a\\b")), (std::vector<std::string> { "B.TXT", "a.2da" }));
    EXPECT_EQ(ReadFile("hd0:\\save\\a\\b\\a.2da"), DimmDirectoriesBytes("A"));
    EXPECT_EQ(ReadFile("hd0:\\save\\a\\b\\B.TXT"), DimmDirectoriesBytes("B"));

    // An existing target is replaced.
    ASSERT_TRUE(WriteFile("hd0:\\src\\a.2da", "A, second version"));
    ASSERT_TRUE(Dimm().CopyDirectoryFiles("hd0:\\SRC", "hd0:\\save\\a\\b"));
    EXPECT_EQ(ReadFile("hd0:\\save\\a\\b\\a.2da"), DimmDirectoriesBytes("A, second version"));
    EXPECT_EQ(ListFolder(HostPath("hd0:\\save\\a\\b")).size(), 2u);

    // A folder without files (only a sub-folder) copies nothing and succeeds; the target folder
    // is made all the same.
    CString sCreated;
    ASSERT_TRUE(Dimm().CreateDirectoryPath("hd0:\\empty\\foo.bar", sCreated));
    EXPECT_TRUE(Dimm().CopyDirectoryFiles("hd0:\\empty\\", "hd0:\\save\\c\\"));
    EXPECT_TRUE(IsFolder(HostPath("hd0:\\save\\c")));
    EXPECT_TRUE(ListFolder(HostPath("hd0:\\save\\c")).empty());
    ASSERT_TRUE(Dimm().CreateDirectoryPath("hd0:\\onlysub\\inner\\foo.bar", sCreated));
    EXPECT_TRUE(Dimm().CopyDirectoryFiles("hd0:\\onlysub\\", "hd0:\\save\\e\\"));
    EXPECT_TRUE(ListFolder(HostPath("hd0:\\save\\e")).empty());
    // Nothing to copy from: a missing source, or a folder onto itself.
    EXPECT_FALSE(Dimm().CopyDirectoryFiles("hd0:\\missing\\", "hd0:\\save\\d\\"));
    EXPECT_FALSE(Dimm().CopyDirectoryFiles("hd0:\\src\\", "hd0:\\SRC\\"));
    EXPECT_EQ(ReadFile("hd0:\\src\\a.2da"), DimmDirectoriesBytes("A, second version"));
}

TEST_F(CDimmDirectoriesTest, DeleteDirectoryFilesEmptiesAFolder)
{
    // A missing folder has nothing to delete.
    EXPECT_TRUE(Dimm().DeleteDirectoryFiles("hd0:\\missing\\"));

    ASSERT_TRUE(WriteFile("hd0:\\save\\plain.2da", "p"));
    ASSERT_TRUE(WriteFile("hd0:\\save\\locked.2da", "l"));
    ASSERT_TRUE(WriteFile("hd0:\\save\\sub\\inner.2da", "i"));
    ASSERT_EQ(chmod(HostPath("hd0:\\save\\locked.2da").c_str(), 0444), 0);
    EXPECT_TRUE(Dimm().DeleteDirectoryFiles("hd0:\\save\\"));
    EXPECT_EQ(ListFolder(HostPath("hd0:\\save")), (std::vector<std::string> { "sub" }));
    EXPECT_TRUE(FileExists("hd0:\\save\\sub\\inner.2da"));
    // Now empty of files.
    EXPECT_TRUE(Dimm().DeleteDirectoryFiles("hd0:\\save"));
}

TEST_F(CDimmDirectoriesTest, DeleteDirectoryFilesMatchingKeepsTheOthers)
{
    ASSERT_TRUE(WriteFile("hd0:\\save\\A.TMP", "a"));
    ASSERT_TRUE(WriteFile("hd0:\\save\\b.tmp", "b"));
    ASSERT_TRUE(WriteFile("hd0:\\save\\c.dat", "c"));
    ASSERT_TRUE(WriteFile("hd0:\\other.tmp", "o"));
    // Patterns reaching another folder are refused.
    for (const char* szPattern : { "..\\*.tmp", "../*.tmp", "sub\\*.tmp", "" }) {
        SCOPED_TRACE(szPattern);
        EXPECT_FALSE(Dimm().DeleteDirectoryFilesMatching("hd0:\\save\\", szPattern));
    }
    EXPECT_EQ(ListFolder(HostPath("hd0:\\save")).size(), 3u);
    EXPECT_TRUE(Dimm().DeleteDirectoryFilesMatching("hd0:\\save\\", "*.tmp"));
    EXPECT_EQ(ListFolder(HostPath("hd0:\\save")), (std::vector<std::string> { "c.dat" }));
    EXPECT_TRUE(FileExists("hd0:\\other.tmp"));
    EXPECT_TRUE(Dimm().DeleteDirectoryFilesMatching("hd0:\\save\\", "*.tmp"));
}

// ---- writes ---------------------------------------------------------------------------------------

TEST_F(CDimmDirectoriesTest, WriteFileReplacesWholeFiles)
{
    // Over a read-only file.
    ASSERT_TRUE(WriteFile("hd0:\\save\\locked.2da", "old contents"));
    ASSERT_EQ(chmod(HostPath("hd0:\\save\\locked.2da").c_str(), 0444), 0);
    const char szNew[] = "new";
    EXPECT_TRUE(Dimm().WriteFile("hd0:\\save\\", "locked.2da", szNew, 3));
    EXPECT_EQ(ReadFile("hd0:\\save\\locked.2da"), DimmDirectoriesBytes("new"));

    // An existing file keeps its real name, whatever the case asked for.
    EXPECT_TRUE(Dimm().WriteFile("hd0:\\override\\", "SWORD01.ITM", szNew, 3));
    EXPECT_EQ(ReadFile("hd0:\\override\\sword01.itm"), DimmDirectoriesBytes("new"));
    EXPECT_FALSE(FileExists("hd0:\\override\\SWORD01.ITM"));

    // Into a missing folder (made), without a trailing separator, and empty.
    EXPECT_TRUE(Dimm().WriteFile("hd0:\\save\\new\\deeper", "x.2da", szNew, 3));
    EXPECT_EQ(ReadFile("hd0:\\save\\new\\deeper\\x.2da"), DimmDirectoriesBytes("new"));
    EXPECT_TRUE(Dimm().WriteFile("hd0:\\save\\", "empty.2da", nullptr, 0));
    EXPECT_TRUE(FileExists("hd0:\\save\\empty.2da"));
    EXPECT_TRUE(ReadFile("hd0:\\save\\empty.2da").empty());

    // Names that are not one file of the folder, and a folder in the way.
    CString sCreated;
    ASSERT_TRUE(Dimm().CreateDirectoryPath("hd0:\\save\\dir.2da\\foo.bar", sCreated));
    const std::vector<std::string> before = ListFolder(HostPath("hd0:\\save"));
    for (const char* szName : { "", ".", "..", "a/b.2da", "a\\b.2da", "..\\up.2da", "dir.2da" }) {
        SCOPED_TRACE(szName);
        EXPECT_FALSE(Dimm().WriteFile("hd0:\\save\\", szName, szNew, 3));
    }
    EXPECT_FALSE(Dimm().WriteFile("hd0:\\save\\", "nodata.2da", nullptr, 3));
    EXPECT_EQ(ListFolder(HostPath("hd0:\\save")), before);
    EXPECT_FALSE(FileExists("hd0:\\up.2da"));
    // No temporary file stays behind.
    for (const std::string& sName : before) {
        EXPECT_EQ(sName.find(".tmp"), std::string::npos) << sName;
    }
}

// The child of the failed-write test: files may not grow past 64 KiB, so writing 1 MiB fails
// part way. The number of checks that failed (each one named on stderr).
static int FailedWriteChild(CDimmDirectoriesTest& test, CDimm& dimm)
{
    CRes* pFoo = dimm.GetResObject(CResRef("FOO"), CDimmFixture::TYPE_2DA);
    const std::vector<BYTE> aBig(1 << 20, 0x5A);
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit;
    limit.rlim_cur = 65536;
    limit.rlim_max = 65536;
    if (pFoo == nullptr || setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        fprintf(stderr, "set-up failed\n");
        return 100;
    }
    int nFailures = 0;
    auto check = [&nFailures](bool bOk, const char* szWhat) {
        if (!bOk) {
            fprintf(stderr, "%s\n", szWhat);
            nFailures++;
        }
    };
    check(!dimm.WriteDataToDirectory("hd0:\\save\\", pFoo, aBig.data(), static_cast<DWORD>(aBig.size())),
        "the write succeeded");
    check(!dimm.WriteFile("hd0:\\save\\", "FOO.2DA", aBig.data(), static_cast<DWORD>(aBig.size())),
        "the plain write succeeded");
    check(test.ReadSaveFile() == DimmDirectoriesBytes("old contents"), "the old contents changed");
    check(test.ListSave() == std::vector<std::string> { "FOO.2DA" }, "another file is in the folder");
    check(dimm.GetResID(CResRef("FOO"), CDimmFixture::TYPE_2DA) == DIMM_DIRECTORIES_LOOSE_DIR0
            && pFoo->GetID() == DIMM_DIRECTORIES_LOOSE_DIR0,
        "the key entry changed");
    // A write that fits still works.
    check(dimm.WriteDataToDirectory("hd0:\\save\\", pFoo, "new", 3)
            && test.ReadSaveFile() == DimmDirectoriesBytes("new")
            && dimm.GetResID(CResRef("FOO"), CDimmFixture::TYPE_2DA)
                == KEYTABLE_LOOSE_FILE_ID(dimm.GetDirectoryIndex("hd0:\\save\\")),
        "the small write failed");
    return nFailures;
}

TEST_F(CDimmDirectoriesDeathTest, AFailedWriteKeepsTheOldFileAndTheKeyEntry)
{
    const CForkDeathTests forkDeathTests;
    ASSERT_TRUE(WriteFile("hd0:\\save\\FOO.2DA", "old contents"));
    EXPECT_EXIT(_exit(FailedWriteChild(*this, Dimm())), ::testing::ExitedWithCode(0), "");
}

TEST_F(CDimmDirectoriesTest, WriteResToDirectoryWritesTheBytesAndPointsTheEntryThere)
{
    // override 0, cache 1: the new folder becomes directory 2.
    CRes* pRes = Get(Archive1Name(FILE_600), TYPE_2DA);
    ASSERT_NE(pRes, nullptr);
    ASSERT_EQ(pRes->GetID(), static_cast<DWORD>(FILE_600));
    ASSERT_TRUE(Dimm().WriteResToDirectory("hd0:\\save\\", pRes));
    EXPECT_EQ(Dimm().GetDirectoryIndex("hd0:\\save\\"), 2);
    const std::string sFile = std::string("hd0:\\save\\") + Archive1Name(FILE_600) + ".2DA";
    EXPECT_EQ(ReadFile(sFile), Archive1Bytes(FILE_600));
    // Nobody else held it: the object follows at once.
    EXPECT_EQ(Dimm().GetResID(Archive1Name(FILE_600), TYPE_2DA), 0xFFD00000u | FILE_600);
    EXPECT_EQ(pRes->GetID(), 0xFFD00000u | FILE_600);
    EXPECT_EQ(pRes->GetDemands(), 0);
    Dimm().ReleaseResObject(pRes);

    // Nothing to write: the demand is given back, the entry stays, nothing is written.
    CRes* pLong = Get("AVERYLON", TYPE_BAM);
    ASSERT_NE(pLong, nullptr);
    EXPECT_FALSE(Dimm().WriteResToDirectory("hd0:\\save\\", pLong));
    EXPECT_EQ(pLong->GetDemands(), 0);
    EXPECT_EQ(Dimm().GetResID("AVERYLON", TYPE_BAM), DIMM_DIRECTORIES_LOOSE_DIR0);
    EXPECT_FALSE(FileExists("hd0:\\save\\AVERYLON.BAM"));
    Dimm().ReleaseResObject(pLong);
    EXPECT_FALSE(Dimm().WriteResToDirectory("hd0:\\save\\", nullptr));
}

TEST_F(CDimmDirectoriesTest, WriteResToDirectoryWhileAnotherHolderDemandsIt)
{
    CRes* pRes = Get(Archive1Name(FILE_1000), TYPE_2DA);
    ASSERT_NE(pRes, nullptr);
    ASSERT_EQ(pRes->GetID(), 0x00000005u);
    // The other holder.
    ASSERT_NE(pRes->Demand(), nullptr);
    CBiffFile* pArchive = Dimm().m_pBiffs[ARCHIVE_ARCHIVE1];
    ASSERT_NE(pArchive, nullptr);
    EXPECT_EQ(pArchive->m_nUsers.load(), 1u);

    ASSERT_TRUE(Dimm().WriteResToDirectory("hd0:\\save\\", pRes));
    const std::string sFile = std::string("hd0:\\save\\") + Archive1Name(FILE_1000) + ".2DA";
    EXPECT_EQ(ReadFile(sFile), Archive1Bytes(FILE_1000));
    EXPECT_EQ(Dimm().GetResID(Archive1Name(FILE_1000), TYPE_2DA), 0xFFD00005u);
    // The object keeps its locator until that holder lets go.
    EXPECT_EQ(pRes->GetID(), 0x00000005u);
    EXPECT_NE(pRes->m_dwFlags.load() & CRES_RELOAD_ON_RELEASE, 0u);
    EXPECT_EQ(pRes->GetDemands(), 1);
    pRes->Release();
    EXPECT_EQ(pRes->GetID(), 0xFFD00005u);
    EXPECT_EQ(pRes->m_dwFlags.load() & CRES_RELOAD_ON_RELEASE, 0u);
    EXPECT_EQ(pArchive->m_nUsers.load(), 0u);

    // The next demand reads the loose file.
    ASSERT_TRUE(WriteFile(sFile, "changed in the folder"));
    const BYTE* pData = static_cast<const BYTE*>(pRes->Demand());
    ASSERT_NE(pData, nullptr);
    EXPECT_EQ(std::vector<BYTE>(pData, pData + pRes->m_nResSizeFile),
        DimmDirectoriesBytes("changed in the folder"));
    pRes->Release();
    EXPECT_EQ(pArchive->m_nUsers.load(), 0u);
    Dimm().ReleaseResObject(pRes);
}

TEST_F(CDimmDirectoriesTest, WriteDataToDirectoryPointsTheEntryAtTheNewFile)
{
    CRes* pSword = Get("SWORD01", TYPE_ITM);
    ASSERT_NE(pSword, nullptr);
    ASSERT_TRUE(Dimm().WriteDataToDirectory("hd0:\\save\\", pSword, "abc", 3));
    EXPECT_EQ(ReadFile("hd0:\\save\\SWORD01.ITM"), DimmDirectoriesBytes("abc"));
    EXPECT_EQ(Dimm().GetDirectoryIndex("hd0:\\save\\"), 2);
    EXPECT_EQ(Dimm().GetResID("SWORD01", TYPE_ITM), LOOSE_DIR2);
    EXPECT_EQ(pSword->GetID(), LOOSE_DIR2);
    const BYTE* pData = static_cast<const BYTE*>(pSword->Demand());
    ASSERT_NE(pData, nullptr);
    EXPECT_EQ(std::vector<BYTE>(pData, pData + pSword->m_nResSizeFile), DimmDirectoriesBytes("abc"));
    pSword->Release();

    // Refused: no resource, a folder that cannot be listed, an object without a name.
    EXPECT_FALSE(Dimm().WriteDataToDirectory("hd0:\\save\\", nullptr, "abc", 3));
    char szFolder[32];
    for (int i = Dimm().GetDirectoryCount(); i < CDimm::MAX_DIRECTORIES; i++) {
        snprintf(szFolder, sizeof(szFolder), "hd0:\\f%02d\\", i);
        ASSERT_TRUE(Dimm().AddDirectory(szFolder, FALSE));
    }
    EXPECT_FALSE(Dimm().WriteDataToDirectory("hd0:\\full\\", pSword, "abc", 3));
    EXPECT_FALSE(FileExists("hd0:\\full\\SWORD01.ITM"));
    EXPECT_EQ(Dimm().GetResID("SWORD01", TYPE_ITM), LOOSE_DIR2);
    CTestRes unnamed;
    EXPECT_FALSE(Dimm().WriteDataToDirectory("hd0:\\save\\", &unnamed, "abc", 3));
    Dimm().ReleaseResObject(pSword);
}
