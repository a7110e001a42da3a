// Tests of the resource name: normalising constructors and assignments, comparisons with strings
// and names, prefixes, conversions and editing.
#include "CResRef.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

std::vector<BYTE> Bytes(const CResRef& r)
{
    return std::vector<BYTE>(r.GetBuffer(), r.GetBuffer() + CResRef::SIZE);
}

std::vector<BYTE> Bytes(const char (&a)[9])
{
    return std::vector<BYTE>(a, a + CResRef::SIZE);
}

TEST(CResRefTest, EveryFormNormalisesToEightBytes)
{
    const char aSword[9] = "SWORD01\0";
    const struct {
        const char* szWhat;
        CResRef name;
        std::vector<BYTE> expected;
    } cases[] = {
        { "default", CResRef(), Bytes("\0\0\0\0\0\0\0\0") },
        { "lower case string", CResRef("sword01"), Bytes(aSword) },
        { "upper case string", CResRef("SWORD01"), Bytes(aSword) },
        { "CString", CResRef(CString("sWoRd01")), Bytes(aSword) },
        { "12 characters", CResRef("abcdefghijkl"), Bytes("ABCDEFGH") },
        { "raw field abc 0 xyz 0", CResRef(reinterpret_cast<const BYTE*>("abc\0xyz\0")),
            Bytes("ABC\0\0\0\0\0") },
        { "byte 0xE9", CResRef("a\xE9z"), Bytes("A\xE9Z\0\0\0\0\0") },
        { "punctuation kept", CResRef("a_b-c.d!"), Bytes("A_B-C.D!") },
        { "NULL string", CResRef(static_cast<const char*>(nullptr)), Bytes("\0\0\0\0\0\0\0\0") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szWhat);
        EXPECT_EQ(Bytes(c.name), c.expected);
    }
}

TEST(CResRefTest, AssignmentsNormaliseAndReturnTheNewValue)
{
    CResRef r;
    EXPECT_EQ(Bytes(r = "ab"), Bytes("AB\0\0\0\0\0\0"));
    EXPECT_EQ(Bytes(r = CString("abcdefghij")), Bytes("ABCDEFGH"));
    const BYTE raw[8] = { 'x', 'y', 0, 'z', 'z', 'z', 'z', 'z' };
    EXPECT_EQ(Bytes(r = raw), Bytes("XY\0\0\0\0\0\0"));
    CResRef other("qq");
    EXPECT_EQ(Bytes(r = other), Bytes("QQ\0\0\0\0\0\0"));
}

TEST(CResRefTest, StringCharactersPastTheEighthOrTheTerminatorAreNotRead)
{
    // Exactly sized heap copies: AddressSanitizer reports any read past them.
    std::unique_ptr<char[]> pShort(new char[3]);
    memcpy(pShort.get(), "ab", 3);
    EXPECT_EQ(CResRef(pShort.get()), "AB");
    std::unique_ptr<char[]> pLong(new char[8]);
    memcpy(pLong.get(), "ABCDEFGH", 8); // no terminator within the first 8 characters
    EXPECT_EQ(Bytes(CResRef(pLong.get())), Bytes("ABCDEFGH"));
    std::unique_ptr<BYTE[]> pRaw(new BYTE[8]);
    memcpy(pRaw.get(), "abcdefgh", 8);
    EXPECT_EQ(Bytes(CResRef(pRaw.get())), Bytes("ABCDEFGH"));
}

TEST(CResRefTest, ComparisonWithStrings)
{
    const struct {
        const char* szName;
        const char* szOther;
        BOOL bEqual;
    } cases[] = {
        { "ABC", "abc", TRUE },
        { "ABC", "ABC", TRUE },
        { "ABC", "AB", FALSE },
        { "ABC", "", FALSE },
        { "", "", TRUE },
        { "", "A", FALSE },
        { "AB", "ABC", FALSE },
        { "abcdefghijkl", "abcdefghijkl", TRUE },
        { "ABCDEFGH", "abcdefghXYZ", TRUE },
        { "ABCDEFGH", "abcdefg", FALSE },
        // Bytes of 0x80 and above compare byte for byte.
        { "\xE9T\xC9", "\xE9t\xC9", TRUE },
        { "\xE9", "\xC9", FALSE },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.szName) + " vs " + c.szOther);
        CResRef name(c.szName);
        EXPECT_EQ(name == c.szOther, c.bEqual);
        EXPECT_EQ(name != c.szOther, !c.bEqual);
        EXPECT_EQ(name == CString(c.szOther), c.bEqual);
        EXPECT_EQ(name != CString(c.szOther), !c.bEqual);
    }
    EXPECT_TRUE(CResRef() == static_cast<const char*>(nullptr));
    EXPECT_FALSE(CResRef("A") == static_cast<const char*>(nullptr));
}

