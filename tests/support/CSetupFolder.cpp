// The configuration tool's test folder: default files and the video test stubs.
#include "CSetupFolder.h"

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <sstream>
#include <system_error>

#ifndef SETUP_VIDEO_STUB_PATH
#error "SETUP_VIDEO_STUB_PATH must name the stub program"
#endif

namespace fs = std::filesystem;

namespace {

// The key names proper, in the keyboard's order (the key buttons' order). A key that stands for a
// character has that character as its name, so a binding written by the tool is the key the game
// reads; words stand where an ini value or key cannot carry the character (a blank is trimmed from
// a value, '=' ends a key name). A name containing "Alt", "Win" or "Shift" shows without its last
// character ("AltL" shows "Alt").
const std::vector<std::string>& KeyNameTable()
{
    // The position in this list is the key's index: "Esc" is 0, "Q" is 28 and "ShiftR" is 65, up
    // to "Menu" at 71. KeyNames hands out this list and KeyboardNames wraps it entry by entry, so
    // a name inserted or moved here shifts both, and the [Keyboard] section of the default key map
    // with them. The static is built on the first call, which lets code that runs during static
    // initialisation use it too.
    static const std::vector<std::string> l = {
        "Esc", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12", // 0-12
        "`", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "-", "Equals", "Backspace", // 13-26
        "Tab", "Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "[", "]", "\\", // 27-40
        "CapsLock", "A", "S", "D", "F", "G", "H", "J", "K", "L", ";", "'", "Enter", // 41-53
        "ShiftL", "Z", "X", "C", "V", "B", "N", "M", ",", ".", "/", "ShiftR", // 54-65
        "WinL", "AltL", "Space", "AltR", "WinR", "Menu", // 66-71
    };
    return l;
}

// The control names the main window relabels, with our texts. "Short|Long" values give a caption
// and a help text.
const char* const CONTROL_TEXTS[] = {
    "pBottom=|The buttons",
    "bApply=Apply",
    "bCancel=Cancel",
    "bOK=OK",
    "pMain=|The settings",
    "tvMain=Pages|Pick a page of settings",
    "pRight=|The page shown",
    "pRightMain=|The page shown",
    "mInfo=Help",
    "pcMain=Pages|The settings of the page picked in the tree",
    "tsBlank=Start|Pick a page in the tree",
    "tsDifficulty=Challenge|How hard the game is",
    "tsHardware=Machine|How fast the machine is",
    "tsKeyboard=Keys|The hot keys",
    "tsGameMisc=Game|Cache, pathing and listing",
    "tsDisplay=Screen|Size and colours",
    "tsAutomatedSpeedAdjustment=Auto Speed|When the game lowers its effects",
    "tsFunctionList=Functions|Every function and its key",
    "tsAudio=Sound|Sound effects",
    "tsVisual=Looks|Visual effects",
    "tsAdvancedGraphics=Advanced|Blitting and 3D",
    "sbDifficulty=|Move the slider to set the challenge",
    "pDifficulty=|The challenge of the game",
    "lExpert=Brutal|The hardest",
    "lHard=Stern|Harder than usual",
    "lNormal=Fair|As designed",
    "lEasy=Mild|Easier than usual",
    "lNovice=Gentle|The easiest",
    "pChooseDifficulty=|No challenge chosen yet",
    "bSelectDifficulty=Choose",
    "lGeneral=General|The speed of the processor",
    "lGraphics=Graphics|The speed of the graphics card",
    "lSound=Sound|The quality of the sound card",
    "cb3dAcceleration2=Use 3D|Draw through OpenGL",
    "cbAutomatedSpeedAdjustment2=Auto Speed|Lower the effects when the game runs slow",
    "mSettings=Settings",
    "ScrollBox2=|Game settings",
    "pGameMisc=|Game settings",
    "gbCacheOptions=Cache|The disk cache",
    "pCacheOptions=|The disk cache",
    "eCacheSize=|Megabytes",
    "gbAIOptions=Pathing|How creatures find their way",
    "pAIOptions=|How creatures find their way",
    "lFrameRate=Frames per second|The highest frame rate",
    "lPathSearchNodes=Search nodes|How far creatures search for a path",
    "ePathSearchNodes=|Search nodes",
    "cbEnhancedPathfinding=Better paths|Search harder for a path",
    "gbGameSpy=Listing|List games on the net",
    "pGameSpy=|List games on the net",
    "cbGameSpy=Listed|List the games you host",
    "eZipCode=|Your postal code",
    "cbCountry=|Your country",
    "sbAutomated=|When the game lowers its effects",
    "pAutomated=|When the game lowers its effects",
    "cbAutomatedSpeedAdjustment1=Auto Speed|Lower the effects when the game runs slow",
    "gbAutomatedSpeedAdjustment=Thresholds|Percent of the frame rate",
    "lAutomatedTranslucentShadows=Soft shadows|Below this, shadows turn solid",
    "lAutomatedVeryLowPerformance=Very slow|Below this, the very slow mode",
    "lAutomatedLowPerformance=Slow|Below this, the slow mode",
    "lAutomatedDisableBrightest=Brightest|Below this, no brightest effects",
    "lAutomatedLimitTransparency=Transparency|Below this, less transparency",
    "lAutomatedDisableCastingGlows=Casting glows|Below this, no casting glows",
    "lAutomatedDisableVEFVidCells=Effect cells|Below this, no effect cells",
    "lAutomatedMidLevelBrighten=Mid brighten|Below this, no mid brightening",
    "lAutomatedHighLevelBrighten=High brighten|Below this, no high brightening",
    "lAutomatedFootSteps=Footsteps|Below this, no footsteps",
    "lAutomatedAttackSounds=Attack sounds|Below this, no attack sounds",
    "lAutomated3DAnimations=3D animations|Below this, no 3D animations",
    "lAutomatedDisableVVCSounds=Effect sounds|Below this, no effect sounds",
    "lAutomatedFasterBlur=Fast blur|Below this, the fast blur",
    "sbAudio=|Sound settings",
    "gbAudio=Sound|Sound settings",
    "cbFootsteps=Footsteps|Hear footsteps",
    "cbAttackSounds=Attack sounds|Hear attacks",
    "cbLowMemSounds1=Few sounds|Fewer sounds at once",
    "cbLowMemSounds2=Fewest sounds|The fewest sounds at once",
    "cbDisableVVCSounds=No effect sounds|Silence spell effects",
    "cbDisablePlacedSoundsDuringCombat=Quiet places|No placed sounds in combat",
    "cbDisableFootstepsDuringCombat=Quiet steps|No footsteps in combat",
    "sbVisual=|Visual settings",
    "gbVisual=Looks|Visual settings",
    "cbCriticalHit=Shake|Shake the screen on a critical hit",
    "cbTranslucentShadows=Soft shadows|Translucent shadows",
    "cbLowEndMachine=Slow machine|Fewer effects",
    "cbLowEndMachine2=Very slow machine|The fewest effects",
    "cbPausingMap=Pausing map|Pause while the map shows",
    "cbExtraFeedback=Chatty|More messages",
    "cbDisplaySubtitles=Subtitles|Show spoken texts",
    "cbDuplicateFloatingText=Echo text|Repeat floating texts in the log",
    "cbDisableCastingGlows=No glows|No casting glows",
    "cbDisableVidCells=No effect cells|No effect animations",
    "cbForce50Transparency=Half transparent|Fixed transparency",
    "cbDisableStaticsDuringCombat=Still scenery|No scenery animation in combat",
    "cbFasterBlur=Fast blur|A faster blur",
    "cbAllLearnSpellInfo=Spell info|Everyone sees who can learn a spell",
    "cbDisableBrighten=Brighten|Brighten dark areas",
    "cbMidLevelBrighten=Mid brighten|Brighten a little",
    "cbHighLevelBrighten=High brighten|Brighten a lot",
    "lTilesPrecache=Tile cache|Percent of the tiles read ahead",
    "eTilesPrecache=|Percent",
    "ScrollBox3=|Screen settings",
    "pDisplay=|Screen settings",
    "gbGameResolution=Size|The size of the game's screen",
    "rb640=640 x 480",
    "rb800=800 x 600",
    "rb1024=1024 x 768",
    "rb1280=1280 x 960",
    "rb1600=1600 x 1200",
    "rb2048=2048 x 1536",
    "cbUnlockModes=Unlock Modes|Offer every size",
    "gbColorDepth=Colours|Bits per pixel",
    "rb16bit=16 bits",
    "rb24bit=24 bits",
    "rb32bit=32 bits",
    "gbWindowMode=Window|Full screen or window",
    "rbFullScreen=Full Screen",
    "rbWindowed=Window",
    "bTest=Try it",
    "sbAdvancedGraphics=|Advanced settings",
    "pAdvancedGraphics=|Advanced settings",
    "gb2d16bitOptions=2D|Software blitting",
    "cbSoftwareMirror=Soft mirror|Mirror in software",
    "cbSoftware=Soft blit|Blit in software",
    "cbSoftwareTransparent=Soft keyed blit|Keyed blits in software",
    "gb3dOptions=3D|OpenGL",
    "cb3dAnimations=3D animations|Animated 3D effects",
    "cb3dAcceleration=Use 3D|Draw through OpenGL",
    "lGLDrivers=Driver|The OpenGL driver",
    "cbGLDrivers=|The OpenGL driver",
    "cb32bitTextures=Full textures|32-bit textures",
    "bGLSetup=Install driver",
    "cbDisableVertexPadding=No padding|No vertex padding",
    "sbKeyboard=|Pick a key, then a function",
    "pKeyboard=|Pick a key, then a function",
    "sbCtrlLeft=Ctrl",
    "sbCtrlRight=Ctrl",
    "rbPage=Page",
    "rbActions=Actions",
    "rbMiscellaneous=Miscellaneous",
    "rbQuickSlots=Quick Slots",
    "rbWizardSpells=Wizard Spells",
    "rbPriestSpells=Priest Spells",
    "cbConfirmDeletions=Confirm Hot Key Delete|Ask before a key loses its function",
    "cbConfirmKey=Confirm Hot Key -> Spell Changes|Ask before a key gets another function",
    "cbConfirmSpell=Confirm Spell -> Hot Key Changes|Ask before a function moves to another key",
    "lDelete=  Right Click on a button to Delete its Hot Key Assignment  ",
    "bImport=Import ...",
    "pFunctionList=|Every function and its key",
    "sgFunctionMap=|Every function and its key",
    "lFunctionToMap=Function",
    "eKeyMap=|Press a key",
    "pFunctionTypes=|Which functions",
    "rbPage2=Page",
    "rbActions2=Actions",
    "rbMiscellaneous2=Miscellaneous",
    "rbQuickSlots2=Quick Slots",
    "rbWizardSpells2=Wizard Spells",
    "rbPriestSpells2=Priest Spells",
    "bRemoveKeyMapping=Remove",
};

// Every message the tool shows.
const char* const MESSAGE_TEXTS[] = {
    "fConfig=Setup Test",
    "sgFunctionMapFunction=Function",
    "sgFunctionMapKey=Key",
    "MsgChooseDifficulty=Choose a challenge first.",
    "msgAdvanced=Change these only if you know what they do.",
    "msgPostDifficulty=The challenge can be changed later.",
    "msg3dAcceleration=3D needs 32 bits per pixel.",
    "msgUnsupportedRes=This size may be too big for your screen.",
    "msgVideo=Did the test picture show?",
    "msgVideoGood=The screen settings work.",
    "msgVideoBad=The screen settings do not work.",
    "msgRunGLSetup=Install the OpenGL driver now?",
    "msgAssigned= is assigned to ",
    "msgReassign='. Reassign?",
    "msgVideoTest=The screen settings changed. Try them now?",
    "msgResetVideo=Try the screen settings and confirm them first.",
    "msgIsMappedTo= is mapped to ",
    "msgAskReassign= Reassign it? ",
    "msgCannotSave=Cannot save the settings:",
    "hintNoVideoTest=The test program is not installed.",
    "hintNoGLSetup=The driver installer is not installed.",
};

} // namespace

