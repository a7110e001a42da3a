// The control factory: the tables against the typed rows of ControlTables.txt, the label test, the
// set names, the constructor values, the defaults and the records too short for their class.
#include <cxxabi.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "CDeathLogFolder.h"
#include "CResRef.h"
#include "CResUI.h"
#include "CUIControlButton.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CWarningRecorder.h"
#include "CreateUIControl.h"
#include "ErrLogCapture.h"
#include "ForkDeathTests.h"
#include "UIControlsChapter.h"
#include "UIControlsConnection.h"
#include "win32/MessageBox.h"

namespace {

// Largest id that is still looked up in the tables: TypedLookup takes everything from 0x0FFFFFFF
// up as a label. It caps the ids the sweep derives from ranges and serves as the sample id for
// "other ids" rows.
constexpr DWORD LAST_ID = 0x0FFFFFFE;

// ---- the typed rows ------------------------------------------------------------------------------

struct Expected {
    // The defaults describe a key that no row covers, so TypedLookup can return an untouched
    // Expected as its "warn" answer.
    UIControlLookupKind nKind = UICONTROL_WARN;
    std::string sClass;
    // Compared with the first constructor argument of a lookup, args.n[0]; further arguments are
    // not compared.
    LONG nArg = 0;
    bool bInactive = false;
};

bool operator==(const Expected& a, const Expected& b)
{
    // All four fields take part even for results that build nothing. That works because both
    // lookups leave class, argument and flag at their defaults unless the kind is UICONTROL_BUILD.
    return a.nKind == b.nKind && a.sClass == b.sClass && a.nArg == b.nArg && a.bInactive == b.bInactive;
}

// Lets gtest print a readable result when a comparison fails, for example "build
// CUIControlEditConnection(2)".
std::ostream& operator<<(std::ostream& os, const Expected& e)
{
    // Indexed by the numeric value of the kind, so the texts must stay in the order of the
    // enumerators, and a new kind needs its text here.
    static const char* const KINDS[] = { "build", "warn", "none", "unknown set" };
    os << KINDS[e.nKind];
    if (e.nKind == UICONTROL_BUILD) {
        os << " " << e.sClass << "(" << e.nArg << ")" << (e.bInactive ? " inactive" : "");
    }
    return os;
}

using Ranges = std::vector<std::pair<DWORD, DWORD>>;

struct TypedEntry {
    Ranges ids; // empty for "other ids"
    Expected result;
};

struct TypedPanel {
    Ranges panels;
    std::vector<TypedEntry> entries;
};

// One "set" line may give several names. They share the panels below it, and the sweep checks the
// factory under each of them.
struct TypedSet {
    std::vector<std::string> names;
    std::vector<TypedPanel> panels;
};

// Strips spaces but no tabs or other white space. Text of spaces alone gives an empty string: both
// searches then fail, and the test on a keeps substr from being called with npos.
std::string Trim(const std::string& s)
{
    size_t a = s.find_first_not_of(' ');
    size_t b = s.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Returns at least one part, since empty text gives one empty part. Separators side by side or at
// the end give empty parts too, which ParseRanges can't digest because std::stoul throws on them.
std::vector<std::string> Split(const std::string& s, const std::string& sep)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = s.find(sep, start);
        // For the last part at is npos, and at - start is still far larger than the rest of the
        // text, so substr cuts it at the end of the string.
        parts.push_back(Trim(s.substr(start, at - start)));
        if (at == std::string::npos) {
            return parts;
        }
        start = at + sep.size();
    }
}

// Reads decimal ids and ranges with both ends included: "1-3,7" becomes (1,3) and (7,7). A single
// number is stored as a range of one, so InRanges needs no special case.
Ranges ParseRanges(const std::string& s)
{
    Ranges ranges;
    for (const std::string& part : Split(s, ",")) {
        size_t dash = part.find('-');
        DWORD a = static_cast<DWORD>(std::stoul(part.substr(0, dash)));
        DWORD b = dash == std::string::npos ? a : static_cast<DWORD>(std::stoul(part.substr(dash + 1)));
        ranges.emplace_back(a, b);
    }
    return ranges;
}

// Turns one result text into an Expected: "warn" and "none" stand for themselves, anything else is
// a class name. "CUIControlEditConnection(2)" gives that class with nArg 2. The parameter is a
// copy because the suffixes are cut off it step by step.
Expected ParseResult(std::string s)
{
    Expected e;
    if (s == "warn") {
        e.nKind = UICONTROL_WARN;
        return e;
    }
    if (s == "none") {
        e.nKind = UICONTROL_NONE;
        return e;
    }
    e.nKind = UICONTROL_BUILD;
    // The marker is ten characters long, and the length test makes sure a name is left in front of
    // it. It has to go first: a row without parentheses would otherwise keep it in its class name
    // and miss the text display test below.
    if (s.size() > 11 && s.compare(s.size() - 10, 10, "[inactive]") == 0) {
        e.bInactive = true;
        s = Trim(s.substr(0, s.size() - 10));
    }
    size_t paren = s.find('(');
    if (paren != std::string::npos) {
        // std::stol stops at the closing parenthesis, so "2)" reads as 2.
        e.nArg = std::stol(s.substr(paren + 1));
        s = Trim(s.substr(0, paren));
    } else if (s == "CUIControlTextDisplay") {
        // A text display written without an argument means 1, a display that keeps its own lines.
        // A row for one that shares lines must therefore say "(0)", while for other classes a
        // missing argument means 0.
        e.nArg = 1;
    }
    e.sClass = s;
    return e;
}

