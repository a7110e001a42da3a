// The configuration tool's settings record: defaults and reading rules of "tavrel.ini", what
// SaveOptions, SaveKeymap and SaveVideoSettings write (one replacement of each file, the bytes of
// the writes made one by one), the change watch, and failed saves.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CSetupFolder.h"
#include "TOptions.h"
#include "win32/FileWriteHooks.h"
#include "win32/Ini.h"

namespace {

// One settings field as the test sees it: its text as the file would hold it ("1"/"0" for a
// flag), and a way to set it from such a text.
struct TField {
    // The macros fill this from the member's own identifier, so it names the field in failure
    // messages and is what NeverWritten compares.
    const char* pszName;
    const char* pszSection;
    const char* pszKey;
    // Besides being the expected default, this text tells the tests which kind of value fits: ""
    // means a string, "1" or "0" a value that can flip between those two, anything else a number.
    // "GLSetup Driver" is an integer with default "0", so it gets "1" like a flag, which is valid
    // for both kinds.
    const char* pszDefault;
    std::function<std::string(const TOptions&)> get;
    std::function<void(TOptions&, const std::string&)> set;
};

// The setter uses std::stoi, which throws on text that is no number, so a test must hand integer
// fields numeric text.
#define INT_FIELD(f, section, key, def)                                                                      \
    TField                                                                                                   \
    {                                                                                                        \
#f, section, key, def, [](const TOptions& o) { return std::to_string(o.f); },                        \
            [](TOptions & o, const std::string& s) { o.f = std::stoi(s); }                                   \
    }
// The setter takes any text but "0" as true, so "7" sets a flag as well as "1" does; the getter
// gives back "1" in both cases.
#define BOOL_FIELD(f, section, key, def)                                                                     \
    TField                                                                                                   \
    {                                                                                                        \
#f, section, key, def, [](const TOptions& o) { return std::string(o.f ? "1" : "0"); },               \
            [](TOptions & o, const std::string& s) { o.f = s != "0"; }                                       \
    }
// Takes no default argument: a string field's default is the empty text, and the tests recognise
// string fields by that.
#define STRING_FIELD(f, section, key)                                                                        \
    TField                                                                                                   \
    {                                                                                                        \
#f, section, key, "", [](const TOptions& o) { return std::string(o.f); },                            \
            [](TOptions & o, const std::string& s) { o.f = s.c_str(); }                                      \
    }

const char* const G = "Game Options";
const char* const P = "Program Options";
const char* const C = "Config";

// The record's 70 fields in their order, with section, key and default.
const std::vector<TField>& Fields()
{
    // Built on the first call and shared by all tests afterwards. The order of the entries is part
    // of the expectation: the SaveOptions test writes its reference file in this order and
    // compares bytes, so moving an entry within its section changes the expected file.
    static const std::vector<TField> l = {
        INT_FIELD(DifficultyLevel, G, "Difficulty Level", "-1"),
        INT_FIELD(GeneralSystem, C, "General", "3"),
        INT_FIELD(GraphicsSystem, C, "Graphics", "3"),
        INT_FIELD(SoundSystem, C, "Sound", "3"),
        BOOL_FIELD(AutomatedSpeedAdjustment, G, "Automated Speed Adjustment", "1"),
        BOOL_FIELD(Acceleration3D, P, "3D Acceleration", "0"),
        INT_FIELD(InstallType, P, "Install Type", "2"),
        INT_FIELD(CacheSize, C, "CacheSize", "300"),
        INT_FIELD(MaximumFrameRate, P, "Maximum Frame Rate", "30"),
        INT_FIELD(PathSearchNodes, P, "Path Search Nodes", "32000"),
        BOOL_FIELD(EnhancedPathFinding, G, "Enhanced Path Finding", "1"),
        BOOL_FIELD(GamespyEnabled, "Gamespy", "Enabled", "1"),
        STRING_FIELD(Zip, "Local", "Zip"),
        STRING_FIELD(CountryCode, "Local", "Country Code"),
        BOOL_FIELD(CriticalHitScreenShake, G, "Critical Hit Screen Shake", "1"),
        BOOL_FIELD(TranslucentShadows, P, "Translucent Shadows", "0"),
        BOOL_FIELD(LowEndMachine, G, "Low End Machine", "0"),
        BOOL_FIELD(LowEndMachine2, G, "Low End Machine 2", "0"),
        BOOL_FIELD(Footsteps, G, "Footsteps", "0"),
        BOOL_FIELD(AttackSounds, G, "Attack Sounds", "1"),
        BOOL_FIELD(LowMemSounds1, G, "Low Mem Sounds 1", "0"),
        BOOL_FIELD(LowMemSounds2, G, "Low Mem Sounds 2", "0"),
        BOOL_FIELD(PausingMap, G, "Pausing Map", "0"),
        BOOL_FIELD(ExtraFeedback, G, "Extra Feedback", "0"),
        BOOL_FIELD(DuplicateFloatingText, G, "Duplicate Floating Text", "1"),
        BOOL_FIELD(DisableCastingGlows, G, "Disable Casting Glows", "0"),
        BOOL_FIELD(DisableVEFVidCells, G, "Disable VEFVidCells", "0"),
        BOOL_FIELD(Force50PercentTransparent, P, "Force 50 Percent Transparent", "0"),
        BOOL_FIELD(DisableBrighten, P, "Disable Brighten", "1"),
        BOOL_FIELD(MidLevelBrighten, G, "Mid Level Brighten", "0"),
        BOOL_FIELD(HighLevelBrighten, G, "High Level Brighten", "0"),
        BOOL_FIELD(DisplaySubtitles, P, "Display Subtitles", "0"),
        INT_FIELD(TilesPrecachePercent, G, "Tiles Precache Percent", "50"),
        INT_FIELD(Automated3DAnimations, G, "Automated 3D Animations", "80"),
        INT_FIELD(AutomatedAttackSounds, G, "Automated Attack Sounds", "50"),
        INT_FIELD(AutomatedDisableBrightest, G, "Automated Disable Brightest", "40"),
        // The game's spelling (the game's key table).
        INT_FIELD(AutomatedDisableCastingGlows, G, "Automated Diable Casting Glows", "40"),
        INT_FIELD(AutomatedDisableVEFVidCells, G, "Automated Disable VEFVidCells", "30"),
        INT_FIELD(AutomatedDisableVVCSounds, G, "Automated Disable VVC Sounds", "60"),
        INT_FIELD(AutomatedFasterBlur, G, "Automated Faster Blur", "60"),
        INT_FIELD(AutomatedFootSteps, G, "Automated Foot Steps", "70"),
        INT_FIELD(AutomatedHighLevelBrighten, G, "Automated High Level Brighten", "80"),
        INT_FIELD(AutomatedLimitTransparency, G, "Automated Limit Transparency", "40"),
        INT_FIELD(AutomatedLowPerformance, G, "Automated Low Performance", "60"),
        INT_FIELD(AutomatedMidLevelBrighten, G, "Automated Mid Level Brighten", "60"),
        INT_FIELD(AutomatedTranslucentShadows, G, "Automated Translucent Shadows", "50"),
        INT_FIELD(AutomatedVeryLowPerformance, G, "Automated Very Low Performance", "30"),
        BOOL_FIELD(DisableStaticsDuringCombat, G, "Disable Statics During Combat", "0"),
        // The game's spelling.
        BOOL_FIELD(DisableFootstepsDuringCombat, G, "Disable Foot Steps During Combat", "0"),
        BOOL_FIELD(DisablePlacedSoundsDuringCombat, G, "Disable Placed Sounds During Combat", "0"),
        BOOL_FIELD(DisableVVCSounds, G, "Disable VVC Sounds", "0"),
        BOOL_FIELD(FasterBlur, G, "Faster Blur", "0"),
        BOOL_FIELD(FullScreen, P, "Full Screen", "1"),
        INT_FIELD(BitsPerPixel, P, "BitsPerPixel", "16"),
        INT_FIELD(Resolution, P, "Resolution", "800"),
        BOOL_FIELD(Textures16Bit, P, "16Bit Textures", "0"),
        BOOL_FIELD(SoftMirrorBlt, P, "SoftMirrorBlt", "0"),
        BOOL_FIELD(SoftBlt, P, "SoftBlt", "0"),
        BOOL_FIELD(SoftSrcKeyBlt, P, "SoftSrcKeyBlt", "0"),
        BOOL_FIELD(Use3dAnimations, G, "Use 3d Animations", "0"),
        BOOL_FIELD(DisableVertexPadding, P, "Disable Vertex Padding", "0"),
        INT_FIELD(GLSetupDriver, P, "GLSetup Driver", "0"),
        INT_FIELD(VolumeMovie, P, "Volume Movie", "-1"),
        INT_FIELD(VolumeMusic, P, "Volume Music", "-1"),
        INT_FIELD(VolumeVoices, P, "Volume Voices", "-1"),
        INT_FIELD(VolumeAmbients, P, "Volume Ambients", "-1"),
        INT_FIELD(VolumeSFX, P, "Volume SFX", "-1"),
        INT_FIELD(ConfigWidth, C, "ConfigWidth", "-1"),
        INT_FIELD(ConfigHeight, C, "ConfigHeight", "-1"),
        BOOL_FIELD(AllLearnSpellInfo, G, "All Learn Spell Info", "1"),
    };
    return l;
}
#undef INT_FIELD
#undef BOOL_FIELD
#undef STRING_FIELD

// Picks out the fields that LoadOptions reads but SaveOptions must leave out of the file. It goes
// by the field's name, so renaming one of the three members in the table means changing the text
// here too.
bool NeverWritten(const TField& f)
{
    return strcmp(f.pszName, "InstallType") == 0 || strcmp(f.pszName, "ConfigWidth") == 0
        || strcmp(f.pszName, "ConfigHeight") == 0;
}

// Copies the list into a vector so that EXPECT_EQ can compare it in one go and print both sides.
// The pointer is used unchecked, so it must not be the nullptr that the keymap lookups give for an
// unknown section.
std::vector<std::string> TOptionsLines(const TStringList* p)
{
    std::vector<std::string> l;
    for (int i = 0; i < p->Count(); ++i)
        l.emplace_back(static_cast<const char*>(p->Strings(i)));
    return l;
}

// Gives each test a folder of its own and a settings record pointing at it. Nothing is loaded yet:
// a test arranges the files first and then calls LoadOptions itself.
class TOptionsTest : public ::testing::Test {
protected:
    // The folder ends in a slash, as the record's own default "./" does, and the failure test
    // expects a reported path of this folder directly followed by the file name.
    void SetUp() override { Options.Folder = (Folder.Path() + "/").c_str(); }
    // googletest runs this even when an ASSERT has left the test early, so a write budget or a
    // read-only file does not outlast the test that set it up. The results of chmod are ignored
    // because several tests end without one of the two files.
    void TearDown() override
    {
        PlResetDiskTestHooks();
        for (const char* psz : { "tavrel.ini", "keymap.ini" })
            chmod((Folder / psz).c_str(), 0644);
    }

