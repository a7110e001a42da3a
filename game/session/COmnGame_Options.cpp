// COmnGame: the game options of [Game Options] and [Multiplayer], and the key map ".\Keymap.ini".
//
// Options come from the game's ini file (the application's GetIniFileName); the key map from
// ".\Keymap.ini" in the game folder. Neither file can do more than choose a value: numbers go
// through the platform's reader, a key-map value counts for its first character only, and a key
// or section that is not there gives the default.
#include <cstring>

#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"
#include "Tessel/CTessel.h"
#include "Tessel/TsAssert.h"
#include "Tessel/TsLog.h"
#include "win32/Ini.h"

using namespace SessionServices;

namespace {

// Fills the game's option record and its key table from two ini files, and writes the options
// back. LoadKeymap walks the entry numbers, asks GetKeymapEntryName for each entry's section and
// key, and hands the text to ParseKeymapEntry, which stores a key code and a Ctrl flag.
// LoadOptions and SaveOptions work on m_cOptions through small helpers that apply defaults and
// limits. The multiplayer pair does its work on the host only. LoadMultiplayerPreferences sets
// m_bForceDialogPause from its own key, and LoadOptions sets the same member from another, so
// whichever runs last decides it.
const char* const KEYMAP_FILE_NAME = ".\\Keymap.ini";
const char* const SECTION_GAME_OPTIONS = "Game Options";
const char* const SECTION_MULTIPLAYER = "Multiplayer";

// The first spell entry: the four named lists below hold this many entries together.
constexpr SHORT COMNGAME_KEYMAP_CASTSPELLSTART = 48;
// The first entries of the wizard spells and of the high level abilities.
constexpr SHORT COMNGAME_KEYMAP_WIZARDSTART = 169;
// The spell table is one array, so this number and the wizard start are the only marks of where
// its sections change. A name added to the priest spells moves both by one, and the size assertion
// below covers only the total, not these two borders.
constexpr SHORT COMNGAME_KEYMAP_ABILITYSTART = 365;

// Longest key-map value read (without the terminating zero).
constexpr DWORD KEYMAP_VALUE_SIZE = 128;
// "Default Permissions" is read with room for one character more than a valid value holds, so
// that a longer value is seen as such.
constexpr DWORD PERMISSIONS_VALUE_SIZE = 10;
// Loading and saving both count with this number, so the stored text has one character per
// permission, and the character's position is the permission's number.
constexpr INT PERMISSION_COUNT = 8;

// One section of the key map with the names of its keys. The structure only points at static
// tables and owns nothing. A key's entry number is its place in aKeys plus the lengths of the
// lists before it.
struct SKeymapList {
    const char* szSection;
    const char* const* aKeys;
    INT nKeys;
};

// Entries 0 to 8. The position in these tables is the entry number by which GetKeymap is asked, so
// moving a name gives its key to another function. The text must also match the key in the
// player's file.
const char* const KEYMAP_PAGE[] = { "Inventory", "Character Record", "Return To Game", "Journal", "Map",
    "Wizard Spells", "Priest Spells", "Options", "Character Arbitration" };
// Entries 9 to 22: "Guard / Protect" is 9 and "Equip Range Weapon" is 22.
const char* const KEYMAP_ACTIONS[] = { "Guard / Protect", "Turn Undead", "Battle Song", "Cast Spell",
    "Use Item", "Dialog", "Thieving", "Stealth", "Trap Detection", "Group Stop", "Group Attack",
    "Special Abilities", "Equip Melee Weapon", "Equip Range Weapon" };
// Entries 23 to 32, starting after the 9 page and 14 action keys.
const char* const KEYMAP_MISCELLANEOUS[] = { "Quick Load", "Hide Interface", "Right Interface",
    "Chat Window", "Location", "Quick Save", "Toggle AI", "Left Interface", "Rest", "Hard Pause" };
// Entries 33 to 47, the last before the spells. "Weapon Slot 1", for instance, is 33 + 3 = 36.
const char* const KEYMAP_QUICK_SLOTS[] = { "Spell Slot 1", "Spell Slot 2", "Spell Slot 3", "Weapon Slot 1",
    "Weapon Slot 2", "Weapon Slot 3", "Weapon Slot 4", "Item Slot 1", "Item Slot 2", "Item Slot 3",
    "Formation Slot 1", "Formation Slot 2", "Formation Slot 3", "Formation Slot 4", "Formation Slot 5" };

// The order of the rows is part of the numbering, because GetKeymapEntryName adds up the lengths
// from the top. The lengths are taken from the arrays, so they follow a change of the lists by
// themselves.
const SKeymapList KEYMAP_LISTS[] = {
    { "Keymap Page", KEYMAP_PAGE, sizeof(KEYMAP_PAGE) / sizeof(KEYMAP_PAGE[0]) },
    { "Keymap Actions", KEYMAP_ACTIONS, sizeof(KEYMAP_ACTIONS) / sizeof(KEYMAP_ACTIONS[0]) },
    { "Keymap Miscellaneous", KEYMAP_MISCELLANEOUS, sizeof(KEYMAP_MISCELLANEOUS) / sizeof(KEYMAP_MISCELLANEOUS[0]) },
    { "Keymap Quick Slots", KEYMAP_QUICK_SLOTS, sizeof(KEYMAP_QUICK_SLOTS) / sizeof(KEYMAP_QUICK_SLOTS[0]) },
};

// The spell keys, by entry from COMNGAME_KEYMAP_CASTSPELLSTART: priest spells, wizard spells and
// high level abilities, each list in its section.
const char* const KEYMAP_SPELLS[] = {
    // "Keymap Priest Spells" (48 to 168)
    "SPPR101", "SPPR102", "SPPR103", "SPPR104", "SPPR105", "SPPR106", "SPPR107", "SPPR108",
    "SPPR109", "SPPR110", "SPPR111", "SPPR113", "SPPR201", "SPPR202", "SPPR203", "SPPR204",
    "SPPR205", "SPPR206", "SPPR207", "SPPR208", "SPPR209", "SPPR210", "SPPR211", "SPPR212",
    "SPPR213", "SPPR214", "SPPR301", "SPPR302", "SPPR303", "SPPR304", "SPPR305", "SPPR306",
    "SPPR307", "SPPR308", "SPPR309", "SPPR310", "SPPR311", "SPPR312", "SPPR313", "SPPR314",
    "SPPR315", "SPPR317", "SPPR318", "SPPR319", "SPPR401", "SPPR402", "SPPR403", "SPPR404",
    "SPPR405", "SPPR406", "SPPR407", "SPPR408", "SPPR409", "SPPR410", "SPPR411", "SPPR412",
    "SPPR414", "SPPR415", "SPPR416", "SPPR501", "SPPR502", "SPPR503", "SPPR504", "SPPR505",
    "SPPR506", "SPPR507", "SPPR508", "SPPR509", "SPPR510", "SPPR511", "SPPR512", "SPPR513",
    "SPPR514", "SPPR515", "SPPR516", "SPPR517", "SPPR601", "SPPR602", "SPPR603", "SPPR604",
    "SPPR605", "SPPR606", "SPPR607", "SPPR608", "SPPR609", "SPPR610", "SPPR611", "SPPR612",
    "SPPR613", "SPPR614", "SPPR701", "SPPR702", "SPPR703", "SPPR704", "SPPR705", "SPPR706",
    "SPPR707", "SPPR708", "SPPR709", "SPPR710", "SPPR711", "SPPR712", "SPPR713", "SPPR714",
    "SPPR715", "SPPR717", "SPPR718", "SPPR719", "SPPR720", "SPPR721", "SPPR722", "SPPR723",
    "SPPR724", "SPPR725", "SPPR726", "SPPR727", "SPPR728", "SPPR729", "SPPR730", "SPPR731",
    "SPPR732",
    // "Keymap Wizard Spells" (169 to 364)
    "SPWI101", "SPWI102", "SPWI103", "SPWI104", "SPWI105", "SPWI106", "SPWI107", "SPWI108",
    "SPWI111", "SPWI112", "SPWI113", "SPWI114", "SPWI115", "SPWI116", "SPWI117", "SPWI118",
    "SPWI119", "SPWI120", "SPWI123", "SPWI124", "SPWI125", "SPWI201", "SPWI202", "SPWI203",
    "SPWI205", "SPWI206", "SPWI207", "SPWI208", "SPWI209", "SPWI210", "SPWI211", "SPWI212",
    "SPWI213", "SPWI214", "SPWI215", "SPWI216", "SPWI217", "SPWI218", "SPWI219", "SPWI220",
    "SPWI221", "SPWI222", "SPWI223", "SPWI224", "SPWI301", "SPWI302", "SPWI303", "SPWI304",
    "SPWI305", "SPWI306", "SPWI307", "SPWI308", "SPWI309", "SPWI310", "SPWI311", "SPWI312",
    "SPWI313", "SPWI314", "SPWI316", "SPWI317", "SPWI318", "SPWI319", "SPWI320", "SPWI321",
    "SPWI322", "SPWI324", "SPWI325", "SPWI326", "SPWI401", "SPWI402", "SPWI403", "SPWI404",
    "SPWI405", "SPWI406", "SPWI407", "SPWI408", "SPWI409", "SPWI410", "SPWI411", "SPWI412",
    "SPWI413", "SPWI414", "SPWI415", "SPWI416", "SPWI417", "SPWI418", "SPWI419", "SPWI420",
    "SPWI421", "SPWI423", "SPWI424", "SPWI425", "SPWI501", "SPWI502", "SPWI503", "SPWI504",
    "SPWI505", "SPWI506", "SPWI507", "SPWI508", "SPWI509", "SPWI510", "SPWI511", "SPWI512",
    "SPWI513", "SPWI514", "SPWI515", "SPWI516", "SPWI517", "SPWI518", "SPWI520", "SPWI521",
    "SPWI522", "SPWI523", "SPWI601", "SPWI602", "SPWI603", "SPWI604", "SPWI605", "SPWI606",
    "SPWI607", "SPWI608", "SPWI609", "SPWI611", "SPWI612", "SPWI613", "SPWI614", "SPWI615",
    "SPWI616", "SPWI617", "SPWI618", "SPWI619", "SPWI620", "SPWI621", "SPWI622", "SPWI623",
    "SPWI624", "SPWI625", "SPWI701", "SPWI702", "SPWI703", "SPWI704", "SPWI705", "SPWI707",
    "SPWI708", "SPWI710", "SPWI711", "SPWI712", "SPWI713", "SPWI714", "SPWI715", "SPWI716",
    "SPWI717", "SPWI718", "SPWI719", "SPWI720", "SPWI721", "SPWI722", "SPWI723", "SPWI801",
    "SPWI803", "SPWI804", "SPWI805", "SPWI807", "SPWI808", "SPWI809", "SPWI810", "SPWI811",
    "SPWI812", "SPWI813", "SPWI815", "SPWI816", "SPWI817", "SPWI818", "SPWI902", "SPWI903",
    "SPWI905", "SPWI907", "SPWI908", "SPWI909", "SPWI910", "SPWI911", "SPWI912", "SPWI913",
    "SPWI914", "SPWI915", "SPWI916", "SPWI917", "SPWI918", "SPWI919", "SPWI920", "SPWI921",
    "SPWI922", "SPWI923", "SPWI924", "SPWI925",
    // "Keymap High Level Abilities" (365 to 386)
    "SPCL900", "SPCL901", "SPCL902", "SPCL903", "SPCL904", "SPCL905", "SPCL906", "SPCL907",
    "SPCL908", "SPCL909", "SPCL910", "SPCL911", "SPCL912", "SPCL913", "SPCL914", "SPCL916",
    "SPCL917", "SPCL918", "SPCL919", "SPCL921", "SPCL922", "SPCL923",
};

// 9 + 14 + 10 + 15 = 48. A name added to one of the four lists stops the build here until the
// spell, wizard and ability starts are moved with it.
static_assert(sizeof(KEYMAP_PAGE) / sizeof(KEYMAP_PAGE[0]) + sizeof(KEYMAP_ACTIONS) / sizeof(KEYMAP_ACTIONS[0])
            + sizeof(KEYMAP_MISCELLANEOUS) / sizeof(KEYMAP_MISCELLANEOUS[0])
            + sizeof(KEYMAP_QUICK_SLOTS) / sizeof(KEYMAP_QUICK_SLOTS[0])
        == COMNGAME_KEYMAP_CASTSPELLSTART,
    "the named lists end where the spells begin");
// 48 named keys, 121 priest spells, 196 wizard spells and 22 abilities make 387 entries.
// GetKeymapEntryName tests an index against COMNGAME_KEYMAP_SIZE alone before it reads the spell
// table, so the two sizes must agree or it would read past the end.
static_assert(COMNGAME_KEYMAP_CASTSPELLSTART + sizeof(KEYMAP_SPELLS) / sizeof(KEYMAP_SPELLS[0])
        == static_cast<size_t>(COMNGAME_KEYMAP_SIZE),
    "one key-map entry per spell name");

// Asked anew for each read and write, so the helpers hold no copy of the pointer and follow the
// application object once it exists.
const char* IniFileName()
{
    // The leading ".\" matters: the Windows profile functions look for a bare file name in the
    // Windows folder, not in the current one.
    return g_pTessel != NULL ? g_pTessel->GetIniFileName() : ".\\Tavrel.ini";
}

// The base of the other readers. It sets no limits itself, so an option read directly through it
// can hold whatever number the file gives, and its users have to cope with that.
DWORD ReadOption(const char* szKey, DWORD nDefault)
{
    // The platform function takes a signed default and returns an unsigned number. The bits pass
    // through unchanged, so a negative entry arrives as a very large DWORD.
    return GetPrivateProfileIntA(SECTION_GAME_OPTIONS, szKey, static_cast<INT>(nDefault), IniFileName());
}

// A value outside nLow to nHigh (tested unsigned, so a negative number is outside) gives nDefault.
DWORD ReadOptionInRange(const char* szKey, DWORD nDefault, DWORD nLow, DWORD nHigh)
{
    DWORD nValue = ReadOption(szKey, nDefault);
    // The value is not moved to the nearest limit: "Mouse Scroll Speed" with limits 6 and 50 and
    // default 36 turns 60 into 36, not into 50.
    return nValue < nLow || nValue > nHigh ? nDefault : nValue;
}

// A value above nHigh gives nHigh.
DWORD ReadOptionAtMost(const char* szKey, DWORD nDefault, DWORD nHigh)
{
    DWORD nValue = ReadOption(szKey, nDefault);
    // Here a value that is too large is held at the limit. With a limit of 1, both 5 and a
    // negative number, which is huge when unsigned, give 1.
    return nValue > nHigh ? nHigh : nValue;
}

// A 16-bit member: the value is cut to its width first, then tested.
WORD ReadOptionWordInRange(const char* szKey, WORD nDefault, WORD nLow, WORD nHigh)
{
    // The order matters for large numbers: 65636 is cut to 100 and so passes a test for 25 to 250,
    // though the full number would have failed it.
    WORD nValue = static_cast<WORD>(ReadOption(szKey, nDefault));
    return nValue < nLow || nValue > nHigh ? nDefault : nValue;
}

// Writes to [Game Options] only. The multiplayer settings go to their own section and are written
// directly.
void WriteOption(const char* szKey, DWORD nValue)
{
    CString sValue;
    // Written as a signed number, so that a value read from "-1" goes back as "-1" and not as
    // 4294967295.
    sValue.Format("%d", static_cast<INT>(nValue));
    WritePrivateProfileStringA(SECTION_GAME_OPTIONS, szKey, sValue, IniFileName());
}

// Without an application object the answer is no, and "Use 3d Animations" is then read and saved
// like any other option.
BOOL Is3dAccelerated()
{
    return g_pTessel != NULL && g_pTessel->cVideo.Is3dAccelerated();
}

} // namespace