// Parses entries such as "0 warn; 1-3 SomeClass(1); other ids none". Their order is kept and
// matters, because TypedLookup takes the first entry that fits.
std::vector<TypedEntry> ParseEntries(const std::string& s)
{
    std::vector<TypedEntry> entries;
    for (const std::string& item : Split(s, ";")) {
        TypedEntry entry;
        // The prefix is ten characters long, hence the substr(10). The id list stays empty, which
        // TypedLookup reads as a match for any id, so entries written after this one are not
        // reached.
        if (item.rfind("other ids ", 0) == 0) {
            entry.result = ParseResult(item.substr(10));
        } else {
            // The first space ends the id list, so a list may hold no spaces: "1,3-5 warn" is read
            // properly, whereas "1, 3-5 warn" would be split after the comma.
            size_t space = item.find(' ');
            entry.ids = ParseRanges(item.substr(0, space));
            entry.result = ParseResult(Trim(item.substr(space + 1)));
        }
        entries.push_back(entry);
    }
    return entries;
}

// Reads the file in one pass. A "set" line opens a set, a "table" line names a list of entries for
// reuse, and any other line adds a panel row to the set opened last. Blank lines and lines
// starting with # are skipped.
std::vector<TypedSet> ReadTypedTables()
{
    std::ifstream in(CONTROL_TABLES_FILE);
    // An ASSERT can't be used in a function that returns a value. If the file can't be opened the
    // test is marked failed, the loop reads nothing and the caller gets an empty list.
    EXPECT_TRUE(in.good()) << CONTROL_TABLES_FILE;
    std::vector<TypedSet> sets;
    // Kept across "set" lines, so a table can serve several sets. It must stand above the first
    // panel row that uses it, since names are resolved while reading.
    std::map<std::string, std::vector<TypedEntry>> shared;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (line.rfind("set ", 0) == 0) {
            sets.emplace_back();
            sets.back().names = Split(line.substr(4), " ");
            continue;
        }
        size_t bar = line.find('|');
        std::string head = Trim(line.substr(0, bar));
        std::string body = Trim(line.substr(bar + 1));
        if (head.rfind("table ", 0) == 0) {
            shared[head.substr(6)] = ParseEntries(body);
            continue;
        }
        TypedPanel panel;
        // The first six characters of the head are dropped without being checked, and the rest is
        // read as panel ids, so a mistyped keyword of another length shifts the numbers.
        panel.panels = ParseRanges(head.substr(6));
        // A body that is exactly the name of a table gets a copy of its entries; other bodies are
        // parsed as entries in place. Asking count first keeps the map from gaining an empty table
        // for every other body.
        panel.entries = shared.count(body) != 0 ? shared[body] : ParseEntries(body);
        // Needs a "set" line earlier in the file, because back() on an empty vector is undefined.
        sets.back().panels.push_back(panel);
    }
    return sets;
}

// Both ends belong to the range. An empty list matches nothing here, which is why TypedLookup
// tests for "other ids" itself.
bool InRanges(const Ranges& ranges, DWORD n)
{
    for (const auto& r : ranges) {
        if (n >= r.first && n <= r.second) {
            return true;
        }
    }
    return false;
}

// The model the factory is measured against. The label test comes before any table, then the first
// panel row holding nPanel decides alone: if none of its entries fits, the answer is "warn" and
// later rows are not tried.
Expected TypedLookup(const TypedSet& set, DWORD nPanel, DWORD nId)
{
    Expected warn;
    if (nId >= 0x0FFFFFFF) {
        Expected label;
        label.nKind = UICONTROL_BUILD;
        label.sClass = "CUIControlLabel";
        return label;
    }
    for (const TypedPanel& panel : set.panels) {
        if (!InRanges(panel.panels, nPanel)) {
            continue;
        }
        for (const TypedEntry& entry : panel.entries) {
            if (entry.ids.empty() || InRanges(entry.ids, nId)) {
                return entry.result;
            }
        }
        return warn;
    }
    return warn;
}

// Brings the factory's answer into the same form as a typed row, so the two can be compared with
// ==.
Expected FactoryLookup(const char* szSet, DWORD nPanel, DWORD nId)
{
    UIControlLookup lookup = LookupUIControl(CResRef(szSet), nPanel, nId);
    Expected e;
    e.nKind = lookup.nKind;
    // Class, argument and flag are copied just for keys that build. For the other kinds they stay
    // at the defaults, which is what ParseResult leaves in a "warn" or "none" row.
    if (lookup.nKind == UICONTROL_BUILD) {
        e.sClass = lookup.szClass;
        e.nArg = lookup.args.n[0];
        e.bInactive = lookup.bInactive != FALSE;
    }
    return e;
}

// Every class the typed rows name, with one key that builds it.
struct ClassKey {
    std::string sSet;
    DWORD nPanel;
    DWORD nId;
};

