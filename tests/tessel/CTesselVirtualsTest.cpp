// Tests of the base bodies of the application's virtual operations and of the type <-> extension
// tables.
#include "CTessel.h"

#include <gtest/gtest.h>

#include <memory>

#include "CTestIni.h"
#include "CTestTessel.h"
#include "TempDir.h"
#include "win32/TestHooks.h"

namespace {

// Gives each test a new CTestTessel over its own temporary directory. CTestTessel overrides some
// of the virtual operations, so tests of the base bodies call them with a qualified CTessel::
// name, which bypasses virtual dispatch; the tests that use plain calls get whatever the test
// application answers.
class TesselVirtualsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Hooks and the static FRAME_RATE outlive an application object, so both are set back
        // before the next one is constructed.
        PlResetTestHooks();
        CTessel::FRAME_RATE = 30;
        m_pApp = std::make_unique<CTestTessel>(m_dir.Path().c_str());
    }
    void TearDown() override
    {
        // The application is destroyed first, so g_pTessel is cleared only after its destructor
        // has run.
        m_pApp.reset();
        g_pTessel = nullptr;
    }

    // Declared before m_pApp because the application is built on this directory's path, and
    // members are destroyed in reverse order.
    TempDir m_dir;
    std::unique_ptr<CTestTessel> m_pApp;
};

TEST_F(TesselVirtualsTest, ExtensionToResType)
{
    // The look-up ignores case ("Tis" gives 1003) but needs the whole extension without its dot:
    // ".bam" and "bamx" both give 0, as do an empty string and an unlisted extension such as
    // "itm".
    const struct {
        const char* szExtension;
        WORD nType;
    } cases[] = {
        { "bam", 1000 },
        { "Tis", 1003 },
        { "bah", 1100 },
        { "BMP", 1 },
        { "mos", 1004 },
        { "wav", 4 },
        { "wfx", 5 },
        { "plt", 6 },
        { "itm", 0 },
        { "", 0 },
        { ".bam", 0 },
        { "bamx", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szExtension);
        EXPECT_EQ(m_pApp->CTessel::ExtensionToResType(c.szExtension), c.nType);
    }
}

TEST_F(TesselVirtualsTest, ResTypeToExtension)
{
    // Names come back in upper case, and a type outside the table becomes "RES". The two tables
    // are therefore not inverse for unlisted values: "itm" gives type 0, and type 0 gives "RES".
    const struct {
        WORD nType;
        const char* szExtension;
    } cases[] = {
        { 1, "BMP" },
        { 4, "WAV" },
        { 5, "WFX" },
        { 6, "PLT" },
        { 1000, "BAM" },
        { 1003, "TIS" },
        { 1004, "MOS" },
        { 1100, "BAH" },
        { 0, "RES" },
        { 2, "RES" },
        { 1001, "RES" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nType);
        // Starts non-empty, so the comparison also shows that the old text is replaced, not kept
        // or appended to.
        CString sExtension("x");
        m_pApp->CTessel::ResTypeToExtension(c.nType, sExtension);
        EXPECT_STREQ(sExtension, c.szExtension);
    }
}

