// CUIControlTextDisplay: construction, fonts, layout of items, item access and sharing (see the
// header; scrolling, the mouse and drawing are in CUIControlTextDisplay_Scroll.cpp).
#include "CUIControlTextDisplay.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "CTessel.h"
#include "CUIControlScrollBar.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "TsUtil.h"
#include "afx/CSingleLock.h"

// Wraps names and texts into lines kept in one list, and keeps each display's view of that list in
// step as items come and go. An item is a run of consecutive lines whose m_posBoss is the position
// of the first one, and that position is the handle callers pass back. Several displays can show
// one list, but the display that made it is the one that deletes it. m_posTopString and
// m_nTopString give the same top line as position and index, so both must move together. Where
// both locks are taken, the render lock comes before m_csStrings.
SHORT CUIControlTextDisplay::STRING_BUFFER = 256;

namespace {

// Calls f on every line of the item whose first line is posBoss (its lines are consecutive).
template <class F> void ForItemLines(CPtrList* pList, POSITION posBoss, F f)
{
    POSITION pos = posBoss;
    while (pos != NULL) {
        CTextDisplayLine* pLine = static_cast<CTextDisplayLine*>(pList->GetNext(pos));
        if (pLine->m_posBoss != posBoss) {
            break;
        }
        f(pLine);
    }
}

// The suffix every non-empty item name gets, unless a screen sets its own.
const char* const DEFAULT_NAME_SUFFIX = "- ";

// A font draws when its BAM is there and holds the sequence its line height is measured from
// (sequence 1, frame 0); a layout naming another BAM as the font gets no text rather than a stop in
// the frame lookup.
BOOL FontUsable(CVidFont& font)
{
    // Sequences count from 0, so sequence 1 needs a count above 1.
    return font.m_cResCell.GetRes() != NULL && font.GetNumberSequences(FALSE) > 1
        && font.GetSequenceLength(1, FALSE) > 0;
}

// Demands a font's image for a while; nothing for a font without one.
class CFontDemand {
public:
    // Keeps the resource found at construction, so the release goes to the one that was demanded
    // even if the font is given another in between.
    explicit CFontDemand(CVidFont& font)
        : m_pRes(font.m_cResCell.GetRes())
    {
        if (m_pRes != NULL) {
            m_pRes->Demand();
        }
    }
    ~CFontDemand()
    {
        if (m_pRes != NULL) {
            m_pRes->Release();
        }
    }
    // A copy would release the same resource a second time.
    CFontDemand(const CFontDemand&) = delete;
    CFontDemand& operator=(const CFontDemand&) = delete;

private:
    CResCell* m_pRes;
};

// The manager's render lock, taken when there is a manager.
class CRenderGuard {
public:
    // Because the destructor unlocks, a return from the middle of a guarded block gives the lock
    // back too.
    explicit CRenderGuard(CCriticalSection* pLock)
        : m_pLock(pLock)
    {
        if (m_pLock != NULL) {
            m_pLock->Lock();
        }
    }
    ~CRenderGuard()
    {
        if (m_pLock != NULL) {
            m_pLock->Unlock();
        }
    }
    CRenderGuard(const CRenderGuard&) = delete;
    CRenderGuard& operator=(const CRenderGuard&) = delete;

private:
    CCriticalSection* m_pLock;
};

} // namespace

