// What the movie player hands its callbacks, in order: palette calls with copies of their
// entries, and show-frame calls with their arguments and a copy of the rectangle. The callbacks
// are plain functions over one capture, installed by Install().
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "PlTypes.h"

struct MveShowCall {
    BYTE* pBuffer = nullptr;
    int nPitch = 0;
    int nHeight = 0;
    int sx = 0;
    int sy = 0;
    int sw = 0;
    int sh = 0;
    int dx = 0;
    int dy = 0;
    BOOL bTrueColor = FALSE;
    std::vector<BYTE> aRect; // the rectangle's bytes, row by row
    // "320,200,0,0,320,200,160,140,0"
    std::string Args() const;
};

struct MvePaletteCall {
    int nFirst = 0;
    int nCount = 0;
    std::vector<BYTE> aEntries; // count triples from entry first
};

struct MveEvent {
    char cKind = 0; // 'P' palette, 'S' show frame
    size_t nIndex = 0; // into the palette or show list
};

class MveCapture {
public:
    MveCapture();
    ~MveCapture();
    MveCapture(const MveCapture&) = delete;
    MveCapture& operator=(const MveCapture&) = delete;

    // Sets the show-frame and palette callbacks of the player to this capture's.
    void Install();

    std::vector<MveShowCall> shows;
    std::vector<MvePaletteCall> palettes;
    std::vector<MveEvent> events;
    // Called after each show-frame call is recorded, with its number from 1.
    std::function<void(size_t)> fnAfterShow;

    // "P16+4 S P16+4" style trace of the calls in order.
    std::string Trace() const;

    static void ShowFrame(BYTE* pBuffer, int nPitch, int nHeight, int sx, int sy, int sw, int sh, int dx,
        int dy, BOOL bTrueColor);
    static void PaletteCallback(const BYTE* pPalette, int nFirst, int nCount);
};