// Picks for each class the first key in file order that builds it; later keys of the same class
// are passed over. Tests that construct controls then need one build per class instead of one per
// key.
std::map<std::string, ClassKey> OneKeyPerClass(const std::vector<TypedSet>& sets)
{
    std::map<std::string, ClassKey> keys;
    for (const TypedSet& set : sets) {
        for (const TypedPanel& panel : set.panels) {
            for (const TypedEntry& entry : panel.entries) {
                if (entry.result.nKind != UICONTROL_BUILD || keys.count(entry.result.sClass) != 0) {
                    continue;
                }
                // An "other ids" entry has no range to take an id from. LAST_ID stands in for it,
                // which holds as long as no earlier entry of that panel lists LAST_ID.
                DWORD nId = entry.ids.empty() ? LAST_ID : entry.ids.front().first;
                keys[entry.result.sClass] = { set.names.front(), panel.panels.front().first, nId };
            }
        }
    }
    // Labels are chosen by their id and not by a table row, so the loop above may never meet one.
    // The lowest label id is used, and any set and panel would do.
    keys["CUIControlLabel"] = { "START", 0, 0x0FFFFFFF };
    return keys;
}

// ---- building controls ---------------------------------------------------------------------------

// A control record long enough for every kind: the id, a 40x20 rectangle at (10, 20), the type
// byte, and every font, BAM and mosaic name filled with letters so that none is empty.
std::vector<BYTE> ControlRecord(DWORD nId, BYTE nType = 0, DWORD nSize = CHU_EDIT_SIZE)
{
    // Made at least as long as the common part so that the writes to bytes 0 to 12 stay inside the
    // buffer even when a shorter record is asked for; the resize at the end cuts it to nSize.
    std::vector<BYTE> rec(nSize > CHU_CONTROL_COMMON_SIZE ? nSize : CHU_CONTROL_COMMON_SIZE, 0);
    for (DWORD i = CHU_CONTROL_COMMON_SIZE; i < rec.size(); i++) {
        rec[i] = 'A';
    }
    // The id is stored with its low byte first: 0x10000005 becomes 05 00 00 10.
    rec[0] = static_cast<BYTE>(nId);
    rec[1] = static_cast<BYTE>(nId >> 8);
    rec[2] = static_cast<BYTE>(nId >> 16);
    rec[3] = static_cast<BYTE>(nId >> 24);
    // The rectangle takes two bytes per value, low byte first. Each value here is below 256, so
    // the high bytes keep the zero they were created with.
    rec[4] = 10;
    rec[6] = 20;
    rec[8] = 40;
    rec[10] = 20;
    rec[12] = nType;
    rec.resize(nSize);
    return rec;
}

// Gives the readable name of a type, or the raw one if demangling fails. __cxa_demangle returns
// memory from malloc, so the caller frees it; free accepts the null of a failed call.
std::string Demangled(const std::type_info& type)
{
    int status = 0;
    char* sz = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string s = status == 0 && sz != nullptr ? sz : type.name();
    free(sz);
    return s;
}

// A manager of one set with one panel, into which the factory builds.
class CFactoryPanel {
public:
    // Sets up just what a build needs, without loading a layout. CreateUIControl is given a panel
    // and a record, so the set name travels in the manager the panel points to, and the panel id
    // in the panel.
    CFactoryPanel(const char* szSet, DWORD nPanelId)
    {
        m_manager.m_cResRef = CResRef(szSet);
        CHU_PANEL info {};
        info.nId = static_cast<decltype(info.nId)>(nPanelId);
        info.nWidth = 200;
        info.nHeight = 100;
        m_pPanel = std::make_unique<CUIPanel>(&m_manager, &info);
        // Written again as a full DWORD, since the cast above fits the id to whatever type the
        // record's field has.
        m_pPanel->m_nID = nPanelId;
    }

    // The caller owns the result and must let it go before this object, whose panel it was built
    // for. Null means the factory built nothing for the record.
    std::unique_ptr<CUIControlBase> Build(const std::vector<BYTE>& rec)
    {
        CChuControl view(rec.data(), static_cast<DWORD>(rec.size()));
        return std::unique_ptr<CUIControlBase>(CreateUIControl(m_pPanel.get(), view));
    }

    // Declared before the panel so that it is destroyed after it; the panel was constructed with
    // its address.
    CUIManager m_manager;
    std::unique_ptr<CUIPanel> m_pPanel;
};

// ---- tests ---------------------------------------------------------------------------------------

TEST(CreateUIControlTablesTest, EveryKeyGivesTheTypedRow)
{
    std::vector<TypedSet> sets = ReadTypedTables();
    // Guards the sweep: with a missing or cut file the loops below would run over too few sets and
    // still pass. Adding or removing a "set" line means changing this number.
    ASSERT_EQ(sets.size(), 19u);
    for (const TypedSet& set : sets) {
        // The ids worth checking in this set: 0, the last non-label id, and both ends of each
        // range of any of its panels, one either side.
        std::set<DWORD> ids = { 0, 1, LAST_ID, LAST_ID - 1, 0x0FFFFFFF, 0xFFFFFFFF };
        for (const TypedPanel& panel : set.panels) {
            for (const TypedEntry& entry : panel.entries) {
                for (const auto& r : entry.ids) {
                    // A range 3-7 contributes 2, 3, 4, 6, 7 and 8, which catches a bound that is
                    // off by one. For a range starting at 0, first - 1 wraps to 0xFFFFFFFF and the
                    // test below drops it.
                    for (DWORD n :
                        { r.first - 1, r.first, r.first + 1, r.second - 1, r.second, r.second + 1 }) {
                        if (n <= LAST_ID) {
                            ids.insert(n);
                        }
                    }
                }
            }
        }
        for (const std::string& sName : set.names) {
            // Negative numbers become ids at the top of the DWORD range, -6 being 0xFFFFFFFA, so
            // the sweep also shows that panel ids are compared as unsigned.
            for (int nPanel = -6; nPanel <= 130; nPanel++) {
                for (DWORD nId : ids) {
                    Expected expected = TypedLookup(set, static_cast<DWORD>(nPanel), nId);
                    Expected actual = FactoryLookup(sName.c_str(), static_cast<DWORD>(nPanel), nId);
                    // An ASSERT, so the first mismatch ends the test instead of one wrong row
                    // being reported for every key it covers.
                    ASSERT_EQ(actual, expected) << sName << " panel " << nPanel << " control " << nId;
                }
            }
        }
    }
}