// A display made with bOwnStrings gets its own list here. One made without has a NULL list until
// ShareStrings gives it another display's, and adding items before that fails the assertion.
CUIControlTextDisplay::CUIControlTextDisplay(
    CUIPanel* pPanel, const CHU_CONTROL_TEXTDISPLAY* pControlInfo, BOOL bOwnStrings)
    : CUIControlBase(pPanel, pControlInfo, 1)
    , m_plstStrings(NULL)
    , m_posTopString(NULL)
    , m_nTopString(0)
    , m_nRenderCount(0)
    , m_nLineHeight(1)
    , m_nScrollOffset(0)
    , m_nScrollUp(0)
    , m_nScrollDown(0)
    , m_bScrollUpHeld(FALSE)
    , m_bScrollDownHeld(FALSE)
    , m_nMaxStrings(STRING_BUFFER >= 1 ? STRING_BUFFER : 256)
    , m_nVisibleLines(0)
    , m_nStrings(0)
    , m_nScrollBarId(0xFFFFFFFFu)
    , m_rgbNameColor(0xFFFFFF)
    , m_rgbBackground(0)
    , m_rgbTextColor(0xFFFFFF)
    , m_rgbHighlightColor(0xFFFFFF)
    , m_posHighlight(NULL)
    , m_rgbSavedTextColor(0)
    , m_rgbSavedNameColor(0)
    , m_bNameOwnColors(FALSE)
    , m_bTextOwnColors(FALSE)
    , m_sNameSuffix(DEFAULT_NAME_SUFFIX)
    , m_nIndentLines(0)
    , m_bOwnStrings(bOwnStrings ? TRUE : FALSE)
    , m_bNameColumn(TRUE)
{
    TESSEL_ASSERT_MSG(pPanel != NULL && pControlInfo != NULL, "pPanel != NULL && pControlInfo != NULL");
    m_nScrollBarId = pControlInfo->nScrollBarId;
    m_rgbTextColor = pControlInfo->rgbText;
    m_rgbNameColor = pControlInfo->rgbInitials;
    m_rgbBackground = pControlInfo->rgbBackground;
    if (m_bOwnStrings) {
        m_plstStrings = new CTextDisplayLineList(10);
        // Attaching puts this display among those that RemoveString and RemoveAll update when
        // lines go.
        m_plstStrings->Attach(this);
    }

    // The factory refuses a record without a text font; a display made without one keeps its
    // lines and draws nothing.
    const BOOL bDoubleSize = IsDoubleSize();
    if (!pControlInfo->refTextFont.IsEmpty()) {
        m_vfText.SetResRef(pControlInfo->refTextFont, bDoubleSize, TRUE);
    }
    // Equal text and background colours are a signal, not a colour pair: the font keeps the
    // colours of its bitmap, and the flag lets SetItemValue refuse a new colour later. The name
    // font follows the same rule.
    if (m_rgbTextColor != m_rgbBackground) {
        m_vfText.SetColor(m_rgbTextColor, m_rgbBackground, FALSE);
        m_bTextOwnColors = FALSE;
    } else {
        m_bTextOwnColors = TRUE;
    }
    if (!pControlInfo->refInitialsFont.IsEmpty()) {
        m_vfName.SetResRef(pControlInfo->refInitialsFont, bDoubleSize, TRUE);
    }
    if (m_rgbNameColor != m_rgbBackground) {
        m_vfName.SetColor(m_rgbNameColor, m_rgbBackground, FALSE);
        m_bNameOwnColors = FALSE;
    } else {
        m_bNameOwnColors = TRUE;
    }
    // Must follow both font set-ups, since the line height depends on the taller font.
    MeasureLines();
    SetNeedMouseMove();
}

CUIControlTextDisplay::~CUIControlTextDisplay()
{
    CTextDisplayLineList* pList = m_plstStrings;
    if (pList == NULL) {
        return;
    }
    // Detaching first means that GetDisplays below returns just the other displays.
    pList->Detach(this);
    if (!m_bOwnStrings) {
        return;
    }
    // Displays that still show this list lose it with its lines.
    const std::vector<CUIControlTextDisplay*> aOthers = pList->GetDisplays();
    for (CUIControlTextDisplay* pOther : aOthers) {
        // With a NULL list, GetLineCount and LineAt treat the other display as empty, so it does
        // not reach into the deleted lines.
        pOther->m_plstStrings = NULL;
        pOther->m_posTopString = NULL;
        pOther->m_posHighlight = NULL;
        pOther->m_nTopString = 0;
        pOther->m_nStrings = 0;
    }
    POSITION pos = pList->GetHeadPosition();
    while (pos != NULL) {
        // The list holds plain pointers, and RemoveAll frees its nodes but not the lines, so the
        // lines are deleted here first.
        delete static_cast<CTextDisplayLine*>(pList->GetNext(pos));
    }
    pList->RemoveAll();
    delete pList;
    m_plstStrings = NULL;
}

void CUIControlTextDisplay::SetActive(BOOL bActive)
{
    // The font registration of the OpenGL output path has nothing to do in 2D.
    CUIControlBase::SetActive(bActive);
}

BOOL CUIControlTextDisplay::IsDoubleSize() const
{
    CUIManager* pManager = GetManager();
    return pManager != NULL && pManager->m_bDoubleSize;
}

// The margin counts on both sides of a line: LayoutString starts the indent with it and takes it
// off the width at the right as well.
int CUIControlTextDisplay::GetBaseIndent() const
{
    return IsDoubleSize() ? 6 : 3;
}

// May be NULL for a display without a manager; CRenderGuard then locks nothing.
CCriticalSection* CUIControlTextDisplay::GetRenderLock() const
{
    CUIManager* pManager = GetManager();
    return pManager != NULL ? &pManager->m_csRender : NULL;
}

int CUIControlTextDisplay::MeasureFontHeight(CVidFont& font)
{
    if (!FontUsable(font)) {
        return 0;
    }
    const int nHeight = UIFontHeight(font, FALSE);
    return nHeight > 0 ? nHeight : 0;
}

