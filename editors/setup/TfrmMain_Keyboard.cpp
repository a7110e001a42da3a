// The Keyboard page: the key-map editor. An on-screen keyboard of 72 key buttons and two Ctrl
// buttons shows the bindings of the plain or the Ctrl mode; a function picked from one of six
// group lists is bound to the selected letter key, a right click deletes a key's binding, and
// "Import ..." takes the bindings of another key map.
//
// Bindings are kept as texts "group label: function text" in PlainAssignments and
// CtrlAssignments, one entry per key name of [Keyboard]. A binding whose key has no button (a key
// that is not a key name, "Ctrl-" with nothing after it, a name past the 72 buttons) is not
// shown; its line stays as it stands when the page is stored.
#include "TfrmMain.h"

#include <algorithm>
#include <cstdio>

namespace {

// BuildKeyboardPage tests the kind for kkLetter alone: a letter gets the binding, hover and
// right-click handlers, and both other kinds get actDisabledButtonExecute. Which keys are held
// down as reserved comes from RESERVED_ORDER, so a change of kind here needs the matching change
// there.
enum TKeyKind { kkReserved, kkLetter, kkDisplay };

// One key of the on-screen keyboard, in the order of the key names of [Keyboard]. Places are in
// quarters of a key's width: x from the keyboard's left edge, w the width.
struct TKeyButtonSpec {
    const char* pszName;
    // The first caption only; actSetUpKeyboardExecute replaces it with the key name found at the
    // same position in [Keyboard].
    const char* pszCaption;
    TKeyKind nKind;
    int nRow;
    int nX;
    int nW;
};

// A row's position is its identity. The same index addresses KeyButtons, KeyNames and both
// assignment lists, and RESERVED_ORDER refers to it by number, so inserting or moving a row shifts
// the bindings of every key after it. As an example of the geometry, sbQ at row 2, x 6, width 4
// lands at left 8 + 6 * 8 = 56, top 80, and is 4 * 8 - 3 = 29 pixels wide.
const TKeyButtonSpec KEY_BUTTONS[72] = {
    { "sbEsc", "Esc", kkReserved, 0, 0, 4 },
    { "sbF1", "F1", kkReserved, 0, 8, 4 },
    { "sbF2", "F2", kkReserved, 0, 12, 4 },
    { "sbF3", "F3", kkReserved, 0, 16, 4 },
    { "sbF4", "F4", kkReserved, 0, 20, 4 },
    { "sbF5", "F5", kkReserved, 0, 26, 4 },
    { "sbF6", "F6", kkReserved, 0, 30, 4 },
    { "sbF7", "F7", kkReserved, 0, 34, 4 },
    { "sbF8", "F8", kkReserved, 0, 38, 4 },
    { "sbF9", "F9", kkReserved, 0, 44, 4 },
    { "sbF10", "F10", kkReserved, 0, 48, 4 },
    { "sbF11", "F11", kkReserved, 0, 52, 4 },
    { "sbF12", "F12", kkReserved, 0, 56, 4 },
    { "sbTilde", "~", kkDisplay, 1, 0, 4 },
    { "sb1", "1", kkReserved, 1, 4, 4 },
    { "sb2", "2", kkReserved, 1, 8, 4 },
    { "sb3", "3", kkReserved, 1, 12, 4 },
    { "sb4", "4", kkReserved, 1, 16, 4 },
    { "sb5", "5", kkReserved, 1, 20, 4 },
    { "sb6", "6", kkReserved, 1, 24, 4 },
    { "sb7", "7", kkReserved, 1, 28, 4 },
    { "sb8", "8", kkReserved, 1, 32, 4 },
    { "sb9", "9", kkReserved, 1, 36, 4 },
    { "sb0", "0", kkReserved, 1, 40, 4 },
    { "sbDash", "-", kkReserved, 1, 44, 4 },
    { "sbEquals", "=", kkReserved, 1, 48, 4 },
    { "sbBackspace", "Back", kkReserved, 1, 52, 8 },
    { "sbTab", "Tab", kkReserved, 2, 0, 6 },
    { "sbQ", "Q", kkLetter, 2, 6, 4 },
    { "sbW", "W", kkLetter, 2, 10, 4 },
    { "sbE", "E", kkLetter, 2, 14, 4 },
    { "sbR", "R", kkLetter, 2, 18, 4 },
    { "sbT", "T", kkLetter, 2, 22, 4 },
    { "sbY", "Y", kkLetter, 2, 26, 4 },
    { "sbU", "U", kkLetter, 2, 30, 4 },
    { "sbI", "I", kkLetter, 2, 34, 4 },
    { "sbO", "O", kkLetter, 2, 38, 4 },
    { "sbP", "P", kkLetter, 2, 42, 4 },
    { "sbOpenBrace", "[", kkReserved, 2, 46, 4 },
    { "sbCloseBrace", "]", kkReserved, 2, 50, 4 },
    { "sbBackslash", "\\", kkDisplay, 2, 54, 6 },
    { "sbCapsLock", "Caps", kkDisplay, 3, 0, 7 },
    { "sbA", "A", kkLetter, 3, 7, 4 },
    { "sbS", "S", kkLetter, 3, 11, 4 },
    { "sbD", "D", kkLetter, 3, 15, 4 },
    { "sbF", "F", kkLetter, 3, 19, 4 },
    { "sbG", "G", kkLetter, 3, 23, 4 },
    { "sbH", "H", kkLetter, 3, 27, 4 },
    { "sbJ", "J", kkLetter, 3, 31, 4 },
    { "sbK", "K", kkLetter, 3, 35, 4 },
    { "sbL", "L", kkLetter, 3, 39, 4 },
    { "sbSemicolon", ";", kkDisplay, 3, 43, 4 },
    { "sbApostrophe", "'", kkDisplay, 3, 47, 4 },
    { "sbEnter", "Enter", kkDisplay, 3, 51, 9 },
    { "sbShiftLeft", "Shift", kkDisplay, 4, 0, 9 },
    { "sbZ", "Z", kkLetter, 4, 9, 4 },
    { "sbX", "X", kkLetter, 4, 13, 4 },
    { "sbC", "C", kkLetter, 4, 17, 4 },
    { "sbV", "V", kkLetter, 4, 21, 4 },
    { "sbB", "B", kkLetter, 4, 25, 4 },
    { "sbN", "N", kkLetter, 4, 29, 4 },
    { "sbM", "M", kkLetter, 4, 33, 4 },
    { "sbComma", ",", kkDisplay, 4, 37, 4 },
    { "sbPeriod", ".", kkDisplay, 4, 41, 4 },
    { "sbForwardSlash", "/", kkDisplay, 4, 45, 4 },
    { "sbShiftRight", "Shift", kkDisplay, 4, 49, 11 },
    { "sbWindowLeft", "Win", kkReserved, 5, 6, 5 },
    { "sbAltLeft", "Alt", kkReserved, 5, 11, 5 },
    { "sbSpace", "", kkReserved, 5, 16, 24 },
    { "sbAltRight", "Alt", kkReserved, 5, 40, 5 },
    { "sbWindowRight", "Win", kkReserved, 5, 45, 5 },
    { "sbMenu", "Menu", kkReserved, 5, 50, 4 },
};

// The reserved keys in the order of ReservedButtons (indexes into KEY_BUTTONS).
const int RESERVED_ORDER[35] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18, 19, 20, 21, 22,
    23, 24, 25, 26, 27, 38, 39, 68, 66, 67, 70, 69, 71 };

