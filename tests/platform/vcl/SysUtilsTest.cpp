// The form library's number, text and path helpers and the program-end hook.
#include "vcl/SysUtils.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "TempDir.h"
#include "vcl/VclTestHooks.h"

namespace {

// Checks the number, text, path, file and argument helpers against tables and single cases, and
// the program-end hook with functions that throw or record. Table rows run under SCOPED_TRACE, so
// a failure names its input. The current folder, the exit hook and the kept arguments belong to
// the whole process, so the tests that change them restore or clear them at their end.
struct StrToIntCase {
    const char* pszText;
    bool bValid;
    int nValue;
};

TEST(SysUtilsTest, StrToIntReadsDecimalAndHexAndRefusesTheRest)
{
    // Hex digits fill a 32-bit pattern, so 0xFFFFFFFF reads as -1, while decimal 2147483648, one
    // past INT_MAX, is refused. Blanks may lead but not trail, and a sign before a hex prefix is
    // refused.
    const StrToIntCase cases[] = {
        { " -12", true, -12 },
        { "$11", true, 17 },
        { "0x11", true, 17 },
        { "0X1f", true, 31 },
        { "0xFFFFFFFF", true, -1 },
        { "0x80000000", true, INT_MIN },
        { "+7", true, 7 },
        { "\t 42", true, 42 },
        { "2147483647", true, INT_MAX },
        { "-2147483648", true, INT_MIN },
        { "0", true, 0 },
        { "007", true, 7 },
        { "12a", false, 0 },
        { "", false, 0 },
        { "   ", false, 0 },
        { "2147483648", false, 0 },
        { "-2147483649", false, 0 },
        { "99999999999999999999", false, 0 },
        { "0x", false, 0 },
        { "$", false, 0 },
        { "0x123456789", false, 0 },
        { "12 ", false, 0 },
        { "-", false, 0 },
        { "-$11", false, 0 },
        { "1.5", false, 0 },
        { "x Y", false, 0 },
    };
    for (const StrToIntCase& c : cases) {
        SCOPED_TRACE(c.pszText);
        if (c.bValid) {
            EXPECT_EQ(StrToInt(c.pszText), c.nValue);
            EXPECT_EQ(StrToIntDef(c.pszText, 99), c.nValue);
        } else {
            EXPECT_THROW(StrToInt(c.pszText), EConvertError);
            // No valid row has the value 99, so getting it shows that the fallback was used.
            EXPECT_EQ(StrToIntDef(c.pszText, 99), 99);
        }
    }
}

TEST(SysUtilsTest, ConversionErrorNamesTheText)
{
    try {
        StrToInt("12a");
        // FAIL leaves the test here, so a call that does not throw cannot pass unnoticed.
        FAIL() << "no conversion error";
    } catch (const Exception& e) {
        EXPECT_NE(std::string(e.Message).find("\"12a\""), std::string::npos) << e.Message;
    }
}

TEST(SysUtilsTest, TrimRemovesBlanksAndControlCharactersOnly)
{
    // The length is given because the text holds a zero byte. The 12 covers eleven written
    // characters and the literal's own terminator, which is trimmed as well.
    EXPECT_EQ(Trim(AnsiString(" \t\r\nab c\0\x01 ", 12)), "ab c");
    EXPECT_EQ(Trim(""), "");
    // Bytes 0x7F and 0xE9 lie above the blank and must stay. Comparing as signed char would make
    // 0xE9 negative and trim it.
    EXPECT_EQ(Trim("\x7f\xe9 x \xe9"), "\x7f\xe9 x \xe9");
    EXPECT_EQ(TrimLeft("  a  "), "a  ");
    EXPECT_EQ(TrimRight("  a  "), "  a");
}

TEST(SysUtilsTest, FormatAndNumbers)
{
    AnsiString sName = "Arden";
    EXPECT_EQ(Format("%4d\t\t%s", 2, sName), "   2\t\tArden");
    EXPECT_EQ(Format("%3d\t", 12), " 12\t");
    EXPECT_EQ(IntToStr(-5), "-5");
    // INT_MIN has no positive counterpart in an int, so a conversion that negates first would
    // overflow.
    EXPECT_EQ(IntToStr(INT_MIN), "-2147483648");
}

TEST(SysUtilsTest, HintsSplitAtTheFirstBar)
{
    EXPECT_EQ(GetLongHint("Open|Opens a file"), "Opens a file");
    EXPECT_EQ(GetShortHint("Open|Opens a file"), "Open");
    EXPECT_EQ(GetLongHint("Application Options"), "Application Options");
    // Only the first bar splits; later ones belong to the long hint. Without a bar, the whole text
    // serves as the long hint.
    EXPECT_EQ(GetLongHint("a|b|c"), "b|c");
}

struct PathCase {
    const char* pszPath;
    const char* pszName;
    const char* pszFolder;
    const char* pszExt;
};

TEST(SysUtilsTest, PathPartsSplitAtEitherSeparator)
{
    // The folder keeps its trailing separator, so folder plus name gives the input back. In
    // "a.b/c" the dot belongs to the folder, so there is no extension.
    const PathCase cases[] = {
        { "/g/characters/A.CHR", "A.CHR", "/g/characters/", ".CHR" },
        { "c\\d\\B.CHR", "B.CHR", "c\\d\\", ".CHR" },
        { "name", "name", "", "" },
        { "a.b/c", "c", "a.b/", "" },
        { "dir/", "", "dir/", "" },
        { "", "", "", "" },
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.pszPath);
        EXPECT_EQ(ExtractFileName(c.pszPath), c.pszName);
        EXPECT_EQ(ExtractFilePath(c.pszPath), c.pszFolder);
        EXPECT_EQ(ExtractFileExt(c.pszPath), c.pszExt);
    }
    EXPECT_EQ(ChangeFileExt("/x/Figview", ".ini"), "/x/Figview.ini");
    EXPECT_EQ(ChangeFileExt("/x/Figview.exe", ".ini"), "/x/Figview.ini");
    EXPECT_EQ(ChangeFileExt("/x.d/Figview", ".ini"), "/x.d/Figview.ini");
}

