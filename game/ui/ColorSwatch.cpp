// The colour swatches' decal and drawing (see ColorSwatch.h).
#include "ColorSwatch.h"

#include "COmnGame.h"
#include "CResRef.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CVidCell.h"
#include "CVidPalette.h"
#include "TsAssert.h"

namespace {

// In single-size pixels; Draw doubles it to 84 for a double-size button.
constexpr int SWATCH_SIZE = 42;
const char* const SWATCH_DECAL = "COLGRAD";

} // namespace

namespace ColorSwatch {

// The caller owns the new decal. Its size is fixed from the button here, and Draw asks the same
// button again, so both must be used with one button.
CVidCell* MakeDecal(CUIControlButton* pButton)
{
    CVidCell* pDecal = new CVidCell(CResRef(SWATCH_DECAL), pButton->IsDoubleSize());
    TESSEL_ASSERT(pDecal != NULL);
    pDecal->SetSequence(0);
    return pDecal;
}

CVidPalette* MakePalette()
{
    CVidPalette* pPalette = new CVidPalette(CVidPalette::TYPE_RANGE);
    TESSEL_ASSERT(pPalette != NULL);
    return pPalette;
}

// Creates the palette on first use and leaves an existing one alone, so it can be called before
// each draw.
void EnsurePalette(CVidPalette*& pPalette)
{
    if (pPalette == nullptr) {
        pPalette = MakePalette();
    }
}

// pDecal and pPalette must be set. The result is TRUE on every path, also when nothing was drawn.
BOOL Draw(CUIControlButton* pButton, CVidCell* pDecal, CVidPalette* pPalette, BYTE nColor)
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame == nullptr) {
        return TRUE;
    }
    const int nSize = pButton->IsDoubleSize() ? 2 * SWATCH_SIZE : SWATCH_SIZE;
    const RECT rScreen = pButton->GetScreenRect();
    const RECT rSwatch = { rScreen.left, rScreen.top, rScreen.left + nSize, rScreen.top + nSize };
    RECT rClip;
    // Outside the area being redrawn there is nothing to do.
    if (!IntersectRect(&rClip, &rSwatch, &pButton->m_rClip)) {
        return TRUE;
    }
    // The colour is put into the palette before the decal receives it.
    pPalette->SetRange(0, nColor, pGame->m_rgbMasterBitmap);
    pDecal->SetPalette(*pPalette);
    // A swatch picture the data lacks or cannot draw is a warning: the swatch stays empty.
    const BOOL bResult = pDecal->Render(0, rSwatch.left, rSwatch.top, rClip, nullptr, 0, 0, -1);
    TESSEL_WARNING(bResult);
    return TRUE;
}

} // namespace ColorSwatch