// The six group radios and seven lists.
struct TGroupSpec {
    // Null for the last group, which has no radio; the loop that creates the radios stops at six
    // and so does not read it.
    const char* pszRadio;
    const char* pszCombo;
    // Besides being the caption, the label becomes the list's Hint and so the prefix of every
    // binding text of the group. It must not contain a colon, because GroupPart and FunctionPart
    // cut the text at the first one.
    const char* pszLabel;
};
// The order must match aRadios and aCombos in BuildKeyboardPage and GroupRadios and GroupCombos in
// actSetUpKeyboardExecute, since one group number indexes them all. Number 6 is tested literally
// as the Fixed group, so it has to stay last.
const TGroupSpec GROUPS[7] = {
    { "rbPage", "cbPage", "Page" },
    { "rbActions", "cbActions", "Actions" },
    { "rbMiscellaneous", "cbMiscellaneous", "Miscellaneous" },
    { "rbQuickSlots", "cbQuickSlots", "Quick Slots" },
    { "rbWizardSpells", "cbWizardSpells", "Wizard Spells" },
    { "rbPriestSpells", "cbPriestSpells", "Priest Spells" },
    { nullptr, "cbFixed", "Fixed" },
};

// The keyboard's pixel grid: a key is KEY_UNIT pixels wide including its gap, rows KEY_ROW apart,
// the function-key row set off from the others.
constexpr int KEY_QUARTER = 8;
// Subtracted from the width of each button, whatever its size, so neighbours that touch in the
// table are drawn 3 pixels apart.
constexpr int KEY_GAP = 3;
constexpr int KEY_ROW = 32;
// With rows 32 pixels apart this leaves the same 3 pixels between rows as KEY_GAP leaves between
// keys.
constexpr int KEY_HEIGHT = 29;
constexpr int KEYBOARD_LEFT = 8;
constexpr int KEYBOARD_TOP = 8;

// The rows below the function keys are pushed down by 8 more pixels: row 0 starts at 8, row 1 at 8
// + 32 + 8 = 48 and row 5 at 8 + 160 + 8 = 176.
int KeyTop(int nRow)
{
    return KEYBOARD_TOP + nRow * KEY_ROW + (nRow > 0 ? 8 : 0);
}

// The function part of a binding text "group: function": what follows the first colon and the
// blank after it.
AnsiString FunctionPart(const AnsiString& sBinding)
{
    const int nColon = sBinding.Find(':');
    if (nColon < 0)
        return AnsiString();
    // Skips the colon and one blank: in "Page: Map" the colon is at 4 and the function starts at
    // 6. Further colons stay in the result, so a function text may contain them.
    return sBinding.Mid(nColon + 2);
}

// The group part of a binding text: what precedes the first colon (the whole text without one).
AnsiString GroupPart(const AnsiString& sBinding)
{
    const int nColon = sBinding.Find(':');
    return nColon < 0 ? sBinding : sBinding.Left(nColon);
}

// AllowAllUp has to be set first. Each key is alone in its group, and a speed button that is down
// refuses to come up while its group does not allow all buttons up.
void ReleaseButton(TSpeedButton* pButton)
{
    pButton->SetAllowAllUp(true);
    pButton->SetDown(false);
}

// The reverse of ReleaseButton: once the button is down, forbidding "all up" keeps a mouse click
// from raising it. Code that wants it up again must set AllowAllUp before Down.
void HoldButton(TSpeedButton* pButton)
{
    pButton->SetDown(true);
    pButton->SetAllowAllUp(false);
}

} // namespace

