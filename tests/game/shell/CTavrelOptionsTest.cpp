// The [Program Options] of the application object: the constructor's reads and the decisions
// that follow from them, LoadProgramOptions with its ranges, the writers, and the line on
// standard error for each value the game replaced.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CEngine.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "CUIControlTextDisplay.h"
#include "CVidMode.h"
#include "ShellFixture.h"
#include "TsLog.h"
#include "win32/Resources.h"
#include "win32/Ini.h"
#include "win32/MessageBox.h"
#include "win32/TestHooks.h"
#include "win32/User.h"

namespace {

// Drives the application object through its ini options and compares members, globals, message
// boxes, standard error and the bytes of the file with what each option should give. The usual
// path is to fill the ini table, call Build to run the constructor, then Load to run
// LoadProgramOptions, which needs the game object and world screen that Build attaches. Tests of
// the writers replace the file's text after Build, so that what they read back comes from the save
// and not from the setup. The fixture owns the attached objects, and Detach must take them from
// the application before either side is destroyed. Several options land in globals, which outlive
// the application and carry over from one Build to the next.
const char* const PRODUCT = "Tavrelgard II - Embervale - Ashcrown";
// SetUp installs this text as string table entry 11 and the next as entry 12. The tests then
// expect them in the message box, which shows that the right entry was looked up.
const char* const TEXT_11
    = "Can not run 3d when desktop bit depth is less than 16 bit (65536 colors), running 2d instead.";
const char* const TEXT_12 = "Window's fonts do not work with 3d, running 2d instead.";

// Holds copies of the strings, so a record stays valid after the message box call has returned.
struct Box {
    std::string sCaption;
    std::string sText;
    UINT uType;
};

// pContext is the fixture's m_aBoxes, given when the hook is set. IDOK answers the box at once, so
// no test waits for a user.
int RecordBox(void* pContext, LPCSTR lpCaption, LPCSTR lpText, UINT uType)
{
    static_cast<std::vector<Box>*>(pContext)->push_back({ lpCaption, lpText, uType });
    return IDOK;
}

// The application with its volume hook recorded: the volumes as they stood at each call.
class CVolumeRecordingTessel : public CTavrelTessel {
public:
    void ApplyVolumeSettings() override
    {
        // Copies the values at the moment of the call, so a call made before all volumes were read
        // would show the older ones. The order is movie, music, voices, ambients, effects. The
        // base version is not called.
        const CGameOptions& o = m_pObjectGame->GetOptions();
        m_aCalls.push_back({ static_cast<LONG>(o.m_soundMovieVolume), static_cast<LONG>(o.m_soundMusicVolume),
            static_cast<LONG>(o.m_soundDialogVolume), static_cast<LONG>(o.m_soundAmbientVolume),
            static_cast<LONG>(o.m_soundFXVolume) });
    }
    std::vector<std::vector<LONG>> m_aCalls;
};

// A game folder with the display hooks of a 1024 x 768 desktop at 32 bits, message boxes and
// standard error recorded; each application built gets a new game object and world screen of
// the test's own.
class TavrelOptionsTest : public ::testing::Test, public ShellFixture {
protected:
    void SetUp() override
    {
        // Window positions in the tables follow from this desktop: (1024 - 800) / 2 = 112 and (768
        // - 600) / 2 = 84 for the default size, 192 and 144 for 640 x 480.
        PlHookSystemMetric(SM_CXFULLSCREEN, 1024);
        PlHookSystemMetric(SM_CYFULLSCREEN, 768);
        PlHookDesktopBitsPerPixel(32);
        PlSetMessageBoxHook(RecordBox, &m_aBoxes);
        PlSetStringTableEntry(11, TEXT_11);
        PlSetStringTableEntry(12, TEXT_12);
        g_sProductName = PRODUCT;
        g_bSpriteMirror = 0;
        CUIControlTextDisplay::STRING_BUFFER = 256;
    }
    void TearDown() override
    {
        // Must come before Destroy: the application would otherwise delete the game object and
        // world screen that the unique_ptrs below also own.
        Detach();
        Destroy();
        CUIControlTextDisplay::STRING_BUFFER = 256;
        // The hook holds a pointer to m_aBoxes, so it has to go before the fixture does.
        PlSetMessageBoxHook(nullptr, nullptr);
        PlSetStringTableEntry(11, nullptr);
        PlSetStringTableEntry(12, nullptr);
    }

    CTavrelTessel* MakeApp() override { return new CVolumeRecordingTessel(); }
    // The downcast holds only because MakeApp creates this very class; the two must change
    // together.
    CVolumeRecordingTessel& Recording() { return static_cast<CVolumeRecordingTessel&>(App()); }

