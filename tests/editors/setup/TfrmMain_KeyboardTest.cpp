// The Keyboard page: the on-screen keyboard, loading and showing bindings, the binding questions,
// deleting, importing, storing, and key maps the page cannot show in full.
#include <functional>

#include "KeymapPageTest.h"

using namespace KeymapTestFiles;

namespace {

// Adds nothing to the base fixture but gives these tests their own suite name and a type the step
// and check lambdas can take. Those lambdas reach Key, Pick, Form and the rest through a
// KeyboardPageTest&, so these members have to be public in the base: protected ones cannot be used
// from the test's generated subclass through a reference to its parent.
class KeyboardPageTest : public KeymapPageTest { };

// Keeps the order of the buttons, so comparing the result with one of the tables below checks the
// sequence as well as the membership.
std::vector<std::string> NamesOf(const std::vector<TSpeedButton*>& l)
{
    std::vector<std::string> lNames;
    for (const TSpeedButton* p : l)
        lNames.push_back(Str(p->Name()));
    return lNames;
}

// Returns the items in list order and does no sorting, so an expected list also pins the order the
// combo box shows.
std::vector<std::string> ItemsOf(TComboBox* pCombo)
{
    std::vector<std::string> l;
    for (int i = 0; i < pCombo->Items()->Count(); ++i)
        l.push_back(Str(pCombo->Items()->Strings(i)));
    return l;
}

// The position in this table matters: entry k has to be button k of KeyButtons, has GroupIndex k +
// 1, and shares its index with KeyNames(). It holds 72 names. The two Ctrl buttons are not among
// them, because they switch the mode and are checked on their own.
const std::vector<std::string> KEY_BUTTON_NAMES = { "sbEsc", "sbF1", "sbF2", "sbF3", "sbF4", "sbF5", "sbF6",
    "sbF7", "sbF8", "sbF9", "sbF10", "sbF11", "sbF12", "sbTilde", "sb1", "sb2", "sb3", "sb4", "sb5", "sb6",
    "sb7", "sb8", "sb9", "sb0", "sbDash", "sbEquals", "sbBackspace", "sbTab", "sbQ", "sbW", "sbE", "sbR",
    "sbT", "sbY", "sbU", "sbI", "sbO", "sbP", "sbOpenBrace", "sbCloseBrace", "sbBackslash", "sbCapsLock",
    "sbA", "sbS", "sbD", "sbF", "sbG", "sbH", "sbJ", "sbK", "sbL", "sbSemicolon", "sbApostrophe", "sbEnter",
    "sbShiftLeft", "sbZ", "sbX", "sbC", "sbV", "sbB", "sbN", "sbM", "sbComma", "sbPeriod", "sbForwardSlash",
    "sbShiftRight", "sbWindowLeft", "sbAltLeft", "sbSpace", "sbAltRight", "sbWindowRight", "sbMenu" };

// The order is that of ReservedButtons, not a plain subset of the table above: sbSpace stands
// before sbWindowLeft here and after it there. The 35 names leave 72 - 35 = 37 assignable keys.
const std::vector<std::string> RESERVED_NAMES = { "sbEsc", "sbF1", "sbF2", "sbF3", "sbF4", "sbF5", "sbF6",
    "sbF7", "sbF8", "sbF9", "sbF10", "sbF11", "sbF12", "sb1", "sb2", "sb3", "sb4", "sb5", "sb6", "sb7", "sb8",
    "sb9", "sb0", "sbDash", "sbEquals", "sbBackspace", "sbTab", "sbOpenBrace", "sbCloseBrace", "sbSpace",
    "sbWindowLeft", "sbAltLeft", "sbWindowRight", "sbAltRight", "sbMenu" };

const std::vector<std::string> DISPLAY_ONLY_NAMES = { "sbTilde", "sbBackslash", "sbCapsLock", "sbSemicolon",
    "sbApostrophe", "sbEnter", "sbShiftLeft", "sbComma", "sbPeriod", "sbForwardSlash", "sbShiftRight" };

// The bindings of both modes, key by key, for comparing whole states.
std::vector<std::string> AllBindings(const TfrmMain* pForm)
{
    std::vector<std::string> l;
    // One index serves both lists, so they need to be equally long; entry k of each belongs to the
    // same key. An entry of the result reads "plain / ctrl", and a key without bindings gives just
    // " / ".
    for (int k = 0; k < pForm->PlainAssignments->Count(); ++k)
        l.push_back(
            Str(pForm->PlainAssignments->Strings(k)) + " / " + Str(pForm->CtrlAssignments->Strings(k)));
    return l;
}

// The lines of standard error about key-map bindings.
int KeymapLines(const std::string& sErr)
{
    int n = 0;
    size_t nStart = 0;
    while (nStart < sErr.size()) {
        size_t nEnd = sErr.find('\n', nStart);
        // A last line without a newline still counts: its end becomes the end of the text, and
        // nEnd + 1 then lies past the size and stops the loop.
        if (nEnd == std::string::npos)
            nEnd = sErr.size();
        // The closing bracket is left out on purpose of the match, so "[Keymap]" from an import
        // and "[Keymap Page]" from a loaded key map are both counted. A line counts once however
        // often it holds the text.
        if (sErr.substr(nStart, nEnd - nStart).find("[Keymap") != std::string::npos)
            ++n;
        nStart = nEnd + 1;
    }
    return n;
}

} // namespace

