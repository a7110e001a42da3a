// CGameText: layout, ageing and drawing of a floating text.
#include "CGameText.h"

#include <algorithm>

#include "CGameAIBase.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CVidMode.h"
#include "TsAssert.h"
#include "TsUtil.h"

// SetText's wrapping and Render's text rectangle both use these margins, so layout and drawing
// change together.
const LONG CGameText::HORIZONTAL_MARGIN = 0;
const LONG CGameText::VERTICAL_MARGIN = 0;

// Gives null when there is no area or the object array refuses the text. On success the text is
// already in the area and removes and deletes itself when its time runs out, so the caller must
// not delete it.
CGameText* CGameText::CreateText(
    CGameArea* pArea, const CPoint& pos, LONG posZ, BYTE nTicksPerLine, BYTE nFadeTicks, const char* text)
{
    if (pArea == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "pArea != NULL", nullptr);
        return nullptr;
    }
    CGameText* pText = new CGameText(pArea, pos, posZ, nTicksPerLine, nFadeTicks, text);
    // An unregistered text was not added to the area, so it can be deleted directly.
    if (!pText->m_bRegistered) {
        delete pText;
        return nullptr;
    }
    return pText;
}

CGameText::CGameText(
    CGameArea* pArea, const CPoint& pos, LONG posZ, BYTE nTicksPerLine, BYTE nFadeTicks, const char* text)
    : m_nTimeLeft(0)
    , m_nFadeTime(0)
    , m_nMaxLines(0)
    , m_nLines(0)
    , m_bRegistered(FALSE)
{
    m_font.SetResRef(CResRef("FLOATTXT"), FALSE, TRUE);
    m_background.SetSequence(0);
    m_background.SetFrame(0);
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    // Registration comes before AddToArea and SetText; if it fails, the constructor leaves both
    // undone and m_bRegistered FALSE for CreateText to see.
    if (pGame == nullptr
        || pGame->m_cObjectArray.Add(&m_id, this, static_cast<INT>(INFINITE)) != CGameObjectArray::SUCCESS) {
        m_id = CGameObjectArray::INVALID_INDEX;
        return;
    }
    m_bRegistered = TRUE;
    AddToArea(pArea, pos, posZ, LIST_TOP);
    SetText(pos, posZ, nTicksPerLine, nFadeTicks, text);
}

CGameText::~CGameText() = default;

// Shows a text over an object. A scripted object remembers the id of its text, so a new message
// replaces the one still floating instead of piling up on it; other objects get a new text on each
// call.
void CGameText::ShowOver(CGameObject* pObject, const CString& sText)
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pObject == nullptr || pObject->m_pArea == nullptr || pGame == nullptr || sText.IsEmpty()) {
        return;
    }
    // The type bit is what makes the static_cast valid, so it must be tested first.
    CGameAIBase* pScripted = (pObject->GetObjectType() & CGameObject::TYPE_AIBASE) != 0
        ? static_cast<CGameAIBase*>(pObject)
        : nullptr;
    if (pScripted != nullptr && pScripted->m_lFloatingTextId != CGameObjectArray::INVALID_INDEX) {
        const LONG id = pScripted->m_lFloatingTextId;
        CGameObject* pHeld = nullptr;
        BYTE rc;
        // Retries while another holder has the object shared or denied. Any other result ends the
        // loop, and one other than SUCCESS leads to a new text below.
        do {
            rc = pGame->m_cObjectArray.GetDeny(
                id, CGameObjectArray::THREAD_ASYNCH, &pHeld, static_cast<INT>(INFINITE));
        } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
        if (rc == CGameObjectArray::SUCCESS) {
            // The remembered id may no longer name a text, so the type is checked before reuse.
            // The deny is released whether or not the cast succeeds.
            CGameText* pText = dynamic_cast<CGameText*>(pHeld);
            if (pText != nullptr) {
                pText->SetText(pObject->m_pos, pObject->m_posZ, 30, 15, sText);
            }
            pGame->m_cObjectArray.ReleaseDeny(
                id, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
            if (pText != nullptr) {
                return;
            }
        }
    }
    CGameText* pText = CreateText(pObject->m_pArea, pObject->m_pos, pObject->m_posZ, 30, 15, sText);
    if (pScripted != nullptr) {
        // A failed creation stores the invalid index, so the next call goes straight to making a
        // new text.
        pScripted->m_lFloatingTextId = pText != nullptr ? pText->m_id : CGameObjectArray::INVALID_INDEX;
    }
}

// The background's frame sets the room for the text; without one the screen size less one pixel
// each way is used.
CSize CGameText::GetBox()
{
    CSize size(0, 0);
    if (m_background.m_cResCell.GetRes() != nullptr && m_background.GetCurrentFrameSize(size, FALSE)) {
        return size;
    }
    return CSize(CVidMode::SCREENWIDTH - 1, CVidMode::SCREENHEIGHT - 1);
}