TEST_F(TesselVirtualsTest, BaseAnswers)
{
    CTessel& base = *m_pApp;
    // The calls run while the array is being filled, so all the answers are collected before the
    // first one is checked. The casts bring signed and BOOL answers into the common UINT column.
    // The exit style 0x24 is MB_YESNO (0x4) with MB_ICONQUESTION (0x20).
    const struct {
        const char* szName;
        UINT nAnswer;
        UINT nExpected;
    } ids[] = {
        { "GetWindowsModeErrorId", base.CTessel::GetWindowsModeErrorId(), 0 },
        { "GetOpenGLDllErrorId", base.CTessel::GetOpenGLDllErrorId(), 0 },
        { "GetExclusiveModeErrorId", base.CTessel::GetExclusiveModeErrorId(), 0 },
        { "GetChoosePixelFormatErrorId", base.CTessel::GetChoosePixelFormatErrorId(), 0 },
        { "GetSetPixelFormatErrorId", base.CTessel::GetSetPixelFormatErrorId(), 0 },
        { "GetResolutionErrorId", base.CTessel::GetResolutionErrorId(), 0 },
        { "GetBitDepthErrorId", base.CTessel::GetBitDepthErrorId(), 0 },
        { "Get3dBitDepthErrorId", base.CTessel::Get3dBitDepthErrorId(), 0 },
        { "Get3dWindowsFontErrorId", base.CTessel::Get3dWindowsFontErrorId(), 0 },
        { "GetNumSoundChannels", base.CTessel::GetNumSoundChannels(), 16 },
        { "GetExitMessageStyle", base.CTessel::GetExitMessageStyle(), 0x24 },
        { "IsPriorityMessage", static_cast<UINT>(base.CTessel::IsPriorityMessage(nullptr, 0)), 0 },
        { "IsWindowsFont", static_cast<UINT>(base.CTessel::IsWindowsFont()), 0 },
        { "GetMatchmakingPort", base.CTessel::GetMatchmakingPort(), 0 },
        { "GetNetworkPort", base.CTessel::GetNetworkPort(), 0 },
        { "GetSoundAttenuation", static_cast<UINT>(base.CTessel::GetSoundAttenuation()), 0 },
        { "CheckSoundEnvironment", static_cast<UINT>(base.CTessel::CheckSoundEnvironment(3)), 0 },
        { "GetSoundEnvironment", static_cast<UINT>(base.CTessel::GetSoundEnvironment()), 0 },
        { "QuerySoundChannelFlag", base.CTessel::QuerySoundChannelFlag(), 0 },
        { "OnMatchmakingQuery", base.CTessel::OnMatchmakingQuery(0, nullptr, nullptr), 0 },
    };
    for (const auto& c : ids) {
        SCOPED_TRACE(c.szName);
        EXPECT_EQ(c.nAnswer, c.nExpected);
    }

    EXPECT_STREQ(base.CTessel::GetIniFileName(), "Tessel.ini");
    EXPECT_STREQ(base.CTessel::GetKeyFileName(), "Tessel.key");
    EXPECT_STREQ(base.CTessel::GetLogFileName(), "Tessel.log");
    EXPECT_STREQ(base.CTessel::GetErrFileName(), "Tessel.err");

    CString sName("x");
    base.CTessel::GetAppName(sName);
    EXPECT_STREQ(sName, "Scrn");
    EXPECT_TRUE(base.CTessel::GetIconName().IsEmpty());
    CString sText("x");
    base.CTessel::GetExitMessageText(sText);
    EXPECT_TRUE(sText.IsEmpty());
    // Three different non-empty starting values show that every output is emptied by the call
    // itself.
    CString s1("a"), s2("b"), s3("c");
    base.CTessel::GetDiscPromptTexts(s1, s2, s3);
    EXPECT_TRUE(s1.IsEmpty() && s2.IsEmpty() && s3.IsEmpty());
}

TEST_F(TesselVirtualsTest, LoadBitsPerPixelReadsTheIni)
{
    // No ini file has been written yet, so this is the default. The second call finds 24 in the
    // file written in between, which shows that the value is read again on each call and not kept
    // from the first.
    EXPECT_EQ(m_pApp->LoadBitsPerPixel(), 16u);
    ASSERT_TRUE(CTestIni().Set("Program Options", "BitsPerPixel", 24).Write(m_dir / "Tessel.ini"));
    EXPECT_EQ(m_pApp->LoadBitsPerPixel(), 24u);
}

TEST_F(TesselVirtualsTest, ToggleFullScreenInvertsAndCopiesTheState)
{
    // Both flags start at 1 and go to 0 and back to 1. The answer is the new state, and
    // m_bNextFullScreen has to end up equal to m_bFullScreen after each call.
    m_pApp->m_bFullScreen = 1;
    m_pApp->m_bNextFullScreen = 1;
    EXPECT_EQ(m_pApp->ToggleFullScreen(FALSE), 0);
    EXPECT_EQ(m_pApp->m_bFullScreen, 0);
    EXPECT_EQ(m_pApp->m_bNextFullScreen, 0);
    EXPECT_EQ(m_pApp->ToggleFullScreen(TRUE), 1);
    EXPECT_EQ(m_pApp->m_bFullScreen, 1);
    EXPECT_EQ(m_pApp->m_bNextFullScreen, 1);
}

TEST_F(TesselVirtualsTest, TheTestApplicationsAnswers)
{
    // An unqualified call reaches the override, which answers 6 where the base body answers 0. The
    // last check loads string 6 and so ties that id to the text the test application declares for
    // it.
    EXPECT_EQ(m_pApp->GetWindowsModeErrorId(), 6u);
    CString sText;
    m_pApp->GetExitMessageText(sText);
    EXPECT_STREQ(sText, "Quit?");
    EXPECT_STREQ(CTessel::LoadStringText(NULL, 6), CTestTessel::WINDOWS_MODE_ERROR_TEXT);
}

} // namespace