// The keyboard as built and as set up: button lists, captions, the reserved keys, the lists.
TEST_F(KeyboardPageTest, KeyboardIsBuiltAndShowsTheLoadedBindings)
{
    Open();
    ASSERT_NE(Form->sbKeyboard, nullptr);
    EXPECT_EQ(NamesOf(Form->KeyButtons), KEY_BUTTON_NAMES);
    EXPECT_EQ(NamesOf(Form->ReservedButtons), RESERVED_NAMES);
    std::vector<std::string> lAssignable;
    for (const std::string& s : KEY_BUTTON_NAMES) {
        // Builds the expected list by taking the reserved names out of the full table, which keeps
        // keyboard order. AssignableButtons has to follow that same order.
        if (std::find(RESERVED_NAMES.begin(), RESERVED_NAMES.end(), s) == RESERVED_NAMES.end())
            lAssignable.push_back(s);
    }
    EXPECT_EQ(NamesOf(Form->AssignableButtons), lAssignable);
    EXPECT_EQ(lAssignable.size(), 37u);
    for (size_t k = 0; k < Form->KeyButtons.size(); ++k) {
        EXPECT_TRUE(Form->KeyButtons[k]->ShowHint) << k;
        // Speed buttons that share a nonzero group index release one another, and index 0 gives a
        // button that does not stay down. A different index for each key lets several bound keys
        // stay pressed together.
        EXPECT_EQ(Form->KeyButtons[k]->GroupIndex(), static_cast<int>(k) + 1);
    }
    EXPECT_TRUE(Form->sbCtrlLeft->ShowHint);
    EXPECT_TRUE(Form->sbCtrlRight->ShowHint);

    // Key names lose their wrapping; "Alt", "Win", "Shift" keys lose their last character.
    ASSERT_EQ(Form->KeyNames->Count(), 72);
    for (int k = 0; k < 72; ++k)
        EXPECT_EQ(Str(Form->KeyNames->Strings(k)), KeyNames()[static_cast<size_t>(k)]);
    EXPECT_EQ(Str(Key("AltL")->Caption()), "Alt");
    EXPECT_EQ(Str(Key("Q")->Caption()), "Q");
    EXPECT_EQ(Str(Key("ShiftR")->Caption()), "Shift");
    EXPECT_EQ(Str(Key("WinL")->Caption()), "Win");
    EXPECT_EQ(Str(Key("Space")->Caption()), "Space");

    // The lists: sorted texts of the section's functions with a text; Fixed in file order, hidden.
    EXPECT_EQ(ItemsOf(Form->cbPage), (std::vector<std::string> { "Inventory", "Journal", "Map" }));
    EXPECT_EQ(ItemsOf(Form->cbActions), (std::vector<std::string> { "Guard", "Talk" }));
    EXPECT_EQ(ItemsOf(Form->cbWizardSpells), (std::vector<std::string> { "Ember Ward" }));
    EXPECT_EQ(ItemsOf(Form->cbFixed), (std::vector<std::string> { "Pause" }));
    EXPECT_EQ(Str(Form->cbFixed->Hint()), "Fixed");
    EXPECT_EQ(Str(Form->cbPriestSpells->Hint()), "Priest Spells");
    EXPECT_TRUE(Form->rbPage->Checked());
    EXPECT_EQ(Form->ActiveGroupCombo, Form->cbPage);
    // Exactly one group list may be visible, the one ActiveGroupCombo points to.
    for (TComboBox* pCombo : Form->GroupCombos)
        EXPECT_EQ(pCombo->Visible(), pCombo == Form->cbPage) << Str(pCombo->Name());
    EXPECT_TRUE(Form->cbConfirmDeletions->Checked());
    EXPECT_TRUE(Form->cbConfirmKey->Checked());
    EXPECT_TRUE(Form->cbConfirmSpell->Checked());

    // At start the reserved keys are pressed; after the first load only the bound ones.
    std::vector<std::string> lReserved;
    // Turns a button name into its key name through the shared position: sbSpace is entry 68 of
    // KEY_BUTTON_NAMES, so its key name is KeyNames()[68].
    for (const std::string& s : RESERVED_NAMES)
        lReserved.push_back(KeyNames()[static_cast<size_t>(
            std::find(KEY_BUTTON_NAMES.begin(), KEY_BUTTON_NAMES.end(), s) - KEY_BUTTON_NAMES.begin())]);
    // Both sides are sorted because RESERVED_NAMES is not in keyboard order throughout, while
    // PressedKeys() has an order of its own. Only the set of pressed keys matters here.
    std::sort(lReserved.begin(), lReserved.end());
    std::vector<std::string> lPressed = PressedKeys();
    std::sort(lPressed.begin(), lPressed.end());
    EXPECT_EQ(lPressed, lReserved);

    SelectNode("Keyboard");
    // The expected keys come in keyboard order, row by row, not alphabetically; the other
    // PressedKeys() lists in these tests do the same.
    EXPECT_EQ(PressedKeys(), (std::vector<std::string> { "Q", "W", "E", "I", "Z", "Space" }));
    EXPECT_EQ(Str(Key("Q")->Hint()), "Actions: Guard");
    EXPECT_EQ(Str(Key("Space")->Hint()), "Fixed: Pause");
    EXPECT_EQ(Str(Key("R")->Hint()), "");

    // Ctrl mode: both Ctrl buttons pressed, the Ctrl bindings and the fixed key shown.
    Form->sbCtrlLeft->Click();
    EXPECT_TRUE(Form->sbCtrlLeft->Down());
    EXPECT_TRUE(Form->sbCtrlRight->Down());
    EXPECT_EQ(PressedKeys(), (std::vector<std::string> { "E", "K", "Space" }));
    EXPECT_EQ(Str(Key("K")->Hint()), "Page: Journal");
    // Two functions share the text "Ember Ward": the wizard's is on plain E and the priest's on
    // Ctrl-E. Only the group name before the colon tells them apart, so a lookup by text alone
    // would mix them up.
    EXPECT_EQ(Str(Key("E")->Hint()), "Priest Spells: Ember Ward");
    EXPECT_EQ(Str(Key("Space")->Hint()), "Fixed: Pause");
    // Either Ctrl button toggles the mode, so the right one ends what the left one began.
    // CurrentAssignments then points at the plain list itself, which is why pointers are compared
    // and not contents.
    Form->sbCtrlRight->Click();
    EXPECT_FALSE(Form->sbCtrlLeft->Down());
    EXPECT_EQ(Form->CurrentAssignments, Form->PlainAssignments.get());

    // A reserved or display-only key's click presses it and empties the list shown.
    Key("Q")->Click();
    EXPECT_EQ(Str(Form->cbActions->Text()), "Guard");
    EXPECT_TRUE(Form->rbActions->Checked());
    EXPECT_TRUE(Form->cbActions->Visible());
    EXPECT_FALSE(Form->cbPage->Visible());
    for (const char* pszName : { "F1", ";", "Tab", "Enter", "Space" }) {
        SCOPED_TRACE(pszName);
        // Each pass fills the list again, since the click of the pass before emptied it; without
        // this the check for an empty text would prove nothing after the first key.
        Form->cbActions->SetText("Guard");
        Key(pszName)->Click();
        EXPECT_TRUE(Key(pszName)->Down());
        EXPECT_EQ(Str(Form->cbActions->Text()), "");
        // The second click matters because a key in a group of its own could be released by it.
        // These keys have to stay down, unlike the unbound R below.
        Key(pszName)->Click();
        EXPECT_TRUE(Key(pszName)->Down());
    }

    // An unbound key clicked twice by the user: pressed, then released; it stays the selected
    // key and takes the function picked next.
    VclSendMouseMove(Key("R"), 3, 3);
    VclSendClick(Key("R"));
    EXPECT_TRUE(Key("R")->Down());
    VclSendMouseMove(Key("R"), 4, 4);
    VclSendClick(Key("R"));
    EXPECT_FALSE(Key("R")->Down());
    EXPECT_TRUE(Key("Q")->Down());
    EXPECT_EQ(Form->SelectedKeyIndex, KeyIndex("R"));
    // Nothing is asked here, as R holds no function and Map has no key. The pick goes to
    // SelectedKeyIndex, which outlives the release of the button.
    Pick(Form->cbPage, "Map");
    EXPECT_EQ(Plain("R"), "Page: Map");
    EXPECT_TRUE(Key("R")->Down());
    EXPECT_TRUE(TakeBoxes().empty());
}