void CUIControlTextDisplay::MeasureLines()
{
    // A font of line height 0 (or none) counts as 1: the height divides.
    const int nHeight = std::max(MeasureFontHeight(m_vfText), MeasureFontHeight(m_vfName));
    m_nLineHeight = std::max(1, nHeight);
    // A partly visible line is not counted: a height of 100 with lines of 14 gives 7. A control
    // lower than one line gives 0.
    m_nVisibleLines = m_nHeight / m_nLineHeight;
}

// A font with colours set through SetColor accepts new ones. One that keeps its bitmap's colours
// does so just while a Windows font is in use and not overridden.
BOOL CUIControlTextDisplay::FontTakesColors(BOOL bOwnColors)
{
    if (!bOwnColors) {
        return TRUE;
    }
    return g_pTessel != NULL && g_pTessel->IsWindowsFont()
        && !g_pTessel->OverrideWindowsFont(m_vfName.GetResRef());
}

int CUIControlTextDisplay::GetLineCount() const
{
    return m_plstStrings != NULL ? m_plstStrings->GetCount() : 0;
}

// Walks from the nearer end of the list. In 100 lines, index 30 takes 30 steps from the head and
// index 70 takes 29 steps back from the tail. An index out of range gives NULL.
POSITION CUIControlTextDisplay::LineAt(int nIndex) const
{
    if (m_plstStrings == NULL || nIndex < 0 || nIndex >= m_plstStrings->GetCount()) {
        return NULL;
    }
    const int nCount = m_plstStrings->GetCount();
    if (nIndex < nCount / 2) {
        POSITION pos = m_plstStrings->GetHeadPosition();
        for (int i = 0; i < nIndex; i++) {
            m_plstStrings->GetNext(pos);
        }
        return pos;
    }
    POSITION pos = m_plstStrings->GetTailPosition();
    for (int i = nCount - 1; i > nIndex; i--) {
        m_plstStrings->GetPrev(pos);
    }
    return pos;
}

// A list position stays valid when lines are added or removed around it, while an index does not.
// After such changes the index is therefore worked out again from the position.
void CUIControlTextDisplay::RecountTop()
{
    m_nTopString
        = (m_plstStrings != NULL && m_posTopString != NULL) ? m_plstStrings->IndexOf(m_posTopString) : 0;
}

void CUIControlTextDisplay::Repaint()
{
    if (m_pPanel != NULL) {
        const RECT rScreen = GetScreenRect();
        m_pPanel->InvalidateRect(&rScreen);
    }
    InvalidateRect();
}

CUIControlScrollBar* CUIControlTextDisplay::GetScrollBar()
{
    if (m_nScrollBarId == 0xFFFFFFFFu || m_pPanel == NULL) {
        return NULL;
    }
    return dynamic_cast<CUIControlScrollBar*>(m_pPanel->GetControl(m_nScrollBarId));
}

// Sends the stored top index, so m_nTopString must be up to date before the call.
void CUIControlTextDisplay::UpdateScrollBar()
{
    CUIControlScrollBar* pScrollBar = GetScrollBar();
    if (pScrollBar != NULL) {
        pScrollBar->AdjustScrollBar(m_nTopString, GetLineCount(), m_nVisibleLines);
    }
}

