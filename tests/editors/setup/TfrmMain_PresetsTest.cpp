// The Hardware page's presets and the settings summary: each bar position writes its row of the
// preset tables and nothing else; the summary lists the record with the controls' captions.
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "PagesFormTest.h"

namespace {

// Every field of the settings record, by kind.
struct TIntField {
    // The name doubles as the key in the snapshots and the preset tables, so it must match a table
    // key letter for letter.
    const char* pszName;
    // A pointer to member is bound to no record, so one list of fields serves whichever TOptions
    // is handed in.
    int TOptions::*pField;
};
struct TBoolField {
    const char* pszName;
    bool TOptions::*pField;
};
struct TTextField {
    const char* pszName;
    AnsiString TOptions::*pField;
};

// Builds the name and the member pointer from one token, so the two can't drift apart. It serves
// the flag and text lists as well, since the type of the array decides which kind of pointer is
// accepted: a flag placed among the numbers doesn't compile.
#define INT_FIELD(name)                                                                                      \
    {                                                                                                        \
#name, &TOptions::name                                                                               \
    }
const TIntField INT_FIELDS[] = { INT_FIELD(DifficultyLevel), INT_FIELD(GeneralSystem),
    INT_FIELD(GraphicsSystem), INT_FIELD(SoundSystem), INT_FIELD(InstallType), INT_FIELD(CacheSize),
    INT_FIELD(MaximumFrameRate), INT_FIELD(PathSearchNodes), INT_FIELD(TilesPrecachePercent),
    INT_FIELD(Automated3DAnimations), INT_FIELD(AutomatedAttackSounds), INT_FIELD(AutomatedDisableBrightest),
    INT_FIELD(AutomatedDisableCastingGlows), INT_FIELD(AutomatedDisableVEFVidCells),
    INT_FIELD(AutomatedDisableVVCSounds), INT_FIELD(AutomatedFasterBlur), INT_FIELD(AutomatedFootSteps),
    INT_FIELD(AutomatedHighLevelBrighten), INT_FIELD(AutomatedLimitTransparency),
    INT_FIELD(AutomatedLowPerformance), INT_FIELD(AutomatedMidLevelBrighten),
    INT_FIELD(AutomatedTranslucentShadows), INT_FIELD(AutomatedVeryLowPerformance), INT_FIELD(BitsPerPixel),
    INT_FIELD(Resolution), INT_FIELD(GLSetupDriver), INT_FIELD(VolumeMovie), INT_FIELD(VolumeMusic),
    INT_FIELD(VolumeVoices), INT_FIELD(VolumeAmbients), INT_FIELD(VolumeSFX), INT_FIELD(ConfigWidth),
    INT_FIELD(ConfigHeight) };
// Flags need a list of their own because a pointer to a bool member doesn't convert to a pointer
// to an int member.
const TBoolField BOOL_FIELDS[]
    = { INT_FIELD(AutomatedSpeedAdjustment), INT_FIELD(Acceleration3D), INT_FIELD(EnhancedPathFinding),
          INT_FIELD(GamespyEnabled), INT_FIELD(CriticalHitScreenShake), INT_FIELD(TranslucentShadows),
          INT_FIELD(LowEndMachine), INT_FIELD(LowEndMachine2), INT_FIELD(Footsteps), INT_FIELD(AttackSounds),
          INT_FIELD(LowMemSounds1), INT_FIELD(LowMemSounds2), INT_FIELD(PausingMap), INT_FIELD(ExtraFeedback),
          INT_FIELD(DuplicateFloatingText), INT_FIELD(DisableCastingGlows), INT_FIELD(DisableVEFVidCells),
          INT_FIELD(Force50PercentTransparent), INT_FIELD(DisableBrighten), INT_FIELD(MidLevelBrighten),
          INT_FIELD(HighLevelBrighten), INT_FIELD(DisplaySubtitles), INT_FIELD(DisableStaticsDuringCombat),
          INT_FIELD(DisableFootstepsDuringCombat), INT_FIELD(DisablePlacedSoundsDuringCombat),
          INT_FIELD(DisableVVCSounds), INT_FIELD(FasterBlur), INT_FIELD(FullScreen), INT_FIELD(Textures16Bit),
          INT_FIELD(SoftMirrorBlt), INT_FIELD(SoftBlt), INT_FIELD(SoftSrcKeyBlt), INT_FIELD(Use3dAnimations),
          INT_FIELD(DisableVertexPadding), INT_FIELD(AllLearnSpellInfo) };
const TTextField TEXT_FIELDS[] = { INT_FIELD(Zip), INT_FIELD(CountryCode) };
#undef INT_FIELD

// The three preset tables: per field its value at positions 1 to 6 (flags as 0 and 1).
using TPresetTable = std::map<std::string, std::vector<int>>;
// Each row needs six values, because the test reads entry position - 1 without a bounds check. A
// field missing from a bar's table is a claim too: moving that bar must leave the field alone.
// DisableVVCSounds and FasterBlur belong to this bar, although the summary lists them in its sound
// and graphics sections.
const TPresetTable GENERAL = {
    { "PathSearchNodes", { 400000, 50000, 32000, 20000, 8000, 8000 } },
    { "MaximumFrameRate", { 30, 30, 30, 27, 24, 20 } },
    { "EnhancedPathFinding", { 1, 1, 1, 0, 0, 0 } },
    { "DisableVVCSounds", { 0, 0, 0, 1, 1, 1 } },
    { "FasterBlur", { 0, 0, 0, 1, 1, 1 } },
};
// No field appears in more than one of the three tables, so each field has at most one bar that
// sets it. GraphicsSystem is in none of them, which means that it has to survive every move.
const TPresetTable GRAPHICS = {
    { "Resolution", { 800, 800, 800, 640, 640, 640 } },
    { "TilesPrecachePercent", { 100, 75, 50, 25, 0, 0 } },
    { "TranslucentShadows", { 1, 1, 1, 1, 0, 0 } },
    { "LowEndMachine", { 0, 0, 0, 1, 1, 1 } },
    { "LowEndMachine2", { 0, 0, 0, 0, 1, 1 } },
    { "Use3dAnimations", { 1, 0, 0, 0, 0, 0 } },
    { "DisableBrighten", { 1, 1, 1, 1, 1, 0 } },
    { "Force50PercentTransparent", { 0, 0, 0, 0, 0, 1 } },
    { "DisableCastingGlows", { 0, 0, 0, 0, 0, 1 } },
    { "DisableVEFVidCells", { 0, 0, 0, 0, 0, 1 } },
    { "MidLevelBrighten", { 1, 1, 1, 0, 0, 0 } },
    { "HighLevelBrighten", { 1, 0, 0, 0, 0, 0 } },
    { "DisableStaticsDuringCombat", { 0, 0, 1, 1, 1, 1 } },
};
// VolumeMovie holds the same value in all six columns, yet its row is needed: without it the test
// would expect the scrambled number to remain.
const TPresetTable SOUND = {
    { "VolumeMovie", { 150, 150, 150, 150, 150, 150 } },
    { "VolumeMusic", { 150, 150, 150, 150, 150, 0 } },
    { "VolumeVoices", { 150, 150, 150, 150, 150, 0 } },
    { "VolumeAmbients", { 150, 150, 150, 150, 150, 0 } },
    { "VolumeSFX", { 150, 150, 150, 150, 150, 0 } },
    { "Footsteps", { 1, 1, 0, 0, 0, 0 } },
    { "AttackSounds", { 1, 1, 1, 1, 0, 0 } },
    { "LowMemSounds1", { 0, 0, 0, 1, 1, 1 } },
    { "LowMemSounds2", { 0, 0, 0, 0, 0, 1 } },
    { "DisableFootstepsDuringCombat", { 0, 0, 1, 1, 1, 1 } },
    { "DisablePlacedSoundsDuringCombat", { 0, 0, 1, 1, 1, 1 } },
};

// Every field as a number (flags 0 and 1, texts by their length and first byte), by name.
std::map<std::string, long long> Snapshot(const TOptions& o)
{
    // Keyed by field name, so the order of the lists doesn't matter and two snapshots can be
    // compared whole with ==. A name listed twice would collapse into one entry.
    std::map<std::string, long long> m;
    for (const TIntField& f : INT_FIELDS)
        m[f.pszName] = o.*f.pField;
    for (const TBoolField& f : BOOL_FIELDS)
        m[f.pszName] = (o.*f.pField) ? 1 : 0;
    for (const TTextField& f : TEXT_FIELDS) {
        const AnsiString& s = o.*f.pField;
        // Folds a text into one number: "Z9" gives 2 * 1000 + 90 = 2090 and "Q77" gives 3 * 1000 +
        // 81 = 3081. The emptiness test keeps s[0] from being read on an empty text, which counts
        // as 0.
        m[f.pszName] = s.GetLength() * 1000LL + (s.IsEmpty() ? 0 : static_cast<unsigned char>(s[0]));
    }
    return m;
}

// Values that no preset writes, different for every field.
void Scramble(TOptions& o, int nSeed)
{
    // Runs on through both loops. With seed 1 the 33 numbers become 7101 to 7133, and the next
    // seed starts at 7201, so no two seeds share a number. None of these values occurs in a preset
    // table.
    int n = 0;
    for (const TIntField& f : INT_FIELDS)
        o.*f.pField = 7001 + nSeed * 100 + n++;
    // A flag has just two values, so neighbours in the list alternate, and going from one seed to
    // the next inverts each of them.
    for (const TBoolField& f : BOOL_FIELDS)
        o.*f.pField = ((n++ + nSeed) % 2) != 0;
    // The two texts differ in length and first letter, so Snapshot tells odd seeds from even ones.
    o.Zip = nSeed % 2 ? "Z9" : "Q77";
    o.CountryCode = "XY";
}

// Adds nothing to its base and gives these tests a suite name of their own.
class PresetsTest : public PagesFormTest { };

} // namespace