    // Declared before the record, so it is constructed first and destroyed last.
    CSetupFolder Folder;
    TOptions Options;
};

TEST_F(TOptionsTest, WithoutTheFileEveryFieldHasItsDefault)
{
    // Guards the table itself: a field dropped from it would otherwise just go unchecked in the
    // loops below.
    ASSERT_EQ(Fields().size(), 70u);
    // The result is ignored on purpose, since the file may not be there in the first place.
    std::remove((Folder / "tavrel.ini").c_str());
    // Start from values that are no field's default.
    for (const TField& f : Fields())
        f.set(Options, strcmp(f.pszDefault, "1") == 0 ? "0" : "7");
    // Must overwrite every field, not just those found in a file: a field that LoadOptions skipped
    // would still hold the "0" or "7" set above.
    Options.LoadOptions();
    for (const TField& f : Fields())
        EXPECT_EQ(f.get(Options), f.pszDefault) << f.pszName;
    // Loading must not create the file as a side effect.
    EXPECT_FALSE(Folder.Exists("tavrel.ini"));

    // "Install Type" 1 without "CacheSize": the smaller cache.
    Folder.WriteFile("tavrel.ini", "[Program Options]\r\nInstall Type=1\r\n");
    Options.LoadOptions();
    EXPECT_EQ(Options.InstallType, 1);
    // The default of "CacheSize" depends on another key: 300 in the table goes with the default
    // install type 2, while type 1 gives 150. The install type therefore has to be known before
    // the cache size gets its default.
    EXPECT_EQ(Options.CacheSize, 150);

    // Every field is read from its own section and key.
    std::remove((Folder / "tavrel.ini").c_str());
    // The value carries the index so that numbers and strings mixed up between two keys show.
    // "CacheSize" is entry 7 and gets 1007, "Zip" is entry 12 and gets "text 12". Entries with
    // default "1" or "0" get the opposite value, so a key that is not found shows as the default.
    for (size_t i = 0; i < Fields().size(); ++i) {
        const TField& f = Fields()[i];
        const std::string sValue = strcmp(f.pszDefault, "") == 0 ? "text " + std::to_string(i)
            : strcmp(f.pszDefault, "1") == 0                     ? "0"
            : strcmp(f.pszDefault, "0") == 0                     ? "1"
                                                                 : std::to_string(1000 + i);
        // The first call creates the file, which was removed just above; the later ones add to it.
        WritePrivateProfileString(f.pszSection, f.pszKey, sValue.c_str(), (Folder / "tavrel.ini").c_str());
    }
    Options.LoadOptions();
    for (size_t i = 0; i < Fields().size(); ++i) {
        const TField& f = Fields()[i];
        // Repeats the choice made in the writing loop, and the two must stay in step.
        const std::string sExpected = strcmp(f.pszDefault, "") == 0 ? "text " + std::to_string(i)
            : strcmp(f.pszDefault, "1") == 0                        ? "0"
            : strcmp(f.pszDefault, "0") == 0                        ? "1"
                                                                    : std::to_string(1000 + i);
        EXPECT_EQ(f.get(Options), sExpected) << f.pszName;
    }
}

// Integers: decimal or "0x" hexadecimal within 32 bits, anything else the default; flags: any
// number but 0 is true, anything else the default.
TEST_F(TOptionsTest, NumbersAndFlagsFollowTheReadingRule)
{
    // Each value goes to one integer and to two flags with opposite defaults. With both flags, a
    // fallback can be told from a real reading: "12abc" gives false and true, the two defaults,
    // while "2" gives true and true, and "0" gives false and false.
    const struct {
        const char* pszValue;
        int nDifficulty; // default -1
        bool bFootsteps; // default false
        bool bAttackSounds; // default true
    } cases[] = {
        { "0x1F", 31, true, true },
        { "-7", -7, true, true },
        { " 42", 42, true, true },
        { "12abc", -1, false, true },
        { "", -1, false, true },
        { "2147483648", -1, false, true },
        { "2", 2, true, true },
        { "0", 0, false, false },
        { "x", -1, false, true },
    };
    // A value must be a number as a whole: leading blanks pass (" 42" is 42), trailing letters do
    // not ("12abc" is the default, not 12). 2147483648 is one above the largest signed 32-bit
    // integer and falls back to the default instead of wrapping round. The flags follow the same
    // limits, so that value leaves them at their defaults as well.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszValue);
        Folder.WriteFile("tavrel.ini",
            std::string("[Game Options]\r\nDifficulty Level=") + c.pszValue + "\r\nFootsteps=" + c.pszValue
                + "\r\nAttack Sounds=" + c.pszValue + "\r\n");
        Options.LoadOptions();
        EXPECT_EQ(Options.DifficultyLevel, c.nDifficulty);
        EXPECT_EQ(Options.Footsteps, c.bFootsteps);
        EXPECT_EQ(Options.AttackSounds, c.bAttackSounds);
    }
}

