// COmnCursor (TEMPORARY stand-in, replaced by issue 22; see the header).
#include "COmnCursor.h"

#include "CEngine.h"
#include "COmnGame.h"
#include "CStandInLog.h"
#include "CTavrelTessel.h"
#include "CUIControlBase.h"
#include "CVidMode.h"
#include "TsLog.h"

COmnCursor::COmnCursor()
    : m_bVisible(FALSE)
    , m_nCurrentCursor(-1)
    , m_nScrollDirection(0)
    , m_bPressed(FALSE)
    , m_pToolTipOwner(NULL)
    , m_bAnimateItem(0)
{
    CStandInLog::Add("COmnCursor::COmnCursor");
}

COmnCursor::~COmnCursor()
{
    CStandInLog::Add("COmnCursor::~COmnCursor");
}

void COmnCursor::LoadCursors()
{
    struct SCursorBam {
        const char* szName;
        CVidCell* pCell;
    };
    const SCursorBam aBams[] = {
        { "CURSARW", &m_vcArrows },
        { "CURSORS", &m_vcCursors },
        { "TOOLSCRL", &m_vcToolTip },
    };
    CString sFound;
    int nFound = 0;
    for (const SCursorBam& bam : aBams) {
        bam.pCell->SetResRef(CResRef(bam.szName), FALSE);
        if (bam.pCell->m_cResCell.GetRes() != NULL) {
            sFound += " ";
            sFound += bam.szName;
            nFound++;
        }
    }
    m_vcToolTip.SetSequence(0);
    m_vcToolTip.SetFrame(0);
    m_bVisible = TRUE;
    CStandInLog::Add("COmnCursor::LoadCursors %d", nFound);
    if (g_bLoggingOn) {
        g_logLine.Format(
            "COmnCursor: %d of 3 cursor BAMs found:%s\n", nFound, static_cast<const char*>(sFound));
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
}

CVidMode* COmnCursor::ActiveVidMode()
{
    if (g_pTessel == NULL || g_pTessel->m_pActiveEngine == NULL) {
        return NULL;
    }
    return g_pTessel->m_pActiveEngine->pVidMode;
}

void COmnCursor::ResetPointerRedraw()
{
    if (g_pTessel != NULL) {
        g_pTessel->m_bPointerDrawn = FALSE;
    }
}

WORD COmnCursor::ArrowSequence() const
{
    switch (m_nScrollDirection) {
    case 0:
        return 2;
    case 1:
        return 1;
    case 2:
        return 0;
    case 3:
        return 7;
    case 4:
        return 6;
    case 5:
        return 5;
    case 6:
        return 4;
    default:
        return 3;
    }
}

void COmnCursor::SetCursor(INT nCursor, BOOL bForce, INT nNumber)
{
    CStandInLog::Add("COmnCursor::SetCursor %d %d %d", nCursor, bForce ? 1 : 0, nNumber);
    SetGreyScale(FALSE);
    CVidMode* pVidMode = ActiveVidMode();
    const INT nShownNumber = (pVidMode != NULL) ? pVidMode->GetPointerNumber() : nNumber;
    if (!bForce && nCursor == m_nCurrentCursor && nShownNumber == nNumber) {
        return;
    }
    if (nCursor != 101 && m_pToolTipOwner != NULL) {
        m_pToolTipOwner->ResetToolTip();
        m_pToolTipOwner = NULL;
    }
    if (pVidMode == NULL) {
        m_nCurrentCursor = nCursor;
        return;
    }
    // The main thread draws the pointer cell under the mode's pointer lock.
    pVidMode->m_csPointer.Lock();
    CVidCell* pShown = pVidMode->GetPointer();
    if (nCursor != 102) {
        pVidMode->m_bPointerVisible = TRUE;
    }
    switch (nCursor) {
    case 100:
        m_vcArrows.SetSequence(ArrowSequence());
        if (pShown != &m_vcArrows) {
            m_vcArrows.SetFrame(0);
            pVidMode->SetPointer(&m_vcArrows, TRUE, -1);
        }
        break;
    case 101:
        CStandInLog::Add("COmnCursor::SetCursor tooltip");
        if (pShown != &m_vcToolTip) {
            pVidMode->SetPointer(&m_vcToolTip, TRUE, -1);
        }
        break;
    case 102:
        CStandInLog::Add("COmnCursor::SetCursor item");
        if (pShown != &m_vcItem) {
            pVidMode->SetPointer(&m_vcItem, m_bAnimateItem, -1);
        }
        break;
    default:
        if (pShown != &m_vcCursors || pVidMode->GetPointerNumber() != nNumber) {
            m_vcCursors.SetFrame(0);
            pVidMode->SetPointer(&m_vcCursors, FALSE, nNumber);
        }
        break;
    }
    pVidMode->m_csPointer.Unlock();
    ResetPointerRedraw();
    m_nCurrentCursor = nCursor;
}

void COmnCursor::ApplyToVidMode(CVidMode* pVidMode)
{
    if (pVidMode == NULL) {
        return;
    }
    pVidMode->m_csPointer.Lock();
    if (!m_bVisible) {
        if (pVidMode->m_bPointerVisible) {
            pVidMode->m_bPointerVisible = FALSE;
        }
        pVidMode->SetPointer(NULL, FALSE, -1);
        pVidMode->m_csPointer.Unlock();
        return;
    }
    const INT n = m_nCurrentCursor;
    BOOL bPointer = TRUE;
    if (n >= 0 && n <= 46 && (n % 2) == 0) {
        m_vcCursors.SetSequence(static_cast<WORD>(m_bPressed ? n + 1 : n));
    } else if (n == 100) {
        m_vcArrows.SetSequence(ArrowSequence());
        m_vcArrows.FrameAdvance();
    } else if (n == 101) {
        // The tooltip scroll's unrolling comes with the real cursor.
    } else if (n == 102) {
        if (m_bAnimateItem) {
            m_vcItem.FrameAdvance();
        }
    } else {
        pVidMode->SetPointer(NULL, FALSE, -1);
        bPointer = FALSE;
    }
    pVidMode->m_csPointer.Unlock();
    if (bPointer) {
        ResetPointerRedraw();
    }
}

void COmnCursor::SetGreyScale(BOOL bGrey)
{
    if (bGrey) {
        CStandInLog::Add("COmnCursor::SetGreyScale 1");
    }
}

void COmnCursor::SetToolTip(
    STRREF* pStrRef, CUIControlBase* pOwner, SHORT nKey1, SHORT nKey2, CString sPrefix)
{
    // The owner is recorded by its control id ("-" for none).
    CString sOwner("-");
    if (pOwner != NULL) {
        sOwner.Format("%u", static_cast<unsigned>(pOwner->m_nID));
    }
    CStandInLog::Add("COmnCursor::SetToolTip %u %s %d %d %s",
        static_cast<unsigned>(pStrRef != NULL ? *pStrRef : 0xFFFFFFFFu), static_cast<const char*>(sOwner),
        static_cast<int>(nKey1), static_cast<int>(nKey2), static_cast<const char*>(sPrefix));
    if (pStrRef == NULL || *pStrRef == static_cast<STRREF>(-1)) {
        return;
    }
    EnterToolTipState(pOwner);
}

void COmnCursor::EnterToolTipState(CUIControlBase* pOwner)
{
    // The owner stays until KillToolTip or another cursor; the tooltip scroll's picture comes with
    // the real cursor, so only the number changes here.
    m_pToolTipOwner = pOwner;
    m_nCurrentCursor = 101;
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->GetObjectGame() != NULL) {
        g_pTavrelTessel->GetObjectGame()->m_nIconIndex = 101;
    }
}