// Wraps one item and inserts its lines after posAfter, returning how many were made and their
// first position in posFirst. It takes no locks and moves no top line; both are left to the
// callers, which must also have a list.
int CUIControlTextDisplay::LayoutString(POSITION posAfter, const CString& sName, const CString& sText,
    COLORREF rgbNameColor, COLORREF rgbTextColor, LONG nItemData, POSITION& posFirst)
{
    const int nBase = GetBaseIndent();
    int nIndent = nBase;
    posFirst = NULL;
    CFontDemand demandText(m_vfText);
    CFontDemand demandName(m_vfName);
    const BOOL bTextFont = FontUsable(m_vfText);
    // Without its own name font the name is measured (and drawn) with the text font.
    CVidFont& fontName = FontUsable(m_vfName) ? m_vfName : m_vfText;

    CString sRest = sText;
    DBCSTrimLeft(sRest);
    DBCSTrimRight(sRest);
    CString sItemName = sName;
    if (!sItemName.IsEmpty()) {
        sItemName += m_sNameSuffix;
    }
    if (m_bNameColumn) {
        if (!sItemName.IsEmpty() && FontUsable(fontName)) {
            // The text starts to the right of the name: a margin of 3 and a name 40 wide, suffix
            // included, give an indent of 43.
            nIndent += std::max(0, fontName.GetStringLength(sItemName, TRUE));
        }
    } else {
        // Without a name column the break in front makes an empty first line that carries the
        // name, and the text starts below it at the plain margin.
        sRest = CString("\n") + sRest;
    }

    int nLines = 0;
    POSITION posPrev = posAfter;
    // Just the first line gets the name; the others get an empty one. nLines serves both as the
    // line's number within the item and as the running count.
    auto addLine = [&](const CString& sLine) {
        CTextDisplayLine* pLine = new CTextDisplayLine(nLines == 0 ? sItemName : CString(), sLine,
            rgbNameColor, rgbTextColor, nIndent, nLines, nItemData);
        POSITION pos = m_plstStrings->InsertAfter(posPrev, pLine);
        if (nLines == 0) {
            posFirst = pos;
        }
        // The first line is its own boss. Its position is not known until it has been inserted, so
        // the field is filled in afterwards.
        pLine->m_posBoss = posFirst;
        posPrev = pos;
        nLines++;
    };

    // The lines are read in place: nStart is where the text still to lay out begins.
    const int nLength = sRest.GetLength();
    int nStart = 0;
    while (nStart < nLength) {
        if (m_nIndentLines != 0 && nLines >= m_nIndentLines) {
            nIndent = nBase;
        }
        int nEnd = nLength;
        int nNext = nLength;
        if (bTextFont) {
            // A control 200 wide with an indent of 43 and a margin of 3 leaves 154 for the text.
            const WORD nWidth = static_cast<WORD>(m_nWidth - nIndent - nBase);
            if (nWidth == 0) {
                break;
            }
            // nEnd is where the line's text ends and nNext where the next line begins. They differ
            // when characters at the break are skipped, which keeps those out of both lines.
            DBCSWrapLine(m_vfText, sRest, nStart, nWidth, FALSE, FALSE, FALSE, 0xFFFF, &nEnd, &nNext);
        } else {
            // No font to measure with: lines end at line breaks only.
            const char* pszRest = static_cast<LPCSTR>(sRest) + nStart;
            const char* pszBreak = strpbrk(pszRest, "\r\n");
            if (pszBreak != nullptr) {
                // For "ab\ncd" the first line ends at 2 and the next starts at 3, past the break.
                nEnd = nStart + static_cast<int>(pszBreak - pszRest);
                nNext = nEnd + 1;
            }
        }
        // A width too small for one character makes no progress: the item ends here.
        if (nEnd == nStart && nNext == nStart) {
            break;
        }
        addLine(sRest.Mid(nStart, nEnd - nStart));
        nStart = nNext;
    }
    // Even an empty text makes one line, so an item has a first line to serve as its handle.
    if (nLines == 0) {
        addLine(CString());
    }
    // The total is stored on the first line, where GetItemValue reads it.
    m_plstStrings->GetLine(posFirst)->m_nLines = nLines;
    return nLines;
}

// Adds an item at the end and returns its handle. With bScrollToItem, or in an empty list, the new
// item becomes the top at once; otherwise the view rolls down to it if it does not fit on the
// page.
POSITION CUIControlTextDisplay::DisplayString(const CString& sName, const CString& sText,
    COLORREF rgbNameColor, COLORREF rgbTextColor, LONG nItemData, BOOL bScrollToItem)
{
    POSITION posFirst = NULL;
    {
        CRenderGuard render(GetRenderLock());
        TESSEL_ASSERT_MSG(m_plstStrings != NULL, "m_plstStrings != NULL");
        // Room is made before nOldLines is read, so the counts below describe the list that the
        // new item joins.
        if (m_nStrings >= m_nMaxStrings && !m_plstStrings->IsEmpty()) {
            RemoveString(m_plstStrings->GetHeadPosition());
        }
        CSingleLock strings(&m_csStrings, TRUE);
        const int nOldLines = m_plstStrings->GetCount();
        const int nMade = LayoutString(
            m_plstStrings->GetTailPosition(), sName, sText, rgbNameColor, rgbTextColor, nItemData, posFirst);
        const int nLines = m_plstStrings->GetCount();
        m_nScrollDown = 0;
        if (bScrollToItem || nOldLines == 0) {
            m_posTopString = posFirst;
            // The index of the first new line: 23 lines with 3 just made put the top at 20.
            m_nTopString = nLines - nMade;
            UpdateScrollBar();
        } else {
            CUIControlScrollBar* pScrollBar = GetScrollBar();
            const BOOL bKnobHeld = pScrollBar != NULL && pScrollBar->m_bDragging;
            // A held knob leaves the view where the user has it. Otherwise the text from the top
            // on must exceed the page: with 5 visible lines, top 10, 14 old lines and 3 new ones,
            // 17 - 10 = 7 does. The top becomes 14 - 5 = 9, and 3 lines are left to scroll.
            if (!bKnobHeld && m_nVisibleLines < nLines - m_nTopString) {
                // Show the end of the old text, then let the new lines run in smoothly.
                m_nTopString = std::max(0, nOldLines - m_nVisibleLines);
                UpdateScrollBar();
                m_posTopString = LineAt(m_nTopString);
                if (m_posTopString == NULL) {
                    m_posTopString = m_plstStrings->GetTailPosition();
                }
                m_nScrollDown = std::min(m_nVisibleLines, nMade);
            }
        }
        m_nStrings++;
        // A part-line offset or an upward scroll still pending belongs to the old view and would
        // disturb the new one.
        m_nScrollOffset = 0;
        m_nScrollUp = 0;
    }
    Repaint();
    return posFirst;
}