// The forms of a key in a binding line, and the fixed section in both modes.
TEST_F(KeyboardPageTest, BindingLinesGiveTheirKeys)
{
    struct Case {
        const char* pszValue;
        const char* pszKey;
        bool bCtrl;
    };
    // Without the prefix the whole value is the key name, so "Tab" means the Tab key, and "q"
    // finds Q. After "Ctrl-" the first character decides: "Ctrl-Tab" binds T in Ctrl mode and
    // leaves the Tab key alone.
    const Case aCases[] = {
        { "Q", "Q", false },
        { "q", "Q", false },
        { "Ctrl-Q", "Q", true },
        { "Ctrl-Tab", "T", true },
        { "Tab", "Tab", false },
        { ";", ";", false },
        { "ShiftR", "ShiftR", false },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pszValue);
        Open(Keymap(std::string("[Keymap Actions]\r\nGuard=") + c.pszValue
            + "\r\n[Keymap Fixed]\r\nPause=Space\r\n"));
        SelectNode("Keyboard");
        EXPECT_EQ(c.bCtrl ? Ctrl(c.pszKey) : Plain(c.pszKey), "Actions: Guard");
        // A binding belongs to one mode only, so the other mode's entry for the same key has to
        // stay empty. Only the fixed function appears in both.
        EXPECT_EQ(c.bCtrl ? Plain(c.pszKey) : Ctrl(c.pszKey), "");
        EXPECT_EQ(Plain("Space"), "Fixed: Pause");
        EXPECT_EQ(Ctrl("Space"), "Fixed: Pause");
        // The page opens in plain mode, so a Ctrl binding's key starts released. After the Ctrl
        // click the same key has to show the opposite state.
        EXPECT_EQ(Key(c.pszKey)->Down(), !c.bCtrl);
        Form->sbCtrlLeft->Click();
        EXPECT_EQ(Key(c.pszKey)->Down(), c.bCtrl);
        EXPECT_TRUE(Key("Space")->Down());
    }
}