// SaveOptions on an empty folder writes the fields in the table's order (but the three it only
// reads), then [Gamespy] "Location": the same bytes as the writes made one by one, written once.
TEST_F(TOptionsTest, SaveOptionsWritesEveryFieldInOneReplacement)
{
    std::remove((Folder / "tavrel.ini").c_str());
    // Without this file the keymap lists are loaded empty, and the save must then not create one.
    std::remove((Folder / "keymap.ini").c_str());
    Options.LoadOptions();
    for (size_t i = 0; i < Fields().size(); ++i) {
        const TField& f = Fields()[i];
        // Values vary with the index. Strings become "t12" and "t13", entries with default "1" or
        // "0" alternate, and numbers run from negative to positive: entry 1 gets -34 and entry 66
        // gets 31, so the sign has to survive the writing too.
        f.set(Options,
            strcmp(f.pszDefault, "") == 0 ? "t" + std::to_string(i)
                : strcmp(f.pszDefault, "1") == 0 || strcmp(f.pszDefault, "0") == 0
                ? (i % 2 ? "1" : "0")
                : std::to_string(int(i) - 35));
    }
    // The budget is set far above the file's size so that it serves as a counter here, not as a
    // limit.
    PlHookWriteBudget(1 << 20);
    TSaveFailure failure;
    ASSERT_TRUE(Options.SaveOptions(&failure));
    const std::string sWritten = Folder.ReadFile("tavrel.ini");
    // What is gone from the budget is the number of bytes written. It equals the size of the
    // finished file when the file was written once; a rewrite for each key would use up many times
    // that. The budget must be read before the hooks are reset.
    EXPECT_EQ((1 << 20) - PlGetWriteBudget(), static_cast<LONGLONG>(sWritten.size()));
    PlResetDiskTestHooks();
    EXPECT_FALSE(Folder.Exists("keymap.ini"));

    // A second folder holds the reference file, built with one call per key, so the two results
    // cannot touch each other.
    CSetupFolder other;
    std::remove((other / "tavrel.ini").c_str());
    const std::string sOther = other / "tavrel.ini";
    for (const TField& f : Fields()) {
        if (!NeverWritten(f))
            WritePrivateProfileString(f.pszSection, f.pszKey, f.get(Options).c_str(), sOther.c_str());
    }
    // Comes last in the calls but not in the file: the key joins the existing [Gamespy] section
    // after "Enabled", ahead of [Local]. The zip is "t12" here, not blank, so it is the value for
    // "Location".
    WritePrivateProfileString("Gamespy", "Location", Options.Zip, sOther.c_str());
    EXPECT_EQ(sWritten, other.ReadFile("tavrel.ini"));
    // The reference file leaves these keys out by way of NeverWritten, so the names are also
    // looked for directly.
    EXPECT_EQ(sWritten.find("Install Type"), std::string::npos);
    EXPECT_EQ(sWritten.find("ConfigWidth"), std::string::npos);
    EXPECT_EQ(sWritten.find("ConfigHeight"), std::string::npos);

    // What was written reads back as it was.
    TOptions again;
    // The folder has to be set before loading, because a new record points at the current folder.
    again.Folder = Options.Folder;
    again.LoadOptions();
    for (const TField& f : Fields()) {
        // The three skipped fields differ by design: "ConfigWidth" was set to 32 in the first
        // record but is not in the file, so the second one has the default -1.
        if (!NeverWritten(f)) {
            EXPECT_EQ(f.get(again), f.get(Options)) << f.pszName;
        }
    }
}

