// Between the program's Windows-1252 texts and the system's UTF-8.
#include <gtest/gtest.h>

#include "user/CPlTextCodec.h"

namespace {

TEST(UserTextCodec, ConvertsBothWaysAndKeepsUtf8AsItIs)
{
    struct Case {
        const char* pszProgram;
        const char* pszSystem;
    };
    const Case cases[] = {
        { "plain", "plain" },
        { "Caf\xE9", "Caf\xC3\xA9" },
        { "\x80 5", "\xE2\x82\xAC 5" }, // euro sign
        { "\x93quoted\x94", "\xE2\x80\x9Cquoted\xE2\x80\x9D" },
        { "\xFF", "\xC3\xBF" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.pszSystem, CPlTextCodec::ToSystem(c.pszProgram));
        EXPECT_EQ(c.pszProgram, CPlTextCodec::FromSystem(c.pszSystem));
    }
    // Already UTF-8: shown as it is.
    EXPECT_EQ("Caf\xC3\xA9", CPlTextCodec::ToSystem("Caf\xC3\xA9"));
    // Characters the code page lacks and broken sequences are dropped.
    EXPECT_EQ("ab",
        CPlTextCodec::FromSystem("a\xE4\xB8\xAD\xC3"
                                 "b"));
    EXPECT_EQ("", CPlTextCodec::ToSystem(nullptr));
}

} // namespace