// Creates the controls and connects their events, but leaves the lists empty and the keys unbound.
// actSetUpKeyboardExecute must run next, then actLoadKeymapExecute; until the set-up has filled
// GroupCombos and the assignment lists, load, save and import return at their first check.
void TfrmMain::BuildKeyboardPage()
{
    const TMouseMoveEvent showInfo
        = [this](TObject* s, TShiftState sh, int x, int y) { ControlShowInfo(s, sh, x, y); };

    sbKeyboard = new TScrollBox(this);
    sbKeyboard->SetName("sbKeyboard");
    sbKeyboard->SetParent(tsKeyboard);
    sbKeyboard->SetAlign(alClient);
    sbKeyboard->SetBorderStyle(0);
    sbKeyboard->OnMouseMove = showInfo;

    pKeyboard = new TPanel(this);
    pKeyboard->SetName("pKeyboard");
    pKeyboard->SetParent(sbKeyboard);
    pKeyboard->SetBounds(0, 0, 500, 396);
    pKeyboard->SetBevelOuter(bvNone);
    pKeyboard->OnMouseMove = showInfo;
    sbKeyboard->OnResize = [this](TObject*) { CentreIn(sbKeyboard, pKeyboard); };

    // The buttons are appended in table order, which makes the position in KeyButtons equal to the
    // index in KEY_BUTTONS.
    KeyButtons.clear();
    for (int k = 0; k < 72; ++k) {
        const TKeyButtonSpec& spec = KEY_BUTTONS[k];
        TSpeedButton* pButton = new TSpeedButton(this);
        pButton->SetName(spec.pszName);
        pButton->SetParent(pKeyboard);
        pButton->SetBounds(KEYBOARD_LEFT + spec.nX * KEY_QUARTER, KeyTop(spec.nRow),
            spec.nW * KEY_QUARTER - KEY_GAP, KEY_HEIGHT);
        pButton->SetCaption(spec.pszCaption);
        // A group of its own for each key, 1 to 72: a speed button without a group cannot stay
        // down, and two keys sharing one would release each other.
        pButton->SetGroupIndex(k + 1);
        pButton->SetAllowAllUp(true);
        pButton->ShowHint = true;
        if (spec.nKind == kkLetter) {
            pButton->OnClick = [this](TObject* s) { actMapButtonExecute(s); };
            // Letter keys record their pressed state on hover instead of showing info;
            // actMapButtonExecute needs the state from before the click.
            pButton->OnMouseMove
                = [this](TObject* s, TShiftState sh, int x, int y) { sbDummyMouseMove(s, sh, x, y); };
            pButton->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
                sbDummyMouseUp(s, b, sh, x, y);
            };
        } else
            pButton->OnClick = [this](TObject* s) { actDisabledButtonExecute(s); };
        KeyButtons.push_back(pButton);
    }

    sbCtrlLeft = new TSpeedButton(this);
    sbCtrlLeft->SetName("sbCtrlLeft");
    sbCtrlLeft->SetParent(pKeyboard);
    // The two Ctrl buttons fill the ends of the bottom row, quarters 0 to 6 before the left Win
    // key and 54 to 60 after Menu. They are kept out of KeyButtons, so they have no key index and
    // cannot hold a binding.
    sbCtrlLeft->SetBounds(KEYBOARD_LEFT, KeyTop(5), 6 * KEY_QUARTER - KEY_GAP, KEY_HEIGHT);
    sbCtrlRight = new TSpeedButton(this);
    sbCtrlRight->SetName("sbCtrlRight");
    sbCtrlRight->SetParent(pKeyboard);
    sbCtrlRight->SetBounds(
        KEYBOARD_LEFT + 54 * KEY_QUARTER, KeyTop(5), 6 * KEY_QUARTER - KEY_GAP, KEY_HEIGHT);
    // Continues after the 72 groups of the keys, giving the Ctrl buttons 73 and 74. They are
    // therefore independent as controls, and actCtrlClickExecute keeps them in step.
    int nCtrlGroup = 73;
    for (TSpeedButton* pCtrl : { sbCtrlLeft, sbCtrlRight }) {
        pCtrl->SetCaption("Ctrl");
        pCtrl->SetGroupIndex(nCtrlGroup++);
        pCtrl->SetAllowAllUp(true);
        pCtrl->ShowHint = true;
        pCtrl->OnClick = [this](TObject* s) { actCtrlClickExecute(s); };
    }

    // The group radios in two rows of three, the lists in one place below them.
    const int nGroupsTop = KeyTop(5) + KEY_HEIGHT + 14;
    TRadioButton** const aRadios[6]
        = { &rbPage, &rbActions, &rbMiscellaneous, &rbQuickSlots, &rbWizardSpells, &rbPriestSpells };
    TComboBox** const aCombos[7] = { &cbPage, &cbActions, &cbMiscellaneous, &cbQuickSlots, &cbWizardSpells,
        &cbPriestSpells, &cbFixed };
    for (int g = 0; g < 6; ++g) {
        TRadioButton* pRadio = new TRadioButton(this);
        pRadio->SetName(GROUPS[g].pszRadio);
        pRadio->SetParent(pKeyboard);
        // Three radios to a row: g = 4 gives column 1 and row 1, thus x = 8 + 124 = 132 and 22
        // pixels below the first row.
        pRadio->SetBounds(KEYBOARD_LEFT + (g % 3) * 124, nGroupsTop + (g / 3) * 22, 120, 20);
        pRadio->SetCaption(GROUPS[g].pszLabel);
        // The Tag is the index into GroupCombos that actHotKeyGroupsExecute uses to find the list
        // to show.
        pRadio->Tag = g;
        pRadio->OnClick = [this](TObject* s) { actHotKeyGroupsExecute(s); };
        *aRadios[g] = pRadio;
    }
    const int nListTop = nGroupsTop + 50;
    for (int g = 0; g < 7; ++g) {
        TComboBox* pCombo = new TComboBox(this);
        pCombo->SetName(GROUPS[g].pszCombo);
        pCombo->SetParent(pKeyboard);
        // All seven lists occupy the same rectangle, so no more than one may be visible at a time;
        // ActiveGroupCombo remembers which one that is.
        pCombo->SetBounds(KEYBOARD_LEFT, nListTop, 364, 21);
        pCombo->Style = csDropDownList;
        pCombo->SetSorted(g != 6);
        // The Hint is working data, not just a tooltip. Loading, saving, importing and binding all
        // build "label: function" from it, and actMapButtonExecute compares it with the group part
        // of a key's binding. Changing it at run time would break those matches.
        pCombo->SetHint(GROUPS[g].pszLabel);
        pCombo->Tag = g;
        pCombo->SetVisible(false);
        // The Fixed list gets no change handler, so nothing can be bound from it; it serves to
        // name the Fixed functions.
        if (g < 6)
            pCombo->OnChange = [this](TObject* s) { actConfigureHotKeysExecute(s); };
        *aCombos[g] = pCombo;
    }
    cbPage->SetVisible(true);
    ActiveGroupCombo = cbPage;

    bImport = new TButton(this);
    bImport->SetName("bImport");
    bImport->SetParent(pKeyboard);
    bImport->SetBounds(KEYBOARD_LEFT + 380, nListTop - 2, 100, 25);
    bImport->SetCaption("Import ...");
    bImport->OnClick = [this](TObject* s) { bImportClick(s); };

    const int nChecksTop = nListTop + 32;
    // Pairs each member pointer with its texts so that one loop can create the boxes and store
    // them in the form.
    struct {
        TCheckBox** pp;
        const char* pszName;
        const char* pszCaption;
    } const aChecks[3] = {
        { &cbConfirmDeletions, "cbConfirmDeletions", "Confirm Hot Key Delete" },
        { &cbConfirmKey, "cbConfirmKey", "Confirm Hot Key -> Spell Changes" },
        { &cbConfirmSpell, "cbConfirmSpell", "Confirm Spell -> Hot Key Changes" },
    };
    for (int i = 0; i < 3; ++i) {
        TCheckBox* pCheck = new TCheckBox(this);
        pCheck->SetName(aChecks[i].pszName);
        pCheck->SetParent(pKeyboard);
        pCheck->SetBounds(KEYBOARD_LEFT, nChecksTop + i * 22, 300, 20);
        pCheck->SetCaption(aChecks[i].pszCaption);
        // Every question is asked until the user unticks its box.
        pCheck->SetChecked(true);
        *aChecks[i].pp = pCheck;
    }

    lDelete = new TLabel(this);
    lDelete->SetName("lDelete");
    lDelete->SetParent(pKeyboard);
    lDelete->SetBounds(KEYBOARD_LEFT, nChecksTop + 3 * 22 + 6, 480, 14);
    lDelete->SetCaption("  Right Click on a button to Delete its Hot Key Assignment  ");

    openImport = new TOpenDialog(this);
    openImport->SetName("openImport");
    openImport->Options = ofFileMustExist | ofHideReadOnly | ofEnableSizing;

    AddAction("actSetUpKeyboard", [this](TObject* s) { actSetUpKeyboardExecute(s); });
    AddAction("actLoadKeymap", [this](TObject* s) { actLoadKeymapExecute(s); });
    AddAction("actSaveKeymap", [this](TObject* s) { actSaveKeymapExecute(s); });
    AddAction("actSetButtons", [this](TObject* s) { actSetButtonsExecute(s); });
    AddAction("actDisableButtons", [this](TObject* s) { actDisableButtonsExecute(s); });
    AddAction("actMapButton", [this](TObject* s) { actMapButtonExecute(s); });
    AddAction("actDisabledButton", [this](TObject* s) { actDisabledButtonExecute(s); });
    AddAction("actCtrlClick", [this](TObject* s) { actCtrlClickExecute(s); });
    AddAction("actHotKeyGroups", [this](TObject* s) { actHotKeyGroupsExecute(s); });
    AddAction("actConfigureHotKeys", [this](TObject* s) { actConfigureHotKeysExecute(s); });
}