TEST_F(TOptionsTest, LocationIsTheZipUnlessItIsBlank)
{
    // A zip that is empty or consists of blanks gives way to the country code. Any other zip is
    // written unchanged: the blank test does not trim, so " 12345" and "12345 " keep their spaces.
    const struct {
        const char* pszZip;
        const char* pszLine;
    } cases[] = {
        { "   ", "Location=DE\r\n" },
        { "", "Location=DE\r\n" },
        { " 12345", "Location= 12345\r\n" },
        { "12345 ", "Location=12345 \r\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.pszZip + "\"");
        // Each case starts from an empty file, so a "Location" line from the case before cannot
        // satisfy the search.
        Folder.WriteFile("tavrel.ini", "");
        Options.LoadOptions();
        Options.Zip = c.pszZip;
        Options.CountryCode = "DE";
        ASSERT_TRUE(Options.SaveOptions());
        const std::string sFile = Folder.ReadFile("tavrel.ini");
        // The section header and "Enabled=1" are part of the searched text, which also pins where
        // "Location" stands.
        EXPECT_NE(sFile.find(std::string("[Gamespy]\r\nEnabled=1\r\n") + c.pszLine), std::string::npos)
            << sFile;
    }
}

// Two [Game Options] keys take the game's spelling; lines under the other spelling stay.
TEST_F(TOptionsTest, TwoKeysTakeTheGamesSpelling)
{
    const std::string sStart = "[Game Options]\r\nAutomated Disable Casting Glows=5\r\n"
                               "Disable Footsteps During Combat=1\r\n";
    Folder.WriteFile("tavrel.ini", sStart);
    Options.LoadOptions();
    // The file holds 5 under the other spelling; the default 40 shows that this line is not read.
    // The flag below works the same way: the file says 1 and the field stays false.
    EXPECT_EQ(Options.AutomatedDisableCastingGlows, 40);
    EXPECT_FALSE(Options.DisableFootstepsDuringCombat);
    Options.AutomatedDisableCastingGlows = 55;
    Options.DisableFootstepsDuringCombat = true;
    ASSERT_TRUE(Options.SaveOptions());
    const std::string sFile = Folder.ReadFile("tavrel.ini");
    // With position 0, rfind can match at the start of the text alone, so this is a prefix test:
    // the old lines stay first and unchanged, and new keys go behind them.
    EXPECT_EQ(sFile.rfind(sStart, 0), 0u) << sFile;
    // The line break in front makes the match a whole line, not the tail of a longer key.
    EXPECT_NE(sFile.find("\r\nAutomated Diable Casting Glows=55\r\n"), std::string::npos);
    EXPECT_NE(sFile.find("\r\nDisable Foot Steps During Combat=1\r\n"), std::string::npos);
    Options.LoadOptions();
    EXPECT_EQ(Options.AutomatedDisableCastingGlows, 55);
    EXPECT_TRUE(Options.DisableFootstepsDuringCombat);
}

