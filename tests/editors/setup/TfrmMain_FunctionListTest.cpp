// The Function List page: the grid of one group's functions, keys typed on a row, removing a key,
// storing, and the layout.
#include "KeymapPageTest.h"
#include "win32/VirtualKeys.h"

using namespace KeymapTestFiles;

namespace {

class FunctionListPageTest : public KeymapPageTest {
protected:
    // The grid's rows under the header, as "text=key".
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> l;
        for (int nRow = 1; nRow < Form->sgFunctionMap->RowCount(); ++nRow)
            l.push_back(
                Str(Form->sgFunctionMap->Cells(0, nRow)) + "=" + Str(Form->sgFunctionMap->Cells(1, nRow)));
        return l;
    }
    std::string Lines(const TStringList* p) const
    {
        std::string s;
        for (int i = 0; i < p->Count(); ++i)
            s += Str(p->Strings(i)) + ";";
        return s;
    }
};

} // namespace

// The page as loaded and as the function types switch; what it stores.
TEST_F(FunctionListPageTest, ShowsEachGroupsFunctionsAndStoresTheirKeys)
{
    Open();
    SelectNode("Function List");
    EXPECT_EQ(Str(Form->sgFunctionMap->Cells(0, 0)), "Function");
    EXPECT_EQ(Str(Form->sgFunctionMap->Cells(1, 0)), "Key");
    EXPECT_EQ(Form->sgFunctionMap->ColWidths(0), 316);
    EXPECT_EQ(Form->sgFunctionMap->ColWidths(1), 84);
    EXPECT_TRUE(Form->rbPage2->Checked());
    EXPECT_EQ(Rows(), (std::vector<std::string> { "Inventory=I", "Journal=Ctrl-K", "Map=" }));
    EXPECT_EQ(Str(Form->lFunctionToMap->Caption()), "Inventory");
    EXPECT_EQ(Str(Form->eKeyMap->Text()), "I");

    // Ctrl and Q pressed on the grid as a user presses them.
    SelectRow("Map");
    VclSendKey(Form->sgFunctionMap, 'Q', ssCtrl);
    EXPECT_EQ(Rows(), (std::vector<std::string> { "Inventory=I", "Journal=Ctrl-K", "Map=Ctrl-Q" }));
    // N alone in the edit.
    SelectRow("Inventory");
    VclSendKey(Form->eKeyMap, 'N');
    EXPECT_EQ(Rows(), (std::vector<std::string> { "Inventory=N", "Journal=Ctrl-K", "Map=Ctrl-Q" }));
    SelectRow("Map");
    EXPECT_EQ(Str(Form->eKeyMap->Text()), "Ctrl-Q");

    // Another type and back: the rows' keys went into the lookup lists.
    Form->rbActions2->Click();
    EXPECT_EQ(Rows(), (std::vector<std::string> { "Guard=Q", "Talk=" }));
    Form->rbWizardSpells2->Click();
    EXPECT_EQ(Rows(), (std::vector<std::string> { "Ember Ward=E" }));
    Form->rbPage2->Click();
    EXPECT_EQ(Rows(), (std::vector<std::string> { "Inventory=N", "Journal=Ctrl-K", "Map=Ctrl-Q" }));

    // Leaving stores every function with a text; the Keyboard page shows it.
    SelectNode("Keyboard");
    EXPECT_EQ(KeymapValue("Keymap Page", "MapPage"), "Ctrl-Q");
    EXPECT_EQ(KeymapValue("Keymap Page", "Inventory"), "N");
    EXPECT_EQ(KeymapValue("Keymap Fixed", "Pause"), "Space");
    EXPECT_EQ(Ctrl("Q"), "Page: Map");
    EXPECT_EQ(Plain("N"), "Page: Inventory");
    EXPECT_TRUE(TakeBoxes().empty());
}