TEST_F(PresetsTest, EveryPositionOfEveryBarWritesItsRowAndNothingElse)
{
    // 33 numbers, 35 flags and 2 texts. A field dropped from the lists would no longer be watched
    // for stray writes, so the total is pinned; change it together with the lists.
    ASSERT_EQ(std::size(INT_FIELDS) + std::size(BOOL_FIELDS) + std::size(TEXT_FIELDS), 70u);
    OpenForm();
    struct TBar {
        const char* pszName;
        TTrackBar* pBar;
        const TPresetTable* pTable;
    };
    // Filled after OpenForm, because the bars are read from the open form.
    const TBar aBars[] = {
        { "General", Form->tbGeneral, &GENERAL },
        { "Graphics", Form->tbGraphics, &GRAPHICS },
        { "Sound", Form->tbSound, &SOUND },
    };
    int nSeed = 0;
    for (const TBar& bar : aBars) {
        for (int nPosition = 1; nPosition <= 6; ++nPosition) {
            // Puts the bar and the position, such as "Graphics at 4", into any failure message
            // below.
            SCOPED_TRACE(std::string(bar.pszName) + " at " + std::to_string(nPosition));
            // Stand somewhere else first, so that the position changes.
            bar.pBar->SetPosition(nPosition == 1 ? 2 : 1);
            // Has to come after the detour, since that move writes a row as well. Scrambling now
            // wipes it out, so whatever table values turn up later were written by the move under
            // test.
            Scramble(*Form->Options, ++nSeed);
            const std::map<std::string, long long> before = Snapshot(*Form->Options);
            bar.pBar->SetPosition(nPosition);
            const std::map<std::string, long long> after = Snapshot(*Form->Options);
            // Goes through all the fields, not just the table's. With Graphics at 4,
            // TilesPrecachePercent must equal entry 3 of its row, 25, while CacheSize must still
            // hold its scrambled number.
            for (const auto& [sField, nValue] : after) {
                auto it = bar.pTable->find(sField);
                if (it != bar.pTable->end())
                    EXPECT_EQ(nValue, it->second[static_cast<size_t>(nPosition - 1)]) << sField;
                else
                    EXPECT_EQ(nValue, before.at(sField)) << sField;
            }
            // The summary follows at once.
            ASSERT_EQ(Form->mSettings->Lines()->Count(), 28);
            // The expected number comes from the record, not the table, so the check also holds
            // for bars that don't set the frame rate. At Graphics position 1 the seed is 13 and
            // the line must show the scrambled 8307.
            EXPECT_EQ((*Form->mSettings->Lines())[1],
                CaptionOf("lFrameRate") + " = " + IntToStr(Form->Options->MaximumFrameRate));
            // The same position again changes nothing.
            Scramble(*Form->Options, ++nSeed);
            // A new seed leaves values unlike the preset row, so a second write of that row would
            // show up in the comparison.
            const std::map<std::string, long long> again = Snapshot(*Form->Options);
            bar.pBar->SetPosition(nPosition);
            EXPECT_EQ(Snapshot(*Form->Options), again);
        }
    }
}

