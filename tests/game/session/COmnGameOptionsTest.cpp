// Tests of the game options ([Game Options]), the host's [Multiplayer] preferences and the key map
// (".\Keymap.ini"): defaults, the range rules, what is written back and in which order, and how a
// key-map value becomes a key code.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CDeathLogFolder.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CTestIni.h"
#include "ErrLogCapture.h"
#include "ShellFixture.h"
#include "win32/Ini.h"
#include "win32/MessageBox.h"

namespace {

using Getter = std::function<int64_t(const CGameOptions&)>;

// Widens members of different sizes to one signed 64-bit type. An unsigned 32-bit 0xFFFFFFFF stays
// 4294967295 and does not turn into -1, so the tables can state it as it is.
#define OPTION(member) [](const CGameOptions& o) { return static_cast<int64_t>(o.member); }

// Every [Game Options] key that LoadOptions reads, with its member and default.
struct SOptionKey {
    const char* szKey;
    Getter get;
    int64_t nDefault;
};

// The table is built on the first call and lives until the program ends, so a pointer to one of
// its rows, as RangeRules keeps, stays valid.
const std::vector<SOptionKey>& OptionKeys()
{
    static const std::vector<SOptionKey> keys = {
        { "Mouse Scroll Speed", OPTION(m_scrollSpeed), 36 },
        { "Subtitles", OPTION(m_displayVerbalText), 0 },
        { "GUI Feedback Level", OPTION(m_guiFeedBackLevel), 5 },
        { "Locator Feedback Level", OPTION(m_nLocatorFeedbackLevel), 3 },
        { "Footsteps", OPTION(m_soundFootStepsOn), 1 },
        { "Bored Timeout", OPTION(m_nBoredTime), 3000 },
        { "Command Sounds Frequency", OPTION(m_nCommandSoundsFrequency), 2 },
        { "Selection Sounds Frequency", OPTION(m_nSelectionSoundsFrequency), 3 },
        { "Always Dither", OPTION(m_bAlwaysDither), 1 },
        { "Keyboard Scroll Speed", OPTION(m_nKeyBoardScrollAmount), 36 },
        { "Effect Text Level", OPTION(m_nEffectTextLevel), 62 },
        { "Tutorial State", OPTION(m_nTutorialState), 1 },
        { "Attack Sounds", OPTION(m_nAttackSounds), 1 },
        { "Auto Pause State", OPTION(m_nAutoPauseState), 0 },
        { "Auto Pause Center", OPTION(m_bAutoPauseCenter), 1 },
        { "Difficulty Level", OPTION(m_nDifficultyLevel), 2 },
        { "Infravision", OPTION(m_bInfravision), 0 },
        { "Quick Item Mapping", OPTION(m_bStupidQuickItemStuff), 1 },
        { "Weather", OPTION(m_bWeatherEnabled), 1 },
        { "Cheats", OPTION(m_bCheatsEnabled), 0 },
        { "Environmental Audio", OPTION(m_bEnvironmentalAudio), 1 },
        { "Heal Party on Rest", OPTION(m_bRestHealParty), 0 },
        { "Terrain Hugging", OPTION(m_bTerrainHugging), 0 },
        { "HP Over Head", OPTION(m_bHPOverHead), 0 },
        { "Force Dialog Pause", OPTION(m_bForceDialogPause), 0 },
        { "Use 3d Animations", OPTION(m_bUse3dAnimations), 0 },
        { "Critical Hit Screen Shake", OPTION(m_bCriticalHitScreenShake), 1 },
        { "Low End Machine", OPTION(m_bLowPerformance), 0 },
        { "Hotkeys On Tooltips", OPTION(m_bHotkeysOnToolTips), 1 },
        { "Low End Machine 2", OPTION(m_bVeryLowPerformance), 0 },
        { "Extra Combat Info", OPTION(m_bDisplayExtraCombatInfo), 0 },
        { "Area Effects Density", OPTION(m_nAreaEffectsDensity), 100 },
        { "Duplicate Floating Text", OPTION(m_bDuplicateFloatingText), 1 },
        { "Tiles Precache Percent", OPTION(m_nTilesPrecachePercent), 100 },
        { "Disable Casting Glows", OPTION(m_bDisableCastingGlows), 0 },
        { "Low Mem Sounds 1", OPTION(m_bLowMemSounds1), 0 },
        { "Low Mem Sounds 2", OPTION(m_bLowMemSounds2), 0 },
        { "Disable VEFVidCells", OPTION(m_bDisableVEFVidCells), 0 },
        { "Disable Display Text", OPTION(m_bDisableDisplayText), 0 },
        { "Mid Level Brighten", OPTION(m_bMidLevelBrighten), 1 },
        { "High Level Brighten", OPTION(m_bHighLevelBrighten), 1 },
        { "Area Effects Refresh Probability", OPTION(m_nAreaEffectsRefreshProb), 100 },
        { "Enhanced Path Search", OPTION(m_bEnhancedPathSearch), 0 },
        { "Pausing Map", OPTION(m_bPausingMap), 0 },
        { "Extra Feedback", OPTION(m_bExtraFeedback), 0 },
        { "Filter Games", OPTION(m_bFilterGames), 1 },
        { "All Learn Spell Info", OPTION(m_bAllLearnSpellInfo), 1 },
        { "Disable Statics During Combat", OPTION(m_bDisableStaticsDuringCombat), 1 },
        { "Disable Foot Steps During Combat", OPTION(m_bDisableFootStepsDuringCombat), 1 },
        { "Disable Placed Sounds During Combat", OPTION(m_bDisablePlacedSoundsDuringCombat), 1 },
        { "Super Atomic Speed Fighting Action", OPTION(m_bSuperAtomicSpeedFightingAction), 0 },
        { "Automated Speed Adjustment", OPTION(m_bAutomatedSpeedAdjustment), 1 },
        { "Fully Disable Non Visible During Combat", OPTION(m_bFullyDisableNonVisibleDuringCombat), 1 },
        { "Disable VVC Sounds", OPTION(m_bDisableVVCSounds), 0 },
        { "Faster Blur", OPTION(m_bFasterBlur), 0 },
    };
    return keys;
}

// The keys SaveOptions writes, in its order.
const std::vector<std::string> SAVED_KEYS = { "Footsteps", "Memory Level", "Mouse Scroll Speed",
    "GUI Feedback Level", "Locator Feedback Level", "Bored Timeout", "Always Dither", "Subtitles",
    "Keyboard Scroll Speed", "Command Sounds Frequency", "Selection Sounds Frequency", "Effect Text Level",
    "Infravision", "Weather", "Tutorial State", "Attack Sounds", "Auto Pause State", "Auto Pause Center",
    "Difficulty Level", "Quick Item Mapping", "Environmental Audio", "Heal Party on Rest", "Terrain Hugging",
    "HP Over Head", "Use 3d Animations", "Critical Hit Screen Shake", "Low End Machine", "Hotkeys On Tooltips",
    "Area Effects Density", "Duplicate Floating Text", "Tiles Precache Percent", "Pausing Map", "Extra Feedback",
    "Filter Games", "All Learn Spell Info" };

// The expected speed adjustment values after a load. This array and the thresholds below run in
// parallel: index n in both belongs to the same step.
const DWORD AUTOMATED_STATES[14] = { 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0 };
const DWORD AUTOMATED_THRESHOLDS[14] = { 50, 30, 60, 40, 40, 40, 30, 60, 80, 70, 50, 80, 60, 70 };

// Answers a message box with OK at once. The death test installs it as a hook so that its child
// process does not stop and wait for somebody to press a button.
int OmnGameOptionsQuietBox(void*, LPCSTR, LPCSTR, UINT)
{
    return IDOK;
}

class COmnGameOptionsTest : public testing::Test {
protected:
    // The application is constructed first, then the game, and the application is pointed at the
    // game by hand. The unique_ptr stays the owner; m_pObjectGame is only a borrowed pointer.
    void SetUp() override
    {
        m_pApp = &m_shell.Construct();
        m_pGame = std::make_unique<COmnGame>();
        m_pApp->m_pObjectGame = m_pGame.get();
    }