// Turns an entry number into the section and key under which its value is stored. An index out of
// range gives two empty strings rather than an error. Both results point at static text, so the
// caller must not free them.
void COmnGame::GetKeymapEntryName(SHORT nIndex, const char*& szSection, const char*& szKey)
{
    if (nIndex < 0 || nIndex >= COMNGAME_KEYMAP_SIZE) {
        szSection = "";
        szKey = "";
        return;
    }
    if (nIndex >= COMNGAME_KEYMAP_CASTSPELLSTART) {
        // The highest start is tested first, because an ability's index of 365 or more would also
        // pass the wizard test.
        szSection = nIndex >= COMNGAME_KEYMAP_ABILITYSTART ? "Keymap High Level Abilities"
            : nIndex >= COMNGAME_KEYMAP_WIZARDSTART        ? "Keymap Wizard Spells"
                                                           : "Keymap Priest Spells";
        // The spell table starts at 0 while its entries start at 48: index 169 reads element 121,
        // which is "SPWI101".
        szKey = KEYMAP_SPELLS[nIndex - COMNGAME_KEYMAP_CASTSPELLSTART];
        return;
    }
    // nFirst is the entry number of the current list's first key. For index 10 the page list (0 to
    // 8) does not match and nFirst becomes 9. The action list then covers 9 to 22, and element 10
    // - 9 = 1 is "Turn Undead".
    INT nFirst = 0;
    for (const SKeymapList& list : KEYMAP_LISTS) {
        if (nIndex < nFirst + list.nKeys) {
            szSection = list.szSection;
            szKey = list.aKeys[nIndex - nFirst];
            return;
        }
        nFirst += list.nKeys;
    }
    szSection = "";
    szKey = "";
}

