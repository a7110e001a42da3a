// The Difficulty, Hardware, GameMisc, Automated Performance Options, Audio and Visual pages: their
// controls, their load and store handlers and their control events.
//
// Every page loads its controls from the settings record when it is shown and stores them back
// when it is left; nothing here touches a file. A value read from the file that a control cannot
// show (out of its range) is held to the range and reported once through NoteHeldValue; the file
// keeps it until the page is stored.
#include "TfrmMain.h"

#include <algorithm>

namespace {

// Makes a control owned by the form, named and placed in pParent.
template <class T>
T* Make(TComponent* pOwner, TWinControl* pParent, const char* szName, int nLeft, int nTop, int nWidth,
    int nHeight)
{
    // The form owns the control, so it is freed with the form. Ownership also matters for the
    // texts: actChangeLabelsExecute walks the form's components, so a control with another owner
    // would keep its built-in caption.
    T* p = new T(pOwner);
    // The name is the key looked up in language.txt, so renaming a control here cuts it off from
    // its line there.
    p->SetName(szName);
    p->SetParent(pParent);
    p->SetBounds(nLeft, nTop, nWidth, nHeight);
    return p;
}

// Takes a position but no size, because captions differ in length and change with the language
// file. The caption given here stays in place when language.txt has no line with the label's name.
TLabel* MakeLabel(
    TComponent* pOwner, TWinControl* pParent, const char* szName, int nLeft, int nTop, const char* szCaption)
{
    TLabel* p = new TLabel(pOwner);
    p->SetName(szName);
    p->SetParent(pParent);
    p->SetCaption(szCaption);
    p->SetLeft(nLeft);
    p->SetTop(nTop);
    return p;
}

// The height is fixed at 17 and the width is the caller's, which should leave room for longer
// translated captions.
TCheckBox* MakeCheckBox(TComponent* pOwner, TWinControl* pParent, const char* szName, int nLeft, int nTop,
    int nWidth, const char* szCaption)
{
    TCheckBox* p = Make<TCheckBox>(pOwner, pParent, szName, nLeft, nTop, nWidth, 17);
    p->SetCaption(szCaption);
    return p;
}

// A panel without bevels (the pages' inner panels).
TPanel* MakePlainPanel(TComponent* pOwner, TWinControl* pParent, const char* szName, int nLeft, int nTop,
    int nWidth, int nHeight)
{
    // The bevel and caption are cleared so that the panel works as a plain container, with no
    // frame or text of its own behind the controls placed on it.
    TPanel* p = Make<TPanel>(pOwner, pParent, szName, nLeft, nTop, nWidth, nHeight);
    p->SetBevelOuter(bvNone);
    p->SetCaption("");
    return p;
}

// The borderless scroll box that fills a page.
TScrollBox* MakePageScrollBox(TComponent* pOwner, TWinControl* pPage, const char* szName)
{
    TScrollBox* p = new TScrollBox(pOwner);
    p->SetName(szName);
    p->SetParent(pPage);
    p->SetBorderStyle(bsNone);
    p->SetAlign(alClient);
    return p;
}

// Callers pass the caption with a blank at each end, as in " Audio ". actChangeLabelsExecute puts
// the same blanks round a text from the language file, so both look alike.
TGroupBox* MakeGroupBox(TComponent* pOwner, TWinControl* pParent, const char* szName, int nLeft, int nTop,
    int nWidth, int nHeight, const char* szCaption)
{
    TGroupBox* p = Make<TGroupBox>(pOwner, pParent, szName, nLeft, nTop, nWidth, nHeight);
    p->SetCaption(szCaption);
    return p;
}

// An up-down with its range and form position.
TUpDown* MakeUpDown(TComponent* pOwner, TWinControl* pParent, const char* szName, int nMin, int nMax,
    int nPosition, TEdit* pAssociate)
{
    // No bounds are set here. An up-down with an associated edit is placed beside that edit, while
    // one without must be placed by the caller, as BuildGameMiscPage does for udPathSearchNodes.
    TUpDown* p = new TUpDown(pOwner);
    p->SetName(szName);
    p->SetParent(pParent);
    // The range goes in before the position. A start value such as 300 for the cache size would
    // otherwise be held to the control's default range.
    p->SetRange(nMin, nMax);
    p->SetPosition(nPosition);
    if (pAssociate)
        p->SetAssociate(pAssociate);
    // The edit is attached last, when range and position are final, so it takes up the intended
    // number. A null pAssociate leaves the up-down on its own.
    return p;
}

// The captions of the Hardware page's six rows, top (most demanding) to bottom.
struct THardwareRow {
    // The two name fields become component names, and so also the keys of the two labels' texts in
    // language.txt. The caption and the speed are the built-in texts.
    const char* pszName;
    const char* pszCaption;
    const char* pszSpeedName;
    const char* pszSpeed;
};
// The order is tied to the bars' range of 1 to 6: row i stands beside position i + 1, so "Average
// PC" at index 2 belongs to position 3. A new row needs a wider range and new spacing too.
const THardwareRow HARDWARE_ROWS[6] = {
    { "lTinyGod", "Tiny God", "lTinyGodSpeed", "600 MHz" },
    { "lHighEndPC", "High End PC", "lHighEndPCSpeed", "533 MHz" },
    { "lAveragePC", "Average PC", "lAveragePCSpeed", "450 MHz" },
    { "lBudgetPC", "Budget PC", "lBudgetPCSpeed", "333 MHz" },
    { "lMinimumSpec", "Minimum Spec", "lMinimumSpecSpeed", "233 MHz" },
    { "lBelowMinSpec", "Below Min Spec", "lBelowMinSpecSpeed", "200 MHz" },
};

// The Automated Performance Options rows in page order: caption, the suffix of the row's label,
// edit and up-down, its field and its [Game Options] key.
struct TAutomatedRowSpec {
    const char* pszCaption;
    // Joined to the prefixes "l", "e", "ud" and "lPercent" to name the row's four controls, so
    // each suffix must be unique in the table.
    const char* pszSuffix;
    // A pointer to member, so one loop can load or store every row through (*Options).*pField
    // without naming the fields.
    int TOptions::*pField;
    // Passed to HoldLoadedValue, so that a report of a held value names the key as the settings
    // file spells it, not as the caption does.
    const char* pszKey;
};
// The count of 14 is repeated in BuildAutomatedPage, in its loop and in the heights of the panel
// and the group box. A new row has to be allowed for in those places as well.
const TAutomatedRowSpec AUTOMATED_ROWS[14] = {
    { "Automated Translucent Shadows", "AutomatedTranslucentShadows", &TOptions::AutomatedTranslucentShadows,
        "Automated Translucent Shadows" },
    { "Automated Very Low Performance", "AutomatedVeryLowPerformance", &TOptions::AutomatedVeryLowPerformance,
        "Automated Very Low Performance" },
    { "Automated Low Performance", "AutomatedLowPerformance", &TOptions::AutomatedLowPerformance,
        "Automated Low Performance" },
    { "Automated Disable Brightest", "AutomatedDisableBrightest", &TOptions::AutomatedDisableBrightest,
        "Automated Disable Brightest" },
    { "Automated Limit Transparency", "AutomatedLimitTransparency", &TOptions::AutomatedLimitTransparency,
        "Automated Limit Transparency" },
    // The game's own spelling of the key.
    { "Automated Disable Casting Glows", "AutomatedDisableCastingGlows",
        &TOptions::AutomatedDisableCastingGlows, "Automated Diable Casting Glows" },
    { "Automated Disable Visual Effects", "AutomatedDisableVEFVidCells",
        &TOptions::AutomatedDisableVEFVidCells, "Automated Disable VEFVidCells" },
    { "Automated Mid Level Brighten", "AutomatedMidLevelBrighten", &TOptions::AutomatedMidLevelBrighten,
        "Automated Mid Level Brighten" },
    { "Automated High Level Brighten", "AutomatedHighLevelBrighten", &TOptions::AutomatedHighLevelBrighten,
        "Automated High Level Brighten" },
    { "Automated Foot Steps", "AutomatedFootSteps", &TOptions::AutomatedFootSteps, "Automated Foot Steps" },
    { "Automated Attack Sounds", "AutomatedAttackSounds", &TOptions::AutomatedAttackSounds,
        "Automated Attack Sounds" },
    { "Automated 3D Animations", "Automated3DAnimations", &TOptions::Automated3DAnimations,
        "Automated 3D Animations" },
    { "Automated Disable VVC Sounds", "AutomatedDisableVVCSounds", &TOptions::AutomatedDisableVVCSounds,
        "Automated Disable VVC Sounds" },
    { "Automated Faster Blur", "AutomatedFasterBlur", &TOptions::AutomatedFasterBlur,
        "Automated Faster Blur" },
};

// A check box of the Audio or Visual page and the flag it shows.
struct TFlagBox {
    // Points at the form's member for the box, not at a box. The build method fills that member
    // through it, and the load and store loops read it back the same way.
    TCheckBox* TfrmMain::*pBox;
    const char* pszName;
    const char* pszCaption;
    // The field is copied to and from the tick unchanged, so a flag shown the other way round does
    // not belong in such a table.
    bool TOptions::*pField;
};

// Table order is page order. BuildAudioPage repeats the count of 7 in its loop and in the group
// box's height, while the load and store loops follow the table's own size.
const TFlagBox AUDIO_BOXES[7] = {
    { &TfrmMain::cbFootsteps, "cbFootsteps", "Footsteps", &TOptions::Footsteps },
    { &TfrmMain::cbAttackSounds, "cbAttackSounds", "Attack Sounds", &TOptions::AttackSounds },
    { &TfrmMain::cbLowMemSounds1, "cbLowMemSounds1", "No High Memory Sounds", &TOptions::LowMemSounds1 },
    { &TfrmMain::cbLowMemSounds2, "cbLowMemSounds2", "Low Memory Sounds 2", &TOptions::LowMemSounds2 },
    { &TfrmMain::cbDisableVVCSounds, "cbDisableVVCSounds", "Disable VVC Sounds",
        &TOptions::DisableVVCSounds },
    { &TfrmMain::cbDisablePlacedSoundsDuringCombat, "cbDisablePlacedSoundsDuringCombat",
        "Disable Placed Sounds During Combat", &TOptions::DisablePlacedSoundsDuringCombat },
    { &TfrmMain::cbDisableFootstepsDuringCombat, "cbDisableFootstepsDuringCombat",
        "Disable Footsteps During Combat", &TOptions::DisableFootstepsDuringCombat },
};

// The Visual page's boxes that show their flag as it is (cbDisableBrighten shows the opposite
// and is handled on its own).
const TFlagBox VISUAL_BOXES[16] = {
    { &TfrmMain::cbCriticalHit, "cbCriticalHit", "Critical Hit Screen Shake",
        &TOptions::CriticalHitScreenShake },
    { &TfrmMain::cbTranslucentShadows, "cbTranslucentShadows", "Translucent Shadows",
        &TOptions::TranslucentShadows },
    { &TfrmMain::cbLowEndMachine, "cbLowEndMachine", "Standard Static Animations", &TOptions::LowEndMachine },
    { &TfrmMain::cbLowEndMachine2, "cbLowEndMachine2", "High End Static Animations",
        &TOptions::LowEndMachine2 },
    { &TfrmMain::cbPausingMap, "cbPausingMap", "Pausing Map", &TOptions::PausingMap },
    { &TfrmMain::cbExtraFeedback, "cbExtraFeedback", "Extra Feedback", &TOptions::ExtraFeedback },
    { &TfrmMain::cbDisplaySubtitles, "cbDisplaySubtitles", "Display Subtitles", &TOptions::DisplaySubtitles },
    { &TfrmMain::cbDuplicateFloatingText, "cbDuplicateFloatingText", "Duplicate Floating Text",
        &TOptions::DuplicateFloatingText },
    { &TfrmMain::cbDisableCastingGlows, "cbDisableCastingGlows", "Disable Casting Glows",
        &TOptions::DisableCastingGlows },
    { &TfrmMain::cbDisableVidCells, "cbDisableVidCells", "Disable Vid Cells", &TOptions::DisableVEFVidCells },
    { &TfrmMain::cbForce50Transparency, "cbForce50Transparency", "Force 50% Transparency",
        &TOptions::Force50PercentTransparent },
    { &TfrmMain::cbDisableStaticsDuringCombat, "cbDisableStaticsDuringCombat",
        "Disable Statics During Combat", &TOptions::DisableStaticsDuringCombat },
    { &TfrmMain::cbFasterBlur, "cbFasterBlur", "Faster Blur", &TOptions::FasterBlur },
    { &TfrmMain::cbAllLearnSpellInfo, "cbAllLearnSpellInfo", "All 'Learn Spell' Info",
        &TOptions::AllLearnSpellInfo },
    { &TfrmMain::cbMidLevelBrighten, "cbMidLevelBrighten", "Mid Level Brighten",
        &TOptions::MidLevelBrighten },
    { &TfrmMain::cbHighLevelBrighten, "cbHighLevelBrighten", "High Level Brighten",
        &TOptions::HighLevelBrighten },
};

} // namespace