    // Undoes the changes in a fixed order. The session and video flags set by single tests go back
    // to off, then the application lets go of the game before the game is destroyed, so that it
    // never holds a dangling pointer. The shell goes last, because m_pApp refers to the
    // application it constructed.
    void TearDown() override
    {
        m_pApp->cNetwork.m_bSessionOpen = FALSE;
        m_pApp->cNetwork.m_bSessionHosting = FALSE;
        m_pApp->cVideo.m_b3dAccelerated = FALSE;
        m_pApp->m_pObjectGame = NULL;
        m_pGame.reset();
        m_shell.Destroy();
    }

    // Replaces the whole file, so keys from an earlier call are gone unless they are set again. A
    // failing ASSERT here leaves only this helper; the calling test is marked as failed but runs
    // on.
    void WriteIni(const CTestIni& ini) const { ASSERT_TRUE(ini.Write(m_shell.Folder() / "Tavrel.ini")); }
    void WriteKeymap(const CTestIni& ini) const { ASSERT_TRUE(ini.Write(m_shell.Folder() / "Keymap.ini")); }
    // A fresh game object: members at their construction values.
    COmnGame& Game() { return *m_pGame; }
    CGameOptions& Options() { return m_pGame->m_cOptions; }

    // The game options in the game's ini file, by key.
    std::string Read(const char* szSection, const char* szKey) const
    {
        char szValue[256];
        GetPrivateProfileStringA(szSection, szKey, "<none>", szValue, sizeof(szValue), ".\\Tavrel.ini");
        return szValue;
    }
    // The keys of [Game Options] in file order.
    std::vector<std::string> GameOptionKeys() const
    {
        char szKeys[4096];
        // Passing NULL as the key asks for all key names of the section, each ended by a zero
        // byte. The loop steps from name to name: with the names "Ab" and "Cd" it starts at 0 and
        // 3, then moves to 6 and ends.
        DWORD nLength = GetPrivateProfileStringA("Game Options", NULL, "", szKeys, sizeof(szKeys), ".\\Tavrel.ini");
        std::vector<std::string> keys;
        for (DWORD i = 0; i < nLength; i += static_cast<DWORD>(strlen(szKeys + i)) + 1) {
            keys.emplace_back(szKeys + i);
        }
        return keys;
    }
    // Opens a session, as its host with TRUE and as a client with FALSE. The session stays open
    // for the rest of the test, until TearDown closes it.
    void Host(BOOL bHosting)
    {
        m_pApp->cNetwork.m_bSessionOpen = TRUE;
        m_pApp->cNetwork.m_bSessionHosting = bHosting;
    }