TEST_F(PresetsTest, TheSummaryListsTheRecordUnderTheControlsCaptions)
{
    OpenForm();
    // A reference to the form's own record: what the bars write is visible here, and what the test
    // writes is what the summary reads.
    TOptions& o = *Form->Options;

    // General 3 -> 4.
    Form->tbGeneral->SetPosition(4);
    // These five values are the fourth column of GENERAL, written out as literals so that this
    // check stands apart from the table.
    EXPECT_EQ(o.PathSearchNodes, 20000);
    EXPECT_EQ(o.MaximumFrameRate, 27);
    EXPECT_FALSE(o.EnhancedPathFinding);
    EXPECT_TRUE(o.DisableVVCSounds);
    EXPECT_TRUE(o.FasterBlur);
    // Fetched once and used to the end, so the summary has to refill this same list rather than
    // replace it.
    TStringList* pLines = Form->mSettings->Lines();
    ASSERT_EQ(pLines->Count(), 28);
    EXPECT_EQ((*pLines)[1], CaptionOf("lFrameRate") + " = 27");
    EXPECT_EQ((*pLines)[2], CaptionOf("lPathSearchNodes") + " = 20000");

    // Graphics 6: the resolution shows as rb640's caption.
    Form->tbGraphics->SetPosition(6);
    EXPECT_FALSE(o.DisableBrighten);
    EXPECT_TRUE(o.Force50PercentTransparent);
    EXPECT_TRUE(o.DisableCastingGlows);
    EXPECT_TRUE(o.DisableVEFVidCells);
    EXPECT_EQ(o.Resolution, 640);
    // Entry 6 follows the four General lines, a blank one and the Graphics heading. The group box
    // caption is expected without its outer spaces, the button's caption as it stands.
    EXPECT_EQ((*pLines)[6], Trim(CaptionOf("gbGameResolution")) + " = " + CaptionOf("rb640"));

    // Sound 6: the movies stay at 150, the other four volumes go to 0.
    Form->tbSound->SetPosition(6);
    EXPECT_EQ(o.VolumeMovie, 150);
    EXPECT_EQ(o.VolumeMusic, 0);
    EXPECT_EQ(o.VolumeVoices, 0);
    EXPECT_EQ(o.VolumeAmbients, 0);
    EXPECT_EQ(o.VolumeSFX, 0);

    // Every line in order, with "On" and "Off" and the caption each control shows.
    struct TResolution {
        int nValue;
        const char* pszButton;
    };
    // 900 and -1 have no button of their own and must be shown with the caption of rb800, as 800
    // is.
    const TResolution aResolutions[] = { { 640, "rb640" }, { 800, "rb800" }, { 900, "rb800" },
        { 1024, "rb1024" }, { 1280, "rb1280" }, { 1600, "rb1600" }, { 2048, "rb2048" }, { -1, "rb800" } };
    for (int nFlags = 0; nFlags < 2; ++nFlags) {
        for (const TResolution& res : aResolutions) {
            SCOPED_TRACE(res.nValue);
            const bool b = nFlags != 0;
            o.Resolution = res.nValue;
            o.MaximumFrameRate = 31;
            o.PathSearchNodes = 12300;
            // Covers zero as well, which must appear as "0%" and not be left out.
            o.TilesPrecachePercent = nFlags ? 0 : 57;
            // Exactly the 19 flags that the summary shows as "On" or "Off". A flag added to the
            // summary belongs here and in lExpected.
            for (bool TOptions::*p :
                { &TOptions::EnhancedPathFinding, &TOptions::TranslucentShadows, &TOptions::LowEndMachine,
                    &TOptions::LowEndMachine2, &TOptions::Use3dAnimations, &TOptions::DisableBrighten,
                    &TOptions::Force50PercentTransparent, &TOptions::DisableCastingGlows,
                    &TOptions::DisableVEFVidCells, &TOptions::MidLevelBrighten, &TOptions::HighLevelBrighten,
                    &TOptions::DisableStaticsDuringCombat, &TOptions::FasterBlur, &TOptions::Acceleration3D,
                    &TOptions::Footsteps, &TOptions::AttackSounds, &TOptions::DisableFootstepsDuringCombat,
                    &TOptions::DisablePlacedSoundsDuringCombat, &TOptions::DisableVVCSounds })
                o.*p = b;
            // The fields were set directly, without moving any control, so the summary has to be
            // rebuilt by hand before it is read.
            Form->actUpdateSettingsExecute(Form);
            const AnsiString sOnOff = b ? "On" : "Off";
            auto Line = [&](const char* pszControl, const AnsiString& sValue) {
                return CaptionOf(pszControl) + " = " + sValue;
            };
            // 28 entries in display order, with blank ones at 4 and 21 between the sections. The
            // fixed indexes used elsewhere in these tests, 1, 2, 6 and 19, rely on this order.
            const std::vector<AnsiString> lExpected = {
                CaptionOf("lGeneral"),
                Line("lFrameRate", "31"),
                Line("lPathSearchNodes", "12300"),
                Line("cbEnhancedPathfinding", sOnOff),
                "",
                CaptionOf("lGraphics"),
                Trim(CaptionOf("gbGameResolution")) + " = " + CaptionOf(res.pszButton),
                Line("cbTranslucentShadows", sOnOff),
                Line("cbLowEndMachine", sOnOff),
                Line("cbLowEndMachine2", sOnOff),
                Line("cb3dAnimations", sOnOff),
                Line("cbDisableBrighten", sOnOff),
                Line("cbForce50Transparency", sOnOff),
                Line("cbDisableCastingGlows", sOnOff),
                Line("cbDisableVidCells", sOnOff),
                Line("cbMidLevelBrighten", sOnOff),
                Line("cbHighLevelBrighten", sOnOff),
                Line("lTilesPrecache", nFlags ? "0%" : "57%"),
                Line("cbDisableStaticsDuringCombat", sOnOff),
                Line("cbFasterBlur", sOnOff),
                Line("cb3dAcceleration", sOnOff),
                "",
                CaptionOf("lSound"),
                Line("cbFootsteps", sOnOff),
                Line("cbAttackSounds", sOnOff),
                Line("cbDisableFootstepsDuringCombat", sOnOff),
                Line("cbDisablePlacedSoundsDuringCombat", sOnOff),
                Line("cbDisableVVCSounds", sOnOff),
            };
            // Ends the test on a wrong count, so the loop below can't index past the end of the
            // list.
            ASSERT_EQ(pLines->Count(), static_cast<int>(lExpected.size()));
            for (size_t i = 0; i < lExpected.size(); ++i)
                EXPECT_EQ((*pLines)[static_cast<int>(i)], lExpected[i]) << "line " << i + 1;
        }
    }
    // The captions are the controls' own, whatever the language file made of them.
    Form->lGeneral->SetCaption("Machine");
    Form->cbFasterBlur->SetCaption("Quick Blur");
    // Rebuilds the summary from the new captions; the record itself is unchanged since the last
    // pass.
    Form->actUpdateSettingsExecute(Form);
    EXPECT_EQ((*pLines)[0], "Machine");
    // "On" because the last pass of the loop ran with nFlags at 1 and left FasterBlur set.
    EXPECT_EQ((*pLines)[19], "Quick Blur = On");
}
