// The configuration tool's settings record.
#include "TOptions.h"

#include "vcl/IniFiles.h"

namespace {

// One settings field: where it lives in "tavrel.ini" and what a read gives when the key is
// missing or not a number. Exactly one of the three member pointers is set.
struct TSetting {
    // The three pointers double as the type tag. The load and save loops test pInt, then pBool,
    // and take whatever is left as a string, so an entry with all three null would be followed
    // through a null pString.
    int TOptions::*pInt;
    bool TOptions::*pBool;
    AnsiString TOptions::*pString;
    const char* pszSection;
    const char* pszKey;
    // Number and flag entries share this, a flag holding 0 or 1. String entries carry 0 here and
    // it is not used, because a missing string is read as empty text.
    int nDefault;
};

// The three builders put the member pointer into the slot for its type, so the compiler rejects a
// table line whose field does not fit its builder.
constexpr TSetting Int(int TOptions::*p, const char* pszSection, const char* pszKey, int nDefault)
{
    return { p, nullptr, nullptr, pszSection, pszKey, nDefault };
}
constexpr TSetting Bool(bool TOptions::*p, const char* pszSection, const char* pszKey, bool bDefault)
{
    // LoadOptions turns the number back into a flag with != 0, so true is kept as 1 and comes back
    // as true.
    return { nullptr, p, nullptr, pszSection, pszKey, bDefault ? 1 : 0 };
}
constexpr TSetting String(AnsiString TOptions::*p, const char* pszSection, const char* pszKey)
{
    return { nullptr, nullptr, p, pszSection, pszKey, 0 };
}

// These names go into the file as they stand. SaveVideoSettings uses PROGRAM as well as the table,
// so changing it moves both.
const char* const GAME = "Game Options";
const char* const PROGRAM = "Program Options";
const char* const CONFIG = "Config";

// The default of CacheSize depends on InstallType, which is read first.
constexpr int CACHE_SIZE_DEFAULT = 300;
// Takes the place of 300 when Install Type is 1 and CacheSize has no usable value in the file. A
// stored number wins over both defaults.
constexpr int CACHE_SIZE_DEFAULT_INSTALL_1 = 150;

// Every settings field in the file's order. Two [Game Options] keys take the game's spelling, so
// that the game reads what the tool writes: "Automated Diable Casting Glows" and "Disable Foot
// Steps During Combat" (a line under another spelling is left alone).
const TSetting SETTINGS[] = {
    Int(&TOptions::DifficultyLevel, GAME, "Difficulty Level", -1),
    Int(&TOptions::GeneralSystem, CONFIG, "General", 3),
    Int(&TOptions::GraphicsSystem, CONFIG, "Graphics", 3),
    Int(&TOptions::SoundSystem, CONFIG, "Sound", 3),
    Bool(&TOptions::AutomatedSpeedAdjustment, GAME, "Automated Speed Adjustment", true),
    Bool(&TOptions::Acceleration3D, PROGRAM, "3D Acceleration", false),
    Int(&TOptions::InstallType, PROGRAM, "Install Type", 2),
    Int(&TOptions::CacheSize, CONFIG, "CacheSize", CACHE_SIZE_DEFAULT),
    Int(&TOptions::MaximumFrameRate, PROGRAM, "Maximum Frame Rate", 30),
    Int(&TOptions::PathSearchNodes, PROGRAM, "Path Search Nodes", 32000),
    Bool(&TOptions::EnhancedPathFinding, GAME, "Enhanced Path Finding", true),
    Bool(&TOptions::GamespyEnabled, "Gamespy", "Enabled", true),
    String(&TOptions::Zip, "Local", "Zip"),
    String(&TOptions::CountryCode, "Local", "Country Code"),
    Bool(&TOptions::CriticalHitScreenShake, GAME, "Critical Hit Screen Shake", true),
    Bool(&TOptions::TranslucentShadows, PROGRAM, "Translucent Shadows", false),
    Bool(&TOptions::LowEndMachine, GAME, "Low End Machine", false),
    Bool(&TOptions::LowEndMachine2, GAME, "Low End Machine 2", false),
    Bool(&TOptions::Footsteps, GAME, "Footsteps", false),
    Bool(&TOptions::AttackSounds, GAME, "Attack Sounds", true),
    Bool(&TOptions::LowMemSounds1, GAME, "Low Mem Sounds 1", false),
    Bool(&TOptions::LowMemSounds2, GAME, "Low Mem Sounds 2", false),
    Bool(&TOptions::PausingMap, GAME, "Pausing Map", false),
    Bool(&TOptions::ExtraFeedback, GAME, "Extra Feedback", false),
    Bool(&TOptions::DuplicateFloatingText, GAME, "Duplicate Floating Text", true),
    Bool(&TOptions::DisableCastingGlows, GAME, "Disable Casting Glows", false),
    Bool(&TOptions::DisableVEFVidCells, GAME, "Disable VEFVidCells", false),
    Bool(&TOptions::Force50PercentTransparent, PROGRAM, "Force 50 Percent Transparent", false),
    Bool(&TOptions::DisableBrighten, PROGRAM, "Disable Brighten", true),
    Bool(&TOptions::MidLevelBrighten, GAME, "Mid Level Brighten", false),
    Bool(&TOptions::HighLevelBrighten, GAME, "High Level Brighten", false),
    Bool(&TOptions::DisplaySubtitles, PROGRAM, "Display Subtitles", false),
    Int(&TOptions::TilesPrecachePercent, GAME, "Tiles Precache Percent", 50),
    Int(&TOptions::Automated3DAnimations, GAME, "Automated 3D Animations", 80),
    Int(&TOptions::AutomatedAttackSounds, GAME, "Automated Attack Sounds", 50),
    Int(&TOptions::AutomatedDisableBrightest, GAME, "Automated Disable Brightest", 40),
    Int(&TOptions::AutomatedDisableCastingGlows, GAME, "Automated Diable Casting Glows", 40),
    Int(&TOptions::AutomatedDisableVEFVidCells, GAME, "Automated Disable VEFVidCells", 30),
    Int(&TOptions::AutomatedDisableVVCSounds, GAME, "Automated Disable VVC Sounds", 60),
    Int(&TOptions::AutomatedFasterBlur, GAME, "Automated Faster Blur", 60),
    Int(&TOptions::AutomatedFootSteps, GAME, "Automated Foot Steps", 70),
    Int(&TOptions::AutomatedHighLevelBrighten, GAME, "Automated High Level Brighten", 80),
    Int(&TOptions::AutomatedLimitTransparency, GAME, "Automated Limit Transparency", 40),
    Int(&TOptions::AutomatedLowPerformance, GAME, "Automated Low Performance", 60),
    Int(&TOptions::AutomatedMidLevelBrighten, GAME, "Automated Mid Level Brighten", 60),
    Int(&TOptions::AutomatedTranslucentShadows, GAME, "Automated Translucent Shadows", 50),
    Int(&TOptions::AutomatedVeryLowPerformance, GAME, "Automated Very Low Performance", 30),
    Bool(&TOptions::DisableStaticsDuringCombat, GAME, "Disable Statics During Combat", false),
    Bool(&TOptions::DisableFootstepsDuringCombat, GAME, "Disable Foot Steps During Combat", false),
    Bool(&TOptions::DisablePlacedSoundsDuringCombat, GAME, "Disable Placed Sounds During Combat", false),
    Bool(&TOptions::DisableVVCSounds, GAME, "Disable VVC Sounds", false),
    Bool(&TOptions::FasterBlur, GAME, "Faster Blur", false),
    Bool(&TOptions::FullScreen, PROGRAM, "Full Screen", true),
    Int(&TOptions::BitsPerPixel, PROGRAM, "BitsPerPixel", 16),
    Int(&TOptions::Resolution, PROGRAM, "Resolution", 800),
    Bool(&TOptions::Textures16Bit, PROGRAM, "16Bit Textures", false),
    Bool(&TOptions::SoftMirrorBlt, PROGRAM, "SoftMirrorBlt", false),
    Bool(&TOptions::SoftBlt, PROGRAM, "SoftBlt", false),
    Bool(&TOptions::SoftSrcKeyBlt, PROGRAM, "SoftSrcKeyBlt", false),
    Bool(&TOptions::Use3dAnimations, GAME, "Use 3d Animations", false),
    Bool(&TOptions::DisableVertexPadding, PROGRAM, "Disable Vertex Padding", false),
    Int(&TOptions::GLSetupDriver, PROGRAM, "GLSetup Driver", 0),
    Int(&TOptions::VolumeMovie, PROGRAM, "Volume Movie", -1),
    Int(&TOptions::VolumeMusic, PROGRAM, "Volume Music", -1),
    Int(&TOptions::VolumeVoices, PROGRAM, "Volume Voices", -1),
    Int(&TOptions::VolumeAmbients, PROGRAM, "Volume Ambients", -1),
    Int(&TOptions::VolumeSFX, PROGRAM, "Volume SFX", -1),
    Int(&TOptions::ConfigWidth, CONFIG, "ConfigWidth", -1),
    Int(&TOptions::ConfigHeight, CONFIG, "ConfigHeight", -1),
    Bool(&TOptions::AllLearnSpellInfo, GAME, "All Learn Spell Info", true),
};

// Read here, never written by the record (the main window writes the window size itself).
bool IsReadOnly(const TSetting& s)
{
    // Compares member pointers, not key names. Testing pInt is enough because all three fields are
    // ints; a flag or string entry has a null pInt, which matches none of them.
    return s.pInt == &TOptions::InstallType || s.pInt == &TOptions::ConfigWidth
        || s.pInt == &TOptions::ConfigHeight;
}

// The seven key-map sections, in the order they are read.
const char* const KEYMAP_SECTIONS[] = { "Keymap Page", "Keymap Actions", "Keymap Miscellaneous",
    "Keymap Quick Slots", "Keymap Fixed", "Keymap Priest Spells", "Keymap Wizard Spells" };
// The six that are written, in the order they are written ([Keymap Fixed] is the game's own).
const char* const KEYMAP_WRITTEN[] = { "Keymap Page", "Keymap Actions", "Keymap Miscellaneous",
    "Keymap Quick Slots", "Keymap Priest Spells", "Keymap Wizard Spells" };

// Ends a batch of writes; fills *pFailure when it could not be written.
bool FinishBatch(TIniFile& ini, TSaveFailure* pFailure)
{
    // EndUpdate is the call that reports whether the gathered writes reached the file, so each
    // save must end here and pass the result on.
    AnsiString sReason;
    if (ini.EndUpdate(&sReason))
        return true;
    // A caller may pass null, the default of all the save methods; it then learns of the failure
    // from the return value alone. On success the record is left untouched, so it has meaning only
    // after false.
    if (pFailure != nullptr) {
        // The path is taken from the ini object, so one helper names "tavrel.ini" or "keymap.ini"
        // according to which batch failed.
        pFailure->sPath = ini.FileName();
        pFailure->sReason = sReason;
    }
    return false;
}

} // namespace

