// Hot areas and the other screen control classes (see CUIControlButtonHotArea.h).
#include "CUIControlButtonHotArea.h"

#include "CStandInLog.h"
#include "UISharedHelpers.h"

namespace {

// TEMPORARY (the periphery-III issue: the journal popups): the screens' actions are recorded.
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
