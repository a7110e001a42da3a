// CUIControlScrollBarSimple: the scroll bar of a multi-line edit field (see CUIControlScrollBar.h).
#include "CUIControlEditMultiLine.h"
#include "CUIControlScrollBar.h"
#include "CUIPanel.h"

// Passes knob, arrow and page events of a scroll bar on to the edit field that its stored control
// id names. GetEditField looks that field up on the panel anew for each event, so no pointer to it
// is kept between calls, and an event without a field to act on leaves the text alone.
CUIControlScrollBarSimple::CUIControlScrollBarSimple(CUIPanel* pPanel, const CHU_CONTROL_SCROLLBAR* pControlInfo)
    : CUIControlScrollBar(pPanel, pControlInfo)
{
}

CUIControlScrollBarSimple::~CUIControlScrollBarSimple() = default;

CUIControlEditMultiLine* CUIControlScrollBarSimple::GetEditField()
{
    // An id of all ones means that no field is linked, so the panel is not asked.
    if (m_nScrollControlId == 0xFFFFFFFFu || m_pPanel == NULL) {
        return NULL;
    }
    // The cast gives NULL when the id belongs to another kind of control, which is why the callers
    // test the result.
    return dynamic_cast<CUIControlEditMultiLine*>(m_pPanel->GetControl(m_nScrollControlId));
}

void CUIControlScrollBarSimple::OnLButtonUp(int x, int y)
{
    // The knob goes back to 0 after a drag when the field shows its first line.
    CUIControlEditMultiLine* pField = GetEditField();
    if (m_bDragging && m_nKnobPos != 0 && pField != NULL && pField->m_nFirstLine == 0) {
        m_nKnobPos = 0;
        InvalidateRect();
    }
    EndPressAt(x, y);
}

void CUIControlScrollBarSimple::OnKnobMoved()
{
    if (CUIControlEditMultiLine* pField = GetEditField()) {
        pField->ScrollToPosition(m_nKnobPos, m_nKnobRange);
    }
}

void CUIControlScrollBarSimple::OnLineUp()
{
    if (CUIControlEditMultiLine* pField = GetEditField()) {
        pField->ScrollLineUp();
    }
}

void CUIControlScrollBarSimple::OnLineDown()
{
    if (CUIControlEditMultiLine* pField = GetEditField()) {
        pField->ScrollLineDown();
    }
}

// Arrow 1 clears the up flag and arrow 2 the down flag; another value changes nothing.
void CUIControlScrollBarSimple::OnArrowReleased(BYTE nArrow)
{
    // Only the note field keeps held flags (nothing in the field sets them).
    if (CUIControlEditMultiLineNote* pField = dynamic_cast<CUIControlEditMultiLineNote*>(GetEditField())) {
        if (nArrow == 1) {
            pField->m_bScrollUpHeld = FALSE;
        } else if (nArrow == 2) {
            pField->m_bScrollDownHeld = FALSE;
        }
    }
}

void CUIControlScrollBarSimple::OnPageUp(DWORD nLines)
{
    if (CUIControlEditMultiLine* pField = GetEditField()) {
        pField->ScrollPageUp(nLines);
    }
}

void CUIControlScrollBarSimple::OnPageDown(DWORD nLines)
{
    if (CUIControlEditMultiLine* pField = GetEditField()) {
        pField->ScrollPageDown(nLines);
    }
}