TEST_F(TOptionsTest, KeymapListsAndWhatSaveKeymapWrites)
{
    Options.LoadOptions();
    // Section names are matched without regard to case. The keys list holds bare names, the values
    // list "name=value" lines, and a function without a value stays in it as "Options=".
    EXPECT_EQ(TOptionsLines(Options.KeymapKeys("keymap page")),
        (std::vector<std::string> { "Inventory", "Journal", "Map", "Options" }));
    EXPECT_EQ(TOptionsLines(Options.KeymapValues("Keymap Page")),
        (std::vector<std::string> { "Inventory=I", "Journal=J", "Map=Ctrl-M", "Options=" }));
    EXPECT_EQ(TOptionsLines(Options.KeymapValues("Keymap Fixed")),
        (std::vector<std::string> { "Pause=Space", "Help=F1" }));
    // These do not come from the keymap sections; the test below removes "language.txt" together
    // with the keymap and finds this list empty.
    EXPECT_EQ(TOptionsLines(Options.CountryCodes),
        (std::vector<std::string> { "US=Ostland", "DE=Westmark", "FR=Suderhold" }));
    // Each section's lists are its own.
    const char* const SECTIONS[] = { "Keymap Page", "Keymap Actions", "Keymap Miscellaneous",
        "Keymap Quick Slots", "Keymap Fixed", "Keymap Priest Spells", "Keymap Wizard Spells" };
    // The three arrays are parallel: the same index must mean the same section in each, and the
    // loop's bound of 7 must follow if a section is added.
    TStringList* const apKeys[] = { Options.KeymapPageKeys, Options.KeymapActionsKeys, Options.KeymapMiscKeys,
        Options.KeymapQuickSlotsKeys, Options.KeymapFixedKeys, Options.KeymapPriestSpellsKeys,
        Options.KeymapWizardSpellsKeys };
    TStringList* const apValues[] = { Options.KeymapPageValues, Options.KeymapActionsValues,
        Options.KeymapMiscValues, Options.KeymapQuickSlotsValues, Options.KeymapFixedValues,
        Options.KeymapPriestSpellsValues, Options.KeymapWizardSpellsValues };
    for (int i = 0; i < 7; ++i) {
        // Compares pointers, not contents: the lookup hands out the record's own list, so a change
        // made through it is a change to the record.
        EXPECT_EQ(Options.KeymapKeys(SECTIONS[i]), apKeys[i]) << SECTIONS[i];
        EXPECT_EQ(Options.KeymapValues(SECTIONS[i]), apValues[i]) << SECTIONS[i];
        EXPECT_GT(apKeys[i]->Count(), 0) << SECTIONS[i];
    }
    // An unknown section gives nullptr, unlike a known section without lines, which gives an empty
    // list.
    EXPECT_EQ(Options.KeymapValues("Keymap High Level Abilities"), nullptr);
    EXPECT_EQ(Options.KeymapKeys("Keyboard"), nullptr);

    // Nothing changed: the file stays byte for byte.
    const std::string sBefore = Folder.ReadFile("keymap.ini");
    ASSERT_TRUE(Options.SaveKeymap());
    EXPECT_EQ(Folder.ReadFile("keymap.ini"), sBefore);

    // Fixed changed in memory: not written. A line whose name is no key of the section: not
    // written. A function without a value: "name=" (no key is ever removed).
    Options.KeymapFixedValues->SetValues("Pause", "P");
    // The name goes into the values list but not into the keys list, and SaveKeymap goes by the
    // keys.
    Options.KeymapPageValues->SetValues("Stray", "S");
    Options.KeymapPageValues->SetValues("Journal", "");
    // The lower-case name reaches the existing "Guard" entry, and the file keeps its own spelling:
    // "Guard=Ctrl-G".
    Options.KeymapActionsValues->SetValues("guard", "Ctrl-G");
    Options.KeymapWizardSpellsValues->SetValues("SPWI201", "Y");
    ASSERT_TRUE(Options.SaveKeymap());
    std::string sExpected = sBefore;
    // The expected text is the old file with three lines exchanged, so everything else, such as
    // "Pause=Space", must be untouched. Each searched line has to exist in the folder's keymap: if
    // find fails, replace throws std::out_of_range.
    for (const auto& r :
        std::vector<std::pair<std::string, std::string>> { { "Journal=J\r\n", "Journal=\r\n" },
            { "Guard=Q\r\n", "Guard=Ctrl-G\r\n" }, { "SPWI201=\r\n", "SPWI201=Y\r\n" } })
        sExpected.replace(sExpected.find(r.first), r.first.size(), r.second);
    EXPECT_EQ(Folder.ReadFile("keymap.ini"), sExpected);
}