void COmnCursor::ShowToolTipText(STRREF* pStrRef, CUIControlBase* pOwner, CString* pText)
{
    CStandInLog::Add("COmnCursor::ShowToolTipText %u %s",
        static_cast<unsigned>(pStrRef != NULL ? *pStrRef : 0xFFFFFFFFu),
        pText != NULL ? static_cast<const char*>(*pText) : "");
    const BOOL bNoStrRef = (pStrRef == NULL || *pStrRef == static_cast<STRREF>(-1));
    if (bNoStrRef && (pText == NULL || pText->IsEmpty())) {
        return;
    }
    EnterToolTipState(pOwner);
}

INT COmnCursor::SetItemPointer(const CResRef& cIcon, BYTE bAnimate, INT nNumber)
{
    const INT nPrevious = m_nCurrentCursor;
    CStandInLog::Add("COmnCursor::SetItemPointer %s %d %d", static_cast<const char*>(cIcon.GetResRefStr()),
        static_cast<int>(bAnimate), nNumber);
    m_nCurrentCursor = 102;
    m_bAnimateItem = bAnimate;
    return nPrevious;
}

CVidCell* COmnCursor::GetCurrentCell()
{
    switch (m_nCurrentCursor) {
    case 101:
        return &m_vcToolTip;
    case 102:
        return &m_vcItem;
    case 100:
        return &m_vcArrows;
    default:
        return &m_vcCursors;
    }
}
