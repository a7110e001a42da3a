// The string list: lines, look-ups by name, sorting, text splitting, files and change events.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <vector>

#include "TempDir.h"
#include "vcl/Classes.h"

namespace {

// Exercises string lists through their public calls and compares the results as plain text.
// ListLines copies a list into a vector, so one comparison covers the number, order and wording of
// its lines. The look-up, sorting and splitting tests work in memory, while the file test writes
// to a temporary folder and checks the bytes there as well as the lines read back. Every test
// builds its own lists, so no state passes from one test to another.
std::vector<std::string> ListLines(const TStringList& list)
{
    std::vector<std::string> lines;
    for (int i = 0; i < list.Count(); ++i)
        lines.emplace_back(list[i]);
    return lines;
}

TEST(TStringListTest, ValuesAndIndexOfIgnoreCase)
{
    TStringList list;
    list.Add("A=1");
    list.Add("b=2");
    list.Add("novalue");
    list.Add("b=3");
    // The name ends at the first equals sign, so the value of this line is "=x".
    list.Add("c==x");
    EXPECT_EQ(list.Values("B"), "2");
    EXPECT_EQ(list.Values("c"), "=x");
    // A name that is not in the list and a line without an equals sign both give an empty value,
    // so Values alone cannot tell them apart.
    EXPECT_EQ(list.Values("d"), "");
    EXPECT_EQ(list.Values("novalue"), "");
    EXPECT_EQ(list.Names(0), "A");
    EXPECT_EQ(list.Names(2), "");
    EXPECT_EQ(list.ValueFromIndex(1), "2");
    EXPECT_EQ(list.IndexOfName("C"), 4);

    TStringList files;
    files.Add("x.chr");
    EXPECT_EQ(files.IndexOf("X.CHR"), 0);
    EXPECT_EQ(files.IndexOf("y.chr"), -1);
}

TEST(TStringListTest, SetValuesReplacesAppendsAndRemoves)
{
    TStringList list;
    list.SetValues("Sword", "1");
    list.SetValues("Potion", "1");
    // The name matches "Sword" whatever its case. The whole line is rewritten in place, so it
    // takes the new spelling but stays first.
    list.SetValues("SWORD", "2");
    EXPECT_EQ(ListLines(list), (std::vector<std::string> { "SWORD=2", "Potion=1" }));
    // An empty value removes the line instead of leaving "Potion=" behind.
    list.SetValues("potion", "");
    EXPECT_EQ(ListLines(list), (std::vector<std::string> { "SWORD=2" }));
}

TEST(TStringListTest, IndexOutsideTheListNamesTheListAndIndex)
{
    TStringList list;
    list.Name = "DEXMOD";
    list.Add("a");
    // With one line only index 0 is valid: these are one before it, one past it and one far past
    // it.
    const int indices[] = { -1, 1, 33 };
    for (int nIndex : indices) {
        SCOPED_TRACE(nIndex);
        try {
            (void)list[nIndex];
            FAIL() << "no index error";
        } catch (const EStringListError& e) {
            std::string sMessage(e.Message);
            EXPECT_NE(sMessage.find("DEXMOD"), std::string::npos) << sMessage;
            EXPECT_NE(sMessage.find(std::to_string(nIndex)), std::string::npos) << sMessage;
        }
        EXPECT_THROW(list.Delete(nIndex), EStringListError);
        EXPECT_THROW(list.SetString(nIndex, "x"), EStringListError);
        EXPECT_THROW((void)list.Names(nIndex), EStringListError);
    }
    // Insert also takes an index equal to Count, which appends: with one line, 2 is refused and 1
    // is accepted.
    EXPECT_THROW(list.Insert(2, "x"), EStringListError);
    list.Insert(1, "b");
    EXPECT_EQ(ListLines(list), (std::vector<std::string> { "a", "b" }));
}

struct TextCase {
    std::string sText;
    std::vector<std::string> lines;
};

TEST(TStringListTest, SetTextSplitsAtEveryLineEnd)
{
    // A line end closes a line and does not open another: "abc\n" is one line, "abc\n\n" is two.
    // CR, LF and CR LF each count once, so "\r\r\n" is a lone CR and then a pair, giving two empty
    // lines. A NUL ends the whole text.
    const TextCase cases[] = {
        { "abc\n", { "abc" } },
        { "abc\n\n", { "abc", "" } },
        { "", {} },
        { "a\r\nb", { "a", "b" } },
        { "a\rb\nc\r\n\r\nd", { "a", "b", "c", "", "d" } },
        { "\n", { "" } },
        { "\r\r\n", { "", "" } },
        { std::string("ab\0cd\nef", 8), { "ab" } },
        { std::string("\0x", 2), {} },
        { "  12  word\t345 ", { "  12  word\t345 " } },
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.sText);
        TStringList list;
        // This line must be gone afterwards, also when the new text is empty.
        list.Add("old");
        // The size is passed because the texts with a NUL inside would be cut before the call if
        // only a pointer went in.
        list.SetText(c.sText.data(), c.sText.size());
        EXPECT_EQ(ListLines(list), c.lines);
    }
}

