// The language file: text lookups, the tree's texts, relabelling the window, and the help memo.
//
// "language.txt" is read twice over: as one flat list of lines (Language), where a lookup by name
// takes the first line of that name in any section; and as an ini file for its sections
// [TreeNames], [Codes] and [Import], through the platform's private-profile reader.
#include "TfrmMain.h"

#include <string>
#include <unordered_map>
#include <utility>

namespace {

std::string LowerAscii(const AnsiString& s)
{
    std::string sLower(static_cast<const char*>(s), static_cast<size_t>(s.GetLength()));
    for (char& ch : sLower)
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    return sLower;
}

// A value's parts: the caption before the first "|", the help after it.
AnsiString ShortPart(const AnsiString& sValue)
{
    return GetShortHint(sValue);
}

void HandHint(TControl* pTarget, const TControl* pSource)
{
    if (pTarget && pSource)
        pTarget->SetHint(pSource->Hint());
}

void HandCaption(TControl* pTarget, const TControl* pSource)
{
    if (pTarget && pSource)
        pTarget->SetCaption(pSource->Caption());
}

} // namespace

AnsiString TfrmMain::LanguagePath() const
{
    return (Options ? Options->Folder : AnsiString("./")) + "language.txt";
}

AnsiString TfrmMain::LanguageText(const AnsiString& sName) const
{
    return Language ? Language->Values(sName) : AnsiString();
}

void TfrmMain::ReadLanguage()
{
    // EFOpenError names the file when it is missing, unreadable or a folder.
    Language->LoadFromFile(LanguagePath());
}

int TfrmMain::ShowLanguageBox(const AnsiString& sText, const AnsiString& sCaption, unsigned nFlags)
{
    const bool bName = Language && Language->IndexOfName(sText) >= 0;
    return Application->MessageBox(bName ? LanguageText(sText) : sText, sCaption, nFlags);
}

void TfrmMain::actLoadTreeNamesExecute(TObject* Sender)
{
    (void)Sender;
    TStringList lTexts;
    TIniFile(LanguagePath()).ReadSectionValues("TreeNames", &lTexts);
    TreeIndexNames->Clear();
    TTreeNodes* pItems = tvMain->Items();
    for (int i = 0; i < pItems->Count(); ++i) {
        TTreeNode* pNode = pItems->Item(i);
        const AnsiString sName = pNode->Text();
        const AnsiString sText = lTexts.Values(sName);
        if (!sText.IsEmpty())
            pNode->SetText(sText);
        TreeIndexNames->Add(IntToStr(i) + "=" + sName);
    }
}

