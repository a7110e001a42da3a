/*
 * Prepares a game folder for the key-map pages and gives their tests short ways to act on the
 * window and read it back. SetUp writes the fixed files; Open then adds the key map and makes the
 * window, which has to exist before PressedKeys, RowOf or KeymapValue run, since these use Form
 * unchecked. A key is addressed by name: KeyIndex turns it into a position in
 * KeymapTestFiles::KeyNames, and that position indexes the buttons and both assignment lists
 * alike.
 */
#include "KeymapPageTest.h"

#include <algorithm>

std::string Str(const AnsiString& s)
{
    return std::string(static_cast<const char*>(s));
}

void KeymapPageTest::SetUp()
{
    SetupFormTest::SetUp();
    Folder.WriteFile("language.txt", KeymapTestFiles::Language());
    Folder.WriteFile("tavrel.ini", "[Game Options]\r\nDifficulty Level=3\r\n");
    Folder.WriteFile("import.ini", KeymapTestFiles::Import());
}

TfrmMain* KeymapPageTest::Open(const std::string& sKeymap, const std::vector<std::string>& lArguments)
{
    Folder.WriteFile("keymap.ini", sKeymap);
    return MakeForm(lArguments);
}

int KeymapPageTest::KeyIndex(const std::string& sName)
{
    const std::vector<std::string>& l = KeymapTestFiles::KeyNames();
    const auto it = std::find(l.begin(), l.end(), sName);
    return it == l.end() ? -1 : static_cast<int>(it - l.begin());
}

TSpeedButton* KeymapPageTest::Key(const std::string& sName) const
{
    const int k = KeyIndex(sName);
    if (Form == nullptr || k < 0 || k >= static_cast<int>(Form->KeyButtons.size()))
        return nullptr;
    return Form->KeyButtons[static_cast<size_t>(k)];
}

std::string KeymapPageTest::Plain(const std::string& sName) const
{
    const int k = KeyIndex(sName);
    if (Form == nullptr || !Form->PlainAssignments || k < 0 || k >= Form->PlainAssignments->Count())
        return "<none>";
    return Str(Form->PlainAssignments->Strings(k));
}

std::string KeymapPageTest::Ctrl(const std::string& sName) const
{
    const int k = KeyIndex(sName);
    if (Form == nullptr || !Form->CtrlAssignments || k < 0 || k >= Form->CtrlAssignments->Count())
        return "<none>";
    return Str(Form->CtrlAssignments->Strings(k));
}

std::vector<std::string> KeymapPageTest::PressedKeys() const
{
    std::vector<std::string> l;
    for (size_t k = 0; k < Form->KeyButtons.size(); ++k) {
        if (Form->KeyButtons[k]->Down())
            l.push_back(KeymapTestFiles::KeyNames()[k]);
    }
    return l;
}

void KeymapPageTest::Pick(TComboBox* pCombo, const std::string& sText)
{
    const int nIndex = pCombo->Items()->IndexOf(sText.c_str());
    // A failed assertion leaves only this helper, so Choose is not reached with -1, but the
    // calling test runs on.
    ASSERT_GE(nIndex, 0) << sText;
    pCombo->Choose(nIndex);
}

void KeymapPageTest::RightClick(const std::string& sName)
{
    TSpeedButton* pKey = Key(sName);
    ASSERT_NE(pKey, nullptr);
    VclSendClick(pKey, mbRight);
}

int KeymapPageTest::RowOf(const std::string& sText) const
{
    // Row 0 is skipped, hence the lower bound of 1 in SelectRow. Of two rows with the same text
    // the upper one is returned.
    for (int nRow = 1; nRow < Form->sgFunctionMap->RowCount(); ++nRow) {
        if (Str(Form->sgFunctionMap->Cells(0, nRow)) == sText)
            return nRow;
    }
    return -1;
}

void KeymapPageTest::SelectRow(const std::string& sText)
{
    const int nRow = RowOf(sText);
    ASSERT_GE(nRow, 1) << sText;
    Form->sgFunctionMap->ClickCell(0, nRow);
}

void KeymapPageTest::PressOnGrid(unsigned short nKey, TShiftState nShift)
{
    ASSERT_TRUE(static_cast<bool>(Form->sgFunctionMap->OnKeyDown));
    Form->sgFunctionMap->OnKeyDown(Form->sgFunctionMap, nKey, nShift);
}

std::string KeymapPageTest::KeymapValue(const char* pszSection, const char* pszFunction) const
{
    const TStringList* pValues = Form->Options->KeymapValues(pszSection);
    if (pValues == nullptr || pValues->IndexOfName(pszFunction) < 0)
        return "<none>";
    return Str(pValues->Values(pszFunction));
}