TEST(SysUtilsTest, FilesAndCurrentFolder)
{
    TempDir dir;
    dir.WriteFile("Characters/ARDEN.CHR", "x");
    // Kept so that the last line can restore it; later tests would otherwise run in the temporary
    // folder.
    AnsiString sBefore = GetCurrentDir();
    // Written as Characters/ARDEN.CHR and asked for in lower case: folder and file names must both
    // match without regard to case, even on a file system that tells them apart.
    EXPECT_TRUE(FileExists((dir.Path() + "/characters/arden.chr").c_str()));
    EXPECT_FALSE(FileExists((dir.Path() + "/characters").c_str()));
    EXPECT_TRUE(DirectoryExists((dir.Path() + "/characters").c_str()));
    EXPECT_FALSE(FileExists((dir.Path() + "/characters/missing.chr").c_str()));
    EXPECT_FALSE(FileExists(""));

    ASSERT_TRUE(SetCurrentDir(dir.Path().c_str()));
    EXPECT_EQ(GetCurrentDir(), dir.Path().c_str());
    EXPECT_TRUE(FileExists("characters\\ARDEN.chr"));
    EXPECT_FALSE(SetCurrentDir((dir.Path() + "/nowhere").c_str()));
    // A failed change must leave the current folder as it was.
    EXPECT_EQ(GetCurrentDir(), dir.Path().c_str());
    ASSERT_TRUE(SetCurrentDir(sBefore));
}

TEST(SysUtilsTest, ProgramEndGoesThroughTheHook)
{
    struct Ended {
        int nCode;
    };
    // Throwing from the hook unwinds out of VclExitProgram, which lets a test stop the program's
    // end without ending the process.
    SetVclExitHook([](int nCode) { throw Ended { nCode }; });
    try {
        VclExitProgram(3);
        ADD_FAILURE() << "the hook was not called";
    } catch (const Ended& e) {
        EXPECT_EQ(e.nCode, 3);
    }
    int nRecorded = -1;
    // This hook returns, and so must VclExitProgram. Starting from -1 tells a recorded code 0 from
    // no call at all.
    SetVclExitHook([&](int nCode) { nRecorded = nCode; });
    VclExitProgram(0);
    EXPECT_EQ(nRecorded, 0);
    // The hook refers to a local variable, so it must be gone before the test returns.
    SetVclExitHook(nullptr);
}

TEST(SysUtilsDeathTest, ProgramEndWithoutHookEndsTheProcess)
{
    // The statement runs in a child process, so exit code 7 does not end the test run.
    EXPECT_EXIT(VclExitProgram(7), ::testing::ExitedWithCode(7), "");
}

TEST(SysUtilsTest, ParamStrAnswersTheArgumentsKept)
{
    const char* const aArgs[] = { "/games/tk/TKSetup", "-keymap", "", "two words" };
    VclSetArguments(4, aArgs);
    // The program's name at index 0 is kept but not counted, so four arguments give 3.
    EXPECT_EQ(ParamCount(), 3);
    EXPECT_EQ(ParamStr(0), "/games/tk/TKSetup");
    EXPECT_EQ(ParamStr(1), "-keymap");
    EXPECT_EQ(ParamStr(2), "");
    EXPECT_EQ(ParamStr(3), "two words");
    // An index past the end or below zero gives empty text and must not read outside the list.
    EXPECT_EQ(ParamStr(4), "");
    EXPECT_EQ(ParamStr(-1), "");
    VclSetArguments(1, aArgs);
    EXPECT_EQ(ParamCount(), 0);
    VclSetArguments(0, nullptr);
    EXPECT_EQ(ParamCount(), 0);
    EXPECT_EQ(ParamStr(0), "");
}

} // namespace
