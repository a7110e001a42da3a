// Tests of the command line: the switches, their values, the words left over, and the test
// application's entry point that builds the line from argv and blanks the password.
#include "CTessel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CTestAppArguments.h"
#include "CTestTessel.h"
#include "TempDir.h"
#include "win32/TestHooks.h"

namespace {

// Runs command lines through the parser of a fresh application object and compares the members it
// fills, the words it leaves over and the messages it prints. Parse() is the shared route: it puts
// the text in m_sCommandLine, parses it and hands back the application for inspection. The entry
// point tests start one stage earlier, from an argv whose test options are taken out before the
// line is built. Static and global state is reset around each test, so no result depends on the
// test before.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlResetTestHooks();
        CTessel::FRAME_RATE = 30;
        m_pApp = std::make_unique<CTestTessel>(m_dir.Path().c_str());
    }
    void TearDown() override
    {
        m_pApp.reset();
        g_pTessel = nullptr;
    }

    // The returned reference lives only until the next Parse() or TearDown(), since both destroy
    // the object behind it. A new object for each line keeps one line's switches from showing up
    // in the next.
    CTestTessel& Parse(const char* szLine)
    {
        m_pApp = std::make_unique<CTestTessel>(m_dir.Path().c_str());
        m_pApp->m_sCommandLine = szLine;
        m_pApp->ParseCommandLine();
        return *m_pApp;
    }

    TempDir m_dir;
    // Declared after m_dir, so the folder outlives the application that was given its path.
    std::unique_ptr<CTestTessel> m_pApp;
};

// What the parser leaves in the members; the defaults are those of a new object.
struct Members {
    BOOL bHost = FALSE;
    BOOL bConnect = FALSE;
    const char* szAddress = "";
    const char* szPort = "";
    const char* szName = "";
    const char* szPassword = "";
    BOOL bNewGame = FALSE;
    BOOL bLoadGame = FALSE;
    const char* szHostName = "";
    BYTE bLocation = 0;
    const char* szLocation = "";
    BYTE bExpansion = 0;
    // Also the top of the accepted range 1 to 6, so a refused value such as 7 leaves the same
    // result as no switch at all.
    INT nMaxPlayers = 6;
    const char* szRest = "";
};

Members M()
{
    return Members();
}