    ShellFixture m_shell;
    CTavrelTessel* m_pApp = nullptr;
    std::unique_ptr<COmnGame> m_pGame;
};

// Without an ini file (and without the section) every member read gets its default, whatever the
// record held before; the speed adjustment's states and thresholds are reset.
TEST_F(COmnGameOptionsTest, NoIniGivesEveryDefault)
{
    // The second round has the section but none of the known keys, so a missing key must give the
    // same result as a missing file.
    for (bool bSection : { false, true }) {
        SCOPED_TRACE(bSection ? "other keys only" : "no file");
        CTestIni ini;
        if (bSection) {
            ini.Set("Game Options", "Unrelated", 7);
            WriteIni(ini);
        } else {
            // The result is ignored on purpose: it is no failure when there is no file to remove.
            std::remove((m_shell.Folder() / "Tavrel.ini").c_str());
        }
        CGameOptions& o = Options();
        for (const SOptionKey& key : OptionKeys()) {
            // A fresh record already holds the defaults.
            EXPECT_EQ(key.get(CGameOptions()), key.nDefault) << key.szKey;
        }
        // Fills the record with a pattern that is no option's default. A default seen after the
        // load must then have been set by LoadOptions and cannot be left over from construction.
        memset(static_cast<void*>(&o), 0x5A, sizeof(o));
        Game().LoadOptions();
        for (const SOptionKey& key : OptionKeys()) {
            EXPECT_EQ(key.get(o), key.nDefault) << key.szKey;
        }
        // Here the load differs from construction: a fresh record holds 1, but without memory
        // access the load sets 0.
        EXPECT_EQ(o.m_gore, 0u);
        EXPECT_EQ(o.m_bMemoryAccess, 0u);
        // Both multipliers follow from the default difficulty level 2, which stands for -25.
        EXPECT_EQ(o.m_nDifficultyMultiplier, -25);
        EXPECT_EQ(o.m_nMPDifficultyMultiplier, -25);
        EXPECT_EQ(o.m_bBattleMusicPartyOnly, 1u);
        // The arrays are copied into vectors so that their contents are compared; two plain arrays
        // would be compared by address.
        EXPECT_EQ(std::vector<DWORD>(o.m_aAutomatedState, o.m_aAutomatedState + 14),
            std::vector<DWORD>(AUTOMATED_STATES, AUTOMATED_STATES + 14));
        EXPECT_EQ(std::vector<DWORD>(o.m_aAutomatedThreshold, o.m_aAutomatedThreshold + 14),
            std::vector<DWORD>(AUTOMATED_THRESHOLDS, AUTOMATED_THRESHOLDS + 14));
    }
    // The program options are the application's: a fresh record holds their defaults.
    const CGameOptions fresh;
    EXPECT_EQ(fresh.m_gore, 1u);
    EXPECT_EQ(fresh.m_toolTips, 60u);
    EXPECT_EQ(fresh.m_soundMusicVolume, 80u);
    EXPECT_EQ(fresh.m_soundAmbientVolume, 100u);
}

// The range rules: values are tested unsigned (a negative number is out of range), 16- and 8-bit
// members are cut to their width first.
TEST_F(COmnGameOptionsTest, RangeRules)
{
    // Worked values: -5 read as unsigned is 4294967291, far above 50, so the default 36 is used.
    // For the 8-bit percentage 300 - 256 = 44 and 356 - 256 = 100, and both pass the check after
    // the cut. For the 16-bit density 65561 - 65536 = 25, which is accepted, while 20 is refused
    // and gives 100. "Effect Text Level" takes -1 as it is, with all 32 bits set.
    const struct {
        const char* szKey;
        const char* szValue;
        int64_t nExpected;
    } cases[] = {
        { "Mouse Scroll Speed", "5", 36 },
        { "Mouse Scroll Speed", "6", 6 },
        { "Mouse Scroll Speed", "50", 50 },
        { "Mouse Scroll Speed", "51", 36 },
        { "Mouse Scroll Speed", "-5", 36 },
        { "Keyboard Scroll Speed", "17", 36 },
        { "Keyboard Scroll Speed", "150", 150 },
        { "Bored Timeout", "0", 3000 },
        { "Bored Timeout", "1", 1 },
        { "Bored Timeout", "", 3000 },
        { "Tiles Precache Percent", "300", 44 },
        { "Tiles Precache Percent", "356", 100 },
        { "Area Effects Density", "20", 100 },
        { "Area Effects Density", "65561", 25 },
        { "Area Effects Refresh Probability", "250", 250 },
        { "Area Effects Refresh Probability", "251", 100 },
        { "GUI Feedback Level", "7", 5 },
        { "GUI Feedback Level", "0", 5 },
        { "GUI Feedback Level", "6", 6 },
        { "Locator Feedback Level", "0", 3 },
        { "Command Sounds Frequency", "4", 2 },
        { "Selection Sounds Frequency", "0", 3 },
        { "Tutorial State", "2", 1 },
        { "Tutorial State", "0", 0 },
        { "Attack Sounds", "5", 1 },
        { "Quick Item Mapping", "-1", 1 },
        { "Difficulty Level", "0", 2 },
        { "Difficulty Level", "-3", 2 },
        { "Difficulty Level", "5", 5 },
        { "Effect Text Level", "-1", 0xFFFFFFFF },
        { "Effect Text Level", "15", 15 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.szKey) + "=" + c.szValue);
        // The file holds just the one key under test, so no value from an earlier case can
        // influence the result.
        WriteIni(CTestIni().Set("Game Options", c.szKey, c.szValue));
        Game().LoadOptions();
        const SOptionKey* pKey = nullptr;
        for (const SOptionKey& key : OptionKeys()) {
            // Compared as std::string because two char pointers would be compared by address. If a
            // case names a key that the table lacks, pKey stays null and the ASSERT below stops
            // before it is used.
            if (std::string(key.szKey) == c.szKey) {
                pKey = &key;
            }
        }
        ASSERT_NE(pKey, nullptr);
        EXPECT_EQ(pKey->get(Options()), c.nExpected);
    }
}