TEST_F(TOptionsTest, WithoutAKeymapTheListsAreEmptyAndNoFileIsMade)
{
    std::remove((Folder / "keymap.ini").c_str());
    std::remove((Folder / "language.txt").c_str());
    Options.LoadOptions();
    for (const char* psz : { "Keymap Page", "Keymap Actions", "Keymap Miscellaneous", "Keymap Quick Slots",
             "Keymap Fixed", "Keymap Priest Spells", "Keymap Wizard Spells" }) {
        // The lists must exist even without a file, since Count() is called on them directly.
        EXPECT_EQ(Options.KeymapKeys(psz)->Count(), 0) << psz;
        EXPECT_EQ(Options.KeymapValues(psz)->Count(), 0) << psz;
    }
    EXPECT_EQ(Options.CountryCodes->Count(), 0);
    ASSERT_TRUE(Options.SaveKeymap());
    // Saving all the settings must not create a keymap either.
    ASSERT_TRUE(Options.SaveOptions());
    EXPECT_FALSE(Folder.Exists("keymap.ini"));
}

TEST_F(TOptionsTest, VideoSettingsChangedWatchesEightFields)
{
    Options.LoadOptions();
    // Loading takes the snapshot that later values are compared with, so a freshly loaded record
    // counts as unchanged.
    EXPECT_FALSE(Options.VideoSettingsChanged());
    Options.Resolution = 1024;
    EXPECT_TRUE(Options.VideoSettingsChanged());
    // The current values are compared with the snapshot; there is no lasting "changed" mark. Going
    // from 800 to 1024 and back to 800 therefore counts as no change.
    Options.Resolution = 800;
    EXPECT_FALSE(Options.VideoSettingsChanged());
    // Full screen and frame rate are display settings too, but they are not among the watched
    // fields.
    Options.FullScreen = !Options.FullScreen;
    Options.MaximumFrameRate = 12;
    Options.DifficultyLevel = 3;
    EXPECT_FALSE(Options.VideoSettingsChanged());
    // Each entry changes one watched field to something other than its loaded default, for example
    // GLSetupDriver from 0 to -1. A newly watched field needs an entry here.
    const std::vector<std::function<void(TOptions&)>> changes = {
        [](TOptions& o) { o.Resolution = 640; },
        [](TOptions& o) { o.BitsPerPixel = 32; },
        [](TOptions& o) { o.GLSetupDriver = -1; },
        [](TOptions& o) { o.SoftMirrorBlt = true; },
        [](TOptions& o) { o.SoftBlt = true; },
        [](TOptions& o) { o.SoftSrcKeyBlt = true; },
        [](TOptions& o) { o.Acceleration3D = true; },
        [](TOptions& o) { o.Textures16Bit = true; },
    };
    // A new record for each entry keeps the changes apart, so a field that is not watched cannot
    // hide behind another one.
    for (size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        TOptions o;
        o.Folder = Options.Folder;
        o.LoadOptions();
        changes[i](o);
        EXPECT_TRUE(o.VideoSettingsChanged());
        // A new snapshot (after a video test) counts the set-up as unchanged.
        o.TakeSnapshot();
        EXPECT_FALSE(o.VideoSettingsChanged());
    }
}

