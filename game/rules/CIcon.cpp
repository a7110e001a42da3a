// CIcon: the icon with its counts (see the header).
#include "CIcon.h"

#include "CVidCell.h"
#include "CVidOmn.h"
#include "CVidPalette.h"
#include "TsAssert.h"

namespace {

const WORD ICON_SEQUENCE = 1;
const WORD DIGIT_SEQUENCE = 0;
const char* const DIGITS_NAME = "NUMBER";

// Draws the current frame of cell at (x, y) on the back surface; a failed draw is an assertion.
void Draw(CVidCell& cell, INT x, INT y, const CRect& rClip, DWORD dwFlags)
{
    const BOOL bResult = cell.Render(CVIDOMN_SURFACE_BACK, x, y, rClip, nullptr, 0, dwFlags, -1);
    TESSEL_ASSERT(bResult);
}

// Draws one digit of the digits cell at (x, y).
void DrawDigit(CVidCell& digits, INT nDigit, INT x, INT y, const CRect& rClip)
{
    digits.SetSequence(DIGIT_SEQUENCE);
    digits.SetFrame(static_cast<SHORT>(nDigit));
    Draw(digits, x, y, rClip, 0);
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
    Draw(icon, x, y, rClip, dwDrawFlags);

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
