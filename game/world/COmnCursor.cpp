// COmnCursor: the game's mouse pointer (see the header).
#include "COmnCursor.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "CEngine.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CUIControlBase.h"
#include "CVidMode.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "TsUtil.h"
#include "afx/CCriticalSectionHold.h"

namespace {

// Holds the display mode's pointer lock (when there is a mode) while the pointer's cells change.
class CPointerHeld {
public:
    // A null mode is accepted and locks nothing, so callers can open the same scope whether or not
    // a display mode exists.
    explicit CPointerHeld(CVidMode* pVidMode)
        : m_pVidMode(pVidMode)
    {
        if (m_pVidMode != NULL) {
            m_pVidMode->m_csPointer.Lock();
        }
    }
    ~CPointerHeld()
    {
        if (m_pVidMode != NULL) {
            m_pVidMode->m_csPointer.Unlock();
        }
    }
    // A copy would unlock the same section a second time in its destructor, so copying is ruled
    // out.
    CPointerHeld(const CPointerHeld&) = delete;
    CPointerHeld& operator=(const CPointerHeld&) = delete;

private:
    CVidMode* m_pVidMode;
};

COmnGame* Game()
{
    return (g_pTavrelTessel != NULL) ? g_pTavrelTessel->GetObjectGame() : NULL;
}

} // namespace

void (*COmnCursor::s_pfnTrace)(const char* szLine) = nullptr;

// Formats in two passes: the first measures the text, the second writes it into a buffer one byte
// larger for the terminator, so a five-character line gets six bytes. A failed measurement gives a
// one-byte buffer, and the hook then receives an empty string.
void COmnCursor::Trace(const char* szFormat, ...)
{
    if (s_pfnTrace == nullptr) {
        return;
    }
    va_list args;
    va_start(args, szFormat);
    va_list copy;
    // The measuring pass uses up its argument list, so it works on a copy and leaves args intact
    // for the writing pass.
    va_copy(copy, args);
    const int nLength = vsnprintf(nullptr, 0, szFormat, copy);
    va_end(copy);
    std::vector<char> aLine(static_cast<size_t>(nLength > 0 ? nLength : 0) + 1, '\0');
    vsnprintf(aLine.data(), aLine.size(), szFormat, args);
    va_end(args);
    s_pfnTrace(aLine.data());
}

COmnCursor::COmnCursor()
    : m_bVisible(FALSE)
    , m_nCurrentCursor(-1)
    , m_nScrollDirection(0)
    , m_bPressed(FALSE)
    , m_pToolTipOwner(NULL)
    , m_bAnimateItem(0)
{
}

COmnCursor::~COmnCursor() = default;

CVidMode* COmnCursor::ActiveVidMode()
{
    // The pointer is drawn on the main thread while the game loop may switch screens.
    return g_pTessel != NULL ? g_pTessel->GetCurrentVideoMode() : NULL;
}

// Clears the drawn mark under g_pTessel's own pointer lock, which is a different lock from the
// display mode's. The callers here do this after their CPointerHeld scope has ended, so the two
// locks are not nested.
void COmnCursor::ResetPointerRedraw()
{
    if (g_pTessel != NULL) {
        g_pTessel->m_csPointer.Lock();
        g_pTessel->m_bPointerDrawn = FALSE;
        g_pTessel->m_csPointer.Unlock();
    }
}

// For directions 0 to 7 the sequence is (10 - direction) % 8: direction 1 gives 1, 3 gives 7 and 7
// gives 3. A value outside that range is not wrapped but gets sequence 3.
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