// Binding a function to a key and deleting a binding, with the questions answered Yes or No.
TEST_F(KeyboardPageTest, BindingAndDeletingAskAsConfigured)
{
    struct Case {
        const char* pszName;
        const char* pszBindings;
        std::function<void(KeyboardPageTest&)> steps;
        // Where no question is expected, the answer is chosen to expose one. The unasked
        // reassignment answers No, so a question would block the move to W; the left mouse-up
        // answers Yes, so a question would let the deletion of Talk go through.
        int nAnswer;
        const char* pszQuestion; // "" when none is asked
        std::function<void(KeyboardPageTest&)> check;
    };
    const char* const GUARD_ON_Q = "[Keymap Actions]\r\nGuard=Q\r\nTalk=\r\n";
    const char* const REST_ON_W = "[Keymap Page]\r\nMapPage=\r\n[Keymap Miscellaneous]\r\nRest=W\r\n";
    // Q is bound in both modes to different functions, so a deletion in Ctrl mode that touched the
    // plain list would show up as a lost Talk.
    const char* const CTRL_Q = "[Keymap Actions]\r\nGuard=Ctrl-Q\r\nTalk=Q\r\n";
    const auto guardToW = [](KeyboardPageTest& t) {
        t.Key("W")->Click();
        t.Pick(t.Form->cbActions, "Guard");
    };
    // Clicking W first brings up the Miscellaneous list, because that is the group of its binding.
    // The Page list has to be chosen before Map can be picked, and W stays the selected key
    // through that switch.
    const auto mapToW = [](KeyboardPageTest& t) {
        t.Key("W")->Click();
        EXPECT_TRUE(t.Form->rbMiscellaneous->Checked());
        EXPECT_EQ(Str(t.Form->cbMiscellaneous->Text()), "Rest");
        t.Form->rbPage->Click();
        t.Pick(t.Form->cbPage, "Map");
    };
    const auto deleteCtrlQ = [](KeyboardPageTest& t) {
        t.Form->sbCtrlLeft->Click();
        t.RightClick("Q");
    };
    const Case aCases[] = {
        { "function on another key, Yes", GUARD_ON_Q, guardToW, IDYES,
            "'Actions: Guard is assigned to Q'. Reassign?",
            [](KeyboardPageTest& t) {
                EXPECT_EQ(t.Plain("Q"), "");
                EXPECT_FALSE(t.Key("Q")->Down());
                EXPECT_EQ(Str(t.Key("Q")->Hint()), "");
                EXPECT_EQ(t.Plain("W"), "Actions: Guard");
                EXPECT_EQ(Str(t.Key("W")->Hint()), "Actions: Guard");
                EXPECT_TRUE(t.Key("W")->Down());
            } },
        { "function on another key, No", GUARD_ON_Q, guardToW, IDNO,
            "'Actions: Guard is assigned to Q'. Reassign?",
            [](KeyboardPageTest& t) {
                EXPECT_EQ(t.Plain("Q"), "Actions: Guard");
                EXPECT_TRUE(t.Key("Q")->Down());
                EXPECT_EQ(t.Plain("W"), "");
                EXPECT_EQ(Str(t.Key("W")->Hint()), "");
                EXPECT_EQ(Str(t.Form->cbActions->Text()), "");
            } },
        { "function on another key, not asked", GUARD_ON_Q,
            [&](KeyboardPageTest& t) {
                t.Form->cbConfirmSpell->SetChecked(false);
                guardToW(t);
            },
            IDNO, "",
            [](KeyboardPageTest& t) {
                EXPECT_EQ(t.Plain("Q"), "");
                EXPECT_EQ(t.Plain("W"), "Actions: Guard");
            } },
        { "key holds another group's function, Yes", REST_ON_W, mapToW, IDYES,
            "'W' is assigned to 'Miscellaneous: Rest'. Reassign?",
            [](KeyboardPageTest& t) {
                EXPECT_EQ(t.Plain("W"), "Page: Map");
                EXPECT_EQ(Str(t.Key("W")->Hint()), "Page: Map");
                // The list that showed the replaced function is emptied as well, although it is no
                // longer the visible one.
                EXPECT_EQ(Str(t.Form->cbMiscellaneous->Text()), "");
            } },
        { "key holds another group's function, No", REST_ON_W, mapToW, IDNO,
            "'W' is assigned to 'Miscellaneous: Rest'. Reassign?",
            [](KeyboardPageTest& t) {
                EXPECT_EQ(t.Plain("W"), "Miscellaneous: Rest");
                EXPECT_TRUE(t.Key("W")->Down());
                EXPECT_EQ(Str(t.Form->cbPage->Text()), "");
            } },
        { "right click in Ctrl mode, Yes", CTRL_Q, deleteCtrlQ, IDYES,
            "'Ctrl-Q is assigned to Actions: Guard'. Reassign?",
            [](KeyboardPageTest& t) {
                EXPECT_EQ(t.Ctrl("Q"), "");
                EXPECT_EQ(t.Plain("Q"), "Actions: Talk");
                EXPECT_FALSE(t.Key("Q")->Down());
                EXPECT_EQ(Str(t.Key("Q")->Hint()), "");
            } },
        { "right click in Ctrl mode, No", CTRL_Q, deleteCtrlQ, IDNO,
            "'Ctrl-Q is assigned to Actions: Guard'. Reassign?",
            [](KeyboardPageTest& t) {
                EXPECT_EQ(t.Ctrl("Q"), "Actions: Guard");
                EXPECT_TRUE(t.Key("Q")->Down());
            } },
        { "left mouse-up", CTRL_Q,
            [](KeyboardPageTest& t) { t.Key("Q")->OnMouseUp(t.Key("Q"), mbLeft, 0, 2, 2); }, IDYES, "",
            [](KeyboardPageTest& t) { EXPECT_EQ(t.Plain("Q"), "Actions: Talk"); } },
        { "right click on an unbound key", CTRL_Q, [](KeyboardPageTest& t) { t.RightClick("X"); }, IDYES, "",
            [](KeyboardPageTest& t) { EXPECT_EQ(t.Plain("X"), ""); } },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        Open(Keymap(std::string(c.pszBindings) + "[Keymap Fixed]\r\nPause=Space\r\n"));
        SelectNode("Keyboard");
        // Drops whatever was recorded while the page opened, so that the boxes counted below come
        // from the steps alone.
        TakeBoxes();
        AnswerBoxes(c.nAnswer);
        c.steps(*this);
        const std::vector<VclRecordedBox> lBoxes = TakeBoxes();
        if (*c.pszQuestion == '\0')
            EXPECT_TRUE(lBoxes.empty());
        else {
            // An ASSERT leaves the test at once, so lBoxes[0] is not read when nothing was asked.
            // The price is that the remaining cases do not run after such a failure.
            ASSERT_EQ(lBoxes.size(), 1u);
            EXPECT_EQ(Str(lBoxes[0].sText), c.pszQuestion);
            EXPECT_EQ(Str(lBoxes[0].sCaption), CAPTION);
            EXPECT_EQ(lBoxes[0].nFlags, MB_YESNO | MB_ICONQUESTION);
        }
        c.check(*this);
    }
}

