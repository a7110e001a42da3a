// The key-map helpers of the two key pages.
#include "KeymapPageTest.h"

using namespace KeymapTestFiles;

namespace {

class KeymapHelpersTest : public KeymapPageTest { };

// Turns the list into a vector, so that one comparison covers the number, text and order of the
// lines and a failure prints them all.
std::vector<std::string> LinesOf(const TStringList& l)
{
    std::vector<std::string> v;
    for (int i = 0; i < l.Count(); ++i)
        v.push_back(Str(l[i]));
    return v;
}

} // namespace

TEST_F(KeymapHelpersTest, SectionsAreReadAndSetInTheSettingsRecord)
{
    Open(Keymap("[Keymap Page]\r\nInventory=I\r\nJournal=Ctrl-K\r\n[Keymap Fixed]\r\nPause=Space\r\n"
                "[Keymap Test]\r\nAlpha=\r\nQuickSave=\r\nBeta=\r\nRest=\r\n"));
    TStringList list;
    // A line already in the list must vanish: GetKeymapSection replaces the contents, whereas
    // FillGroupList below appends.
    list.Add("left over");
    Form->GetKeymapSection("Keymap Page", &list);
    EXPECT_EQ(LinesOf(list), (std::vector<std::string> { "Inventory=I", "Journal=Ctrl-K" }));

    struct Case {
        const char* pszName;
        const char* pszKey;
        std::vector<std::string> lLines;
    };
    // The cases build on one another, so their order matters. An empty key removes the line, a new
    // name goes to the end, a known name is changed in place, and an empty key for an unknown name
    // changes nothing.
    const Case aCases[] = {
        { "Inventory", "", { "Journal=Ctrl-K" } },
        { "MapPage", "M", { "Journal=Ctrl-K", "MapPage=M" } },
        { "Journal", "Ctrl-J", { "Journal=Ctrl-J", "MapPage=M" } },
        { "Nobody", "", { "Journal=Ctrl-J", "MapPage=M" } },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        Form->SetKeymapValue("Keymap Page", c.pszName, c.pszKey);
        Form->GetKeymapSection("Keymap Page", &list);
        EXPECT_EQ(LinesOf(list), c.lLines);
    }
    // The Fixed section is set in the record too (it is never written to the file).
    Form->SetKeymapValue("Keymap Fixed", "Pause", "P");
    Form->GetKeymapSection("Keymap Fixed", &list);
    EXPECT_EQ(LinesOf(list), (std::vector<std::string> { "Pause=P" }));

    // FillGroupList appends the texts of the section's functions that have one.
    TStringList items;
    items.Add("first");
    Form->FillGroupList("Keymap Test", &items);
    // Alpha and Beta have no text and are left out; QuickSave appears under its text, "Quick
    // Save".
    EXPECT_EQ(LinesOf(items), (std::vector<std::string> { "first", "Quick Save", "Rest" }));
    Form->FillGroupList("Keymap Missing", &items);
    // A section that does not exist adds nothing and keeps the three items.
    EXPECT_EQ(items.Count(), 3);
}
