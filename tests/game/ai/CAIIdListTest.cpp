// IDS lists (entries by id and by name, the direct array) and the script text routines.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AIStrings.h"
#include "CAIIdList.h"
#include "afx/CFile.h"
#include "win32/Files.h"

namespace {

} // namespace

// Each row is compared as three parallel vectors, so a missing or extra entry fails as well as a
// wrong field. The text up to the first line feed is dropped as a header, which is why a
// declaration without one yields no entry.
TEST(CAIIdListTest, ParsesLinesIntoEntries)
{
    // m_name is m_line cut at the opening bracket: "9 Name(I:X)" gives the line "Name(I:X)" and
    // the name "Name". Without a bracket both are equal.
    struct SCase {
        const char* pszName;
        std::string sText;
        std::vector<LONG> aIds;
        std::vector<std::string> aLines; // m_line of each entry
        std::vector<std::string> aNames; // m_name of each entry
    };
    // Longer than the 255 bytes a word may keep, so the row that uses it sees the cut.
    const std::string sLong(300, 'w');
    // Ids follow C prefixes: 010 is 8 and 0x1F is 31. What a line lacks is carried over from the
    // entry before: after "3 Three", the line "nothing" and the empty line repeat id 3, and "4"
    // takes the new id but still the word "Three". With no earlier entry the carried values are 0
    // and "".
    const SCase CASES[] = {
        { "one trigger declaration", "IDS V1.0\n0x4001 HitBy(O:Object*)\n", { 16385 }, { "HitBy(O:Object*)" },
            { "HitBy" } },
        { "the first word only", "hdr\n12 first second\n", { 12 }, { "first" }, { "first" } },
        { "no line feed: only a header", "0x4001 HitBy(O:Object*)", {}, {}, {} },
        { "number syntax", "hdr\r\n-5 Neg\r\n010 Octal\r\n0x1F Hex\r\n+7 Plus\r\n", { -5, 8, 31, 7 },
            { "Neg", "Octal", "Hex", "Plus" }, { "Neg", "Octal", "Hex", "Plus" } },
        { "a line without a number keeps the previous entry", "hdr\n3 Three\nnothing\n\n4\n", { 3, 3, 3, 4 },
            { "Three", "Three", "Three", "Three" }, { "Three", "Three", "Three", "Three" } },
        { "the first data line without number or word", "hdr\nword\n", { 0 }, { "" }, { "" } },
        { "a name trimmed before its bracket", "hdr\n9 Name(I:X)\n", { 9 }, { "Name(I:X)" }, { "Name" } },
        { "a word cut at 255 bytes", "hdr\n1 " + sLong + "\n", { 1 }, { sLong.substr(0, 255) },
            { sLong.substr(0, 255) } },
        { "a saturated id", "hdr\n99999999999 Big\n", { 0x7FFFFFFF }, { "Big" }, { "Big" } },
    };
    for (const SCase& c : CASES) {
        CAIIdList list;
        list.ParseText(CString(c.sText.c_str(), static_cast<int>(c.sText.size())), FALSE);
        std::vector<LONG> aIds;
        std::vector<std::string> aLines;
        std::vector<std::string> aNames;
        // An empty list has a null head position, so the header-only row skips the loop and
        // compares empty vectors.
        POSITION pos = list.m_idList.GetHeadPosition();
        while (pos != nullptr) {
            const CAIId* pEntry = list.m_idList.GetNext(pos);
            aIds.push_back(pEntry->m_id);
            aLines.push_back(static_cast<const char*>(pEntry->m_line));
            aNames.push_back(static_cast<const char*>(pEntry->m_name));
        }
        EXPECT_EQ(aIds, c.aIds) << c.pszName;
        EXPECT_EQ(aLines, c.aLines) << c.pszName;
        EXPECT_EQ(aNames, c.aNames) << c.pszName;
    }
}

