// Hot areas and the other screen control classes (see CUIControlButtonHotArea.h).
#include "CUIControlButtonHotArea.h"

#include "CScreenPriestSpell.h"
#include "CScreenWizSpell.h"
#include "CStandInLog.h"
#include "UISharedHelpers.h"

namespace {

// TEMPORARY (the later screen issues: multiplayer screens completion):
// the screens' actions are recorded.
void RecordScreenAction(const char* szClass, const char* szSlot, DWORD nId)
{
    CStandInLog::Add("%s::%s %lu", szClass, szSlot, static_cast<unsigned long>(nId));
}

} // namespace

CUIControlButtonHotArea::CUIControlButtonHotArea(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
}

CUIControlButtonHotArea::~CUIControlButtonHotArea() = default;

BOOL CUIControlButtonHotArea::OnLButtonDown(int x, int y)
{
    // No capture and no frame: the action runs at the press.
    if (!m_bActive || (m_nMouseButtons & MOUSE_LBUTTON) == 0) {
        return FALSE;
    }
    OnLButtonPressed(x, y);
    return TRUE;
}

void CUIControlButtonHotArea::OnLButtonUp(int /*x*/, int /*y*/) { }

BOOL CUIControlButtonHotArea::Render(BOOL /*bForce*/)
{
    // Invisible: the panel's artwork under it shows.
    return FALSE;
}

void CUIControlButtonHotArea::OnLButtonPressed(int /*x*/, int /*y*/) { }

CUIControlButtonMultiPlayerHotArea::~CUIControlButtonMultiPlayerHotArea() = default;

void CUIControlButtonMultiPlayerHotArea::OnLButtonPressed(int /*x*/, int /*y*/)
{
    RecordScreenAction("CUIControlButtonMultiPlayerHotArea", "OnLButtonPressed", m_nID);
}

CUIControlButtonCharacterLevelUpHotArea::~CUIControlButtonCharacterLevelUpHotArea() = default;

void CUIControlButtonCharacterLevelUpHotArea::OnLButtonPressed(int /*x*/, int /*y*/)
{
    RecordScreenAction("CUIControlButtonCharacterLevelUpHotArea", "OnLButtonPressed", m_nID);
}

CUIControlButtonOptionsHotArea::~CUIControlButtonOptionsHotArea() = default;

void CUIControlButtonOptionsHotArea::OnLButtonPressed(int /*x*/, int /*y*/)
{
    RecordScreenAction("CUIControlButtonOptionsHotArea", "OnLButtonPressed", m_nID);
}

CUIControlButtonSpellLevel::CUIControlButtonSpellLevel(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo, INT nStep, BOOL bPriest)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
    , m_nStep(nStep)
    , m_bPriest(bPriest)
{
}

CUIControlButtonSpellLevel::~CUIControlButtonSpellLevel() = default;

void CUIControlButtonSpellLevel::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (g_pTavrelTessel == NULL) {
        return;
    }
    INT* pnLevel = NULL;
    INT nMax = 0;
    if (m_bPriest) {
        if (CScreenPriestSpell* pScreen = g_pTavrelTessel->m_pEnginePriestSpell) {
            pnLevel = &pScreen->m_nCurrentSpellLevel;
            nMax = CScreenPriestSpell::MAX_SPELL_LEVEL;
        }
    } else if (CScreenWizSpell* pScreen = g_pTavrelTessel->m_pEngineWizSpell) {
        pnLevel = &pScreen->m_nCurrentSpellLevel;
        nMax = CScreenWizSpell::MAX_SPELL_LEVEL;
    }
    if (pnLevel == NULL) {
        return;
    }
    const INT nLevel = *pnLevel + m_nStep;
    if (nLevel >= 0 && nLevel <= nMax) {
        *pnLevel = nLevel;
    }
}

void CUIControlButtonSpellLevel::OnLButtonDoubleClick(int x, int y)
{
    // The first press and release already stepped once.
    OnLButtonClick(x, y);
}

