// CIcon: the icon with its counts (see the header).
#include "CIcon.h"

#include <mutex>
#include <set>
#include <string>

#include "CVidCell.h"
#include "CVidOmn.h"
#include "CVidPalette.h"
#include "TsLog.h"

namespace {

const WORD ICON_SEQUENCE = 1;
const WORD DIGIT_SEQUENCE = 0;
const char* const DIGITS_NAME = "NUMBER";

// The sprites whose draw failed, each logged once (a missing icon in the data must not stop the
// game: it is left out).
std::mutex g_failedLock;
std::set<std::string> g_failedNames;

void LogFailedOnce(const CResRef& cRes)
{
    const std::string sName = static_cast<const char*>(cRes.GetResRefStr());
    {
        std::lock_guard<std::mutex> lock(g_failedLock);
        if (!g_failedNames.insert(sName).second) {
            return;
        }
    }
    if (g_bLoggingOn) {
        g_logLine.Format("CIcon: %s could not be drawn, left out\n", sName.c_str());
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
}

// Draws the current frame of cell at (x, y) on the back surface; FALSE (logged once per sprite)
// when the draw fails.
BOOL Draw(CVidCell& cell, const CResRef& cRes, INT x, INT y, const CRect& rClip, DWORD dwFlags)
{
    const BOOL bResult = cell.Render(CVIDOMN_SURFACE_BACK, x, y, rClip, nullptr, 0, dwFlags, -1);
    if (!bResult) {
        LogFailedOnce(cRes);
    }
    return bResult;
}

// Draws one digit of the digits cell at (x, y).
void DrawDigit(CVidCell& digits, INT nDigit, INT x, INT y, const CRect& rClip)
{
    digits.SetSequence(DIGIT_SEQUENCE);
    digits.SetFrame(static_cast<SHORT>(nDigit));
    Draw(digits, CResRef(DIGITS_NAME), x, y, rClip, 0);
}

} // namespace

void CIcon::RenderIcon(const CPoint& ptPos, const CSize& sizeArea, const CRect& rClip,
    const CResRef& cResIcon, BOOL bDoubleSize, DWORD dwFlags, WORD nCount1, BOOL bForceCount1, WORD nCount2,
    BOOL bForceCount2)
{
    if (cResIcon.IsEmpty()) {
        return;
    }
    const INT nScale = bDoubleSize ? 2 : 1;
    const INT nIconSize = ICON_SIZE * nScale;

    // The icon's corner: centred in an area larger than the icon.
    INT x = ptPos.x;
    INT y = ptPos.y;
    if (sizeArea.cx > nIconSize) {
        x += (sizeArea.cx - nIconSize) / 2;
    }
    if (sizeArea.cy > nIconSize) {
        y += (sizeArea.cy - nIconSize) / 2;
    }

    CVidCell icon(cResIcon, bDoubleSize);
    icon.SetSequence(ICON_SEQUENCE);
    icon.SetFrame(0);
    DWORD dwDrawFlags = 0;
    if (dwFlags & FLAG_TINTED) {
        icon.SetTintColor(GREY_TINT);
        dwDrawFlags = CVIDPALETTE_TINT;
    } else if (dwFlags & FLAG_TINTED_WARM) {
        icon.SetTintColor(GREY_TINT);
        dwDrawFlags = CVIDPALETTE_TINT | CVIDPALETTE_SEPIA;
    }
    if (!Draw(icon, cResIcon, x, y, rClip, dwDrawFlags)) {
        return;
    }

    const BOOL bCount1 = nCount1 != 0 || bForceCount1;
    const BOOL bCount2 = nCount2 != 0 || bForceCount2;
    if (!bCount1 && !bCount2) {
        return;
    }
    CVidCell digits(CResRef(DIGITS_NAME), bDoubleSize);
    const INT nStep = DIGIT_STEP * nScale;

    if (bCount1) {
        // From the last digit leftwards.
        INT nValue = nCount1;
        INT xDigit = x + COUNT1_X * nScale;
        const INT yDigit = y + COUNT1_Y * nScale;
        do {
            DrawDigit(digits, nValue % 10, xDigit, yDigit, rClip);
            nValue /= 10;
            xDigit -= nStep;
        } while (nValue != 0);
    }
    if (bCount2) {
        // From the first digit rightwards.
        CString sValue;
        sValue.Format("%u", static_cast<UINT>(nCount2));
        INT xDigit = x + COUNT2_X * nScale;
        const INT yDigit = y + COUNT2_Y * nScale;
        for (int i = 0; i < sValue.GetLength(); i++) {
            DrawDigit(digits, sValue[i] - '0', xDigit, yDigit, rClip);
            xDigit += nStep;
        }
    }
}
