// The configuration tool and the game read and write the same files: what the settings record
// writes, the game's own readers (the application object's option reads, the game object's
// LoadOptions and LoadKeymap) read as the same values; and what the game's writers put into an
// empty folder, the record reads back and leaves line for line as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CEngine.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CVidMode.h"
#include "ShellFixture.h"
#include "TOptions.h"
#include "win32/Ini.h"
#include "win32/MessageBox.h"
#include "win32/TestHooks.h"
#include "win32/User.h"

namespace {

// Answers a message box at once with IDOK, so that no test waits for a user.
int QuietBox(void*, LPCSTR, LPCSTR, UINT)
{
    return IDOK;
}

// Binary mode keeps the CR of each line end. A missing file gives "", the same as an empty one,
// and BuildGame relies on that when the folder has no ini file yet.
std::string ReadText(const std::string& sPath)
{
    std::ifstream file(sPath, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Replaces the whole file. The stream closes on return, so a reader called next finds the complete
// text.
void WriteText(const std::string& sPath, const std::string& sText)
{
    std::ofstream file(sPath, std::ios::binary | std::ios::trunc);
    file << sText;
}

// Splits at LF only, so "a\r\nb\r\n" gives "a\r" and "b\r" with no empty line at the end. As the
// CR stays in the string, a changed line ending counts as a changed line in the comparison below.
std::vector<std::string> SplitLines(const std::string& sText)
{
    std::vector<std::string> l;
    std::istringstream in(sText);
    for (std::string s; std::getline(in, s);)
        l.push_back(s);
    return l;
}

// The game folder of the shell's tests, whose application object is built over the ini file the
// test wrote (the fixture would write its own first).
class RoundTripShell : public ShellFixture {
public:
    // The text the ini file gets when the application object is made; BuildGame fills it before
    // Construct.
    std::string sIniText;

protected:
    CTavrelTessel* MakeApp() override
    {
        // Written immediately before the base makes the application object, so the object meets
        // this text and not one left in the folder earlier.
        WriteText(Folder() / "Tavrel.ini", sIniText);
        return ShellFixture::MakeApp();
    }
};

// Puts the tool's record and the game's objects over one folder. The tests use Options on the
// tool's side and call BuildGame for the game's side; what passes between the two goes through the
// files, not through memory.
class SetupRoundTripTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reported desktop, 1280 by 1024 at 32 bits, is larger than the 1024 by 768 that the
        // first test chooses.
        PlHookSystemMetric(SM_CXFULLSCREEN, 1280);
        PlHookSystemMetric(SM_CYFULLSCREEN, 1024);
        PlHookDesktopBitsPerPixel(32);
        PlSetMessageBoxHook(QuietBox, nullptr);
        // Points the record at the shell's own folder, with a closing slash, so that both programs
        // work on the same files.
        Options.Folder = (m_shell.Folder().Path() + "/").c_str();
    }
    void TearDown() override
    {
        // The application object is still alive here, so its pointers are cleared before their
        // targets go: m_pGame.reset() deletes the game object, and an engine set by a test was a
        // local of that test. m_pApp is null when a test ended before BuildGame, and then there is
        // nothing to detach.
        if (m_pApp != nullptr) {
            m_pApp->m_pObjectGame = nullptr;
            m_pApp->m_pActiveEngine = nullptr;
        }
        m_pGame.reset();
        m_shell.Destroy();
        PlSetMessageBoxHook(nullptr, nullptr);
        // FRAME_RATE is static and outlives the fixture. Both tests bring it to 24, which would
        // otherwise carry over into later tests of the same process.
        CTessel::FRAME_RATE = 30;
    }

    // Builds the game's application object and game object over the files in the folder.
    CTavrelTessel& BuildGame()
    {
        // Takes the settings out of the file before it is removed, because MakeApp writes them
        // back from sIniText. Without this step whatever the tool had saved would be lost. With no
        // file the text is "" and the game starts on an empty ini file.
        m_shell.sIniText = ReadText(m_shell.Folder() / "Tavrel.ini");
        std::remove((m_shell.Folder() / "Tavrel.ini").c_str());
        // The address is kept so that TearDown can detach the game object; the application object
        // itself is made and destroyed through m_shell.
        m_pApp = &m_shell.Construct();
        m_pGame = std::make_unique<COmnGame>();
        // The application object gets a plain pointer, while m_pGame stays the owner.
        m_pApp->m_pObjectGame = m_pGame.get();
        return *m_pApp;
    }

    RoundTripShell m_shell;
    TOptions Options;
    CTavrelTessel* m_pApp = nullptr;
    std::unique_ptr<COmnGame> m_pGame;
};

// One key both programs read: the value the tool writes and what the game makes of it. Flags are
// written as the opposite of the game's default, numbers as neither program's default, so a key
// the game did not find would show.
struct TRoundTripRow {
    // A label for failure messages only. It is not used to look anything up, so it may carry a
    // remark, as "Resolution (height)" does.
    const char* pszKey;
    // Runs on the loaded record before it is saved.
    std::function<void(TOptions&)> set;
    // Runs after the game has loaded its files, and may call a game reader itself first.
    std::function<long long(CTavrelTessel&, COmnGame&)> read;
    // Wide enough for flags, numbers and key codes alike, so that one comparison serves all rows.
    long long nExpected;
};

// Both macros make lambdas without captures, since a member cannot be passed as a plain argument.
// The member may carry an index, as in GAME(m_aAutomatedThreshold[0]), and the cast brings flags
// and numbers to one type.
#define GAME(member) [](CTavrelTessel&, COmnGame& g) { return static_cast<long long>(g.GetOptions().member); }
#define SET(field, value) [](TOptions& o) { o.field = value; }

// The path of a value is: setter, SaveOptions, file, BuildGame, the game's loaders, reader. All
// rows share one record and one save, so rows that set the same field must agree on its value, as
// the two for Resolution do with 1024 and the two for DifficultyLevel with 4.
TEST_F(SetupRoundTripTest, WhatTheToolWritesTheGameReads)
{
    // The key map's functions as the game names them, one section the tool does not edit.
    const std::string sHighLevel = "[Keymap High Level Abilities]\r\nSPCL900=Z\r\n";
    // An existing "Tavrel.ini" is written under its own name.
    WriteText(m_shell.Folder() / "Tavrel.ini", "");
    // The functions bound by the rows already have their lines here. Inventory starts with a key,
    // so that its row can show a binding being cleared, while the others start without one and
    // receive theirs from the rows. SPCL900 has its key from the start.
    WriteText(m_shell.Folder() / "keymap.ini",
        "[Keymap Page]\r\nInventory=I\r\n[Keymap Miscellaneous]\r\nQuick Load=\r\nQuick Save=\r\n"
        "[Keymap Priest Spells]\r\nSPPR101=\r\n[Keymap Wizard Spells]\r\nSPWI101=\r\n"
            + sHighLevel);
    // Has to come before the setters, since loading afterwards would replace what they set.
    Options.LoadOptions();

    // The last column is what the game ends up with, not always what was set: a Resolution of 1024
    // also yields the height 768, difficulty 4 also the multiplier 50, and the out-of-range
    // volumes 150 and -1 both arrive as 100.
    const std::vector<TRoundTripRow> rows = {
        // [Program Options], the application object's reads.
        { "Resolution", SET(Resolution, 1024),
            [](CTavrelTessel&, COmnGame&) { return CVidMode::SCREENWIDTH; }, 1024 },
        { "Resolution (height)", SET(Resolution, 1024),
            [](CTavrelTessel&, COmnGame&) { return CVidMode::SCREENHEIGHT; }, 768 },
        { "Full Screen", SET(FullScreen, false), [](CTavrelTessel& a, COmnGame&) { return a.FullScreen(); },
            0 },
        { "BitsPerPixel", SET(BitsPerPixel, 32),
            [](CTavrelTessel& a, COmnGame&) { return a.LoadBitsPerPixel(); }, 32 },
        { "Maximum Frame Rate", SET(MaximumFrameRate, 24),
            [](CTavrelTessel& a, COmnGame&) {
                // Refreshes the static from the ini file first, so that the row does not depend on
                // a value left there by other code.
                a.ReadMaximumFrameRate();
                return CTessel::FRAME_RATE;
            },
            24 },
        { "Translucent Shadows", SET(TranslucentShadows, false), GAME(m_graphicsTranslucentShadows), 0 },
        { "Disable Brighten", SET(DisableBrighten, true),
            [](CTavrelTessel&, COmnGame&) { return g_bDisableBrighten; }, 1 },
        { "Force 50 Percent Transparent", SET(Force50PercentTransparent, true),
            [](CTavrelTessel&, COmnGame&) { return g_bForce50PercentTransparent; }, 1 },
        { "3D Acceleration", SET(Acceleration3D, false),
            [](CTavrelTessel& a, COmnGame&) { return a.m_b3dRequested; }, 0 },
        { "16Bit Textures", SET(Textures16Bit, true),
            [](CTavrelTessel& a, COmnGame&) { return a.m_b16BitTextures; }, 1 },
        { "SoftBlt", SET(SoftBlt, true),
            [](CTavrelTessel& a, COmnGame&) { return a.cVideo.cSoftBlt.m_bSoftBlt; }, 1 },
        { "SoftMirrorBlt", SET(SoftMirrorBlt, true),
            [](CTavrelTessel& a, COmnGame&) { return a.cVideo.cSoftBlt.m_bSoftMirrorBlt; }, 1 },
        { "SoftSrcKeyBlt", SET(SoftSrcKeyBlt, true),
            [](CTavrelTessel& a, COmnGame&) { return a.cVideo.cSoftBlt.m_bSoftSrcKeyBlt; }, 1 },
        { "Display Subtitles", SET(DisplaySubtitles, true),
            [](CTavrelTessel& a, COmnGame&) {
                // The flag is read only after ReadIniFonts has run, for the same reason as with
                // the frame rate.
                a.ReadIniFonts();
                return a.m_bDisplaySubtitles;
            },
            1 },
        { "Volume Music", SET(VolumeMusic, 0), GAME(m_soundMusicVolume), 0 },
        { "Volume Movie", SET(VolumeMovie, 150), GAME(m_soundMovieVolume), 100 },
        { "Volume Voices", SET(VolumeVoices, -1), GAME(m_soundDialogVolume), 100 },
        { "Volume Ambients", SET(VolumeAmbients, 55), GAME(m_soundAmbientVolume), 55 },
        { "Volume SFX", SET(VolumeSFX, 70), GAME(m_soundFXVolume), 70 },
        // Read by the path search and the resource cache with the same call.
        { "Path Search Nodes", SET(PathSearchNodes, 4000),
            [](CTavrelTessel& a, COmnGame&) {
                // The fallback 32000 differs from the expected 4000, so a key missing from the
                // file fails the row.
                return GetPrivateProfileInt(
                    "Program Options", "Path Search Nodes", 32000, a.GetIniFileName());
            },
            4000 },
        { "CacheSize", SET(CacheSize, 450),
            [](CTavrelTessel& a, COmnGame&) {
                // This key is looked up in [Config], not [Program Options]; the fallback 300 would
                // again show a missing line.
                return GetPrivateProfileInt("Config", "CacheSize", 300, a.GetIniFileName());
            },
            450 },
        // [GameSpy] "Enabled" off: no listing port, whatever "Port" says.
        { "GameSpy Enabled", SET(GamespyEnabled, false),
            [](CTavrelTessel& a, COmnGame&) {
                // The port is put into the file first, because a result of 0 would prove nothing
                // if no port were there. With 4321 present, the 0 can be put down to the Enabled
                // flag.
                WritePrivateProfileString("GameSpy", "Port", "4321", a.GetIniFileName());
                return a.GetMatchmakingPort();
            },
            0 },
        // [Game Options], the game object's LoadOptions.
        { "Difficulty Level", SET(DifficultyLevel, 4), GAME(m_nDifficultyLevel), 4 },
        { "Difficulty Level (multiplier)", SET(DifficultyLevel, 4), GAME(m_nDifficultyMultiplier), 50 },
        { "Tiles Precache Percent", SET(TilesPrecachePercent, 75), GAME(m_nTilesPrecachePercent), 75 },
        { "Automated Speed Adjustment", SET(AutomatedSpeedAdjustment, false),
            GAME(m_bAutomatedSpeedAdjustment), 0 },
        { "Enhanced Path Finding", SET(EnhancedPathFinding, true), GAME(m_bEnhancedPathSearch), 1 },
        { "Critical Hit Screen Shake", SET(CriticalHitScreenShake, false), GAME(m_bCriticalHitScreenShake),
            0 },
        { "Low End Machine", SET(LowEndMachine, true), GAME(m_bLowPerformance), 1 },
        { "Low End Machine 2", SET(LowEndMachine2, true), GAME(m_bVeryLowPerformance), 1 },
        { "Footsteps", SET(Footsteps, false), GAME(m_soundFootStepsOn), 0 },
        { "Attack Sounds", SET(AttackSounds, false), GAME(m_nAttackSounds), 0 },
        { "Low Mem Sounds 1", SET(LowMemSounds1, true), GAME(m_bLowMemSounds1), 1 },
        { "Low Mem Sounds 2", SET(LowMemSounds2, true), GAME(m_bLowMemSounds2), 1 },
        { "Pausing Map", SET(PausingMap, true), GAME(m_bPausingMap), 1 },
        { "Extra Feedback", SET(ExtraFeedback, true), GAME(m_bExtraFeedback), 1 },
        { "Duplicate Floating Text", SET(DuplicateFloatingText, false), GAME(m_bDuplicateFloatingText), 0 },
        { "Disable Casting Glows", SET(DisableCastingGlows, true), GAME(m_bDisableCastingGlows), 1 },
        { "Disable VEFVidCells", SET(DisableVEFVidCells, true), GAME(m_bDisableVEFVidCells), 1 },
        { "Mid Level Brighten", SET(MidLevelBrighten, false), GAME(m_bMidLevelBrighten), 0 },
        { "High Level Brighten", SET(HighLevelBrighten, false), GAME(m_bHighLevelBrighten), 0 },
        { "Disable Statics During Combat", SET(DisableStaticsDuringCombat, false),
            GAME(m_bDisableStaticsDuringCombat), 0 },
        { "Disable Foot Steps During Combat", SET(DisableFootstepsDuringCombat, false),
            GAME(m_bDisableFootStepsDuringCombat), 0 },
        { "Disable Placed Sounds During Combat", SET(DisablePlacedSoundsDuringCombat, false),
            GAME(m_bDisablePlacedSoundsDuringCombat), 0 },
        { "Disable VVC Sounds", SET(DisableVVCSounds, true), GAME(m_bDisableVVCSounds), 1 },
        { "Faster Blur", SET(FasterBlur, true), GAME(m_bFasterBlur), 1 },
        { "Use 3d Animations", SET(Use3dAnimations, true), GAME(m_bUse3dAnimations), 1 },
        { "All Learn Spell Info", SET(AllLearnSpellInfo, false), GAME(m_bAllLearnSpellInfo), 0 },
        // The fourteen thresholds, by the game's positions.
        { "Automated Translucent Shadows", SET(AutomatedTranslucentShadows, 11),
            GAME(m_aAutomatedThreshold[0]), 11 },
        { "Automated Very Low Performance", SET(AutomatedVeryLowPerformance, 12),
            GAME(m_aAutomatedThreshold[1]), 12 },
        { "Automated Low Performance", SET(AutomatedLowPerformance, 13), GAME(m_aAutomatedThreshold[2]), 13 },
        { "Automated Disable Brightest", SET(AutomatedDisableBrightest, 14), GAME(m_aAutomatedThreshold[3]),
            14 },
        { "Automated Limit Transparency", SET(AutomatedLimitTransparency, 15), GAME(m_aAutomatedThreshold[4]),
            15 },
        { "Automated Diable Casting Glows", SET(AutomatedDisableCastingGlows, 55),
            GAME(m_aAutomatedThreshold[5]), 55 },
        { "Automated Disable VEFVidCells", SET(AutomatedDisableVEFVidCells, 17),
            GAME(m_aAutomatedThreshold[6]), 17 },
        { "Automated Mid Level Brighten", SET(AutomatedMidLevelBrighten, 18), GAME(m_aAutomatedThreshold[7]),
            18 },
        { "Automated High Level Brighten", SET(AutomatedHighLevelBrighten, 19),
            GAME(m_aAutomatedThreshold[8]), 19 },
        { "Automated Foot Steps", SET(AutomatedFootSteps, 20), GAME(m_aAutomatedThreshold[9]), 20 },
        { "Automated Attack Sounds", SET(AutomatedAttackSounds, 21), GAME(m_aAutomatedThreshold[10]), 21 },
        { "Automated 3D Animations", SET(Automated3DAnimations, 22), GAME(m_aAutomatedThreshold[11]), 22 },
        { "Automated Disable VVC Sounds", SET(AutomatedDisableVVCSounds, 23), GAME(m_aAutomatedThreshold[12]),
            23 },
        { "Automated Faster Blur", SET(AutomatedFasterBlur, 24), GAME(m_aAutomatedThreshold[13]), 24 },
        // The key map, the game object's LoadKeymap: entry, then its Ctrl flag.
        { "Quick Save=Ctrl-Q", [](TOptions& o) { o.KeymapMiscValues->SetValues("Quick Save", "Ctrl-Q"); },
            [](CTavrelTessel&, COmnGame& g) { return g.GetKeymap(28) * 10 + g.GetKeymapFlag(28); }, 811 },
        { "Quick Load=L", [](TOptions& o) { o.KeymapMiscValues->SetValues("Quick Load", "L"); },
            [](CTavrelTessel&, COmnGame& g) { return g.GetKeymap(23) * 10 + g.GetKeymapFlag(23); }, 760 },
        { "Inventory=", [](TOptions& o) { o.KeymapPageValues->SetValues("Inventory", ""); },
            [](CTavrelTessel&, COmnGame& g) { return g.GetKeymap(0) * 10 + g.GetKeymapFlag(0); }, 0 },
        { "SPPR101=Ctrl-P", [](TOptions& o) { o.KeymapPriestSpellsValues->SetValues("SPPR101", "Ctrl-P"); },
            [](CTavrelTessel&, COmnGame& g) { return g.GetKeymap(48) * 10 + g.GetKeymapFlag(48); }, 801 },
        { "SPWI101=;", [](TOptions& o) { o.KeymapWizardSpellsValues->SetValues("SPWI101", ";"); },
            [](CTavrelTessel&, COmnGame& g) { return g.GetKeymap(169) * 10 + g.GetKeymapFlag(169); },
            0xBA * 10 },
        { "SPCL900=Z (written by hand)", [](TOptions&) {},
            [](CTavrelTessel&, COmnGame& g) { return g.GetKeymap(365) * 10 + g.GetKeymapFlag(365); }, 900 },
    };
    // All setters run before the one save, so a key written under another key's name or over its
    // line shows up as a wrong value in some row.
    for (const TRoundTripRow& row : rows)
        row.set(Options);
    // The game side reads files only, so nothing after this point means anything if the save
    // failed; hence an assertion that ends the test and prints the reason.
    TSaveFailure failure;
    ASSERT_TRUE(Options.SaveOptions(&failure)) << static_cast<const char*>(failure.sReason);
    // The section the tool does not edit must come through byte for byte, line ends included. The
    // last row then has the game read its SPCL900 line from the saved file.
    const std::string sKeymap = ReadText(m_shell.Folder() / "keymap.ini");
    EXPECT_NE(sKeymap.find(sHighLevel), std::string::npos) << sKeymap;

    // Must follow the save, since BuildGame takes the ini text from disk at this moment.
    CTavrelTessel& app = BuildGame();
    app.LoadProgramOptions();
    m_pGame->LoadOptions();
    m_pGame->LoadKeymap();
    // For the key map the number is the entry times ten plus the Ctrl flag: Ctrl-Q is 81 with flag
    // 1 and gives 811, L is 76 without it and gives 760, and a function without a key gives 0. A
    // failing row does not stop the loop, so one run reports all mismatches.
    for (const TRoundTripRow& row : rows)
        EXPECT_EQ(row.read(app, *m_pGame), row.nExpected) << row.pszKey;
}

// The opposite direction: the game writes, the record loads, and the values are compared with the
// file's text. The record then saves without a change in between, and the game's lines must all
// still be there in the same order.
TEST_F(SetupRoundTripTest, WhatTheGameWritesTheToolReadsAndKeeps)
{
    // Loading before the changes below fills the options with the game's own values, so the file
    // saved later holds sensible numbers for the keys this test does not set.
    CTavrelTessel& app = BuildGame();
    app.LoadProgramOptions();
    m_pGame->LoadOptions();
    CGameOptions& o = m_pGame->GetOptions();
    o.m_nDifficultyLevel = 4;
    o.m_soundMusicVolume = 35;
    o.m_nTilesPrecachePercent = 75;
    o.m_soundFootStepsOn = 0;
    CTessel::FRAME_RATE = 24;
    // A local engine serves as the active one while the depth is set and the writers run. It lends
    // the application its address only, so the pointer has to be cleared before the test's scope
    // ends.
    CEngine engine;
    engine.pVidMode = app.cVideo.GetVideoMode(0);
    app.m_pActiveEngine = &engine;
    app.cVideo.SetCurrentBitsPerPixel(32, FALSE);

    // The game's writers on an empty folder.
    std::remove((m_shell.Folder() / "Tavrel.ini").c_str());
    // The file BuildGame made has just been removed, so the text read back below comes from these
    // calls alone.
    app.SaveProgramOptions();
    m_pGame->SaveOptions();
    app.ToggleFullScreen(TRUE);
    // Cleared as soon as the writers are done, ahead of the assertions that may leave the test
    // early and end the engine's life.
    app.m_pActiveEngine = nullptr;
    // This copy is taken before the tool touches the file; it is the reference for the line
    // comparison at the end.
    const std::string sGame = ReadText(m_shell.Folder() / "Tavrel.ini");
    // With an empty text the line loop at the end would have nothing to check and would pass.
    ASSERT_FALSE(sGame.empty());

    Options.LoadOptions();
    // Pairs a key in the file with the value the record read for it. The values are copied here,
    // after LoadOptions and before the record saves.
    const struct {
        const char* pszSection;
        const char* pszKey;
        // Flags and numbers both become int, so that a set flag is compared as "1".
        int nRead;
    } shared[] = {
        { "Program Options", "BitsPerPixel", Options.BitsPerPixel },
        { "Program Options", "3D Acceleration", Options.Acceleration3D },
        { "Program Options", "16Bit Textures", Options.Textures16Bit },
        { "Program Options", "Resolution", Options.Resolution },
        { "Program Options", "Maximum Frame Rate", Options.MaximumFrameRate },
        { "Program Options", "Path Search Nodes", Options.PathSearchNodes },
        { "Program Options", "Translucent Shadows", Options.TranslucentShadows },
        { "Program Options", "Volume Movie", Options.VolumeMovie },
        { "Program Options", "Volume Music", Options.VolumeMusic },
        { "Program Options", "Volume Voices", Options.VolumeVoices },
        { "Program Options", "Volume Ambients", Options.VolumeAmbients },
        { "Program Options", "Volume SFX", Options.VolumeSFX },
        { "Program Options", "SoftSrcKeyBlt", Options.SoftSrcKeyBlt },
        { "Program Options", "SoftBlt", Options.SoftBlt },
        { "Program Options", "SoftMirrorBlt", Options.SoftMirrorBlt },
        { "Program Options", "Full Screen", Options.FullScreen },
        { "Game Options", "Footsteps", Options.Footsteps },
        { "Game Options", "Attack Sounds", Options.AttackSounds },
        { "Game Options", "Difficulty Level", Options.DifficultyLevel },
        { "Game Options", "Use 3d Animations", Options.Use3dAnimations },
        { "Game Options", "Critical Hit Screen Shake", Options.CriticalHitScreenShake },
        { "Game Options", "Low End Machine", Options.LowEndMachine },
        { "Game Options", "Duplicate Floating Text", Options.DuplicateFloatingText },
        { "Game Options", "Tiles Precache Percent", Options.TilesPrecachePercent },
        { "Game Options", "Pausing Map", Options.PausingMap },
        { "Game Options", "Extra Feedback", Options.ExtraFeedback },
        { "Game Options", "All Learn Spell Info", Options.AllLearnSpellInfo },
    };
    const std::string sIni = m_shell.Folder() / "Tavrel.ini";
    for (const auto& s : shared) {
        char szValue[64] = {};
        // The fallback is empty, so a length above 0 proves that the game wrote a value for the
        // key. Without this check a default in the record could hide a missing line.
        ASSERT_GT(
            GetPrivateProfileString(s.pszSection, s.pszKey, "", szValue, sizeof(szValue), sIni.c_str()), 0u)
            << s.pszKey;
        // Compared as text, which also fixes the spelling: 35 matches "35" but not "035".
        EXPECT_EQ(std::to_string(s.nRead), szValue) << s.pszKey;
    }
    // The table shows only that record and file agree. These fixed numbers show that the values
    // chosen at the top of the test are the ones that made the trip.
    EXPECT_EQ(Options.DifficultyLevel, 4);
    EXPECT_EQ(Options.VolumeMusic, 35);
    EXPECT_EQ(Options.MaximumFrameRate, 24);
    EXPECT_EQ(Options.TilesPrecachePercent, 75);
    EXPECT_EQ(Options.BitsPerPixel, 32);
    EXPECT_FALSE(Options.Footsteps);
    EXPECT_FALSE(Options.FullScreen);

    // Saving at once: every line the game wrote stays as it was, in its order; the tool's own keys
    // are added after them.
    ASSERT_TRUE(Options.SaveOptions());
    const std::vector<std::string> lGame = SplitLines(sGame);
    const std::vector<std::string> lTool = SplitLines(ReadText(sIni));
    // Moves forward only, which makes the loop a test of order as well as presence. With game
    // lines A, B the tool's A, X, B passes, as X is skipped; B, A fails, because after A is found
    // in second place no B is left.
    size_t nAt = 0;
    for (const std::string& sLine : lGame) {
        while (nAt < lTool.size() && lTool[nAt] != sLine)
            ++nAt;
        ASSERT_LT(nAt, lTool.size()) << "the line \"" << sLine << "\" was changed or moved";
        // Steps past the matched line, so that two equal lines in the game's file, such as blank
        // ones, need two in the tool's.
        ++nAt;
    }
    // Since the game's lines were all found, a higher count means that the tool added lines of its
    // own.
    EXPECT_GT(lTool.size(), lGame.size());
}

} // namespace