// Rebuilds the whole key table from the file, so calling it again drops bindings that are no
// longer there. An entry without a value ends as key 0 and flag 0.
void COmnGame::LoadKeymap()
{
    // Clearing must come first: ParseKeymapEntry leaves an entry alone when its value is empty,
    // and it sets the Ctrl flag but never resets it. Without this a second load would keep old
    // keys and flags. The sizeof covers the whole table only as long as the member is an array and
    // not a pointer.
    memset(m_pKeymap, 0, sizeof(m_pKeymap));
    memset(m_pKeymapFlags, 0, sizeof(m_pKeymapFlags));
    for (SHORT nIndex = 0; nIndex < COMNGAME_KEYMAP_SIZE; nIndex++) {
        const char* szSection;
        const char* szKey;
        GetKeymapEntryName(nIndex, szSection, szKey);
        char szValue[KEYMAP_VALUE_SIZE];
        // A longer value is cut to 127 characters, which loses nothing of use, since at most the
        // first six are looked at.
        GetPrivateProfileStringA(szSection, szKey, "", szValue, KEYMAP_VALUE_SIZE, KEYMAP_FILE_NAME);
        CString sValue(szValue);
        ParseKeymapEntry(sValue, nIndex);
    }
}

// Stores the key code and the Ctrl flag for one entry. "Ctrl-a" gives flag 1 and the code of 'A',
// while "a" gives the same code and leaves the flag as it was. The caller must pass an index
// inside the table and clear the entry beforehand.
void COmnGame::ParseKeymapEntry(CString& sValue, SHORT index)
{
    TESSEL_ASSERT(index >= 0 && index < COMNGAME_KEYMAP_SIZE);
    if (sValue.IsEmpty()) {
        return;
    }
    // Exactly these three spellings, at the start of the value; then only one character counts.
    INT nPos = 0;
    const char* szValue = sValue;
    // The case is compared exactly: "cTRL-A" is not taken as a prefix, so its first letter counts
    // and the entry becomes a plain 'C'.
    if (strncmp(szValue, "CTRL-", 5) == 0 || strncmp(szValue, "ctrl-", 5) == 0 || strncmp(szValue, "Ctrl-", 5) == 0) {
        m_pKeymapFlags[index] = 1;
        nPos = 5;
    }
    // Signed, as the key's character is kept: a byte of 0x80 or more is no lower-case letter.
    signed char ch = nPos < sValue.GetLength() ? static_cast<signed char>(sValue[nPos]) : 0;
    // A value that is only "Ctrl-" leaves no character after position 5. ch is then 0, and the
    // entry ends with the flag set and key 0.
    BYTE nKey;
    if (ch >= 'a' && ch <= 'z') {
        // Both cases of a letter give the same key: 'q' is 113, and 113 - 97 + 65 = 81 is 'Q'.
        // Capital letters need no step of their own and pass through the default case below.
        nKey = static_cast<BYTE>(ch - 'a' + 'A');
    } else {
        // Punctuation cannot be stored as its character, because Windows numbers these keys
        // differently from their ASCII codes. The codes here are the virtual keys of a US
        // keyboard, so '-' (0x2D) becomes 0xBD.
        switch (ch) {
        case ';':
            nKey = 0xBA;
            break;
        case '=':
            nKey = 0xBB;
            break;
        case ',':
            nKey = 0xBC;
            break;
        case '-':
            nKey = 0xBD;
            break;
        case '.':
            nKey = 0xBE;
            break;
        case '/':
            nKey = 0xBF;
            break;
        case '`':
            nKey = 0xC0;
            break;
        case '[':
            nKey = 0xDB;
            break;
        case '\\':
            nKey = 0xDC;
            break;
        case ']':
            nKey = 0xDD;
            break;
        case '\'':
            nKey = 0xDE;
            break;
        default:
            // Digits and capitals already equal their virtual-key codes, '5' being 0x35. Anything
            // else, including a shifted sign such as '?', is kept under its own byte value.
            nKey = static_cast<BYTE>(ch);
            break;
        }
    }
    m_pKeymap[index] = nKey;
}