// The difficulty level chooses both multipliers; "Memory Level" counts only with "Memory Access";
// either path-search key turns the enhanced search on; with 3D acceleration the animations are
// 3D and the key is neither read nor written.
TEST_F(COmnGameOptionsTest, DerivedAndConditionalMembers)
{
    // Indexed by level - 1: level 1 gives -50, level 3 gives 0 and level 5 gives 100.
    const LONG multipliers[] = { -50, -25, 0, 50, 100 };
    for (int nLevel = 1; nLevel <= 5; nLevel++) {
        WriteIni(CTestIni().Set("Game Options", "Difficulty Level", nLevel));
        Game().LoadOptions();
        EXPECT_EQ(Options().m_nDifficultyMultiplier, multipliers[nLevel - 1]) << nLevel;
        EXPECT_EQ(Options().m_nMPDifficultyMultiplier, multipliers[nLevel - 1]) << nLevel;
    }

    // Memory Access 0: the level is ignored and not written.
    WriteIni(CTestIni().Set("Game Options", "Memory Access", 0).Set("Game Options", "Memory Level", 3));
    Game().LoadOptions();
    EXPECT_EQ(Options().m_gore, 0u);
    Game().SaveOptions();
    EXPECT_EQ(Read("Game Options", "Memory Level"), "3"); // the file's own value stays
    // This file has no "Memory Level" at all, so the save must not add one either. The check
    // before showed only that an existing value is left alone.
    WriteIni(CTestIni().Set("Game Options", "Memory Access", 0));
    Game().SaveOptions();
    EXPECT_EQ(Read("Game Options", "Memory Level"), "<none>");

    // Memory Access 1: read (default 1) and written, but not by a session's client.
    WriteIni(CTestIni().Set("Game Options", "Memory Access", 1).Set("Game Options", "Memory Level", 3));
    Game().LoadOptions();
    EXPECT_EQ(Options().m_gore, 3u);
    // Makes the record differ from the 3 in the file. The client's save then leaves 3 there, and
    // only the host's save brings the 2.
    Options().m_gore = 2;
    Host(FALSE);
    Game().SaveOptions();
    EXPECT_EQ(Read("Game Options", "Memory Level"), "3");
    Host(TRUE);
    Game().SaveOptions();
    EXPECT_EQ(Read("Game Options", "Memory Level"), "2");
    // With access granted but no level in the file the load gives 1, so the 2 left in the record
    // does not survive.
    WriteIni(CTestIni().Set("Game Options", "Memory Access", 1));
    Game().LoadOptions();
    EXPECT_EQ(Options().m_gore, 1u);

    // All four combinations are tried; the expected value is the bitwise OR of the two keys, 0
    // only when both are 0.
    for (int nSearch : { 0, 1 }) {
        for (int nFinding : { 0, 1 }) {
            WriteIni(CTestIni()
                         .Set("Game Options", "Enhanced Path Search", nSearch)
                         .Set("Game Options", "Enhanced Path Finding", nFinding));
            Game().LoadOptions();
            EXPECT_EQ(Options().m_bEnhancedPathSearch, DWORD(nSearch | nFinding));
        }
    }

    // The file says 0 throughout the first half. Acceleration makes the member 1 all the same, and
    // the save must not carry that 1 into the file, or the choice would be lost once acceleration
    // is off again.
    WriteIni(CTestIni().Set("Game Options", "Use 3d Animations", 0));
    m_pApp->cVideo.m_b3dAccelerated = TRUE;
    Game().LoadOptions();
    EXPECT_EQ(Options().m_bUse3dAnimations, 1u);
    Game().SaveOptions();
    EXPECT_EQ(Read("Game Options", "Use 3d Animations"), "0");
    m_pApp->cVideo.m_b3dAccelerated = FALSE;
    Game().LoadOptions();
    EXPECT_EQ(Options().m_bUse3dAnimations, 0u);
    // Without acceleration the key is an ordinary option again, so a changed member does reach the
    // file.
    Options().m_bUse3dAnimations = 1;
    Game().SaveOptions();
    EXPECT_EQ(Read("Game Options", "Use 3d Animations"), "1");

    // The session layer's client time-out comes with the options: 30 or less and 10000 or more
    // give 200, as does a missing key.
    const struct {
        int nValue; // -1: no key
        DWORD nTimeout;
    } timeouts[] = { { -1, 200 }, { 30, 200 }, { 31, 31 }, { 9999, 9999 }, { 10000, 200 } };
    for (const auto& t : timeouts) {
        CTestIni ini;
        // A negative value marks the case without the key; the file is then written empty.
        if (t.nValue >= 0) {
            ini.Set("Multiplayer", "Client Timeout", t.nValue);
        }
        WriteIni(ini);
        // A value that no case expects. If the load left the time-out alone, 12345 would show up
        // in the check.
        m_pApp->m_cTavrelMessage.m_nClientTimeout = 12345;
        Game().LoadOptions();
        EXPECT_EQ(m_pApp->m_cTavrelMessage.m_nClientTimeout, t.nTimeout) << t.nValue;
    }
}