    // Builds the application from the ini table; standard error meanwhile is kept in m_sStderr.
    CTavrelTessel& Build()
    {
        // Assigning m_pGame and m_pWorld below frees the previous objects, so the previous
        // application has to let go of them first.
        Detach();
        testing::internal::CaptureStderr();
        CTavrelTessel& app = Construct();
        m_sStderr = testing::internal::GetCapturedStderr();
        // Made after Construct, so the constructor runs without them. Whatever needs the game
        // options has to wait until Build returns.
        m_pGame = std::make_unique<COmnGame>();
        m_pWorld = std::make_unique<CScreenWorld>();
        app.m_pObjectGame = m_pGame.get();
        app.m_pEngineWorld = m_pWorld.get();
        m_pBuilt = &app;
        return app;
    }
    // The game object and world screen are the test's: the application must not delete them.
    void Detach()
    {
        // Clearing m_pBuilt makes a second call do nothing, so TearDown may follow a test that has
        // already detached. The objects themselves live on in m_pGame and m_pWorld.
        if (m_pBuilt != nullptr) {
            m_pBuilt->m_pObjectGame = nullptr;
            m_pBuilt->m_pEngineWorld = nullptr;
            m_pBuilt = nullptr;
        }
    }
    // Valid only after Build, which creates m_pGame.
    const CGameOptions& Options() const { return m_pGame->GetOptions(); }
    // LoadProgramOptions, with standard error kept in m_sStderr.
    void Load()
    {
        // Overwrites what Build captured, so a test interested in the constructor's messages must
        // look at m_sStderr before calling this.
        testing::internal::CaptureStderr();
        App().LoadProgramOptions();
        m_sStderr = testing::internal::GetCapturedStderr();
    }