// Gives the stored code, or 0 for an entry with no key. The index has to be one that
// GetKeymapEntryName knows, from 0 to COMNGAME_KEYMAP_SIZE - 1.
BYTE COmnGame::GetKeymap(SHORT index)
{
    TESSEL_ASSERT(index >= 0 && index < COMNGAME_KEYMAP_SIZE);
    return m_pKeymap[index];
}

// Gives 1 when the entry's value began with one of the Ctrl spellings, otherwise 0. It belongs
// together with GetKeymap: the code alone does not tell "Ctrl-A" from "A".
BYTE COmnGame::GetKeymapFlag(SHORT index)
{
    TESSEL_ASSERT(index >= 0 && index < COMNGAME_KEYMAP_SIZE);
    return m_pKeymapFlags[index];
}

// Sets the members of m_cOptions one by one, so each key that is missing puts its option back to
// the default given here. The ranges are applied at this point only; SaveOptions writes what the
// members hold without testing them.
void COmnGame::LoadOptions()
{
    CGameOptions& o = m_cOptions;

    // "Memory Level" counts only with "Memory Access".
    o.m_bMemoryAccess = ReadOption("Memory Access", 0);
    // Without access the level is 0 whatever the file says. SaveOptions leaves the key alone in
    // that case, so the player's level is still there when access is switched on again.
    o.m_gore = o.m_bMemoryAccess != 0 ? ReadOption("Memory Level", 1) : 0;

    o.m_scrollSpeed = ReadOptionInRange("Mouse Scroll Speed", 36, 6, 50);
    o.m_displayVerbalText = ReadOption("Subtitles", 0);
    o.m_guiFeedBackLevel = ReadOptionInRange("GUI Feedback Level", 5, 1, 6);
    o.m_nLocatorFeedbackLevel = ReadOptionInRange("Locator Feedback Level", 3, 1, 6);
    o.m_soundFootStepsOn = ReadOption("Footsteps", 1);
    o.m_nBoredTime = ReadOption("Bored Timeout", 3000);
    // Zero is replaced by the default, so a 0 in the file cannot be used to turn the time-out off,
    // and the next save writes 3000.
    if (o.m_nBoredTime == 0) {
        o.m_nBoredTime = 3000;
    }
    o.m_nCommandSoundsFrequency = ReadOptionInRange("Command Sounds Frequency", 2, 1, 3);
    o.m_nSelectionSoundsFrequency = ReadOptionInRange("Selection Sounds Frequency", 3, 1, 3);
    o.m_bAlwaysDither = ReadOption("Always Dither", 1);
    o.m_nKeyBoardScrollAmount = ReadOptionInRange("Keyboard Scroll Speed", 36, 18, 150);
    o.m_nEffectTextLevel = ReadOption("Effect Text Level", 62);
    o.m_nTutorialState = ReadOptionAtMost("Tutorial State", 1, 1);
    o.m_nAttackSounds = ReadOptionAtMost("Attack Sounds", 1, 1);
    o.m_nAutoPauseState = ReadOption("Auto Pause State", 0);
    o.m_bAutoPauseCenter = ReadOption("Auto Pause Center", 1);
    // The level is a signed number; 1 to 5 whichever way it is tested.
    o.m_nDifficultyLevel = ReadOptionInRange("Difficulty Level", 2, 1, 5);
    // Must follow the range test of the level, since the multiplier is worked out from it. The
    // multiplayer value starts out the same.
    o.m_nDifficultyMultiplier = CGameOptions::DifficultyMultiplier(o.m_nDifficultyLevel);
    o.m_nMPDifficultyMultiplier = o.m_nDifficultyMultiplier;
    o.m_bInfravision = ReadOption("Infravision", 0);
    o.m_bStupidQuickItemStuff = ReadOptionAtMost("Quick Item Mapping", 1, 1);
    o.m_bWeatherEnabled = ReadOption("Weather", 1);
    o.m_bCheatsEnabled = ReadOption("Cheats", 0);
    o.m_bEnvironmentalAudio = ReadOption("Environmental Audio", 1);
    o.m_bRestHealParty = ReadOption("Heal Party on Rest", 0);
    o.m_bTerrainHugging = ReadOption("Terrain Hugging", 0);
    o.m_bHPOverHead = ReadOption("HP Over Head", 0);
    o.m_bForceDialogPause = ReadOption("Force Dialog Pause", 0);
    // With 3D acceleration the animations are always 3D and the key is not read.
    o.m_bUse3dAnimations = Is3dAccelerated() ? 1 : ReadOption("Use 3d Animations", 0);
    o.m_bCriticalHitScreenShake = ReadOption("Critical Hit Screen Shake", 1);
    o.m_bLowPerformance = ReadOption("Low End Machine", 0);
    o.m_bHotkeysOnToolTips = ReadOption("Hotkeys On Tooltips", 1);
    o.m_bVeryLowPerformance = ReadOption("Low End Machine 2", 0);
    o.m_bDisplayExtraCombatInfo = ReadOption("Extra Combat Info", 0);
    o.m_nAreaEffectsDensity = ReadOptionWordInRange("Area Effects Density", 100, 25, 250);
    o.m_bDuplicateFloatingText = ReadOption("Duplicate Floating Text", 1);
    // Eight bits: the value modulo 256, then at most 100.
    o.m_nTilesPrecachePercent = static_cast<BYTE>(ReadOption("Tiles Precache Percent", 100));
    // 300 is cut to 300 - 256 = 44 and stays 44, while 200 fits in eight bits and is lowered to
    // 100.
    if (o.m_nTilesPrecachePercent > 100) {
        o.m_nTilesPrecachePercent = 100;
    }
    o.m_bDisableCastingGlows = ReadOption("Disable Casting Glows", 0);
    o.m_bLowMemSounds1 = ReadOption("Low Mem Sounds 1", 0);
    o.m_bLowMemSounds2 = ReadOption("Low Mem Sounds 2", 0);
    o.m_bDisableVEFVidCells = ReadOption("Disable VEFVidCells", 0);
    o.m_bDisableDisplayText = ReadOption("Disable Display Text", 0);
    o.m_bMidLevelBrighten = ReadOption("Mid Level Brighten", 1);
    o.m_bHighLevelBrighten = ReadOption("High Level Brighten", 1);
    o.m_nAreaEffectsRefreshProb = ReadOptionWordInRange("Area Effects Refresh Probability", 100, 25, 250);
    // Two keys serve one option, and either can switch it on: with "Enhanced Path Finding" at 1
    // and the other missing, 0 | 1 gives 1.
    o.m_bEnhancedPathSearch = ReadOption("Enhanced Path Search", 0) | ReadOption("Enhanced Path Finding", 0);
    o.m_bPausingMap = ReadOption("Pausing Map", 0);
    o.m_bExtraFeedback = ReadOption("Extra Feedback", 0);
    o.m_bFilterGames = ReadOption("Filter Games", 1);
    o.m_bAllLearnSpellInfo = ReadOption("All Learn Spell Info", 1);
    o.m_bDisableStaticsDuringCombat = ReadOption("Disable Statics During Combat", 1);
    o.m_bDisableFootStepsDuringCombat = ReadOption("Disable Foot Steps During Combat", 1);
    o.m_bDisablePlacedSoundsDuringCombat = ReadOption("Disable Placed Sounds During Combat", 1);
    o.m_bSuperAtomicSpeedFightingAction = ReadOption("Super Atomic Speed Fighting Action", 0);
    o.m_bAutomatedSpeedAdjustment = ReadOption("Automated Speed Adjustment", 1);

    // The speed adjustment starts from its own states each time; the thresholds are the player's.
    static const char* const AUTOMATED_KEYS[CGAMEOPTIONS_AUTOMATED_COUNT] = { "Automated Translucent Shadows",
        "Automated Very Low Performance", "Automated Low Performance", "Automated Disable Brightest",
        "Automated Limit Transparency", "Automated Diable Casting Glows", "Automated Disable VEFVidCells",
        "Automated Mid Level Brighten", "Automated High Level Brighten", "Automated Foot Steps",
        "Automated Attack Sounds", "Automated 3D Animations", "Automated Disable VVC Sounds",
        "Automated Faster Blur" };
    // The key names, the default states and the default thresholds are matched by position alone.
    // A new entry needs the same place in all three and a higher count. The text of a name is the
    // key in the player's file, so changing it loses a stored threshold.
    for (INT i = 0; i < CGAMEOPTIONS_AUTOMATED_COUNT; i++) {
        o.m_aAutomatedState[i] = CGameOptions::AUTOMATED_STATE_DEFAULTS[i];
        o.m_aAutomatedThreshold[i] = ReadOption(AUTOMATED_KEYS[i], CGameOptions::AUTOMATED_THRESHOLD_DEFAULTS[i]);
    }
    // Fixed here, with no key read for it and none written by SaveOptions.
    o.m_bBattleMusicPartyOnly = 1;
    o.m_bFullyDisableNonVisibleDuringCombat = ReadOption("Fully Disable Non Visible During Combat", 1);
    o.m_bDisableVVCSounds = ReadOption("Disable VVC Sounds", 0);
    o.m_bFasterBlur = ReadOption("Faster Blur", 0);

    // The session layer's client time-out ([Multiplayer] "Client Timeout") comes with the options.
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cTavrelMessage.LoadClientTimeout();
    }
}