TEST_F(CommandLineTest, SwitchesFillTheMembers)
{
    struct Case {
        const char* szLine;
        Members expected;
    };
    // Starts from the defaults and applies the row's changes, so a row names only what its line
    // alters and every other member is still checked against its default.
    auto with = [](auto fn) {
        Members m;
        fn(m);
        return m;
    };
    // Rows that differ only in order show which switch wins: the first of +newgame and +loadgame,
    // but the last +name, even when that one has no value and so empties the name. A tab does not
    // separate words, so two switches joined by one are left over as a single word.
    const Case cases[] = {
        { "+connect 10.0.0.1:2350 +name \"Al Bo\"", with([](Members& m) {
             m.bConnect = TRUE;
             m.szAddress = "10.0.0.1";
             m.szPort = "2350";
             m.szName = "Al Bo";
         }) },
        { "+connect myhost", with([](Members& m) {
             m.bConnect = TRUE;
             m.szAddress = "myhost";
         }) },
        { "+connect a:b:c", with([](Members& m) {
             // The first colon alone splits address from port, so the rest keeps its own colon.
             m.bConnect = TRUE;
             m.szAddress = "a";
             m.szPort = "b:c";
         }) },
        { "+host 2350 +connect 10.0.0.1:1", with([](Members& m) {
             m.bHost = TRUE;
             m.szPort = "2350";
         }) },
        { "+hostname X +host 1", with([](Members& m) {
             // +hostname counts only after +host. Here X is consumed and lost, while the next row,
             // in the other order, keeps it.
             m.bHost = TRUE;
             m.szPort = "1";
         }) },
        { "+host 1 +hostname X", with([](Members& m) {
             m.bHost = TRUE;
             m.szPort = "1";
             m.szHostName = "X";
         }) },
        { "+host +hostname DEMO +maxplayers 2", with([](Members& m) {
             // A following switch is not taken as the port, so szPort stays empty.
             m.bHost = TRUE;
             m.szHostName = "DEMO";
             m.nMaxPlayers = 2;
         }) },
        { "+newgame +loadgame", with([](Members& m) { m.bNewGame = TRUE; }) },
        { "+loadgame +newgame", with([](Members& m) { m.bLoadGame = TRUE; }) },
        { "+maxplayers 4", with([](Members& m) { m.nMaxPlayers = 4; }) },
        { "+maxplayers 0", M() },
        { "+maxplayers 7", M() },
        { "+maxplayers abc", M() },
        { "+maxplayers 3x", with([](Members& m) { m.nMaxPlayers = 3; }) },
        { "+maxplayers -2", M() },
        { "+name \"Al Bo +newgame", M() }, // the open quote takes the rest
        { "+name \"a b\"c", with([](Members& m) {
             // The closing quote ends the value even without a space after it, and c becomes a
             // word of its own.
             m.szName = "a b";
             m.szRest = " c";
         }) },
        { "-window +acw foo", with([](Members& m) {
             m.bExpansion = 1;
             // Each leftover word is put back with a space in front, hence the leading one.
             m.szRest = " -window foo";
         }) },
        { "+HOST 5", with([](Members& m) { m.szRest = " +HOST 5"; }) },
        { "+newgame\t+loadgame", with([](Members& m) { m.szRest = " +newgame\t+loadgame"; }) },
        { "+name A +name B", with([](Members& m) { m.szName = "B"; }) },
        { "+name A +name", M() },
        { "+password secret +location \"Area 1\"", with([](Members& m) {
             m.szPassword = "secret";
             m.bLocation = 1;
             m.szLocation = "Area 1";
         }) },
        { "  \t\r\n ", M() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szLine);
        CTestTessel& app = Parse(c.szLine);
        const Members& e = c.expected;
        EXPECT_EQ(app.m_bCommandHost, e.bHost);
        EXPECT_EQ(app.m_bCommandConnect, e.bConnect);
        EXPECT_STREQ(app.m_sCommandAddress, e.szAddress);
        EXPECT_STREQ(app.m_sCommandPort, e.szPort);
        EXPECT_STREQ(app.m_sCommandName, e.szName);
        EXPECT_STREQ(app.m_sCommandPassword, e.szPassword);
        EXPECT_EQ(app.m_bCommandNewGame, e.bNewGame);
        EXPECT_EQ(app.m_bCommandLoadGame, e.bLoadGame);
        EXPECT_STREQ(app.m_sCommandHostName, e.szHostName);
        EXPECT_EQ(app.m_bCommandLocation, e.bLocation);
        EXPECT_STREQ(app.m_sCommandLocation, e.szLocation);
        EXPECT_EQ(app.m_bExpansion, e.bExpansion);
        EXPECT_EQ(app.m_nMaxPlayers, e.nMaxPlayers);
        // The member that carried the input now holds just the words the parser did not use.
        EXPECT_STREQ(app.m_sCommandLine, e.szRest);
        EXPECT_EQ(app.m_bLobbyStarted, 0);
    }
}

