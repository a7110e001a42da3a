// ColorSwatch: the colour swatches of the appearance screens (character generation, the record,
// the inventory): the "COLGRAD" decal drawn in one colour's gradient.
#pragma once

#include "PlTypes.h"

class CUIControlButton;
class CVidCell;
class CVidPalette;

namespace ColorSwatch {

// The decal of a swatch button: "COLGRAD", sequence 0, at the button's double-size setting
// (owned by the caller).
CVidCell* MakeDecal(CUIControlButton* pButton);

// Draws the decal's current frame in colour nColor's gradient (range 0 of the range palette) over
// the swatch square of the button (42 by 42, 84 by 84 at double size, from the control's corner),
// clipped to the button's clip rectangle. TRUE also when nothing of it is to be drawn.
BOOL Draw(CUIControlButton* pButton, CVidCell* pDecal, CVidPalette* pPalette, BYTE nColor);

} // namespace ColorSwatch
