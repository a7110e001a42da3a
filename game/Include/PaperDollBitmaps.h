// PaperDollBitmaps: the paper dolls' exported part bitmaps ("PpDollWe", "PpDollBo", "PpDollSh",
// "PpDollHe") and the game object's cache of what each holds (the part picture name and the seven
// range colours of its last export). The inventory, record and character generation screens
// draw a part from its bitmap while the cache says it is current, and export it again only when
// the picture or one of its colours changed. Only the render path uses them.
#pragma once

#include "PlTypes.h"
#include "afx/CString.h"

class COmnGame;
class CUIControlButton;
class CVidCell;
class CVidPalette;

namespace PaperDollBitmaps {

// TRUE when cache entry nEntry holds the export of picture sName in the palette's range colours.
BOOL IsCurrent(const COmnGame& game, INT nEntry, const CString& sName, const CVidPalette& palette);

// For a range palette: exports the PLT picture sName (looked up, and requested with bRequest) in
// the palette's seven colours as the bitmap szBitmap into the game's temporary save folder and
// records it in cache entry nEntry. TRUE when the bitmap now holds the picture; FALSE (cache
// unchanged) for another palette, a missing picture, a bitmap name the key table does not know
// or a failed export.
BOOL Export(COmnGame& game, INT nEntry, const CString& sName, const CVidPalette& palette,
    const char* szBitmap, BOOL bRequest);

// The drawing area of a paper doll, 128 by 160 pixels (256 by 320 at double size) at the button's
// corner, and its part within the button's clip rectangle; FALSE when nothing of it is left.
BOOL GetDrawArea(const CUIControlButton& button, RECT& rDoll, RECT& rClip);

// Draws the exported bitmap szBitmap (the whole height of the part) at the area's corner.
void DrawBitmap(const char* szBitmap, BOOL bDouble, const RECT& rDoll, const RECT& rClip);

// Draws one half of a part's picture from its cell (sequence 0): the upper half (frame 0) at the
// area's corner, the lower half (frame 2) 80 pixels lower (160 at double size).
void DrawCellHalf(CVidCell& cell, BOOL bLower, BOOL bDouble, const RECT& rDoll, const RECT& rClip);

// The body-only paper doll of the record and character generation screens, from a cell pointed at
// the body's inventory picture with the body's palette (sName: the body's picture name): the
// bitmap "PpDollBo" of the body entry, exported again (the PLT requested) only when the picture
// or one of its colours changed, else, when it cannot be exported, the cell's two halves.
BOOL DrawBody(CUIControlButton& button, CVidCell& cell, const CString& sName);

} // namespace PaperDollBitmaps
