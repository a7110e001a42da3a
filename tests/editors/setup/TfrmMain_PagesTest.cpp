// The Difficulty, Hardware, GameMisc, Automated Performance Options, Audio and Visual pages: what
// each page shows for the settings record's values, what it stores back, its enable rules and
// its events.
#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "PagesFormTest.h"

namespace {

// The six pages, loaded and stored through their handlers as the window does.
enum TPageHandlers { DIFFICULTY, HARDWARE, GAME_MISC, AUTOMATED, AUDIO, VISUAL };

// Gives the tests one way to run any page: Load takes the settings record to the controls and
// Store takes the controls back to the record. Both act on the form that is open, so OpenForm
// comes first.
class PagesTest : public PagesFormTest {
protected:
    // Calls the page's own handler without going through the tree, so a test can load a page that
    // is not showing, or load it twice.
    void Load(TPageHandlers page)
    {
        switch (page) {
        case DIFFICULTY:
            Form->actGetDifficultyExecute(Form);
            break;
        case HARDWARE:
            Form->actGetHardwareExecute(Form);
            break;
        case GAME_MISC:
            Form->actGetGameMiscExecute(Form);
            break;
        case AUTOMATED:
            Form->actGetAutomatedSpeedAdjustmentExecute(Form);
            break;
        case AUDIO:
            Form->actGetAudioExecute(Form);
            break;
        case VISUAL:
            Form->actGetVisualExecute(Form);
            break;
        }
    }
    // The counterpart of Load. It does not load first, so it writes whatever the controls hold at
    // that moment.
    void Store(TPageHandlers page)
    {
        switch (page) {
        case DIFFICULTY:
            Form->actSetDifficultyExecute(Form);
            break;
        case HARDWARE:
            Form->actSetHardwareExecute(Form);
            break;
        case GAME_MISC:
            Form->actSetGameMiscExecute(Form);
            break;
        case AUTOMATED:
            Form->actSetAutomatedSpeedAdjustmentExecute(Form);
            break;
        case AUDIO:
            Form->actSetAudioExecute(Form);
            break;
        case VISUAL:
            Form->actSetVisualExecute(Form);
            break;
        }
    }
    // The control found by name is used at once, so the name has to belong to an up-down of the
    // open form. The test that uses this checks that beforehand.
    int UpDown(const char* sName) { return Control<TUpDown>(sName)->Position(); }
};

// A value read from the file that a control cannot show: the control holds it to its range, the
// page stores the bound, and one line on standard error names the section, the key, the value
// read and the value used.
struct TRangeCase {
    const char* pszWhat;
    TPageHandlers page;
    // The functions are handed the record or the form on each call and keep no pointer to either,
    // so one table serves forms that are made and destroyed round after round.
    std::function<void(TOptions&, int)> set;
    int nRead;
    std::function<int(TfrmMain&)> shown;
    // Kept apart from the stored value because the two can differ: difficulty 2 is shown at bar
    // position 4 but stored as 2.
    int nShown;
    std::function<int(const TOptions&)> stored;
    // When this equals the value read, the case is in range and no line is expected on standard
    // error.
    int nStored;
    const char* pszSection; // where the value stands in "tavrel.ini"
    const char* pszKey;
};

// The tree node of a page.
const char* PageNodeName(TPageHandlers page)
{
    switch (page) {
    case DIFFICULTY:
        return "Difficulty";
    case HARDWARE:
        return "Hardware";
    case GAME_MISC:
        return "GameMisc";
    case AUTOMATED:
        return "Automated Performance Options";
    case AUDIO:
        return "Audio";
    case VISUAL:
        return "Visual";
    }
    // Each of the six pages returns above. This covers a value outside them, so the function does
    // not end without a result.
    return "";
}

int Position(TTrackBar* p)
{
    return p->Position();
}

std::vector<TRangeCase> RangeCases()
{
    // Three functions for each setting: one writes the value into the record, one reads what the
    // control shows, and one reads what the page stored.
    auto difficulty = [](TOptions& o, int n) { o.DifficultyLevel = n; };
    auto difficultyShown = [](TfrmMain& f) { return Position(f.tbDifficulty); };
    auto difficultyStored = [](const TOptions& o) { return o.DifficultyLevel; };
    auto general = [](TOptions& o, int n) { o.GeneralSystem = n; };
    auto generalShown = [](TfrmMain& f) { return Position(f.tbGeneral); };
    auto generalStored = [](const TOptions& o) { return o.GeneralSystem; };
    auto graphics = [](TOptions& o, int n) { o.GraphicsSystem = n; };
    auto graphicsShown = [](TfrmMain& f) { return Position(f.tbGraphics); };
    auto graphicsStored = [](const TOptions& o) { return o.GraphicsSystem; };
    auto sound = [](TOptions& o, int n) { o.SoundSystem = n; };
    auto soundShown = [](TfrmMain& f) { return Position(f.tbSound); };
    auto soundStored = [](const TOptions& o) { return o.SoundSystem; };
    auto cache = [](TOptions& o, int n) { o.CacheSize = n; };
    auto cacheShown = [](TfrmMain& f) { return f.udCacheSize->Position(); };
    auto cacheStored = [](const TOptions& o) { return o.CacheSize; };
    auto rate = [](TOptions& o, int n) { o.MaximumFrameRate = n; };
    auto rateShown = [](TfrmMain& f) { return f.udMaximumFrameRate->Position(); };
    auto rateStored = [](const TOptions& o) { return o.MaximumFrameRate; };
    auto nodes = [](TOptions& o, int n) { o.PathSearchNodes = n; };
    // Read from the edit and not from the up-down, whose position counts hundreds. A text that is
    // no number gives -1, which none of the cases expects.
    auto nodesShown = [](TfrmMain& f) { return StrToIntDef(f.ePathSearchNodes->Text(), -1); };
    auto nodesStored = [](const TOptions& o) { return o.PathSearchNodes; };
    auto glows = [](TOptions& o, int n) { o.AutomatedDisableCastingGlows = n; };
    // This up-down is found by its component name. The pointer is used unchecked, so the form must
    // have a component of that name and class.
    auto glowsShown = [](TfrmMain& f) {
        return dynamic_cast<TUpDown*>(f.FindComponent("udAutomatedDisableCastingGlows"))->Position();
    };
    auto glowsStored = [](const TOptions& o) { return o.AutomatedDisableCastingGlows; };
    auto blur = [](TOptions& o, int n) { o.AutomatedFasterBlur = n; };
    auto blurShown = [](TfrmMain& f) {
        return dynamic_cast<TUpDown*>(f.FindComponent("udAutomatedFasterBlur"))->Position();
    };
    auto blurStored = [](const TOptions& o) { return o.AutomatedFasterBlur; };
    auto tiles = [](TOptions& o, int n) { o.TilesPrecachePercent = n; };
    auto tilesShown = [](TfrmMain& f) { return f.udTilesPrecache->Position(); };
    auto tilesStored = [](const TOptions& o) { return o.TilesPrecachePercent; };

    const char* GO = "Game Options";
    const char* PO = "Program Options";
    // The difficulty bar runs against the level, position = 6 - level, so level 2 stands at 4 and
    // level 7, held to 5, stands at 1. Search nodes are also cut to whole hundreds: 32050 becomes
    // 32000 although it lies within the bounds. For each key, the order here decides which round
    // of the file test takes which case.
    return {
        { "difficulty 2 (Easy)", DIFFICULTY, difficulty, 2, difficultyShown, 4, difficultyStored, 2, GO,
            "Difficulty Level" },
        { "difficulty 5 (Expert)", DIFFICULTY, difficulty, 5, difficultyShown, 1, difficultyStored, 5, GO,
            "Difficulty Level" },
        { "difficulty 1 (Novice)", DIFFICULTY, difficulty, 1, difficultyShown, 5, difficultyStored, 1, GO,
            "Difficulty Level" },
        { "difficulty 6", DIFFICULTY, difficulty, 6, difficultyShown, 1, difficultyStored, 5, GO,
            "Difficulty Level" },
        { "difficulty 7", DIFFICULTY, difficulty, 7, difficultyShown, 1, difficultyStored, 5, GO,
            "Difficulty Level" },
        { "difficulty 0", DIFFICULTY, difficulty, 0, difficultyShown, 5, difficultyStored, 1, GO,
            "Difficulty Level" },
        { "general 0", HARDWARE, general, 0, generalShown, 1, generalStored, 1, "Config", "General" },
        { "general 7", HARDWARE, general, 7, generalShown, 6, generalStored, 6, "Config", "General" },
        { "graphics 0", HARDWARE, graphics, 0, graphicsShown, 1, graphicsStored, 1, "Config", "Graphics" },
        { "graphics 7", HARDWARE, graphics, 7, graphicsShown, 6, graphicsStored, 6, "Config", "Graphics" },
        { "sound 0", HARDWARE, sound, 0, soundShown, 1, soundStored, 1, "Config", "Sound" },
        { "sound 7", HARDWARE, sound, 7, soundShown, 6, soundStored, 6, "Config", "Sound" },
        { "sound 6", HARDWARE, sound, 6, soundShown, 6, soundStored, 6, "Config", "Sound" },
        { "cache 149", GAME_MISC, cache, 149, cacheShown, 150, cacheStored, 150, "Config", "CacheSize" },
        { "cache 150", GAME_MISC, cache, 150, cacheShown, 150, cacheStored, 150, "Config", "CacheSize" },
        { "cache 10001", GAME_MISC, cache, 10001, cacheShown, 10000, cacheStored, 10000, "Config",
            "CacheSize" },
        { "cache 99999", GAME_MISC, cache, 99999, cacheShown, 10000, cacheStored, 10000, "Config",
            "CacheSize" },
        { "frame rate 14", GAME_MISC, rate, 14, rateShown, 15, rateStored, 15, PO, "Maximum Frame Rate" },
        { "frame rate 61", GAME_MISC, rate, 61, rateShown, 60, rateStored, 60, PO, "Maximum Frame Rate" },
        { "frame rate 60", GAME_MISC, rate, 60, rateShown, 60, rateStored, 60, PO, "Maximum Frame Rate" },
        { "search nodes 3900", GAME_MISC, nodes, 3900, nodesShown, 4000, nodesStored, 4000, PO,
            "Path Search Nodes" },
        { "search nodes 400100", GAME_MISC, nodes, 400100, nodesShown, 400000, nodesStored, 400000, PO,
            "Path Search Nodes" },
        { "search nodes 32050", GAME_MISC, nodes, 32050, nodesShown, 32000, nodesStored, 32000, PO,
            "Path Search Nodes" },
        { "search nodes 4000", GAME_MISC, nodes, 4000, nodesShown, 4000, nodesStored, 4000, PO,
            "Path Search Nodes" },
        { "casting glows -1", AUTOMATED, glows, -1, glowsShown, 0, glowsStored, 0, GO,
            "Automated Diable Casting Glows" },
        { "faster blur 101", AUTOMATED, blur, 101, blurShown, 100, blurStored, 100, GO,
            "Automated Faster Blur" },
        { "faster blur 100", AUTOMATED, blur, 100, blurShown, 100, blurStored, 100, GO,
            "Automated Faster Blur" },
        { "tile precache -1", VISUAL, tiles, -1, tilesShown, 0, tilesStored, 0, GO,
            "Tiles Precache Percent" },
        { "tile precache 101", VISUAL, tiles, 101, tilesShown, 100, tilesStored, 100, GO,
            "Tiles Precache Percent" },
    };
}

} // namespace