    std::string IniText() const
    {
        // Binary mode keeps the \r\n pairs as they are in the file, which the exact comparisons
        // rely on.
        std::ifstream file(Folder() / "Tavrel.ini", std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    void WriteIniText(const std::string& sText) const
    {
        // Truncates: the whole file becomes sText, and keys set earlier through the table are gone
        // from it. An application already built keeps the options it has read.
        std::ofstream file(Folder() / "Tavrel.ini", std::ios::binary | std::ios::trunc);
        file << sText;
    }
    std::string Key(const char* szKey, const char* szSection = "Program Options") const
    {
        char szValue[256];
        // The default tells a missing key from an empty one: after a save, "Font Name=" reads as
        // an empty string, while a key that was not written reads as <absent>.
        GetPrivateProfileString(szSection, szKey, "<absent>", szValue, sizeof(szValue), ".\\Tavrel.ini");
        return szValue;
    }
    static int Lines(const std::string& s)
    {
        int n = 0;
        for (char c : s) {
            n += c == '\n' ? 1 : 0;
        }
        return n;
    }

    std::vector<Box> m_aBoxes;
    // Text from the latest Build or Load only; each replaces it.
    std::string m_sStderr;
    std::unique_ptr<COmnGame> m_pGame;
    std::unique_ptr<CScreenWorld> m_pWorld;
    // Not owning. Set while the application points at m_pGame and m_pWorld, null once Detach has
    // cleared those pointers.
    CTavrelTessel* m_pBuilt = nullptr;
};

TEST_F(TavrelOptionsTest, ConstructionFollowsTheFirstGroup)
{
    struct Case {
        std::vector<std::pair<const char*, const char*>> keys;
        int nDesktopBits;
        WORD nWidth;
        BYTE bFullScreen;
        BOOL bForced; // full-screen-only
        INT nWindowX, nWindowY;
        DWORD nRefresh;
        BOOL bDropCapitals;
        const char* szBoxText; // nullptr: no box
        // Last and with a default, so only the rows that expect 3D need to name it.
        BOOL b3d = FALSE; // the display runs on OpenGL
    };
    // Full screen is forced when the requested width reaches the desktop's 1024, or when 3D is
    // requested on a desktop that is not 16 bits deep: the same keys give forced full screen at 32
    // bits and a window at 16. A font name turns 3D down with TEXT_12, a desktop of 8 bits with
    // TEXT_11. Either a font name or double-byte support switches drop capitals off. A window
    // position given in the file is kept even when negative.
    const Case cases[] = {
        { {}, 32, 800, 1, FALSE, 112, 84, 60, TRUE, nullptr },
        { { { "Resolution", "799" }, { "Full Screen", "0" } }, 32, 640, 0, FALSE, 192, 144, 60, TRUE,
            nullptr },
        // 1152 reaches the desktop's width before the layout makes it 640.
        { { { "Resolution", "1152" }, { "Full Screen", "0" } }, 32, 640, 1, TRUE, 192, 144, 60, TRUE,
            nullptr },
        { { { "Resolution", "1024" }, { "Full Screen", "0" } }, 32, 1024, 1, TRUE, 0, 0, 60, TRUE, nullptr },
        { { { "Display Frequency", "59" } }, 32, 800, 1, FALSE, 112, 84, 60, TRUE, nullptr },
        { { { "Display Frequency", "0" } }, 32, 800, 1, FALSE, 112, 84, 60, TRUE, nullptr },
        { { { "Display Frequency", "75" } }, 32, 800, 1, FALSE, 112, 84, 75, TRUE, nullptr },
        { { { "Font Name", "Sans" }, { "3D Acceleration", "1" } }, 32, 800, 1, FALSE, 112, 84, 60, FALSE,
            TEXT_12 },
        { { { "Font Name", "Sans" } }, 32, 800, 1, FALSE, 112, 84, 60, FALSE, nullptr },
        { { { "Double Byte Character Support", "1" } }, 32, 800, 1, FALSE, 112, 84, 60, FALSE, nullptr },
        { { { "3D Acceleration", "1" }, { "Full Screen", "0" } }, 8, 800, 1, TRUE, 112, 84, 60, TRUE,
            TEXT_11 },
        { { { "3D Acceleration", "1" }, { "16Bit Textures", "1" }, { "Full Screen", "0" } }, 32, 800, 1, TRUE,
            112, 84, 60, TRUE, nullptr, TRUE },
        { { { "3D Acceleration", "1" }, { "16Bit Textures", "1" }, { "Full Screen", "0" } }, 16, 800, 0,
            FALSE, 112, 84, 60, TRUE, nullptr, TRUE },
        { { { "Screen Position X", "-40" }, { "Screen Position Y", "7" } }, 32, 800, 1, FALSE, -40, 7, 60,
            TRUE, nullptr },
    };
    for (const Case& c : cases) {
        std::string sTrace;
        for (const auto& key : c.keys) {
            sTrace += std::string(key.first) + "=" + key.second + " ";
        }
        // The depth is part of the trace because two rows have identical keys and differ only in
        // it.
        SCOPED_TRACE(sTrace + "depth " + std::to_string(c.nDesktopBits));
        // Starts from an empty table; otherwise the keys of earlier rows would still be set.
        Ini() = CTestIni();
        for (const auto& key : c.keys) {
            Ini().Set("Program Options", key.first, key.second);
        }
        // Has to be in place before Build, since the constructor decides on 3D and full screen.
        PlHookDesktopBitsPerPixel(c.nDesktopBits);
        m_aBoxes.clear();
        CTavrelTessel& app = Build();

        EXPECT_EQ(CVidMode::SCREENWIDTH, c.nWidth);
        EXPECT_EQ(app.m_bFullScreen, c.bFullScreen);
        EXPECT_EQ(app.m_bNextFullScreen, c.bFullScreen);
        EXPECT_EQ(app.m_bForceFullScreen, c.bForced);
        // At 1024 the window position is not compared, so the 0, 0 in that row states no
        // expectation.
        if (c.nWidth != 1024) {
            EXPECT_EQ(app.m_nWindowX, c.nWindowX);
            EXPECT_EQ(app.m_nWindowY, c.nWindowY);
        }
        EXPECT_EQ(CVidMode::REFRESH_LIMIT, c.nRefresh);
        EXPECT_EQ(app.m_bDropCapitals, c.bDropCapitals);
        EXPECT_EQ(app.cVideo.Is3dAccelerated(), c.b3d);
        if (c.szBoxText == nullptr) {
            EXPECT_TRUE(m_aBoxes.empty());
        } else {
            // Fatal on purpose: with no box recorded, m_aBoxes[0] would read past the end. It also
            // ends the test, leaving later rows unrun.
            ASSERT_EQ(m_aBoxes.size(), 1u);
            EXPECT_EQ(m_aBoxes[0].sText, c.szBoxText);
            EXPECT_EQ(m_aBoxes[0].sCaption, PRODUCT);
            EXPECT_EQ(m_aBoxes[0].uType, MB_OK);
        }
    }
}

TEST_F(TavrelOptionsTest, ConstructionSetsTheFontDoubleByteAndRemainingSwitches)
{
    Ini().Set("Program Options", "Font Name", "Sans");
    // Each Build makes a new application, so a reference such as this one is used only until the
    // next Build.
    CTavrelTessel& fontApp = Build();
    EXPECT_TRUE(fontApp.IsWindowsFont());
    EXPECT_STREQ(fontApp.GetFontName(), "Sans");
    // A face name keeps at most 128 characters.
    Ini().Set("Program Options", "Font Name", std::string(200, 'f'));
    EXPECT_STREQ(Build().GetFontName(), std::string(128, 'f').c_str());

    // Removes the font name. What follows then shows that double-byte support turns on the input
    // method by itself but does not select a Windows font.
    Ini() = CTestIni();
    Ini().Set("Program Options", "Double Byte Character Support", 1);
    CTavrelTessel& dbcsApp = Build();
    EXPECT_TRUE(dbcsApp.m_bDBCSEnabled);
    EXPECT_TRUE(dbcsApp.m_bIMEEnabled);
    EXPECT_FALSE(dbcsApp.IsWindowsFont());

    Ini() = CTestIni();
    Ini().Set("Program Options", "Strref On", 1);
    Ini().Set("Program Options", "Logging On", 1);
    Ini().Set("Program Options", "Force Local IP", 1);
    // Zero, unlike its neighbours, because this switch is on by default; each key here is set
    // against its default so that a key not read would be noticed.
    Ini().Set("Program Options", "Use Mirror FX", 0);
    Ini().Set("Program Options", "SoftBlt", 1);
    Ini().Set("Program Options", "SoftMirrorBlt", 1);
    CTavrelTessel& app = Build();
    EXPECT_EQ(g_bStrrefOn, 1);
    EXPECT_EQ(g_bLoggingOn, 1);
    EXPECT_EQ(g_bForceLocalIP, 1);
    EXPECT_FALSE(app.m_bUseMirrorFX);
    EXPECT_EQ(app.cVideo.cSoftBlt.m_bSoftBlt, 1);
    EXPECT_EQ(app.cVideo.cSoftBlt.m_bSoftMirrorBlt, 1);
    EXPECT_EQ(app.cVideo.cSoftBlt.m_bSoftBltFast, 0);
    EXPECT_EQ(app.cVideo.cSoftBlt.m_bReinitialize, 0);
    // Globals, not members of the application, so they would stay on for whatever runs next.
    g_bLoggingOn = 0;
    g_bStrrefOn = 0;
    g_bForceLocalIP = 0;

    // Every default in place: nothing on standard error.
    Ini() = CTestIni();
    CTavrelTessel& plain = Build();
    EXPECT_EQ(m_sStderr, "");
    EXPECT_TRUE(plain.m_bUseMirrorFX);
    EXPECT_EQ(g_bStrrefOn, 0);
}

TEST_F(TavrelOptionsTest, LoadProgramOptionsKeepsEachValueInItsRange)
{
    struct Case {
        const char* szKey;
        const char* szValue;
        LONG nExpected;
        bool bReplaced;
    };
    // Maps a key to the place where its value ends up: the game options, a static, video mode 0 or
    // the application. It looks these up on each call, as Build replaces both the application and
    // the game object.
    auto value = [this](const char* szKey) -> LONG {
        CTavrelTessel& app = App();
        const CGameOptions& o = Options();
        const std::string sKey = szKey;
        if (sKey == "Tooltips") {
            return o.m_toolTips;
        }
        if (sKey == "Volume Movie") {
            return o.m_soundMovieVolume;
        }
        if (sKey == "Volume Music") {
            return o.m_soundMusicVolume;
        }
        if (sKey == "Volume Voices") {
            return o.m_soundDialogVolume;
        }
        if (sKey == "Volume Ambients") {
            return o.m_soundAmbientVolume;
        }
        if (sKey == "Volume SFX") {
            return o.m_soundFXVolume;
        }
        if (sKey == "String Buffer") {
            return CUIControlTextDisplay::STRING_BUFFER;
        }
        if (sKey == "Gamma Correction") {
            return app.cVideo.GetVideoMode(0)->m_nGammaCorrection;
        }
        if (sKey == "Brightness Correction") {
            return app.cVideo.GetVideoMode(0)->m_nBrightnessCorrection;
        }
        if (sKey == "SR Curve Radius") {
            return app.m_nSRCurveRadius;
        }
        // A key added to the table without a branch here fails by name; the returned number
        // matches no expected value in the table.
        ADD_FAILURE() << "no reader for " << szKey;
        return -12345;
    };
    // Values on both sides of each limit. A value out of range is replaced by a fixed one, not
    // moved to the nearest limit: Gamma Correction 6 becomes 0, not 5, and SR Curve Radius -1
    // becomes 2048, not 0. Nor is the replacement always the default, since an absent radius gives
    // 768. Tooltips accepts the largest LONG although 150 is replaced.
    std::vector<Case> cases = {
        { "Tooltips", "150", 60, true },
        { "Tooltips", "99", 99, false },
        { "Tooltips", "2147483647", 2147483647, false },
        { "Tooltips", "-1", 60, true },
        { "Tooltips", "0", 0, false },
        { "String Buffer", "0", 256, true },
        { "String Buffer", "40000", 256, true },
        { "String Buffer", "32767", 32767, false },
        { "String Buffer", "1", 1, false },
        { "Gamma Correction", "6", 0, true },
        { "Gamma Correction", "5", 5, false },
        { "Brightness Correction", "41", 0, true },
        { "Brightness Correction", "40", 40, false },
        { "SR Curve Radius", "3000", 2048, true },
        { "SR Curve Radius", "-1", 2048, true },
        { "SR Curve Radius", "2048", 2048, false },
        { "SR Curve Radius", "100", 100, false },
    };
    // Too low and too high both give 100, so -5 ends at full volume and not at silence. For Volume
    // Music this differs from an absent key, which gives 80.
    for (const char* szVolume :
        { "Volume Movie", "Volume Music", "Volume Voices", "Volume Ambients", "Volume SFX" }) {
        cases.push_back({ szVolume, "250", 100, true });
        cases.push_back({ szVolume, "-5", 100, true });
        cases.push_back({ szVolume, "100", 100, false });
        cases.push_back({ szVolume, "0", 0, false });
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.szKey) + "=" + c.szValue);
        Ini() = CTestIni();
        Ini().Set("Program Options", c.szKey, c.szValue);
        Build();
        // Load captures afresh, so the comparison below covers only the lines LoadProgramOptions
        // wrote.
        Load();
        EXPECT_EQ(value(c.szKey), c.nExpected);
        if (c.bReplaced) {
            // Compares the whole text, so exactly one line is allowed, for example "Tavrel.ini:
            // [Program Options] Tooltips=150 is out of range; 60 is used".
            EXPECT_EQ(m_sStderr,
                std::string("Tavrel.ini: [Program Options] ") + c.szKey + "=" + c.szValue
                    + " is out of range; " + std::to_string(c.nExpected) + " is used\n");
        } else {
            EXPECT_EQ(m_sStderr, "");
        }
    }
}

TEST_F(TavrelOptionsTest, ConstructionNamesEachReplacedValueOnStandardError)
{
    Ini().Set("Program Options", "Resolution", 1152);
    Ini().Set("Program Options", "Display Frequency", 59);
    Build();
    // The frequency comes first although Resolution was set first: the lines follow the
    // constructor's own order, not that of the file.
    EXPECT_EQ(m_sStderr,
        "Tavrel.ini: [Program Options] Display Frequency=59 is out of range; 60 is used\n"
        "Tavrel.ini: [Program Options] Resolution=1152 is out of range; 640 is used\n");
    // The file itself is left as it was.
    EXPECT_EQ(Key("Resolution"), "1152");

    Ini() = CTestIni();
    Ini().Set("Program Options", "Resolution", 640);
    Ini().Set("Program Options", "Display Frequency", 85);
    Build();
    EXPECT_EQ(m_sStderr, "");
}

TEST_F(TavrelOptionsTest, LoadProgramOptionsSetsTheSwitchesAndAppliesTheVolumesOnce)
{
    // Nearly every key is set against its default, so that a switch left unread keeps a value the
    // checks reject.
    Ini().Set("Program Options", "Debug Mode", 1);
    Ini().Set("Program Options", "Over Confirm Everything", 0);
    Ini().Set("Program Options", "Disable Movies", 1);
    Ini().Set("Program Options", "Disable Brighten", 1);
    Ini().Set("Program Options", "Force 50 Percent Transparent", 1);
    Ini().Set("Program Options", "Translucent Shadows", 0);
    Ini().Set("Program Options", "Backwards Compatible 3d", 1);
    Ini().Set("Program Options", "First Frame Outline", 1);
    Ini().Set("Program Options", "Alternate SR Curve", 1);
    Ini().Set("Program Options", "Volume Music", 33);
    Ini().Set("Program Options", "Volume SFX", 250);
    CTavrelTessel& app = Build();
    // With the list empty at this point, the single entry expected further down must come from
    // Load.
    EXPECT_TRUE(Recording().m_aCalls.empty());
    Load();

    const CGameOptions& o = Options();
    EXPECT_EQ(o.m_bDebugMode, 1);
    // Debug mode has two homes, the game options and the world screen, and Load must set both.
    // Translucent shadows are likewise held in the options and in a global.
    EXPECT_TRUE(m_pWorld->m_bDebugMode);
    EXPECT_EQ(app.m_bConfirmQuestions, 0);
    EXPECT_TRUE(app.m_bDisableMovies);
    EXPECT_TRUE(g_bDisableBrighten);
    EXPECT_TRUE(g_bForce50PercentTransparent);
    EXPECT_EQ(o.m_graphicsTranslucentShadows, 0);
    EXPECT_FALSE(g_bTranslucentShadows);
    EXPECT_TRUE(app.cVideo.m_bBackwardsCompatible3d);
    EXPECT_TRUE(g_bFirstFrameOutline);
    EXPECT_TRUE(app.m_bAlternateSRCurve);
    // No radius was given: turning the alternate curve on leaves the default of 768 alone.
    EXPECT_EQ(app.m_nSRCurveRadius, 768);
    // Once, after all five volumes were read.
    EXPECT_EQ(Recording().m_aCalls, (std::vector<std::vector<LONG>> { { 100, 33, 100, 100, 100 } }));

    // The defaults of an empty file.
    Ini() = CTestIni();
    CTavrelTessel& plain = Build();
    // The first half left several of these globals set. Finding them clear now shows that an
    // absent key writes its default and does not just leave the old value.
    Load();
    const CGameOptions& d = Options();
    EXPECT_EQ(d.m_bDebugMode, 0);
    EXPECT_FALSE(m_pWorld->m_bDebugMode);
    EXPECT_EQ(plain.m_bConfirmQuestions, 1);
    EXPECT_FALSE(plain.m_bDisableMovies);
    EXPECT_FALSE(g_bDisableBrighten);
    EXPECT_FALSE(g_bForce50PercentTransparent);
    EXPECT_TRUE(g_bTranslucentShadows);
    EXPECT_FALSE(g_bFirstFrameOutline);
    EXPECT_EQ(d.m_toolTips, 60);
    EXPECT_EQ(CUIControlTextDisplay::STRING_BUFFER, 256);
    EXPECT_EQ(plain.m_nSRCurveRadius, 768);
    // The list belongs to the application, so the new one starts empty and again holds a single
    // call.
    EXPECT_EQ(Recording().m_aCalls, (std::vector<std::vector<LONG>> { { 100, 80, 100, 100, 100 } }));
    EXPECT_EQ(m_sStderr, "");
}

TEST_F(TavrelOptionsTest, SpriteMirrorDefaultsToTheValueInitLeft)
{
    // Init sets 1 when memory is low; an absent key keeps it, a present one decides.
    Build();
    // Takes the part of Init, which does not run here. It has to stand between Build and Load,
    // because Load is what reads the key with this value as its default.
    g_bSpriteMirror = 1;
    Load();
    EXPECT_EQ(g_bSpriteMirror, 1);

    // The opposite of the value left in the global, so a result of 0 can only come from the key.
    Ini().Set("Program Options", "Sprite Mirror", 0);
    Build();
    g_bSpriteMirror = 1;
    Load();
    EXPECT_EQ(g_bSpriteMirror, 0);

    Ini() = CTestIni();
    Build();
    g_bSpriteMirror = 0;
    Load();
    EXPECT_EQ(g_bSpriteMirror, 0);
}

// An engine whose display mode is the video object's mode 0, made the active screen.
class CActiveScreen {
public:
    explicit CActiveScreen(CTavrelTessel& app)
        : m_app(app)
    {
        // Video mode 0 is also where the gamma and brightness corrections are read back in the
        // range test.
        m_engine.pVidMode = app.cVideo.GetVideoMode(0);
        app.m_pActiveEngine = &m_engine;
    }
    // m_engine is about to be destroyed, so the application must not keep pointing at it. An
    // object of this class therefore has to end before the application does.
    ~CActiveScreen() { m_app.m_pActiveEngine = nullptr; }

private:
    CTavrelTessel& m_app;
    CEngine m_engine;
};

TEST_F(TavrelOptionsTest, SaveProgramOptionsWritesEveryKeyInItsOrder)
{
    CTavrelTessel& app = Build();
    // Fills the game options from an empty file, which gives the 60, 80 and 100 values expected
    // below.
    Load();
    app.cVideo.SetCurrentBitsPerPixel(16, FALSE);
    // Without an active screen the two correction keys would not be written. It is destroyed at
    // the end of the test body, before TearDown destroys the application.
    CActiveScreen screen(app);
    // Emptied so that each key found afterwards was written by the save, and in the order it was
    // written.
    WriteIniText("");
    app.SaveProgramOptions();
    // Default construction is full screen, so no Screen Position keys appear. Full Screen itself
    // is not among the saved keys; ToggleFullScreen writes it. An empty font name is still
    // written, as a key with no value.
    EXPECT_EQ(IniText(),
        "[Program Options]\r\n"
        "BitsPerPixel=16\r\n"
        "Font Name=\r\n"
        "Double Byte Character Support=0\r\n"
        "Drop Capitals=1\r\n"
        "3D Acceleration=0\r\n"
        "16Bit Textures=0\r\n"
        "Display Frequency=60\r\n"
        "Resolution=800\r\n"
        "Maximum Frame Rate=30\r\n"
        "Path Search Nodes=32000\r\n"
        "Tooltips=60\r\n"
        "Translucent Shadows=1\r\n"
        "Sprite Mirror=0\r\n"
        "Gamma Correction=0\r\n"
        "Brightness Correction=0\r\n"
        "Backwards Compatible 3d=0\r\n"
        "Volume Movie=100\r\n"
        "Volume Music=80\r\n"
        "Volume Voices=100\r\n"
        "Volume Ambients=100\r\n"
        "Volume SFX=100\r\n"
        "SoftSrcKeyBltFast=0\r\n"
        "SoftBltFast=0\r\n"
        "SoftSrcKeyBlt=0\r\n"
        "SoftBlt=0\r\n"
        "SoftMirrorBlt=0\r\n");
}

TEST_F(TavrelOptionsTest, SaveProgramOptionsKeepsWhatItDoesNotOwn)
{
    // Holds lines the save must not disturb: comments, sections before and after its own, and keys
    // that are written only under certain conditions.
    const std::string sBefore = "; the player's notes\r\n"
                                "[Game Options]\r\n"
                                "Difficulty Level=3\r\n"
                                "[Program Options]\r\n"
                                "Resolution=1152\r\n"
                                "BitsPerPixel=32\r\n"
                                "Screen Position X=5\r\n"
                                "Screen Position Y=6\r\n"
                                "Gamma Correction=3\r\n"
                                "Brightness Correction=20\r\n"
                                "3D Acceleration=1\r\n"
                                "Font Name=Sans\r\n"
                                "; tuned by hand\r\n"
                                "[Keymap]\r\n"
                                "Pause=32\r\n";
    // These reach the constructor, which settles on width 640 and turns 3D down because of the
    // font. The file is replaced only afterwards, so the save works from that state.
    Ini().Set("Program Options", "Resolution", 1152);
    Ini().Set("Program Options", "3D Acceleration", 1);
    Ini().Set("Program Options", "Font Name", "Sans");
    CTavrelTessel& app = Build();
    WriteIniText(sBefore);

    // In a window at (37, 41), no screen active yet: the position is written, the depth and the
    // two corrections stay as they are; the width in use and the 3D request go back.
    app.m_bFullScreen = 0;
    app.m_nWindowX = 37;
    app.m_nWindowY = 41;
    // Differs from the 32 in the file, so a depth written while in a window would be noticed.
    app.cVideo.SetCurrentBitsPerPixel(16, FALSE);
    app.SaveProgramOptions();
    EXPECT_EQ(Key("Screen Position X"), "37");
    EXPECT_EQ(Key("Screen Position Y"), "41");
    EXPECT_EQ(Key("BitsPerPixel"), "32");
    EXPECT_EQ(Key("Resolution"), "640");
    EXPECT_EQ(Key("Gamma Correction"), "3");
    EXPECT_EQ(Key("Brightness Correction"), "20");
    EXPECT_EQ(Key("3D Acceleration"), "1");
    EXPECT_EQ(Key("Font Name"), "Sans");
    const std::string sAfter = IniText();
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the file begins with this text.
    EXPECT_EQ(sAfter.rfind(
                  "; the player's notes\r\n[Game Options]\r\nDifficulty Level=3\r\n[Program Options]\r\n", 0),
        0u);
    // The save adds keys the section lacked, Tooltips among them. They must go above the trailing
    // comment and not between it and [Keymap].
    EXPECT_NE(sAfter.find("; tuned by hand\r\n[Keymap]\r\nPause=32\r\n"), std::string::npos);

    // Full screen at 24 bits: the depth is written, the position keys stay.
    app.m_bFullScreen = 1;
    // Moved away from the 37 in the file, so that a position written in full screen would show.
    app.m_nWindowX = 300;
    app.cVideo.SetCurrentBitsPerPixel(24, FALSE);
    app.SaveProgramOptions();
    EXPECT_EQ(Key("BitsPerPixel"), "24");
    EXPECT_EQ(Key("Screen Position X"), "37");

    // Without a game object the game options' keys keep the player's values.
    WriteIniText("[Program Options]\r\nVolume Music=12\r\nTooltips=7\r\n");
    Detach();
    app.SaveProgramOptions();
    EXPECT_EQ(Key("Volume Music"), "12");
    EXPECT_EQ(Key("Tooltips"), "7");
    // Keys that depend on the game object are not created either, while Resolution, which doesn't,
    // is still saved.
    EXPECT_EQ(Key("Translucent Shadows"), "<absent>");
    EXPECT_EQ(Key("Volume SFX"), "<absent>");
    EXPECT_EQ(Key("Resolution"), "640");
}

TEST_F(TavrelOptionsTest, WritersOfSingleKeys)
{
    CTavrelTessel& app = Build();
    // 8 and 15 are not depths the writer stores; both come out as 16.
    for (auto [nBits, szWritten] : std::vector<std::pair<WORD, const char*>> {
             { 16, "16" }, { 24, "24" }, { 32, "32" }, { 8, "16" }, { 15, "16" } }) {
        SCOPED_TRACE(nBits);
        // Clears the value of the previous round, which could otherwise satisfy the checks for 8
        // and 15 after a 16.
        WriteIniText("");
        app.SaveBitsPerPixel(nBits);
        EXPECT_EQ(Key("BitsPerPixel"), szWritten);
        EXPECT_EQ(app.LoadBitsPerPixel(), std::stoul(szWritten));
    }

    // From a window to full screen and back.
    WriteIniText("");
    // Default construction is full screen, so the windowed state is set by hand, with a position
    // that must be saved on leaving the window.
    app.m_bFullScreen = 0;
    app.m_nWindowX = 37;
    app.m_nWindowY = 41;
    // Returns the new state, which is also left in m_bNextFullScreen.
    EXPECT_EQ(app.ToggleFullScreen(TRUE), 1);
    EXPECT_EQ(app.m_bNextFullScreen, 1);
    EXPECT_EQ(
        IniText(), "[Program Options]\r\nScreen Position X=37\r\nScreen Position Y=41\r\nFull Screen=1\r\n");
    EXPECT_EQ(app.ToggleFullScreen(TRUE), 0);
    EXPECT_EQ(app.m_bNextFullScreen, 0);
    EXPECT_EQ(
        IniText(), "[Program Options]\r\nScreen Position X=37\r\nScreen Position Y=41\r\nFull Screen=0\r\n");
    const std::string sBefore = IniText();
    // With FALSE the state still flips, from 0 to 1, but the file stays byte for byte the same.
    EXPECT_EQ(app.ToggleFullScreen(FALSE), 1);
    EXPECT_EQ(IniText(), sBefore);

    // The software blitter's switches.
    WriteIniText("");
    // Set to 1 beforehand so that the 0 below proves SetSoftBlt stored its second argument. The
    // first argument goes to the switch and to the file.
    app.cVideo.cSoftBlt.m_bReinitialize = 1;
    app.SetSoftBlt(1, 0);
    EXPECT_EQ(app.cVideo.cSoftBlt.m_bSoftBlt, 1);
    EXPECT_EQ(app.cVideo.cSoftBlt.m_bReinitialize, 0);
    app.SetSoftBltFast(1, 1);
    EXPECT_EQ(app.cVideo.cSoftBlt.m_bReinitialize, 1);
    app.SetSoftMirrorBlt(1, 0);
    app.SetSoftSrcKeyBlt(0, 0);
    app.SetSoftSrcKeyBltFast(1, 0);
    EXPECT_EQ(app.cVideo.cSoftBlt.m_bSoftBltFast, 1);
    EXPECT_EQ(app.cVideo.cSoftBlt.m_bSoftMirrorBlt, 1);
    EXPECT_EQ(app.cVideo.cSoftBlt.m_bSoftSrcKeyBlt, 0);
    EXPECT_EQ(app.cVideo.cSoftBlt.m_bSoftSrcKeyBltFast, 1);
    // One key for each call, in call order. A switch set to 0 is written too, not left out, and
    // the reinitialise flag has no key.
    EXPECT_EQ(IniText(),
        "[Program Options]\r\nSoftBlt=1\r\nSoftBltFast=1\r\nSoftMirrorBlt=1\r\nSoftSrcKeyBlt=0\r\n"
        "SoftSrcKeyBltFast=1\r\n");
}

} // namespace
