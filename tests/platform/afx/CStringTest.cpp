// CString: the classic byte string.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "afx/CString.h"

namespace {

// Copies exactly GetLength() bytes instead of stopping at the first NUL, so a recorded length that
// disagrees with the text shows up as a mismatch which a plain C string comparison would miss.
std::string Str(const CString& s)
{
    return std::string(static_cast<LPCTSTR>(s), static_cast<size_t>(s.GetLength()));
}

TEST(CStringTest, ConstructionAndAssignment)
{
    CString sEmpty;
    EXPECT_TRUE(sEmpty.IsEmpty());
    EXPECT_STREQ(sEmpty, "");
    // The object has room for one pointer and nothing else, so whatever more it records, such as
    // the length, has to live outside it.
    EXPECT_EQ(sizeof(CString), sizeof(char*));

    EXPECT_EQ(Str(CString('x', 3)), "xxx");
    EXPECT_EQ(Str(CString('x', 0)), "");
    // The cast names the pointer overload; a null pointer gives the empty string.
    EXPECT_EQ(Str(CString(static_cast<LPCSTR>(nullptr))), "");
    EXPECT_EQ(Str(CString("abcdef", 3)), "abc");
    // The length argument counts the NUL in the middle. Measuring the literal with strlen would
    // give 1, not 3.
    CString sEmbedded("a\0b", 3);
    EXPECT_EQ(sEmbedded.GetLength(), 3);

    CString a("hello");
    CString b(a);
    b.SetAt(0, 'J');
    EXPECT_EQ(Str(a), "hello"); // copies are independent
    EXPECT_EQ(Str(b), "Jello");
    // The cast does what std::move does and selects the move constructor. The source must end up
    // empty, not merely in some valid state.
    CString c(static_cast<CString&&>(b));
    EXPECT_EQ(Str(c), "Jello");
    EXPECT_TRUE(b.IsEmpty());
    c = 'q';
    EXPECT_EQ(Str(c), "q");
    c = static_cast<LPCSTR>(nullptr);
    EXPECT_TRUE(c.IsEmpty());
    // An assignment that released its buffer before reading the source would lose the text here.
    const CString& sAlias = a;
    a = sAlias; // self-assignment
    EXPECT_EQ(Str(a), "hello");
    // The source lies two bytes inside the destination's own buffer, so its bytes must be taken
    // before that buffer is freed or overwritten: "hello" + 2 is "llo".
    a = static_cast<LPCSTR>(a) + 2; // from the string's own buffer
    EXPECT_EQ(Str(a), "llo");
    a.Empty();
    EXPECT_EQ(a.GetLength(), 0);
}

TEST(CStringTest, ConcatenationAndComparison)
{
    CString s("ab");
    s += 'c';
    s += "de";
    s += CString("f");
    // The length must be taken before growing and the source must survive a reallocation: 6
    // characters become 12.
    s += s; // appending itself
    EXPECT_EQ(Str(s), "abcdefabcdef");
    EXPECT_EQ(Str(CString("x") + "y"), "xy");
    // With a literal or a char on the left, the operators cannot be members of CString.
    EXPECT_EQ(Str("x" + CString("y")), "xy");
    EXPECT_EQ(Str('x' + CString("y") + 'z'), "xyz");
    EXPECT_EQ(Str(CString("x") + static_cast<LPCSTR>(nullptr)), "x");

    CString a("apple");
    CString b("banana");
    EXPECT_TRUE(a == "apple");
    EXPECT_TRUE("apple" == a);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a < b && a <= b && b > a && b >= a);
    EXPECT_TRUE(a < "b" && "b" > a && "apple" <= a && "apple" >= a);
    EXPECT_FALSE(a == "Apple");
    EXPECT_LT(a.Compare("b"), 0);
    // 0xE0 is 224 as an unsigned byte but -32 as a signed char, which would sort before 'a' (97).
    EXPECT_GT(CString("\xE0").Compare("a"), 0); // bytes compare as unsigned