// The help memo follows the mouse over these controls.
void TfrmMain::ShowsHelp(TControl* pControl)
{
    // A null control is passed over. Otherwise this takes the control's single OnMouseMove slot,
    // replacing any handler set before. The handler passes the sender on to actDisplayHelpExecute,
    // which shows the long part of that control's hint.
    if (pControl)
        pControl->OnMouseMove
            = [this](TObject* s, TShiftState sh, int x, int y) { ControlShowInfo(s, sh, x, y); };
}

// Returns the value to show and leaves the settings record as it is; the record takes the held
// value when the page is stored. With a range of 15 to 60, a frame rate of 75 returns 60 and is
// reported, while 30 comes back unchanged with no report. nMin must not exceed nMax.
int TfrmMain::HoldLoadedValue(const char* pszSection, const char* pszKey, int nValue, int nMin, int nMax)
{
    const int nUsed = std::clamp(nValue, nMin, nMax);
    if (nUsed != nValue)
        NoteHeldValue(pszSection, pszKey, IntToStr(nValue), nUsed);
    return nUsed;
}

// ---- building ---------------------------------------------------------------------------------

void TfrmMain::BuildDifficultyPage()
{
    ShowsHelp(tsDifficulty);
    sbDifficulty = MakePageScrollBox(this, tsDifficulty, "sbDifficulty");
    ShowsHelp(sbDifficulty);

    // This panel and pDifficulty start at the same place and take turns: this one shows while no
    // level is set, the other once there is one. actGetDifficultyExecute and
    // actSelectDifficultyExecute do the swapping.
    pChooseDifficulty = MakePlainPanel(this, sbDifficulty, "pChooseDifficulty", 0, 0, 320, 120);
    MakeLabel(
        this, pChooseDifficulty, "lChooseDifficulty", 16, 12, "No difficulty level has been chosen yet.");
    MakeLabel(this, pChooseDifficulty, "lChooseDifficulty2", 16, 32, "Press the button to choose one.");
    bSelectDifficulty = Make<TButton>(this, pChooseDifficulty, "bSelectDifficulty", 98, 72, 124, 25);
    bSelectDifficulty->SetCaption("Select Difficulty");
    bSelectDifficulty->OnClick = [this](TObject* s) { actSelectDifficultyExecute(s); };

    pDifficulty = MakePlainPanel(this, sbDifficulty, "pDifficulty", 0, 0, 200, 232);
    // Hidden until a level is loaded or the button is pressed. actSetDifficultyExecute relies on
    // this, as it reads the panel's visibility to tell whether there is a level to store.
    pDifficulty->SetVisible(false);
    ShowsHelp(pDifficulty);
    tbDifficulty = Make<TTrackBar>(this, pDifficulty, "tbDifficulty", 24, 8, 45, 216);
    tbDifficulty->SetOrientation(trVertical);
    tbDifficulty->SetRange(1, 5);
    // Position 4 stands for level 6 - 4 = 2, Easy. It is what the player first sees after pressing
    // the button with no level stored.
    tbDifficulty->SetPosition(4);
    tbDifficulty->Frequency = 1;
    tbDifficulty->SetTickMarks(tmBoth);
    // Hooked after the range and position are set, so building the bar does not run
    // tbDifficultyChange.
    tbDifficulty->OnChange = [this](TObject* s) { tbDifficultyChange(s); };
    // One label level with each position's tick, top (1) to bottom (5).
    TLabel** aLabels[5] = { &lExpert, &lHard, &lNormal, &lEasy, &lNovice };
    // Names, captions and the label pointers above run in parallel; an entry moved in one array
    // must move in all three.
    const char* aNames[5] = { "lExpert", "lHard", "lNormal", "lEasy", "lNovice" };
    const char* aCaptions[5] = { "Expert", "Hard", "Normal", "Easy", "Novice" };
    // The tops come out as 8, 58, 109, 159 and 210. Multiplying before dividing keeps the rounding
    // from adding up: four steps of 202 / 4 = 50 would end at 208 instead of 210.
    for (int i = 0; i < 5; ++i) {
        *aLabels[i] = MakeLabel(this, pDifficulty, aNames[i], 80, 8 + i * 202 / 4, aCaptions[i]);
        ShowsHelp(*aLabels[i]);
    }

    // Both panels are handled, the hidden one too, so it is already in place when the two are
    // swapped.
    sbDifficulty->OnResize = [this](TObject*) {
        CentreIn(sbDifficulty, pChooseDifficulty);
        CentreIn(sbDifficulty, pDifficulty);
    };

    AddAction("actGetDifficulty", [this](TObject* s) { actGetDifficultyExecute(s); });
    AddAction("actSetDifficulty", [this](TObject* s) { actSetDifficultyExecute(s); });
    AddAction("actSelectDifficulty", [this](TObject* s) { actSelectDifficultyExecute(s); });
}

