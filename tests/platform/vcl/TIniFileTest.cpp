// Ini files through the platform's private-profile calls: numbers, booleans, sections.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "TempDir.h"
#include "vcl/IniFiles.h"

namespace {

// Small ini files are written to a temporary folder, read or changed through TIniFile, and
// compared as values, as lists or as whole file contents. This helper copies a string list into a
// vector so that one comparison checks the lines, their number and their order. Names of files,
// sections and keys are often given in another case than in the file, since lookups must not
// depend on it.
std::vector<std::string> Lines(const TStringList& list)
{
    std::vector<std::string> lines;
    for (int i = 0; i < list.Count(); ++i)
        lines.emplace_back(list[i]);
    return lines;
}

TEST(TIniFileTest, IntegersAreDecimalOrHexElseTheDefault)
{
    TempDir dir;
    dir.WriteFile("Fig.ini",
        "[Application]\r\nHex=0x10\r\nWord=abc\r\nNeg= -3 \r\nBool=2\r\nZero=0\r\nEmpty=\r\n"
        "Dollar=$1F\r\nTrail=12a\r\n");
    // The file was written as Fig.ini, so opening it this way also checks that its name is found
    // in any case.
    TIniFile ini((dir.Path() + "/FIG.INI").c_str());
    struct Case {
        const char* pszKey;
        int nExpected;
    };
    // The default is 7, which no key in the file holds, so an expected 7 means the value was not
    // taken as a number. "12a" is refused as a whole and not read as 12, blanks around -3 are
    // ignored, and $1F is hex: 1 * 16 + 15 = 31.
    const Case cases[] = {
        { "Hex", 16 },
        { "Word", 7 },
        { "Missing", 7 },
        { "Neg", -3 },
        { "Empty", 7 },
        { "Dollar", 31 },
        { "Trail", 7 },
        { "hex", 16 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszKey);
        EXPECT_EQ(ini.ReadInteger("Application", c.pszKey, 7), c.nExpected);
    }
    // Any number but 0 counts as true, here 2. A missing key or a word that is no number gives the
    // default.
    EXPECT_TRUE(ini.ReadBool("Application", "Bool", false));
    EXPECT_FALSE(ini.ReadBool("Application", "Zero", true));
    EXPECT_TRUE(ini.ReadBool("Application", "Missing", true));
    EXPECT_FALSE(ini.ReadBool("application", "Word", false));
}

TEST(TIniFileTest, WritesKeepOtherLinesAndOrder)
{
    TempDir dir;
    dir.WriteFile(
        "Figview.ini", "; kept\r\n[Application]\r\nState=0\r\nTop=5\r\n[Recent Files]\r\nMRU0=a\r\n");
    TIniFile ini((dir / "Figview.ini").c_str());
    ini.WriteInteger("Application", "State", 2);
    // A new section goes to the end of the file. Directories is added after Recent Files, which is
    // then erased and written anew, and so ends up last.
    ini.WriteBool("Directories", "Enabled", true);
    ini.WriteBool("Directories", "Other", false);
    ini.EraseSection("Recent Files");
    ini.WriteString("Recent Files", "MRU0", "/g/characters/A.CHR");
    EXPECT_EQ(dir.ReadFile("Figview.ini"),
        "; kept\r\n[Application]\r\nState=2\r\nTop=5\r\n[Directories]\r\nEnabled=1\r\nOther=0\r\n"
        "[Recent Files]\r\nMRU0=/g/characters/A.CHR\r\n");
    EXPECT_EQ(ini.ReadString("recent files", "mru0", "x"), "/g/characters/A.CHR");
    EXPECT_EQ(ini.ReadString("Recent Files", "MRU1", "x"), "x");
    ini.DeleteKey("Directories", "Other");
    EXPECT_FALSE(ini.ValueExists("Directories", "Other"));
    EXPECT_TRUE(ini.ValueExists("Directories", "enabled"));
    EXPECT_TRUE(ini.SectionExists("APPLICATION"));
    EXPECT_FALSE(ini.SectionExists("Nowhere"));
}

TEST(TIniFileTest, SectionValuesComeInFileOrder)
{
    TempDir dir;
    // A value this long must come back whole, which a read through a small fixed buffer would not
    // manage.
    std::string sLong(3000, 'v');
    dir.WriteFile("Language.txt",
        "[Other]\r\nA=0\r\n[Character Viewer]\r\nApplicationName=Test Viewer\r\nactOpen=O|Opens\r\n"
        "; comment\r\nLong="
            + sLong + "\r\n");
    TIniFile ini((dir / "language.TXT").c_str());
    TStringList list;
    // The old entry shows that reading replaces what the list held instead of adding to it.
    list.Add("old");
    // The lines come as key=value, without the comment line between them.
    ini.ReadSectionValues("character viewer", &list);
    EXPECT_EQ(Lines(list),
        (std::vector<std::string> { "ApplicationName=Test Viewer", "actOpen=O|Opens", "Long=" + sLong }));
    EXPECT_EQ(list.Values("APPLICATIONNAME"), "Test Viewer");
    EXPECT_EQ(ini.ReadString("Character Viewer", "Long", ""), sLong.c_str());

    // ReadSection gives the keys without their values, and ReadSections the names of the sections.
    ini.ReadSection("Character Viewer", &list);
    EXPECT_EQ(Lines(list), (std::vector<std::string> { "ApplicationName", "actOpen", "Long" }));
    ini.ReadSections(&list);
    EXPECT_EQ(Lines(list), (std::vector<std::string> { "Other", "Character Viewer" }));

    // A file that does not exist gives an empty list, so the two names from the last read must be
    // gone.
    TIniFile missing((dir / "none.txt").c_str());
    missing.ReadSectionValues("Character Viewer", &list);
    EXPECT_EQ(list.Count(), 0);
}

// A batch collects the writes and replaces the file once, with the bytes of the writes made one
// by one; reads meanwhile see the file as it is. A failed batch leaves the file and says why.
TEST(TIniFileTest, ABatchWritesOnceOrNotAtAll)
{
    TempDir dir;
    const std::string sStart = "; kept\r\n[Config]\r\nGeneral=3\r\n[Old]\r\nx=1\r\n";
    dir.WriteFile("One.ini", sStart);
    dir.WriteFile("All.ini", sStart);
    // The same writes go to both files: a changed value, new sections, a value with a leading
    // blank, an erased section, a missing key to delete and a negative number.
    auto writeAll = [](TIniFile& ini) {
        ini.WriteInteger("Config", "General", 5);
        ini.WriteBool("Program Options", "Full Screen", false);
        ini.WriteString("Local", "Zip", " 12345");
        ini.EraseSection("Old");
        ini.DeleteKey("Config", "Missing");
        ini.WriteInteger("Config", "CacheSize", -1);
    };
    TIniFile one((dir.Path() + "/One.ini").c_str());
    writeAll(one);
    TIniFile all((dir.Path() + "/All.ini").c_str());
    all.BeginUpdate();
    // Batches nest. The first EndUpdate succeeds but leaves one open, so the file is unchanged and
    // General still reads 3, not 5.
    all.BeginUpdate();
    writeAll(all);
    EXPECT_TRUE(all.EndUpdate());
    EXPECT_TRUE(all.Updating());
    EXPECT_EQ(dir.ReadFile("All.ini"), sStart);
    EXPECT_EQ(all.ReadInteger("Config", "General", 0), 3);
    // A successful batch must leave the reason as it was.
    AnsiString sReason = "unchanged";
    EXPECT_TRUE(all.EndUpdate(&sReason));
    EXPECT_EQ(sReason, "unchanged");
    EXPECT_FALSE(all.Updating());
    EXPECT_EQ(dir.ReadFile("All.ini"), dir.ReadFile("One.ini"));
    // Once the batch is over, writes are made at once again.
    all.WriteInteger("Config", "General", 6);
    EXPECT_EQ(all.ReadInteger("Config", "General", 0), 6);

    // The folder is missing, so the writes cannot be stored. The failure shows at EndUpdate, which
    // gives the system's error text and does not create the folder.
    TIniFile missing((dir.Path() + "/NoFolder/All.ini").c_str());
    missing.BeginUpdate();
    missing.WriteInteger("Config", "General", 1);
    EXPECT_FALSE(missing.EndUpdate(&sReason));
    EXPECT_EQ(sReason, strerror(ENOENT));
    EXPECT_FALSE(dir.Exists("NoFolder"));
}

} // namespace