TEST(TStringListTest, SortedListsPlaceLinesAndFollowDuplicates)
{
    TStringList list;
    list.Sorted = true;
    list.Duplicates = dupIgnore;
    EXPECT_EQ(list.Add("b"), 0);
    EXPECT_EQ(list.Add("A"), 0);
    EXPECT_EQ(list.Add("c"), 2);
    // "B" equals "b" when case is ignored, so nothing is added and the index of the existing line
    // comes back.
    EXPECT_EQ(list.Add("B"), 1);
    EXPECT_EQ(ListLines(list), (std::vector<std::string> { "A", "b", "c" }));
    // The order decides where a line goes, so a sorted list refuses a position chosen by the
    // caller.
    EXPECT_THROW(list.Insert(0, "x"), EStringListError);

    list.Duplicates = dupError;
    EXPECT_THROW(list.Add("C"), EStringListError);
    list.Duplicates = dupAccept;
    // An accepted duplicate goes after its equal: "c" is at 2, so "C" lands at 3.
    EXPECT_EQ(list.Add("C"), 3);
    EXPECT_EQ(ListLines(list), (std::vector<std::string> { "A", "b", "c", "C" }));

    // Unsorted lists take every line where it is put, whatever Duplicates says.
    TStringList mru;
    mru.Duplicates = dupIgnore;
    mru.Add("x");
    mru.Insert(0, "x");
    EXPECT_EQ(mru.Count(), 2);
}

TEST(TStringListTest, OnChangeRunsOncePerChangeAndMayChangeTheListAgain)
{
    TStringList list;
    int nChanges = 0;
    list.OnChange = [&] {
        ++nChanges;
        // The Delete runs this handler again from inside itself. By then Count is 2, so the
        // nesting stops after one level.
        if (list.Count() == 3)
            list.Delete(2); // a handler that trims the list, as the recent-file list does
    };
    list.Add("a");
    list.Insert(0, "b");
    EXPECT_EQ(nChanges, 2);
    list.Add("c");
    EXPECT_EQ(nChanges, 4); // the Add and the handler's own Delete
    EXPECT_EQ(ListLines(list), (std::vector<std::string> { "b", "a" }));
    list.Clear();
    list.Clear(); // already empty: no change
    EXPECT_EQ(nChanges, 5);
}

TEST(TStringListTest, FilesRoundTripWithCrLf)
{
    TempDir dir;
    TStringList list;
    list.Add("#1047: Arden");
    list.Add("");
    // A single entry with a line break inside: it is saved as it stands, so three entries come
    // back as four lines.
    list.Add("line one\r\nline two");
    std::string sPath = dir / "Out.TXT";
    list.SaveToFile(sPath.c_str());
    EXPECT_EQ(dir.ReadFile("Out.TXT"), "#1047: Arden\r\n\r\nline one\r\nline two\r\n");

    TStringList read;
    // The file was saved as "Out.TXT", so loading has to find it without regard to case.
    read.LoadFromFile((dir.Path() + "/out.txt").c_str());
    EXPECT_EQ(ListLines(read), (std::vector<std::string> { "#1047: Arden", "", "line one", "line two" }));

    std::string sMissing = dir / "missing.txt";
    try {
        read.LoadFromFile(sMissing.c_str());
        FAIL() << "no open error";
    } catch (const EFOpenError& e) {
        EXPECT_NE(std::string(e.Message).find(sMissing), std::string::npos) << e.Message;
    }
    // Replacing keeps the file's name as it is on disk; a read-only file is not replaced.
    list.Delete(2);
    list.SaveToFile((dir.Path() + "/OUT.txt").c_str());
    EXPECT_EQ(dir.ReadFile("Out.TXT"), "#1047: Arden\r\n\r\n");
    EXPECT_FALSE(dir.Exists("OUT.txt"));
    dir.WriteFile("Locked.txt", "old");
    ASSERT_EQ(chmod((dir / "Locked.txt").c_str(), 0444), 0);
    EXPECT_THROW(list.SaveToFile((dir / "Locked.txt").c_str()), EFCreateError);
    EXPECT_EQ(dir.ReadFile("Locked.txt"), "old");
    std::vector<std::string> lNames;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        lNames.push_back(entry.path().filename().string());
    // These are "Out.TXT" and "Locked.txt". A leftover from the refused save would make a third.
    EXPECT_EQ(lNames.size(), 2u); // no temporary file is left

    std::string sNoFolder = dir / "nowhere/out.txt";
    try {
        list.SaveToFile(sNoFolder.c_str());
        FAIL() << "no create error";
    } catch (const EFCreateError& e) {
        EXPECT_NE(std::string(e.Message).find(sNoFolder), std::string::npos) << e.Message;
    }
}

} // namespace
