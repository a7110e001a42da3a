// The Hardware page's presets and its settings summary.
//
// Each of the page's three bars (position 1, the most demanding machine, to 6) applies a fixed
// row of settings to the record whenever its position changes, by the user or by a page load,
// then the summary memo is rebuilt. A preset writes only the fields of its table; the values reach
// "tavrel.ini" when the options are applied.
#include "TfrmMain.h"

#include <algorithm>

namespace {

// A bar's position (held to 1..6) as an index into its preset table.
int PresetRow(const TTrackBar* pBar)
{
    // Clamping comes before the subtraction, so the index stays within 0..5 whatever the bar
    // reports: position 0 counts as 1 and gives row 0, position 9 counts as 6 and gives row 5. The
    // bound 6 must match the row count of all three preset tables. The bar is read unchecked, so
    // it has to exist.
    return std::clamp(pBar->Position(), 1, 6) - 1;
}

// The table rows fill these fields by position, so the order here must match the columns. Two
// bools swapped on one side would still compile and quietly exchange their settings.
struct TGeneralPreset {
    int nPathSearchNodes;
    int nMaximumFrameRate;
    bool bEnhancedPathFinding;
    bool bDisableVVCSounds;
    bool bFasterBlur;
};
// Path search nodes are counted in hundreds: 4000, 500, 320, 200, 80, 80.
const TGeneralPreset GENERAL_PRESETS[6] = {
    { 4000 * 100, 30, true, false, false },
    { 500 * 100, 30, true, false, false },
    { 320 * 100, 30, true, false, false },
    { 200 * 100, 27, false, true, true },
    { 80 * 100, 24, false, true, true },
    { 80 * 100, 20, false, true, true },
};

// Filled by position like the general preset: two numbers, then eleven flags. A new field needs
// its column in all six rows, since one left out at the end of a row would silently become false.
struct TGraphicsPreset {
    // A screen width, matched against the resolution buttons when the summary is built.
    int nResolution;
    int nTilesPrecachePercent;
    bool bTranslucentShadows;
    bool bLowEndMachine;
    // In the table this is set from position 5 on, always together with bLowEndMachine, which
    // already starts at position 4.
    bool bLowEndMachine2;
    bool bUse3dAnimations;
    bool bDisableBrighten;
    bool bForce50PercentTransparent;
    bool bDisableCastingGlows;
    bool bDisableVEFVidCells;
    bool bMidLevelBrighten;
    // Set at position 1 alone, where bMidLevelBrighten is set too.
    bool bHighLevelBrighten;
    bool bDisableStaticsDuringCombat;
};
// Position 4, for example, reads row 3: width 640, 25 percent of tiles precached, translucent
// shadows still on and the first low-end flag set. Position 3 keeps width 800 but already disables
// statics during combat.
const TGraphicsPreset GRAPHICS_PRESETS[6] = {
    { 800, 100, true, false, false, true, true, false, false, false, true, true, false },
    { 800, 75, true, false, false, false, true, false, false, false, true, false, false },
    { 800, 50, true, false, false, false, true, false, false, false, true, false, true },
    { 640, 25, true, true, false, false, true, false, false, false, false, false, true },
    { 640, 0, false, true, true, false, true, false, false, false, false, false, true },
    { 640, 0, false, true, true, false, false, true, true, true, false, false, true },
};

struct TSoundPreset {
    int nVolumeMovie;
    // One number feeds four volume settings. The movie volume is separate, so position 6 can set
    // these to 0 while movies stay at 150.
    int nVolume; // music, voices, ambients and effects
    bool bFootsteps;
    bool bAttackSounds;
    bool bLowMemSounds1;
    bool bLowMemSounds2;
    bool bDisableFootstepsDuringCombat;
    bool bDisablePlacedSoundsDuringCombat;
};
// The first two rows are equal, so moving between positions 1 and 2 changes no sound setting.
const TSoundPreset SOUND_PRESETS[6] = {
    { 150, 150, true, true, false, false, false, false },
    { 150, 150, true, true, false, false, false, false },
    { 150, 150, false, true, false, false, true, true },
    { 150, 150, false, true, true, false, true, true },
    { 150, 150, false, false, true, false, true, true },
    { 150, 0, false, false, true, true, true, true },
};

// A missing control yields an empty caption, so its summary line becomes " = value" instead of a
// null dereference.
AnsiString CaptionOf(const TControl* pControl)
{
    return pControl ? pControl->Caption() : AnsiString();
}

// These words are fixed here, while the captions beside them come from the controls.
AnsiString OnOff(bool b)
{
    return b ? "On" : "Off";
}

} // namespace