// Writes only part of what LoadOptions reads. Keys such as "Cheats", "Low End Machine 2" and the
// automated thresholds are not touched, so what a player typed for them stays in the file. An
// option that was out of range at loading is written back as the corrected value.
void COmnGame::SaveOptions()
{
    const CGameOptions& o = m_cOptions;
    WriteOption("Footsteps", o.m_soundFootStepsOn);
    // The level is this machine's own choice unless the host of a session decides it.
    if (o.m_bMemoryAccess != 0 && !IsClient()) {
        WriteOption("Memory Level", o.m_gore);
    }
    WriteOption("Mouse Scroll Speed", o.m_scrollSpeed);
    WriteOption("GUI Feedback Level", o.m_guiFeedBackLevel);
    WriteOption("Locator Feedback Level", o.m_nLocatorFeedbackLevel);
    WriteOption("Bored Timeout", o.m_nBoredTime);
    WriteOption("Always Dither", o.m_bAlwaysDither);
    WriteOption("Subtitles", o.m_displayVerbalText);
    WriteOption("Keyboard Scroll Speed", o.m_nKeyBoardScrollAmount);
    WriteOption("Command Sounds Frequency", o.m_nCommandSoundsFrequency);
    WriteOption("Selection Sounds Frequency", o.m_nSelectionSoundsFrequency);
    WriteOption("Effect Text Level", o.m_nEffectTextLevel);
    WriteOption("Infravision", o.m_bInfravision);
    WriteOption("Weather", o.m_bWeatherEnabled);
    WriteOption("Tutorial State", o.m_nTutorialState);
    WriteOption("Attack Sounds", o.m_nAttackSounds);
    WriteOption("Auto Pause State", o.m_nAutoPauseState);
    WriteOption("Auto Pause Center", o.m_bAutoPauseCenter);
    WriteOption("Difficulty Level", o.m_nDifficultyLevel);
    WriteOption("Quick Item Mapping", o.m_bStupidQuickItemStuff);
    WriteOption("Environmental Audio", o.m_bEnvironmentalAudio);
    WriteOption("Heal Party on Rest", o.m_bRestHealParty);
    WriteOption("Terrain Hugging", o.m_bTerrainHugging);
    WriteOption("HP Over Head", o.m_bHPOverHead);
    // With 3D acceleration the value was not the player's (see LoadOptions).
    if (!Is3dAccelerated()) {
        WriteOption("Use 3d Animations", o.m_bUse3dAnimations);
    }
    WriteOption("Critical Hit Screen Shake", o.m_bCriticalHitScreenShake);
    WriteOption("Low End Machine", o.m_bLowPerformance);
    WriteOption("Hotkeys On Tooltips", o.m_bHotkeysOnToolTips);
    WriteOption("Area Effects Density", o.m_nAreaEffectsDensity);
    WriteOption("Duplicate Floating Text", o.m_bDuplicateFloatingText);
    WriteOption("Tiles Precache Percent", o.m_nTilesPrecachePercent);
    WriteOption("Pausing Map", o.m_bPausingMap);
    WriteOption("Extra Feedback", o.m_bExtraFeedback);
    WriteOption("Filter Games", o.m_bFilterGames);
    WriteOption("All Learn Spell Info", o.m_bAllLearnSpellInfo);
}