TEST_F(TOptionsTest, SaveVideoSettingsWritesTheFourVideoKeys)
{
    Options.LoadOptions();
    ASSERT_TRUE(Options.SaveVideoSettings());
    // The whole file is compared, so the test relies on a folder whose "tavrel.ini" has no lines
    // of its own at the start. The keys stand in the order SaveVideoSettings writes them, which is
    // not the order of the field table.
    EXPECT_EQ(Folder.ReadFile("tavrel.ini"),
        "[Program Options]\r\nGLSetup Driver=0\r\n16Bit Textures=0\r\nResolution=800\r\n"
        "BitsPerPixel=16\r\n");
    Options.GLSetupDriver = -1;
    Options.Textures16Bit = true;
    Options.Resolution = 1024;
    Options.BitsPerPixel = 32;
    // Changed in memory but absent from the expected file: this save must not carry other settings
    // along.
    Options.DifficultyLevel = 4;
    ASSERT_TRUE(Options.SaveVideoSettings());
    EXPECT_EQ(Folder.ReadFile("tavrel.ini"),
        "[Program Options]\r\nGLSetup Driver=-1\r\n16Bit Textures=1\r\nResolution=1024\r\n"
        "BitsPerPixel=32\r\n");
}

// A file that cannot be written: false with its path and the system's reason, the file byte for
// byte as it was, and nothing after it written. "tavrel.ini" goes first.
TEST_F(TOptionsTest, AFailedSaveLeavesTheFilesAndSaysWhy)
{
    const std::string sIni = "[Game Options]\r\nDifficulty Level=2\r\n";
    const std::string sKeymap = Folder.ReadFile("keymap.ini");
    const struct {
        const char* pszName;
        const char* pszReadOnly; // nullptr: the disk is full
        // The file the failure must name. On a full disk it is "tavrel.ini", being the first one
        // written.
        const char* pszFailing;
        // True when the failure comes after "tavrel.ini" has been replaced. The two files are not
        // saved as a unit: with a read-only keymap the new settings are already on disk although
        // SaveOptions returns false.
        bool bIniWritten;
        int nErrno;
    } cases[] = {
        { "read-only tavrel.ini", "tavrel.ini", "tavrel.ini", false, EACCES },
        { "read-only keymap.ini", "keymap.ini", "keymap.ini", true, EACCES },
        { "full disk", nullptr, "tavrel.ini", false, ENOSPC },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Both files are put back and loaded again, because the previous case ended with a
        // successful save.
        Folder.WriteFile("tavrel.ini", sIni);
        Folder.WriteFile("keymap.ini", sKeymap);
        Options.LoadOptions();
        // Both files get a pending change, so that a save which wrongly went on to the keymap
        // would show in its bytes.
        Options.DifficultyLevel = 5;
        Options.KeymapPageValues->SetValues("Inventory", "B");
        // A budget of 10 bytes is too small even for the starting text of "tavrel.ini", which has
        // 36, so the write has to fail partway.
        if (c.pszReadOnly != nullptr)
            ASSERT_EQ(chmod((Folder / c.pszReadOnly).c_str(), 0444), 0);
        else
            PlHookWriteBudget(10);
        TSaveFailure failure;
        EXPECT_FALSE(Options.SaveOptions(&failure));
        // The budget has to go before the retry at the end of the loop, which must be able to
        // write.
        PlResetDiskTestHooks();
        EXPECT_EQ(std::string(failure.sPath), Folder.Path() + "/" + c.pszFailing);
        EXPECT_EQ(std::string(failure.sReason), strerror(c.nErrno));
        // Reads as "unchanged exactly when it was not written", so one line covers both outcomes.
        EXPECT_EQ(Folder.ReadFile("tavrel.ini") == sIni, !c.bIniWritten);
        EXPECT_EQ(Folder.ReadFile("keymap.ini"), sKeymap);
        if (c.pszReadOnly != nullptr) {
            ASSERT_EQ(chmod((Folder / c.pszReadOnly).c_str(), 0644), 0);
            // SaveVideoSettings writes "tavrel.ini" alone, so it is tried in the case where that
            // file is the read-only one. The file is made writable again afterwards for the retry
            // below.
            if (strcmp(c.pszReadOnly, "tavrel.ini") == 0) {
                ASSERT_EQ(chmod((Folder / c.pszReadOnly).c_str(), 0444), 0);
                EXPECT_FALSE(Options.SaveVideoSettings(&failure));
                EXPECT_EQ(Folder.ReadFile("tavrel.ini"), sIni);
                ASSERT_EQ(chmod((Folder / c.pszReadOnly).c_str(), 0644), 0);
            }
        }
        // Once the file can be written, the save goes through.
        EXPECT_TRUE(Options.SaveOptions(&failure));
        // Loading again replaces the values in memory, so the checks below see what is on disk.
        Options.LoadOptions();
        EXPECT_EQ(Options.DifficultyLevel, 5);
        EXPECT_EQ(Options.KeymapPageValues->Values("Inventory"), "B");
    }
}