    struct CCase {
        const char* psz1;
        const char* psz2;
        int nSign;
    };
    // '_' is 0x5F, between 'A' (0x41) and 'a' (0x61). Folding to lower case puts it before the
    // letters, folding to upper case would put it after them.
    const CCase cases[] = {
        { "ABC", "abc", 0 }, { "abc", "ABD", -1 }, { "Hd0:", "HD0:", 0 },
        { "_", "A", -1 }, // letters fold to lower case, so '_' sorts before them
        { "abc", "ab", 1 }, { "\xC4", "\xE4", -1 }, // only ASCII letters fold
    };
    for (const CCase& c : cases) {
        int nResult = CString(c.psz1).CompareNoCase(c.psz2);
        // Both sides are reduced to -1, 0 or 1, so only the sign of the result is fixed and its
        // size is free.
        EXPECT_EQ((nResult > 0) - (nResult < 0), c.nSign) << c.psz1 << " vs " << c.psz2;
    }
}

TEST(CStringTest, ExtractionClamps)
{
    CString s("abcdef");
    struct CCase {
        CString sResult;
        const char* pszExpected;
    };
    // A negative start moves to 0 without shortening the count, so Mid(-3, 2) still gives two
    // characters. In Mid(3, 0x7FFFFFFF) start plus count overflows an int, so the count has to be
    // limited by the 3 characters that remain.
    const CCase cases[] = {
        { s.Mid(2), "cdef" },
        { s.Mid(2, 3), "cde" },
        { s.Mid(4, 10), "ef" },
        { s.Mid(-3, 2), "ab" },
        { s.Mid(10), "" },
        { s.Mid(2, -1), "" },
        { s.Mid(3, 0x7FFFFFFF), "def" },
        { s.Left(2), "ab" },
        { s.Left(0), "" },
        { s.Left(-5), "" },
        { s.Left(100), "abcdef" },
        { s.Right(2), "ef" },
        { s.Right(100), "abcdef" },
        { s.Right(-1), "" },
        { CString("abc123def").SpanIncluding("abc"), "abc" },
        { CString("abc123def").SpanExcluding("0123456789"), "abc" },
        { CString("123").SpanIncluding("abc"), "" },
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); i++) {
        EXPECT_EQ(Str(cases[i].sResult), cases[i].pszExpected) << "case " << i;
    }
}

TEST(CStringTest, Searching)
{
    CString s("hd0:\\save\\game.sav");
    EXPECT_EQ(s.Find('\\'), 4);
    EXPECT_EQ(s.Find('\\', 5), 9);
    EXPECT_EQ(s.Find('\\', 100), -1);
    EXPECT_EQ(s.Find('\\', -4), 4);
    EXPECT_EQ(s.Find('z'), -1);
    EXPECT_EQ(s.Find("save"), 5);
    // Starting at 6 passes over the match at 5 and finds the extension at 15.
    EXPECT_EQ(s.Find("sav", 6), 15);
    EXPECT_EQ(s.Find("SAVE"), -1); // case-sensitive
    EXPECT_EQ(s.ReverseFind('\\'), 9);
    EXPECT_EQ(s.ReverseFind('q'), -1);
    // The result is the earliest position in the string, not that of the set's first member: ':'
    // is at 3, '.' at 14.
    EXPECT_EQ(s.FindOneOf(":."), 3);
    EXPECT_EQ(s.FindOneOf("xyz"), -1);
    EXPECT_EQ(CString().Find('a'), -1);
    // In some double-byte code pages 0x81 is a lead byte that would swallow the 0x40 after it, so
    // a search aware of characters would miss this match.
    EXPECT_EQ(CString("\x81\x40\x81").Find('\x40'), 1); // bytes above 0x7F are plain bytes
}