// Import: the chosen file's [Keymap] through [Import], without questions; cancelling changes
// nothing.
TEST_F(KeyboardPageTest, ImportTakesTheFilesBindings)
{
    for (const bool bCancel : { false, true }) {
        SCOPED_TRACE(bCancel ? "cancelled" : "chosen");
        Open();
        SelectNode("Keyboard");
        TakeBoxes();
        std::vector<VclFileDialogCall> lCalls;
        // The path is filled in even for a cancelled dialog, so only the return value may decide
        // whether the import runs. The hook refers to lCalls and bCancel, which live for one pass;
        // each pass installs its own hook before the click.
        SetVclFileDialogHook([&](const VclFileDialogCall& call, AnsiString* psPath) {
            lCalls.push_back(call);
            *psPath = (Folder / "import.ini").c_str();
            return !bCancel;
        });
        const std::vector<std::string> lBefore = AllBindings(Form);
        // The capture starts after Open and the page switch, so only lines written by the import
        // itself are counted.
        testing::internal::CaptureStderr();
        Form->bImport->Click();
        const std::string sErr = testing::internal::GetCapturedStderr();
        ASSERT_EQ(lCalls.size(), 1u);
        EXPECT_FALSE(lCalls[0].bSave);
        EXPECT_EQ(Str(lCalls[0].sFilter), "INI Files (*.ini)|*.ini");
        EXPECT_EQ(Str(lCalls[0].sFileName), "Keymap.ini");
        EXPECT_TRUE(TakeBoxes().empty());
        EXPECT_TRUE(Form->cbConfirmDeletions->Checked());
        EXPECT_TRUE(Form->cbConfirmKey->Checked());
        EXPECT_TRUE(Form->cbConfirmSpell->Checked());
        if (bCancel) {
            EXPECT_EQ(AllBindings(Form), lBefore);
            EXPECT_EQ(sErr, "");
            continue;
        }
        // The pressed keys lost their plain bindings; the import's keys got theirs.
        for (const char* pszKey : { "Q", "W", "I", "Z", "E" })
            EXPECT_EQ(Plain(pszKey), "") << pszKey;
        EXPECT_EQ(Plain("A"), "Actions: Guard");
        EXPECT_EQ(Ctrl("R"), "Miscellaneous: Rest");
        EXPECT_EQ(Plain("D"), "Wizard Spells: Ember Ward");
        EXPECT_EQ(Plain("B"), "Priest Spells: Ember Ward");
        EXPECT_EQ(Plain("F"), "Fixed: Pause");
        // The import ran in plain mode, so the Ctrl bindings loaded before it are still there,
        // next to the Ctrl-R it added.
        EXPECT_EQ(Ctrl("K"), "Page: Journal");
        EXPECT_EQ(Ctrl("E"), "Priest Spells: Ember Ward");
        // Space stays pressed although Pause is now shown on F too. The fixed key is not taken
        // away by the import, and the stored value checked below remains Space.
        EXPECT_EQ(PressedKeys(), (std::vector<std::string> { "A", "D", "F", "B", "Space" }));
        // The import's key that has no button: one line naming it.
        EXPECT_NE(sErr.find("[Keymap] ImpInventory=Home"), std::string::npos) << sErr;
        EXPECT_EQ(KeymapLines(sErr), 1);

        // Stored: the new keys; the Fixed list is never stored.
        Form->actSaveKeymapExecute(Form);
        EXPECT_EQ(KeymapValue("Keymap Actions", "Guard"), "A");
        EXPECT_EQ(KeymapValue("Keymap Miscellaneous", "Rest"), "Ctrl-R");
        EXPECT_EQ(KeymapValue("Keymap Wizard Spells", "SPWI101"), "D");
        // The priest's Ember Ward now sits on plain B and still on Ctrl-E. Only one key can be
        // stored for a function, and the plain one is written.
        EXPECT_EQ(KeymapValue("Keymap Priest Spells", "SPPR101"), "B");
        EXPECT_EQ(KeymapValue("Keymap Page", "Inventory"), "<none>");
        EXPECT_EQ(KeymapValue("Keymap Page", "Journal"), "Ctrl-K");
        EXPECT_EQ(KeymapValue("Keymap Fixed", "Pause"), "Space");
    }
}