// Does nothing unless this machine is the host. Permissions and the importing option keep their
// current values when the file has no usable text for them, apart from a missing "Import
// Character", which counts as IMPORT_ALL.
void COmnGame::LoadMultiplayerPreferences()
{
    if (!IsHost()) {
        return;
    }
    CMultiplayerSettings& settings = m_multiplayerSettings;

    // Exactly eight characters, one per permission; any other length changes nothing.
    char szPermissions[PERMISSIONS_VALUE_SIZE];
    // The buffer takes nine characters and the terminating zero. A stored text of nine or more
    // therefore arrives with length 9 and fails the test for 8, where a buffer of nine bytes would
    // have cut it to a valid-looking 8.
    GetPrivateProfileStringA(
        SECTION_MULTIPLAYER, "Default Permissions", "", szPermissions, PERMISSIONS_VALUE_SIZE, IniFileName());
    if (strlen(szPermissions) == PERMISSION_COUNT) {
        for (INT nPermission = 0; nPermission < PERMISSION_COUNT; nPermission++) {
            // Only '1' grants a permission; every other character denies it. "10000001" grants
            // numbers 0 and 7. SaveMultiplayerPreferences reads with the same -1, so the two
            // handle the same set.
            settings.SetPermission(-1, nPermission, szPermissions[nPermission] == '1', FALSE);
        }
    }

    // Not taken from the file: each load on the host resets it.
    settings.SetRestrictStoreOption(FALSE);
    // Replaces what LoadOptions read from "Force Dialog Pause". If "Pausing Dialog" is missing the
    // option becomes 0, even when the other key says 1.
    m_cOptions.m_bForceDialogPause = GetPrivateProfileIntA(SECTION_MULTIPLAYER, "Pausing Dialog", 0, IniFileName());

    // The settings accept only three importing options; another value keeps the current one.
    const BYTE IMPORT_ALL = CMultiplayerSettings::IMPORT_ALL;
    const BYTE IMPORT_STATISTICS = CMultiplayerSettings::IMPORT_STATISTICS;
    const BYTE IMPORT_EXPERIENCE = CMultiplayerSettings::IMPORT_EXPERIENCE;
    // The number is cut to eight bits before it is compared, so a value above 255 is judged by its
    // low byte alone.
    BYTE nImporting = static_cast<BYTE>(
        GetPrivateProfileIntA(SECTION_MULTIPLAYER, "Import Character", IMPORT_ALL, IniFileName()));
    if (nImporting == IMPORT_ALL || nImporting == (IMPORT_EXPERIENCE | IMPORT_STATISTICS)
        || nImporting == IMPORT_STATISTICS) {
        settings.SetImportingOption(nImporting);
    } else if (g_bLoggingOn) {
        g_logLine.Format("COmnGame: [Multiplayer] \"Import Character\" %d is not an importing option, kept %d\n",
            static_cast<INT>(nImporting), static_cast<INT>(settings.GetImportingOption()));
        LogWrite(&g_errFile, &g_logLine);
    }
}