// Allocates the fifteen lists; the settings keep their in-class defaults until LoadOptions. The
// loop runs over the addresses of the members because it has to assign the pointers themselves.
// They have no initialiser in the class, so a new list must be added both here and in the
// destructor.
TOptions::TOptions()
{
    for (TStringList** pp : { &CountryCodes, &KeymapPageKeys, &KeymapActionsKeys, &KeymapMiscKeys,
             &KeymapQuickSlotsKeys, &KeymapFixedKeys, &KeymapPriestSpellsKeys, &KeymapWizardSpellsKeys,
             &KeymapPageValues, &KeymapActionsValues, &KeymapMiscValues, &KeymapQuickSlotsValues,
             &KeymapFixedValues, &KeymapPriestSpellsValues, &KeymapWizardSpellsValues })
        *pp = new TStringList;
}

// Frees exactly the lists the constructor made. Copying is deleted in the class, so no second
// record can own the same ones. Pointers handed out by KeymapKeys and KeymapValues end with the
// record.
TOptions::~TOptions()
{
    for (TStringList* p : { CountryCodes, KeymapPageKeys, KeymapActionsKeys, KeymapMiscKeys,
             KeymapQuickSlotsKeys, KeymapFixedKeys, KeymapPriestSpellsKeys, KeymapWizardSpellsKeys,
             KeymapPageValues, KeymapActionsValues, KeymapMiscValues, KeymapQuickSlotsValues,
             KeymapFixedValues, KeymapPriestSpellsValues, KeymapWizardSpellsValues })
        delete p;
}

