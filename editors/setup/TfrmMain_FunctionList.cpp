// The Function List page: the hot keys seen from the functions' side. A grid lists the functions
// of one group with their keys; a letter key pressed (with or without Ctrl) on a selected row
// binds it, "Remove" frees the row's key.
//
// The page works on two lookup lists keyed by the functions' shown texts and by the keys
// (FunctionKeys, KeyFunctions), rebuilt from the settings record when the page is shown and
// written back when it is left. A function without a text in "language.txt" is neither listed
// nor written.
#include "TfrmMain.h"

#include <algorithm>

#include "win32/VirtualKeys.h"

namespace {

// The sections of the function types, by the radios' Tag.
const char* const TYPE_SECTIONS[6] = { "Keymap Page", "Keymap Actions", "Keymap Miscellaneous",
    "Keymap Quick Slots", "Keymap Wizard Spells", "Keymap Priest Spells" };

} // namespace

void TfrmMain::BuildFunctionListPage()
{
    const TMouseMoveEvent showInfo
        = [this](TObject* s, TShiftState sh, int x, int y) { ControlShowInfo(s, sh, x, y); };
    const TKeyEvent keyDown
        = [this](TObject* s, unsigned short& k, TShiftState sh) { eKeyMapKeyDown(s, k, sh); };

    pFunctionList = new TPanel(this);
    pFunctionList->SetName("pFunctionList");
    pFunctionList->SetParent(tsFunctionList);
    pFunctionList->SetAlign(alClient);
    pFunctionList->SetBevelOuter(bvNone);
    pFunctionList->OnMouseMove = showInfo;

    sgFunctionMap = new TStringGrid(this);
    sgFunctionMap->SetName("sgFunctionMap");
    sgFunctionMap->SetParent(pFunctionList);
    sgFunctionMap->SetBounds(8, 4, 424, 298);
    sgFunctionMap->SetColCount(2);
    sgFunctionMap->SetRowCount(2);
    sgFunctionMap->SetFixedRows(1);
    sgFunctionMap->FixedCols = 0;
    sgFunctionMap->SetColWidths(0, 316);
    sgFunctionMap->SetColWidths(1, 84);
    sgFunctionMap->SetDefaultRowHeight(16);
    sgFunctionMap->SetOptions(
        goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goColSizing | goRowSelect);
    sgFunctionMap->SetCells(0, 0, "Function");
    sgFunctionMap->SetCells(1, 0, "Key");
    sgFunctionMap->OnClick = [this](TObject* s) { sgFunctionMapClick(s); };
    sgFunctionMap->OnKeyDown = keyDown;
    sgFunctionMap->OnMouseMove = showInfo;

    pFunctionTypes = new TPanel(this);
    pFunctionTypes->SetName("pFunctionTypes");
    pFunctionTypes->SetParent(pFunctionList);
    pFunctionTypes->SetBounds(8, 309, 248, 84);
    TRadioButton** const aRadios[6]
        = { &rbPage2, &rbActions2, &rbMiscellaneous2, &rbQuickSlots2, &rbWizardSpells2, &rbPriestSpells2 };
    const char* const aNames[6] = { "rbPage2", "rbActions2", "rbMiscellaneous2", "rbQuickSlots2",
        "rbWizardSpells2", "rbPriestSpells2" };
    const char* const aCaptions[6]
        = { "Page", "Actions", "Miscellaneous", "Quick Slots", "Wizard Spells", "Priest Spells" };
    for (int i = 0; i < 6; ++i) {
        TRadioButton* pRadio = new TRadioButton(this);
        pRadio->SetName(aNames[i]);
        pRadio->SetParent(pFunctionTypes);
        pRadio->SetBounds(8 + (i / 3) * 120, 6 + (i % 3) * 24, 114, 20);
        pRadio->SetCaption(aCaptions[i]);
        pRadio->Tag = i;
        *aRadios[i] = pRadio;
    }
    rbPage2->SetChecked(true);
    for (TRadioButton** pp : aRadios)
        (*pp)->OnClick = [this](TObject* s) { actShowFunctionMapExecute(s); };

    lFunctionToMap = new TLabel(this);
    lFunctionToMap->SetName("lFunctionToMap");
    lFunctionToMap->SetParent(pFunctionList);
    lFunctionToMap->SetAutoSize(false);
    lFunctionToMap->SetBounds(264, 313, 168, 14);

    eKeyMap = new TEdit(this);
    eKeyMap->SetName("eKeyMap");
    eKeyMap->SetParent(pFunctionList);
    eKeyMap->SetBounds(264, 329, 120, 21);
    eKeyMap->SetReadOnly(true);
    eKeyMap->OnKeyDown = keyDown;

    bRemoveKeyMapping = new TButton(this);
    bRemoveKeyMapping->SetName("bRemoveKeyMapping");
    bRemoveKeyMapping->SetParent(pFunctionList);
    bRemoveKeyMapping->SetBounds(264, 353, 120, 25);
    bRemoveKeyMapping->SetCaption("Remove");
    bRemoveKeyMapping->OnClick = [this](TObject* s) { actRemoveKeymappingExecute(s); };

    pFunctionList->OnResize = [this](TObject* s) { pFunctionListResize(s); };

    AddAction("actGetFunctionList", [this](TObject* s) { actGetFunctionListExecute(s); });
    AddAction("actSetFunctionList", [this](TObject* s) { actSetFunctionListExecute(s); });
    AddAction("actShowFunctionMap", [this](TObject* s) { actShowFunctionMapExecute(s); });
    AddAction("actRemoveKeymapping", [this](TObject* s) { actRemoveKeymappingExecute(s); });
}