CUIControlButtonPriestSpellLevelPrev::CUIControlButtonPriestSpellLevelPrev(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonSpellLevel(pPanel, pControlInfo, -1, TRUE)
{
}

CUIControlButtonPriestSpellLevelPrev::~CUIControlButtonPriestSpellLevelPrev() = default;

CUIControlButtonPriestSpellLevelNext::CUIControlButtonPriestSpellLevelNext(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonSpellLevel(pPanel, pControlInfo, 1, TRUE)
{
}

CUIControlButtonPriestSpellLevelNext::~CUIControlButtonPriestSpellLevelNext() = default;

CUIControlButtonWizSpellLevelPrev::CUIControlButtonWizSpellLevelPrev(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonSpellLevel(pPanel, pControlInfo, -1, FALSE)
{
}

CUIControlButtonWizSpellLevelPrev::~CUIControlButtonWizSpellLevelPrev() = default;

CUIControlButtonWizSpellLevelNext::CUIControlButtonWizSpellLevelNext(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonSpellLevel(pPanel, pControlInfo, 1, FALSE)
{
}

CUIControlButtonWizSpellLevelNext::~CUIControlButtonWizSpellLevelNext() = default;

CUIControlButtonJournalNote::CUIControlButtonJournalNote(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
}

CUIControlButtonJournalNote::~CUIControlButtonJournalNote() = default;

BOOL CUIControlButtonJournalNote::OnLButtonDown(int x, int y)
{
    return m_bEnabled ? CUIControlButton::OnLButtonDown(x, y) : FALSE;
}

void CUIControlButtonJournalNote::OnLButtonUp(int x, int y)
{
    if (m_bEnabled) {
        CUIControlButton::OnLButtonUp(x, y);
    }
}

BOOL CUIControlButtonJournalNote::OnLButtonDblClk(int x, int y)
{
    return m_bEnabled ? CUIControlButton::OnLButtonDblClk(x, y) : FALSE;
}

void CUIControlButtonJournalNote::OnLButtonClick(int /*x*/, int /*y*/)
{
    RecordScreenAction("CUIControlButtonJournalNote", "OnLButtonClick", m_nID);
}

CUIControlButtonScreenAction::CUIControlButtonScreenAction(CUIPanel* pPanel,
    const CHU_CONTROL_BUTTON* pControlInfo, BYTE nMouseButtons, BYTE nControlFlags, const char* szClass)
    : CUIControlButton(pPanel, pControlInfo, nMouseButtons, nControlFlags)
    , m_szClass(szClass)
{
}

CUIControlButtonScreenAction::~CUIControlButtonScreenAction() = default;

void CUIControlButtonScreenAction::OnLButtonClick(int /*x*/, int /*y*/)
{
    RecordScreenAction(m_szClass, "OnLButtonClick", m_nID);
}

CUIControlButtonCharacterPicture::CUIControlButtonCharacterPicture(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonScreenAction(pPanel, pControlInfo, 0, 1, "CUIControlButtonCharacterPicture")
{
}

CUIControlButtonCharacterPicture::~CUIControlButtonCharacterPicture() = default;

CUIControlButtonCharacterPaperDoll::CUIControlButtonCharacterPaperDoll(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonScreenAction(
        pPanel, pControlInfo, MOUSE_LBUTTON, 1, "CUIControlButtonCharacterPaperDoll")
{
}

CUIControlButtonCharacterPaperDoll::~CUIControlButtonCharacterPaperDoll() = default;

CUIControlButtonCharacterPortraitPrev::CUIControlButtonCharacterPortraitPrev(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonScreenAction(
        pPanel, pControlInfo, MOUSE_LBUTTON, 1, "CUIControlButtonCharacterPortraitPrev")
{
}

CUIControlButtonCharacterPortraitPrev::~CUIControlButtonCharacterPortraitPrev() = default;

CUIControlButtonCharacterPortraitNext::CUIControlButtonCharacterPortraitNext(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonScreenAction(
        pPanel, pControlInfo, MOUSE_LBUTTON, 1, "CUIControlButtonCharacterPortraitNext")
{
}

CUIControlButtonCharacterPortraitNext::~CUIControlButtonCharacterPortraitNext() = default;

CUIControlButtonPortraitPreview::CUIControlButtonPortraitPreview(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonScreenAction(pPanel, pControlInfo, 0, 1, "CUIControlButtonPortraitPreview")
{
}

CUIControlButtonPortraitPreview::~CUIControlButtonPortraitPreview() = default;

CUIControlTextDisplayJournal::CUIControlTextDisplayJournal(
    CUIPanel* pPanel, const CHU_CONTROL_TEXTDISPLAY* pControlInfo)
    : CUIControlTextDisplay(pPanel, pControlInfo, TRUE)
{
}

CUIControlTextDisplayJournal::~CUIControlTextDisplayJournal() = default;

void CUIControlTextDisplayJournal::OnItemClick(int x, int y)
{
    RecordScreenAction("CUIControlTextDisplayJournal", "OnItemClick", m_nID);
    CUIControlTextDisplay::OnItemClick(x, y);
}
