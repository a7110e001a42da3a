// The load screen's controls (see CScreenLoadControls.h) and their creators.
#include "CScreenLoadControls.h"

#include "CGameSlotList.h"
#include "CScreenLoad.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CreateUIControl.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

namespace {

CScreenLoad* Load()
{
    CScreenLoad* pLoad = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineLoad : NULL;
    TESSEL_ASSERT(pLoad != NULL);
    return pLoad;
}

} // namespace

INT GameSlotsTopAfterLines(INT nTop, INT nNumGameSlots, INT nLines)
{
    const INT nLast
        = nNumGameSlots > CGameSlotList::GAME_SLOTS ? nNumGameSlots - CGameSlotList::GAME_SLOTS : 0;
    LONGLONG nNew = static_cast<LONGLONG>(nTop) + nLines;
    if (nNew > nLast) {
        nNew = nLast;
    }
    if (nNew < 0) {
        nNew = 0;
    }
    return static_cast<INT>(nNew);
}

INT GameSlotsTopAfterKnob(INT nNumGameSlots, INT nKnobPos, INT nKnobRange)
{
    const INT nLast
        = nNumGameSlots > CGameSlotList::GAME_SLOTS ? nNumGameSlots - CGameSlotList::GAME_SLOTS : 0;
    const SHORT nPos = static_cast<SHORT>(nKnobPos);
    const SHORT nRange = static_cast<SHORT>(nKnobRange);
    if (nRange == 0) {
        return 0;
    }
    return static_cast<INT>(static_cast<LONGLONG>(nLast) * nPos / nRange);
}

CUIControlButtonLoadLoad::CUIControlButtonLoadLoad(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    SetText(CTavrelEngine::FetchString(15590));
}

void CUIControlButtonLoadLoad::OnLButtonClick(int /*x*/, int /*y*/)
{
    Load()->OnLoadButtonClick(static_cast<INT>(m_nID) - CScreenLoad::CONTROL_LOAD);
}

CUIControlButtonLoadDelete::CUIControlButtonLoadDelete(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    SetText(CTavrelEngine::FetchString(CScreenLoad::STRREF_DELETE));
}

void CUIControlButtonLoadDelete::OnLButtonClick(int /*x*/, int /*y*/)
{
    Load()->OnDeleteButtonClick(static_cast<INT>(m_nID) - CScreenLoad::CONTROL_DELETE);
}

CUIControlButtonLoadCancel::CUIControlButtonLoadCancel(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    SetText(CTavrelEngine::FetchString(CScreenLoad::STRREF_CANCEL));
}

void CUIControlButtonLoadCancel::OnLButtonClick(int /*x*/, int /*y*/)
{
    Load()->OnMainCancelButtonClick();
}

CUIControlButtonLoadError::CUIControlButtonLoadError(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
}

void CUIControlButtonLoadError::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenLoad* pLoad = Load();
    CSingleLock lock(&pLoad->m_cUIManager.m_csRender, TRUE);
    CUIPanel* pTop = pLoad->GetTopPopup();
    if (pTop == NULL || pTop->m_nID == CScreenLoad::PANEL_CONFIRM) {
        pLoad->OnErrorButtonClick(static_cast<INT>(m_nID) - 1);
    }
}

CUIControlScrollBarLoadGames::CUIControlScrollBarLoadGames(
    CUIPanel* pPanel, const CHU_CONTROL_SCROLLBAR* pControlInfo)
    : CUIControlScrollBar(pPanel, pControlInfo)
{
}

void CUIControlScrollBarLoadGames::OnKnobMoved()
{
    CScreenLoad* pLoad = Load();
    pLoad->ScrollTo(GameSlotsTopAfterKnob(pLoad->m_nNumGameSlots, m_nKnobPos, m_nKnobRange), TRUE);
}

void CUIControlScrollBarLoadGames::OnLineUp()
{
    CScreenLoad* pLoad = Load();
    pLoad->ScrollTo(GameSlotsTopAfterLines(pLoad->m_nTopGameSlot, pLoad->m_nNumGameSlots, -1), FALSE);
}

void CUIControlScrollBarLoadGames::OnLineDown()
{
    CScreenLoad* pLoad = Load();
    pLoad->ScrollTo(GameSlotsTopAfterLines(pLoad->m_nTopGameSlot, pLoad->m_nNumGameSlots, 1), FALSE);
}

void CUIControlScrollBarLoadGames::OnPageUp(DWORD nLines)
{
    CScreenLoad* pLoad = Load();
    const INT nMove = nLines < 3 ? static_cast<INT>(nLines) : 3;
    pLoad->ScrollTo(GameSlotsTopAfterLines(pLoad->m_nTopGameSlot, pLoad->m_nNumGameSlots, -nMove), FALSE);
}

void CUIControlScrollBarLoadGames::OnPageDown(DWORD nLines)
{
    CScreenLoad* pLoad = Load();
    const INT nMove = nLines < 3 ? static_cast<INT>(nLines) : 3;
    pLoad->ScrollTo(GameSlotsTopAfterLines(pLoad->m_nTopGameSlot, pLoad->m_nNumGameSlots, nMove), FALSE);
}

void RegisterLoadSaveUIControls()
{
    RegisterUIControlCreator(
        "CUIControlButtonLoadLoad", &CreateUIControlFromRecord<CUIControlButtonLoadLoad>);
    RegisterUIControlCreator(
        "CUIControlButtonLoadDelete", &CreateUIControlFromRecord<CUIControlButtonLoadDelete>);
    RegisterUIControlCreator(
        "CUIControlButtonLoadCancel", &CreateUIControlFromRecord<CUIControlButtonLoadCancel>);
    RegisterUIControlCreator(
        "CUIControlButtonLoadError", &CreateUIControlFromRecord<CUIControlButtonLoadError>);
    RegisterUIControlCreator(
        "CUIControlScrollBarLoadGames", &CreateUIControlFromRecord<CUIControlScrollBarLoadGames>);
    RegisterSaveUIControls();
    RegisterOptionsUIControls();
}