// m_dir is constructed before this body runs, so the files can be written through it at once. The
// new folder holds no stubs and the process stays in its own directory; a test asks for those with
// AddStubs and Enter.
CSetupFolder::CSetupFolder()
{
    // The file is there but has no content, so a test that needs certain settings writes its own
    // text over it with WriteFile.
    WriteFile("tavrel.ini", "");
    // The three default texts belong together: the function names on the left in keymap.ini are
    // the keys of [Functions] in language.txt, and the names in import.ini are values of its
    // [Import] section. A function renamed in one text has to be renamed in the others.
    WriteFile("keymap.ini", DefaultKeymap());
    WriteFile("language.txt", DefaultLanguage());
    WriteFile("import.ini", DefaultImport());
}

// The body runs before m_dir is destroyed, so the folder's paths can still be used for the release
// files.
CSetupFolder::~CSetupFolder()
{
    // This comes first because the current directory belongs to the whole process: it must not
    // still be this folder when m_dir is destroyed. Without an earlier Enter the call does
    // nothing.
    Leave();
    // Let any stub still waiting end.
    for (const char* sz : { "tkdxtest", "tkgltest", "glsetup" }) {
        // This looks for the stub program in the folder, not for a running process. A stub that
        // was added but never started gets a release file too, which does no harm; one that was
        // not added gets none.
        if (Exists(sz))
            ReleaseStub(sz);
    }
}