TEST(CResRefTest, ComparisonOfTwoNamesIsByTheEightBytes)
{
    EXPECT_TRUE(CResRef("abc") == CResRef("ABC"));
    EXPECT_FALSE(CResRef("abc") != CResRef("ABC"));
    EXPECT_TRUE(CResRef("ABC") != CResRef("ABD"));
    // A name with a byte after a cleared one differs from its first part.
    CResRef cleared("AB CD");
    cleared.ClearNonGraphic();
    EXPECT_TRUE(cleared != CResRef("AB"));
    EXPECT_TRUE(cleared == "AB"); // a string comparison stops at the fill byte
}

TEST(CResRefTest, MatchesPrefix)
{
    const struct {
        const char* szName;
        const char* szPrefix;
        BOOL bMatch;
    } cases[] = {
        { "RDTEST01", "rd", TRUE },
        { "RD", "rd", TRUE },
        { "", "rd", FALSE },
        { "RD", "rdx", FALSE },
        { "", "", TRUE },
        { "RDTEST01", "", TRUE },
        { "RDTEST01", "rdtest01xyz", TRUE },
        { "RDTEST01", "rdtest02", FALSE },
        { "XRD", "rd", FALSE },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.szName) + " / " + c.szPrefix);
        EXPECT_EQ(CResRef(c.szName).MatchesPrefix(c.szPrefix), c.bMatch);
    }
    EXPECT_TRUE(CResRef("AB").MatchesPrefix(nullptr));
}

TEST(CResRefTest, Conversions)
{
    CResRef full("abcdefgh");
    EXPECT_STREQ(full.GetResRefStr(), "ABCDEFGH");
    EXPECT_EQ(full.GetResRefStr().GetLength(), 8);
    CString s;
    CResRef("ab").CopyToString(s);
    EXPECT_STREQ(s, "AB");
    EXPECT_STREQ(CResRef().GetResRefStr(), "");

    CResRef::Terminated t = full.GetTerminated();
    EXPECT_EQ(sizeof(t), 9u);
    EXPECT_EQ(memcmp(t.m_szText, "ABCDEFGH", 8), 0);
    EXPECT_EQ(t.m_szText[8], '\0');
    EXPECT_STREQ(CResRef("ab").GetTerminated(), "AB");

    BYTE field[10];
    memset(field, 0x55, sizeof(field));
    CResRef("ab").CopyToBytes(field + 1);
    const BYTE expected[10] = { 0x55, 'A', 'B', 0, 0, 0, 0, 0, 0, 0x55 };
    EXPECT_EQ(memcmp(field, expected, sizeof(field)), 0);

    EXPECT_TRUE(CResRef().IsEmpty());
    EXPECT_FALSE(CResRef().IsValid());
    EXPECT_FALSE(CResRef("a").IsEmpty());
    EXPECT_TRUE(CResRef("a").IsValid());
}

TEST(CResRefTest, Editing)
{
    CResRef abc("ABC");
    CResRef appended = abc.Append("xyz12345");
    EXPECT_EQ(Bytes(abc), Bytes("ABCXYZ12"));
    EXPECT_EQ(Bytes(appended), Bytes("ABCXYZ12"));
    // Upper-casing is ASCII only.
    CResRef e("a");
    e.Append("\xE9z");
    EXPECT_EQ(Bytes(e), Bytes("A\xE9Z\0\0\0\0\0"));
    CResRef nothing("ab");
    nothing.Append("");
    EXPECT_EQ(Bytes(nothing), Bytes("AB\0\0\0\0\0\0"));
    CResRef full("ABCDEFGH");
    full.Append("x");
    EXPECT_EQ(Bytes(full), Bytes("ABCDEFGH"));

    CResRef spaced("AB CD");
    spaced.ClearNonGraphic();
    EXPECT_EQ(Bytes(spaced), Bytes("AB\0CD\0\0\0"));
    CResRef odd(reinterpret_cast<const BYTE*>("A\x7F\x21\x7E\x80\x20\x01Z"));
    odd.ClearNonGraphic();
    EXPECT_EQ(Bytes(odd), Bytes("A\0\x21\x7E\0\0\0Z"));

    // MakeUpper on a name whose bytes were changed in place restores the rules.
    CResRef raw(reinterpret_cast<const BYTE*>("AB\0CD\0\0\0"));
    EXPECT_EQ(Bytes(raw), Bytes("AB\0\0\0\0\0\0"));
    CResRef edited("AB CD");
    edited.ClearNonGraphic();
    edited.MakeUpper();
    EXPECT_EQ(Bytes(edited), Bytes("AB\0\0\0\0\0\0"));
}

} // namespace