// ---- helpers ------------------------------------------------------------------------------------

AnsiString TfrmMain::KeyNameAt(int nIndex) const
{
    // An empty result stands both for an index out of range and for a position whose name is
    // unusable; callers treat the two alike, as a key that cannot be stored.
    if (!KeyNames || nIndex < 0 || nIndex >= KeyNames->Count())
        return AnsiString();
    return KeyNames->Strings(nIndex);
}

// Reads a missing list or an index out of range as "not bound", so callers need no check of their
// own.
AnsiString TfrmMain::AssignmentAt(const TStringList* pList, int nIndex)
{
    if (pList == nullptr || nIndex < 0 || nIndex >= pList->Count())
        return AnsiString();
    return pList->Strings(nIndex);
}

// Overwrites an existing entry and never lengthens the list, because the list must keep exactly
// one entry per key name. A write outside that range is dropped.
void TfrmMain::SetAssignment(TStringList* pList, int nIndex, const AnsiString& sText)
{
    if (pList == nullptr || nIndex < 0 || nIndex >= pList->Count())
        return;
    pList->SetString(nIndex, sText);
}

// Null for an index without a button, which happens when [Keyboard] has more names than there are
// buttons; callers must test the result.
TSpeedButton* TfrmMain::KeyButtonAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= static_cast<int>(KeyButtons.size()))
        return nullptr;
    return KeyButtons[static_cast<size_t>(nIndex)];
}

// Compares pointers, so a null button, such as the result of a failed cast, and the Ctrl buttons
// both give -1.
int TfrmMain::KeyIndexOfButton(const TSpeedButton* pButton) const
{
    for (size_t k = 0; k < KeyButtons.size(); ++k) {
        if (KeyButtons[k] == pButton)
            return static_cast<int>(k);
    }
    return -1;
}

// Answers from ReservedButtons, which is empty until the set-up has filled it; asked earlier, it
// would call every key free.
bool TfrmMain::IsReservedButton(const TSpeedButton* pButton) const
{
    for (const TSpeedButton* p : ReservedButtons) {
        if (p == pButton)
            return true;
    }
    return false;
}

int TfrmMain::KeyIndexOfBinding(const AnsiString& sKey, bool* pbCtrl) const
{
    *pbCtrl = sKey.Find("Ctrl-") >= 0;
    // Takes the one character after the five of the prefix: "Ctrl-A" gives "A" with *pbCtrl set,
    // and "Ctrl-" gives an empty name and so -1. Without the prefix the whole text is the key
    // name. *pbCtrl is written in every case, also when the result is -1.
    const AnsiString sName = *pbCtrl ? sKey.Mid(5, 1) : sKey;
    if (sName.IsEmpty() || !KeyNames)
        return -1;
    // The position among the key names is the index of the binding. It is checked against the
    // buttons and both lists below, so a caller may use a result of 0 or more on any of them
    // directly.
    const int k = KeyNames->IndexOf(sName);
    // Esc (index 0) never holds a binding: the page could not store one there.
    if (k <= 0 || k >= static_cast<int>(KeyButtons.size()) || k >= PlainAssignments->Count()
        || k >= CtrlAssignments->Count())
        return -1;
    return k;
}

void TfrmMain::NoteUnplacedBinding(
    const AnsiString& sWhere, const AnsiString& sSection, const AnsiString& sFunction, const AnsiString& sKey)
{
    // The list is created on first use and not emptied afterwards, so loading the same key map
    // again does not repeat its messages.
    if (!ReportedUnplaced)
        ReportedUnplaced = std::make_unique<TStringList>();
    AnsiString sLine
        = sWhere + ": [" + sSection + "] " + sFunction + "=" + sKey + ": no key button for this key; skipped";
    if (ReportedUnplaced->IndexOf(sLine) >= 0)
        return;
    // The whole line is the key for duplicates: the same function and key from another file is
    // reported separately.
    ReportedUnplaced->Add(sLine);
    std::fprintf(stderr, "%s\n", static_cast<const char*>(sLine));
}

// ---- set-up, load, show, store ------------------------------------------------------------------