// Builds the three bars, the labelled rows beside them, the two check boxes and the settings memo.
// The bars' handlers are attached once every bar has its start position, so building the page
// applies no preset.
void TfrmMain::BuildHardwarePage()
{
    ShowsHelp(tsHardware);
    if (tsHardware)
        tsHardware->OnResize = [this](TObject* s) { tsHardwareResize(s); };

    // Three bars under their captions; the form's position is 3 (an average machine).
    struct TBar {
        // Holds the address of a form field, so the loop below can fill lGeneral, tbGeneral and
        // the rest while building the bars from one table.
        TLabel** ppLabel;
        const char* pszLabel;
        const char* pszCaption;
        TTrackBar** ppBar;
        const char* pszBar;
    };
    const TBar aBars[3] = {
        { &lGeneral, "lGeneral", "General", &tbGeneral, "tbGeneral" },
        { &lGraphics, "lGraphics", "Graphics", &tbGraphics, "tbGraphics" },
        { &lSound, "lSound", "Sound", &tbSound, "tbSound" },
    };
    // Columns start at 12, 68 and 124. With bars 45 wide, the step of 56 leaves 11 pixels between
    // them.
    for (int i = 0; i < 3; ++i) {
        *aBars[i].ppLabel
            = MakeLabel(this, tsHardware, aBars[i].pszLabel, 12 + i * 56, 8, aBars[i].pszCaption);
        TTrackBar* pBar = Make<TTrackBar>(this, tsHardware, aBars[i].pszBar, 12 + i * 56, 28, 45, 232);
        pBar->SetOrientation(trVertical);
        // One position for each entry of HARDWARE_ROWS, with 1 at the top for "Tiny God" and 6 at
        // the bottom for "Below Min Spec". actGetHardwareExecute holds loaded values to the same
        // limits.
        pBar->SetRange(1, 6);
        pBar->SetPosition(3);
        pBar->Frequency = 1;
        pBar->SetTickMarks(tmBoth);
        *aBars[i].ppBar = pBar;
    }
    // These lines use the form's fields, which the loop above has just filled, so they have to
    // follow it.
    tbGeneral->OnChange = [this](TObject* s) { actChangeGeneralSystemExecute(s); };
    tbGraphics->OnChange = [this](TObject* s) { actChangeGraphicsSystemExecute(s); };
    tbSound->OnChange = [this](TObject* s) { actChangeSoundSystemExecute(s); };

    // The rows beside the bars, level with the positions' ticks.
    for (int i = 0; i < 6; ++i) {
        const THardwareRow& row = HARDWARE_ROWS[i];
        // The tops are 29, 72, 115, 159, 202 and 246. The product is divided last, so the sixth
        // row lands exactly 217 below the first.
        const int nTop = 29 + i * 217 / 5;
        TLabel* pCaption = MakeLabel(this, tsHardware, row.pszName, 184, nTop, row.pszCaption);
        TLabel* pSpeed = MakeLabel(this, tsHardware, row.pszSpeedName, 280, nTop, row.pszSpeed);
        // The last row, below the minimum specification, is marked in red.
        if (i == 5) {
            pCaption->Font()->SetColor(clRed);
            pSpeed->Font()->SetColor(clRed);
        }
    }

    // A twin of cb3dAcceleration. actChangeLabelsExecute gives it that box's caption at the end,
    // over any text found under its own name.
    cb3dAcceleration2
        = MakeCheckBox(this, tsHardware, "cb3dAcceleration2", 12, 272, 320, "Use 3D Acceleration");
    // actGetHardwareExecute takes this handler off while it loads the box, so the handler runs for
    // the user's clicks and not for loading.
    cb3dAcceleration2->OnClick = [this](TObject* s) { actToggle3DAccelerationExecute(s); };
    ShowsHelp(cb3dAcceleration2);
    // Shows the same setting as cbAutomatedSpeedAdjustment1 on the Automated Performance Options
    // page. The two boxes are not linked directly; they agree because each page loads the shared
    // field when shown and stores it when left.
    cbAutomatedSpeedAdjustment2 = MakeCheckBox(
        this, tsHardware, "cbAutomatedSpeedAdjustment2", 12, 296, 320, "Automated Speed Adjustment");
    ShowsHelp(cbAutomatedSpeedAdjustment2);

    MakeLabel(this, tsHardware, "lSettings", 352, 8, "Settings");
    mSettings = Make<TMemo>(this, tsHardware, "mSettings", 352, 28, 280, 300);
    mSettings->SetReadOnly(true);
    mSettings->SetScrollBars(ssVertical);

    AddAction("actGetHardware", [this](TObject* s) { actGetHardwareExecute(s); });
    AddAction("actSetHardware", [this](TObject* s) { actSetHardwareExecute(s); });
    AddAction("actChangeGeneralSystem", [this](TObject* s) { actChangeGeneralSystemExecute(s); });
    AddAction("actChangeGraphicsSystem", [this](TObject* s) { actChangeGraphicsSystemExecute(s); });
    AddAction("actChangeSoundSystem", [this](TObject* s) { actChangeSoundSystemExecute(s); });
    AddAction("actUpdateSettings", [this](TObject* s) { actUpdateSettingsExecute(s); });
}

