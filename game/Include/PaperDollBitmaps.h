// PaperDollBitmaps: the paper dolls' exported part bitmaps ("PpDollWe", "PpDollBo", "PpDollSh",
// "PpDollHe") and the game object's cache of what each holds (the part picture name and the seven
// range colours of its last export). The inventory, record and character generation screens
// draw a part from its bitmap while the cache says it is current, and export it again only when
// the picture or one of its colours changed. Only the render path uses them.
#pragma once

#include "PlTypes.h"
#include "afx/CString.h"

class COmnGame;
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

} // namespace PaperDollBitmaps