// These rows are written out in the code and don't pass through ReadTypedTables, so a mistake in
// the text file or its parser can't hide a wrong answer of the factory here.
TEST(CreateUIControlTablesTest, TheLabelTestTheSetNamesAndTheTablesEdges)
{
    struct Case {
        const char* szSet;
        DWORD nPanel;
        DWORD nId;
        UIControlLookupKind nKind;
        const char* szClass;
        LONG nArg;
        BOOL bInactive;
    };
    const Case cases[] = {
        // Labels in any panel of any set, a set the factory does not serve included.
        { "START", 0, 0x0FFFFFFF, UICONTROL_BUILD, "CUIControlLabel", 0, FALSE },
        { "GUIW", 3, 0x10000000, UICONTROL_BUILD, "CUIControlLabel", 0, FALSE },
        { "GUICG", 500, 0xFFFFFFFF, UICONTROL_BUILD, "CUIControlLabel", 0, FALSE },
        { "NOSUCH", 7, 0x0FFFFFFF, UICONTROL_BUILD, "CUIControlLabel", 0, FALSE },
        { "NOSUCH", 7, 0x0FFFFFFE, UICONTROL_UNKNOWN_SET, nullptr, 0, FALSE },
        // Set names: folded, exact, never a prefix.
        { "guiw08", 1, 7, UICONTROL_BUILD, "CUIControlButtonWorldSelectAll", 0, FALSE },
        { "GuiTest", 0, 9, UICONTROL_BUILD, "CUIControlButtonRest", 0, FALSE },
        { "GUIW0", 1, 7, UICONTROL_UNKNOWN_SET, nullptr, 0, FALSE },
        { "GUIW088", 1, 7, UICONTROL_UNKNOWN_SET, nullptr, 0, FALSE },
        { "GUI", 0, 0, UICONTROL_UNKNOWN_SET, nullptr, 0, FALSE },
        { "", 0, 0, UICONTROL_UNKNOWN_SET, nullptr, 0, FALSE },
        // The start screen's defaults.
        { "START", 5, 0x0FFFFFFE, UICONTROL_BUILD, "CUIControlScrollBar", 0, FALSE },
        { "START", 5, 100, UICONTROL_BUILD, "CUIControlScrollBar", 0, FALSE },
        { "START", 7, 0x0FFFFFFE, UICONTROL_NONE, nullptr, 0, FALSE },
        { "START", 0, 0x0FFFFFFE, UICONTROL_WARN, nullptr, 0, FALSE },
        { "START", 7, 5, UICONTROL_NONE, nullptr, 0, FALSE },
        { "START", 8, 3, UICONTROL_NONE, nullptr, 0, FALSE },
        { "START", 9, 4, UICONTROL_NONE, nullptr, 0, FALSE },
        { "START", 9, 3, UICONTROL_BUILD, "CUIControlButtonStartError", 0, FALSE },
        { "START", 10, 0, UICONTROL_WARN, nullptr, 0, FALSE },
        // Own-lines flags of the world screen's displays.
        { "GUIW", 13, 3, UICONTROL_BUILD, "CUIControlTextDisplay", 0, FALSE },
        { "GUIW12", 19, 3, UICONTROL_BUILD, "CUIControlTextDisplay", 0, FALSE },
        { "GUIW20", 30, 3, UICONTROL_BUILD, "CUIControlTextDisplay", 0, FALSE },
        { "GUIW", 14, 3, UICONTROL_BUILD, "CUIControlTextDisplay", 1, FALSE },
        { "GUIW", 21, 3, UICONTROL_BUILD, "CUIControlTextDisplay", 1, FALSE },
        { "GUIW16", 31, 3, UICONTROL_BUILD, "CUIControlTextDisplay", 1, FALSE },
        { "GUIW", 4, 3, UICONTROL_BUILD, "CUIControlTextDisplay", 1, FALSE },
        { "GUIW", 7, 1, UICONTROL_BUILD, "CUIControlTextDisplayWorldMessages", 0, FALSE },
        // Side flags of the side-bar toggles; the shared side bar has the rest button at 9.
        { "GUIW", 0, 10, UICONTROL_BUILD, "CUIControlButtonWorldSideBarToggle", 1, FALSE },
        { "GUIW", 3, 60, UICONTROL_BUILD, "CUIControlButtonWorldSideBarToggle", 1, FALSE },
        { "GUIW", 6, 60, UICONTROL_BUILD, "CUIControlButtonWorldSideBarToggle", 1, FALSE },
        { "GUIW", 8, 60, UICONTROL_BUILD, "CUIControlButtonWorldSideBarToggle", 1, FALSE },
        { "GUIW", 1, 8, UICONTROL_BUILD, "CUIControlButtonWorldSideBarToggle", 0, FALSE },
        { "GUIW", 3, 61, UICONTROL_BUILD, "CUIControlButtonWorldSideBarToggle", 0, FALSE },
        { "GUIW", 6, 61, UICONTROL_BUILD, "CUIControlButtonWorldSideBarToggle", 0, FALSE },
        { "GUIW", 8, 61, UICONTROL_BUILD, "CUIControlButtonWorldSideBarToggle", 0, FALSE },
        { "GUIW", 0, 9, UICONTROL_BUILD, "CUIControlButtonWorldClock", 0, FALSE },
        { "GUIW", 0, 11, UICONTROL_BUILD, "CUIControlButtonRest", 0, FALSE },
        { "GUIOPT", 0, 9, UICONTROL_BUILD, "CUIControlButtonRest", 0, FALSE },
        { "GUIOPT", 0, 10, UICONTROL_WARN, nullptr, 0, FALSE },
        // The connection fields' kinds.
        { "GUICONN", 6, 0, UICONTROL_BUILD, "CUIControlEditConnection", 0, FALSE },
        { "GUICONN", 6, 1, UICONTROL_BUILD, "CUIControlEditConnection", 2, FALSE },
        { "GUICONN", 8, 5, UICONTROL_BUILD, "CUIControlEditConnection", 2, FALSE },
        { "GUICONN", 6, 4, UICONTROL_BUILD, "CUIControlEditConnection", 1, FALSE },
        { "GUICONN", 7, 2, UICONTROL_BUILD, "CUIControlEditConnection", 1, FALSE },
        { "GUICONN", 5, 1, UICONTROL_BUILD, "CUIControlEditConnection", 3, FALSE },
        { "GUICONN", 12, 1, UICONTROL_BUILD, "CUIControlEditConnection", 4, FALSE },
        // Character generation panel 12: control 14 is made inactive, 13 of the same class not.
        { "GUICG", 12, 14, UICONTROL_BUILD, "CUIControlButtonCharGenMageSchoolSelection", 0, TRUE },
        { "GUICG", 12, 13, UICONTROL_BUILD, "CUIControlButtonCharGenMageSchoolSelection", 0, FALSE },
        { "GUICG", 14, 33, UICONTROL_BUILD, "CUIControlButtonCharGenColorChoice", 0, FALSE },
        { "GUICG", 14, 34, UICONTROL_WARN, nullptr, 0, FALSE },
        { "GUICG", 15, 5, UICONTROL_BUILD, "CUIControlButtonCharGenDone", 0, FALSE },
        { "GUICG", 18, 7, UICONTROL_BUILD, "CUIControlButtonCharGenBack", 0, FALSE },
        // The other edges of the tables.
        { "GUIMAP", 2, 10, UICONTROL_BUILD, "CUIControlButtonMapNote", 0, FALSE },
        { "GUIMAP", 2, 0x0FFFFFFE, UICONTROL_BUILD, "CUIControlButtonMapNote", 0, FALSE },
        { "GUIMAP", 2, 0, UICONTROL_WARN, nullptr, 0, FALSE },
        { "GUIMAP", 2, 4, UICONTROL_WARN, nullptr, 0, FALSE },
        { "GUIMAP", 2, 9, UICONTROL_WARN, nullptr, 0, FALSE },
        { "GUIMAP", 2, 3, UICONTROL_BUILD, "CUIControlButtonMapShowNotes", 0, FALSE },
        { "GUIJRNL", 9, 6, UICONTROL_NONE, nullptr, 0, FALSE },
        { "GUIJRNL", 9, 5, UICONTROL_BUILD, "CUIControlScrollBarSimple", 0, FALSE },
        { "GUIREC", 8, 28, UICONTROL_NONE, nullptr, 0, FALSE },
        { "GUIREC", 8, 30, UICONTROL_WARN, nullptr, 0, FALSE },
        { "GUICHAP", 57, 4, UICONTROL_BUILD, "CUIControlButtonChapterPicture", 0, FALSE },
        { "GUICHAP", 8, 4, UICONTROL_WARN, nullptr, 0, FALSE },
        { "GUICHAP", 12, 0, UICONTROL_BUILD, "CUIControlButtonChapterDone", 0, FALSE },
        { "GUICHAP", 12, 4, UICONTROL_WARN, nullptr, 0, FALSE },
        { "GUICHAP", 13, 0, UICONTROL_WARN, nullptr, 0, FALSE },
        { "GUICHAP", 49, 0, UICONTROL_WARN, nullptr, 0, FALSE },
        { "GUICHAP", 64, 0, UICONTROL_WARN, nullptr, 0, FALSE },
        { "GUICHAP", 101, 0, UICONTROL_BUILD, "CUIControlTextDisplayChapter", 0, FALSE },
        { "GUICONN", 23, 4, UICONTROL_BUILD, "CUIControlScrollBar", 0, FALSE },
        { "GUICONN", 2, 0, UICONTROL_WARN, nullptr, 0, FALSE },
        { "GUIMG", 100, 0, UICONTROL_BUILD, "CUIControlButtonWizSpellError", 0, FALSE },
        { "GUIMG", 101, 3, UICONTROL_BUILD, "CUIControlTextDisplay", 1, FALSE },
        { "GUIMG", 99, 0, UICONTROL_WARN, nullptr, 0, FALSE },
        { "GUIMG", 102, 0, UICONTROL_WARN, nullptr, 0, FALSE },
        { "GUIMG", 8, 3, UICONTROL_WARN, nullptr, 0, FALSE },
        { "GUIMG", 2, 3, UICONTROL_BUILD, "CUIControlButtonWizSpellSlot", 0, FALSE },
        { "GUIINV", 2, 8, UICONTROL_WARN, nullptr, 0, FALSE },
        { "GUIINV", 2, 72, UICONTROL_BUILD, "CUIControlButtonInventorySlot", 0, FALSE },
        { "GUISTORE", 12, 2, UICONTROL_BUILD, "CUIControlButtonInventoryDescriptionIcon", 0, FALSE },
        { "GUISTORE", 1, 5, UICONTROL_BUILD, "CUIControlButtonStorePortrait", 0, FALSE },
    };
    for (const Case& c : cases) {
        UIControlLookup lookup = LookupUIControl(CResRef(c.szSet), c.nPanel, c.nId);
        SCOPED_TRACE(testing::Message() << c.szSet << " panel " << c.nPanel << " control " << c.nId);
        EXPECT_EQ(lookup.nKind, c.nKind);
        // Rows of the other kinds carry null, 0 and FALSE as fillers, and nothing is checked
        // against them.
        if (c.nKind == UICONTROL_BUILD) {
            ASSERT_NE(lookup.szClass, nullptr);
            EXPECT_STREQ(lookup.szClass, c.szClass);
            EXPECT_EQ(lookup.args.n[0], c.nArg);
            EXPECT_EQ(lookup.bInactive, c.bInactive);
        }
    }
    // The six world names give one table, and so do the two base names.
    const char* const world[] = { "GUIW", "GUIW08", "GUIW10", "GUIW12", "GUIW16", "GUIW20" };
    // Compares every key of panels 0 to 32 with ids 0 to 64, 2145 in all, including those without
    // a control, where the kinds have to agree.
    for (DWORD nPanel = 0; nPanel <= 32; nPanel++) {
        for (DWORD nId = 0; nId <= 64; nId++) {
            Expected first = FactoryLookup(world[0], nPanel, nId);
            for (const char* szName : world) {
                EXPECT_EQ(FactoryLookup(szName, nPanel, nId), first) << szName << " " << nPanel << "/" << nId;
            }
            EXPECT_EQ(FactoryLookup("GUITEST", nPanel, nId), FactoryLookup("GUIBASE", nPanel, nId));
        }
    }
}

