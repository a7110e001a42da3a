// Tests of CTessel::ReadIniFonts: the font names, "Display Subtitles" and the aliases, which are
// read only before the services start.
#include "CTessel.h"

#include <gtest/gtest.h>

#include <string>

#include "AliasEntry.h"
#include "CTestIni.h"
#include "CTestTessel.h"
#include "TempDir.h"

namespace {

// Each test writes Tessel.ini into a temporary folder, builds a test application on that folder
// and calls ReadIniFonts directly, then looks at the members it filled. The ini file has to be on
// disk before the call, and the flag for started services decides whether aliases are taken from
// it.
class IniFontsTest : public ::testing::Test {
protected:
    void SetUp() override { CTessel::FRAME_RATE = 30; }
    void TearDown() override { g_pTessel = nullptr; }

    TempDir m_dir;
};

TEST_F(IniFontsTest, NamesKeepTheirDefaultsUnlessSet)
{
    const std::string sLong(200, 'L');
    CTestIni ini;
    ini.Set("Program Options", "F NORMAL", "MyFont")
        .Set("Program Options", "F FLOATTXT", sLong)
        .Set("Program Options", "Display Subtitles", 1);
    ASSERT_TRUE(ini.Write(m_dir / "Tessel.ini"));

    CTestTessel app(m_dir.Path().c_str());
    app.ReadIniFonts();
    const char* expected[TESSEL_NUM_FONT_NAMES]
        = { "MyFont", "VARNEL", "STONEBIG", "STONESML", "TOOLFONT", "" };
    // The loop leaves out the last name, which was set to the 200-character text and is compared
    // below with its first 127 characters.
    for (int i = 0; i < TESSEL_NUM_FONT_NAMES - 1; ++i) {
        EXPECT_STREQ(app.m_sFontNames[i], expected[i]) << "font " << i;
    }
    EXPECT_EQ(std::string(app.m_sFontNames[5]), sLong.substr(0, 127));
    EXPECT_TRUE(app.m_bDisplaySubtitles);
}

TEST_F(IniFontsTest, AliasesOnlyBeforeTheServicesStart)
{
    CTestIni ini;
    ini.Set("Alias", "HD0:", m_dir.Path());
    ASSERT_TRUE(ini.Write(m_dir / "Tessel.ini"));

    CTestTessel app(m_dir.Path().c_str());
    app.m_bServicesStarted = TRUE;
    app.ReadIniFonts();
    EXPECT_TRUE(app.m_cAliases.IsEmpty());

    // The same object reads the same file again, so the flag alone accounts for the alias that now
    // appears.
    app.m_bServicesStarted = FALSE;
    app.ReadIniFonts();
    ASSERT_EQ(app.m_cAliases.GetCount(), 1);
    EXPECT_STREQ(static_cast<AliasEntry*>(app.m_cAliases.GetHead())->m_sName, "hd0:\\");
    EXPECT_FALSE(app.m_bDisplaySubtitles);
}

} // namespace