// Const because only the disk changes, not a member. ReleaseStub is const for the same reason.
void CSetupFolder::WriteFile(const std::string& relative, const std::string& bytes) const
{
    m_dir.WriteFile(relative, bytes);
}

// StubLog reads through here, so its "" for a stub that has not run depends on what m_dir gives
// for a missing file.
std::string CSetupFolder::ReadFile(const std::string& relative) const
{
    return m_dir.ReadFile(relative);
}

// The object keeps no record of which stubs were added or have ended. The destructor and StubDone
// both learn it from the files, through this call.
bool CSetupFolder::Exists(const std::string& relative) const
{
    return m_dir.Exists(relative);
}

// Changes the directory of the whole process, so relative paths in all its threads are affected.
// Calling it again before Leave is allowed: a process that starts in /work, enters, moves
// elsewhere and enters again still goes back to /work on Leave.
void CSetupFolder::Enter()
{
    char sz[PATH_MAX];
    // The directory is recorded only when none is remembered. Otherwise a second Enter would store
    // this folder itself, and Leave would stay in it. If getcwd fails, for instance on a path too
    // long for the buffer, nothing is recorded and Leave has nowhere to return to.
    if (m_sPreviousDir.empty() && getcwd(sz, sizeof(sz)))
        m_sPreviousDir = sz;
    // When chdir fails the process stays where it was and the remembered directory is kept, so a
    // later Leave still leads there.
    if (chdir(Path().c_str()) != 0)
        return;
}