TEST(CStringTest, CaseTrimAndEditing)
{
    CString s("Sword +1 \xE4\xC4 ok");
    s.MakeUpper();
    EXPECT_EQ(Str(s), "SWORD +1 \xE4\xC4 OK");
    s.MakeLower();
    EXPECT_EQ(Str(s), "sword +1 \xE4\xC4 ok");
    // The reversal goes byte by byte, so the pair 0xE4 0xC4 changes places too.
    s.MakeReverse();
    EXPECT_EQ(Str(s), "ko \xC4\xE4 1+ drows");

    struct CTrimCase {
        const char* pszInput;
        int nMode; // 0 blanks, 1 a char 'x', 2 the set "xy"
        const char* pszLeft;
        const char* pszRight;
    };
    const CTrimCase cases[] = {
        { " \t\r\n text \n\t ", 0, "text \n\t ", " \t\r\n text" }, { "    ", 0, "", "" }, { "", 0, "", "" },
        { "xxaxx", 1, "axx", "xxa" }, { "xyaxy", 2, "axy", "xya" },
        { "\xA0 a \xA0", 0, "\xA0 a \xA0", "\xA0 a \xA0" }, // 0xA0 is not a blank
    };
    // Each end is trimmed on its own copy, which also shows that the opposite end is left as it
    // was.
    for (const CTrimCase& c : cases) {
        CString sLeft(c.pszInput);
        CString sRight(c.pszInput);
        if (c.nMode == 0) {
            sLeft.TrimLeft();
            sRight.TrimRight();
        } else if (c.nMode == 1) {
            sLeft.TrimLeft('x');
            sRight.TrimRight('x');
        } else {
            sLeft.TrimLeft("xy");
            sRight.TrimRight("xy");
        }
        EXPECT_EQ(Str(sLeft), c.pszLeft) << c.pszInput;
        EXPECT_EQ(Str(sRight), c.pszRight) << c.pszInput;
    }

    CString r("a.b.c");
    EXPECT_EQ(r.Replace('.', '/'), 2);
    EXPECT_EQ(Str(r), "a/b/c");
    // Replacing a character by itself counts as 0, although two slashes are present.
    EXPECT_EQ(r.Replace('/', '/'), 0);
    EXPECT_EQ(r.Replace("/", "::"), 2);
    EXPECT_EQ(Str(r), "a::b::c");
    EXPECT_EQ(r.Replace("::", ""), 2);
    EXPECT_EQ(Str(r), "abc");
    // An empty search text matches nowhere, rather than at every position.
    EXPECT_EQ(r.Replace("", "x"), 0);
    CString aa("aaaa");
    // Replaced text is not scanned again; doing so would shrink "aaaa" beyond "aa".
    EXPECT_EQ(aa.Replace("aa", "a"), 2); // non-overlapping, left to right
    EXPECT_EQ(Str(aa), "aa");
    EXPECT_EQ(aa.Remove('a'), 2);
    EXPECT_TRUE(aa.IsEmpty());

    CString e("ace");
    // Insert returns the new length. An index past the end appends and a negative one inserts at
    // the front, so 100 adds the 'f' and -4 the '_'.
    EXPECT_EQ(e.Insert(1, 'b'), 4);
    EXPECT_EQ(e.Insert(3, "d"), 5);
    EXPECT_EQ(e.Insert(100, "f"), 6);
    EXPECT_EQ(e.Insert(-4, '_'), 7);
    EXPECT_EQ(Str(e), "_abcdef");
    // Offset 5 of "_abcdef" is "ef". Making room at the front moves or frees those bytes, so they
    // must be saved first.
    EXPECT_EQ(e.Insert(0, static_cast<LPCSTR>(e) + 5), 9); // inserting part of itself
    EXPECT_EQ(Str(e), "ef_abcdef");
    EXPECT_EQ(e.Delete(0, 3), 6);
    // The count is cut to what is left: from index 4 of "abcdef" only two characters go. A start
    // past the end or a zero count changes nothing.
    EXPECT_EQ(e.Delete(4, 100), 4);
    EXPECT_EQ(e.Delete(10), 4);
    EXPECT_EQ(e.Delete(1, 0), 4);
    EXPECT_EQ(Str(e), "abcd");
}

