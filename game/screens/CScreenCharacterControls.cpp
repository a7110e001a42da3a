// The character record screen's command buttons (see CScreenCharacterControls.h) and their
// creators.
#include "CScreenCharacterControls.h"

#include "CAIObjectType.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CScreenCharacter.h"
#include "CTavrelTessel.h"
#include "CUIPanel.h"
#include "CreateUIControl.h"
#include "TsAssert.h"

namespace {

CScreenCharacter* RecordScreen()
{
    CScreenCharacter* pCharacter = g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pEngineCharacter : nullptr;
    if (pCharacter == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "pCharacter != NULL", nullptr);
    }
    return pCharacter;
}

void SetCaption(CUIControlButton* pButton, STRREF strRef)
{
    pButton->SetText(CTavrelEngine::FetchString(strRef));
}

template <class T> void Register(const char* szClass)
{
    RegisterUIControlCreator(szClass, &CreateUIControlFromRecord<T>);
}

} // namespace

// A command button: its caption and the screen's operation its click calls.
#define RECORD_COMMAND_BUTTON(T, CAPTION, CALL)                                                               \
    T::T(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)                                             \
        : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)                                             \
    {                                                                                                          \
        SetCaption(this, CAPTION);                                                                             \
    }                                                                                                          \
    T::~T() = default;                                                                                         \
    void T::OnLButtonClick(int /*x*/, int /*y*/)                                                               \
    {                                                                                                          \
        if (CScreenCharacter* pCharacter = RecordScreen()) {                                                  \
            pCharacter->CALL;                                                                                  \
        }                                                                                                      \
    }

RECORD_COMMAND_BUTTON(CUIControlButtonCharacterInformation, 11946, OnStatisticsButtonClick())
RECORD_COMMAND_BUTTON(CUIControlButtonCharacterLevelUp, 7175, OnLevelUpButtonClick())
RECORD_COMMAND_BUTTON(CUIControlButtonCharacterExport, 13956, OnExportButtonClick())
RECORD_COMMAND_BUTTON(CUIControlButtonCharacterWorldReturn, 16559, OnReturnToWorldButtonClick())
RECORD_COMMAND_BUTTON(CUIControlButtonCharacterTextView, 61265, OnClassDescriptionButtonClick())
RECORD_COMMAND_BUTTON(CUIControlButtonCharacterDone, 11973, OnDoneButtonClick())
RECORD_COMMAND_BUTTON(CUIControlButtonCharacterLevelUpDone, 11962, OnDoneButtonClick())
RECORD_COMMAND_BUTTON(CUIControlButtonCharacterInformationDone, 11973, OnDoneButtonClick())
RECORD_COMMAND_BUTTON(CUIControlButtonCharacterBiography, 18003, OnBiographyButtonClick())

#undef RECORD_COMMAND_BUTTON

CUIControlButtonCharacterCancel::CUIControlButtonCharacterCancel(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
    SetCaption(this, 13727);
}

CUIControlButtonCharacterCancel::~CUIControlButtonCharacterCancel() = default;

void CUIControlButtonCharacterCancel::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenCharacter* pCharacter = RecordScreen();
    if (pCharacter == nullptr) {
        return;
    }
    if (m_pPanel->m_nID == CScreenCharacter::PANEL_LEVELUP && !pCharacter->m_bCreationMode) {
        pCharacter->ToggleLevelUpInformation();
    } else {
        pCharacter->OnCancelButtonClick();
    }
}

CUIControlButtonCharacterErrorButton::CUIControlButtonCharacterErrorButton(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
}

CUIControlButtonCharacterErrorButton::~CUIControlButtonCharacterErrorButton() = default;

void CUIControlButtonCharacterErrorButton::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenCharacter* pCharacter = RecordScreen()) {
        pCharacter->OnErrorButtonClick(static_cast<INT>(m_nID));
    }
}

CUIControlEditCharacterExportName::CUIControlEditCharacterExportName(
    CUIPanel* pPanel, const CHU_CONTROL_EDIT* pControlInfo)
    : CUIControlEdit(pPanel, pControlInfo, FALSE)
{
}

CUIControlEditCharacterExportName::~CUIControlEditCharacterExportName() = default;

void CUIControlEditCharacterExportName::OnKeyDown(WORD nKey)
{
    CUIControlEdit::OnKeyDown(nKey);
    if (CScreenCharacter* pCharacter = RecordScreen()) {
        pCharacter->OnCharacterItemSelect(-1);
    }
}

