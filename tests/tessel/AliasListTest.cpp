// Tests of the directory aliases: parsing a definition, reading them from the ini file and
// resolving paths.
#include "AliasList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AliasEntry.h"
#include "CTestIni.h"
#include "TempDir.h"
#include "win32/Files.h"

namespace {

std::string Str(const CString& s)
{
    return std::string(static_cast<LPCSTR>(s), static_cast<size_t>(s.GetLength()));
}

// Folds ASCII letters only ('A' 65 + 32 = 'a' 97), whatever the locale. The tests need it because
// the folder part of a resolved path is expected in small letters.
std::string Lower(std::string s)
{
    std::transform(
        s.begin(), s.end(), s.begin(), [](char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; });
    return s;
}

// GetNext returns the entry at pos and then moves pos on, to null after the last one, so an empty
// list gives an empty vector.
std::vector<std::string> Paths(const AliasEntry& entry)
{
    std::vector<std::string> paths;
    POSITION pos = entry.m_lPaths.GetHeadPosition();
    while (pos != nullptr) {
        paths.push_back(Str(entry.m_lPaths.GetNext(pos)));
    }
    return paths;
}

std::vector<std::string> Names(const AliasList& list)
{
    std::vector<std::string> names;
    POSITION pos = list.GetHeadPosition();
    while (pos != nullptr) {
        names.push_back(Str(static_cast<AliasEntry*>(list.GetNext(pos))->m_sName));
    }
    return names;
}

// A name gets a closing backslash, and so does a path that lacks one: "/a;/b\" gives "/a\" and
// "/b\". A definition without a path keeps its name but is invalid; one without '=' or without a
// name keeps nothing.
TEST(AliasEntryTest, ParsesDefinitions)
{
    struct Case {
        const char* szDefinition;
        BOOL bValid;
        const char* szName;
        std::vector<std::string> paths;
    } cases[] = {
        { "hd0:=/games/x", TRUE, "hd0:\\", { "/games/x\\" } },
        { "hd0:=/a;/b\\", TRUE, "hd0:\\", { "/a\\", "/b\\" } },
        { "x:=/a;", TRUE, "x:\\", { "/a\\" } }, // a trailing ';' adds nothing
        { "hd0:=", FALSE, "hd0:\\", {} },
        { "hd0", FALSE, "", {} },
        { ":=/a", FALSE, "", {} },
    };
    for (const Case& c : cases) {
        AliasEntry entry { CString(c.szDefinition) };
        EXPECT_EQ(entry.m_bValid, c.bValid) << c.szDefinition;
        EXPECT_EQ(Str(entry.m_sName), c.szName) << c.szDefinition;
        EXPECT_EQ(Paths(entry), c.paths) << c.szDefinition;
    }
}

// Ownership follows the answer: a refused entry stays with the caller, who deletes it here, while
// an accepted one is left to the list. Null is refused as well.
TEST(AliasEntryTest, OnlyValidEntriesAreAdded)
{
    AliasList list;
    EXPECT_FALSE(list.AddIfValid(nullptr));
    for (const char* szDefinition : { "hd0:=", "hd0", ":=/a" }) {
        AliasEntry* pEntry = new AliasEntry(CString(szDefinition));
        EXPECT_FALSE(list.AddIfValid(pEntry)) << szDefinition;
        delete pEntry;
    }
    EXPECT_TRUE(list.AddIfValid(new AliasEntry(CString("cd1:=/a"))));
    EXPECT_EQ(Names(list), std::vector<std::string> { "cd1:\\" });
}

// T is a folder with capitals in its name; the current folder C is another one.
class AliasListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The current folder belongs to the whole process, so it is saved before the change and
        // put back in TearDown, while m_dir still exists.
        m_sSavedCurrent = std::filesystem::current_path().string();
        m_sT = m_dir / "AliasRoot";
        // Writing the placeholder also creates Work, which must exist before it can become the
        // current folder.
        m_dir.WriteFile("Work/placeholder", "");
        std::filesystem::current_path(m_dir / "Work");
        // m_sC holds the path as GetCurrentDirectory spells it, since the expected results are
        // compared with it character by character.
        char szCurrent[MAX_PATH];
        ASSERT_GT(GetCurrentDirectory(MAX_PATH, szCurrent), 0u);
        m_sC = szCurrent;
    }
    void TearDown() override { std::filesystem::current_path(m_sSavedCurrent); }

    // Writes [Alias] with the given keys and values and reads it into the list.
    void ReadAliases(const std::vector<std::pair<std::string, std::string>>& aliases)
    {
        CTestIni ini;
        ini.Set("Program Options", "Logging On", 0);
        for (const auto& [sKey, sValue] : aliases) {
            ini.Set("Alias", sKey, sValue);
        }
        // A failed ASSERT leaves only this helper; the calling test would go on with a list that
        // read nothing.
        ASSERT_TRUE(ini.Write(m_dir / "Test.ini"));
        m_pList->ReadIniAliases((m_dir / "Test.ini").c_str());
    }
    void MakeFile(const std::string& sRelative) { m_dir.WriteFile("AliasRoot/" + sRelative, "data"); }

    // Resolve, giving the answer and sOut (which starts as "unchanged").
    std::pair<BOOL, std::string> Resolve(const std::string& sPath)
    {
        CString sOut("unchanged");
        const BOOL bResult = m_pList->Resolve(CString(sPath.c_str()), sOut);
        return { bResult, Str(sOut) };
    }

    TempDir m_dir;
    std::string m_sSavedCurrent;
    std::string m_sT;
    std::string m_sC;
    std::unique_ptr<AliasList> m_pList = std::make_unique<AliasList>();
};

