// The character record screen's shared control parts (see CScreenCharacterControls.h): the
// screen lookup, the export name and the factory's creators of every record control.
#include "CScreenCharacterControls.h"

#include "CScreenCharacter.h"
#include "CTavrelTessel.h"
#include "CreateUIControl.h"
#include "TsAssert.h"

// Gives the record controls their way back to the screen, looked up afresh at each call instead of
// being kept as a pointer. It yields NULL, after a report, when the engine object or the screen
// does not exist, so callers test the result before using it.
CScreenCharacter* GetRecordScreen()
{
    CScreenCharacter* pCharacter = g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pEngineCharacter : nullptr;
    // A missing screen is reported as a failed assertion, but the function still returns. The NULL
    // tests in the callers are therefore needed even though the assertion names the same
    // condition.
    if (pCharacter == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "pCharacter != NULL", nullptr);
    }
    return pCharacter;
}

namespace {

// Ties a class name to a creator made for that one class. The address of the instantiated function
// is what gets stored, so adding a control takes one line in RegisterCharacterUIControls and no
// creator written by hand.
template <class T> void Register(const char* szClass)
{
    // The name and T are given separately and the compiler does not compare them. A slip in the
    // string still builds and shows up when the factory is asked for the right name.
    RegisterUIControlCreator(szClass, &CreateUIControlFromRecord<T>);
}

} // namespace

CUIControlEditCharacterExportName::CUIControlEditCharacterExportName(
    CUIPanel* pPanel, const CHU_CONTROL_EDIT* pControlInfo)
    : CUIControlEdit(pPanel, pControlInfo, FALSE)
{
}

CUIControlEditCharacterExportName::~CUIControlEditCharacterExportName() = default;

// The base class handles the key first, so by the time the screen is told, the edit field has
// already dealt with it. The screen is told after every key that arrives here, including those
// that leave the text unchanged.
void CUIControlEditCharacterExportName::OnKeyDown(WORD nKey)
{
    CUIControlEdit::OnKeyDown(nKey);
    if (CScreenCharacter* pCharacter = GetRecordScreen()) {
        // Passes -1 where a list choice would pass an index: what was typed does not come from a
        // row of the list.
        pCharacter->OnCharacterItemSelect(-1);
    }
}

// Finishing the edit takes the same two steps as a key: the base class first, with the final text,
// then the screen with -1. Keep the two handlers alike, or the screen's state would depend on how
// the text was entered.
void CUIControlEditCharacterExportName::OnEditReturn(CString sText)
{
    CUIControlEdit::OnEditReturn(sText);
    if (CScreenCharacter* pCharacter = GetRecordScreen()) {
        pCharacter->OnCharacterItemSelect(-1);
    }
}