// A BAM that fails to load is left out of the count and the list, and the others are still tried.
// If TOOLSCRL is missing, the log reads "2 of 3 cursor BAMs found: CURSARW CURSORS".
void COmnCursor::LoadCursors()
{
    CCriticalSectionHold held(m_csCursor);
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
    {
        CPointerHeld pointer(ActiveVidMode());
        for (const SCursorBam& bam : aBams) {
            bam.pCell->SetResRef(CResRef(bam.szName), FALSE);
            if (bam.pCell->m_cResCell.GetRes() != NULL) {
                sFound += " ";
                sFound += bam.szName;
                nFound++;
            }
        }
        m_vcToolTip.Initialize();
    }
    m_bVisible = TRUE;
    Trace("COmnCursor::LoadCursors %d", nFound);
    if (g_bLoggingOn) {
        g_logLine.Format(
            "COmnCursor: %d of 3 cursor BAMs found:%s\n", nFound, static_cast<const char*>(sFound));
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
}

void COmnCursor::SetCursor(INT nCursor, BOOL bForce, INT nNumber)
{
    CCriticalSectionHold held(m_csCursor);
    Trace("COmnCursor::SetCursor %d %d %d", nCursor, bForce ? 1 : 0, nNumber);
    SetCursorInternal(nCursor, bForce, nNumber);
}

// Drops the stored pointer without calling back into the control. A different owner is left alone.
void COmnCursor::ForgetToolTipOwner(CUIControlBase* pControl)
{
    CCriticalSectionHold held(m_csCursor);
    if (m_pToolTipOwner == pControl) {
        m_pToolTipOwner = NULL;
    }
}

void COmnCursor::ReleaseToolTipOwner()
{
    if (m_pToolTipOwner != NULL) {
        CUIControlBase* pOwner = m_pToolTipOwner;
        // The field is cleared before the call, so if ResetToolTip leads back into this cursor on
        // the same thread, the owner is not released twice.
        m_pToolTipOwner = NULL;
        pOwner->ResetToolTip();
    }
}

// Expects the caller to hold m_csCursor; the pointer lock is taken here, after it. Other methods
// that need both locks use the same order, and reversing it could deadlock.
void COmnCursor::SetCursorInternal(INT nCursor, BOOL bForce, INT nNumber)
{
    // This must come before m_nCurrentCursor changes, because the cell to restore is looked up
    // from that number. Done later, it would reset the new cell and leave the old one tinted. It
    // also runs when the cursor turns out to be unchanged.
    SetGreyScaleInternal(FALSE);
    CVidMode* pVidMode = ActiveVidMode();
    // Without a display mode the requested number stands in for the shown one, so the test below
    // depends on bForce and the cursor number alone.
    const INT nShownNumber = (pVidMode != NULL) ? pVidMode->GetPointerNumber() : nNumber;
    if (!bForce && nCursor == m_nCurrentCursor && nShownNumber == nNumber) {
        return;
    }
    // The owner's ResetToolTip runs before the pointer lock is taken, though m_csCursor is still
    // held.
    if (nCursor != CURSOR_TOOLTIP) {
        ReleaseToolTipOwner();
    }
    if (pVidMode == NULL) {
        m_nCurrentCursor = nCursor;
        return;
    }
    BOOL bPaper = FALSE;
    {
        CPointerHeld pointer(pVidMode);
        CVidCell* pShown = pVidMode->GetPointer();
        switch (nCursor) {
        case CURSOR_SCROLL:
            m_vcArrows.SetSequence(ArrowSequence());
            if (pShown != &m_vcArrows) {
                m_vcArrows.SetFrame(0);
                pVidMode->SetPointer(&m_vcArrows, TRUE, -1);
            }
            pVidMode->SetPointerVisible(TRUE);
            break;
        case CURSOR_TOOLTIP:
            // The opening state is set only when the scroll is not yet the pointer. New text for a
            // scroll already on screen therefore does not replay the opening or its sound.
            if (pShown != &m_vcToolTip) {
                m_vcToolTip.Reset();
                m_vcToolTip.m_nState = CVidCellToolTip::STATE_OPENING;
                bPaper = TRUE;
                pVidMode->SetPointer(&m_vcToolTip, TRUE, -1);
            }
            pVidMode->SetPointerVisible(TRUE);
            break;
        case CURSOR_ITEM:
            if (pShown != &m_vcItem) {
                pVidMode->SetPointer(&m_vcItem, m_bAnimateItem, -1);
            }
            break;
        default:
            // Going from picture 2 to picture 4 with the same number skips this block, since both
            // live in m_vcCursors. The sequence is picked later by ApplyToVidMode from
            // m_nCurrentCursor.
            if (pShown != &m_vcCursors || pVidMode->GetPointerNumber() != nNumber) {
                m_vcCursors.SetFrame(0);
                pVidMode->SetPointer(&m_vcCursors, FALSE, nNumber);
            }
            pVidMode->SetPointerVisible(TRUE);
            break;
        }
    }
    ResetPointerRedraw();
    if (bPaper) {
        // The scroll opens with the paper sound (played outside the pointer lock).
        m_vcToolTip.Open();
    }
    m_nCurrentCursor = nCursor;
}

// Only records the wish; the display mode changes at the next ApplyToVidMode.
void COmnCursor::SetVisible(BOOL bVisible)
{
    CCriticalSectionHold held(m_csCursor);
    m_bVisible = bVisible;
}

// Brings the mode's pointer in line with the stored state and advances animated cells by one frame
// per call, so the call rate sets the animation speed.
void COmnCursor::ApplyToVidMode(CVidMode* pVidMode)
{
    if (pVidMode == NULL) {
        return;
    }
    CCriticalSectionHold held(m_csCursor);
    BOOL bRedraw = FALSE;
    BOOL bItemMissing = FALSE;
    {
        CPointerHeld pointer(pVidMode);
        if (!m_bVisible) {
            pVidMode->SetPointer(NULL, FALSE, -1);
            pVidMode->SetPointerVisible(FALSE);
            return;
        }
        const INT n = m_nCurrentCursor;
        bRedraw = TRUE;
        // Pictures come in pairs, the even sequence for the button up and the next odd one for it
        // pressed: cursor 4 shows sequence 4 or 5. An odd number that is not one of the special
        // cursors below ends in the last branch, which removes the pointer.
        if (n >= 0 && n <= CURSOR_LAST_PICTURE && (n % 2) == 0) {
            m_vcCursors.SetSequence(static_cast<WORD>(m_bPressed ? n + 1 : n));
        } else if (n == CURSOR_SCROLL) {
            // The direction is read again on each call, so the arrow can turn while scrolling
            // without a new SetCursor.
            m_vcArrows.SetSequence(ArrowSequence());
            m_vcArrows.FrameAdvance();
        } else if (n == CURSOR_TOOLTIP) {
            m_vcToolTip.FrameAdvance();
        } else if (n == CURSOR_ITEM) {
            // The item pointer is chosen together with its icon (SetItemPointer, under this
            // cursor's lock); a pointer number without one is a broken caller.
            bItemMissing = (m_vcItem.m_cResCell.GetRes() == NULL);
            if (!bItemMissing && m_bAnimateItem) {
                m_vcItem.FrameAdvance();
            }
        } else {
            pVidMode->SetPointer(NULL, FALSE, -1);
            bRedraw = FALSE;
        }
    }
    // Reported outside the display mode's pointer lock, which the shutdown's last frame needs.
    if (bItemMissing) {
        TESSEL_ASSERT(FALSE);
    }
    if (bRedraw) {
        ResetPointerRedraw();
    }
}

void COmnCursor::SetGreyScale(BOOL bGrey)
{
    CCriticalSectionHold held(m_csCursor);
    if (bGrey) {
        Trace("COmnCursor::SetGreyScale 1");
    }
    SetGreyScaleInternal(bGrey);
}

// Callers hold m_csCursor. GetCurrentCell enters it again under the pointer lock, which cannot
// block because this thread already owns it.
void COmnCursor::SetGreyScaleInternal(BOOL bGrey)
{
    CVidMode* pVidMode = ActiveVidMode();
    {
        CPointerHeld pointer(pVidMode);
        // The tint belongs to the cell and is set even without a display mode, while the flags
        // belong to the mode. White restores the normal colours.
        GetCurrentCell()->SetTintColor(bGrey ? GREY_TINT : 0xFFFFFF);
        if (pVidMode != NULL) {
            if (bGrey) {
                pVidMode->m_dwPointerFlags |= GREY_FLAGS;
            } else {
                pVidMode->m_dwPointerFlags &= ~GREY_FLAGS;
            }
        }
    }
}

// On the early failures sText keeps its old value, but an entry that is found and empty overwrites
// it and still returns FALSE.
BOOL COmnCursor::FetchText(STRREF strref, CString& sText)
{
    if (strref == static_cast<STRREF>(-1) || g_pTavrelTessel == NULL) {
        return FALSE;
    }
    STR_RES str;
    if (!g_pTavrelTessel->m_cTlkTable.Fetch(strref, str)) {
        return FALSE;
    }
    // An entry without text is no text.
    sText = str.szText;
    return !sText.IsEmpty();
}

// Leaves sKeys untouched when it returns FALSE; SetToolTip relies on this to keep its prefix. A
// key of -1 means no key, and a mapping of 0 or a space counts as unassigned.
BOOL COmnCursor::KeyText(SHORT nKey, CString& sKeys)
{
    if (nKey == -1) {
        return FALSE;
    }
    const INT index = nKey;
    TESSEL_ASSERT(index >= 0 && index < COMNGAME_KEYMAP_SIZE);
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return FALSE;
    }
    const BYTE nChar = pGame->GetKeymap(nKey);
    if (nChar == 0 || nChar == ' ') {
        return FALSE;
    }
    sKeys = CString(static_cast<char>(nChar));
    if (pGame->GetKeymapFlag(nKey)) {
        CString sCtrl;
        if (!FetchText(STRREF_CTRL, sCtrl)) {
            sCtrl = "CTRL-";
        }
        sKeys = sCtrl + sKeys;
    }
    return TRUE;
}

