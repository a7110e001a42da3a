// The identity choice buttons of the character generation screen: gender (panel 1), race (8),
// class (2), multi-class (10), alignment (3), mage school (12) and kit (22).
//
// Each click first toggles the button (the framework's three-state click), then, under the
// render lock and with exclusive access to the creature, writes its value, shows the value's
// help text and refreshes the panel, whose update shows the selection. The class buttons lead on
// to the school popup (mage) or the kit popup (the other base classes).
#include "CScreenCreateCharControls.h"

#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CScreenCreateChar.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CreateUIControl.h"
#include "RuleNumbers.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

namespace {

constexpr STRREF NO_TEXT = static_cast<STRREF>(-1);
constexpr DWORD NO_KIT = CScreenCreateChar::NO_KIT;

// One button of a kind: its control id, the value it writes, its label (NO_TEXT: none of its
// own) and its help text.
struct SIdentityChoice {
    DWORD nId;
    DWORD nValue;
    STRREF strLabel;
    STRREF strHelp;
};

const SIdentityChoice GENDERS[] = { { 2, 1, NO_TEXT, 13083 }, { 3, 2, NO_TEXT, 13084 } };
const SIdentityChoice RACES[] = { { 2, 1, 7193, 9550 }, { 3, 2, 7194, 9552 }, { 4, 3, 7197, 9555 },
    { 5, 6, 7196, 9553 }, { 6, 5, 7195, 9554 }, { 7, 4, 7182, 9551 }, { 8, 7, 53186, 53191 } };
const SIdentityChoice CLASSES[] = { { 2, 2, NO_TEXT, 9556 }, { 3, 12, NO_TEXT, 9557 }, { 4, 6, NO_TEXT, 9558 },
    { 5, 3, NO_TEXT, 9559 }, { 6, 11, NO_TEXT, 9560 }, { 7, 1, NO_TEXT, 9563 }, { 8, 4, NO_TEXT, 9561 },
    { 9, 5, NO_TEXT, 9562 }, { 15, 19, NO_TEXT, 45866 }, { 16, 20, NO_TEXT, 45867 }, { 17, 2, NO_TEXT, 45869 } };
const SIdentityChoice MULTICLASSES[] = { { 2, 9, NO_TEXT, 9572 }, { 3, 8, NO_TEXT, 9573 },
    { 4, 7, NO_TEXT, 9574 }, { 5, 13, NO_TEXT, 9575 }, { 6, 14, NO_TEXT, 9577 }, { 7, 15, NO_TEXT, 9578 },
    { 8, 16, NO_TEXT, 9579 }, { 9, 18, NO_TEXT, 9580 }, { 10, 10, NO_TEXT, 9576 }, { 11, 17, NO_TEXT, 9581 } };
const SIdentityChoice ALIGNMENTS[] = { { 2, 0x11, 7186, 9603 }, { 3, 0x21, 7183, 9606 }, { 4, 0x31, 7189, 9609 },
    { 5, 0x12, 7188, 9604 }, { 6, 0x22, 7185, 9608 }, { 7, 0x32, 7191, 9610 }, { 8, 0x13, 7187, 9605 },
    { 9, 0x23, 7184, 9607 }, { 10, 0x33, 7190, 9611 } };
const SIdentityChoice SCHOOLS[] = { { 2, 0x40, NO_TEXT, 9564 }, { 3, 0x80, NO_TEXT, 9565 },
    { 4, 0x100, NO_TEXT, 9566 }, { 5, 0x200, NO_TEXT, 9567 }, { 6, 0x400, NO_TEXT, 9568 },
    { 7, 0x800, NO_TEXT, 9569 }, { 8, 0x1000, NO_TEXT, 9570 }, { 9, 0x2000, NO_TEXT, 9571 },
    { 13, 0x4000, NO_TEXT, 9563 }, { 14, 0x80000000, NO_TEXT, 54892 } };

// The base classes' help texts, for the kit panel's first row.
const SIdentityChoice BASE_CLASS_HELP[] = { { 2, 2, NO_TEXT, 9556 }, { 3, 3, NO_TEXT, 9559 },
    { 4, 4, NO_TEXT, 9561 }, { 5, 5, NO_TEXT, 9562 }, { 6, 6, NO_TEXT, 9558 }, { 11, 11, NO_TEXT, 9560 },
    { 12, 12, NO_TEXT, 9557 } };

// The fighter kit of class button 17, and the school a gnome's mage classes take.
constexpr DWORD KIT_FIGHTER_BUTTON = 0x40000000;
constexpr DWORD KIT_GNOME_SCHOOL = 0x400;
constexpr BYTE RACE_GNOME = 6;

// The help displays of the kinds.
constexpr DWORD HELP_GENDER = 5;
constexpr DWORD HELP_RACE = 12;
constexpr DWORD HELP_CLASS = 13;
constexpr DWORD HELP_MULTICLASS = 12;
constexpr DWORD HELP_ALIGNMENT = 11;
constexpr DWORD HELP_SCHOOL = 11;
constexpr DWORD HELP_KIT = 5;

// The kit table's column with the kit's help text.
constexpr INT KITLIST_HELP = 3;

// The entry of a control id; NULL (with the warning of a broken table) for another id.
template <size_t N> const SIdentityChoice* FindChoice(const SIdentityChoice (&table)[N], DWORD nId)
{
    for (const SIdentityChoice& entry : table) {
        if (entry.nId == nId) {
            return &entry;
        }
    }
    return nullptr;
}

template <size_t N> const SIdentityChoice* FindChoiceLogged(const SIdentityChoice (&table)[N], DWORD nId)
{
    const SIdentityChoice* pEntry = FindChoice(table, nId);
    if (pEntry == nullptr) {
        WarningFailed(__LINE__, __FILE__, "FALSE", nullptr);
    }
    return pEntry;
}

template <size_t N> void SetChoiceLabel(CUIControlButton* pButton, const SIdentityChoice (&table)[N])
{
    const SIdentityChoice* pEntry = FindChoiceLogged(table, pButton->m_nID);
    pButton->SetText(CTavrelEngine::FetchString(pEntry != nullptr ? pEntry->strLabel : NO_TEXT));
}

// Writes one byte of the creature's object type through a copy. The choice is the creature's
// own: every statistics rebuild puts the current type back from the kept one (and the original
// from it too), and the creature file is written from the kept one, so the byte goes into all
// three; written into the current type alone, the next rule pass would undo it.
void SetTypeByte(CGameSprite* pSprite, BYTE CAIObjectType::*pByte, BYTE nValue)
{
    for (CAIObjectType* pType : { &pSprite->GetAIType(), &pSprite->m_typeAIOriginal, &pSprite->m_typeAIPersistent }) {
        CAIObjectType type;
        type.Set(*pType);
        type.*pByte = nValue;
        pType->Set(type);
    }
}

// The common click of the kinds that only write their value: toggle, write, help, refresh.
template <size_t N, class F>
void ChoiceClick(CUIControlButton3State* pButton, int x, int y, const SIdentityChoice (&table)[N],
    DWORD nHelpDisplay, F write)
{
    pButton->CUIControlButton3State::OnLButtonClick(x, y);
    const DWORD nPanel = pButton->m_pPanel->m_nID;
    const SIdentityChoice* pEntry = FindChoiceLogged(table, pButton->m_nID);
    RunWithCharGenCreature([&](CScreenCreateChar* pCreateChar, CGameSprite* pSprite) {
        write(pSprite, pEntry != nullptr ? pEntry->nValue : 0);
        pCreateChar->UpdateHelp(nPanel, nHelpDisplay, pEntry != nullptr ? pEntry->strHelp : NO_TEXT);
        pCreateChar->UpdatePopupPanel(nPanel, pSprite);
    });
}

} // namespace