TEST(CStringTest, BufferAccess)
{
    CString s("abc");
    char* p = s.GetBuffer(10);
    EXPECT_STREQ(p, "abc"); // the content is kept
    // This writes 11 bytes, so GetBuffer(10) must leave room for the terminator beyond the ten
    // characters.
    strcpy(p, "0123456789");
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 10);
    EXPECT_EQ(Str(s), "0123456789");

    p = s.GetBuffer(0);
    p[4] = 'X';
    // An explicit length cuts the string there, with no search for a NUL: the ten characters
    // become "0123X".
    s.ReleaseBuffer(5);
    EXPECT_EQ(Str(s), "0123X");

    CString t;
    p = t.GetBufferSetLength(4);
    memcpy(p, "\xFF\x80\x01\x7F", 4);
    t.ReleaseBuffer(4);
    EXPECT_EQ(Str(t), "\xFF\x80\x01\x7F");

    CString u;
    p = u.GetBuffer(0); // even the empty string gives a writable buffer
    EXPECT_EQ(p[0], '\0');
    u.ReleaseBuffer();
    EXPECT_TRUE(u.IsEmpty());

    CString v("abcdef");
    // Only the reservation matters here. After the release at 2 characters, FreeExtra must bring
    // the capacity down from at least 100 to 2.
    v.GetBuffer(100);
    v.ReleaseBuffer(2);
    v.FreeExtra();
    EXPECT_EQ(v.GetAllocLength(), 2);
    EXPECT_EQ(Str(v), "ab");
    EXPECT_EQ(v[1], 'b');
    EXPECT_EQ(v.GetAt(0), 'a');
    v.LockBuffer()[0] = 'z';
    v.UnlockBuffer();
    EXPECT_EQ(Str(v), "zb");
}

TEST(CStringTest, Format)
{
    struct CCase {
        CString sResult;
        const char* pszExpected;
    };
    // The arguments are taken by value, so string literals decay to pointers before they reach
    // Format.
    auto F = [](LPCSTR pszFormat, auto... args) {
        CString s;
        s.Format(pszFormat, args...);
        return s;
    };
    LONG nMinus5 = -5;
    LONG nMax = 0x7FFFFFFF;
    const CCase cases[] = {
        { F("%d", 42), "42" },
        { F("%ld", nMinus5), "-5" },
        { F("%ld", nMax), "2147483647" },
        { F("%ld : %s", nMax, "text"), "2147483647 : text" },
        { F("%s", "\xC9t\xE9"), "\xC9t\xE9" },
        { F("%c%c", 'o', 'k'), "ok" },
        { F("%x", 0xBEEF), "beef" },
        { F("%5d|%-5d|", 7, 7), "    7|7    |" },
        { F("%.8s", "LONGRESREF"), "LONGRESR" },
        { F("%03d.%02X", 7, 10), "007.0A" },
        { F("Mouse Position:%ld,%ld", nMinus5, static_cast<LONG>(64)), "Mouse Position:-5,64" },
    };
    for (const CCase& c : cases) {
        EXPECT_EQ(Str(c.sResult), c.pszExpected);
    }

    // A CString given straight to %s prints its text.
    CString sName("Mira");
    CString sGreeting;
    // The object is passed without a cast, so what %s receives must amount to a pointer to its
    // characters.
    sGreeting.Format("%s has %d HP", sName, 12);
    EXPECT_EQ(Str(sGreeting), "Mira has 12 HP");

    // No length limit.
    CString sLong;
    // The temporary strings live until the end of the full expression, so both c_str() pointers
    // stay valid during the call.
    sLong.Format("%s%s", std::string(3000, 'a').c_str(), std::string(3000, 'b').c_str());
    EXPECT_EQ(sLong.GetLength(), 6000);
    EXPECT_EQ(sLong.Right(1), "b");

    // The arguments may point into the string being formatted, in both size classes.
    CString sSelf("abc");
    sSelf.Format("<%s>", static_cast<LPCSTR>(sSelf));
    EXPECT_EQ(Str(sSelf), "<abc>");
    CString sBig(std::string(2000, 'x').c_str());
    // Both arguments point into the old buffer, which must stay intact until the whole output of
    // 4000 characters has been made.
    sBig.Format("%s%s", static_cast<LPCSTR>(sBig), static_cast<LPCSTR>(sBig));
    EXPECT_EQ(sBig.GetLength(), 4000);
}

} // namespace