void TfrmMain::actSetUpKeyboardExecute(TObject* Sender)
{
    (void)Sender;
    // The lists are created once and only emptied when the set-up runs again. CurrentAssignments
    // is a plain pointer into one of them and would dangle if they were replaced without resetting
    // it.
    if (!KeyNames)
        KeyNames = std::make_unique<TStringList>();
    if (!PlainAssignments)
        PlainAssignments = std::make_unique<TStringList>();
    if (!CtrlAssignments)
        CtrlAssignments = std::make_unique<TStringList>();
    if (!UnplacedFunctions)
        UnplacedFunctions = std::make_unique<TStringList>();
    if (!KeymapIni) {
        KeymapPath = Options->KeymapPath();
        KeymapIni = std::make_unique<TIniFile>(KeymapPath);
    }

    // 1. The button and group lists.
    GroupRadios = { rbPage, rbActions, rbMiscellaneous, rbQuickSlots, rbWizardSpells, rbPriestSpells };
    GroupCombos
        = { cbPage, cbActions, cbMiscellaneous, cbQuickSlots, cbWizardSpells, cbPriestSpells, cbFixed };
    // Emptied first so that a repeated set-up does not enter the buttons twice.
    ReservedButtons.clear();
    for (int k : RESERVED_ORDER)
        ReservedButtons.push_back(KeyButtons[static_cast<size_t>(k)]);
    // Has to follow the filling of ReservedButtons, on which IsReservedButton relies. What remains
    // are the letters and the display-only keys.
    AssignableButtons.clear();
    for (TSpeedButton* pButton : KeyButtons) {
        if (!IsReservedButton(pButton))
            AssignableButtons.push_back(pButton);
    }

    // 2. The lists' items (put into each list in one change).
    for (int g = 0; g < 7; ++g) {
        // Collected in a local list and assigned as a whole, so the combo box does not change once
        // per item.
        TStringList items;
        FillGroupList(KeymapSectionOfGroup(g), &items);
        GroupCombos[static_cast<size_t>(g)]->Items()->Assign(items);
    }

    // 3. The key names and the captions of their buttons.
    TStringList names;
    KeymapIni->ReadSection("Keyboard", &names);
    KeyNames->Clear();
    PlainAssignments->Clear();
    CtrlAssignments->Clear();
    for (int k = 0; k < names.Count(); ++k) {
        const AnsiString& sName = names[k];
        // Drops the first and last character of the name, so a name of three characters leaves its
        // middle one. A name of one or two characters becomes empty.
        const AnsiString sKey = sName.GetLength() > 2 ? sName.Mid(1, sName.GetLength() - 2) : AnsiString();
        // An unusable name is still added, empty, along with its two empty assignments. Skipping
        // it would move all later names away from their buttons.
        KeyNames->Add(sKey);
        PlainAssignments->Add("");
        CtrlAssignments->Add("");
        if (TSpeedButton* pButton = KeyButtonAt(k)) {
            // Drops the last character from the caption of keys that exist on both sides, so a
            // name like "AltL" would show as "Alt". KeyNames keeps the full name, which is the one
            // compared and stored.
            const bool bShort = sKey.Find("Alt") >= 0 || sKey.Find("Win") >= 0 || sKey.Find("Shift") >= 0;
            pButton->SetCaption(bShort ? sKey.Left(sKey.GetLength() - 1) : sKey);
            pButton->SetGroupIndex(k + 1);
        }
    }

    // 4. The plain mode, no key selected, the Page list shown.
    CurrentAssignments = PlainAssignments.get();
    // Zero means "no key selected". That works because index 0 is Esc, which never takes a
    // binding, and actConfigureHotKeysExecute ignores indexes of 0 and below.
    SelectedKeyIndex = 0;
    CurrentButton = nullptr;
    PreviousButton = nullptr;
    SelectedGroupIndex = 0;
    ActiveGroupCombo = cbPage;
    // Setting Checked on a radio that is already checked raises no click, so in that case the
    // handler is called directly; otherwise the change triggers it.
    if (rbPage->Checked())
        actHotKeyGroupsExecute(rbPage);
    else
        rbPage->SetChecked(true);

    // 5. The Function List page's lookup lists.
    FunctionKeys = std::make_unique<TStringList>();
    // Both lists start empty here and are filled by actGetFunctionListExecute when that page needs
    // them.
    KeyFunctions = std::make_unique<TStringList>();

    // 6. The reserved keys.
    actDisableButtonsExecute(this);
}

void TfrmMain::actDisableButtonsExecute(TObject* Sender)
{
    (void)Sender;
    for (TSpeedButton* pButton : ReservedButtons) {
        pButton->OnClick = [this](TObject* s) { actDisabledButtonExecute(s); };
        HoldButton(pButton);
    }
}

void TfrmMain::actLoadKeymapExecute(TObject* Sender)
{
    (void)Sender;
    // The group count is 7 only after the set-up, so this also guards the fixed loop over the
    // groups below.
    if (!PlainAssignments || !CtrlAssignments || GroupCombos.size() != 7)
        return;
    // The entries are blanked one by one rather than cleared, since the lists must stay as long as
    // KeyNames.
    for (int k = 0; k < PlainAssignments->Count(); ++k)
        PlainAssignments->SetString(k, "");
    for (int k = 0; k < CtrlAssignments->Count(); ++k)
        CtrlAssignments->SetString(k, "");
    UnplacedFunctions->Clear();

    TStringList lines;
    for (int g = 0; g < 7; ++g) {
        const TComboBox* pCombo = GroupCombos[static_cast<size_t>(g)];
        const AnsiString sSection = KeymapSectionOfGroup(g);
        GetKeymapSection(sSection, &lines);
        for (int i = 0; i < lines.Count(); ++i) {
            const AnsiString sFunction = lines.Names(i);
            const AnsiString sKey = lines.ValueFromIndex(i);
            const AnsiString sText = LanguageText(sFunction);
            // A function without a text is not offered; its line is left alone.
            if (sText.IsEmpty() || sKey.IsEmpty())
                continue;
            bool bCtrl = false;
            // Gives the key's index and, through bCtrl, the list it belongs to. For example,
            // "Ctrl-Q" is looked up as "Q" and goes into CtrlAssignments at that index.
            const int k = KeyIndexOfBinding(sKey, &bCtrl);
            if (k < 0) {
                NoteUnplacedBinding("keymap.ini", sSection, sFunction, sKey);
                // Remembers section and function, joined by a line break that cannot occur in
                // either, and in lower case. actSaveKeymapExecute builds the same text to
                // recognise the line; the two must be changed together.
                AnsiString sEntry = sSection + "\n" + sFunction;
                sEntry.MakeLower();
                UnplacedFunctions->Add(sEntry);
                continue;
            }
            // Must be put together exactly as in actSaveKeymapExecute, which finds a function's
            // key by searching for this whole text. If two functions name the same key and mode,
            // the later one replaces the earlier.
            const AnsiString sBinding = pCombo->Hint() + ": " + sText;
            if (bCtrl)
                CtrlAssignments->SetString(k, sBinding);
            else
                PlainAssignments->SetString(k, sBinding);
            // A Fixed key applies with and without Ctrl, so it is entered in both modes. The Fixed
            // group is read last and therefore wins over a function of another group on the same
            // key.
            if (g == 6)
                CtrlAssignments->SetString(k, sBinding);
        }
    }
    actSetButtonsExecute(this);
}

