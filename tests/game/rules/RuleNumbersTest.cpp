// RuleNumbers: the decimal, floating-point and any-base readers of rule-table cells.
#include <gtest/gtest.h>

#include "RuleNumbers.h"

TEST(RuleNumbersTest, DecimalReaderSaturates)
{
    struct SCase {
        const char* szText;
        BOOL bRead;
        INT nValue;
    };
    // Leading whitespace and one sign are accepted, and reading stops at the first character that
    // is no digit, so "0x10" gives 0. A sign must touch its digits, which is why "- 3" is refused.
    const SCase aCases[] = {
        { " -12abc", TRUE, -12 },
        { "\t\n+7", TRUE, 7 },
        { "abc", FALSE, 55 },
        { "", FALSE, 55 },
        { "- 3", FALSE, 55 },
        { "99999999999", TRUE, 2147483647 },
        { "2147483647", TRUE, 2147483647 },
        { "-2147483648", TRUE, -2147483647 - 1 },
        { "-99999999999999999999999", TRUE, -2147483647 - 1 },
        { "0x10", TRUE, 0 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szText);
        // A refused text must leave the output alone, so the 55 set here is also the expected
        // value of the FALSE rows.
        INT nValue = 55;
        EXPECT_EQ(RuleReadInt(c.szText, nValue), c.bRead);
        EXPECT_EQ(nValue, c.nValue);
        // RuleAtoi has no success flag: a refused text gives 0, the same as a real zero.
        EXPECT_EQ(RuleAtoi(c.szText), c.bRead ? c.nValue : 0);
    }
    INT nValue = 3;
    EXPECT_FALSE(RuleReadInt(nullptr, nValue));
    EXPECT_EQ(nValue, 3);
}

TEST(RuleNumbersTest, FloatReaderIgnoresLocaleAndNaN)
{
    struct SCase {
        const char* szText;
        BOOL bRead;
        float fValue;
    };
    // The comma ends the number, so "1,5" gives 1, while an exponent is read: "2e3" is 2000.
    const SCase aCases[] = {
        { " 1.5x", TRUE, 1.5f },
        { "-0.25", TRUE, -0.25f },
        { "+3", TRUE, 3.0f },
        { "1,5", TRUE, 1.0f },
        { "2e3", TRUE, 2000.0f },
        { "nan", FALSE, 9.0f },
        { "abc", FALSE, 9.0f },
        { "--1", FALSE, 9.0f },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szText);
        float fValue = 9.0f;
        EXPECT_EQ(RuleReadFloat(c.szText, fValue), c.bRead);
        // Exact comparison holds because every expected value is exactly representable in binary.
        EXPECT_EQ(fValue, c.fValue);
    }
}

TEST(RuleNumbersTest, AnyBaseReaderKeepsTheLowBits)
{
    struct SCase {
        const char* szText;
        BOOL bRead;
        DWORD nValue;
    };
    // The prefix picks the base: "017" is octal, 1 * 8 + 7 = 15, and "08" stops at the 8 and gives
    // 0. Overflow wraps instead of saturating: 0x100000001 keeps its low 32 bits, 1.
    const SCase aCases[] = {
        { "0x80000000", TRUE, 0x80000000u },
        { " 0X4001", TRUE, 0x4001u },
        { "017", TRUE, 15u },
        { "19", TRUE, 19u },
        { "-1", TRUE, 0xFFFFFFFFu },
        { "0x100000001", TRUE, 1u },
        { "0", TRUE, 0u },
        { "08", TRUE, 0u },
        { "x1", FALSE, 77u },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szText);
        DWORD nValue = 77;
        EXPECT_EQ(RuleReadIntBase(c.szText, nValue), c.bRead);
        EXPECT_EQ(nValue, c.nValue);
    }
}