TEST_F(PagesTest, ValuesAreHeldToTheControlsRangesAndStoredAsShown)
{
    // One form serves all cases. Each case sets its own field before loading, so what an earlier
    // case left in that field does not matter.
    OpenForm();
    for (const TRangeCase& c : RangeCases()) {
        SCOPED_TRACE(c.pszWhat);
        // Written straight into the record, past the reading of the file, so this test covers only
        // the page's own holding of the value.
        c.set(*Form->Options, c.nRead);
        testing::internal::CaptureStderr(); // the held values' lines, checked below
        Load(c.page);
        // The text is dropped here because this test looks only at the values. The next test
        // checks the lines.
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(c.shown(*Form), c.nShown);
        // Stores without touching the control in between, so the record gets what loading put
        // there: a cache size of 99999 comes back as 10000.
        Store(c.page);
        EXPECT_EQ(c.stored(*Form->Options), c.nStored);
    }
}

// Through the file and the tree: the value read from "tavrel.ini" shows held, the page left
// stores the bound, and standard error gets one line for it (none for a value in range), also
// when the page loads it twice. Each round takes one case of every key into one file.
TEST_F(PagesTest, AHeldValueIsReportedOnceWithSectionKeyReadAndUsed)
{
    // The map below keeps pointers into this list, so it must stay alive and unchanged until the
    // last round is over.
    const std::vector<TRangeCase> lCases = RangeCases();
    // Keeps the keys in the order of the table, which the map, sorted by key, would lose.
    std::vector<std::string> lKeys;
    std::map<std::string, std::vector<const TRangeCase*>> mByKey;
    for (const TRangeCase& c : lCases) {
        // Looking up a new key makes an empty list for it, so an empty list means that the key is
        // met for the first time.
        if (mByKey[c.pszKey].empty())
            lKeys.push_back(c.pszKey);
        mByKey[c.pszKey].push_back(&c);
    }
    // The key with the most cases sets the number of rounds: "Difficulty Level" has six, so there
    // are six rounds. Keys with fewer cases drop out of the later ones.
    size_t nRounds = 0;
    for (const auto& [sKey, lKeyCases] : mByKey)
        nRounds = std::max(nRounds, lKeyCases.size());

    // Hardware last: its presets overwrite fields of the other pages.
    const TPageHandlers aOrder[] = { DIFFICULTY, GAME_MISC, AUTOMATED, VISUAL, HARDWARE };
    // Round 0 takes the first case of each key, such as difficulty 2, cache size 149 and frame
    // rate 14. The last round has only difficulty 0 left.
    for (size_t nRound = 0; nRound < nRounds; ++nRound) {
        SCOPED_TRACE("round " + std::to_string(nRound));
        std::vector<const TRangeCase*> lRound;
        for (const std::string& sKey : lKeys)
            if (nRound < mByKey[sKey].size())
                lRound.push_back(mByKey[sKey][nRound]);
        // A difficulty is chosen so that the Difficulty page can be left.
        std::map<std::string, std::string> mSections;
        bool bDifficulty = false;
        for (const TRangeCase* c : lRound) {
            // Lines are gathered by section because cases of different pages share one: the
            // difficulty and the tile precache both stand in "Game Options". This way each
            // section's title is written once.
            mSections[c->pszSection] += std::string(c->pszKey) + "=" + std::to_string(c->nRead) + "\r\n";
            bDifficulty = bDifficulty || c->page == DIFFICULTY;
        }
        if (!bDifficulty)
            mSections["Game Options"] += "Difficulty Level=2\r\n";
        std::string sIni;
        for (const auto& [sSection, sLines] : mSections)
            sIni += "[" + sSection + "]\r\n" + sLines;

        // Capturing starts before the form is opened, because a value can be held and reported as
        // soon as the file is read or the first page is loaded.
        testing::internal::CaptureStderr();
        OpenForm(sIni);
        if (Form->tvMain == nullptr) {
            // The capture has to end before the test gives up, since the test library allows only
            // one at a time and a later test could not start its own.
            testing::internal::GetCapturedStderr();
            FAIL() << "needs the main window's tree";
        }
        for (const TPageHandlers page : aOrder) {
            // Difficulty is the page that shows after opening, so it is checked as the start left
            // it. The other pages are reached through the tree.
            if (page != DIFFICULTY)
                SelectNode(PageNodeName(page));
            // Looks at the controls before the second load, so the value is seen as opening the
            // page left it.
            for (const TRangeCase* c : lRound) {
                if (c->page == page) {
                    EXPECT_EQ(c->shown(*Form), c->nShown) << c->pszWhat;
                }
            }
            // A second load of the same page must not add a second line for a value that has
            // already been reported.
            Load(page);
            SelectNode("Audio"); // stores the page, loads nothing of the cases
            for (const TRangeCase* c : lRound) {
                if (c->page == page) {
                    EXPECT_EQ(c->stored(*Form->Options), c->nStored) << c->pszWhat;
                }
            }
        }
        // Read only after each page has been left, so lines written while storing count as well,
        // and before the form is destroyed.
        const std::string sErr = testing::internal::GetCapturedStderr();

        for (const TRangeCase* c : lRound) {
            SCOPED_TRACE(c->pszWhat);
            // The lines that name the key.
            std::vector<std::string> lLines;
            // Cuts the captured text into lines. A last line without a line break ends at the end
            // of the text, and the start then moves past it, which ends the loop.
            for (size_t nStart = 0; nStart < sErr.size();) {
                size_t nEnd = sErr.find('\n', nStart);
                if (nEnd == std::string::npos)
                    nEnd = sErr.size();
                const std::string sLine = sErr.substr(nStart, nEnd - nStart);
                if (sLine.find(c->pszKey) != std::string::npos)
                    lLines.push_back(sLine);
                nStart = nEnd + 1;
            }
            // A value the page can show as it is must cause no line at all, as with a cache size
            // of 150.
            if (c->nStored == c->nRead) {
                EXPECT_TRUE(lLines.empty()) << sErr;
            } else {
                // Exactly one line, although the page was loaded twice. The check also guards the
                // reading of the first element below.
                ASSERT_EQ(lLines.size(), 1u) << sErr;
                EXPECT_NE(lLines[0].find(c->pszSection), std::string::npos) << lLines[0];
                EXPECT_NE(lLines[0].find(std::to_string(c->nRead)), std::string::npos) << lLines[0];
                // For search nodes of 32050 the line has to hold both "32050" and "32000", so the
                // user learns what was read and what is used instead.
                EXPECT_NE(lLines[0].find(std::to_string(c->nStored)), std::string::npos) << lLines[0];
            }
        }
        // The next round needs a new form to read its own file.
        DestroyForm();
    }
}