void TfrmMain::actSetButtonsExecute(TObject* Sender)
{
    (void)Sender;
    if (CurrentAssignments != nullptr) {
        // The shorter of the two counts: there may be key names without a button or buttons
        // without a name.
        const int nCount = std::min(CurrentAssignments->Count(), static_cast<int>(KeyButtons.size()));
        for (int k = 0; k < nCount; ++k) {
            TSpeedButton* pButton = KeyButtons[static_cast<size_t>(k)];
            const AnsiString& sBinding = CurrentAssignments->Strings(k);
            // Must come before SetDown, or a key held by HoldButton would stay pressed after its
            // binding is gone or the mode has changed.
            pButton->SetAllowAllUp(true);
            // The Hint mirrors the key's binding in the mode being shown; the click handlers read
            // it to tell bound keys from unbound ones.
            pButton->SetHint(sBinding);
            pButton->SetDown(!sBinding.IsEmpty());
        }
    }
    // A text left in a list would be taken by actConfigureHotKeysExecute for a binding of the
    // selected key.
    for (TComboBox* pCombo : GroupCombos)
        pCombo->SetText("");
}

void TfrmMain::actSaveKeymapExecute(TObject* Sender)
{
    (void)Sender;
    if (!PlainAssignments || !CtrlAssignments || GroupCombos.size() != 7)
        return;
    // Built once and shared by all the lookups of this save, so it need not be made again for each
    // item.
    const std::shared_ptr<TGroupFunctionIndex> pIndex = MakeGroupFunctionIndex();
    // Runs over the first six groups only; the Fixed bindings are shown but not written back.
    for (int g = 0; g < 6; ++g) {
        TComboBox* pCombo = GroupCombos[static_cast<size_t>(g)];
        const AnsiString sSection = KeymapSectionOfGroup(g);
        const TStringList* pItems = pCombo->Items();
        for (int i = 0; i < pItems->Count(); ++i) {
            const AnsiString& sItem = pItems->Strings(i);
            const AnsiString sFunction = FunctionOfGroupItem(g, sItem, pIndex.get());
            if (sFunction.IsEmpty())
                continue;
            const AnsiString sEntry = pCombo->Hint() + ": " + sItem;
            AnsiString sKey;
            // The search runs from the function to its key: an entry at position k of the plain
            // list stores the name of key k, and one at the same position of the Ctrl list stores
            // that name after "Ctrl-". If the function is in both lists, the plain key is stored.
            const int nPlain = PlainAssignments->IndexOf(sEntry);
            const int nCtrl = CtrlAssignments->IndexOf(sEntry);
            // Position 0 is excluded along with "not found", in keeping with KeyIndexOfBinding,
            // which refuses Esc.
            if (nPlain > 0)
                sKey = KeyNameAt(nPlain);
            else if (nCtrl > 0)
                sKey = "Ctrl-" + KeyNameAt(nCtrl);
            if (sKey.IsEmpty()) {
                // A binding the page could not show stays as it stands.
                AnsiString sUnplaced = sSection + "\n" + sFunction;
                // Once the user has given such a function a key on the page, sKey is not empty and
                // the new key replaces the old line.
                sUnplaced.MakeLower();
                if (UnplacedFunctions && UnplacedFunctions->IndexOf(sUnplaced) >= 0)
                    continue;
            }
            // An empty key is passed on too: this is how a binding removed on the page is removed
            // from the settings.
            SetKeymapValue(sSection, sFunction, sKey);
        }
    }
}

// ---- events -------------------------------------------------------------------------------------

void TfrmMain::actCtrlClickExecute(TObject* Sender)
{
    TSpeedButton* pClicked = dynamic_cast<TSpeedButton*>(Sender);
    if (pClicked == nullptr || !PlainAssignments || !CtrlAssignments)
        return;
    // The button has already toggled when the click arrives, so Down is the mode wanted now.
    const bool bCtrl = pClicked->Down();
    // Both buttons are set to the same state, so either can end the Ctrl mode and DeleteKeyBinding
    // can ask the left one alone.
    for (TSpeedButton* pCtrl : { sbCtrlLeft, sbCtrlRight }) {
        pCtrl->SetAllowAllUp(true);
        pCtrl->SetDown(bCtrl);
    }
    // Only the list being shown changes. The selected key stays selected, so a function picked
    // next is bound to the same key in the new mode.
    CurrentAssignments = bCtrl ? CtrlAssignments.get() : PlainAssignments.get();
    actSetButtonsExecute(this);
}

void TfrmMain::actHotKeyGroupsExecute(TObject* Sender)
{
    // The Tag is used as an index, hence the range check; before the set-up GroupCombos is empty
    // and any Tag is refused.
    const TComponent* pRadio = dynamic_cast<TComponent*>(Sender);
    if (pRadio == nullptr || pRadio->Tag < 0 || pRadio->Tag >= static_cast<int>(GroupCombos.size()))
        return;
    // Hidden before the new one is shown because the lists lie on top of each other; if both are
    // the same list it simply reappears.
    if (ActiveGroupCombo != nullptr)
        ActiveGroupCombo->Hide();
    ActiveGroupCombo = GroupCombos[static_cast<size_t>(pRadio->Tag)];
    ActiveGroupCombo->Show();
}