TEST(CreateUIControlTest, EveryClassOfTheTablesIsBuiltAsItself)
{
    std::vector<TypedSet> sets = ReadTypedTables();
    std::vector<std::string> missing;
    for (const auto& [sClass, key] : OneKeyPerClass(sets)) {
        CFactoryPanel panel(key.sSet.c_str(), key.nPanel);
        std::unique_ptr<CUIControlBase> pControl = panel.Build(ControlRecord(key.nId));
        // Failures are collected and the loop goes on, so one run names every class that could not
        // be built.
        if (pControl == nullptr) {
            missing.push_back(sClass);
            continue;
        }
        // typeid on the dereferenced pointer gives the class of the object itself, so a control
        // built as a base class of the wanted one fails.
        EXPECT_EQ(Demangled(typeid(*pControl)), sClass)
            << key.sSet << " panel " << key.nPanel << " control " << key.nId;
        EXPECT_EQ(pControl->m_nID, key.nId);
    }
    std::string sMissing;
    for (const std::string& s : missing) {
        sMissing += " " + s;
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " classes not built:" << sMissing;
}

TEST(CreateUIControlTest, NoClassReadsPastItsRecord)
{
    // Each class built from records that end at each kind's last field, and one byte before it:
    // the record is the whole allocation, so a read past it is caught.
    const DWORD sizes[] = { 0, CHU_CONTROL_COMMON_SIZE - 1, CHU_CONTROL_COMMON_SIZE, CHU_BUTTON_SIZE,
        CHU_LABEL_SIZE, CHU_SCROLLBAR_SIZE, CHU_TEXTDISPLAY_SIZE, CHU_SLIDER_SIZE, CHU_EDIT_SIZE };
    for (const auto& [sClass, key] : OneKeyPerClass(ReadTypedTables())) {
        CFactoryPanel panel(key.sSet.c_str(), key.nPanel);
        for (DWORD nSize : sizes) {
            // For size 0 the first value wraps to 0xFFFFFFFF and is skipped by the test below, so
            // the smallest record tried is the empty one.
            for (DWORD n : { nSize - 1, nSize }) {
                if (n > CHU_EDIT_SIZE) {
                    continue;
                }
                std::vector<BYTE> rec = ControlRecord(key.nId, 0, n);
                // The resize in ControlRecord shortens the vector but leaves its larger
                // allocation, where a read past the end would land unnoticed. Shrinking asks for
                // an allocation of just the record's size.
                rec.shrink_to_fit();
                std::unique_ptr<CUIControlBase> p = panel.Build(rec);
                if (n < CHU_BUTTON_SIZE) {
                    // Shorter than the shortest kind: never a control.
                    EXPECT_EQ(p, nullptr) << sClass << " from " << n << " bytes";
                }
            }
        }
    }
}

// Builds the same two ids under four type bytes, 0xFF among them. The class must depend on set,
// panel and id alone.
TEST(CreateUIControlTest, TheTypeByteIsNotConsulted)
{
    // Types 6 (label) and 0 (button) with a button's id: both are the button of the tables; a
    // label id with the button type is a label.
    for (BYTE nType : { BYTE(0), BYTE(2), BYTE(6), BYTE(0xFF) }) {
        CFactoryPanel panel("GUICONN", 0);
        std::unique_ptr<CUIControlBase> pButton = panel.Build(ControlRecord(1, nType));
        ASSERT_NE(pButton, nullptr);
        EXPECT_EQ(Demangled(typeid(*pButton)), "CUIControlButtonConnectionBack") << int(nType);
        std::unique_ptr<CUIControlBase> pLabel = panel.Build(ControlRecord(0x10000000, nType));
        ASSERT_NE(pLabel, nullptr);
        EXPECT_EQ(Demangled(typeid(*pLabel)), "CUIControlLabel") << int(nType);
    }
}

TEST(CreateUIControlTest, ConstructionValuesOfTheInlineClasses)
{
    {
        CFactoryPanel panel("GUICHAP", 57);
        std::unique_ptr<CUIControlBase> p = panel.Build(ControlRecord(4));
        auto* pPicture = dynamic_cast<CUIControlButtonChapterPicture*>(p.get());
        ASSERT_NE(pPicture, nullptr);
        EXPECT_EQ(pPicture->m_nMouseButtons, 0);
        EXPECT_EQ(pPicture->m_nControlFlags, 1u);
        EXPECT_TRUE(pPicture->m_cResPicture.IsEmpty());
    }
    struct KindCase {
        DWORD nPanel;
        DWORD nId;
        LONG nKind;
    };
    // The kinds seen in the lookup test as args.n[0] must arrive in the finished field, so this
    // covers the step from table argument to constructor.
    for (const KindCase& c : { KindCase { 6, 0, 0 }, KindCase { 6, 1, 2 }, KindCase { 8, 5, 2 },
             KindCase { 6, 4, 1 }, KindCase { 7, 2, 1 }, KindCase { 5, 1, 3 }, KindCase { 12, 1, 4 } }) {
        CFactoryPanel panel("GUICONN", c.nPanel);
        std::unique_ptr<CUIControlBase> p = panel.Build(ControlRecord(c.nId));
        auto* pEdit = dynamic_cast<CUIControlEditConnection*>(p.get());
        ASSERT_NE(pEdit, nullptr) << c.nPanel << "/" << c.nId;
        EXPECT_EQ(pEdit->m_nEditType, c.nKind) << c.nPanel << "/" << c.nId;
    }
    // Character generation panel 12: control 14 comes back inactive, 13 (same class) active.
    CFactoryPanel panel("GUICG", 12);
    std::unique_ptr<CUIControlBase> p14 = panel.Build(ControlRecord(14));
    std::unique_ptr<CUIControlBase> p13 = panel.Build(ControlRecord(13));
    ASSERT_NE(p14, nullptr);
    ASSERT_NE(p13, nullptr);
    // The inactive flag of the lookup has to be applied to the built control. Control 13 is the
    // counterpart that shows the flag belongs to the key and not to the class.
    EXPECT_FALSE(p14->m_bActive);
    EXPECT_TRUE(p13->m_bActive);
    // A stand-in button reacts to the left button only, with control flags 0.
    CFactoryPanel movies("GUIMOVIE", 0);
    std::unique_ptr<CUIControlBase> pMenu = movies.Build(ControlRecord(2));
    auto* pButton = dynamic_cast<CUIControlButton*>(pMenu.get());
    ASSERT_NE(pButton, nullptr);
    EXPECT_EQ(pButton->m_nMouseButtons, CUIControlButton::MOUSE_LBUTTON);
    EXPECT_EQ(pButton->m_nControlFlags, 0u);
}

TEST(CreateUIControlTest, KeysWithoutAControlWarnOrStaySilent)
{
    struct Case {
        const char* szSet;
        DWORD nPanel;
        DWORD nId;
        bool bWarning;
    };
    const Case cases[] = {
        { "START", 0, 0x0FFFFFFE, true },
        { "START", 12, 0, true },
        { "START", 7, 0x0FFFFFFE, false },
        { "GUIINV", 1, 6, true },
        { "GUIINV", 2, 8, true },
        { "GUIINV", 4, 5, true },
        { "GUIINV", 10, 0, true },
        { "GUIREC", 8, 28, false },
        { "GUIREC", 8, 31, true },
        { "GUIJRNL", 9, 6, false },
        { "GUIMAP", 2, 5, true },
    };
    for (const Case& c : cases) {
        // Recorder and log capture are made anew for each case and before the build, so the counts
        // below belong to this key alone.
        CWarningRecorder warnings;
        ErrLogCapture log;
        CFactoryPanel panel(c.szSet, c.nPanel);
        EXPECT_EQ(panel.Build(ControlRecord(c.nId)), nullptr) << c.szSet << " " << c.nPanel << "/" << c.nId;
        std::vector<CWarningRecorder::SWarning> seen = warnings.Warnings();
        // Must be an ASSERT, because seen[0] is read next and the vector may be empty.
        ASSERT_EQ(seen.size(), c.bWarning ? 1u : 0u) << c.szSet << " " << c.nPanel << "/" << c.nId;
        if (c.bWarning) {
            EXPECT_EQ(seen[0].sExpression, "FALSE");
            EXPECT_EQ(seen[0].sFile, "UIControlButtons.cpp");
        }
        // A key without a control is reported as a warning or not at all. The error log gets its
        // line for records that are too short or lack a font, not for these keys.
        EXPECT_EQ(log.NewLines(), 0);
    }
}

TEST(CreateUIControlTest, ARecordTooShortForItsClassGivesNullAndOneLogLine)
{
    struct Case {
        const char* szSet;
        DWORD nPanel;
        DWORD nId;
        DWORD nNeeded; // the record size the class's kind needs
    };
    const Case cases[] = {
        { "START", 0, 2, CHU_BUTTON_SIZE }, // button
        { "GUIOPT", 6, 3, CHU_SLIDER_SIZE }, // slider
        { "GUISAVE", 1, 3, CHU_EDIT_SIZE }, // edit
        { "START", 4, 0, CHU_TEXTDISPLAY_SIZE }, // text display
        { "START", 4, 1, CHU_SCROLLBAR_SIZE }, // scroll bar
        { "START", 4, 0x10000005, CHU_LABEL_SIZE }, // label
        { "GUICONN", 6, 4, CHU_EDIT_SIZE }, // the connection field with its kind
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.szSet << " panel " << c.nPanel << " control " << c.nId);
        CFactoryPanel panel(c.szSet, c.nPanel);
        {
            // The inner scope ends this capture before the next one begins, so the line logged for
            // the short record isn't counted against the build that succeeds.
            ErrLogCapture log;
            EXPECT_EQ(panel.Build(ControlRecord(c.nId, 0, c.nNeeded - 1)), nullptr);
            EXPECT_EQ(log.NewLines(), 1);
            std::string sText = log.NewText();
            EXPECT_NE(sText.find(c.szSet), std::string::npos) << sText;
            EXPECT_NE(sText.find("panel " + std::to_string(c.nPanel)), std::string::npos) << sText;
            // Ids appear in decimal in the message: label 0x10000005 is looked for as "control
            // 268435461".
            EXPECT_NE(sText.find("control " + std::to_string(c.nId)), std::string::npos) << sText;
            EXPECT_NE(sText.find(std::to_string(c.nNeeded - 1) + " bytes"), std::string::npos) << sText;
        }
        ErrLogCapture log;
        // The exact size is enough. Together with the failure at one byte less this pins the limit
        // for each kind.
        EXPECT_NE(panel.Build(ControlRecord(c.nId, 0, c.nNeeded)), nullptr);
        EXPECT_EQ(log.NewLines(), 0);
    }
    // Shorter than the common part: no control, one line.
    CFactoryPanel panel("START", 0);
    ErrLogCapture log;
    EXPECT_EQ(panel.Build(ControlRecord(2, 0, CHU_CONTROL_COMMON_SIZE - 1)), nullptr);
    EXPECT_EQ(log.NewLines(), 1);
}