// Fills the factory's table for this screen. It has to run before the layout's controls are
// created, because the factory can find a class by name only once it is registered. The order of
// the lines does not matter, as each one stands for a different name; the groups just follow the
// subject. A new record control needs its line here as well as its class.
void RegisterCharacterUIControls()
{
    Register<CUIControlButtonCharacterInformation>("CUIControlButtonCharacterInformation");
    Register<CUIControlButtonCharacterLevelUp>("CUIControlButtonCharacterLevelUp");
    Register<CUIControlButtonCharacterExport>("CUIControlButtonCharacterExport");
    Register<CUIControlButtonCharacterWorldReturn>("CUIControlButtonCharacterWorldReturn");
    Register<CUIControlButtonCharacterTextView>("CUIControlButtonCharacterTextView");
    Register<CUIControlButtonCharacterDone>("CUIControlButtonCharacterDone");
    Register<CUIControlButtonCharacterCancel>("CUIControlButtonCharacterCancel");
    Register<CUIControlButtonCharacterLevelUpDone>("CUIControlButtonCharacterLevelUpDone");
    Register<CUIControlButtonCharacterInformationDone>("CUIControlButtonCharacterInformationDone");
    Register<CUIControlButtonCharacterBiography>("CUIControlButtonCharacterBiography");
    Register<CUIControlButtonCharacterErrorButton>("CUIControlButtonCharacterErrorButton");
    // The one edit field among these; its class is defined above because it has to report its keys
    // to the screen.
    Register<CUIControlEditCharacterExportName>("CUIControlEditCharacterExportName");
    // ---- record commands ----
    Register<CUIControlButtonCharacterDualClass>("CUIControlButtonCharacterDualClass");
    Register<CUIControlButtonCharacterCustomize>("CUIControlButtonCharacterCustomize");
    Register<CUIControlButtonCharacterCustomizeMenu>("CUIControlButtonCharacterCustomizeMenu");
    Register<CUIControlButtonCharacterBiographyRevert>("CUIControlButtonCharacterBiographyRevert");
    Register<CUIControlButtonCharacterBiographyClear>("CUIControlButtonCharacterBiographyClear");
    // ---- record points ----
    Register<CUIControlButtonCharacterProficiencyPlusMinus>("CUIControlButtonCharacterProficiencyPlusMinus");
    Register<CUIControlButtonCharacterSkillPlusMinus>("CUIControlButtonCharacterSkillPlusMinus");
    Register<CUIControlButtonCharacterProficiencyStar>("CUIControlButtonCharacterProficiencyStar");
    Register<CUIControlButtonCharacterDualSkillPlusMinus>("CUIControlButtonCharacterDualSkillPlusMinus");
    Register<CUIControlButtonCharacterDualSkillName>("CUIControlButtonCharacterDualSkillName");
    Register<CUIControlButtonCharacterDualProficiencyPlusMinus>("CUIControlButtonCharacterDualProficiencyPlusMinus");
    Register<CUIControlButtonCharacterDualProficiencyStar>("CUIControlButtonCharacterDualProficiencyStar");
    Register<CUIControlButtonCharacterDualProficiencyName>("CUIControlButtonCharacterDualProficiencyName");
    // ---- record customisation ----
    Register<CUIControlButtonCharacterPortraitPicture>("CUIControlButtonCharacterPortraitPicture");
    Register<CUIControlButtonCharacterDualClassPortrait>("CUIControlButtonCharacterDualClassPortrait");
    Register<CUIControlTextDisplayCharacterList>("CUIControlTextDisplayCharacterList");
    Register<CUIControlButtonCharacterPortraitPrevious>("CUIControlButtonCharacterPortraitPrevious");
    Register<CUIControlButtonCharacterPortraitNext>("CUIControlButtonCharacterPortraitNext");
    Register<CUIControlButtonCharacterCustomPortrait>("CUIControlButtonCharacterCustomPortrait");
    Register<CUIControlButtonCharacterPlaySound>("CUIControlButtonCharacterPlaySound");
    // ---- record colours ----
    Register<CUIControlButtonCharacterColor>("CUIControlButtonCharacterColor");
    Register<CUIControlButtonCharacterColorChoice>("CUIControlButtonCharacterColorChoice");
    Register<CUIControlButtonCharacterPaperDoll>("CUIControlButtonCharacterPaperDoll");
    // ---- record choices ----
    Register<CUIControlButtonCharacterDualClassStep>("CUIControlButtonCharacterDualClassStep");
    Register<CUIControlButtonCharacterDualClassBack>("CUIControlButtonCharacterDualClassBack");
    Register<CUIControlButtonCharacterDualClassChoice>("CUIControlButtonCharacterDualClassChoice");
    Register<CUIControlButtonCharacterMageSchool>("CUIControlButtonCharacterMageSchool");
    Register<CUIControlScrollBarCharacterHatedRace>("CUIControlScrollBarCharacterHatedRace");
    Register<CUIControlButtonCharacterHatedRace>("CUIControlButtonCharacterHatedRace");
    // The spell popup fetches its buttons as this type and calls SetSpell and SetHighlight on
    // them, in both the spell and the ability mode. The name must keep leading to this class, or
    // the popup has no buttons it can fill.
    Register<CUIControlButtonCharacterSpellChoice>("CUIControlButtonCharacterSpellChoice");
    // ---- record lists ----
    Register<CUIControlScrollBarCharacterProficiency>("CUIControlScrollBarCharacterProficiency");
    Register<CUIControlScrollBarCharacterDualProficiency>("CUIControlScrollBarCharacterDualProficiency");
    Register<CUIControlScrollBarCharacterSkill>("CUIControlScrollBarCharacterSkill");
    Register<CUIControlScrollBarCharacterDualSkill>("CUIControlScrollBarCharacterDualSkill");
    Register<CUIControlButtonCharacterLevelUpName>("CUIControlButtonCharacterLevelUpName");
    // ---- record abilities ----
    Register<CUIControlButtonCharacterLevelUpAbilities>("CUIControlButtonCharacterLevelUpAbilities");
    Register<CUIControlTextDisplayCharacterSoundList>("CUIControlTextDisplayCharacterSoundList");
}