void TfrmMain::sbDummyMouseMove(TObject* Sender, TShiftState Shift, int X, int Y)
{
    (void)Shift;
    (void)X;
    (void)Y;
    // By the time a click is handled the button has changed its own state, so the state before it
    // is taken from the last mouse move over the key.
    if (const TSpeedButton* pButton = dynamic_cast<TSpeedButton*>(Sender))
        LastDownState = pButton->Down();
}

// Selects a letter key and brings its binding, if it has one, into the lists. It changes no
// assignment: the key chosen here is the target for the next function picked in
// actConfigureHotKeysExecute.
void TfrmMain::actMapButtonExecute(TObject* Sender)
{
    TSpeedButton* pKey = dynamic_cast<TSpeedButton*>(Sender);
    const int nIndex = KeyIndexOfButton(pKey);
    if (nIndex < 0)
        return;
    // 1. The selection.
    PreviousButton = CurrentButton;
    // From here on PreviousButton equals pKey exactly when the same key was clicked twice in a
    // row.
    CurrentButton = pKey;
    SelectedKeyIndex = nIndex;
    // 2. An unbound key clears the lists; a bound one stays pressed.
    if (pKey->Hint().IsEmpty()) {
        for (TComboBox* pCombo : GroupCombos)
            pCombo->SetText("");
    } else
        HoldButton(pKey);
    // 3./4. Clicking an unbound key again toggles its look; another click releases the previous
    // unbound key.
    if (pKey == PreviousButton && pKey->Hint().IsEmpty()) {
        // Sets the look from the remembered state instead of the button's own toggle. With
        // LastDownState true the key goes up and false is remembered, so another click without
        // moving the mouse puts it down again.
        pKey->SetAllowAllUp(true);
        pKey->SetDown(!LastDownState);
        LastDownState = !LastDownState;
    } else if (PreviousButton != nullptr && PreviousButton != pKey && PreviousButton->Hint().IsEmpty())
        ReleaseButton(PreviousButton);
    // 5. The binding's function shown in its group's list.
    AnsiString sGroup;
    // Read from the list of the current mode, while the texts below come from the Hint;
    // actSetButtonsExecute and the binding code have to keep the two equal.
    const AnsiString sCurrent = AssignmentAt(CurrentAssignments, SelectedKeyIndex);
    if (!sCurrent.IsEmpty()) {
        sGroup = GroupPart(pKey->Hint());
        for (size_t g = 0; g < GroupCombos.size(); ++g) {
            TComboBox* pCombo = GroupCombos[g];
            if (pCombo->Hint() == sGroup) {
                // One list gets the function and every other list is emptied.
                // actConfigureHotKeysExecute depends on this to see in which group the key is
                // bound.
                pCombo->SetText(FunctionPart(pKey->Hint()));
                SelectedGroupIndex = static_cast<int>(g);
            } else
                pCombo->SetText("");
        }
    }
    // 6. Its group's list shown (the Fixed list never is).
    if (sGroup != "Fixed" && SelectedGroupIndex >= 0
        && SelectedGroupIndex < static_cast<int>(GroupRadios.size())) {
        // For an unbound key the index is still that of the last bound key clicked, so that
        // group's list is shown. After a Fixed key the index is 6, beyond the radios, and the
        // visible list stays.
        TRadioButton* pRadio = GroupRadios[static_cast<size_t>(SelectedGroupIndex)];
        if (pRadio->Checked())
            actHotKeyGroupsExecute(pRadio);
        else
            pRadio->SetChecked(true);
    }
}

void TfrmMain::actDisabledButtonExecute(TObject* Sender)
{
    // A click would otherwise raise the button; keys that take no binding are put back down.
    if (TSpeedButton* pButton = dynamic_cast<TSpeedButton*>(Sender))
        pButton->SetDown(true);
    // The selected letter key is not changed by this click, so a function picked afterwards still
    // goes to that key.
    if (ActiveGroupCombo != nullptr)
        ActiveGroupCombo->SetText("");
}

void TfrmMain::actConfigureHotKeysExecute(TObject* Sender)
{
    TComboBox* pList = dynamic_cast<TComboBox*>(Sender);
    // Stops for an emptied list and when no key is selected, which is index 0.
    if (pList == nullptr || pList->Text().IsEmpty() || SelectedKeyIndex <= 0 || !PlainAssignments
        || !CtrlAssignments)
        return;
    // A key without a key name cannot be stored: nothing to bind to.
    if (KeyNameAt(SelectedKeyIndex).IsEmpty() || SelectedKeyIndex >= PlainAssignments->Count())
        return;
    const AnsiString sKey = KeyNameAt(SelectedKeyIndex);

    // 2. The key is bound in another group.
    for (TComboBox* pOther : GroupCombos) {
        // The click on the key filled the list of its group, so text in a list other than the one
        // just used means the key holds a function of that other group.
        if (pOther == pList || pOther->Text().IsEmpty())
            continue;
        if (cbConfirmKey->Checked()) {
            const AnsiString sQuestion = "'" + sKey + "'" + LanguageText("msgAssigned") + "'" + pOther->Hint()
                + ": " + pOther->Text() + LanguageText("msgReassign");
            if (!AskQuestion(sQuestion)) {
                // No assignment has been touched yet, so refusing only needs to empty the list the
                // user picked from.
                pList->SetText("");
                return;
            }
        }
        // Emptied after the consent, so that the next pick for this key does not ask about the
        // replaced function again.
        pOther->SetText("");
    }

    // 3. The function is on a key already.
    const AnsiString sNew = pList->Hint() + ": " + pList->Text();
    const int nCount = std::min(PlainAssignments->Count(), CtrlAssignments->Count());
    // Searches every key in both modes, because a function may have one key only: saving stores a
    // single key per function.
    for (int k = 0; k < nCount; ++k) {
        const AnsiString sPlain = PlainAssignments->Strings(k);
        const AnsiString sCtrl = CtrlAssignments->Strings(k);
        // The whole text is compared, group included, so functions with the same text in two
        // groups are not confused.
        if (!((!FunctionPart(sPlain).IsEmpty() && sPlain == sNew)
                || (!FunctionPart(sCtrl).IsEmpty() && sCtrl == sNew)))
            continue;
        const bool bCtrl = FunctionPart(sCtrl) == pList->Text();
        TSpeedButton* pButton = KeyButtonAt(k);
        if (cbConfirmSpell->Checked()) {
            const AnsiString sQuestion = "'" + sNew + LanguageText("msgAssigned") + (bCtrl ? "Ctrl-" : "")
                + KeyNameAt(k) + LanguageText("msgReassign");
            if (!AskQuestion(sQuestion)) {
                // The key that keeps the function is shown pressed, and the function just chosen
                // is withdrawn.
                if (pButton != nullptr)
                    pButton->SetDown(true);
                pList->SetText("");
                return;
            }
        }
        if (pButton != nullptr) {
            ReleaseButton(pButton);
            pButton->SetHint("");
        }
        if (bCtrl)
            CtrlAssignments->SetString(k, "");
        else
            PlainAssignments->SetString(k, "");
    }

    // 4. The binding.
    if (CurrentButton != nullptr) {
        // Has to come after the search above, which would otherwise find the new binding and erase
        // it. A former function of this key is simply overwritten.
        SetAssignment(CurrentAssignments, SelectedKeyIndex, sNew);
        CurrentButton->SetHint(sNew);
        // Bound keys are held down, so clicking one selects it without raising it.
        HoldButton(CurrentButton);
    }
}