// The key is written HD0: and the path asks for hd0:, yet they must match. The alias folder comes
// back in small letters, and separators stay as written: '/' from the ini value, '\' before the
// file name.
TEST_F(AliasListTest, InstallationFolderInCapitals)
{
    MakeFile("GameDir/dialog.tlk");
    ReadAliases({ { "HD0:", m_sT + "/GameDir" } });
    const auto [bResult, sOut] = Resolve("hd0:\\dialog.tlk");
    EXPECT_TRUE(bResult);
    EXPECT_EQ(sOut, Lower(m_sT) + "/gamedir\\dialog.tlk");
    // The file layer folds the case back to the real folder.
    EXPECT_NE(GetFileAttributes(sOut.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(Names(*m_pList), std::vector<std::string> { "hd0:\\" });
}

// TRUE does not mean that the file exists: with x.tlk in neither folder the answer is still TRUE,
// with the last folder of the list.
TEST_F(AliasListTest, SeveralFoldersAreTriedInOrder)
{
    struct Case {
        const char* szName;
        std::vector<std::string> files;
        std::string sExpectedFolder;
    } cases[] = {
        { "second only", { "b/x.tlk" }, "/b\\x.tlk" },
        { "in neither: the last folder", {}, "/b\\x.tlk" },
        { "in both: the first", { "a/x.tlk", "b/x.tlk" }, "/a\\x.tlk" },
    };
    for (const Case& c : cases) {
        // Both folders are emptied, so a file from the previous case cannot decide this one.
        std::filesystem::remove_all(m_sT);
        std::filesystem::create_directories(m_sT + "/a");
        std::filesystem::create_directories(m_sT + "/b");
        for (const std::string& sFile : c.files) {
            MakeFile(sFile);
        }
        m_pList = std::make_unique<AliasList>(); // a fresh list for each case
        ReadAliases({ { "HD0:", m_sT + "/a;" + m_sT + "/b" } });
        const auto [bResult, sOut] = Resolve("hd0:\\x.tlk");
        EXPECT_TRUE(bResult) << c.szName;
        EXPECT_EQ(sOut, Lower(m_sT) + c.sExpectedFolder) << c.szName;
    }
}

TEST_F(AliasListTest, FilesCreatedAfterTheFoldersWereLookedAtAreFound)
{
    std::filesystem::create_directories(m_sT + "/a");
    std::filesystem::create_directories(m_sT + "/b");
    ReadAliases({ { "HD0:", m_sT + "/a;" + m_sT + "/b" } });
    const std::string sInA = Lower(m_sT) + "/a\\";
    const std::string sInB = Lower(m_sT) + "/b\\";
    // Nothing in the first folder yet: the last one is taken, and the first one's listing is kept.
    ASSERT_EQ(Resolve("hd0:\\x.tlk"), std::make_pair(TRUE, sInB + "x.tlk"));
    // The closing backslash asks for a folder, which is searched for in the same way as a file.
    ASSERT_EQ(Resolve("hd0:\\music\\"), std::make_pair(TRUE, sInB + "music\\"));
    ASSERT_EQ(Resolve("hd0:\\x.tlk"), std::make_pair(TRUE, sInB + "x.tlk"));

    // Then the files appear in the first folder, in another case than asked for.
    MakeFile("a/X.TLK");
    MakeFile("a/Music/Theme.acm");
    // The answer keeps the spelling asked for, x.tlk, although the file on disk is X.TLK.
    EXPECT_EQ(Resolve("hd0:\\x.tlk"), std::make_pair(TRUE, sInA + "x.tlk"));
    EXPECT_EQ(Resolve("hd0:\\music\\"), std::make_pair(TRUE, sInA + "music\\"));
    EXPECT_NE(GetFileAttributes((sInA + "x.tlk").c_str()), INVALID_FILE_ATTRIBUTES);

    // And they go away again.
    std::filesystem::remove(m_sT + "/a/X.TLK");
    EXPECT_EQ(Resolve("hd0:\\x.tlk"), std::make_pair(TRUE, sInB + "x.tlk"));
}

// The dot is replaced by the current folder: with /t/Work current, ".\data" and "x" give
// "/t/Work\data\x". The expected text uses m_sC as it is, without Lower.
TEST_F(AliasListTest, DotRelativeFolderIsMadeAbsolute)
{
    ReadAliases({ { "HD0:", ".\\data" } });
    const auto [bResult, sOut] = Resolve("hd0:\\x");
    EXPECT_TRUE(bResult);
    EXPECT_EQ(sOut, m_sC + "\\data\\x");
}

// Without an HD0: key the list holds just "path:\", so hd0: is refused and the output stays
// untouched, while ".\x" still resolves against the current folder.
TEST_F(AliasListTest, WithoutInstallationFolder)
{
    ReadAliases({});
    EXPECT_EQ(Names(*m_pList), std::vector<std::string> { "path:\\" });
    EXPECT_EQ(Resolve("hd0:\\x"), std::make_pair(FALSE, std::string("unchanged")));
    EXPECT_EQ(Resolve(".\\x"), std::make_pair(TRUE, m_sC + "\\x"));
}

// An alias name matches in any letter case, like every other name of the file layer, and only
// at the start of a path.
TEST_F(AliasListTest, AliasOnlyAtTheStartInAnyCase)
{
    // Text after the alias keeps its case, so TEMP stays in capitals behind a folder in small
    // letters. "..\x" is refused, unlike ".\x" in the test above.
    ReadAliases({ { "HD0:", m_sT }, { "CD1:", m_sT + "/d1" } });
    const std::string sRoot = Lower(m_sT);
    const struct {
        const char* szPath;
        BOOL bResolved;
        std::string sOut;
    } aCases[] = {
        { "hd0:\\TEMP\\", TRUE, sRoot + "\\TEMP\\" },
        { "HD0:\\TEMP\\", TRUE, sRoot + "\\TEMP\\" },
        { "Hd0:\\x", TRUE, sRoot + "\\x" },
        { "CD1:\\m.bif", TRUE, sRoot + "/d1\\m.bif" },
        { "..\\x", FALSE, "unchanged" },
        { "data\\hd0:\\x", FALSE, "unchanged" },
        { "data\\HD0:\\x", FALSE, "unchanged" },
    };
    for (const auto& c : aCases) {
        EXPECT_EQ(Resolve(c.szPath), std::make_pair(c.bResolved, c.sOut)) << c.szPath;
    }
}

TEST_F(AliasListTest, DiscAliases)
{
    ReadAliases({ { "HD0:", m_sT }, { "CD1:", m_sT + "/d1" }, { "CD2:", m_sT + "/d2" } });
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(Names(*m_pList), (std::vector<std::string> { "hd0:\\", "cd1:\\", "cd2:\\" }));
    EXPECT_EQ(Resolve("cd2:\\m.bif"), std::make_pair(TRUE, Lower(m_sT) + "/d2\\m.bif"));
}

// CD2: is missing, so reading ends after cd1 and the CD3: key is never added.
TEST_F(AliasListTest, DiscAliasesStopAtTheFirstGap)
{
    ReadAliases({ { "HD0:", m_sT }, { "CD1:", m_sT + "/d1" }, { "CD3:", m_sT + "/d3" } });
    EXPECT_EQ(Names(*m_pList), (std::vector<std::string> { "hd0:\\", "cd1:\\" }));
}

} // namespace