// Builds three group boxes, each filled by a panel that holds the controls. The limits given to
// the up-downs here are repeated in actGetGameMiscExecute and must be changed together with those.
void TfrmMain::BuildGameMiscPage()
{
    ScrollBox2 = MakePageScrollBox(this, tsGameMisc, "ScrollBox2");
    ShowsHelp(ScrollBox2);
    pGameMisc = MakePlainPanel(this, ScrollBox2, "pGameMisc", 0, 0, 420, 336);
    ShowsHelp(pGameMisc);

    // Cache.
    gbCacheOptions = MakeGroupBox(this, pGameMisc, "gbCacheOptions", 8, 8, 404, 64, " Cache Options ");
    ShowsHelp(gbCacheOptions);
    // The panel covers the inside of the group box and so receives the mouse moves there. It needs
    // its own help hook, and actChangeLabelsExecute hands it the group box's hint so that both
    // show the same help.
    pCacheOptions = MakePlainPanel(this, gbCacheOptions, "pCacheOptions", 0, 0, 400, 44);
    pCacheOptions->SetAlign(alClient);
    ShowsHelp(pCacheOptions);
    MakeLabel(this, pCacheOptions, "lCacheSize", 12, 14, "Cache Size");
    eCacheSize = Make<TEdit>(this, pCacheOptions, "eCacheSize", 160, 10, 64, 21);
    udCacheSize = MakeUpDown(this, pCacheOptions, "udCacheSize", 150, 10000, 300, eCacheSize);
    MakeLabel(this, pCacheOptions, "lCacheSizeMB", 248, 14, "MB");

    // AI.
    gbAIOptions = MakeGroupBox(this, pGameMisc, "gbAIOptions", 8, 80, 404, 120, " AI Options ");
    ShowsHelp(gbAIOptions);
    pAIOptions = MakePlainPanel(this, gbAIOptions, "pAIOptions", 0, 0, 400, 100);
    pAIOptions->SetAlign(alClient);
    ShowsHelp(pAIOptions);
    lFrameRate = MakeLabel(this, pAIOptions, "lFrameRate", 12, 12, "AI Frame Rate");
    eMaximumFrameRate = Make<TEdit>(this, pAIOptions, "eMaximumFrameRate", 160, 8, 64, 21);
    udMaximumFrameRate = MakeUpDown(this, pAIOptions, "udMaximumFrameRate", 15, 60, 30, eMaximumFrameRate);
    MakeLabel(this, pAIOptions, "lUpdatesPerSecond", 248, 12, "Updates per Second");
    lPathSearchNodes = MakeLabel(this, pAIOptions, "lPathSearchNodes", 12, 44, "Search Nodes");
    ShowsHelp(lPathSearchNodes);
    // The edit shows the node count; the up-down beside it counts hundreds.
    ePathSearchNodes = Make<TEdit>(this, pAIOptions, "ePathSearchNodes", 160, 40, 64, 21);
    ShowsHelp(ePathSearchNodes);
    // The range of 40 to 4000 means 4,000 to 400,000 nodes. No edit is associated, because it
    // would then show the position, such as 40, instead of the node count, 4000.
    udPathSearchNodes = MakeUpDown(this, pAIOptions, "udPathSearchNodes", 40, 4000, 40, nullptr);
    // Placed by hand for want of an associated edit: 224 is the edit's left, 160, plus its width,
    // 64.
    udPathSearchNodes->SetBounds(224, 40, 16, 21);
    ePathSearchNodes->SetText(IntToStr(udPathSearchNodes->Position() * 100));
    // Hooked after the first text is set. While the user types, the change handler moves the
    // up-down but leaves the text alone; the exit and click handlers rewrite the text.
    ePathSearchNodes->OnChange = [this](TObject* s) { ePathSearchNodesChange(s); };
    ePathSearchNodes->OnExit = [this](TObject* s) { ePathSearchNodesExit(s); };
    udPathSearchNodes->OnClick = [this](TObject* s, TUDBtnType b) { udPathSearchNodesClick(s, b); };
    cbEnhancedPathfinding
        = MakeCheckBox(this, pAIOptions, "cbEnhancedPathfinding", 12, 74, 300, "Enhanced Path Finding");
    ShowsHelp(cbEnhancedPathfinding);

    // Online listing.
    gbGameSpy = MakeGroupBox(this, pGameMisc, "gbGameSpy", 8, 208, 404, 120, " GameSpy ");
    ShowsHelp(gbGameSpy);
    pGameSpy = MakePlainPanel(this, gbGameSpy, "pGameSpy", 0, 0, 400, 100);
    pGameSpy->SetAlign(alClient);
    ShowsHelp(pGameSpy);
    cbGameSpy = MakeCheckBox(this, pGameSpy, "cbGameSpy", 12, 8, 300, "GameSpy Enabled");
    cbGameSpy->OnClick = [this](TObject* s) { cbGameSpyClick(s); };
    MakeLabel(this, pGameSpy, "lZipCode", 12, 40, "Zip Code");
    eZipCode = Make<TEdit>(this, pGameSpy, "eZipCode", 160, 36, 96, 21);
    MakeLabel(this, pGameSpy, "lCountry", 12, 72, "Country");
    cbCountry = Make<TComboBox>(this, pGameSpy, "cbCountry", 160, 68, 200, 21);
    // The user can pick from the list but not type, so the text compared with the country names on
    // storing is one of the items or empty.
    cbCountry->Style = csDropDownList;

    ScrollBox2->OnResize = [this](TObject*) { CentreIn(ScrollBox2, pGameMisc); };

    AddAction("actGetGameMisc", [this](TObject* s) { actGetGameMiscExecute(s); });
    AddAction("actSetGameMisc", [this](TObject* s) { actSetGameMiscExecute(s); });
}