// SaveOptions writes its 35 keys in order (33 without "Memory Level" and "Use 3d Animations"),
// keeps every other key, and what it writes reads back to the same record.
TEST_F(COmnGameOptionsTest, SaveOptionsWritesItsKeysInOrder)
{
    for (bool bAll : { true, false }) {
        SCOPED_TRACE(bAll ? "35 keys" : "33 keys");
        WriteIni(CTestIni()
                     .Set("Program Options", "Volume Music", 12)
                     .Set("Game Options", "Zzz Unknown", "kept")
                     .Set("Game Options", "Memory Access", bAll ? 1 : 0)
                     .Set("Game Options", "Cheats", 1));
        // Acceleration is switched the opposite way to memory access. In the second round both
        // conditions leave out their key, which takes the 35 keys down to 33.
        m_pApp->cVideo.m_b3dAccelerated = bAll ? FALSE : TRUE;
        Game().LoadOptions();
        Game().SaveOptions();
        // These three keys are in the file before the save and are not among the saved ones, so
        // they keep their places at the front. The saved keys are new to the file and follow
        // behind them in the order they are written.
        std::vector<std::string> expected = { "Zzz Unknown", "Memory Access", "Cheats" };
        for (const std::string& sKey : SAVED_KEYS) {
            if (bAll || (sKey != "Memory Level" && sKey != "Use 3d Animations")) {
                expected.push_back(sKey);
            }
        }
        EXPECT_EQ(GameOptionKeys(), expected);
        EXPECT_EQ(Read("Game Options", "Zzz Unknown"), "kept");
        EXPECT_EQ(Read("Program Options", "Volume Music"), "12");
        EXPECT_EQ(Read("Game Options", "Bored Timeout"), "3000");
        EXPECT_EQ(Read("Game Options", "Effect Text Level"), "62");
    }

    // Values other than the defaults come back; "%d" of an unsigned member gives its signed text.
    m_pApp->cVideo.m_b3dAccelerated = FALSE;
    WriteIni(CTestIni().Set("Game Options", "Memory Access", 1));
    // A reference to the game's own record, so the assignments below change what SaveOptions
    // writes.
    CGameOptions& o = Options();
    Game().LoadOptions();
    o.m_gore = 4;
    o.m_scrollSpeed = 7;
    o.m_nBoredTime = 11;
    o.m_nEffectTextLevel = 0xFFFFFFFF;
    o.m_nDifficultyLevel = 4;
    o.m_nAreaEffectsDensity = 30;
    o.m_nTilesPrecachePercent = 55;
    o.m_bFilterGames = 0;
    o.m_bUse3dAnimations = 1;
    o.m_displayVerbalText = 1;
    Game().SaveOptions();
    EXPECT_EQ(Read("Game Options", "Effect Text Level"), "-1");
    // A second game object starts from construction values and knows the changes only through the
    // file. Comparing it with the first one shows that each value survives both writing and
    // reading.
    COmnGame second;
    second.LoadOptions();
    for (const SOptionKey& key : OptionKeys()) {
        EXPECT_EQ(key.get(second.m_cOptions), key.get(o)) << key.szKey;
    }
    EXPECT_EQ(second.m_cOptions.m_gore, 4u);
    // The file holds only the level. The load derives the multiplier from it again, and level 4
    // gives 50.
    EXPECT_EQ(second.m_cOptions.m_nDifficultyMultiplier, 50);
}