void CSetupFolder::Leave()
{
    // The name is cleared only after chdir has worked. A failed return can thus be tried again, at
    // the latest by the destructor, while a successful one makes further calls do nothing and lets
    // the next Enter record a new directory.
    if (!m_sPreviousDir.empty() && chdir(m_sPreviousDir.c_str()) == 0)
        m_sPreviousDir.clear();
}

// The bindings use the names proper, such as "Q" or "Space", with "Ctrl-" in front for the
// combination; the wrapped names appear only in [Keyboard]. No key is bound twice here, as "E" and
// "Ctrl-E" would count as two different bindings.
std::string CSetupFolder::DefaultKeymap()
{
    std::ostringstream s;
    s << "[Keyboard]\r\n";
    // Each name becomes an ini key with a dummy value, such as "<Q>=1". The wrapping matters for
    // names like ";" and "[": bare at the start of a line, they would commonly be read as a
    // comment or a section header.
    for (const std::string& sName : KeyboardNames())
        s << sName << "=1\r\n";
    // Each of the six edited sections has at least one function on a plain key, one on a Ctrl
    // combination and one with no key. In [Keymap Page] these are "Inventory=I", "Map=Ctrl-M" and
    // "Options=". Keep that mix when changing a section, so that tests can find all three cases in
    // it. [Keymap Fixed] has plain keys only.
    s << "\r\n[Keymap Page]\r\n"
         "Inventory=I\r\n"
         "Journal=J\r\n"
         "Map=Ctrl-M\r\n"
         "Options=\r\n"
         "\r\n[Keymap Actions]\r\n"
         "Guard=Q\r\n"
         "Sneak=Ctrl-S\r\n"
         "Pick Locks=\r\n"
         "\r\n[Keymap Miscellaneous]\r\n"
         "Rest=W\r\n"
         "Quick Save=Ctrl-K\r\n"
         "Quick Load=L\r\n"
         "Hard Pause=\r\n"
         "\r\n[Keymap Quick Slots]\r\n"
         "Weapon Slot 1=Z\r\n"
         "Item Slot 1=Ctrl-X\r\n"
         "Item Slot 2=\r\n"
         "\r\n[Keymap Wizard Spells]\r\n"
         "SPWI101=E\r\n"
         "SPWI102=Ctrl-R\r\n"
         "SPWI201=\r\n"
         "\r\n[Keymap Priest Spells]\r\n"
         "SPPR101=Ctrl-P\r\n"
         "SPPR102=\r\n"
         "SPPR201=D\r\n"
         "\r\n[Keymap Fixed]\r\n"
         "Pause=Space\r\n"
         "Help=F1\r\n";
    return s.str();
}

