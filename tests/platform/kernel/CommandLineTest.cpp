/*
 * Runs PlSplitCommandLine over a table of command lines and compares the whole argument list each
 * time, including empty arguments and blank input.
 */
#include "kernel/CommandLine.h"

#include <gtest/gtest.h>

namespace {

TEST(KernelCommandLine, SplitsByTheClassicRules)
{
    // The lines are C++ literals, so each backslash is written twice. In the 2n+1 case the
    // splitter sees three backslashes and a quote: the first two become one backslash and the
    // third makes the quote literal, giving a\"b. Shell characters such as $ and | are ordinary
    // text.
    struct {
        const char* pszLine;
        std::vector<std::string> args;
    } const cases[] = {
        { "prog a b", { "prog", "a", "b" } },
        { "  prog \t a   b  ", { "prog", "a", "b" } },
        { "prog \"a b; rm -rf x\"", { "prog", "a b; rm -rf x" } },
        { "prog a\"b c\"d", { "prog", "ab cd" } },
        { "prog \"\" x", { "prog", "", "x" } },
        { "prog a\\b \\\\server", { "prog", "a\\b", "\\\\server" } }, // backslashes alone are literal
        { "prog \"a\\\"b\"", { "prog", "a\"b" } }, // \" is a quote
        { "prog a\\\\\"b c\"", { "prog", "a\\b c" } }, // 2n backslashes + quote: groups
        { "prog a\\\\\\\"b", { "prog", "a\\\"b" } }, // 2n+1: literal quote
        { "prog \"a\"\"b\"", { "prog", "a\"b" } }, // "" inside quotes
        { "prog 'single' $(x) `y` * > z | w",
            { "prog", "'single'", "$(x)", "`y`", "*", ">", "z", "|", "w" } },
        { "\"C:\\Program Files\\Game\\TKSetup.exe\" -keymap",
            { "C:\\Program Files\\Game\\TKSetup.exe", "-keymap" } },
        { "dir\\prog\\ x", { "dir\\prog\\", "x" } }, // no escapes in the program name
        { "", {} },
        { "   ", {} },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlSplitCommandLine(c.pszLine), c.args) << "line: " << c.pszLine;
    }
    // Null gives an empty list, like a blank line.
    EXPECT_TRUE(PlSplitCommandLine(nullptr).empty());
}

} // namespace