void COmnCursor::EnterToolTipState(CUIControlBase* pOwner)
{
    // The scroll becomes the pointer at once, rather than at the screen's next update.
    SetCursorInternal(CURSOR_TOOLTIP, FALSE, -1);
    // Stored after the cursor change, so that an owner is on record only once the scroll has
    // become the pointer.
    m_pToolTipOwner = pOwner;
    if (COmnGame* pGame = Game()) {
        // The game's own cursor index is set to match. Relaxed order is enough for the number
        // itself, but it publishes no other data to a reader.
        pGame->m_nIconIndex.store(CURSOR_TOOLTIP, std::memory_order_relaxed);
    }
}

void COmnCursor::SetToolTip(
    STRREF* pStrRef, CUIControlBase* pOwner, SHORT nKey1, SHORT nKey2, CString sPrefix)
{
    CCriticalSectionHold held(m_csCursor);
    if (s_pfnTrace != nullptr) {
        // The owner is traced by its control id ("-" for none).
        CString sOwner("-");
        if (pOwner != NULL) {
            sOwner.Format("%u", static_cast<unsigned>(pOwner->m_nID));
        }
        Trace("COmnCursor::SetToolTip %u %s %d %d %s",
            static_cast<unsigned>(pStrRef != NULL ? *pStrRef : 0xFFFFFFFFu), static_cast<const char*>(sOwner),
            static_cast<int>(nKey1), static_cast<int>(nKey2), static_cast<const char*>(sPrefix));
    }
    if (pStrRef == NULL || *pStrRef == static_cast<STRREF>(-1)) {
        return;
    }
    CString sKeys;
    COmnGame* pGame = Game();
    if (pGame != NULL && pGame->GetOptions().m_bHotkeysOnToolTips) {
        // The prefix is a fallback: the first key with a text replaces it. If nKey1 maps to A with
        // the control flag and no CTRL string is found, the tip starts with "CTRL-A : ". With no
        // key and an empty prefix there is no separator either.
        sKeys = sPrefix;
        if (!KeyText(nKey1, sKeys)) {
            KeyText(nKey2, sKeys);
        }
        if (!sKeys.IsEmpty()) {
            sKeys += " : ";
        }
    }
    CString sText;
    if (FetchText(*pStrRef, sText)) {
        CPointerHeld pointer(ActiveVidMode());
        m_vcToolTip.SetText(sKeys + sText);
    }
    EnterToolTipState(pOwner);
}

