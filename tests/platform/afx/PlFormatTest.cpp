// The printf engine: 32-bit %ld, 64-bit %I64d/%lld, flags, width, precision, classic quirks.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

#include "PlFormat.h"
#include "PlTypes.h"

namespace {

// Formats in two passes: the first, with no buffer, only measures, and the second writes into a
// string of that size. For "%d" with 42 it measures 2, allocates 3 for the terminator and trims
// back to 2. Both passes must report the same length.
std::string Fmt(const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    va_list copy;
    // The measuring pass uses up the list it is given, so it gets a copy and the original stays at
    // the first argument for the second pass.
    va_copy(copy, args);
    int nLength = PlVsnprintf(nullptr, 0, pszFormat, copy);
    va_end(copy);
    std::string text(static_cast<size_t>(nLength) + 1, '\0');
    int nWritten = PlVsnprintf(text.data(), text.size(), pszFormat, args);
    va_end(args);
    EXPECT_EQ(nLength, nWritten);
    text.resize(static_cast<size_t>(nLength));
    return text;
}

TEST(PlFormatTest, LongIs32Bits)
{
    LONG nMinus5 = -5;
    LONG nMax = 0x7FFFFFFF;
    // Goes through an unsigned literal because 2147483648 does not fit a 32-bit signed type.
    LONG nMin = static_cast<LONG>(0x80000000u);
    DWORD dwAll = 0xFFFFFFFFu;
    EXPECT_EQ(Fmt("%ld", nMinus5), "-5");
    EXPECT_EQ(Fmt("%ld", nMax), "2147483647");
    EXPECT_EQ(Fmt("%ld", nMin), "-2147483648");
    EXPECT_EQ(Fmt("%lu", dwAll), "4294967295");
    EXPECT_EQ(Fmt("%lx %lX", dwAll, static_cast<DWORD>(0xABCDu)), "ffffffff ABCD");
    // Reading any of these with the wrong width would spoil its own value or those that follow.
    EXPECT_EQ(Fmt("%li|%ld|%ld", nMinus5, nMax, nMinus5), "-5|2147483647|-5");
    // The arguments after a %ld are read from the right place.
    EXPECT_EQ(Fmt("%ld : %s", nMax, "text"), "2147483647 : text");
}

TEST(PlFormatTest, SixtyFourBitAndSizedModifiers)
{
    long long nBig = -1234567890123LL;
    unsigned long long nAll = 0xFFFFFFFFFFFFFFFFull;
    EXPECT_EQ(Fmt("%I64d", nBig), "-1234567890123");
    EXPECT_EQ(Fmt("%lld", nBig), "-1234567890123");
    EXPECT_EQ(Fmt("%I64u", nAll), "18446744073709551615");
    EXPECT_EQ(Fmt("%I64X", 0x1122334455667788ull), "1122334455667788");
    EXPECT_EQ(Fmt("%I32d", -7), "-7");
    EXPECT_EQ(Fmt("%zu", static_cast<size_t>(12345)), "12345");
    // 70000 - 65536 = 4464, the low 16 bits.
    EXPECT_EQ(Fmt("%hd", 70000), "4464"); // printed as a short
    // Only the low byte of 0x1FF is kept, which is 0xFF.
    EXPECT_EQ(Fmt("%hhu", 0x1FF), "255");
    // The magnitude of LLONG_MIN does not fit a long long, so it cannot be had by plain negation.
    // The %d after it shows that exactly one 64-bit argument was consumed.
    EXPECT_EQ(Fmt("%lld %d", LLONG_MIN, 3), "-9223372036854775808 3");
}

// One format with the single int passed to it. Formats that need no argument, such as "100%%",
// ignore the value, which variadic calls allow.
struct CIntCase {
    const char* pszFormat;
    int nValue;
    const char* pszExpected;
};

TEST(PlFormatTest, IntegerFlagsWidthPrecision)
{
    // For "%8.3d" with -7, the precision makes 007, the sign makes -007, and four blanks fill the
    // width. Zero is special: "%.0d" prints nothing, and '#' adds no prefix to it.
    const CIntCase cases[] = {
        { "%d", 0, "0" }, { "%5d", 42, "   42" }, { "%-5d|", 42, "42   |" }, { "%05d", -42, "-0042" },
        { "%+d", 42, "+42" }, { "% d", 42, " 42" }, { "%+d", -42, "-42" }, { "%.3d", 7, "007" },
        { "%8.3d", -7, "    -007" }, { "%08.3d", 7, "     007" }, // a precision turns the '0' flag off
        { "%.0d", 0, "" }, { "%x", 255, "ff" }, { "%X", 255, "FF" }, { "%#x", 255, "0xff" },
        { "%#X", 255, "0XFF" }, { "%#x", 0, "0" }, { "%08X", 0xBEEF, "0000BEEF" }, { "%o", 8, "10" },
        { "%#o", 8, "010" }, { "%#o", 0, "0" }, { "%u", -1, "4294967295" },
        { "%i", -2147483647 - 1, "-2147483648" }, { "%c", 'A', "A" }, { "%3c|", 'z', "  z|" },
        { "%-3c|", 'z', "z  |" }, { "100%%", 0, "100%" },
        { "%y", 0, "y" }, // an unknown conversion prints its character
    };
    for (const CIntCase& c : cases) {
        EXPECT_EQ(Fmt(c.pszFormat, c.nValue), c.pszExpected) << c.pszFormat;
    }
}

TEST(PlFormatTest, StarWidthAndPrecision)
{
    EXPECT_EQ(Fmt("%*d|", 6, 12), "    12|");
    EXPECT_EQ(Fmt("%*d|", -6, 12), "12    |"); // a negative width left-justifies
    EXPECT_EQ(Fmt("%.*s|", 3, "abcdef"), "abc|");
    EXPECT_EQ(Fmt("%.*s|", -1, "abcdef"), "abcdef|"); // a negative precision counts as none
    // The stars take their arguments in order before the value: width 6, precision 4, then 12,
    // printed as 0012 behind two blanks.
    EXPECT_EQ(Fmt("%*.*d|", 6, 4, 12), "  0012|");
    EXPECT_EQ(Fmt("%.*s", 8, "ABCDEFGHIJ"), "ABCDEFGH");
}

TEST(PlFormatTest, Strings)
{
    const char* pszNull = nullptr;
    EXPECT_EQ(Fmt("%s", pszNull), "(null)");
    // The precision also cuts the text that stands in for a null pointer.
    EXPECT_EQ(Fmt("%.3s", pszNull), "(nu");
    EXPECT_EQ(Fmt("[%8s]", "abc"), "[     abc]");
    EXPECT_EQ(Fmt("[%-8s]", "abc"), "[abc     ]");
    EXPECT_EQ(Fmt("[%8.2s]", "abc"), "[      ab]");
    EXPECT_EQ(Fmt("%s", "\xC4\xE9\xFF"), "\xC4\xE9\xFF"); // bytes above 0x7F unchanged
    EXPECT_EQ(Fmt("%ls|%S|%lc", L"wide", L"W", static_cast<wint_t>(L'x')), "wide|W|x");
    // Precision stops reading: the source need not be terminated.
    const char unterminated[3] = { 'x', 'y', 'z' };
    EXPECT_EQ(Fmt("%.3s", unterminated), "xyz");
}

TEST(PlFormatTest, FloatsAndPointers)
{
    EXPECT_EQ(Fmt("%f", 1.5), "1.500000");
    EXPECT_EQ(Fmt("%.2f", 3.14159), "3.14");
    EXPECT_EQ(Fmt("%8.3f|", -2.5), "  -2.500|");
    // 2.25 is exact in binary, so this is a true tie and it goes to the even digit, 2.2 rather
    // than 2.3.
    EXPECT_EQ(Fmt("%-8.1f|", 2.25), "2.2     |");
    EXPECT_EQ(Fmt("%e", 12345.678), "1.234568e+04");
    EXPECT_EQ(Fmt("%E", 0.5), "5.000000E-01");
    EXPECT_EQ(Fmt("%g %G", 0.0001, 1e20), "0.0001 1E+20");
    EXPECT_EQ(Fmt("%+.0f", 2.0), "+2");
    EXPECT_EQ(Fmt("%lf", 1.25), "1.250000");
    // 1e300 has 301 digits before the point.
    EXPECT_EQ(Fmt("%.0f", 1e300).size(), 301u); // longer than any internal buffer
    void* p = reinterpret_cast<void*>(static_cast<uintptr_t>(0x12AB));
    std::string sPointer = Fmt("%p", p);
    // Pointers print at full width, two upper-case digits per byte, padded with zeros and without
    // a "0x" prefix.
    EXPECT_EQ(sPointer.size(), 2 * sizeof(void*));
    EXPECT_EQ(sPointer.substr(sPointer.size() - 4), "12AB");
    EXPECT_EQ(sPointer.find_first_not_of('0'), sPointer.size() - 4);
}

TEST(PlFormatTest, TruncatesAndCounts)
{
    char buffer[8];
    memset(buffer, 'Q', sizeof(buffer));
    // The full text "abcdef-12" has 9 characters and that is what is returned, while size 5 stores
    // four of them and the terminator.
    EXPECT_EQ(PlSnprintf(buffer, 5, "%s-%d", "abcdef", 12), 9);
    EXPECT_STREQ(buffer, "abcd");
    EXPECT_EQ(buffer[5], 'Q'); // nothing written past the given size
    EXPECT_EQ(PlSnprintf(nullptr, 0, "%d", 123456), 6);
    // With room for one byte only the terminator is stored, yet the length is still reported.
    EXPECT_EQ(PlSnprintf(buffer, 1, "%d", 1), 1);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(PlSnprintf(buffer, sizeof(buffer), "%"), 0); // a lone '%' at the end
    // The null pointer would fault if %n stored a count through it. Only the '|' is counted.
    EXPECT_EQ(PlSnprintf(buffer, sizeof(buffer), "%n|", static_cast<int*>(nullptr)), 1); // %n writes nothing
    EXPECT_STREQ(buffer, "|");
    // A huge width is counted without being written past the buffer.
    EXPECT_EQ(PlSnprintf(buffer, sizeof(buffer), "%100000d", 1), 100000);
    // Seven of the 99999 padding blanks and the terminator fill the 8 bytes; the digit itself
    // falls beyond the cut.
    EXPECT_STREQ(buffer, "       ");
}

} // namespace