// Builds the master check box and 14 rows of label, edit, up-down and percent sign from
// AUTOMATED_ROWS, and records each row in AutomatedRows. Loading, storing and enabling then work
// from that list.
void TfrmMain::BuildAutomatedPage()
{
    sbAutomated = MakePageScrollBox(this, tsAutomatedSpeedAdjustment, "sbAutomated");
    ShowsHelp(sbAutomated);
    const int nRowHeight = 24;
    // The height is 56 + 336 + 24 = 416. The group box starts at 32 and is 368 high, so it ends at
    // 400 and leaves 16 pixels below.
    pAutomated = MakePlainPanel(this, sbAutomated, "pAutomated", 0, 0, 440, 56 + 14 * nRowHeight + 24);
    ShowsHelp(pAutomated);
    cbAutomatedSpeedAdjustment1 = MakeCheckBox(
        this, pAutomated, "cbAutomatedSpeedAdjustment1", 8, 8, 300, "Automated Speed Adjustment");
    cbAutomatedSpeedAdjustment1->OnClick = [this](TObject* s) { cbAutomatedSpeedAdjustment1Click(s); };
    ShowsHelp(cbAutomatedSpeedAdjustment1);
    gbAutomatedSpeedAdjustment = MakeGroupBox(this, pAutomated, "gbAutomatedSpeedAdjustment", 8, 32, 424,
        14 * nRowHeight + 32, " Automated Speed Adjustment ");
    ShowsHelp(gbAutomatedSpeedAdjustment);

    // Emptied first, so the list holds exactly the rows made below.
    AutomatedRows.clear();
    for (int i = 0; i < 14; ++i) {
        const TAutomatedRowSpec& spec = AUTOMATED_ROWS[i];
        // For the suffix "AutomatedFootSteps" the row's controls are named lAutomatedFootSteps,
        // eAutomatedFootSteps, udAutomatedFootSteps and lPercentAutomatedFootSteps.
        const std::string sSuffix = spec.pszSuffix;
        const int nTop = 12 + i * nRowHeight;
        TAutomatedRow row;
        row.pLabel = MakeLabel(
            this, gbAutomatedSpeedAdjustment, ("l" + sSuffix).c_str(), 12, nTop + 4, spec.pszCaption);
        ShowsHelp(row.pLabel);
        row.pEdit = Make<TEdit>(this, gbAutomatedSpeedAdjustment, ("e" + sSuffix).c_str(), 300, nTop, 48, 21);
        // The percentage range of 0 to 100 is also the one that
        // actGetAutomatedSpeedAdjustmentExecute holds loaded values to.
        row.pUpDown
            = MakeUpDown(this, gbAutomatedSpeedAdjustment, ("ud" + sSuffix).c_str(), 0, 100, 0, row.pEdit);
        MakeLabel(this, gbAutomatedSpeedAdjustment, ("lPercent" + sSuffix).c_str(), 372, nTop + 4, "%");
        // Field and key travel with the controls, so the later loops need no index back into
        // AUTOMATED_ROWS.
        row.pField = spec.pField;
        row.pszKey = spec.pszKey;
        AutomatedRows.push_back(row);
    }

    sbAutomated->OnResize = [this](TObject*) { CentreIn(sbAutomated, pAutomated); };

    AddAction(
        "actGetAutomatedSpeedAdjustment", [this](TObject* s) { actGetAutomatedSpeedAdjustmentExecute(s); });
    AddAction(
        "actSetAutomatedSpeedAdjustment", [this](TObject* s) { actSetAutomatedSpeedAdjustmentExecute(s); });
}

