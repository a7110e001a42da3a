// The load screen's controls (see CScreenLoadControls.h), the drawing of the saved games' pictures
// that both screens share, and their creators.
#include "CScreenLoadControls.h"

#include "CGameSlot.h"
#include "CGameSlotList.h"
#include "CScreenLoad.h"
#include "CTavrelMessage.h"
#include "CVidBitmap.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CreateUIControl.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

namespace {

// The handlers and drawing methods below use the result without testing it, so they rely on the
// load screen existing whenever one of its controls draws or takes input.
CScreenLoad* Load()
{
    CScreenLoad* pLoad = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineLoad : NULL;
    TESSEL_ASSERT(pLoad != NULL);
    return pLoad;
}

constexpr BYTE LOGGED_SCREENSHOT = 0x01;

// Draws a bitmap at pt within rClip: the resource held (already demanded by the caller) or, with
// pRes NULL, the resource of the name. FALSE when it could not be drawn.
BOOL DrawBitmap(CResBitmap* pRes, const CResRef& cName, BOOL bDoubleSize, const POINT& pt, const RECT& rClip)
{
    const CRect rDraw(rClip);
    if (pRes != NULL) {
        CVidBitmap bitmap;
        bitmap.m_bDoubleSize = bDoubleSize;
        bitmap.SetRes(pRes);
        const BOOL bResult = bitmap.Render(0, pt.x, pt.y, rDraw, 0, TRUE);
        // The resource belongs to the caller. It is detached before the local bitmap goes out of
        // scope, so the bitmap holds no pointer to it when it is destroyed.
        bitmap.SetRes(NULL);
        return bResult;
    }
    CVidBitmap bitmap(cName, bDoubleSize);
    return bitmap.m_resBitmap.GetRes() != NULL && bitmap.Render(0, pt.x, pt.y, rDraw, 0, FALSE);
}

} // namespace

// A negative nPicture means the screenshot, 0 to NUM_PORTRAITS - 1 a portrait. The result differs
// by kind: a screenshot always answers TRUE, since the default picture stands in for it, while a
// portrait has no substitute and answers FALSE when it could not be drawn.
BOOL DrawGameSlotPicture(CUIManager& manager, CGameSlot& slot, INT nPicture, const POINT& pt, const RECT& rClip)
{
    if (nPicture >= CGameSlot::NUM_PORTRAITS) {
        return FALSE;
    }
    CResBitmap& res = nPicture < 0 ? slot.m_resScreenShot : slot.m_resPortraits[nPicture];
    if (rClip.right <= rClip.left || rClip.bottom <= rClip.top) {
        // Nothing of the control is redrawn.
        return nPicture < 0 || res.m_pData != NULL;
    }
    BOOL bDrawn = FALSE;
    if (res.m_pData != NULL) {
        // The demand has to span the drawing, because DrawBitmap renders straight from this
        // resource; the matching Release comes after it.
        if (res.Demand() != NULL) {
            bDrawn = DrawBitmap(&res, CResRef(), manager.m_bDoubleSize, pt, rClip);
        }
        res.Release();
        if (!bDrawn) {
            // One bit for each picture of the slot: the screenshot has 0x01, portrait 0 has 0x01
            // << 1 = 0x02 and portrait 5 has 0x40. A BYTE has room for portraits 0 to 6; a higher
            // one would lose its bit in the cast.
            const BYTE nBit = static_cast<BYTE>(nPicture < 0 ? LOGGED_SCREENSHOT : LOGGED_SCREENSHOT << (nPicture + 1));
            // A picture that fails would fail again at each redraw, so the slot remembers what was
            // reported and logs it once.
            if ((slot.m_nPicturesLogged & nBit) == 0) {
                slot.m_nPicturesLogged |= nBit;
                CString sPicture;
                if (nPicture < 0) {
                    sPicture = "Tavrel.BMP";
                } else {
                    sPicture.Format("PORTRT%d.BMP", nPicture);
                }
                CTavrelMessage::LogLine("saved game %s: %s cannot be drawn", static_cast<const char*>(slot.m_sFileName),
                    static_cast<const char*>(sPicture));
            }
        }
    }
    if (bDrawn || nPicture >= 0) {
        return bDrawn;
    }
    // The default picture of a save without a screenshot (or with one that cannot be drawn).
    const BOOL bResult = DrawBitmap(NULL, CResRef("TAVREL"), manager.m_bDoubleSize, pt, rClip);
    TESSEL_ASSERT(bResult);
    return TRUE;
}