TEST(CreateUIControlTest, LabelsAndTextDisplaysWithoutATextFontAreRefused)
{
    struct Case {
        const char* szSet;
        DWORD nPanel;
        DWORD nId;
        DWORD nFontOffset;
    };
    // The offsets count from the start of the record and point at the first byte of the text
    // font's name, 0x12 in a label and 0x0E in a text display.
    for (const Case& c : { Case { "GUIJRNL", 2, 0x10000000, 0x12 }, Case { "START", 1, 0, 0x0E } }) {
        std::vector<BYTE> rec = ControlRecord(c.nId);
        // Clearing the first byte alone makes the name empty, although the letters after it stay.
        // The record keeps its full length, so the refusal comes from the font and not from the
        // size.
        rec[c.nFontOffset] = 0;
        CFactoryPanel panel(c.szSet, c.nPanel);
        ErrLogCapture log;
        EXPECT_EQ(panel.Build(rec), nullptr) << c.szSet << " " << c.nId;
        EXPECT_EQ(log.NewLines(), 1);
        EXPECT_NE(log.NewText().find("font"), std::string::npos);
    }
}

class CreateUIControlDeathTest : public ::testing::Test {
    // gtest makes a new fixture object for each test, so this member is constructed before the
    // test body and destroyed after it.
    CForkDeathTests m_forkDeathTests;
};

// Answers a message box with OK at once, so the stopping program doesn't wait for a user.
int CreateUIControlQuietBox(void*, LPCSTR, LPCSTR, UINT)
{
    return IDOK;
}

TEST_F(CreateUIControlDeathTest, ASetTheFactoryDoesNotServeStopsTheProgram)
{
    CDeathLogFolder logs("TAVREL_FACTORY_DEATH_DIR");
    // The block runs in a child process. Logs and message box hook have to be set up in there and
    // before the build, because Build is not expected to return.
    EXPECT_DEATH(
        {
            logs.OpenLogs();
            PlSetMessageBoxHook(CreateUIControlQuietBox, nullptr);
            CFactoryPanel panel("GUIW0", 1);
            panel.Build(ControlRecord(7));
        },
        "");
    // The log is read in the parent, once the child has ended. It shows that the program stopped
    // at the factory's own check and not for some other reason.
    if (logs.IsParent()) {
        EXPECT_NE(logs.ErrorLog().find("Exp: FALSE\n"), std::string::npos) << logs.ErrorLog();
        EXPECT_NE(logs.ErrorLog().find("UIControlButtons"), std::string::npos) << logs.ErrorLog();
    }
}

}