// Walks SETTINGS from top to bottom and stores each value through its member pointer. The snapshot
// is taken after that loop, so it holds what the file gave and VideoSettingsChanged answers false
// right after a load.
void TOptions::LoadOptions()
{
    TIniFile ini(IniPath());
    for (const TSetting& s : SETTINGS) {
        if (s.pInt != nullptr) {
            int nDefault = s.nDefault;
            // InstallType stands above CacheSize in the table, so it already holds the file's
            // value here. With "Install Type" 1 and no CacheSize line the field becomes 150, with
            // 2 it becomes 300. If the two table lines were swapped, this test would see the
            // InstallType from before the load.
            if (s.pInt == &TOptions::CacheSize)
                nDefault = InstallType == 1 ? CACHE_SIZE_DEFAULT_INSTALL_1 : CACHE_SIZE_DEFAULT;
            this->*s.pInt = ini.ReadInteger(s.pszSection, s.pszKey, nDefault);
        } else if (s.pBool != nullptr) {
            this->*s.pBool = ini.ReadBool(s.pszSection, s.pszKey, s.nDefault != 0);
        } else {
            this->*s.pString = ini.ReadString(s.pszSection, s.pszKey, "");
        }
    }
    TIniFile language(LanguagePath());
    language.ReadSectionValues("Codes", CountryCodes);
    LoadKeymap();
    TakeSnapshot();
}

