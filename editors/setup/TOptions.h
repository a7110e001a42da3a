// The configuration tool's settings record: the options of "tavrel.ini" that the tool edits, the
// country list of "language.txt" and the key map of "keymap.ini".
//
// The files lie in the program's folder, which for the tools is the game folder they are run in
// (the current folder at start). Every read and write goes through the platform's private-profile
// implementation, the one the game uses, so both programs write the same bytes for a key.
//
// The record does no range checking: the controls that edit a value hold it to their range.
#pragma once

#include "vcl/Classes.h"

// Why a save failed: the file that could not be written and the system's reason.
struct TSaveFailure {
    AnsiString sPath;
    AnsiString sReason;
};

class TOptions {
public:
    TOptions();
    ~TOptions();
    TOptions(const TOptions&) = delete;
    TOptions& operator=(const TOptions&) = delete;

    // The folder the three files are in, with a trailing separator ("./" by default).
    AnsiString Folder = "./";

    // Reads every field from "tavrel.ini" (defaults for what is missing), [Codes] of
    // "language.txt" into CountryCodes, then LoadKeymap and TakeSnapshot.
    void LoadOptions();
    // Writes the fields (all but InstallType, ConfigWidth, ConfigHeight) and [Gamespy] "Location"
    // to "tavrel.ini" in one replacement of the file, then SaveKeymap. False, with *pFailure
    // filled, when a file cannot be written: that file is left as it was and nothing after it is
    // written.
    bool SaveOptions(TSaveFailure* pFailure = nullptr);
    // Fills the fourteen key-map lists from "keymap.ini".
    void LoadKeymap();
    // Writes the six edited sections to "keymap.ini" in one replacement of the file.
    bool SaveKeymap(TSaveFailure* pFailure = nullptr);
    // Writes [Program Options] "GLSetup Driver", "16Bit Textures", "Resolution", "BitsPerPixel".
    bool SaveVideoSettings(TSaveFailure* pFailure = nullptr);
    // Remembers the eight watched video settings.
    void TakeSnapshot();
    // True when a watched setting differs from the snapshot.
    bool VideoSettingsChanged() const;

    // The paths of the three files.
    AnsiString IniPath() const;
    AnsiString KeymapPath() const;
    AnsiString LanguagePath() const;

    // ---- settings fields, in the order of the file's table ----
    int DifficultyLevel = -1;
    int GeneralSystem = 3;
    int GraphicsSystem = 3;
    int SoundSystem = 3;
    bool AutomatedSpeedAdjustment = true;
    bool Acceleration3D = false;
    int InstallType = 2;
    int CacheSize = 300;
    int MaximumFrameRate = 30;
    int PathSearchNodes = 32000;
    bool EnhancedPathFinding = true;
    bool GamespyEnabled = true;
    AnsiString Zip;
    AnsiString CountryCode;
    bool CriticalHitScreenShake = true;
    bool TranslucentShadows = false;
    bool LowEndMachine = false;
    bool LowEndMachine2 = false;
    bool Footsteps = false;
    bool AttackSounds = true;
    bool LowMemSounds1 = false;
    bool LowMemSounds2 = false;
    bool PausingMap = false;
    bool ExtraFeedback = false;
    bool DuplicateFloatingText = true;
    bool DisableCastingGlows = false;
    bool DisableVEFVidCells = false;
    bool Force50PercentTransparent = false;
    bool DisableBrighten = true;
    bool MidLevelBrighten = false;
    bool HighLevelBrighten = false;
    bool DisplaySubtitles = false;
    int TilesPrecachePercent = 50;
    int Automated3DAnimations = 80;
    int AutomatedAttackSounds = 50;
    int AutomatedDisableBrightest = 40;
    int AutomatedDisableCastingGlows = 40;
    int AutomatedDisableVEFVidCells = 30;
    int AutomatedDisableVVCSounds = 60;
    int AutomatedFasterBlur = 60;
    int AutomatedFootSteps = 70;
    int AutomatedHighLevelBrighten = 80;
    int AutomatedLimitTransparency = 40;
    int AutomatedLowPerformance = 60;
    int AutomatedMidLevelBrighten = 60;
    int AutomatedTranslucentShadows = 50;
    int AutomatedVeryLowPerformance = 30;
    bool DisableStaticsDuringCombat = false;
    bool DisableFootstepsDuringCombat = false;
    bool DisablePlacedSoundsDuringCombat = false;
    bool DisableVVCSounds = false;
    bool FasterBlur = false;
    bool FullScreen = true;
    int BitsPerPixel = 16;
    int Resolution = 800;
    bool Textures16Bit = false;
    bool SoftMirrorBlt = false;
    bool SoftBlt = false;
    bool SoftSrcKeyBlt = false;
    bool Use3dAnimations = false;
    bool DisableVertexPadding = false;
    int GLSetupDriver = 0;
    int VolumeMovie = -1;
    int VolumeMusic = -1;
    int VolumeVoices = -1;
    int VolumeAmbients = -1;
    int VolumeSFX = -1;
    int ConfigWidth = -1;
    int ConfigHeight = -1;
    bool AllLearnSpellInfo = true;

    // ---- lists ----
    // [Codes] of "language.txt": country code = country name.
    TStringList* CountryCodes;
    // The key map: per section its key names in file order and its "name=key" lines.
    TStringList* KeymapPageKeys;
    TStringList* KeymapActionsKeys;
    TStringList* KeymapMiscKeys;
    TStringList* KeymapQuickSlotsKeys;
    TStringList* KeymapFixedKeys;
    TStringList* KeymapPriestSpellsKeys;
    TStringList* KeymapWizardSpellsKeys;
    TStringList* KeymapPageValues;
    TStringList* KeymapActionsValues;
    TStringList* KeymapMiscValues;
    TStringList* KeymapQuickSlotsValues;
    TStringList* KeymapFixedValues;
    TStringList* KeymapPriestSpellsValues;
    TStringList* KeymapWizardSpellsValues;

    // The values list of a key-map section ("Keymap Page" ...; case-insensitive), or null.
    TStringList* KeymapValues(const AnsiString& sSection) const;
    // The key-name list of a key-map section, or null.
    TStringList* KeymapKeys(const AnsiString& sSection) const;

private:
    // The watched fields and their snapshot (Resolution, BitsPerPixel, GLSetupDriver as integers,
    // then SoftMirrorBlt, SoftBlt, SoftSrcKeyBlt, Acceleration3D, Textures16Bit as flags).
    int WatchedValue(int nIndex) const;
    int m_aWatchedSnapshot[8] = {};
};