// ---- the picture controls ----

CUIControlButtonGameSlotPicture::CUIControlButtonGameSlotPicture(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
}

CUIControlButtonGameSlotPicture::~CUIControlButtonGameSlotPicture() = default;

// Supplies the position and clipping that the picture controls share and leaves the picture itself
// to Draw, which the screenshot and portrait controls define.
BOOL CUIControlButtonGameSlotPicture::Render(BOOL bForce)
{
    // 1. and 2.
    if (!BeginRender(bForce)) {
        return FALSE;
    }
    // 3.
    const RECT rControl = GetScreenRect();
    RECT rClip;
    // A control wholly outside the clip does not end the call: Draw still runs with an empty
    // rectangle, and DrawGameSlotPicture then answers without rendering.
    if (!IntersectRect(&rClip, &rControl, &m_rClip)) {
        SetRectEmpty(&rClip);
    }
    // 4.
    const POINT pt = { rControl.left, rControl.top };
    return Draw(pt, rClip);
}

CUIControlButtonLoadScreenShot::~CUIControlButtonLoadScreenShot() = default;

BOOL CUIControlButtonLoadScreenShot::Draw(const POINT& pt, const RECT& rClip)
{
    // Screenshot controls are numbered from 1 and rows from 0, so control 1 is row 0.
    return Load()->DrawScreenShot(static_cast<INT>(m_nID) - 1, pt, rClip);
}

void CUIControlButtonLoadScreenShot::OnLButtonDoubleClick(int /*x*/, int /*y*/)
{
    Load()->OnLoadButtonClick(static_cast<INT>(m_nID) - 1);
}

CUIControlButtonLoadPortrait::~CUIControlButtonLoadPortrait() = default;

BOOL CUIControlButtonLoadPortrait::Draw(const POINT& pt, const RECT& rClip)
{
    // The portrait controls are numbered row after row from CONTROL_PORTRAIT. The remainder picks
    // the portrait and the quotient the row: n = NUM_PORTRAITS + 2 gives portrait 2 of row 1.
    const INT n = static_cast<INT>(m_nID) - static_cast<INT>(CGameSlotList::CONTROL_PORTRAIT);
    return Load()->DrawPortrait(static_cast<WORD>(n % CGameSlot::NUM_PORTRAITS), n / CGameSlot::NUM_PORTRAITS, pt, rClip);
}

// ---- the screen's drawing of the pictures ----

BOOL CScreenLoad::DrawScreenShot(INT nSlot, const POINT& pt, const RECT& rClip)
{
    if (nSlot < 0 || nSlot >= GAME_SLOTS) {
        AssertionFailed(__LINE__, __FILE__, "0 <= nSlot && nSlot < GAME_SLOTS", nullptr);
        return FALSE;
    }
    // nSlot is a row on the screen; adding the scroll position turns it into an index in the list.
    // Rows past the end of a short list have no slot: with one save and the top at 0, row 1 gives
    // index 1, which is not below 1, and nothing is drawn.
    const INT nGameSlot = m_nTopGameSlot + nSlot;
    CGameSlot* pSlot = nGameSlot < m_nNumGameSlots ? GetGameSlot(nGameSlot) : NULL;
    return pSlot != NULL && DrawGameSlotPicture(m_cUIManager, *pSlot, -1, pt, rClip);
}