void RunWithCharGenCreature(const std::function<void(CScreenCreateChar*, CGameSprite*)>& fn)
{
    CScreenCreateChar* pCreateChar = g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pEngineCreateChar : nullptr;
    if (pCreateChar == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "pCreateChar != NULL", nullptr);
        return;
    }
    CSingleLock lock(&pCreateChar->GetRenderLock(), TRUE);
    const LONG id = pCreateChar->GetSpriteId();
    CGameSprite* pSprite = CScreenCreateChar::GetCharacterAccess(id, TRUE, CGameObjectArray::THREAD_ASYNCH);
    if (pSprite == nullptr) {
        return;
    }
    fn(pCreateChar, pSprite);
    CScreenCreateChar::ReleaseCharacterAccess(id, TRUE, CGameObjectArray::THREAD_ASYNCH);
}

// ---- gender, race, alignment ---------------------------------------------------------------------

CUIControlButtonCharGenGenderSelection::CUIControlButtonCharGenGenderSelection(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton3State(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
}

CUIControlButtonCharGenGenderSelection::~CUIControlButtonCharGenGenderSelection() = default;

void CUIControlButtonCharGenGenderSelection::OnLButtonClick(int x, int y)
{
    ChoiceClick(this, x, y, GENDERS, HELP_GENDER, [](CGameSprite* pSprite, DWORD nValue) {
        SetTypeByte(pSprite, &CAIObjectType::m_gender, static_cast<BYTE>(nValue));
    });
}

CUIControlButtonCharGenRaceSelection::CUIControlButtonCharGenRaceSelection(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton3State(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
    SetChoiceLabel(this, RACES);
}

CUIControlButtonCharGenRaceSelection::~CUIControlButtonCharGenRaceSelection() = default;

void CUIControlButtonCharGenRaceSelection::OnLButtonClick(int x, int y)
{
    ChoiceClick(this, x, y, RACES, HELP_RACE, [](CGameSprite* pSprite, DWORD nValue) {
        SetTypeByte(pSprite, &CAIObjectType::m_race, static_cast<BYTE>(nValue));
    });
}

CUIControlButtonCharGenAlignmentSelection::CUIControlButtonCharGenAlignmentSelection(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton3State(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
    SetChoiceLabel(this, ALIGNMENTS);
}

CUIControlButtonCharGenAlignmentSelection::~CUIControlButtonCharGenAlignmentSelection() = default;

void CUIControlButtonCharGenAlignmentSelection::OnLButtonClick(int x, int y)
{
    ChoiceClick(this, x, y, ALIGNMENTS, HELP_ALIGNMENT, [](CGameSprite* pSprite, DWORD nValue) {
        SetTypeByte(pSprite, &CAIObjectType::m_align, static_cast<BYTE>(nValue));
    });
}

// ---- class and multi-class -----------------------------------------------------------------------

CUIControlButtonCharGenClassSelection::CUIControlButtonCharGenClassSelection(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton3State(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
    // The class's description from the rule tables (button 17: the fighter with the swapped kit).
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    const SIdentityChoice* pEntry = FindChoiceLogged(CLASSES, m_nID);
    if (pGame != nullptr && pEntry != nullptr) {
        CString sText;
        pGame->GetRuleTables().GetClassDescription(
            static_cast<BYTE>(pEntry->nValue), m_nID == 17 ? KIT_FIGHTER_BUTTON : NO_KIT, 0, &sText, nullptr);
        SetText(sText);
    }
}

CUIControlButtonCharGenClassSelection::~CUIControlButtonCharGenClassSelection() = default;

void CUIControlButtonCharGenClassSelection::OnLButtonClick(int x, int y)
{
    CUIControlButton3State::OnLButtonClick(x, y);
    const SIdentityChoice* pEntry = FindChoiceLogged(CLASSES, m_nID);
    if (pEntry == nullptr) {
        return;
    }
    const DWORD nId = m_nID;
    RunWithCharGenCreature([pEntry, nId](CScreenCreateChar* pCreateChar, CGameSprite* pSprite) {
        pSprite->SetKit(NO_KIT);
        SetTypeByte(pSprite, &CAIObjectType::m_class, static_cast<BYTE>(pEntry->nValue));
        switch (nId) {
        case 7:
            // The school popup opens at once, over the class popup, which is not refreshed.
            pCreateChar->SummonPopup(CScreenCreateChar::PANEL_MAGE_SCHOOL, pSprite);
            break;
        case 15:
        case 16:
            pCreateChar->UpdateHelp(CScreenCreateChar::PANEL_CLASS, HELP_CLASS, pEntry->strHelp);
            pCreateChar->UpdatePopupPanel(CScreenCreateChar::PANEL_CLASS, pSprite);
            break;
        case 17:
            // The fighter with the kit words swapped: first word 0x4000, second 0.
            pSprite->SetKit(KIT_FIGHTER_BUTTON);
            pCreateChar->UpdateHelp(CScreenCreateChar::PANEL_CLASS, HELP_CLASS, pEntry->strHelp);
            pCreateChar->UpdatePopupPanel(CScreenCreateChar::PANEL_CLASS, pSprite);
            break;
        default:
            // The kit popup opens over the class popup; the help goes to the class popup's display
            // under it.
            pCreateChar->SummonPopup(CScreenCreateChar::PANEL_KIT, pSprite);
            pCreateChar->UpdateHelp(CScreenCreateChar::PANEL_CLASS, HELP_CLASS, pEntry->strHelp);
            break;
        }
    });
}

CUIControlButtonCharGenMultiClassSelection::CUIControlButtonCharGenMultiClassSelection(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton3State(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
}

CUIControlButtonCharGenMultiClassSelection::~CUIControlButtonCharGenMultiClassSelection() = default;

void CUIControlButtonCharGenMultiClassSelection::OnLButtonClick(int x, int y)
{
    ChoiceClick(this, x, y, MULTICLASSES, HELP_MULTICLASS, [](CGameSprite* pSprite, DWORD nValue) {
        // A gnome's multi-classes with a mage part take the gnomes' school.
        const BOOL bGnomeMage = pSprite->GetAIType().GetRace() == RACE_GNOME
            && (nValue == 7 || nValue == 10 || nValue == 13 || nValue == 14 || nValue == 17);
        pSprite->SetKit(bGnomeMage ? KIT_GNOME_SCHOOL : NO_KIT);
        SetTypeByte(pSprite, &CAIObjectType::m_class, static_cast<BYTE>(nValue));
    });
}

// ---- mage school and kit -------------------------------------------------------------------------

CUIControlButtonCharGenMageSchoolSelection::CUIControlButtonCharGenMageSchoolSelection(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton3State(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    const SIdentityChoice* pEntry = FindChoiceLogged(SCHOOLS, m_nID);
    if (pGame != nullptr && pEntry != nullptr) {
        CString sText;
        pGame->GetRuleTables().GetClassDescription(1, pEntry->nValue, 0, &sText, nullptr);
        SetText(sText);
    }
}

CUIControlButtonCharGenMageSchoolSelection::~CUIControlButtonCharGenMageSchoolSelection() = default;

void CUIControlButtonCharGenMageSchoolSelection::OnLButtonClick(int x, int y)
{
    // Only the kit: the class stays.
    ChoiceClick(this, x, y, SCHOOLS, HELP_SCHOOL, [](CGameSprite* pSprite, DWORD nValue) { pSprite->SetKit(nValue); });
}

CUIControlButtonCharGenKitSelection::CUIControlButtonCharGenKitSelection(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton3State(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
}

CUIControlButtonCharGenKitSelection::~CUIControlButtonCharGenKitSelection() = default;

INT CUIControlButtonCharGenKitSelection::GetRow(DWORD nId)
{
    if (nId >= 1 && nId <= 4) {
        return static_cast<INT>(nId) - 1;
    }
    if (nId >= 9 && nId <= 14) {
        return static_cast<INT>(nId) - 5;
    }
    return -1;
}

STRREF CUIControlButtonCharGenKitSelection::GetHelp(
    const C2DArray& tOptions, INT nKitRow, BYTE nClass, BYTE nDualClass)
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame != nullptr && tOptions.GetHeight() > 0 && nKitRow != 0) {
        return static_cast<STRREF>(
            RuleAtoi(pGame->GetRuleTables().GetKitListCell(KITLIST_HELP, static_cast<DWORD>(nKitRow))));
    }
    // The first row (no kit) shows the base class's help; for a class change the new class's.
    const SIdentityChoice* pEntry = FindChoice(BASE_CLASS_HELP, nClass);
    if (pEntry == nullptr) {
        pEntry = FindChoice(BASE_CLASS_HELP, nDualClass);
    }
    if (pEntry == nullptr) {
        WarningFailed(__LINE__, __FILE__, "FALSE", nullptr);
        return NO_TEXT;
    }
    return pEntry->strHelp;
}

void CUIControlButtonCharGenKitSelection::OnLButtonClick(int x, int y)
{
    CUIControlButton3State::OnLButtonClick(x, y);
    const INT nRow = GetRow(m_nID);
    if (nRow < 0) {
        WarningFailed(__LINE__, __FILE__, "FALSE", nullptr);
    }
    RunWithCharGenCreature([nRow](CScreenCreateChar* pCreateChar, CGameSprite* pSprite) {
        COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
        if (pGame == nullptr) {
            AssertionFailed(__LINE__, __FILE__, "pGame != NULL && pCreateChar != NULL", nullptr);
            return;
        }
        const C2DArray& options = pCreateChar->m_tKitOptions;
        // A missing row reads the table's default text.
        const INT nKitRow = nRow >= 0 ? RuleAtoi(options.GetAtPoint(CPoint(0, nRow))) : 0;
        pSprite->SetKit(static_cast<DWORD>(nKitRow) | NO_KIT);
        pCreateChar->UpdateHelp(CScreenCreateChar::PANEL_KIT, HELP_KIT,
            GetHelp(options, nKitRow, pSprite->GetAIType().GetClass(), pCreateChar->m_nDualClass));
        pCreateChar->UpdatePopupPanel(CScreenCreateChar::PANEL_KIT, pSprite);
    });
}

// ---- the factory's creators ----------------------------------------------------------------------

void RegisterCharGenIdentityControls()
{
    RegisterUIControlCreator("CUIControlButtonCharGenGenderSelection",
        &CreateUIControlFromRecord<CUIControlButtonCharGenGenderSelection>);
    RegisterUIControlCreator("CUIControlButtonCharGenRaceSelection",
        &CreateUIControlFromRecord<CUIControlButtonCharGenRaceSelection>);
    RegisterUIControlCreator("CUIControlButtonCharGenClassSelection",
        &CreateUIControlFromRecord<CUIControlButtonCharGenClassSelection>);
    RegisterUIControlCreator("CUIControlButtonCharGenMultiClassSelection",
        &CreateUIControlFromRecord<CUIControlButtonCharGenMultiClassSelection>);
    RegisterUIControlCreator("CUIControlButtonCharGenAlignmentSelection",
        &CreateUIControlFromRecord<CUIControlButtonCharGenAlignmentSelection>);
    RegisterUIControlCreator("CUIControlButtonCharGenMageSchoolSelection",
        &CreateUIControlFromRecord<CUIControlButtonCharGenMageSchoolSelection>);
    RegisterUIControlCreator(
        "CUIControlButtonCharGenKitSelection", &CreateUIControlFromRecord<CUIControlButtonCharGenKitSelection>);
}