// The counterpart of LoadMultiplayerPreferences, with the same three keys and the same limit to
// the host. A client leaves the stored preferences of its own machine unchanged.
void COmnGame::SaveMultiplayerPreferences()
{
    if (!IsHost()) {
        return;
    }
    CMultiplayerSettings& settings = m_multiplayerSettings;

    // One byte more than the permissions for the terminating zero, which the platform's writer
    // needs to find the end of the text.
    char szPermissions[PERMISSION_COUNT + 1];
    for (INT nPermission = 0; nPermission < PERMISSION_COUNT; nPermission++) {
        szPermissions[nPermission] = settings.GetPermission(-1, nPermission) ? '1' : '0';
    }
    szPermissions[PERMISSION_COUNT] = '\0';
    WritePrivateProfileStringA(SECTION_MULTIPLAYER, "Default Permissions", szPermissions, IniFileName());

    CString sValue;
    // This is where a changed m_bForceDialogPause is kept: SaveOptions does not write "Force
    // Dialog Pause", so the choice lasts only through the host's key.
    sValue.Format("%d", static_cast<INT>(m_cOptions.m_bForceDialogPause));
    WritePrivateProfileStringA(SECTION_MULTIPLAYER, "Pausing Dialog", sValue, IniFileName());
    sValue.Format("%d", static_cast<INT>(settings.GetImportingOption()));
    WritePrivateProfileStringA(SECTION_MULTIPLAYER, "Import Character", sValue, IniFileName());
}