// Combines a string reference and free text. If both have text, the reference becomes the first
// line and the free text the second. With neither a reference nor free text, the pointer stays as
// it is.
void COmnCursor::ShowToolTipText(STRREF* pStrRef, CUIControlBase* pOwner, CString* pText)
{
    CCriticalSectionHold held(m_csCursor);
    const STRREF strref = (pStrRef != NULL) ? *pStrRef : static_cast<STRREF>(-1);
    const CString sFree = (pText != NULL) ? *pText : CString();
    Trace(
        "COmnCursor::ShowToolTipText %u %s", static_cast<unsigned>(strref), static_cast<const char*>(sFree));
    if (strref == static_cast<STRREF>(-1) && sFree.IsEmpty()) {
        return;
    }
    CString sRef;
    const BOOL bRef = FetchText(strref, sRef);
    {
        CPointerHeld pointer(ActiveVidMode());
        if (sFree.IsEmpty()) {
            if (bRef) {
                m_vcToolTip.SetText(sRef);
            }
        } else if (!bRef) {
            // Only the first break splits the text, and a carriage return before it is dropped:
            // "Sword\r\nBroken" gives the lines "Sword" and "Broken". Further breaks stay in the
            // second line.
            const int nBreak = DBCSFind(sFree, '\n', 0);
            if (nBreak >= 0) {
                CString sFirst = sFree.Left(nBreak);
                sFirst.TrimRight('\r');
                m_vcToolTip.SetTextLines(sFirst, sFree.Mid(nBreak + 1));
            } else {
                m_vcToolTip.SetText(sFree);
            }
        } else {
            m_vcToolTip.SetTextLines(sRef, sFree);
        }
    }
    EnterToolTipState(pOwner);
}