// Storing: plain keys, Ctrl keys, unbound functions; the page shows the Ctrl mode again when it
// is left in it.
TEST_F(KeyboardPageTest, StoringWritesEachFunctionsKey)
{
    Open();
    SelectNode("Keyboard");
    // Needed for the right click on Q further down, which asks before it deletes. The two picks
    // ask nothing, since both functions and both keys are free.
    AnswerBoxes(IDYES);
    Key("T")->Click();
    Pick(Form->cbPage, "Map");
    Form->sbCtrlLeft->Click();
    Key("X")->Click();
    Pick(Form->cbActions, "Talk");
    // Leaving the page in Ctrl mode and coming back.
    SelectNode("Difficulty");
    SelectNode("Keyboard");
    EXPECT_TRUE(Form->sbCtrlLeft->Down());
    EXPECT_TRUE(Form->sbCtrlRight->Down());
    EXPECT_EQ(PressedKeys(), (std::vector<std::string> { "E", "K", "X", "Space" }));
    EXPECT_EQ(Str(Key("X")->Hint()), "Actions: Talk");
    // Back to plain mode before the right click: Guard is on plain Q, and in Ctrl mode Q holds
    // nothing to delete.
    Form->sbCtrlLeft->Click();
    RightClick("Q");
    SelectNode("Difficulty");

    EXPECT_EQ(KeymapValue("Keymap Page", "MapPage"), "T");
    EXPECT_EQ(KeymapValue("Keymap Page", "Journal"), "Ctrl-K");
    EXPECT_EQ(KeymapValue("Keymap Actions", "Talk"), "Ctrl-X");
    EXPECT_EQ(KeymapValue("Keymap Actions", "Guard"), "<none>");
    // "Rest" is also the text of a line that names no function: the function's own line is found.
    EXPECT_EQ(KeymapValue("Keymap Miscellaneous", "Rest"), "W");
    EXPECT_EQ(KeymapValue("Keymap Miscellaneous", "TipOfTheDay"), "<none>");
    EXPECT_EQ(KeymapValue("Keymap Wizard Spells", "SPWI101"), "E");
    EXPECT_EQ(KeymapValue("Keymap Priest Spells", "SPPR101"), "Ctrl-E");
    EXPECT_EQ(KeymapValue("Keymap Fixed", "Pause"), "Space");

    Form->bApplyClick(Form);
    const std::string sFile = Folder.ReadFile("keymap.ini");
    // The line breaks on both sides make each search match a whole line, so "Rest=W" cannot be
    // found inside a longer name or value.
    for (const char* pszLine : { "\r\nMapPage=T\r\n", "\r\nTalk=Ctrl-X\r\n", "\r\nGuard=\r\n",
             "\r\nJournal=Ctrl-K\r\n", "\r\nRest=W\r\n", "\r\nPause=Space\r\n" })
        EXPECT_NE(sFile.find(pszLine), std::string::npos) << pszLine << sFile;
}