void TfrmMain::actGetFunctionListExecute(TObject* Sender)
{
    (void)Sender;
    if (!FunctionKeys || !KeyFunctions)
        return;
    // 1.-2. The lookup lists from the key map (Fixed included: its keys are taken).
    FunctionKeys->Clear();
    KeyFunctions->Clear();
    const char* const aSections[7] = { "Keymap Page", "Keymap Actions", "Keymap Miscellaneous",
        "Keymap Quick Slots", "Keymap Fixed", "Keymap Priest Spells", "Keymap Wizard Spells" };
    TStringList lines;
    for (const char* pszSection : aSections) {
        GetKeymapSection(pszSection, &lines);
        for (int i = 0; i < lines.Count(); ++i) {
            const AnsiString sText = LanguageText(lines.Names(i));
            if (sText.IsEmpty())
                continue;
            const AnsiString sKey = lines.ValueFromIndex(i);
            FunctionKeys->SetValues(sText, sKey);
            if (!sKey.IsEmpty())
                KeyFunctions->SetValues(sKey, sText);
        }
    }
    // 3. An empty grid.
    sgFunctionMap->SetCells(0, 1, "");
    sgFunctionMap->SetCells(1, 1, "");
    sgFunctionMap->SetRowCount(2);
    // 4. The Page functions shown.
    if (rbPage2->Checked())
        actShowFunctionMapExecute(rbPage2);
    else
        rbPage2->SetChecked(true);
}

void TfrmMain::actShowFunctionMapExecute(TObject* Sender)
{
    const TComponent* pRadio = dynamic_cast<TComponent*>(Sender);
    if (pRadio == nullptr || pRadio->Tag < 0 || pRadio->Tag >= 6 || !FunctionKeys || !KeyFunctions)
        return;
    const TStringList* pNames = Options->KeymapKeys(TYPE_SECTIONS[pRadio->Tag]);
    if (pNames == nullptr)
        return;

    // The rows shown so far go back into the lookup lists.
    for (int nRow = 1; nRow < sgFunctionMap->RowCount(); ++nRow) {
        const AnsiString sText = sgFunctionMap->Cells(0, nRow);
        const AnsiString sKey = sgFunctionMap->Cells(1, nRow);
        if (!sText.IsEmpty()) {
            FunctionKeys->SetValues(sText, sKey);
            if (!sKey.IsEmpty())
                KeyFunctions->SetValues(sKey, sText);
        }
        sgFunctionMap->SetCells(0, nRow, "");
        sgFunctionMap->SetCells(1, nRow, "");
    }

    // One row for each function of the type that has a text (at least one row under the header).
    TStringList texts;
    for (int i = 0; i < pNames->Count(); ++i) {
        const AnsiString sText = LanguageText(pNames->Strings(i));
        if (!sText.IsEmpty())
            texts.Add(sText);
    }
    sgFunctionMap->SetRowCount(std::max(2, texts.Count() + 1));
    for (int i = 0; i < texts.Count(); ++i) {
        sgFunctionMap->SetCells(0, i + 1, texts[i]);
        sgFunctionMap->SetCells(1, i + 1, FunctionKeys->Values(texts[i]));
    }
    sgFunctionMapClick(sgFunctionMap);
}