void TfrmMain::actChangeLabelsExecute(TObject* Sender)
{
    (void)Sender;
    // 1. Every named component that the file names, by its exact class.
    for (int i = 0; i < ComponentCount(); ++i) {
        auto* pControl = dynamic_cast<TControl*>(Components(i));
        if (pControl == nullptr || pControl->Name().IsEmpty())
            continue;
        if (Language->IndexOfName(pControl->Name()) < 0)
            continue;
        const AnsiString sValue = LanguageText(pControl->Name());
        const AnsiString sClass = pControl->ClassName();
        if (sClass == "TLabel" || sClass == "TCheckBox") {
            pControl->SetHint(sValue);
            pControl->SetCaption(ShortPart(sValue));
        } else if (sClass == "TGroupBox") {
            pControl->SetHint(sValue);
            pControl->SetCaption(" " + ShortPart(sValue) + " ");
        } else if (sClass == "TTabSheet") {
            pControl->SetHint(" " + sValue + " ");
        } else if (sClass == "TButton" || sClass == "TSpeedButton" || sClass == "TRadioButton") {
            pControl->SetCaption(sValue);
        } else if (sClass == "TPanel" || sClass == "TScrollBox" || sClass == "TTreeView") {
            pControl->SetHint(sValue);
        }
    }

    // 2. The Keyboard page's group lists are labelled by their radio buttons.
    const std::pair<TComboBox*, TRadioButton*> aGroups[] = {
        { cbPage, rbPage },
        { cbActions, rbActions },
        { cbMiscellaneous, rbMiscellaneous },
        { cbQuickSlots, rbQuickSlots },
        { cbWizardSpells, rbWizardSpells },
        { cbPriestSpells, rbPriestSpells },
    };
    for (const auto& group : aGroups)
        if (group.first && group.second)
            group.first->SetHint(group.second->Caption());
    if (cbFixed)
        cbFixed->SetHint("Fixed");

    // 3. The Function List page's radio buttons take the same captions.
    const std::pair<TRadioButton*, TRadioButton*> aTwins[] = {
        { rbPage2, rbPage },
        { rbActions2, rbActions },
        { rbMiscellaneous2, rbMiscellaneous },
        { rbQuickSlots2, rbQuickSlots },
        { rbWizardSpells2, rbWizardSpells },
        { rbPriestSpells2, rbPriestSpells },
    };
    for (const auto& twin : aTwins)
        HandCaption(twin.first, twin.second);

    // 4. The function map's header.
    if (sgFunctionMap) {
        sgFunctionMap->SetCells(0, 0, LanguageText("sgFunctionMapFunction"));
        sgFunctionMap->SetCells(1, 0, LanguageText("sgFunctionMapKey"));
    }

    // 5. The display texts by line: each line's looked-up value (the first line of its name),
    // marked "P " for priest spells and "W " for wizard spells.
    std::unordered_map<std::string, AnsiString> lFirstValues;
    lFirstValues.reserve(static_cast<size_t>(Language->Count()));
    for (int i = 0; i < Language->Count(); ++i) {
        const AnsiString& sLine = Language->Strings(i);
        if (sLine.Find('=') < 0)
            continue;
        lFirstValues.emplace(LowerAscii(Language->Names(i)), Language->ValueFromIndex(i));
    }
    LanguageValues->Clear();
    for (int i = 0; i < Language->Count(); ++i) {
        const AnsiString& sLine = Language->Strings(i);
        AnsiString sValue;
        if (sLine.Find('=') >= 0) {
            auto it = lFirstValues.find(LowerAscii(Language->Names(i)));
            if (it != lFirstValues.end())
                sValue = it->second;
        }
        if (sLine.Find("SPPR") >= 0)
            sValue = "P " + sValue;
        else if (sLine.Find("SPWI") >= 0)
            sValue = "W " + sValue;
        LanguageValues->Add(sValue);
    }

    // 6. The window's caption.
    SetCaption(LanguageText("fConfig"));

    // 7. The twins of the Hardware and AdvancedGraphics pages.
    HandCaption(cb3dAcceleration2, cb3dAcceleration);
    HandCaption(bTest2, bTest);

    // 8. Hints handed on to the controls that show them.
    HandHint(pKeyboard, sbKeyboard);
    HandHint(sgFunctionMap, pFunctionList);
    HandHint(sbDifficulty, pDifficulty);
    HandHint(gbAudio, sbAudio);
    HandHint(gbVisual, sbVisual);
    HandHint(pCacheOptions, gbCacheOptions);
    HandHint(pGameSpy, gbGameSpy);
    HandHint(pAIOptions, gbAIOptions);
    HandHint(ePathSearchNodes, lPathSearchNodes);
}

void TfrmMain::ControlShowInfo(TObject* Sender, TShiftState Shift, int X, int Y)
{
    (void)Shift;
    (void)X;
    (void)Y;
    actDisplayHelpExecute(Sender);
}

void TfrmMain::actDisplayHelpExecute(TObject* Sender)
{
    mInfo->Clear();
    if (auto* pControl = dynamic_cast<TControl*>(Sender))
        mInfo->SetText(GetLongHint(pControl->Hint()));
}