BOOL CScreenLoad::DrawPortrait(WORD nPortrait, INT nSlot, const POINT& pt, const RECT& rClip)
{
    if (nSlot < 0 || nSlot >= GAME_SLOTS) {
        AssertionFailed(__LINE__, __FILE__, "0 <= nSlot && nSlot < GAME_SLOTS", nullptr);
        return FALSE;
    }
    const INT nGameSlot = m_nTopGameSlot + nSlot;
    CGameSlot* pSlot = nGameSlot < m_nNumGameSlots ? GetGameSlot(nGameSlot) : NULL;
    // nPortrait is unsigned, so the upper bound is enough, and it cannot be mistaken for the
    // negative index that stands for the screenshot.
    if (pSlot == NULL || nPortrait >= CGameSlot::NUM_PORTRAITS) {
        return FALSE;
    }
    return DrawGameSlotPicture(m_cUIManager, *pSlot, nPortrait, pt, rClip);
}

// Moves the first visible row by nLines and keeps it between 0 and the last top that still fills
// the screen. With GAME_SLOTS + 3 saves that last top is 3: top 2 plus 3 lines gives 5, cut to 3,
// and top 1 minus 3 gives -2, raised to 0.
INT GameSlotsTopAfterLines(INT nTop, INT nNumGameSlots, INT nLines)
{
    const INT nLast
        = nNumGameSlots > CGameSlotList::GAME_SLOTS ? nNumGameSlots - CGameSlotList::GAME_SLOTS : 0;
    // Summed in 64 bits so that extreme arguments cannot overflow before the limits apply.
    LONGLONG nNew = static_cast<LONGLONG>(nTop) + nLines;
    if (nNew > nLast) {
        nNew = nLast;
    }
    if (nNew < 0) {
        nNew = 0;
    }
    return static_cast<INT>(nNew);
}

// Maps the knob's position linearly to a top row, rounding towards zero: with a last top of 3,
// position 50 of 100 gives 3 * 50 / 100 = 1. Nothing is clamped here, so the result is a valid top
// as long as the position lies between 0 and the range.
INT GameSlotsTopAfterKnob(INT nNumGameSlots, INT nKnobPos, INT nKnobRange)
{
    const INT nLast
        = nNumGameSlots > CGameSlotList::GAME_SLOTS ? nNumGameSlots - CGameSlotList::GAME_SLOTS : 0;
    const SHORT nPos = static_cast<SHORT>(nKnobPos);
    const SHORT nRange = static_cast<SHORT>(nKnobRange);
    // The test has to follow the narrowing to SHORT: a range of 65536 becomes 0 there and would
    // otherwise be divided by.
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
    // The offset from CONTROL_LOAD is the visible row, the same numbering a double click on the
    // screenshot passes.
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
    // Held over both the look at the top popup and the handling of the click, so the decision and
    // the action see the same popup stack.
    CSingleLock lock(&pLoad->m_cUIManager.m_csRender, TRUE);
    CUIPanel* pTop = pLoad->GetTopPopup();
    // The click counts with no popup open or with the confirmation on top; under another popup it
    // is dropped. Button control 1 is passed on as button 0.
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
    // TRUE is passed for a move made with the knob itself; the line and page moves below pass
    // FALSE.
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
    // A page moves by at most 3 rows: 2 stays 2, 5 becomes 3. The comparison is made on the
    // unsigned value, so a huge count is cut before the cast and can be negated without overflow.
    const INT nMove = nLines < 3 ? static_cast<INT>(nLines) : 3;
    pLoad->ScrollTo(GameSlotsTopAfterLines(pLoad->m_nTopGameSlot, pLoad->m_nNumGameSlots, -nMove), FALSE);
}

void CUIControlScrollBarLoadGames::OnPageDown(DWORD nLines)
{
    CScreenLoad* pLoad = Load();
    const INT nMove = nLines < 3 ? static_cast<INT>(nLines) : 3;
    pLoad->ScrollTo(GameSlotsTopAfterLines(pLoad->m_nTopGameSlot, pLoad->m_nNumGameSlots, nMove), FALSE);
}

// Ties the class names to their creators. The save and options screens' registrations are called
// from here too, so one call covers all three sets.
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
    RegisterUIControlCreator(
        "CUIControlButtonLoadScreenShot", &CreateUIControlFromRecord<CUIControlButtonLoadScreenShot>);
    RegisterUIControlCreator(
        "CUIControlButtonLoadPortrait", &CreateUIControlFromRecord<CUIControlButtonLoadPortrait>);
    RegisterSaveUIControls();
    RegisterOptionsUIControls();
}