// Builds the page from AUDIO_BOXES. The group box is 7 * 24 + 32 = 200 high, and the last check
// box, at 156, ends at 173.
void TfrmMain::BuildAudioPage()
{
    sbAudio = MakePageScrollBox(this, tsAudio, "sbAudio");
    ShowsHelp(sbAudio);
    gbAudio = MakeGroupBox(this, sbAudio, "gbAudio", 0, 0, 320, 7 * 24 + 32, " Audio ");
    ShowsHelp(gbAudio);
    for (int i = 0; i < 7; ++i) {
        const TFlagBox& box = AUDIO_BOXES[i];
        TCheckBox* p = MakeCheckBox(this, gbAudio, box.pszName, 12, 12 + i * 24, 296, box.pszCaption);
        ShowsHelp(p);
        // Sets the form's own member, such as cbFootsteps. The load and store handlers use these
        // members without a null check, so the page must be built before either runs.
        this->*box.pBox = p;
    }
    sbAudio->OnResize = [this](TObject*) { CentreIn(sbAudio, gbAudio); };

    AddAction("actGetAudio", [this](TObject* s) { actGetAudioExecute(s); });
    AddAction("actSetAudio", [this](TObject* s) { actSetAudioExecute(s); });
}

// Builds the page from VISUAL_BOXES and slips in cbDisableBrighten, which has no entry there, just
// ahead of the two brightening levels. The tile precache row follows below the boxes.
void TfrmMain::BuildVisualPage()
{
    sbVisual = MakePageScrollBox(this, tsVisual, "sbVisual");
    ShowsHelp(sbVisual);
    const int nRows = 16 + 1; // the flag boxes and cbDisableBrighten, then the precache row
    // The height is 17 * 22 + 64 = 438. The rows end at 12 + 374 = 386, and the precache edit
    // takes 390 to 411.
    gbVisual = MakeGroupBox(this, sbVisual, "gbVisual", 0, 0, 320, nRows * 22 + 24 + 40, " Visual ");
    ShowsHelp(gbVisual);
    int nTop = 12;
    for (int i = 0; i < 16; ++i) {
        const TFlagBox& box = VISUAL_BOXES[i];
        // Brightening comes before its two levels, which it enables.
        if (box.pBox == &TfrmMain::cbMidLevelBrighten) {
            // Made when the loop reaches cbMidLevelBrighten, so the table has to keep the two
            // level boxes together, in that order, for them to stand under this one.
            cbDisableBrighten
                = MakeCheckBox(this, gbVisual, "cbDisableBrighten", 12, nTop, 296, "Brightening");
            cbDisableBrighten->OnClick = [this](TObject* s) { cbDisableBrightenClick(s); };
            ShowsHelp(cbDisableBrighten);
            nTop += 22;
        }
        // The two level boxes are indented by 16 to show that they depend on the box above. Their
        // width shrinks by the same 16, from 296 to 280, so the right edges stay in line at 308.
        const int nLeft
            = box.pBox == &TfrmMain::cbMidLevelBrighten || box.pBox == &TfrmMain::cbHighLevelBrighten ? 28
                                                                                                      : 12;
        TCheckBox* p
            = MakeCheckBox(this, gbVisual, box.pszName, nLeft, nTop, 296 - (nLeft - 12), box.pszCaption);
        ShowsHelp(p);
        this->*box.pBox = p;
        nTop += 22;
    }
    lTilesPrecache = MakeLabel(this, gbVisual, "lTilesPrecache", 12, nTop + 8, "Tile Precache");
    ShowsHelp(lTilesPrecache);
    eTilesPrecache = Make<TEdit>(this, gbVisual, "eTilesPrecache", 160, nTop + 4, 48, 21);
    udTilesPrecache = MakeUpDown(this, gbVisual, "udTilesPrecache", 0, 100, 0, eTilesPrecache);
    MakeLabel(this, gbVisual, "lTilesPrecachePercent", 232, nTop + 8, "%");

    sbVisual->OnResize = [this](TObject*) { CentreIn(sbVisual, gbVisual); };

    AddAction("actGetVisual", [this](TObject* s) { actGetVisualExecute(s); });
    AddAction("actSetVisual", [this](TObject* s) { actSetVisualExecute(s); });
}

// ---- Difficulty -------------------------------------------------------------------------------

// Slider position p (1 top .. 5 bottom) stands for level 6 - p (5 Expert .. 1 Novice).
void TfrmMain::actGetDifficultyExecute(TObject* Sender)
{
    // A level of -1 means that none has been chosen; any other value goes to the slider, held to
    // its range.
    const int nLevel = Options->DifficultyLevel;
    if (nLevel != -1) {
        const int nPosition = std::clamp(6 - nLevel, 1, 5);
        // Turning the position back into a level shows whether it was held. Level 5 gives position
        // 1 and matches; level 7 gives -1, held to 1, which is level 5 again and so is reported.
        if (6 - nPosition != nLevel)
            NoteHeldValue("Game Options", "Difficulty Level", IntToStr(nLevel), 6 - nPosition);
        tbDifficulty->SetPosition(nPosition);
        actSelectDifficultyExecute(Sender);
    } else {
        pDifficulty->Hide();
        pChooseDifficulty->Show();
        // Arms the message in tbDifficultyChange for the first time the slider moves.
        DifficultyUnset = true;
    }
}

