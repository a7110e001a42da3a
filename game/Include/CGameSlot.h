// CGameSlot: one saved game as the load and save screens list it (see CGameSlotList).
//
// The bitmaps are not looked up by name: their bytes are read straight from the save folder's
// files and belong to the record; a bitmap whose file could not be read has no data and is not
// drawn. Records are made and changed on the game-loop thread; drawing reads them on the main
// thread only while the screen holds them unchanged (see CGameSlotList).
#pragma once

#include "CResBitmap.h"
#include "PlTypes.h"
#include "afx/CString.h"

class CGameSlot {
public:
    static constexpr INT NUM_PORTRAITS = 6;

    CGameSlot() = default;
    CGameSlot(const CGameSlot&) = delete;
    CGameSlot& operator=(const CGameSlot&) = delete;

    CString m_sFileName; // the folder name under the save root; "" only for the new-save slot
    CString m_sName; // the name shown in the row
    CResBitmap m_resScreenShot; // "Tavrel.BMP"
    CResBitmap m_resPortraits[NUM_PORTRAITS]; // "PORTRT0.BMP" .. "PORTRT5.BMP"
    DWORD m_nTime = 0; // play time in game ticks (15 a second)
    INT m_nChapter = 0;
    CString m_sChapterText;
    // The pictures whose draw failed and was logged (bit 0 the screenshot, bit 1 + n portrait n);
    // written by the drawing thread only.
    BYTE m_nPicturesLogged = 0;
};