TEST_F(PagesTest, NoLevelChosenShowsTheChooserAndTheFirstMoveShowsTheAdviceOnce)
{
    OpenForm();
    // -1 stands for a level that was never chosen. It is not held to the range, unlike 0, which
    // becomes level 1.
    Form->Options->DifficultyLevel = -1;
    Form->actGetDifficultyExecute(Form);
    EXPECT_TRUE(Form->pChooseDifficulty->Visible());
    EXPECT_FALSE(Form->pDifficulty->Visible());
    // This flag makes the first move of the bar show the advice. Loading sets it, and the first
    // move clears it.
    EXPECT_TRUE(Form->DifficultyUnset);
    // Storing while the chooser shows leaves the level unchosen.
    Form->actSetDifficultyExecute(Form);
    EXPECT_EQ(Form->Options->DifficultyLevel, -1);

    // The button swaps the two panels and puts the bar at 4, which is level 2. That must not count
    // as the user's first move, so no box appears yet.
    Form->bSelectDifficulty->Click();
    EXPECT_TRUE(Form->pDifficulty->Visible());
    EXPECT_FALSE(Form->pChooseDifficulty->Visible());
    EXPECT_EQ(Form->tbDifficulty->Position(), 4); // "Easy"
    EXPECT_TRUE(TakeBoxes().empty());

    Form->tbDifficulty->SetPosition(2);
    std::vector<VclRecordedBox> lBoxes = TakeBoxes();
    // The list has to hold one box before its first element is read.
    ASSERT_EQ(lBoxes.size(), 1u);
    // Compared with the lookup and not with a fixed text, so the check does not depend on the
    // wording in the language file.
    EXPECT_EQ(lBoxes[0].sText, Form->LanguageText("msgPostDifficulty"));
    EXPECT_EQ(lBoxes[0].sCaption, "");
    EXPECT_EQ(lBoxes[0].nFlags, static_cast<unsigned>(MB_OK)); // no icon
    EXPECT_FALSE(Form->DifficultyUnset);

    // With the flag cleared, later moves stay silent. Position 3 is the middle of the bar, where
    // position and level are the same: 6 - 3 = 3.
    Form->tbDifficulty->SetPosition(3);
    EXPECT_TRUE(TakeBoxes().empty());
    Form->actSetDifficultyExecute(Form);
    EXPECT_EQ(Form->Options->DifficultyLevel, 3);

    // A chosen level loads without the advice.
    Form->Options->DifficultyLevel = 1;
    // The bar moves from 3 to 5 while loading. With a level chosen, that move must not bring the
    // advice back.
    Form->actGetDifficultyExecute(Form);
    EXPECT_EQ(Form->tbDifficulty->Position(), 5);
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(PagesTest, TheHardwarePageAppliesThePresetOfEveryBarThatMovesAndNeverTheThreeDHandler)
{
    OpenForm();
    TOptions& o = *Form->Options;
    // The bars stand at 3 when the form is made, so loading 5 moves this one and applies its
    // preset. The two bars below are loaded with 3, do not move, and leave their fields as they
    // are.
    o.GeneralSystem = 5;
    o.SoundSystem = 3;
    o.GraphicsSystem = 3;
    o.Acceleration3D = true;
    o.AutomatedSpeedAdjustment = false;
    // Fields of the bars that stay at 3 keep their values.
    o.Resolution = 1024;
    // An unusual value, which shows that the sound preset was not applied. The search nodes in the
    // next line belong to the general preset and are overwritten.
    o.VolumeMusic = 77;
    o.PathSearchNodes = 12300;
    Form->actGetHardwareExecute(Form);
    EXPECT_EQ(Form->tbGeneral->Position(), 5);
    // The general preset for 5 has replaced the 12300 set above, together with the frame rate and
    // the path finding flag.
    EXPECT_EQ(o.PathSearchNodes, 8000);
    EXPECT_EQ(o.MaximumFrameRate, 24);
    EXPECT_FALSE(o.EnhancedPathFinding);
    EXPECT_EQ(o.Resolution, 1024);
    EXPECT_EQ(o.VolumeMusic, 77);
    // The box was ticked by loading, which must not run its click handler. The unchanged
    // resolution above and the empty list of boxes below show that it did not.
    EXPECT_TRUE(Form->cb3dAcceleration2->Checked());
    EXPECT_FALSE(Form->cbAutomatedSpeedAdjustment2->Checked());
    EXPECT_TRUE(TakeBoxes().empty());
    // The 3D handler is attached again: a user's click runs it.
    Form->cb3dAcceleration2->Click();
    // The first click takes the tick away and resets the driver to -1. The second sets the tick
    // again and brings the colour depth to 32 bits.
    EXPECT_FALSE(o.Acceleration3D);
    EXPECT_EQ(o.GLSetupDriver, -1);
    Form->cb3dAcceleration2->Click();
    EXPECT_TRUE(o.Acceleration3D);
    EXPECT_EQ(o.BitsPerPixel, 32);
    TakeBoxes();

    // Moving the bar from code applies the preset just as loading does. The preset for 6 sets the
    // music volume to 0, which replaces the 77 and is checked at the end.
    Form->tbSound->SetPosition(6);
    Form->cbAutomatedSpeedAdjustment2->SetChecked(true);
    Form->actSetHardwareExecute(Form);
    EXPECT_EQ(o.GeneralSystem, 5);
    EXPECT_EQ(o.SoundSystem, 6);
    EXPECT_EQ(o.GraphicsSystem, 3);
    EXPECT_TRUE(o.AutomatedSpeedAdjustment);
    EXPECT_TRUE(o.Acceleration3D);
    EXPECT_EQ(o.VolumeMusic, 0);
}

TEST_F(PagesTest, TheFirstOpeningOfHardwareAppliesTheStoredGeneralPreset)
{
    // The level lets the Difficulty page be left. The file asks for general 5 but also gives 12300
    // search nodes, so the test shows which of the two wins: the preset.
    OpenForm("[Game Options]\r\nDifficulty Level=2\r\n[Config]\r\nGeneral=5\r\n"
             "[Program Options]\r\n3D Acceleration=1\r\nPath Search Nodes=12300\r\n");
    ASSERT_NE(Form->tvMain, nullptr) << "needs the main window's tree";
    // Drops the boxes shown while opening, so that only those caused by selecting Hardware are
    // looked at below.
    TakeBoxes();
    SelectNode("Hardware");
    EXPECT_EQ(Form->pcMain->ActivePage(), Form->tsHardware);
    EXPECT_EQ(Form->tbGeneral->Position(), 5);
    EXPECT_EQ(Form->Options->PathSearchNodes, 8000);
    EXPECT_EQ(Form->Options->MaximumFrameRate, 24);
    // Other boxes may appear here. Only the message of the 3D handler is ruled out, since the file
    // turns 3D on and loading ticks the box.
    for (const VclRecordedBox& box : TakeBoxes())
        EXPECT_NE(box.sText, Form->LanguageText("msg3dAcceleration"));
}

TEST_F(PagesTest, TheSearchNodesEditMovesTheUpDownInHundreds)
{
    struct TCase {
        const char* pszTyped;
        int nPosition;
        const char* pszShownAfterLeaving;
    };
    // The typed number is divided by 100 without its rest and held to 40 to 4000: "123456" gives
    // 1234, and "99" gives 0, which is raised to 40. Text that is no number leaves the position at
    // 320, so leaving the edit brings "32000" back.
    const TCase aCases[] = {
        { "123456", 1234, "123400" },
        { "99", 40, "4000" },
        { "-5000", 40, "4000" },
        { "999999999", 4000, "400000" },
        { "abc", 320, "32000" }, // the position stays
        { "", 320, "32000" },
        { "32099", 320, "32000" },
    };
    for (const TCase& c : aCases) {
        SCOPED_TRACE(c.pszTyped);
        // Each case starts from a new form at 32000, so a position left by the case before cannot
        // pass for the result.
        OpenForm();
        Form->Options->PathSearchNodes = 32000;
        Form->actGetGameMiscExecute(Form);
        ASSERT_EQ(Form->udPathSearchNodes->Position(), 320);
        // Types without leaving the edit. The position follows at once, while the text is
        // rewritten only when the edit is left.
        VclTypeText(Form->ePathSearchNodes, c.pszTyped, false);
        EXPECT_EQ(Form->udPathSearchNodes->Position(), c.nPosition);
        // Enters the text already there, this time leaving the edit, so what changes comes from
        // the leaving alone.
        VclTypeText(Form->ePathSearchNodes, Form->ePathSearchNodes->Text(), true);
        EXPECT_EQ(Form->ePathSearchNodes->Text(), c.pszShownAfterLeaving);
        // The stored number comes from the position and not from the typed text: "123456" is
        // stored as 1234 * 100 = 123400.
        Form->actSetGameMiscExecute(Form);
        EXPECT_EQ(Form->Options->PathSearchNodes, c.nPosition * 100);
        DestroyForm();
    }

    // An arrow moves by a hundred and rewrites the edit.
    OpenForm();
    Form->Options->PathSearchNodes = 32000;
    Form->actGetGameMiscExecute(Form);
    // One step moves the position from 320 to 321, which is written into the edit as 32100. The
    // two steps back below end at 319, or 31900.
    Form->udPathSearchNodes->Click(btNext);
    EXPECT_EQ(Form->ePathSearchNodes->Text(), "32100");
    Form->udPathSearchNodes->Click(btPrev);
    Form->udPathSearchNodes->Click(btPrev);
    EXPECT_EQ(Form->ePathSearchNodes->Text(), "31900");
}

TEST_F(PagesTest, TheCountryIsChosenByItsCodeAndStoredAsTheCodeOfItsName)
{
    struct TCase {
        const char* pszCode;
        int nSelected;
    };
    // The number is the place in the lists filled below. An unknown code and an empty one both
    // select nothing, which is -1.
    const TCase aCases[] = { { "DE", 1 }, { "US", 0 }, { "XX", -1 }, { "", -1 } };
    for (const TCase& c : aCases) {
        SCOPED_TRACE(c.pszCode);
        OpenForm();
        // The lists as the start fills them from [Codes].
        Form->Options->CountryCodes->Clear();
        // The codes and the names in the box are kept in the same order. Each entry joins a code
        // to its name, which is how a chosen name leads back to its code.
        Form->Options->CountryCodes->Add("US=Ostland");
        Form->Options->CountryCodes->Add("DE=Westmark");
        Form->cbCountry->Items()->Clear();
        Form->cbCountry->Items()->Add("Ostland");
        Form->cbCountry->Items()->Add("Westmark");
        Form->Options->CountryCode = c.pszCode;
        Form->actGetGameMiscExecute(Form);
        EXPECT_EQ(Form->cbCountry->ItemIndex(), c.nSelected);
        Form->actSetGameMiscExecute(Form);
        // With no country selected, an empty code is stored, so the unknown "XX" does not survive
        // a load and a store.
        EXPECT_EQ(Form->Options->CountryCode, c.nSelected < 0 ? "" : c.pszCode);
        // Choosing the first name, "Ostland", must store its code "US", whatever was selected
        // before.
        Form->cbCountry->Choose(0);
        Form->actSetGameMiscExecute(Form);
        EXPECT_EQ(Form->Options->CountryCode, "US");
        DestroyForm();
    }
}

TEST_F(PagesTest, EnableRulesGreyControlsWhoseValuesAreStillStored)
{
    OpenForm();
    TOptions& o = *Form->Options;

    // GameSpy: zip and country live only while listing is on.
    o.GamespyEnabled = false;
    o.Zip = "12345";
    Form->actGetGameMiscExecute(Form);
    EXPECT_FALSE(Form->eZipCode->Enabled());
    EXPECT_FALSE(Form->cbCountry->Enabled());
    // Stored while the edit is greyed. The zip has to come back unchanged, because turning the
    // listing off must not lose it.
    Form->actSetGameMiscExecute(Form);
    EXPECT_FALSE(o.GamespyEnabled);
    EXPECT_EQ(o.Zip, "12345");
    // The click runs the box's handler, so the two controls come alive at once, without loading
    // the page again.
    Form->cbGameSpy->Click();
    EXPECT_TRUE(Form->eZipCode->Enabled());
    EXPECT_TRUE(Form->cbCountry->Enabled());

    // Automated adjustment: the fourteen edits live only while it is on.
    o.AutomatedSpeedAdjustment = false;
    o.AutomatedFootSteps = 33;
    Form->actGetAutomatedSpeedAdjustmentExecute(Form);
    // Checks the count first, because the loops over the rows below would pass on an empty list
    // without checking anything.
    ASSERT_EQ(Form->AutomatedRows.size(), 14u);
    for (const TfrmMain::TAutomatedRow& row : Form->AutomatedRows) {
        EXPECT_FALSE(row.pEdit->Enabled()) << static_cast<const char*>(row.pEdit->Name());
        // Only the edit is greyed. The up-down beside it stays enabled, so the two must not be
        // switched together.
        EXPECT_TRUE(row.pUpDown->Enabled());
    }
    Form->actSetAutomatedSpeedAdjustmentExecute(Form);
    EXPECT_FALSE(o.AutomatedSpeedAdjustment);
    EXPECT_EQ(o.AutomatedFootSteps, 33);
    Form->cbAutomatedSpeedAdjustment1->Click();
    for (const TfrmMain::TAutomatedRow& row : Form->AutomatedRows)
        EXPECT_TRUE(row.pEdit->Enabled());

    // Brightening: the box shows the opposite of "Disable Brighten"; its two levels live only
    // while it is ticked and keep their ticks.
    o.DisableBrighten = true;
    // The two levels get different values, so a tick lost or copied from one to the other while
    // they are greyed would show.
    o.MidLevelBrighten = true;
    o.HighLevelBrighten = false;
    Form->actGetVisualExecute(Form);
    // The box is the opposite of the field: a disabled brightening of true leaves it without a
    // tick. Storing turns it round again, so the field is still true afterwards.
    EXPECT_FALSE(Form->cbDisableBrighten->Checked());
    EXPECT_FALSE(Form->cbMidLevelBrighten->Enabled());
    EXPECT_FALSE(Form->cbHighLevelBrighten->Enabled());
    EXPECT_TRUE(Form->cbMidLevelBrighten->Checked());
    Form->actSetVisualExecute(Form);
    EXPECT_TRUE(o.DisableBrighten);
    EXPECT_TRUE(o.MidLevelBrighten);
    EXPECT_FALSE(o.HighLevelBrighten);
    // The click ticks the box and frees both levels. Storing then turns the field to false.
    Form->cbDisableBrighten->Click();
    EXPECT_TRUE(Form->cbMidLevelBrighten->Enabled());
    EXPECT_TRUE(Form->cbHighLevelBrighten->Enabled());
    Form->actSetVisualExecute(Form);
    EXPECT_FALSE(o.DisableBrighten);
}

// Every box, edit and up-down of the pages moves its own field, and only it, both ways.
TEST_F(PagesTest, EachControlShowsAndStoresItsOwnField)
{
    struct TFlag {
        const char* pszBox;
        // A pointer to the member lets one loop read and write each of the fields through the same
        // record.
        bool TOptions::*pField;
        TPageHandlers page;
        bool bInverted;
    };
    // The automated adjustment stands here twice, because a box on the Hardware page and one on
    // the Automated page share the field. The checks below therefore compare only the flags of one
    // page.
    const TFlag aFlags[] = {
        { "cbAutomatedSpeedAdjustment2", &TOptions::AutomatedSpeedAdjustment, HARDWARE, false },
        { "cb3dAcceleration2", &TOptions::Acceleration3D, HARDWARE, false },
        { "cbEnhancedPathfinding", &TOptions::EnhancedPathFinding, GAME_MISC, false },
        { "cbGameSpy", &TOptions::GamespyEnabled, GAME_MISC, false },
        { "cbAutomatedSpeedAdjustment1", &TOptions::AutomatedSpeedAdjustment, AUTOMATED, false },
        { "cbFootsteps", &TOptions::Footsteps, AUDIO, false },
        { "cbAttackSounds", &TOptions::AttackSounds, AUDIO, false },
        { "cbLowMemSounds1", &TOptions::LowMemSounds1, AUDIO, false },
        { "cbLowMemSounds2", &TOptions::LowMemSounds2, AUDIO, false },
        { "cbDisableVVCSounds", &TOptions::DisableVVCSounds, AUDIO, false },
        { "cbDisablePlacedSoundsDuringCombat", &TOptions::DisablePlacedSoundsDuringCombat, AUDIO, false },
        { "cbDisableFootstepsDuringCombat", &TOptions::DisableFootstepsDuringCombat, AUDIO, false },
        { "cbCriticalHit", &TOptions::CriticalHitScreenShake, VISUAL, false },
        { "cbTranslucentShadows", &TOptions::TranslucentShadows, VISUAL, false },
        { "cbLowEndMachine", &TOptions::LowEndMachine, VISUAL, false },
        { "cbLowEndMachine2", &TOptions::LowEndMachine2, VISUAL, false },
        { "cbPausingMap", &TOptions::PausingMap, VISUAL, false },
        { "cbExtraFeedback", &TOptions::ExtraFeedback, VISUAL, false },
        { "cbDisplaySubtitles", &TOptions::DisplaySubtitles, VISUAL, false },
        { "cbDuplicateFloatingText", &TOptions::DuplicateFloatingText, VISUAL, false },
        { "cbDisableCastingGlows", &TOptions::DisableCastingGlows, VISUAL, false },
        { "cbDisableVidCells", &TOptions::DisableVEFVidCells, VISUAL, false },
        { "cbForce50Transparency", &TOptions::Force50PercentTransparent, VISUAL, false },
        { "cbDisableStaticsDuringCombat", &TOptions::DisableStaticsDuringCombat, VISUAL, false },
        { "cbFasterBlur", &TOptions::FasterBlur, VISUAL, false },
        { "cbAllLearnSpellInfo", &TOptions::AllLearnSpellInfo, VISUAL, false },
        { "cbDisableBrighten", &TOptions::DisableBrighten, VISUAL, true },
        { "cbMidLevelBrighten", &TOptions::MidLevelBrighten, VISUAL, false },
        { "cbHighLevelBrighten", &TOptions::HighLevelBrighten, VISUAL, false },
    };
    struct TNumber {
        const char* pszUpDown;
        int TOptions::*pField;
        TPageHandlers page;
        int nValue;
    };
    // The values lie within each control's range, so none is held, and those of the Automated page
    // all differ, 11 to 24, so two rows wired the wrong way round would show. The search nodes are
    // left out because their up-down counts hundreds.
    const TNumber aNumbers[] = {
        { "udCacheSize", &TOptions::CacheSize, GAME_MISC, 4321 },
        { "udMaximumFrameRate", &TOptions::MaximumFrameRate, GAME_MISC, 17 },
        { "udAutomatedTranslucentShadows", &TOptions::AutomatedTranslucentShadows, AUTOMATED, 11 },
        { "udAutomatedVeryLowPerformance", &TOptions::AutomatedVeryLowPerformance, AUTOMATED, 12 },
        { "udAutomatedLowPerformance", &TOptions::AutomatedLowPerformance, AUTOMATED, 13 },
        { "udAutomatedDisableBrightest", &TOptions::AutomatedDisableBrightest, AUTOMATED, 14 },
        { "udAutomatedLimitTransparency", &TOptions::AutomatedLimitTransparency, AUTOMATED, 15 },
        { "udAutomatedDisableCastingGlows", &TOptions::AutomatedDisableCastingGlows, AUTOMATED, 16 },
        { "udAutomatedDisableVEFVidCells", &TOptions::AutomatedDisableVEFVidCells, AUTOMATED, 17 },
        { "udAutomatedMidLevelBrighten", &TOptions::AutomatedMidLevelBrighten, AUTOMATED, 18 },
        { "udAutomatedHighLevelBrighten", &TOptions::AutomatedHighLevelBrighten, AUTOMATED, 19 },
        { "udAutomatedFootSteps", &TOptions::AutomatedFootSteps, AUTOMATED, 20 },
        { "udAutomatedAttackSounds", &TOptions::AutomatedAttackSounds, AUTOMATED, 21 },
        { "udAutomated3DAnimations", &TOptions::Automated3DAnimations, AUTOMATED, 22 },
        { "udAutomatedDisableVVCSounds", &TOptions::AutomatedDisableVVCSounds, AUTOMATED, 23 },
        { "udAutomatedFasterBlur", &TOptions::AutomatedFasterBlur, AUTOMATED, 24 },
        { "udTilesPrecache", &TOptions::TilesPrecachePercent, VISUAL, 42 },
    };

    OpenForm();
    TOptions& o = *Form->Options;
    for (const TFlag& flag : aFlags) {
        SCOPED_TRACE(flag.pszBox);
        TCheckBox* pBox = Control<TCheckBox>(flag.pszBox);
        ASSERT_NE(pBox, nullptr);
        // Both values are tried, so a box that is stuck in one state cannot pass.
        for (bool bValue : { true, false }) {
            // Every flag of the page the other way, this one as given.
            for (const TFlag& other : aFlags)
                if (other.page == flag.page)
                    o.*other.pField = !bValue;
            // Has to follow the loop, which set this flag to the opposite as well.
            o.*flag.pField = bValue;
            Load(flag.page);
            // An inverted box shows the opposite of its field, so a value of true expects no tick
            // there. For the other boxes the two are equal.
            EXPECT_EQ(pBox->Checked(), bValue != flag.bInverted);
            for (const TFlag& other : aFlags)
                if (other.page == flag.page)
                    o.*other.pField = bValue;
            // The record now holds the opposite of what the controls were loaded with, in each
            // flag of the page. A store that skips a field, or writes it to another one, therefore
            // leaves a wrong value behind.
            o.*flag.pField = !bValue;
            Store(flag.page);
            EXPECT_EQ(o.*flag.pField, bValue);
            for (const TFlag& other : aFlags) {
                // Entries that share this flag's field are skipped, as they hold its value and not
                // the opposite one.
                if (other.page == flag.page && other.pField != flag.pField) {
                    EXPECT_EQ(o.*other.pField, !bValue) << other.pszBox;
                }
            }
        }
    }
    for (const TNumber& number : aNumbers) {
        SCOPED_TRACE(number.pszUpDown);
        ASSERT_NE(Control<TUpDown>(number.pszUpDown), nullptr);
        o.*number.pField = number.nValue;
        Load(number.page);
        EXPECT_EQ(UpDown(number.pszUpDown), number.nValue);
        // A value outside the range of these controls, so the match below can come only from
        // storing.
        o.*number.pField = -12345;
        Store(number.page);
        EXPECT_EQ(o.*number.pField, number.nValue);
    }
    // The rows' edits and up-downs are tied and named by one suffix.
    for (const TfrmMain::TAutomatedRow& row : Form->AutomatedRows) {
        EXPECT_EQ(row.pUpDown->Associate(), row.pEdit);
        // Skipping the two letters of "ud" leaves the shared suffix: "udAutomatedFootSteps"
        // belongs with "eAutomatedFootSteps" and "lAutomatedFootSteps".
        EXPECT_EQ(AnsiString("e") + (static_cast<const char*>(row.pUpDown->Name()) + 2), row.pEdit->Name());
        EXPECT_EQ(AnsiString("l") + (static_cast<const char*>(row.pUpDown->Name()) + 2), row.pLabel->Name());
    }
    EXPECT_EQ(Form->udTilesPrecache->Associate(), Form->eTilesPrecache);
    EXPECT_EQ(Form->udCacheSize->Associate(), Form->eCacheSize);
    EXPECT_EQ(Form->udMaximumFrameRate->Associate(), Form->eMaximumFrameRate);
    // Not tied to its edit, because a tied up-down writes its plain position there: 320 would
    // appear where 32000 is meant.
    EXPECT_EQ(Form->udPathSearchNodes->Associate(), nullptr);
}

// The controls the help memo follows, and the pages' places: each page but Hardware holds one
// scroll box filling it, with the page's panel or group box inside.
TEST_F(PagesTest, PagesAreBuiltWithTheirNamedControlsAndHelp)
{
    OpenForm();
    const char* aHelp[] = { "sbDifficulty", "ScrollBox2", "sbAutomated", "sbAudio", "sbVisual", "pDifficulty",
        "pGameMisc", "pGameSpy", "pAIOptions", "pCacheOptions", "pAutomated", "gbGameSpy", "gbAIOptions",
        "gbCacheOptions", "gbAutomatedSpeedAdjustment", "gbAudio", "gbVisual", "lExpert", "lHard", "lNormal",
        "lEasy", "lNovice", "lPathSearchNodes", "lTilesPrecache", "ePathSearchNodes", "cb3dAcceleration2",
        "cbAutomatedSpeedAdjustment1", "cbAutomatedSpeedAdjustment2", "cbEnhancedPathfinding", "cbFootsteps",
        "cbAttackSounds", "cbLowMemSounds1", "cbLowMemSounds2", "cbDisableVVCSounds",
        "cbDisablePlacedSoundsDuringCombat", "cbDisableFootstepsDuringCombat", "cbCriticalHit",
        "cbTranslucentShadows", "cbLowEndMachine", "cbLowEndMachine2", "cbPausingMap", "cbExtraFeedback",
        "cbDisplaySubtitles", "cbDuplicateFloatingText", "cbDisableCastingGlows", "cbDisableVidCells",
        "cbForce50Transparency", "cbDisableStaticsDuringCombat", "cbFasterBlur", "cbAllLearnSpellInfo",
        "cbDisableBrighten", "cbMidLevelBrighten", "cbHighLevelBrighten" };
    for (const char* pszName : aHelp) {
        // Looked up as a plain control, since the list mixes scroll boxes, panels, group boxes,
        // labels, edits and check boxes.
        TControl* p = Control<TControl>(pszName);
        ASSERT_NE(p, nullptr) << pszName;
        EXPECT_TRUE(static_cast<bool>(p->OnMouseMove)) << pszName;
    }
    // The labels of the rows are reached through the row list, so they need no names in the list
    // above.
    for (const TfrmMain::TAutomatedRow& row : Form->AutomatedRows)
        EXPECT_TRUE(static_cast<bool>(row.pLabel->OnMouseMove))
            << static_cast<const char*>(row.pLabel->Name());

    struct TPage {
        TTabSheet* pPage;
        const char* pszBox;
        const char* pszInner;
    };
    // The Difficulty page appears twice because its scroll box holds two panels, the bar with its
    // levels and the chooser, which take turns.
    const TPage aPages[] = {
        { Form->tsDifficulty, "sbDifficulty", "pDifficulty" },
        { Form->tsDifficulty, "sbDifficulty", "pChooseDifficulty" },
        { Form->tsGameMisc, "ScrollBox2", "pGameMisc" },
        { Form->tsAutomatedSpeedAdjustment, "sbAutomated", "pAutomated" },
        { Form->tsAudio, "sbAudio", "gbAudio" },
        { Form->tsVisual, "sbVisual", "gbVisual" },
    };
    for (const TPage& page : aPages) {
        SCOPED_TRACE(page.pszInner);
        TScrollBox* pBox = Control<TScrollBox>(page.pszBox);
        ASSERT_NE(pBox, nullptr);
        // Checks the whole chain: the scroll box sits on its page and fills it, and the inner
        // panel sits in the scroll box and not on the page itself.
        EXPECT_EQ(pBox->Parent(), page.pPage);
        EXPECT_EQ(pBox->Align(), alClient);
        ASSERT_NE(Control<TControl>(page.pszInner), nullptr);
        EXPECT_EQ(Control<TControl>(page.pszInner)->Parent(), pBox);
        EXPECT_TRUE(static_cast<bool>(pBox->OnResize));
    }
    // The form's values: the chooser shows, the bars stand at 3, the edits show their up-downs.
    EXPECT_FALSE(Form->pDifficulty->Visible() && Form->pChooseDifficulty->Visible());
    // The limits match the five levels, with position 5 for level 1 and position 1 for level 5. A
    // vertical bar has its lowest position at the top, so the hardest level stands there.
    EXPECT_EQ(Form->tbDifficulty->Min(), 1);
    EXPECT_EQ(Form->tbDifficulty->Max(), 5);
    EXPECT_EQ(Form->tbDifficulty->Orientation(), trVertical);
    // These limits are what holds a system value of 0 to 1 and one of 7 to 6 in the range cases.
    for (TTrackBar* pBar : { Form->tbGeneral, Form->tbGraphics, Form->tbSound }) {
        EXPECT_EQ(pBar->Parent(), Form->tsHardware);
        EXPECT_EQ(pBar->Min(), 1);
        EXPECT_EQ(pBar->Max(), 6);
        EXPECT_EQ(pBar->Orientation(), trVertical);
    }
    // Hardware has no scroll box, so its bars and this memo sit directly on the page, and the page
    // itself carries the resize handler.
    EXPECT_EQ(Form->mSettings->Parent(), Form->tsHardware);
    EXPECT_TRUE(Form->mSettings->ReadOnly());
    EXPECT_TRUE(static_cast<bool>(Form->tsHardware->OnResize));
}