// Position 4, for example, stores 20000 search nodes and a frame rate of 27, turns enhanced path
// finding off and sets the other two flags.
void TfrmMain::actChangeGeneralSystemExecute(TObject* Sender)
{
    const TGeneralPreset& preset = GENERAL_PRESETS[PresetRow(tbGeneral)];
    Options->PathSearchNodes = preset.nPathSearchNodes;
    Options->MaximumFrameRate = preset.nMaximumFrameRate;
    Options->EnhancedPathFinding = preset.bEnhancedPathFinding;
    Options->DisableVVCSounds = preset.bDisableVVCSounds;
    Options->FasterBlur = preset.bFasterBlur;
    // Must stay last: the summary reads the record, not the preset, so an earlier call would show
    // the old values.
    actUpdateSettingsExecute(Sender);
}

// Acceleration3D appears in the graphics part of the summary but has no column in the table, so
// moving this bar leaves it as it was.
void TfrmMain::actChangeGraphicsSystemExecute(TObject* Sender)
{
    const TGraphicsPreset& preset = GRAPHICS_PRESETS[PresetRow(tbGraphics)];
    Options->Resolution = preset.nResolution;
    Options->TilesPrecachePercent = preset.nTilesPrecachePercent;
    Options->TranslucentShadows = preset.bTranslucentShadows;
    Options->LowEndMachine = preset.bLowEndMachine;
    Options->LowEndMachine2 = preset.bLowEndMachine2;
    Options->Use3dAnimations = preset.bUse3dAnimations;
    Options->DisableBrighten = preset.bDisableBrighten;
    Options->Force50PercentTransparent = preset.bForce50PercentTransparent;
    Options->DisableCastingGlows = preset.bDisableCastingGlows;
    Options->DisableVEFVidCells = preset.bDisableVEFVidCells;
    Options->MidLevelBrighten = preset.bMidLevelBrighten;
    Options->HighLevelBrighten = preset.bHighLevelBrighten;
    Options->DisableStaticsDuringCombat = preset.bDisableStaticsDuringCombat;
    actUpdateSettingsExecute(Sender);
}

// The summary lists neither the volumes nor the two LowMemSounds flags. Going from position 5 to 6
// changes just those, so the record differs while the memo text reads the same.
void TfrmMain::actChangeSoundSystemExecute(TObject* Sender)
{
    const TSoundPreset& preset = SOUND_PRESETS[PresetRow(tbSound)];
    Options->VolumeMovie = preset.nVolumeMovie;
    Options->VolumeMusic = preset.nVolume;
    Options->VolumeVoices = preset.nVolume;
    Options->VolumeAmbients = preset.nVolume;
    Options->VolumeSFX = preset.nVolume;
    Options->Footsteps = preset.bFootsteps;
    Options->AttackSounds = preset.bAttackSounds;
    Options->LowMemSounds1 = preset.bLowMemSounds1;
    Options->LowMemSounds2 = preset.bLowMemSounds2;
    Options->DisableFootstepsDuringCombat = preset.bDisableFootstepsDuringCombat;
    Options->DisablePlacedSoundsDuringCombat = preset.bDisablePlacedSoundsDuringCombat;
    actUpdateSettingsExecute(Sender);
}