// The two files are separate batches: if "tavrel.ini" is written and "keymap.ini" then fails, the
// result is false although the options are already on disk. The snapshot is not renewed here, so
// VideoSettingsChanged goes on comparing with the last TakeSnapshot.
bool TOptions::SaveOptions(TSaveFailure* pFailure)
{
    TIniFile ini(IniPath());
    // From here to FinishBatch the writes are only gathered, so the file is replaced once and not
    // key by key.
    ini.BeginUpdate();
    for (const TSetting& s : SETTINGS) {
        // A skipped entry leaves the file's line as it is; a change of InstallType in memory
        // therefore does not outlast the run.
        if (IsReadOnly(s))
            continue;
        if (s.pInt != nullptr)
            ini.WriteInteger(s.pszSection, s.pszKey, this->*s.pInt);
        else if (s.pBool != nullptr)
            ini.WriteBool(s.pszSection, s.pszKey, this->*s.pBool);
        else
            ini.WriteString(s.pszSection, s.pszKey, this->*s.pString);
    }
    // The listing's location: the postal code as typed when it holds more than blanks, else the
    // country.
    ini.WriteString("Gamespy", "Location", Trim(Zip).IsEmpty() ? CountryCode : Zip);
    // Stopping here keeps *pFailure on the first file that failed.
    if (!FinishBatch(ini, pFailure))
        return false;
    return SaveKeymap(pFailure);
}

// Each section is read twice: once for the key names alone and once for the whole "name=key"
// lines. On saving, the names decide which lines are written and the values supply what stands
// after the equals sign.
void TOptions::LoadKeymap()
{
    TIniFile ini(KeymapPath());
    for (const char* pszSection : KEYMAP_SECTIONS) {
        // The names come from the same array that the two lookups search, so neither returns null
        // here.
        ini.ReadSection(pszSection, KeymapKeys(pszSection));
        ini.ReadSectionValues(pszSection, KeymapValues(pszSection));
    }
}

// Goes through the names list and looks each name up in the values list, so a binding is changed
// by editing the values list. A name without a value there yields empty text and is written as
// "name=".
bool TOptions::SaveKeymap(TSaveFailure* pFailure)
{
    TIniFile ini(KeymapPath());
    ini.BeginUpdate();
    for (const char* pszSection : KEYMAP_WRITTEN) {
        // Every function the file had keeps its line (an unbound one as "name="); lines that
        // only the values list holds are not written.
        const TStringList* pKeys = KeymapKeys(pszSection);
        const TStringList* pValues = KeymapValues(pszSection);
        for (int i = 0; i < pKeys->Count(); ++i)
            ini.WriteString(pszSection, pKeys->Strings(i), pValues->Values(pKeys->Strings(i)));
    }
    return FinishBatch(ini, pFailure);
}