TEST_F(CommandLineTest, EntryPointQuotesArgumentsWithSpacesAndBlanksThePassword)
{
    std::vector<std::string> words
        = { "tesseltestapp", "--seconds", "3", "+name", "Al Bo", "+password", "s3cret", "+newgame" };
    std::vector<char*> argv;
    for (std::string& sWord : words) {
        // These pointers go into the strings' own buffers, so words must not grow or be reassigned
        // while argv is in use.
        argv.push_back(sWord.data());
    }
    argv.push_back(nullptr);
    int argc = static_cast<int>(words.size());

    CTestAppArguments arguments;
    ASSERT_TRUE(arguments.Parse(argc, argv.data()));
    EXPECT_EQ(arguments.m_nSeconds, 3);
    // Must come before BlankPassword(), which wipes the password in argv; sLine keeps its own
    // copy.
    std::string sLine = CTessel::BuildCommandLine(argc, argv.data());
    EXPECT_EQ(sLine, "+name \"Al Bo\" +password s3cret +newgame");
    CTessel::BlankPassword(argc, argv.data());

    // The password's bytes in argv read as blank now.
    const char* szPassword = words[6].data();
    // words[6] owns the buffer that was wiped, and 6 is also the length of s3cret.
    for (size_t i = 0; i < 6; i++) {
        EXPECT_EQ(szPassword[i], '\0');
    }
    // Index 4 in words, but 2 here, because Parse() took --seconds and 3 out of argv.
    EXPECT_STREQ(argv[2], "Al Bo");

    CTestTessel& app = Parse(sLine.c_str());
    EXPECT_STREQ(app.m_sCommandName, "Al Bo");
    EXPECT_STREQ(app.m_sCommandPassword, "s3cret");
    EXPECT_TRUE(app.m_bCommandNewGame);
    EXPECT_STREQ(app.m_sCommandLine, "");
}

TEST_F(CommandLineTest, TestApplicationOptionsWithoutTheirNumberAreRefused)
{
    for (const char* szOption : { "--seconds", "--fps" }) {
        SCOPED_TRACE(szOption);
        std::string sProgram = "app";
        std::string sOption = szOption;
        // The option is the last word, so there is nothing after it to read as its number.
        char* argv[] = { sProgram.data(), sOption.data(), nullptr };
        int argc = 2;
        CTestAppArguments arguments;
        EXPECT_FALSE(arguments.Parse(argc, argv));
    }

    // The test application's own options leave argv; the other words make the command line.
    std::vector<std::string> words = { "app", "--seconds", "3", "+newgame", "--windowed", "--fps", "10" };
    std::vector<char*> argv;
    for (std::string& sWord : words) {
        argv.push_back(sWord.data());
    }
    argv.push_back(nullptr);
    int argc = static_cast<int>(words.size());
    CTestAppArguments arguments;
    ASSERT_TRUE(arguments.Parse(argc, argv.data()));
    EXPECT_EQ(arguments.m_nSeconds, 3);
    EXPECT_TRUE(arguments.m_bWindowed);
    EXPECT_EQ(arguments.m_nFramesPerSecond, 10);
    EXPECT_EQ(CTessel::BuildCommandLine(argc, argv.data()), "+newgame");
}

TEST_F(CommandLineTest, WhatTheParserCannotUseIsNamedOnStandardError)
{
    struct Case {
        const char* szLine;
        const char* szStderr;
    };
    // An empty szStderr demands complete silence. In the second +maxplayers row the value kept is
    // the 3 set earlier on the line, not the default 6.
    const Case cases[] = {
        { "+connect 10.0.0.1:2350 +name Al +newgame +acw +maxplayers 4", "" },
        { "+conect 10.0.0.1", "Command line: +conect is not a known word; ignored\n"
                              "Command line: 10.0.0.1 is not a known word; ignored\n" },
        { "+maxplayers 9", "Command line: +maxplayers 9 is outside 1 to 6; 6 is kept\n" },
        { "+maxplayers 3 +maxplayers abc", "Command line: +maxplayers abc is outside 1 to 6; 3 is kept\n" },
        // The dropped value is not repeated: it may be a password.
        { "+password \"open sesame", "Command line: the value of +password has no closing quote; ignored\n" },
        { "+name \"Al\" +HOST", "Command line: +HOST is not a known word; ignored\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szLine);
        // Capturing has to begin before the parse and end within the same pass, as googletest
        // allows one stderr capture at a time.
        testing::internal::CaptureStderr();
        Parse(c.szLine);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.szStderr);
    }
}

} // namespace