// Puts a new item directly after the given one and returns its handle. The view keeps its top line
// unless the removal at the limit takes that line away.
POSITION CUIControlTextDisplay::InsertString(POSITION posBossItem, const CString& sName, const CString& sText,
    COLORREF rgbNameColor, COLORREF rgbTextColor, LONG nItemData)
{
    POSITION posFirst = NULL;
    {
        CRenderGuard render(GetRenderLock());
        TESSEL_ASSERT_MSG(m_plstStrings != NULL, "m_plstStrings != NULL");
        TESSEL_ASSERT_MSG(posBossItem != NULL, "FALSE");
        CSingleLock strings(&m_csStrings, TRUE);
        POSITION posLast = posBossItem;
        POSITION pos = posBossItem;
        while (pos != NULL) {
            // GetNext moves pos on, so the current position is saved before the step.
            POSITION posThis = pos;
            if (m_plstStrings->GetLine(posThis)->m_posBoss != posBossItem) {
                break;
            }
            posLast = posThis;
            m_plstStrings->GetNext(pos);
        }
        LayoutString(posLast, sName, sText, rgbNameColor, rgbTextColor, nItemData, posFirst);
        m_nStrings++;
        if (m_nStrings > m_nMaxStrings) {
            // Runs with both locks already held and takes them again inside, which relies on a
            // critical section letting its own thread in twice.
            RemoveString(m_plstStrings->GetHeadPosition());
        }
        // Lines added above the top shift its index but not its position: two lines inserted above
        // a top at 12 make it 14.
        RecountTop();
        UpdateScrollBar();
    }
    Repaint();
    return posFirst;
}

// Must run while the item's lines still exist, since it reads the top line's boss. posNext is NULL
// when the item is the last one, and the top is then NULL until RemoveString picks another.
void CUIControlTextDisplay::OnItemRemoving(POSITION posBossItem, POSITION posNext)
{
    if (m_posTopString != NULL && m_plstStrings->GetLine(m_posTopString)->m_posBoss == posBossItem) {
        m_posTopString = posNext;
    }
    if (m_posHighlight == posBossItem) {
        m_posHighlight = NULL;
    }
}

void CUIControlTextDisplay::OnListEmptied()
{
    m_posTopString = NULL;
    m_nTopString = 0;
    m_posHighlight = NULL;
    m_nStrings = 0;
}

// Works in a fixed order: gather the item's lines, tell the displays, delete the lines, then
// repair each top and scroll bar. Telling the displays after the deletion would make them read
// freed lines.
void CUIControlTextDisplay::RemoveString(POSITION posBossItem)
{
    std::vector<CUIControlTextDisplay*> aDisplays;
    {
        CRenderGuard render(GetRenderLock());
        TESSEL_ASSERT_MSG(posBossItem != NULL, "FALSE");
        TESSEL_ASSERT_MSG(m_plstStrings != NULL, "m_plstStrings != NULL");
        CSingleLock strings(&m_csStrings, TRUE);
        CTextDisplayLineList* pList = m_plstStrings;
        // A copy of the display list, because the repaint at the end uses it after this call has
        // given up its locks.
        aDisplays = pList->GetDisplays();
        const BOOL bHead = posBossItem == pList->GetHeadPosition();

        // The lines of the item and the line after them.
        std::vector<POSITION> aItem;
        POSITION pos = posBossItem;
        while (pos != NULL) {
            POSITION posThis = pos;
            if (pList->GetLine(posThis)->m_posBoss != posBossItem) {
                break;
            }
            aItem.push_back(posThis);
            pList->GetNext(pos);
        }
        const POSITION posNext = pos;
        // Which displays show a top inside the item (their top moves to the line after it).
        std::vector<BOOL> aTopInItem;
        for (CUIControlTextDisplay* pDisplay : aDisplays) {
            // Noted before OnItemRemoving, which moves the top and would hide that it was inside
            // the item.
            aTopInItem.push_back(pDisplay->m_posTopString != NULL
                && pList->GetLine(pDisplay->m_posTopString)->m_posBoss == posBossItem);
            pDisplay->OnItemRemoving(posBossItem, posNext);
        }
        for (POSITION posLine : aItem) {
            // The line goes before its node, since the node holds the pointer to it.
            delete pList->GetLine(posLine);
            pList->RemoveAt(posLine);
        }
        m_nStrings = std::max(0, m_nStrings - 1);

        for (size_t n = 0; n < aDisplays.size(); n++) {
            CUIControlTextDisplay* pDisplay = aDisplays[n];
            if (pList->IsEmpty()) {
                pDisplay->OnListEmptied();
                continue;
            }
            // The top is NULL here when it lay in the removed item and nothing followed. The last
            // remaining line takes its place.
            if (pDisplay->m_posTopString == NULL) {
                pDisplay->m_posTopString = pList->GetTailPosition();
                pDisplay->RecountTop();
            } else if (bHead) {
                // The oldest item went: every top after it moves up by its lines.
                pDisplay->m_nTopString = aTopInItem[n]
                    ? 0
                    : std::max(0, pDisplay->m_nTopString - static_cast<int>(aItem.size()));
            } else {
                pDisplay->RecountTop();
            }
        }
        for (CUIControlTextDisplay* pDisplay : aDisplays) {
            pDisplay->UpdateScrollBar();
        }
    }
    for (CUIControlTextDisplay* pDisplay : aDisplays) {
        pDisplay->Repaint();
    }
}