// The host's [Multiplayer] preferences: only a session's host reads or writes them.
TEST_F(COmnGameOptionsTest, MultiplayerPreferences)
{
    CMultiplayerSettings& settings = Game().m_multiplayerSettings;
    // Gives the eight permissions as text, where character k stands for permission k. This is the
    // same form as the "Default Permissions" value, so the two can be compared directly.
    auto Permissions = [&] {
        std::string s;
        for (int k = 0; k < 8; k++) {
            s += settings.GetPermission(-1, k) ? '1' : '0';
        }
        return s;
    };
    WriteIni(CTestIni()
                 .Set("Multiplayer", "Default Permissions", "10101010")
                 .Set("Multiplayer", "Pausing Dialog", 1)
                 .Set("Multiplayer", "Import Character", 263));
    // No session, or a client: nothing read, nothing written.
    const std::string sInitial = Permissions();
    // State 0 has no open session and state 1 is a client in an open one. State 0 must come first,
    // because Host opens the session for the rest of the test.
    for (int nState : { 0, 1 }) {
        if (nState == 1) {
            Host(FALSE);
        }
        // Both values differ from what a host's load produces, FALSE and 7, so even a partial read
        // would show.
        settings.m_bRestrictStore = TRUE;
        settings.m_nImportingBitField = 3;
        Game().LoadMultiplayerPreferences();
        EXPECT_EQ(Permissions(), sInitial);
        EXPECT_EQ(Options().m_bForceDialogPause, 0u);
        EXPECT_TRUE(settings.m_bRestrictStore);
        EXPECT_EQ(settings.m_nImportingBitField, 3);
        Game().SaveMultiplayerPreferences();
        EXPECT_EQ(Read("Multiplayer", "Default Permissions"), "10101010");
    }

    Host(TRUE);
    // The value "10101010" is applied from character 0 to 7. The zeros at 1, 3 and 5 are overruled
    // when the 1 at position 6 grants everything, and only the zero at position 7 comes late
    // enough to count.
    Game().LoadMultiplayerPreferences();
    // Granting the leader's permission (6) grants all eight; 7 is then withdrawn.
    EXPECT_EQ(Permissions(), "11111110");
    EXPECT_EQ(Options().m_bForceDialogPause, 1u);
    EXPECT_FALSE(settings.m_bRestrictStore);
    EXPECT_EQ(settings.m_nImportingBitField, 7); // 263 cut to 8 bits
    // Permission 1 is already granted at this point, so the text written by the save below is
    // still "11111110".
    settings.SetPermission(-1, 1, TRUE, FALSE);
    settings.m_nImportingBitField = 1;
    Options().m_bForceDialogPause = 0;
    Game().SaveMultiplayerPreferences();
    EXPECT_EQ(Read("Multiplayer", "Default Permissions"), "11111110");
    EXPECT_EQ(Read("Multiplayer", "Pausing Dialog"), "0");
    EXPECT_EQ(Read("Multiplayer", "Import Character"), "1");

    // Seven or nine characters change nothing; nine is the most that is read, so a longer value
    // whose first eight characters are valid is refused too. Any character but '1' denies.
    for (const char* szValue : { "1111111", "111111111", "11111111111111", "" }) {
        // The lengths are 7, 9, 14 and 0. Each refused value must leave the permissions as they
        // were, so the expected text is the same in all four rounds.
        WriteIni(CTestIni().Set("Multiplayer", "Default Permissions", szValue));
        Game().LoadMultiplayerPreferences();
        EXPECT_EQ(Permissions(), "11111110") << szValue;
    }
    // Exactly eight characters, so the value is accepted: x, the space, 0 and A deny permissions
    // 1, 3, 4 and 6, and the ones grant 0, 2, 5 and 7. Denying 6 takes nothing else away, unlike
    // granting it.
    WriteIni(CTestIni().Set("Multiplayer", "Default Permissions", "1x1 01A1"));
    Game().LoadMultiplayerPreferences();
    EXPECT_EQ(Permissions(), "10100101");

    // An importing option other than 1, 3 or 7 keeps the current one, with one line.
    for (int nValue : { 2, 0, 4, 258 }) {
        // Created anew in each round, so that the one expected line is counted for this value
        // alone.
        ErrLogCapture log;
        settings.m_nImportingBitField = 3;
        WriteIni(CTestIni().Set("Multiplayer", "Import Character", nValue));
        Game().LoadMultiplayerPreferences();
        EXPECT_EQ(settings.m_nImportingBitField, 3) << nValue;
        EXPECT_EQ(log.NewLines(), 1) << nValue << log.NewText();
        EXPECT_NE(log.NewText().find("Import Character"), std::string::npos);
    }
    // The field still holds 3 from the loop, so the 7 below can only come from the missing key. A
    // missing key is thus not treated like a refused value, which would keep the 3.
    WriteIni(CTestIni());
    Game().LoadMultiplayerPreferences();
    EXPECT_EQ(settings.m_nImportingBitField, 7); // the default
}