// Lays out the text again and restarts its time, for new texts and reused ones alike. The font's
// demand is held across all measuring and wrapping, and null text counts as empty.
void CGameText::SetText(const CPoint& pos, LONG posZ, BYTE nTicksPerLine, BYTE nFadeTicks, const char* text)
{
    CString s(text != nullptr ? text : "");
    DBCSTrimRight(s);
    const CSize box = GetBox();
    CResCell* pFont = m_font.m_cResCell.GetRes();
    if (pFont != nullptr && pFont->Demand() != nullptr) {
        m_font.SetColor(0xFFFFFF, 0, TRUE);
        const SHORT nHeight = m_font.GetFontHeight(TRUE);
        // A box 599 high with a font height of 20 gives 29 lines. A font height of 0 gives none,
        // and the clamp keeps the count within a BYTE.
        const LONG nMax = nHeight > 0 ? (box.cy - 2 * VERTICAL_MARGIN) / nHeight : 0;
        const BYTE nMaxLines = static_cast<BYTE>(std::clamp<LONG>(nMax, 0, 255));
        // The line array only grows, so a reused text keeps its larger capacity; Render divides by
        // this same count.
        if (nMaxLines > m_nMaxLines) {
            m_szLine.assign(nMaxLines, CString());
            m_nMaxLines = nMaxLines;
        }
        const LONG nWidth = std::clamp<LONG>(box.cx - 2 * HORIZONTAL_MARGIN, 0, 0xFFFF);
        if (m_nMaxLines != 0) {
            // The first pass wraps at full width just to find how many lines are needed.
            const BYTE n = DBCSWordWrap(
                m_font, s, static_cast<WORD>(nWidth), m_nMaxLines, m_szLine.data(), FALSE, TRUE, TRUE);
            // The balancing pass: n lines of about equal length, or a long single line in two.
            if (n > 1) {
                const LONG nLength = std::max(0, m_font.GetStringLength(s, TRUE));
                // Rounded up so that n lines of this length can hold the whole: 500 pixels in 3
                // lines gives 167.
                const LONG nPreferred = (nLength + n - 1) / n;
                m_nLines = DBCSWordWrap(m_font, s, static_cast<WORD>(nWidth), m_nMaxLines, m_szLine.data(),
                    FALSE, TRUE, TRUE, static_cast<WORD>(std::clamp<LONG>(nPreferred, 0, 0xFFFF)));
            } else if (n == 1) {
                // Half the width, rounded up: 799 gives 400.
                m_nLines = DBCSWordWrap(m_font, s, static_cast<WORD>(nWidth), m_nMaxLines, m_szLine.data(),
                    FALSE, TRUE, TRUE, static_cast<WORD>((nWidth + 1) / 2));
            } else {
                m_nLines = 0;
            }
        } else {
            m_nLines = 0;
        }
        pFont->Release();
    } else if (pFont != nullptr) {
        pFont->Release();
    }
    // One line's worth of time is added to the total, so two lines at 30 ticks last 90. The
    // largest case, 255 * 256 = 65280, still fits a WORD. No lines means no time, and the next
    // AIUpdate removes the text.
    m_nTimeLeft = m_nLines != 0 ? static_cast<WORD>(nTicksPerLine * (m_nLines + 1)) : 0;
    m_nFadeTime = nFadeTicks;
    m_pos = pos;
    m_posZ = posZ;
}

BOOL CGameText::IsProcessed(BOOL /*bActive*/, DWORD nFrameCount)
{
    // The id picks which frames update this text, which spreads the work. With mask 3, id 6 is
    // processed on frames 2, 6, 10 and so on.
    return (nFrameCount & m_nUpdateMask) == (static_cast<DWORD>(m_id) & m_nUpdateMask);
}

void CGameText::AIUpdate()
{
    if (m_nTimeLeft == 0) {
        // This can delete the object, so nothing may touch a member afterwards.
        RemoveFromArea();
        return;
    }
    m_nTimeLeft--;
    // Without a background the fade lies in the font colour. With 15 fade ticks, 14 left gives
    // grey 244 and 0 left gives 100. The comparison also guarantees that the divisor is not zero.
    if (m_background.m_cResCell.GetRes() == nullptr && m_nTimeLeft < m_nFadeTime) {
        const BYTE g = static_cast<BYTE>(m_nTimeLeft * 155 / m_nFadeTime + 100);
        m_font.SetColor(static_cast<COLORREF>(g) * 0x010101, 0, TRUE);
    }
    m_background.FrameAdvance();
}

BOOL CGameText::CanSaveGame(STRREF* pStrError, BOOL /*bArg*/)
{
    *pStrError = -1;
    return TRUE;
}

// Leaves the area, then the object array, and last deletes itself, so callers must treat the
// pointer as dead. If the array refuses the deletion, the object is kept, since the array may
// still refer to it.
void CGameText::RemoveFromArea()
{
    CGameObject::RemoveFromArea();
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame == nullptr || m_id == CGameObjectArray::INVALID_INDEX) {
        return;
    }
    if (pGame->m_cObjectArray.Delete(
            m_id, CGameObjectArray::THREAD_ASYNCH, nullptr, static_cast<INT>(INFINITE))
        != CGameObjectArray::SUCCESS) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        return;
    }
    delete this;
}