// The summary: the captions the controls show now (the language file's), each with its value.
void TfrmMain::actUpdateSettingsExecute(TObject* Sender)
{
    (void)Sender;
    // Without the memo there is nothing to show, but the preset handlers have already written the
    // record by this point, so their settings still hold.
    if (mSettings == nullptr)
        return;
    const TOptions& o = *Options;
    auto Line = [](const TControl* pControl, const AnsiString& sValue) {
        return CaptionOf(pControl) + " = " + sValue;
    };

    // The resolution is shown by its button's caption; a value of no button counts as 800.
    TRadioButton* pResolution = rb800;
    // The presets use just 640 and 800; the other widths can come from a record set by other
    // means. A width of 720 would show the caption of rb800, while the record keeps 720.
    switch (o.Resolution) {
    case 640:
        pResolution = rb640;
        break;
    case 1024:
        pResolution = rb1024;
        break;
    case 1280:
        pResolution = rb1280;
        break;
    case 1600:
        pResolution = rb1600;
        break;
    case 2048:
        pResolution = rb2048;
        break;
    default:
        break;
    }

    // The text is gathered in a local list and handed to the memo in one step at the end, so each
    // run replaces the whole summary rather than adding to it.
    TStringList lines;
    lines.Add(CaptionOf(lGeneral));
    lines.Add(Line(lFrameRate, IntToStr(o.MaximumFrameRate)));
    // Shows the stored product, so general position 1 reads 400000, not 4000.
    lines.Add(Line(lPathSearchNodes, IntToStr(o.PathSearchNodes)));
    lines.Add(Line(cbEnhancedPathfinding, OnOff(o.EnhancedPathFinding)));
    lines.Add("");
    lines.Add(CaptionOf(lGraphics));
    // Built by hand because the value is itself a caption and the group box's caption is trimmed
    // of surrounding spaces, which Line does not do.
    lines.Add(Trim(CaptionOf(gbGameResolution)) + " = " + CaptionOf(pResolution));
    lines.Add(Line(cbTranslucentShadows, OnOff(o.TranslucentShadows)));
    lines.Add(Line(cbLowEndMachine, OnOff(o.LowEndMachine)));
    lines.Add(Line(cbLowEndMachine2, OnOff(o.LowEndMachine2)));
    lines.Add(Line(cb3dAnimations, OnOff(o.Use3dAnimations)));
    lines.Add(Line(cbDisableBrighten, OnOff(o.DisableBrighten)));
    lines.Add(Line(cbForce50Transparency, OnOff(o.Force50PercentTransparent)));
    lines.Add(Line(cbDisableCastingGlows, OnOff(o.DisableCastingGlows)));
    lines.Add(Line(cbDisableVidCells, OnOff(o.DisableVEFVidCells)));
    lines.Add(Line(cbMidLevelBrighten, OnOff(o.MidLevelBrighten)));
    lines.Add(Line(cbHighLevelBrighten, OnOff(o.HighLevelBrighten)));
    lines.Add(Line(lTilesPrecache, IntToStr(o.TilesPrecachePercent) + "%"));
    lines.Add(Line(cbDisableStaticsDuringCombat, OnOff(o.DisableStaticsDuringCombat)));
    // Listed with the graphics settings although the general bar sets it; DisableVVCSounds, under
    // sound, is set by that bar too.
    lines.Add(Line(cbFasterBlur, OnOff(o.FasterBlur)));
    lines.Add(Line(cb3dAcceleration, OnOff(o.Acceleration3D)));
    lines.Add("");
    lines.Add(CaptionOf(lSound));
    lines.Add(Line(cbFootsteps, OnOff(o.Footsteps)));
    lines.Add(Line(cbAttackSounds, OnOff(o.AttackSounds)));
    lines.Add(Line(cbDisableFootstepsDuringCombat, OnOff(o.DisableFootstepsDuringCombat)));
    lines.Add(Line(cbDisablePlacedSoundsDuringCombat, OnOff(o.DisablePlacedSoundsDuringCombat)));
    lines.Add(Line(cbDisableVVCSounds, OnOff(o.DisableVVCSounds)));
    mSettings->Lines()->Assign(lines);
}
