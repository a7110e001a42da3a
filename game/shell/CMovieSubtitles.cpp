// CMovieSubtitles: the subtitle track of the movie now playing (see the header).
#include "CMovieSubtitles.h"

#include "CResCell.h"
#include "CTavrelProjector.h"
#include "CTessel.h"
#include "CVidFont.h"
#include "CVidMode.h"
#include "TsUtil.h"

CMovieSubtitles* g_pMovieSubtitles = NULL;

namespace {

// The text goes at most this many lines of at most this many pixels.
constexpr BYTE MAX_LINES = 8;
constexpr WORD MAX_WIDTH = 640;
// The first line stays at least this far above the surface's bottom.
constexpr LONG BOTTOM_MARGIN = 50;

} // namespace

CMovieSubtitles::CMovieSubtitles(SUBTITLE_ENTRY* pEntries)
    : m_nCounter(0)
    , m_pEntries(pEntries)
    , m_nNextEntry(0)
{
}

CMovieSubtitles::~CMovieSubtitles()
{
    delete[] m_pEntries;
}

void CMovieSubtitles::Advance()
{
    m_nCounter++;
    if (m_pEntries == NULL) {
        return;
    }
    const SUBTITLE_ENTRY& next = m_pEntries[m_nNextEntry];
    // An entry of step 0 or less is never reached: it ends the track.
    if (next.nCount > 0 && m_nCounter >= next.nCount) {
        m_sCurrentText = next.sText;
        m_nNextEntry++;
        CTavrelProjector* pProjector = CTavrelProjector::GetCurrent();
        if (pProjector != nullptr) {
            pProjector->m_nClearCount = g_nRedrawCount;
        }
    }
}

void CMovieSubtitles::Reset()
{
    m_sCurrentText.Empty();
    m_nCounter = 0;
    m_nNextEntry = 0;
}

void CMovieSubtitles::Render(LONG x, LONG y, LONG /*nWidth*/, LONG nBottom)
{
    CTavrelProjector* pProjector = CTavrelProjector::GetCurrent();
    CVidMode* pMode = g_pTessel != NULL ? g_pTessel->GetCurrentVideoMode() : NULL;
    if (pProjector == nullptr || pMode == NULL || m_sCurrentText.IsEmpty()) {
        return;
    }
    if (nBottom < y + BOTTOM_MARGIN) {
        y = nBottom - BOTTOM_MARGIN;
    }
    CVidFont& font = pProjector->m_fontSubtitles;
    CResCell* pFontRes = font.m_cResCell.GetRes();
    if (pFontRes == NULL) {
        return;
    }
    if (pFontRes->Demand() == NULL) {
        pFontRes->Release();
        return;
    }
    const RECT rScreen
        = { 0, 0, static_cast<LONG>(CVidMode::SCREENWIDTH), static_cast<LONG>(CVidMode::SCREENHEIGHT) };
    if (pMode->BKLock(rScreen)) {
        CString asLines[MAX_LINES];
        const BYTE nLines
            = DBCSWordWrap(font, m_sCurrentText, MAX_WIDTH, MAX_LINES, asLines, FALSE, TRUE, TRUE);
        const LONG nLineHeight = font.GetFontHeight(TRUE);
        for (BYTE i = 0; i < nLines; i++) {
            pMode->TextOut(&font, asLines[i], x, y + i * nLineHeight, rScreen, 0, TRUE);
        }
        pMode->BKUnlock();
    }
    pFontRes->Release();
}