// The same text is parsed with and without the direct array to pin where the two lookups differ:
// for id 0 and for an id that occurs twice.
TEST(CAIIdListTest, FindsByIdAndName)
{
    const CString sText = "IDS\n0 Zero\n3 HitBy(O:Object*)\n5 Five\n3 Again\n";
    CAIIdList direct;
    direct.ParseText(sText, TRUE);
    CAIIdList plain;
    plain.ParseText(sText, FALSE);
    CAIIdList negative;
    // A negative id cannot index an array, so this list falls back to the walk although the array
    // was asked for.
    negative.ParseText("IDS\n-1 Minus\n2 Two\n", TRUE);
    // One id far above the array limit: no array is built, and Find answers as the array would.
    CAIIdList huge;
    huge.ParseText("IDS\n0 Zero\n0x7FFFFFFF Top\n3 Three\n3 Later\n", TRUE);

    EXPECT_TRUE(direct.m_bUseArray);
    ASSERT_NE(direct.m_pIdArray, nullptr);
    // The highest id is 5, which needs slots 0 to 5. That makes 6 the first id past the end, the
    // one a row below looks up.
    EXPECT_EQ(direct.m_nArray, 6);
    EXPECT_FALSE(negative.m_bUseArray);
    EXPECT_EQ(negative.m_pIdArray, nullptr);
    EXPECT_EQ(huge.m_pIdArray, nullptr);
    EXPECT_EQ(huge.m_nArray, 0);

    // The expected entry is told by name, because both entries of a duplicate carry id 3 and the
    // id would not show which one was found.
    struct SCase {
        const char* pszName;
        const CAIIdList* pList;
        LONG id;
        const char* pszExpected; // m_name, or NULL for none
    };
    const SCase CASES[] = {
        { "array: id 0 is never found", &direct, 0, nullptr },
        { "array: the later duplicate", &direct, 3, "Again" },
        { "array: past the end", &direct, 6, nullptr },
        { "array: negative", &direct, -1, nullptr },
        { "list: id 0", &plain, 0, "Zero" },
        { "list: the first duplicate", &plain, 3, "HitBy" },
        { "list: absent", &plain, 4, nullptr },
        { "negative ids: list walk", &negative, -1, "Minus" },
        { "huge: top id", &huge, 0x7FFFFFFF, "Top" },
        { "huge: id 0 as the array", &huge, 0, nullptr },
        { "huge: the later duplicate", &huge, 3, "Later" },
    };
    for (const SCase& c : CASES) {
        const CAIId* pEntry = c.pList->Find(c.id);
        if (c.pszExpected == nullptr) {
            EXPECT_EQ(pEntry, nullptr) << c.pszName;
        } else {
            // Stops the test here, since the next line reads through the pointer.
            ASSERT_NE(pEntry, nullptr) << c.pszName;
            EXPECT_EQ(pEntry->m_name, CString(c.pszExpected)) << c.pszName;
        }
    }

    // -100 stands for no entry, as 0 is a real id in this text.
    struct SNameCase {
        const char* pszName;
        BOOL bCaseSensitive;
        LONG nExpected; // -100: none
    };
    // Blanks around the name are ignored in both modes, letter case only without the flag. "HitBy"
    // is found here although Find(3) on the same list gives "Again": the search by name still
    // reaches the earlier duplicate.
    const SNameCase NAMES[] = {
        { "hitby", FALSE, 3 },
        { "hitby", TRUE, -100 },
        { "  HitBy  ", TRUE, 3 },
        { "  HitBy  ", FALSE, 3 },
        { "Zero", TRUE, 0 },
        { "Nobody", FALSE, -100 },
    };
    for (const SNameCase& n : NAMES) {
        const CAIId* pEntry = direct.Find(CString(n.pszName), n.bCaseSensitive);
        if (n.nExpected == -100) {
            EXPECT_EQ(pEntry, nullptr) << n.pszName;
        } else {
            ASSERT_NE(pEntry, nullptr) << n.pszName;
            EXPECT_EQ(pEntry->m_id, n.nExpected) << n.pszName;
        }
    }
    // Without a resource there is nothing to demand.
    EXPECT_FALSE(direct.Demand());
    EXPECT_FALSE(direct.Release());
}