void CUIControlEditCharacterExportName::OnEditReturn(CString sText)
{
    CUIControlEdit::OnEditReturn(sText);
    if (CScreenCharacter* pCharacter = RecordScreen()) {
        pCharacter->OnCharacterItemSelect(-1);
    }
}

// ---- level-up points (TEMPORARY, see CScreenCharacterControls.h) ----

CUIControlButtonCharacterProficiencyPlusMinus::CUIControlButtonCharacterProficiencyPlusMinus(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonPress(pPanel, pControlInfo)
{
}

CUIControlButtonCharacterProficiencyPlusMinus::~CUIControlButtonCharacterProficiencyPlusMinus() = default;

void CUIControlButtonCharacterProficiencyPlusMinus::OnLButtonPressed()
{
    CScreenCharacter* pCharacter = RecordScreen();
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pCharacter == nullptr || pGame == nullptr || m_nID < 1 || m_nID > 14) {
        TESSEL_WARNING(m_nID >= 1 && m_nID <= 14);
        return;
    }
    const CRuleTables& rules = pGame->GetRuleTables();
    const INT nRow = pCharacter->m_nProficiencyRow + static_cast<INT>(m_nID - 1) / 2;
    if (nRow >= rules.m_tWeapProf.GetHeight()) {
        return;
    }
    CScreenCharacter::CCharacterAccess access(*pCharacter, pCharacter->GetActionCharacterId());
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == nullptr) {
        return;
    }
    const INT nId = rules.GetWeaponProfId(nRow);
    const CAIObjectType& type = pSprite->GetAIType();
    BYTE nFirst = 0;
    BYTE nSecond = 0;
    type.GetClasses(nFirst, nSecond);
    const LONG nMax = rules.GetMaxWeaponProficiency(
        type.GetClass(), nFirst, nSecond, type.IsClass(nSecond, TRUE), nId, pSprite->m_baseStats.GetKit());
    const LONG nValue = pSprite->GetProficiency(nId);
    if ((m_nID & 1) != 0) {
        if (pCharacter->m_nProficiencySlots <= 0 || nValue >= nMax) {
            return;
        }
        pSprite->SetProficiency(nId, nValue + 1, TRUE);
        pCharacter->m_nProficiencySlots--;
    } else {
        if (nValue <= pCharacter->GetProficiencyFloor(nRow)) {
            return;
        }
        pSprite->SetProficiency(nId, nValue - 1, TRUE);
        pCharacter->m_nProficiencySlots++;
    }
    pCharacter->UpdatePopupPanel(CScreenCharacter::PANEL_LEVELUP, pSprite);
}

CUIControlButtonCharacterSkillPlusMinus::CUIControlButtonCharacterSkillPlusMinus(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonPress(pPanel, pControlInfo)
{
}

CUIControlButtonCharacterSkillPlusMinus::~CUIControlButtonCharacterSkillPlusMinus() = default;

void CUIControlButtonCharacterSkillPlusMinus::OnLButtonPressed()
{
    constexpr INT SKILL_BASE_LIMIT = 250;
    CScreenCharacter* pCharacter = RecordScreen();
    if (pCharacter == nullptr || m_nID < 17 || m_nID > 24) {
        TESSEL_WARNING(m_nID >= 17 && m_nID <= 24);
        return;
    }
    const BYTE nSkill = static_cast<BYTE>(pCharacter->m_nSkillRow + (m_nID - 17) / 2);
    CScreenCharacter::CCharacterAccess access(*pCharacter, pCharacter->GetActionCharacterId());
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == nullptr) {
        return;
    }
    const INT nBase = pSprite->GetThiefSkill(nSkill, pCharacter->m_nDualClass, TRUE);
    if ((m_nID & 1) != 0) {
        if (pCharacter->m_nSkillPoints <= 0 || nBase >= SKILL_BASE_LIMIT) {
            return;
        }
        pSprite->SetThiefSkill(nSkill, static_cast<BYTE>(nBase + 1));
        pCharacter->m_nSkillPoints--;
    } else {
        if (nBase <= pCharacter->GetSkillFloor(nSkill)) {
            return;
        }
        pSprite->SetThiefSkill(nSkill, static_cast<BYTE>(nBase - 1));
        pCharacter->m_nSkillPoints++;
    }
    pCharacter->UpdatePopupPanel(CScreenCharacter::PANEL_LEVELUP, pSprite);
}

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
    Register<CUIControlEditCharacterExportName>("CUIControlEditCharacterExportName");
    Register<CUIControlButtonCharacterProficiencyPlusMinus>("CUIControlButtonCharacterProficiencyPlusMinus");
    Register<CUIControlButtonCharacterSkillPlusMinus>("CUIControlButtonCharacterSkillPlusMinus");
}
