// Key-map helpers of the Keyboard and Function List pages: reading and setting the in-memory key
// map of the settings record, filling a group's list from "keymap.ini" and binding a key to the
// function selected on the Function List page.
#include "TfrmMain.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// The seven groups of the Keyboard page, in the order of its lists.
const char* const GROUP_SECTIONS[7] = { "Keymap Page", "Keymap Actions", "Keymap Miscellaneous",
    "Keymap Quick Slots", "Keymap Wizard Spells", "Keymap Priest Spells", "Keymap Fixed" };

} // namespace

AnsiString TfrmMain::KeymapSectionOfGroup(int nGroup)
{
    if (nGroup < 0 || nGroup >= 7)
        return AnsiString();
    return GROUP_SECTIONS[nGroup];
}

// The lines of Language by their LanguageValues entry (lower case), and each group's function
// names (lower case).
struct TfrmMain::TGroupFunctionIndex {
    std::unordered_map<std::string, std::vector<int>> lLinesByText;
    std::unordered_set<std::string> aGroupFunctions[7];
};

namespace {

std::string LowerCase(const AnsiString& s)
{
    AnsiString sLower = s;
    sLower.MakeLower();
    return std::string(static_cast<const char*>(sLower));
}

} // namespace

std::shared_ptr<TfrmMain::TGroupFunctionIndex> TfrmMain::MakeGroupFunctionIndex() const
{
    auto pIndex = std::make_shared<TGroupFunctionIndex>();
    if (Language && LanguageValues) {
        const int nCount = std::min(LanguageValues->Count(), Language->Count());
        for (int i = 0; i < nCount; ++i)
            pIndex->lLinesByText[LowerCase(LanguageValues->Strings(i))].push_back(i);
    }
    for (int g = 0; g < 7; ++g) {
        const TStringList* pKeys = Options ? Options->KeymapKeys(KeymapSectionOfGroup(g)) : nullptr;
        for (int i = 0; pKeys != nullptr && i < pKeys->Count(); ++i)
            pIndex->aGroupFunctions[g].insert(LowerCase(pKeys->Strings(i)));
    }
    return pIndex;
}

AnsiString TfrmMain::FunctionOfGroupItem(
    int nGroup, const AnsiString& sItem, const TGroupFunctionIndex* pIndex) const
{
    if (!Language || !LanguageValues || sItem.IsEmpty() || nGroup < 0 || nGroup >= 7)
        return AnsiString();
    std::shared_ptr<TGroupFunctionIndex> pOwnIndex;
    if (pIndex == nullptr) {
        pOwnIndex = MakeGroupFunctionIndex();
        pIndex = pOwnIndex.get();
    }
    AnsiString sText = sItem;
    if (nGroup == 5)
        sText = "P " + sItem;
    else if (nGroup == 4)
        sText = "W " + sItem;
    const auto it = pIndex->lLinesByText.find(LowerCase(sText));
    if (it == pIndex->lLinesByText.end())
        return AnsiString();
    AnsiString sFirst;
    for (const int i : it->second) {
        if (i >= Language->Count())
            continue;
        const AnsiString sName = Language->Names(i);
        if (sName.IsEmpty())
            continue;
        if (pIndex->aGroupFunctions[nGroup].count(LowerCase(sName)) > 0)
            return sName;
        if (sFirst.IsEmpty())
            sFirst = sName;
    }
    return sFirst;
}

bool TfrmMain::AskQuestion(const AnsiString& sText)
{
    return Application->MessageBox(sText, Caption(), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void TfrmMain::SetKeymapValue(const AnsiString& sSection, const AnsiString& sName, const AnsiString& sKey)
{
    if (!Options || sName.IsEmpty())
        return;
    TStringList* pValues = Options->KeymapValues(sSection);
    if (pValues == nullptr)
        return;
    pValues->SetValues(sName, sKey);
}

void TfrmMain::GetKeymapSection(const AnsiString& sSection, TStringList* pList)
{
    if (pList == nullptr)
        return;
    pList->Clear();
    const TStringList* pValues = Options ? Options->KeymapValues(sSection) : nullptr;
    if (pValues == nullptr)
        return;
    for (int i = 0; i < pValues->Count(); ++i)
        pList->Add(pValues->Strings(i));
}

void TfrmMain::AssignFunctionKey(const AnsiString& sKey, bool bCtrl)
{
    if (!FunctionKeys || !KeyFunctions || sgFunctionMap == nullptr || eKeyMap == nullptr
        || lFunctionToMap == nullptr)
        return;
    const AnsiString sText = bCtrl ? "Ctrl-" + sKey : sKey;
    if (sText.IsEmpty() || sText == eKeyMap->Text())
        return;
    // A row without a function (an empty list shows one) takes no key.
    const AnsiString sFunction = lFunctionToMap->Caption();
    if (sFunction.IsEmpty())
        return;

    const AnsiString sOther = KeyFunctions->Values(sText);
    if (!sOther.IsEmpty()) {
        const AnsiString sQuestion = sText + " " + Trim(LanguageText("msgIsMappedTo")) + " " + sOther + "\n\n"
            + Trim(LanguageText("msgAskReassign"));
        if (!AskQuestion(sQuestion))
            return;
        const int nLine = FunctionKeys->IndexOfName(sOther);
        if (nLine >= 0)
            FunctionKeys->Delete(nLine);
        for (int nRow = sgFunctionMap->FixedRows(); nRow < sgFunctionMap->RowCount(); ++nRow) {
            if (sgFunctionMap->Cells(0, nRow) == sOther)
                sgFunctionMap->SetCells(1, nRow, "");
        }
    }

    // The function's previous key is free again (only when the key is still the function's: a
    // key the map gave to two functions stays with the other).
    const AnsiString sPrevious = FunctionKeys->Values(sFunction);
    if (!sPrevious.IsEmpty() && KeyFunctions->Values(sPrevious) == sFunction)
        KeyFunctions->SetValues(sPrevious, "");

    KeyFunctions->SetValues(sText, sFunction);
    FunctionKeys->SetValues(sFunction, sText);
    sgFunctionMap->SetCells(1, sgFunctionMap->Row(), sText);
    eKeyMap->SetText(sText);
}

void TfrmMain::FillGroupList(const AnsiString& sSection, TStringList* pItems)
{
    if (pItems == nullptr || !KeymapIni)
        return;
    TStringList names;
    KeymapIni->ReadSection(sSection, &names);
    for (int i = 0; i < names.Count(); ++i) {
        const AnsiString sText = LanguageText(names[i]);
        if (!sText.IsEmpty())
            pItems->Add(sText);
    }
}