// Removes the binding of the current mode only; the same key's binding in the other mode remains.
// A key that is up has nothing to remove, since bound keys are shown down. Used both for a right
// click and, for many keys in turn, by bImportClick.
void TfrmMain::DeleteKeyBinding(TSpeedButton* pButton)
{
    const int k = KeyIndexOfButton(pButton);
    if (k < 0 || IsReservedButton(pButton) || !pButton->Down())
        return;
    if (cbConfirmDeletions->Checked()) {
        const AnsiString sQuestion = "'" + AnsiString(sbCtrlLeft->Down() ? "Ctrl-" : "") + KeyNameAt(k)
            + LanguageText("msgAssigned") + AssignmentAt(CurrentAssignments, k) + LanguageText("msgReassign");
        if (!AskQuestion(sQuestion))
            return;
    }
    // Clears the removed function from its list, so that binding the key anew does not ask whether
    // to replace it.
    for (TComboBox* pCombo : GroupCombos) {
        if (!pCombo->Text().IsEmpty())
            pCombo->SetText("");
    }
    SetAssignment(CurrentAssignments, k, "");
    pButton->SetHint("");
    // The Hint is emptied before this, so the next click treats the key as unbound. The selection
    // is kept, and a new function can be picked for the key at once.
    ReleaseButton(pButton);
}

void TfrmMain::sbDummyMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    (void)Shift;
    (void)X;
    (void)Y;
    // The left button is handled by OnClick, which selects the key; deletion reacts to the right
    // button alone.
    if (Button != mbRight)
        return;
    if (TSpeedButton* pButton = dynamic_cast<TSpeedButton*>(Sender))
        DeleteKeyBinding(pButton);
}

void TfrmMain::bImportClick(TObject* Sender)
{
    (void)Sender;
    if (!PlainAssignments || !CtrlAssignments || GroupCombos.size() != 7)
        return;
    // 1. The file.
    openImport->Filter = "INI Files (*.ini)|*.ini";
    openImport->FileName = "Keymap.ini";
    // Cancelling the dialog leaves the bindings and the check boxes unchanged, because nothing has
    // been altered up to here.
    if (!openImport->Execute())
        return;
    const AnsiString sPath = openImport->FileName;

    // 2. No questions while importing.
    TCheckBox* const aChecks[3] = { cbConfirmDeletions, cbConfirmKey, cbConfirmSpell };
    bool aTicked[3];
    for (int i = 0; i < 3; ++i) {
        // The user's choices are kept for the end. With the boxes ticked, DeleteKeyBinding below
        // would ask once for every pressed key.
        aTicked[i] = aChecks[i]->Checked();
        aChecks[i]->SetChecked(false);
    }

    // 3. The pressed letter and display-only keys lose their binding in the current mode.
    for (TSpeedButton* pButton : AssignableButtons)
        DeleteKeyBinding(pButton);

    // 4. The bindings of the file's [Keymap], through the import names of "language.txt".
    const TIniFile language(Options->LanguagePath());
    const TIniFile imported(sPath);
    const std::shared_ptr<TGroupFunctionIndex> pIndex = MakeGroupFunctionIndex();
    // The Fixed group is included, unlike when saving.
    for (int g = 0; g < 7; ++g) {
        TComboBox* pCombo = GroupCombos[static_cast<size_t>(g)];
        const TStringList* pItems = pCombo->Items();
        for (int i = 0; i < pItems->Count(); ++i) {
            const AnsiString& sItem = pItems->Strings(i);
            const AnsiString sFunction = FunctionOfGroupItem(g, sItem, pIndex.get());
            if (sFunction.IsEmpty())
                continue;
            // Two lookups lead to the key: the function's name gives its import name in [Import],
            // and that name gives the key in the file's [Keymap]. If either is missing, the
            // function is passed over.
            const AnsiString sImportName = language.ReadString("Import", sFunction, "");
            if (sImportName.IsEmpty())
                continue;
            const AnsiString sKey = imported.ReadString("Keymap", sImportName, "");
            if (sKey.IsEmpty())
                continue;
            bool bCtrl = false;
            // The same rule as for the program's own key map: a key without a button is reported
            // under the file's path and skipped, and the import continues with the next function.
            const int k = KeyIndexOfBinding(sKey, &bCtrl);
            if (k < 0) {
                NoteUnplacedBinding(sPath, "Keymap", sImportName, sKey);
                continue;
            }
            // The same form as in actLoadKeymapExecute, so imported bindings are found when
            // saving. They exist only in the assignment lists until actSaveKeymapExecute stores
            // them.
            const AnsiString sBinding = pCombo->Hint() + ": " + sItem;
            if (bCtrl)
                CtrlAssignments->SetString(k, sBinding);
            else
                PlainAssignments->SetString(k, sBinding);
        }
    }

    // 5. Shown; the questions back as they were.
    actSetButtonsExecute(this);
    // Each box gets back its own earlier state, so one the user had unticked stays unticked.
    for (int i = 0; i < 3; ++i)
        aChecks[i]->SetChecked(aTicked[i]);
}