// Keys typed on a row: only letters count, through the grid and the edit alike.
TEST_F(FunctionListPageTest, OnlyLetterKeysBind)
{
    struct Case {
        unsigned short nKey;
        TShiftState nShift;
        const char* pszBound; // the Map row's key afterwards
    };
    const Case aCases[] = {
        { 'Q', ssCtrl, "Ctrl-Q" },
        { 'M', 0, "M" },
        { 'M', ssShift, "M" },
        { '1', 0, "" },
        { VK_F1, 0, "" },
        { VK_SPACE, 0, "" },
        { VK_CAPITAL, 0, "" },
        { VK_RETURN, 0, "" },
        { VK_SHIFT, ssShift, "" },
        { VK_CONTROL, ssCtrl, "" },
        { 0x141, 0, "" },
    };
    for (const bool bEdit : { false, true }) {
        for (const Case& c : aCases) {
            SCOPED_TRACE(std::to_string(c.nKey) + (bEdit ? " in the edit" : " in the grid"));
            Open();
            SelectNode("Function List");
            SelectRow("Map");
            unsigned short nKey = c.nKey;
            if (bEdit)
                Form->eKeyMap->OnKeyDown(Form->eKeyMap, nKey, c.nShift);
            else
                PressOnGrid(nKey, c.nShift);
            EXPECT_EQ(Rows(),
                (std::vector<std::string> {
                    "Inventory=I", "Journal=Ctrl-K", std::string("Map=") + c.pszBound }));
            EXPECT_EQ(Str(Form->eKeyMap->Text()), c.pszBound);
            EXPECT_TRUE(TakeBoxes().empty());
        }
    }
}

// A key that belongs to another function: asked first; the same key again: nothing.
TEST_F(FunctionListPageTest, TakingAnotherFunctionsKeyAsks)
{
    struct Case {
        const char* pszName;
        const char* pszFixed; // [Keymap Fixed] lines
        const char* pszRow;
        unsigned short nKey;
        TShiftState nShift;
        int nAnswer;
        const char* pszQuestion;
        std::vector<std::string> lRows;
    };
    const Case aCases[] = {
        { "Ctrl-K of Journal for Inventory, Yes", "", "Inventory", 'K', ssCtrl, IDYES,
            "Ctrl-K is mapped to Journal\n\nReassign it?", { "Inventory=Ctrl-K", "Journal=", "Map=" } },
        { "Ctrl-K of Journal for Inventory, No", "", "Inventory", 'K', ssCtrl, IDNO,
            "Ctrl-K is mapped to Journal\n\nReassign it?", { "Inventory=I", "Journal=Ctrl-K", "Map=" } },
        { "the fixed Pause's X", "Pause=X\r\n", "Map", 'X', 0, IDYES, "X is mapped to Pause\n\nReassign it?",
            { "Inventory=I", "Journal=Ctrl-K", "Map=X" } },
        { "the key eKeyMap shows", "", "Inventory", 'I', 0, IDYES, "",
            { "Inventory=I", "Journal=Ctrl-K", "Map=" } },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        Open(Keymap(std::string("[Keymap Page]\r\nInventory=I\r\nJournal=Ctrl-K\r\nMapPage=\r\n"
                                "[Keymap Fixed]\r\n")
            + c.pszFixed));
        SelectNode("Function List");
        SelectRow(c.pszRow);
        const std::string sFunctionKeys = Lines(Form->FunctionKeys.get());
        const std::string sKeyFunctions = Lines(Form->KeyFunctions.get());
        AnswerBoxes(c.nAnswer);
        PressOnGrid(c.nKey, c.nShift);
        const std::vector<VclRecordedBox> lBoxes = TakeBoxes();
        if (*c.pszQuestion == '\0')
            EXPECT_TRUE(lBoxes.empty());
        else {
            ASSERT_EQ(lBoxes.size(), 1u);
            EXPECT_EQ(Str(lBoxes[0].sText), c.pszQuestion);
            EXPECT_EQ(Str(lBoxes[0].sCaption), CAPTION);
            EXPECT_EQ(lBoxes[0].nFlags, MB_YESNO | MB_ICONQUESTION);
        }
        EXPECT_EQ(Rows(), c.lRows);
        if (c.nAnswer == IDNO || *c.pszQuestion == '\0') {
            EXPECT_EQ(Lines(Form->FunctionKeys.get()), sFunctionKeys);
            EXPECT_EQ(Lines(Form->KeyFunctions.get()), sKeyFunctions);
        }
    }

    // After the Yes of the first case: the key is the new function's, its old key is free.
    Open();
    SelectNode("Function List");
    SelectRow("Inventory");
    AnswerBoxes(IDYES);
    PressOnGrid('K', ssCtrl);
    TakeBoxes();
    EXPECT_EQ(Str(Form->KeyFunctions->Values("Ctrl-K")), "Inventory");
    EXPECT_EQ(Str(Form->KeyFunctions->Values("I")), "");
    EXPECT_EQ(Str(Form->FunctionKeys->Values("Journal")), "");
    SelectRow("Map");
    PressOnGrid('I');
    EXPECT_TRUE(TakeBoxes().empty());
    EXPECT_EQ(Rows(), (std::vector<std::string> { "Inventory=Ctrl-K", "Journal=", "Map=I" }));
    SelectNode("Keyboard");
    EXPECT_EQ(KeymapValue("Keymap Page", "Journal"), "<none>");
    EXPECT_EQ(KeymapValue("Keymap Page", "Inventory"), "Ctrl-K");
    EXPECT_EQ(KeymapValue("Keymap Page", "MapPage"), "I");
}