// While the panel with the button is up, nothing is stored and the level stays at -1. Once the
// button has been pressed the slider counts even if it was not moved: its start position 4 stores
// level 2.
void TfrmMain::actSetDifficultyExecute(TObject* Sender)
{
    (void)Sender;
    if (pDifficulty->Visible())
        Options->DifficultyLevel = 6 - tbDifficulty->Position();
}

// Swaps the two panels and nothing else; the slider's position and DifficultyUnset are untouched.
// It serves both the button and the loading of a stored level.
void TfrmMain::actSelectDifficultyExecute(TObject* Sender)
{
    (void)Sender;
    pDifficulty->Show();
    pChooseDifficulty->Hide();
}

// Shows a message on the first move of the slider after the page was loaded with no level set.
// Later moves pass without one until such a load sets DifficultyUnset again.
void TfrmMain::tbDifficultyChange(TObject* Sender)
{
    (void)Sender;
    if (!DifficultyUnset)
        return;
    // Cleared before the box opens, so a further change of the slider while the box is up cannot
    // open a second one.
    DifficultyUnset = false;
    Application->MessageBox(LanguageText("msgPostDifficulty"), "", MB_OK);
}

// ---- Hardware ---------------------------------------------------------------------------------

void TfrmMain::actGetHardwareExecute(TObject* Sender)
{
    (void)Sender;
    // A bar whose position changes applies its preset (its OnChange), so the first opening
    // re-applies the preset of every bar not at the form's 3.
    tbGeneral->SetPosition(HoldLoadedValue("Config", "General", Options->GeneralSystem, 1, 6));
    // The record is read as each bar's turn comes, so a value changed by the preset of a bar set
    // earlier is the one that is used.
    tbSound->SetPosition(HoldLoadedValue("Config", "Sound", Options->SoundSystem, 1, 6));
    tbGraphics->SetPosition(HoldLoadedValue("Config", "Graphics", Options->GraphicsSystem, 1, 6));
    // Read after the three bars, so this box and the 3D box show what the record holds once any
    // presets have been applied.
    cbAutomatedSpeedAdjustment2->SetChecked(Options->AutomatedSpeedAdjustment);
    // Loading never runs the 3D handler (with its advice box and page reloads).
    TNotifyEvent onClick = cb3dAcceleration2->OnClick;
    // Setting a check box from code raises its click event just as a user's click does, so the
    // handler is taken off for the assignment and put back afterwards.
    cb3dAcceleration2->OnClick = nullptr;
    cb3dAcceleration2->SetChecked(Options->Acceleration3D);
    cb3dAcceleration2->OnClick = onClick;
}

// Copies the controls to the record. A loaded value that was held to the range is replaced by the
// held one here, since the bar's position is all that remains of it.
void TfrmMain::actSetHardwareExecute(TObject* Sender)
{
    (void)Sender;
    Options->GeneralSystem = tbGeneral->Position();
    Options->GraphicsSystem = tbGraphics->Position();
    Options->SoundSystem = tbSound->Position();
    Options->AutomatedSpeedAdjustment = cbAutomatedSpeedAdjustment2->Checked();
    Options->Acceleration3D = cb3dAcceleration2->Checked();
}

// ---- GameMisc ---------------------------------------------------------------------------------

void TfrmMain::actGetGameMiscExecute(TObject* Sender)
{
    udCacheSize->SetPosition(HoldLoadedValue("Config", "CacheSize", Options->CacheSize, 150, 10000));
    udMaximumFrameRate->SetPosition(
        HoldLoadedValue("Program Options", "Maximum Frame Rate", Options->MaximumFrameRate, 15, 60));
    // The count is cut to whole hundreds and then held to the range. 4050 becomes 40 hundreds, or
    // 4000 nodes; 3999 gives 39, raised to 40; 500000 gives 5000, lowered to 4000, or 400,000
    // nodes.
    const int nNodes = Options->PathSearchNodes;
    const int nHundreds = std::clamp(nNodes / 100, 40, 4000);
    // Comparing the product with the original also reports a count that was in range but not a
    // whole hundred, such as 4050. That is why HoldLoadedValue, which checks the range alone, is
    // not used here.
    if (nHundreds * 100 != nNodes)
        NoteHeldValue("Program Options", "Path Search Nodes", IntToStr(nNodes), nHundreds * 100);
    udPathSearchNodes->SetPosition(nHundreds);
    ePathSearchNodes->SetText(IntToStr(udPathSearchNodes->Position() * 100));
    cbEnhancedPathfinding->SetChecked(Options->EnhancedPathFinding);
    cbGameSpy->SetChecked(Options->GamespyEnabled);
    // Called directly because setting the box to the state it already has raises no click, and the
    // two fields below it would then keep an outdated enabled state.
    cbGameSpyClick(Sender);
    eZipCode->SetText(Options->Zip);

    // The country whose code is stored; none for an empty or unknown code.
    int nItem = -1;
    // The lines of CountryCodes have the form code=name. The stored code is turned into its name,
    // and that name is then looked for in the list.
    if (!Options->CountryCode.IsEmpty() && Options->CountryCodes->IndexOfName(Options->CountryCode) >= 0) {
        const AnsiString sName = Options->CountryCodes->Values(Options->CountryCode);
        TStringList* pItems = cbCountry->Items();
        // The test on nItem ends the search at the first match.
        for (int i = 0; i < pItems->Count() && nItem < 0; ++i)
            if ((*pItems)[i] == sName)
                nItem = i;
    }
    // An index of -1 leaves the list with nothing chosen.
    cbCountry->SetItemIndex(nItem);
}