void TfrmMain::sgFunctionMapClick(TObject* Sender)
{
    (void)Sender;
    const int nRow = sgFunctionMap->Row();
    lFunctionToMap->SetCaption(sgFunctionMap->Cells(0, nRow));
    eKeyMap->SetText(sgFunctionMap->Cells(1, nRow));
}

void TfrmMain::eKeyMapKeyDown(TObject* Sender, unsigned short& Key, TShiftState Shift)
{
    (void)Sender;
    if (Key == VK_CAPITAL || Key == VK_RETURN || Key == VK_SHIFT || Key >= 256)
        return;
    if (Key < 'A' || Key > 'Z')
        return;
    AssignFunctionKey(AnsiString(static_cast<char>(Key)), (Shift & ssCtrl) != 0);
}

void TfrmMain::actRemoveKeymappingExecute(TObject* Sender)
{
    (void)Sender;
    if (!FunctionKeys || !KeyFunctions)
        return;
    const int nRow = sgFunctionMap->Row();
    const AnsiString sText = sgFunctionMap->Cells(0, nRow);
    const AnsiString sKey = sgFunctionMap->Cells(1, nRow);
    if (sText.IsEmpty() || sKey.IsEmpty())
        return;
    // Only the lines found go: a key the map gave to two functions stays with the other.
    const int nFunctionLine = FunctionKeys->IndexOf(sText + "=" + sKey);
    if (nFunctionLine >= 0)
        FunctionKeys->Delete(nFunctionLine);
    const int nKeyLine = KeyFunctions->IndexOf(sKey + "=" + sText);
    if (nKeyLine >= 0)
        KeyFunctions->Delete(nKeyLine);
    sgFunctionMap->SetCells(1, nRow, "");
    eKeyMap->SetText("");
}

void TfrmMain::actSetFunctionListExecute(TObject* Sender)
{
    (void)Sender;
    if (!FunctionKeys)
        return;
    const TCursor nCursor = Screen->Cursor();
    Screen->SetCursor(crHourGlass);
    const char* const aSections[6] = { "Keymap Page", "Keymap Actions", "Keymap Miscellaneous",
        "Keymap Quick Slots", "Keymap Priest Spells", "Keymap Wizard Spells" };
    for (const char* pszSection : aSections) {
        const TStringList* pNames = Options->KeymapKeys(pszSection);
        if (pNames == nullptr)
            continue;
        for (int i = 0; i < pNames->Count(); ++i) {
            const AnsiString sName = pNames->Strings(i);
            const AnsiString sText = LanguageText(sName);
            // A function without a text was not shown here: its line stays as it stands.
            if (sText.IsEmpty())
                continue;
            SetKeymapValue(pszSection, sName, FunctionKeys->Values(sText));
        }
    }
    Screen->SetCursor(nCursor);
}

void TfrmMain::pFunctionListResize(TObject* Sender)
{
    (void)Sender;
    const int nHeight = pFunctionList->Height();
    pFunctionTypes->SetTop(nHeight - 91);
    eKeyMap->SetTop(nHeight - 71);
    lFunctionToMap->SetTop(nHeight - 87);
    bRemoveKeyMapping->SetTop(nHeight - 47);
    sgFunctionMap->SetHeight(nHeight - 102);
}