// Remove: the row's key goes; nothing on a row without one; a key the map gave to two functions
// stays with the other.
TEST_F(FunctionListPageTest, RemoveFreesTheRowsKey)
{
    Open();
    SelectNode("Function List");
    SelectRow("Map");
    std::string sFunctionKeys = Lines(Form->FunctionKeys.get());
    std::string sKeyFunctions = Lines(Form->KeyFunctions.get());
    Form->bRemoveKeyMapping->Click();
    EXPECT_EQ(Lines(Form->FunctionKeys.get()), sFunctionKeys);
    EXPECT_EQ(Lines(Form->KeyFunctions.get()), sKeyFunctions);
    EXPECT_EQ(Rows(), (std::vector<std::string> { "Inventory=I", "Journal=Ctrl-K", "Map=" }));

    SelectRow("Inventory");
    Form->bRemoveKeyMapping->Click();
    EXPECT_EQ(Rows(), (std::vector<std::string> { "Inventory=", "Journal=Ctrl-K", "Map=" }));
    EXPECT_EQ(Str(Form->eKeyMap->Text()), "");
    EXPECT_EQ(Form->KeyFunctions->IndexOfName("I"), -1);
    EXPECT_EQ(Form->FunctionKeys->IndexOfName("Inventory"), -1);
    SelectNode("Keyboard");
    EXPECT_EQ(KeymapValue("Keymap Page", "Inventory"), "<none>");
    EXPECT_EQ(Plain("I"), "");

    // Z given to two functions: removing the earlier one's leaves the later one's.
    Open(Keymap("[Keymap Page]\r\nInventory=Z\r\nJournal=Z\r\nMapPage=\r\n"));
    SelectNode("Function List");
    SelectRow("Inventory");
    Form->bRemoveKeyMapping->Click();
    EXPECT_EQ(Rows(), (std::vector<std::string> { "Inventory=", "Journal=Z", "Map=" }));
    EXPECT_EQ(Str(Form->KeyFunctions->Values("Z")), "Journal");
    SelectRow("Map");
    AnswerBoxes(IDNO);
    PressOnGrid('Z');
    const std::vector<VclRecordedBox> lBoxes = TakeBoxes();
    ASSERT_EQ(lBoxes.size(), 1u);
    EXPECT_EQ(Str(lBoxes[0].sText), "Z is mapped to Journal\n\nReassign it?");
}

// A function without a text is not listed and its line is left as it stands.
TEST_F(FunctionListPageTest, FunctionsWithoutATextAreLeftAlone)
{
    const std::string sKeymap
        = Keymap("[Keymap Page]\r\nSecret=Z\r\nInventory=I\r\n[Keymap Actions]\r\nHidden=Ctrl-Z\r\n");
    Open(sKeymap);
    SelectNode("Function List");
    EXPECT_EQ(Rows(), (std::vector<std::string> { "Inventory=I" }));
    Form->rbActions2->Click();
    EXPECT_EQ(Rows(), (std::vector<std::string> { "=" }));
    Form->rbPage2->Click();
    SelectNode("Keyboard");
    EXPECT_EQ(KeymapValue("Keymap Page", "Secret"), "Z");
    EXPECT_EQ(KeymapValue("Keymap Actions", "Hidden"), "Ctrl-Z");
    EXPECT_EQ(Plain("Z"), "");
    SelectNode("Function List");
    Form->bApplyClick(Form);
    EXPECT_EQ(Folder.ReadFile("keymap.ini"), sKeymap);
}

// The layout follows the panel's height.
TEST_F(FunctionListPageTest, LayoutFollowsTheHeight)
{
    Open();
    ASSERT_NE(Form->pFunctionList, nullptr);
    ASSERT_TRUE(static_cast<bool>(Form->pFunctionList->OnResize));
    Form->pFunctionList->SetAlign(alNone);
    Form->pFunctionList->SetBounds(0, 0, 560, 400);
    Form->pFunctionList->OnResize(Form->pFunctionList);
    EXPECT_EQ(Form->pFunctionTypes->Top(), 309);
    EXPECT_EQ(Form->lFunctionToMap->Top(), 313);
    EXPECT_EQ(Form->eKeyMap->Top(), 329);
    EXPECT_EQ(Form->bRemoveKeyMapping->Top(), 353);
    EXPECT_EQ(Form->sgFunctionMap->Height(), 298);
}