// How one key-map value becomes a key code and a CTRL flag.
TEST_F(COmnGameOptionsTest, KeymapValues)
{
    // The CTRL prefix counts only in three spellings: "ctrl-", "Ctrl-" and "CTRL-". In other
    // mixtures it is plain text, and since only the first character of a text is used, "cTRL-q"
    // gives C (67) and "F1" gives F (70). Letters a to z become upper case, and the listed
    // punctuation marks become Windows virtual key codes, so "ctrl-/" gives 0xBF with the flag. A
    // bare "CTRL-" sets the flag but leaves the key at 0.
    const struct {
        std::string sValue;
        BYTE nKey;
        BYTE nCtrl;
    } cases[] = {
        { "ctrl-q", 81, 1 },
        { "Ctrl-Q", 81, 1 },
        { "CTRL-q", 81, 1 },
        { "cTRL-q", 67, 0 },
        { "CTRL-", 0, 1 },
        { "CtRL-x", 67, 0 },
        { ";", 0xBA, 0 },
        { "=", 0xBB, 0 },
        { ",", 0xBC, 0 },
        { "-", 0xBD, 0 },
        { ".", 0xBE, 0 },
        { "/", 0xBF, 0 },
        { "`", 0xC0, 0 },
        { "[", 0xDB, 0 },
        { "\\", 0xDC, 0 },
        { "]", 0xDD, 0 },
        { "'", 0xDE, 0 },
        { "ctrl-/", 0xBF, 1 },
        { "1", 49, 0 },
        { "F1", 70, 0 },
        { "a", 65, 0 },
        { "z", 90, 0 },
        { "Z", 90, 0 },
        { "{", 123, 0 },
        { "\xE9", 0xE9, 0 },
        { "ctrl-\xFA", 0xFA, 1 },
        { "", 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("value \"" + c.sValue + "\"");
        // Through the file (entry 28, "Quick Save") and directly.
        WriteKeymap(CTestIni().Set("Keymap Miscellaneous", "Quick Save", c.sValue));
        Game().LoadKeymap();
        EXPECT_EQ(Game().GetKeymap(28), c.nKey);
        EXPECT_EQ(Game().GetKeymapFlag(28), c.nCtrl);
        // Entry 5 is cleared by hand so that its key and flag can only come from the direct call
        // below.
        Game().m_pKeymap[5] = 0;
        Game().m_pKeymapFlags[5] = 0;
        CString sValue(c.sValue.c_str());
        Game().ParseKeymapEntry(sValue, 5);
        EXPECT_EQ(Game().GetKeymap(5), c.nKey);
        EXPECT_EQ(Game().GetKeymapFlag(5), c.nCtrl);
    }
}

// Each entry has its own section and key; a missing file leaves every entry without a key.
TEST_F(COmnGameOptionsTest, KeymapEntries)
{
    // Mostly the first and last entry of each section, so a table shifted by one shows at the
    // borders: pages 0 to 8, actions 9 to 22, miscellaneous 23 to 32, quick slots 33 to 47, priest
    // spells 48 to 168, wizard spells 169 to 364 and abilities 365 to 386.
    const struct {
        SHORT nIndex;
        const char* szSection;
        const char* szKey;
    } entries[] = {
        { 0, "Keymap Page", "Inventory" },
        { 8, "Keymap Page", "Character Arbitration" },
        { 9, "Keymap Actions", "Guard / Protect" },
        { 22, "Keymap Actions", "Equip Range Weapon" },
        { 23, "Keymap Miscellaneous", "Quick Load" },
        { 28, "Keymap Miscellaneous", "Quick Save" },
        { 32, "Keymap Miscellaneous", "Hard Pause" },
        { 33, "Keymap Quick Slots", "Spell Slot 1" },
        { 47, "Keymap Quick Slots", "Formation Slot 5" },
        { 48, "Keymap Priest Spells", "SPPR101" },
        { 168, "Keymap Priest Spells", "SPPR732" },
        { 169, "Keymap Wizard Spells", "SPWI101" },
        { 364, "Keymap Wizard Spells", "SPWI925" },
        { 365, "Keymap High Level Abilities", "SPCL900" },
        { 386, "Keymap High Level Abilities", "SPCL923" },
    };
    // Each entry gets a key of its own; the same name in another section is not it.
    CTestIni keymap;
    for (size_t i = 0; i < sizeof(entries) / sizeof(entries[0]); i++) {
        // The 15 entries get the letters A to O, so each key code tells which row it came from:
        // entry 0 has "Ctrl-A" and entry 386 has "Ctrl-O".
        keymap.Set(entries[i].szSection, entries[i].szKey, std::string("Ctrl-") + static_cast<char>('A' + i));
        // A decoy with the same key name in another section. Its 9 lies outside A to O, so it
        // would be noticed if it were read.
        keymap.Set("Keymap Fixed", entries[i].szKey, "9");
    }
    keymap.Set("Keymap Wizard Spells", "SPPR101", "7");
    WriteKeymap(keymap);
    // Marks every entry as set. One that LoadKeymap passed over would keep 0x33 and raise the
    // count below.
    memset(Game().m_pKeymap, 0x33, sizeof(Game().m_pKeymap));
    Game().LoadKeymap();
    int nSet = 0;
    for (SHORT n = 0; n < COMNGAME_KEYMAP_SIZE; n++) {
        nSet += Game().GetKeymap(n) != 0 ? 1 : 0;
    }
    // The exact count shows that the decoys set nothing and that each entry without a value in the
    // file was cleared to 0.
    EXPECT_EQ(nSet, static_cast<int>(sizeof(entries) / sizeof(entries[0])));
    for (size_t i = 0; i < sizeof(entries) / sizeof(entries[0]); i++) {
        EXPECT_EQ(Game().GetKeymap(entries[i].nIndex), 'A' + i) << entries[i].szKey;
        EXPECT_EQ(Game().GetKeymapFlag(entries[i].nIndex), 1) << entries[i].szKey;
    }

    // Every entry has a name of its own; outside the map there is none.
    std::set<std::pair<std::string, std::string>> setNames;
    // Runs one step past both ends, from -1 to the size itself, to cover the indexes that have no
    // name.
    for (SHORT n = -1; n <= COMNGAME_KEYMAP_SIZE; n++) {
        const char* szSection;
        const char* szKey;
        COmnGame::GetKeymapEntryName(n, szSection, szKey);
        const bool bInside = n >= 0 && n < COMNGAME_KEYMAP_SIZE;
        EXPECT_EQ(szSection[0] != '\0' && szKey[0] != '\0', bInside) << n;
        if (bInside) {
            setNames.emplace(szSection, szKey);
        }
    }
    // A set drops duplicates, so its size reaches the number of entries only if no two share the
    // same section and key.
    EXPECT_EQ(setNames.size(), static_cast<size_t>(COMNGAME_KEYMAP_SIZE));

    // The map still holds the 15 keys from before, so the zeros below show that a load without a
    // file clears old keys and flags.
    std::remove((m_shell.Folder() / "Keymap.ini").c_str());
    Game().LoadKeymap();
    for (SHORT n = 0; n < COMNGAME_KEYMAP_SIZE; n++) {
        EXPECT_EQ(Game().GetKeymap(n), 0);
        EXPECT_EQ(Game().GetKeymapFlag(n), 0);
    }
}

// A fixture without any set-up: the shell and the game are built inside the death statement, in
// the child process. Google Test runs suites whose names end in DeathTest before the others.
class COmnGameOptionsDeathTest : public testing::Test { };

// An entry outside the key map is a broken invariant of the caller.
TEST_F(COmnGameOptionsDeathTest, KeymapIndexOutOfRange)
{
    // 387 is one past the last entry, 386, and -1 is one before the first. Each value goes to a
    // different accessor, so both range checks are reached.
    for (SHORT nIndex : { SHORT(387), SHORT(-1) }) {
        CDeathLogFolder logs("TAVREL_OPTIONS_DEATH_DIR");
        // The empty pattern accepts any output, so this alone proves only that the process ended.
        // The search in the error log below ties the end to the index check.
        EXPECT_DEATH(
            {
                ShellFixture shell;
                CTavrelTessel& app = shell.Construct();
                logs.OpenLogs();
                PlSetMessageBoxHook(OmnGameOptionsQuietBox, nullptr);
                COmnGame game;
                app.m_pObjectGame = &game;
                if (nIndex < 0) {
                    game.GetKeymapFlag(nIndex);
                } else {
                    game.GetKeymap(nIndex);
                }
            },
            "");
        // Only the parent looks at the log, after EXPECT_DEATH has waited for the child to end.
        if (logs.IsParent()) {
            EXPECT_NE(logs.ErrorLog().find("index >= 0 && index < COMNGAME_KEYMAP_SIZE"), std::string::npos)
                << logs.ErrorLog();
        }
    }
}

} // namespace