void CGameText::Render(CGameArea* /*pArea*/, CVidMode* pVidMode, INT nSurface)
{
    if (pVidMode == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "pVidMode != NULL", nullptr);
        return;
    }
    // m_nMaxLines is a divisor below, so zero must be turned away here.
    if (m_nLines == 0 || m_pArea == nullptr || m_nMaxLines == 0) {
        return;
    }
    COmnara& view = m_pArea->m_cOmnara;
    const DWORD dwFlags = RENDER_FLAGS;
    CResCell* pFont = m_font.m_cResCell.GetRes();
    const BOOL bBackground = m_background.m_cResCell.GetRes() != nullptr;
    CPoint centre(0, 0);
    CSize block(0, 0);
    BOOL bFading = FALSE;
    // With a background, its current frame gives the block's size and centre. Otherwise the block
    // is sized to the text: as wide as the longest line, up to the screen, and as high as the
    // lines' share of the screen.
    if (bBackground) {
        m_background.GetCurrentCenterPoint(centre, FALSE);
        m_background.GetCurrentFrameSize(block, FALSE);
        bFading = m_nTimeLeft < m_nFadeTime;
    } else {
        LONG nHalf = 0;
        if (pFont != nullptr && pFont->Demand() != nullptr) {
            for (BYTE i = 0; i < m_nLines; i++) {
                nHalf = std::max<LONG>(nHalf, m_font.GetStringLength(m_szLine[i], TRUE) / 2);
            }
            pFont->Release();
        } else if (pFont != nullptr) {
            pFont->Release();
        }
        centre.x = std::min<LONG>(CVidMode::SCREENWIDTH / 2, nHalf);
        // With a screen height of 600, 3 lines out of 30 give 30, half of a block 60 high.
        // Multiplying before dividing keeps the precision.
        centre.y = LONG(m_nLines) * CVidMode::SCREENHEIGHT / m_nMaxLines / 2;
        block = CSize(2 * centre.x, 2 * centre.y);
    }
    const CRect rScreen(m_pos.x - centre.x, m_pos.y - centre.y - m_posZ, m_pos.x - centre.x + block.cx,
        m_pos.y - centre.y - m_posZ + block.cy);
    const CRect rVisible(view.nCurrentX, view.nCurrentY, view.nCurrentX + view.rViewPort.Width(),
        view.nCurrentY + view.rViewPort.Height());
    CRect rMeet;
    if (!rMeet.IntersectRect(&rScreen, &rVisible)) {
        return;
    }
    RECT rFx = { 0, 0, block.cx, block.cy };
    const RECT rText
        = { HORIZONTAL_MARGIN, VERTICAL_MARGIN, block.cx - HORIZONTAL_MARGIN, block.cy - VERTICAL_MARGIN };
    const CPoint ptAnchor(m_pos.x, m_pos.y - m_posZ);
    // The lock is attempted only if the prepare succeeds; either failure draws nothing this frame.
    if (!view.FXPrep(&rFx, dwFlags, nSurface, &ptAnchor, &centre) || !view.FXLock(&rFx, dwFlags)) {
        return;
    }
    if (bBackground) {
        view.FXRender(&m_background, centre.x, centre.y, dwFlags, 0);
    }
    if (pFont != nullptr && pFont->Demand() != nullptr) {
        m_font.SetTintColor(pVidMode->ApplyFadeAmount(static_cast<COLORREF>(0xFFFFFF)));
        const SHORT nHeight = m_font.GetFontHeight(TRUE);
        const SHORT nBase = m_font.GetBaseHeight(TRUE);
        for (BYTE i = 0; i < m_nLines; i++) {
            // Each line is centred on its own width: centre.x 100 and a 60-pixel line start at 70.
            const INT x = HORIZONTAL_MARGIN + centre.x - m_font.GetStringLength(m_szLine[i], TRUE) / 2;
            const INT y = VERTICAL_MARGIN + i * nHeight + nBase;
            view.FXTextOut(&m_font, m_szLine[i], x, y, rText, dwFlags, TRUE);
        }
        pFont->Release();
    } else if (pFont != nullptr) {
        pFont->Release();
    }
    const CPoint ptFar(m_pos.x + centre.x, m_pos.y + centre.y);
    // Only a text with a background fades here, by passing the rectangle to FXUnlock; one without
    // a background has already faded through its font colour in AIUpdate.
    if (bFading) {
        view.FXUnlock(dwFlags, &rFx, &ptFar);
    } else {
        view.FXUnlock(dwFlags, nullptr, nullptr);
    }
    view.BltFromFX(nSurface, &rFx, ptAnchor.x, ptAnchor.y, centre.x, centre.y, dwFlags);
}