// Lines the page cannot show: skipped with one line on standard error each, and written back
// as they stood.
TEST_F(KeyboardPageTest, BindingsWithoutAKeyButtonAreKept)
{
    std::vector<std::string> lEighty = KeyNames();
    // The 72 key names and Extra73 to Extra80 make 80 names. Extra75 is therefore a name the
    // section does list, but one past the last of the 72 buttons.
    for (int i = 73; i <= 80; ++i)
        lEighty.push_back("Extra" + std::to_string(i));
    struct Case {
        const char* pszName;
        std::string sKeymap;
        std::vector<std::string> lReported; // "[section] function=key"
    };
    // The prefix is matched with its case, so "CTRL-Q" is reported although "q" alone would bind.
    // "Ctrl-" with nothing after it is reported too. Talk=T is valid and must not be, nor are
    // empty values such as "MapPage=" in the second case.
    const Case aCases[] = {
        { "keys that are no key names",
            KeyboardSection()
                + "[Keymap Page]\r\nInventory=Home\r\nJournal=Ctrl-\r\nMapPage=Esc\r\n"
                  "[Keymap Actions]\r\nGuard=CTRL-Q\r\nTalk=T\r\n",
            { "[Keymap Page] Inventory=Home", "[Keymap Page] Journal=Ctrl-", "[Keymap Page] MapPage=Esc",
                "[Keymap Actions] Guard=CTRL-Q" } },
        { "no [Keyboard]",
            "[Keymap Page]\r\nInventory=I\r\nJournal=Ctrl-K\r\nMapPage=\r\n"
            "[Keymap Actions]\r\nGuard=Q\r\nTalk=\r\n[Keymap Miscellaneous]\r\nRest=W\r\n"
            "[Keymap Wizard Spells]\r\nSPWI101=Ctrl-E\r\n[Keymap Fixed]\r\nPause=Space\r\n",
            { "[Keymap Page] Inventory=I", "[Keymap Page] Journal=Ctrl-K", "[Keymap Actions] Guard=Q",
                "[Keymap Miscellaneous] Rest=W", "[Keymap Wizard Spells] SPWI101=Ctrl-E",
                "[Keymap Fixed] Pause=Space" } },
        { "a binding on name 75 of 80",
            KeyboardSection(lEighty) + "[Keymap Miscellaneous]\r\nRest=Extra75\r\n",
            { "[Keymap Miscellaneous] Rest=Extra75" } },
    };
    for (const bool bKeymapOnly : { true, false }) {
        for (const Case& c : aCases) {
            SCOPED_TRACE(std::string(c.pszName) + (bKeymapOnly ? ", key-map only" : ", full"));
            testing::internal::CaptureStderr();
            Open(c.sKeymap,
                bKeymapOnly ? std::vector<std::string> { "-keymap" } : std::vector<std::string> {});
            // Going to the other page and back loads the bindings again. The checks below still
            // expect one line for each, so a reload must not repeat the report.
            if (!bKeymapOnly) {
                SelectNode("Keyboard");
                SelectNode("Function List");
                SelectNode("Keyboard");
            }
            const std::string sErr = testing::internal::GetCapturedStderr();
            for (const std::string& s : c.lReported) {
                const size_t nAt = sErr.find(s);
                EXPECT_NE(nAt, std::string::npos) << s << "\n" << sErr;
                // Searches on from just behind the first hit, so a second report fails. If the
                // text was not found at all, npos + 1 wraps to 0 and this check passes, leaving
                // the one above as the only failure.
                EXPECT_EQ(sErr.find(s, nAt + 1), std::string::npos) << s << "\n" << sErr;
            }
            EXPECT_EQ(KeymapLines(sErr), static_cast<int>(c.lReported.size())) << sErr;
            for (const TSpeedButton* pKey : Form->KeyButtons) {
                EXPECT_EQ(Str(pKey->Hint()).find("Inventory"), std::string::npos);
                EXPECT_EQ(Str(pKey->Hint()).find("Guard"), std::string::npos);
                EXPECT_EQ(Str(pKey->Hint()).find("Rest"), std::string::npos);
            }
            Form->bApplyClick(Form);
            EXPECT_TRUE(TakeBoxes().empty());
            // The file has to come back byte for byte: a value without a button may not turn into
            // an empty one merely because the page holds no binding for it.
            EXPECT_EQ(Folder.ReadFile("keymap.ini"), c.sKeymap);
        }
    }
}