// Returns the cursor number that was current before the call, including when no icon could be
// shown, so the caller can put it back.
INT COmnCursor::SetItemPointer(const CResRef& cIcon, BYTE bAnimate, INT nNumber)
{
    CCriticalSectionHold held(m_csCursor);
    Trace("COmnCursor::SetItemPointer %s %d %d", static_cast<const char*>(cIcon.GetResRefStr()),
        static_cast<int>(bAnimate), nNumber);
    const INT nPrevious = m_nCurrentCursor;
    SetGreyScaleInternal(FALSE);
    // Set before the icon is loaded. Holding m_csCursor throughout keeps ApplyToVidMode from
    // seeing the item cursor with no picture yet.
    m_nCurrentCursor = CURSOR_ITEM;
    m_bAnimateItem = bAnimate;
    CVidMode* pVidMode = ActiveVidMode();
    BOOL bShown = FALSE;
    {
        CPointerHeld pointer(pVidMode);
        m_vcItem.SetSequence(0);
        // The same icon and number are already on screen, so nothing is reloaded. The new animate
        // flag has been stored by now and still takes effect in ApplyToVidMode.
        if (pVidMode != NULL && pVidMode->GetPointer() == &m_vcItem && m_vcItem.m_cResCell.GetRes() != NULL
            && m_vcItem.m_cResCell.GetResRef() == cIcon && pVidMode->GetPointerNumber() == nNumber) {
            return nPrevious;
        }
    }
    // Placed between the two pointer lock scopes, so the owner's callback does not run under the
    // display mode's lock.
    ReleaseToolTipOwner();
    {
        CPointerHeld pointer(pVidMode);
        // NOICON is tried only when the requested icon cannot be shown.
        const CResRef aIcons[2] = { cIcon, CResRef("NOICON") };
        for (const CResRef& icon : aIcons) {
            if (pVidMode != NULL) {
                bShown = pVidMode->SetPointer(&m_vcItem, icon.GetResRefStr(), m_bAnimateItem, nNumber);
            } else {
                // Without a display mode the icon is only loaded, for the mode to come.
                m_vcItem.SetResRef(icon, FALSE);
                bShown = m_vcItem.m_cResCell.GetRes() != NULL;
            }
            if (bShown) {
                break;
            }
        }
    }
    if (bShown) {
        ResetPointerRedraw();
    } else {
        // With both icons failed, this replaces the CURSOR_ITEM set above, which would otherwise
        // remain without a picture.
        SetCursorInternal(CURSOR_NORMAL, FALSE, -1);
    }
    return nPrevious;
}

// Numbers other than the three special cursors, including the initial -1, give the picture cell.
// The lock covers only the lookup, so a caller that goes on to change the cell needs its own hold.
CVidCell* COmnCursor::GetCurrentCell()
{
    CCriticalSectionHold held(m_csCursor);
    switch (m_nCurrentCursor) {
    case CURSOR_TOOLTIP:
        return &m_vcToolTip;
    case CURSOR_ITEM:
        return &m_vcItem;
    case CURSOR_SCROLL:
        return &m_vcArrows;
    default:
        return &m_vcCursors;
    }
}