// Reads the numbers from the up-downs and not from the edits' texts, so what is stored is within
// the ranges whatever was typed.
void TfrmMain::actSetGameMiscExecute(TObject* Sender)
{
    (void)Sender;
    Options->CacheSize = udCacheSize->Position();
    Options->MaximumFrameRate = udMaximumFrameRate->Position();
    Options->PathSearchNodes = udPathSearchNodes->Position() * 100;
    Options->EnhancedPathFinding = cbEnhancedPathfinding->Checked();
    Options->GamespyEnabled = cbGameSpy->Checked();
    Options->Zip = eZipCode->Text();

    // The code of the first country whose name is the one chosen, exactly.
    Options->CountryCode = "";
    // The list gives a name while the record keeps a code, so the name is searched among the
    // values. The code was emptied first and stays empty when no name matches.
    const AnsiString sCountry = cbCountry->Text();
    const TStringList* pCodes = Options->CountryCodes;
    for (int i = 0; i < pCodes->Count(); ++i) {
        if (pCodes->ValueFromIndex(i) == sCountry) {
            Options->CountryCode = pCodes->Names(i);
            break;
        }
    }
}

// The edit holds the node count, the up-down hundreds of nodes (40 to 4000).
void TfrmMain::ePathSearchNodesChange(TObject* Sender)
{
    (void)Sender;
    // The current position supplies the fallback, so text that is not a number, such as an empty
    // edit, leaves the up-down where it is.
    const int nPosition = udPathSearchNodes->Position();
    const int nValue = StrToIntDef(ePathSearchNodes->Text(), nPosition * 100);
    // "12345" gives position 123. While a number is still being typed the position may rest at the
    // lower limit: "5" gives 0, raised to 40.
    udPathSearchNodes->SetPosition(std::clamp(nValue / 100, 40, 4000));
}

// Rewrites the text from the position, so the edit ends up showing what will be stored: after
// "12345" it reads 12300. The change handler may run again on this, but it works out the same
// position.
void TfrmMain::ePathSearchNodesExit(TObject* Sender)
{
    (void)Sender;
    ePathSearchNodes->SetText(IntToStr(udPathSearchNodes->Position() * 100));
}

// By the time of the click the position has moved, so the text is refreshed just as on leaving the
// edit. One step of the up-down is 100 nodes.
void TfrmMain::udPathSearchNodesClick(TObject* Sender, TUDBtnType Button)
{
    (void)Button;
    ePathSearchNodesExit(Sender);
}

// The zip code and country are open to change while the box is ticked. Their contents are kept
// when it is not, and actSetGameMiscExecute stores them either way.
void TfrmMain::cbGameSpyClick(TObject* Sender)
{
    (void)Sender;
    eZipCode->SetEnabled(cbGameSpy->Checked());
    cbCountry->SetEnabled(cbGameSpy->Checked());
}

// ---- Automated Performance Options ------------------------------------------------------------

void TfrmMain::actGetAutomatedSpeedAdjustmentExecute(TObject* Sender)
{
    cbAutomatedSpeedAdjustment1->SetChecked(Options->AutomatedSpeedAdjustment);
    for (const TAutomatedRow& row : AutomatedRows)
        row.pUpDown->SetPosition(HoldLoadedValue("Game Options", row.pszKey, (*Options).*row.pField, 0, 100));
    // Run directly, since loading a tick equal to the one already shown raises no click and would
    // leave the edits' enabled state as it was.
    cbAutomatedSpeedAdjustment1Click(Sender);
}

// Stores every row, whether or not the check box is ticked, so switching the adjustment off does
// not lose its percentages.
void TfrmMain::actSetAutomatedSpeedAdjustmentExecute(TObject* Sender)
{
    (void)Sender;
    Options->AutomatedSpeedAdjustment = cbAutomatedSpeedAdjustment1->Checked();
    for (const TAutomatedRow& row : AutomatedRows)
        (*Options).*row.pField = row.pUpDown->Position();
}

// Switches the edits on or off with the check box and leaves their numbers alone. Both a click and
// the loading of the page come through here.
void TfrmMain::cbAutomatedSpeedAdjustment1Click(TObject* Sender)
{
    (void)Sender;
    const bool bEnabled = cbAutomatedSpeedAdjustment1->Checked();
    for (const TAutomatedRow& row : AutomatedRows)
        row.pEdit->SetEnabled(bEnabled);
    if (pAutomated)
        pAutomated->Repaint();
}

// ---- Audio and Visual -------------------------------------------------------------------------

void TfrmMain::actGetAudioExecute(TObject* Sender)
{
    (void)Sender;
    // Each table entry names a member of the form and a field of the record, so adding a flag to
    // AUDIO_BOXES is enough for it to be loaded here and stored below.
    for (const TFlagBox& box : AUDIO_BOXES)
        (this->*box.pBox)->SetChecked((*Options).*box.pField);
}

void TfrmMain::actSetAudioExecute(TObject* Sender)
{
    (void)Sender;
    for (const TFlagBox& box : AUDIO_BOXES)
        (*Options).*box.pField = (this->*box.pBox)->Checked();
}

void TfrmMain::actGetVisualExecute(TObject* Sender)
{
    for (const TFlagBox& box : VISUAL_BOXES)
        (this->*box.pBox)->SetChecked((*Options).*box.pField);
    // Ticked means brightening is on: the opposite of the field.
    cbDisableBrighten->SetChecked(!Options->DisableBrighten);
    udTilesPrecache->SetPosition(
        HoldLoadedValue("Game Options", "Tiles Precache Percent", Options->TilesPrecachePercent, 0, 100));
    // Run directly so that the two level boxes are enabled or disabled to match even when the tick
    // did not change on loading.
    cbDisableBrightenClick(Sender);
}

void TfrmMain::actSetVisualExecute(TObject* Sender)
{
    (void)Sender;
    for (const TFlagBox& box : VISUAL_BOXES)
        (*Options).*box.pField = (this->*box.pBox)->Checked();
    // Turned round again to match the loading: a ticked box means brightening is on and stores
    // false in DisableBrighten.
    Options->DisableBrighten = !cbDisableBrighten->Checked();
    Options->TilesPrecachePercent = udTilesPrecache->Position();
}

// The two brightening levels are live only while brightening is on; their ticks are kept and
// stored either way.
void TfrmMain::cbDisableBrightenClick(TObject* Sender)
{
    (void)Sender;
    cbMidLevelBrighten->SetEnabled(cbDisableBrighten->Checked());
    cbHighLevelBrighten->SetEnabled(cbDisableBrighten->Checked());
}