// Builds the file from the two tables above and a fixed tail. [Functions] gives the text shown for
// a function and [Import] the name that import.ini uses for it, both keyed by the function's name
// in the key map.
std::string CSetupFolder::DefaultLanguage()
{
    std::ostringstream s;
    s << "[Controls]\r\n";
    // The entries are complete "name=text" lines and are written unchanged, so an entry needs its
    // own '='. One such as "pBottom=|The buttons" has an empty caption and only a help text.
    for (const char* sz : CONTROL_TEXTS)
        s << sz << "\r\n";
    s << "\r\n[Messages]\r\n";
    // Blanks at the ends of a message are written as they stand; "msgAssigned= is assigned to "
    // needs them, since it is a piece put between other texts.
    for (const char* sz : MESSAGE_TEXTS)
        s << sz << "\r\n";
    // SPWI101 and SPPR101 share the text "Ember Ward" in [Functions], so a shown text does not
    // identify one function. Their [Import] names differ, "Wizard Ember" and "Priest Ember".
    // [Import] covers only some functions; "Map", for example, has no import name.
    s << "\r\n[TreeNames]\r\n"
         "Basic=Basics\r\n"
         "Difficulty=Challenge\r\n"
         "Hardware=Machine\r\n"
         "Hot Keys=Keys\r\n"
         "Keyboard=Key Board\r\n"
         "Function List=Functions\r\n"
         "Gameplay=Playing\r\n"
         "Audio=Sound\r\n"
         "Visual=Looks\r\n"
         "GameMisc=Game\r\n"
         "Automated Performance Options=Auto Speed\r\n"
         "Graphics=Pictures\r\n"
         "Display=Screen\r\n"
         "AdvancedGraphics=Advanced\r\n"
         "\r\n[Codes]\r\n"
         "US=Ostland\r\n"
         "DE=Westmark\r\n"
         "FR=Suderhold\r\n"
         "\r\n[Functions]\r\n"
         "Inventory=Backpack\r\n"
         "Journal=Diary\r\n"
         "Map=Chart\r\n"
         "Options=Settings\r\n"
         "Guard=Guard\r\n"
         "Sneak=Sneak\r\n"
         "Pick Locks=Pick Locks\r\n"
         "Rest=Rest\r\n"
         "Quick Save=Quick Save\r\n"
         "Quick Load=Quick Load\r\n"
         "Hard Pause=Hard Pause\r\n"
         "Weapon Slot 1=First Weapon\r\n"
         "Item Slot 1=First Item\r\n"
         "Item Slot 2=Second Item\r\n"
         "SPWI101=Ember Ward\r\n"
         "SPWI102=Frost Dart\r\n"
         "SPWI201=Mist Step\r\n"
         "SPPR101=Ember Ward\r\n"
         "SPPR102=Calm Mind\r\n"
         "SPPR201=Stone Skin\r\n"
         "Pause=Pause\r\n"
         "Help=Help\r\n"
         "\r\n[Import]\r\n"
         "Inventory=Bag\r\n"
         "Journal=Notes\r\n"
         "Guard=Defend\r\n"
         "Rest=Camp\r\n"
         "Quick Save=Keep\r\n"
         "SPWI101=Wizard Ember\r\n"
         "SPPR101=Priest Ember\r\n"
         "Weapon Slot 1=Blade\r\n";
    return s.str();
}