// Empties the list for all displays attached to it, not just this one.
void CUIControlTextDisplay::RemoveAll()
{
    std::vector<CUIControlTextDisplay*> aDisplays;
    {
        CRenderGuard render(GetRenderLock());
        if (m_plstStrings != NULL) {
            CSingleLock strings(&m_csStrings, TRUE);
            POSITION pos = m_plstStrings->GetHeadPosition();
            while (pos != NULL) {
                delete static_cast<CTextDisplayLine*>(m_plstStrings->GetNext(pos));
            }
            m_plstStrings->RemoveAll();
            aDisplays = m_plstStrings->GetDisplays();
            for (CUIControlTextDisplay* pDisplay : aDisplays) {
                pDisplay->OnListEmptied();
            }
        }
        // Also resets a display that has no list and so was not reached by the loop above.
        OnListEmptied();
    }
    Repaint();
    for (CUIControlTextDisplay* pDisplay : aDisplays) {
        if (pDisplay != this) {
            pDisplay->Repaint();
        }
    }
}

// Returns the number of lines the item takes up. The handle must be the item's first line; a
// position further down in the item fails the assertion.
int CUIControlTextDisplay::GetItemValue(POSITION posBossItem)
{
    TESSEL_ASSERT_MSG(m_plstStrings != NULL && posBossItem != NULL
            && m_plstStrings->GetLine(posBossItem)->GetBossPos() == posBossItem,
        "m_plstStrings->GetAt(posBossItem)->GetBossPos() == posBossItem");
    return m_plstStrings->GetLine(posBossItem)->m_nLines;
}

// Each line carries its own copy of the data, so the whole item is written.
void CUIControlTextDisplay::SetItemData(POSITION posBossItem, LONG nItemData)
{
    TESSEL_ASSERT_MSG(posBossItem != NULL && m_plstStrings != NULL, "FALSE");
    CRenderGuard render(GetRenderLock());
    ForItemLines(
        m_plstStrings, posBossItem, [&](CTextDisplayLine* pLine) { pLine->m_nItemData = nItemData; });
}

void CUIControlTextDisplay::SetItemNameColor(POSITION posBossItem, COLORREF rgbColor)
{
    TESSEL_ASSERT_MSG(posBossItem != NULL && m_plstStrings != NULL, "FALSE");
    if (!FontTakesColors(m_bNameOwnColors)) {
        // The record gave the font its bitmap's colours: it draws in no other.
        g_logLine.Format(
            "Text display %u: the name font keeps its own colours\n", static_cast<unsigned>(m_nID));
        LogWrite(&g_logFile, &g_logLine);
        return;
    }
    {
        CRenderGuard render(GetRenderLock());
        // A highlighted item's lines are left alone and the colour goes to the saved one, so the
        // highlight is not overwritten. Nothing visible changes, hence the return without a
        // repaint.
        if (posBossItem == m_posHighlight) {
            m_rgbSavedNameColor = rgbColor;
            return;
        }
        ForItemLines(
            m_plstStrings, posBossItem, [&](CTextDisplayLine* pLine) { pLine->m_rgbNameColor = rgbColor; });
    }
    Repaint();
}