// The splitting routines may shorten the string passed to them, so their tables check what is left
// of the source as well as the result.
TEST(CAIIdListTest, TextRoutines)
{
    struct SBetween {
        const char* pszSource;
        const char* pszToken;
        const char* pszResult;
        const char* pszSourceAfter;
    };
    // For "a|b|c" the text up to the second token is consumed, leaving "c". When the closing token
    // is missing, as in "a|b", the rest is returned but the source stays whole.
    const SBetween BETWEEN[] = {
        { "a|b|c", "|", "b", "c" },
        { "a|b", "|", "b", "a|b" },
        { "abc", "|", "", "abc" },
        { "a|b|", "|", "b", "" },
        { "", "|", "", "" },
    };
    for (const SBetween& b : BETWEEN) {
        CString sSource = b.pszSource;
        EXPECT_EQ(StringBetweenTokens(sSource, b.pszToken), CString(b.pszResult)) << b.pszSource;
        EXPECT_EQ(sSource, CString(b.pszSourceAfter)) << b.pszSource;
    }

    struct SLeft {
        const char* pszSource;
        const char* pszToken;
        BOOL bRemove;
        const char* pszResult;
        const char* pszSourceAfter;
    };
    // With no match the length decides: "ab" is shorter than "xyz" and comes back whole, while
    // "abcd" gives an empty string. On a match, bRemove takes the token away together with the
    // text before it.
    const SLeft LEFT[] = {
        { "ab", "xyz", TRUE, "ab", "ab" },
        { "abcd", "xyz", TRUE, "", "abcd" },
        { "abXYZcd", "XYZ", FALSE, "ab", "abXYZcd" },
        { "abXYZcd", "XYZ", TRUE, "ab", "cd" },
        { "abXYZ", "XYZ", TRUE, "ab", "" },
    };
    for (const SLeft& l : LEFT) {
        CString sSource = l.pszSource;
        EXPECT_EQ(StringLeftOfToken(sSource, l.pszToken, l.bRemove), CString(l.pszResult)) << l.pszSource;
        EXPECT_EQ(sSource, CString(l.pszSourceAfter)) << l.pszSource;
    }

    struct SClean {
        const char* pszLine;
        const char* pszResult;
    };
    // Blanks go even inside quotes, so "A b" becomes "Ab". A double slash ends the line, but a
    // single one stays, and # starts no comment.
    const SClean CLEAN[] = {
        { "Foo(1,\"A b\") // comment", "Foo(1,\"Ab\")" },
        { "a=b:c", "abc" },
        { "x/y", "x/y" },
        { "\tSee([PC]);\r", "See([PC])" },
        { "!True() # ok", "!True()#ok" },
    };
    for (const SClean& c : CLEAN) {
        EXPECT_EQ(CleanScriptLine(c.pszLine), CString(c.pszResult)) << c.pszLine;
    }

    // Without the separator the left part is the whole string and the right part is empty.
    EXPECT_EQ(StringLeftOfChar("key=value", '='), CString("key"));
    EXPECT_EQ(StringLeftOfChar("novalue", '='), CString("novalue"));
    EXPECT_EQ(StringRightOfChar("key=value", '='), CString("value"));
    EXPECT_EQ(StringRightOfChar("novalue", '='), CString(""));
    // The larger of the two axis distances counts: 3 and 7 give 7.
    EXPECT_EQ(GetBoxDistance(CPoint(0, 0), CPoint(3, -7)), 7);
    EXPECT_EQ(GetBoxDistance(CPoint(-10, 4), CPoint(2, 4)), 12);

    // Through a file: what WriteString writes, ReadLine and ReadStringBetweenTokens read back.
    char szDir[MAX_PATH];
    ASSERT_NE(GetTempPath(sizeof(szDir), szDir), 0u);
    const CString sFile = CString(szDir) + "aiidlisttest.txt";
    {
        CFile file;
        ASSERT_TRUE(file.Open(sFile, CFile::modeCreate | CFile::modeReadWrite));
        WriteString(&file, "first line\nxx<T>inside<T>rest");
        file.Close();
    }
    CFile file;
    ASSERT_TRUE(file.Open(sFile, CFile::modeRead));
    CString sLine;
    EXPECT_TRUE(ReadLine(&file, sLine));
    EXPECT_EQ(sLine, CString("first line"));
    // The closing token is part of the result here, unlike in StringBetweenTokens.
    EXPECT_EQ(ReadStringBetweenTokens(&file, "<T>"), CString("inside<T>"));
    // Only "rest" is left, which holds no token.
    EXPECT_EQ(ReadStringBetweenTokens(&file, "<T>"), CString(""));
    file.Close();
    ASSERT_TRUE(file.Open(sFile, CFile::modeRead));
    EXPECT_TRUE(ReadLine(&file, sLine));
    // The last line has no line feed, so the call reports FALSE and yet fills sLine; a loop that
    // stops on FALSE must still use that text.
    EXPECT_FALSE(ReadLine(&file, sLine));
    EXPECT_EQ(sLine, CString("xx<T>inside<T>rest"));
    file.Close();
    DeleteFile(sFile);
}