// Each name here leads to a function through [Import] in DefaultLanguage: "Bag=B" means Inventory,
// which the default key map has on "I". The entries cover different outcomes: "Keep=Ctrl-K"
// repeats the binding Quick Save already has, "Priest Ember=" is empty although SPPR101 starts on
// "Ctrl-P", and "Camp=;" has a value that is also the usual ini comment sign.
std::string CSetupFolder::DefaultImport()
{
    return "[Keymap]\r\n"
           "Bag=B\r\n"
           "Notes=Ctrl-N\r\n"
           "Defend=G\r\n"
           "Camp=;\r\n"
           "Keep=Ctrl-K\r\n"
           "Wizard Ember=Ctrl-E\r\n"
           "Priest Ember=\r\n"
           "Blade=1\r\n";
}

// Index for index the same keys as KeyNames: entry 51 is "<;>" here and ";" there.
const std::vector<std::string>& CSetupFolder::KeyboardNames()
{
    // The lambda runs once, on the first call, and later calls return the same vector. References
    // to it, and to its strings, therefore stay valid between calls.
    static const std::vector<std::string> l = [] {
        std::vector<std::string> lWrapped;
        for (const std::string& s : KeyNameTable())
            lWrapped.push_back("<" + s + ">");
        return lWrapped;
    }();
    return l;
}

// Returns the table itself, not a copy. These are the forms used as key values in the Keymap
// sections.
const std::vector<std::string>& CSetupFolder::KeyNames()
{
    return KeyNameTable();
}

// A false flag only skips the copy; it does not remove a stub that an earlier call put there. Log,
// release and done files from an earlier run are left alone as well.
void CSetupFolder::AddStubs(bool bDxTest, bool bGlTest, bool bGlSetup)
{
    // One program serves all three names. The copy's file name is what sets the stubs apart, and
    // it must match the name passed to ReleaseStub, StubLog and StubDone.
    const std::pair<bool, const char*> aStubs[]
        = { { bDxTest, "tkdxtest" }, { bGlTest, "tkgltest" }, { bGlSetup, "glsetup" } };
    for (const auto& stub : aStubs) {
        if (!stub.first)
            continue;
        // With an error code argument copy_file does not throw when the copy fails, and the loop
        // goes on to the next stub. Exists tells a test whether a stub has arrived.
        std::error_code ec;
        // Without overwrite_existing, adding a stub that is already there would be an error.
        // copy_file carries the permission bits over, so the copy can be run like the program it
        // came from.
        fs::copy_file(
            SETUP_VIDEO_STUB_PATH, fs::path(Path()) / stub.second, fs::copy_options::overwrite_existing, ec);
    }
}

// The file's existence is the signal, so its content is empty. It also stays in place: released
// before it starts, a stub finds the file at once and ends without waiting. Pass the bare name,
// such as "glsetup", as the suffix is added here.
void CSetupFolder::ReleaseStub(const std::string& sName) const
{
    WriteFile(sName + ".release", "");
}