// Sets the text colour of the item's lines, under the same highlight rule as the name colour.
void CUIControlTextDisplay::SetItemValue(POSITION posBossItem, COLORREF rgbColor)
{
    TESSEL_ASSERT_MSG(posBossItem != NULL && m_plstStrings != NULL, "FALSE");
    if (!FontTakesColors(m_bTextOwnColors)) {
        g_logLine.Format(
            "Text display %u: the text font keeps its own colours\n", static_cast<unsigned>(m_nID));
        LogWrite(&g_logFile, &g_logLine);
        return;
    }
    {
        CRenderGuard render(GetRenderLock());
        if (posBossItem == m_posHighlight) {
            m_rgbSavedTextColor = rgbColor;
            return;
        }
        ForItemLines(
            m_plstStrings, posBossItem, [&](CTextDisplayLine* pLine) { pLine->m_rgbTextColor = rgbColor; });
    }
    Repaint();
}

void CUIControlTextDisplay::SetItemText(POSITION posBossItem, const CString& sText)
{
    TESSEL_ASSERT_MSG(posBossItem != NULL && m_plstStrings != NULL, "FALSE");
    {
        CRenderGuard render(GetRenderLock());
        CSingleLock strings(&m_csStrings, TRUE);
        ForItemLines(m_plstStrings, posBossItem, [&](CTextDisplayLine* pLine) { pLine->m_sText = sText; });
    }
    Repaint();
}

void CUIControlTextDisplay::SetItemName(POSITION posBossItem, const CString& sName)
{
    TESSEL_ASSERT_MSG(posBossItem != NULL && m_plstStrings != NULL, "FALSE");
    {
        CRenderGuard render(GetRenderLock());
        CSingleLock strings(&m_csStrings, TRUE);
        ForItemLines(m_plstStrings, posBossItem, [&](CTextDisplayLine* pLine) { pLine->m_sName = sName; });
    }
    Repaint();
}

POSITION CUIControlTextDisplay::GetParagraphPos(int nItem)
{
    if (m_plstStrings == NULL || nItem < 0) {
        return NULL;
    }
    int nFound = 0;
    POSITION pos = m_plstStrings->GetHeadPosition();
    while (pos != NULL) {
        POSITION posThis = pos;
        CTextDisplayLine* pLine = static_cast<CTextDisplayLine*>(m_plstStrings->GetNext(pos));
        if (pLine->m_posBoss == posThis) {
            if (nFound == nItem) {
                return posThis;
            }
            nFound++;
        }
    }
    return NULL;
}

// Leads from any line of an item to its handle, or NULL for an index out of range.
POSITION CUIControlTextDisplay::GetItemAtLine(int nLine)
{
    const POSITION pos = LineAt(nLine);
    return pos != NULL ? m_plstStrings->GetLine(pos)->m_posBoss : NULL;
}

void CUIControlTextDisplay::GetLineText(int nLine, CString& sText)
{
    const POSITION pos = LineAt(nLine);
    sText = pos != NULL ? m_plstStrings->GetLine(pos)->m_sText : CString();
}

// Puts an item's strings together again from its lines. Breaks made by wrapping come back as
// single spaces, as do line breaks in the text, so the result can differ from what was passed in.
BOOL CUIControlTextDisplay::GetItemStrings(int nItem, CString& sName, CString& sText)
{
    const POSITION posBoss = GetParagraphPos(nItem);
    if (posBoss == NULL) {
        sName.Empty();
        sText.Empty();
        return FALSE;
    }
    const CTextDisplayLine* pFirst = m_plstStrings->GetLine(posBoss);
    sName = pFirst->m_sName;
    if (!sName.IsEmpty()) {
        // Takes off as many characters as the suffix has, so "Bob- " becomes "Bob".
        sName = sName.Left(std::max(0, sName.GetLength() - m_sNameSuffix.GetLength()));
    }
    sText = pFirst->m_sText;
    POSITION pos = posBoss;
    m_plstStrings->GetNext(pos);
    while (pos != NULL) {
        const CTextDisplayLine* pLine = static_cast<CTextDisplayLine*>(m_plstStrings->GetNext(pos));
        if (pLine->m_posBoss != posBoss) {
            break;
        }
        sText += " ";
        sText += pLine->m_sText;
    }
    return TRUE;
}

// Reads the first line's colour. For an item that does not exist it gives white and returns FALSE.
BOOL CUIControlTextDisplay::GetItemTextColor(int nItem, COLORREF& rgbColor)
{
    const POSITION posBoss = GetParagraphPos(nItem);
    if (posBoss == NULL) {
        rgbColor = 0xFFFFFF;
        return FALSE;
    }
    rgbColor = m_plstStrings->GetLine(posBoss)->m_rgbTextColor;
    return TRUE;
}