// Stores four fields and leaves other edits in the record unsaved. The key names are repeated by
// hand and must keep the table's spelling, or LoadOptions would not read these lines back.
bool TOptions::SaveVideoSettings(TSaveFailure* pFailure)
{
    TIniFile ini(IniPath());
    ini.BeginUpdate();
    ini.WriteInteger(PROGRAM, "GLSetup Driver", GLSetupDriver);
    ini.WriteBool(PROGRAM, "16Bit Textures", Textures16Bit);
    ini.WriteInteger(PROGRAM, "Resolution", Resolution);
    ini.WriteInteger(PROGRAM, "BitsPerPixel", BitsPerPixel);
    return FinishBatch(ini, pFailure);
}

void TOptions::TakeSnapshot()
{
    // The 8 has to agree with the size of m_aWatchedSnapshot, with cases 0 to 7 of WatchedValue
    // and with the loop in VideoSettingsChanged.
    for (int i = 0; i < 8; ++i)
        m_aWatchedSnapshot[i] = WatchedValue(i);
}

// Compares with the last snapshot, not with the file. Resolution changed from 800 to 1024 gives
// true, and set back to 800 gives false again. Before the first snapshot the array is all zeros
// while Resolution starts at 800, so the answer is true.
bool TOptions::VideoSettingsChanged() const
{
    for (int i = 0; i < 8; ++i) {
        if (WatchedValue(i) != m_aWatchedSnapshot[i])
            return true;
    }
    return false;
}

// Plain joining, so Folder must end in a separator: "./" gives "./tavrel.ini", but "game" would
// give "gametavrel.ini". The path is built on each call, so a changed Folder counts from the next
// load or save.
AnsiString TOptions::IniPath() const
{
    return Folder + "tavrel.ini";
}
AnsiString TOptions::KeymapPath() const
{
    return Folder + "keymap.ini";
}
AnsiString TOptions::LanguagePath() const
{
    return Folder + "language.txt";
}

// Finds the section's position in KEYMAP_SECTIONS and returns the list at that position, so both
// arrays must keep one order; "Keymap Fixed" is index 4 in each. The record still owns the
// returned list.
TStringList* TOptions::KeymapValues(const AnsiString& sSection) const
{
    TStringList* const apValues[] = { KeymapPageValues, KeymapActionsValues, KeymapMiscValues,
        KeymapQuickSlotsValues, KeymapFixedValues, KeymapPriestSpellsValues, KeymapWizardSpellsValues };
    for (int i = 0; i < 7; ++i) {
        if (sSection.CompareNoCase(KEYMAP_SECTIONS[i]) == 0)
            return apValues[i];
    }
    // Any other section name gives null, so a caller passing a name that is not from the section
    // arrays has to test the result.
    return nullptr;
}

// Follows the same index rule as KeymapValues, so for one section name the two methods return
// lists that belong together.
TStringList* TOptions::KeymapKeys(const AnsiString& sSection) const
{
    TStringList* const apKeys[] = { KeymapPageKeys, KeymapActionsKeys, KeymapMiscKeys, KeymapQuickSlotsKeys,
        KeymapFixedKeys, KeymapPriestSpellsKeys, KeymapWizardSpellsKeys };
    for (int i = 0; i < 7; ++i) {
        if (sSection.CompareNoCase(KEYMAP_SECTIONS[i]) == 0)
            return apKeys[i];
    }
    return nullptr;
}

// The numbering serves only the snapshot and is not stored in a file, so it can be rearranged as
// long as 0 to 7 stay filled.
int TOptions::WatchedValue(int nIndex) const
{
    // Resolution, BitsPerPixel and GLSetupDriver compare as numbers, the five flags as 0 or 1.
    switch (nIndex) {
    case 0:
        return Resolution;
    case 1:
        return BitsPerPixel;
    case 2:
        return GLSetupDriver;
    case 3:
        return SoftMirrorBlt ? 1 : 0;
    case 4:
        return SoftBlt ? 1 : 0;
    case 5:
        return SoftSrcKeyBlt ? 1 : 0;
    case 6:
        return Acceleration3D ? 1 : 0;
    case 7:
        return Textures16Bit ? 1 : 0;
    // An index without a case reads 0 now and read 0 in the snapshot, so a loop raised past 7
    // without a new case would never see a change.
    default:
        return 0;
    }
}