// [Keyboard] sections of any size and names of any length, values ending in "Ctrl-": every
// operation of the page runs without an index outside a list.
TEST_F(KeyboardPageTest, AnyKeyboardSectionIsSafe)
{
    const std::string sBindings = "[Keymap Page]\r\nInventory=Ctrl-\r\nJournal=Ctrl-K\r\nMapPage=K\r\n"
                                  "[Keymap Actions]\r\nGuard=Q\r\nTalk=Extra400\r\n"
                                  "[Keymap Fixed]\r\nPause=\r\n";
    std::vector<std::string> lKeymaps;
    // No section, a single name, one for each button, and far more names than buttons. Extra400 in
    // the bindings and Extra450 in the import are listed only at 500, where the names run to
    // Extra499; in the smaller sections they are unknown.
    for (const int nCount : { 0, 1, 72, 500 }) {
        std::vector<std::string> lNames;
        for (int k = 0; k < nCount; ++k)
            lNames.push_back(k < 72 ? KeyNames()[static_cast<size_t>(k)] : "Extra" + std::to_string(k));
        lKeymaps.push_back((nCount > 0 ? KeyboardSection(lNames) : std::string()) + sBindings);
    }
    // Names of no, one and two characters: no key name at all.
    lKeymaps.push_back("[Keyboard]\r\nQ=0\r\n<>=0\r\n<K=0\r\nx=\r\n<Q>=0\r\n" + sBindings);
    Folder.WriteFile("import.ini", "[Keymap]\r\nImpGuard=Ctrl-\r\nImpRest=Ctrl-K\r\nImpPause=Extra450\r\n");

    for (const std::string& sKeymap : lKeymaps) {
        // The first 60 characters are enough to tell the cases apart; the whole text would put 500
        // names into a failure message.
        SCOPED_TRACE(sKeymap.substr(0, 60));
        testing::internal::CaptureStderr();
        Open(sKeymap);
        SelectNode("Keyboard");
        // Yes to every question lets the reassignments and deletions really run instead of
        // stopping at the box.
        AnswerBoxes(IDYES);
        for (const bool bCtrl : { false, true }) {
            // The click toggles the mode, so it is made only in the second pass; the first then
            // covers plain mode and the second Ctrl mode.
            if (bCtrl)
                Form->sbCtrlLeft->Click();
            for (TSpeedButton* pKey : Form->KeyButtons) {
                // An event without a handler cannot be called, so it is tested first, here and for
                // OnMouseUp.
                if (pKey->OnMouseMove)
                    pKey->OnMouseMove(pKey, 0, 1, 1);
                pKey->Click();
                // Every function of every group is picked for each key, hidden lists included, so
                // bindings keep moving from key to key and each pick may have to replace both an
                // old key and an old function.
                for (TComboBox* pCombo : Form->GroupCombos) {
                    for (int i = 0; i < pCombo->Items()->Count(); ++i)
                        pCombo->Choose(i);
                }
                pKey->Click();
                if (pKey->OnMouseUp)
                    pKey->OnMouseUp(pKey, mbRight, 0, 1, 1);
            }
            for (TRadioButton* pRadio : Form->GroupRadios)
                pRadio->Click();
        }
        SetVclFileDialogHook([&](const VclFileDialogCall&, AnsiString* psPath) {
            *psPath = (Folder / "import.ini").c_str();
            return true;
        });
        Form->bImport->Click();
        SelectNode("Function List");
        SelectNode("Keyboard");
        Form->bApplyClick(Form);
        // The text is thrown away, but the call is needed: GoogleTest allows one capture of
        // standard error at a time, and the next pass starts another. Nothing is compared in this
        // test beyond its running to the end.
        testing::internal::GetCapturedStderr();
        TakeBoxes();
    }
}

// Thousands of functions in a group: every one listed, bound, stored and shown on the Function
// List page.
TEST_F(KeyboardPageTest, ManyFunctionsComeThrough)
{
    const int nCount = 1000;
    std::string sLanguage = Language();
    std::string sSection = "[Keymap Actions]\r\n";
    for (int i = 0; i < nCount; ++i) {
        const std::string sName = "Act" + std::to_string(i);
        // Each function gets a text, since one without a text would not be listed. Act7 becomes
        // "Action 7" and is the only one that starts with a key.
        sLanguage += sName + "=Action " + std::to_string(i) + "\r\n";
        sSection += sName + "=" + (i == 7 ? "Q" : "") + "\r\n";
    }
    Folder.WriteFile("language.txt", sLanguage);
    Open(Keymap(sSection));
    SelectNode("Keyboard");
    EXPECT_EQ(Form->cbActions->Items()->Count(), nCount);
    EXPECT_EQ(Plain("Q"), "Actions: Action 7");
    Key("W")->Click();
    Pick(Form->cbActions, "Action 999");
    // Leaving the Keyboard page is what stores the pick, so the values are read only after this
    // switch.
    SelectNode("Function List");
    EXPECT_EQ(KeymapValue("Keymap Actions", "Act999"), "W");
    EXPECT_EQ(KeymapValue("Keymap Actions", "Act7"), "Q");
    Form->rbActions2->Click();
    // The header takes row 0, so 1000 functions need 1001 rows and the last one is row 1000.
    // "Action 999" comes last both in the section and when sorted by text, so its key W is
    // expected there.
    EXPECT_EQ(Form->sgFunctionMap->RowCount(), nCount + 1);
    EXPECT_EQ(Str(Form->sgFunctionMap->Cells(1, nCount)), "W");
}