// Shows another display's list from a matching place. Pages of different height cannot share a top
// line as it stands, so a lower page lines up with the bottom of the old one and a taller or equal
// page starts from its top.
void CUIControlTextDisplay::ShareStrings(CUIControlTextDisplay* pOldDisplay)
{
    TESSEL_ASSERT(pOldDisplay != NULL);
    if (pOldDisplay == this) {
        m_posHighlight = NULL;
        return;
    }
    if (m_bOwnStrings) {
        // A display with its own list never shows another's: the other's top belongs to
        // another list.
        g_logLine.Format("Text display %u owns its lines and shares none\n", static_cast<unsigned>(m_nID));
        LogWrite(&g_logFile, &g_logLine);
        return;
    }
    {
        CRenderGuard render(GetRenderLock());
        CSingleLock strings(&m_csStrings, TRUE);
        // With the same list already in place it stays attached once. Otherwise the old list is
        // left before the pointer changes, so it stops updating this display.
        if (m_plstStrings != pOldDisplay->m_plstStrings) {
            if (m_plstStrings != NULL) {
                m_plstStrings->Detach(this);
            }
            m_plstStrings = pOldDisplay->m_plstStrings;
            if (m_plstStrings != NULL) {
                m_plstStrings->Attach(this);
            }
        }
        m_nStrings = pOldDisplay->m_nStrings;
        m_posHighlight = NULL;
        if (m_plstStrings == NULL) {
            m_posTopString = NULL;
            m_nTopString = 0;
            return;
        }
        if (m_plstStrings->IsEmpty()) {
            m_posTopString = NULL;
        } else {
            TESSEL_ASSERT_MSG(pOldDisplay->m_posTopString != NULL, "pOldDisplay->m_posTopString != NULL");
            const int nLines = m_plstStrings->GetCount();
            POSITION posTop = pOldDisplay->m_posTopString;
            if (m_nHeight < pOldDisplay->m_nHeight) {
                // Keep the old page's bottom line at the bottom.
                for (int i = 0; i < pOldDisplay->m_nVisibleLines - 1; i++) {
                    // The step is tried on a copy, because GetNext gives NULL past the end and
                    // posTop must stay on a line.
                    POSITION posNext = posTop;
                    m_plstStrings->GetNext(posNext);
                    if (posNext == NULL) {
                        break;
                    }
                    posTop = posNext;
                }
                for (int i = 0; i < m_nVisibleLines - 1 && i < nLines - 1; i++) {
                    POSITION posPrev = posTop;
                    m_plstStrings->GetPrev(posPrev);
                    if (posPrev == NULL) {
                        break;
                    }
                    posTop = posPrev;
                }
            } else {
                // Keep the old top unless the taller page would show space below the last line.
                int nAfter = nLines - 1 - m_plstStrings->IndexOf(posTop);
                // nAfter counts the lines below the top. With 20 lines and top 15 there are 4; a
                // page of 8 wants 7, so the top moves up 3 lines to 12. Reaching the head of the
                // list ends the loop.
                while (nAfter < m_nVisibleLines - 1 && nAfter < nLines - 1) {
                    POSITION posPrev = posTop;
                    m_plstStrings->GetPrev(posPrev);
                    if (posPrev == NULL) {
                        break;
                    }
                    posTop = posPrev;
                    nAfter++;
                }
            }
            m_posTopString = posTop;
        }
        // The index must follow the new position before the scroll bar reads it.
        RecountTop();
        UpdateScrollBar();
    }
    Repaint();
}

// Lines already in the list keep the breaks and colours they were made with; the new font decides
// the wrapping of items added from now on.
void CUIControlTextDisplay::SetTextFont(const CResRef& cResFont, COLORREF rgbColor, COLORREF rgbBackground)
{
    {
        CRenderGuard render(GetRenderLock());
        CSingleLock strings(&m_csStrings, TRUE);
        m_rgbTextColor = rgbColor;
        m_rgbBackground = rgbBackground;
        m_vfText.SetResRef(cResFont, FALSE, TRUE);
        if (rgbColor != rgbBackground) {
            m_vfText.SetColor(rgbColor, rgbBackground, FALSE);
            m_bTextOwnColors = FALSE;
        } else {
            m_bTextOwnColors = TRUE;
        }
        // A new font can change the line height, and with it the number of visible lines.
        MeasureLines();
    }
    Repaint();
}

void CUIControlTextDisplay::SetNameFont(const CResRef& cResFont, COLORREF rgbColor, COLORREF rgbBackground)
{
    {
        CRenderGuard render(GetRenderLock());
        CSingleLock strings(&m_csStrings, TRUE);
        m_rgbNameColor = rgbColor;
        m_rgbBackground = rgbBackground;
        m_vfName.SetResRef(cResFont, FALSE, TRUE);
        if (rgbColor != rgbBackground) {
            m_vfName.SetColor(rgbColor, rgbBackground, FALSE);
            m_bNameOwnColors = FALSE;
        } else {
            m_bNameOwnColors = TRUE;
        }
        // The taller of the two fonts sets the line height, so a larger name font alone can lower
        // the number of visible lines.
        MeasureLines();
    }
    Repaint();
}