// The files are found whatever their case: in the current folder ("./"), an existing "Tavrel.ini"
// and "Keymap.ini" are read and written under their own names.
TEST_F(TOptionsTest, ExistingFilesKeepTheirNames)
{
    // The lower-case files are removed so that the capitalised ones are the sole candidates.
    std::remove((Folder / "tavrel.ini").c_str());
    std::remove((Folder / "keymap.ini").c_str());
    Folder.WriteFile("Tavrel.ini", "[Game Options]\r\nDifficulty Level=3\r\n");
    Folder.WriteFile("Keymap.ini", "[Keymap Page]\r\nMap=M\r\n");
    Folder.Enter();
    // A separate record is used because the fixture's record has the folder's full path, while
    // this case is about the default folder. It is loaded after Enter() has made the test folder
    // the current one.
    TOptions here;
    EXPECT_EQ(here.Folder, "./");
    here.LoadOptions();
    EXPECT_EQ(here.DifficultyLevel, 3);
    EXPECT_EQ(here.KeymapPageValues->Values("Map"), "M");
    here.DifficultyLevel = 5;
    here.KeymapPageValues->SetValues("Map", "Ctrl-M");
    // EXPECT, not ASSERT: a failed save must not leave the test before Leave() has run.
    EXPECT_TRUE(here.SaveOptions());
    Folder.Leave();
    // No second file under the lower-case name may appear beside the existing one.
    EXPECT_FALSE(Folder.Exists("tavrel.ini"));
    EXPECT_FALSE(Folder.Exists("keymap.ini"));
    // Searched for one line, since SaveOptions adds all the other settings to this file; the
    // keymap has a single key and can be compared whole.
    EXPECT_NE(Folder.ReadFile("Tavrel.ini").find("Difficulty Level=5\r\n"), std::string::npos);
    EXPECT_EQ(Folder.ReadFile("Keymap.ini"), "[Keymap Page]\r\nMap=Ctrl-M\r\n");
}

} // namespace
