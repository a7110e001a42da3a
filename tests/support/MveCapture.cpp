/*
 * Turns the movie player's callbacks into lists a test can inspect. The callbacks are static
 * functions without a context argument, so they find their capture through one file-level pointer,
 * which the constructor and Install both set. Each callback stores its details in its own list
 * first and then adds an event with the index of that entry. Trace walks the events to give the
 * merged order of both kinds.
 */
#include "MveCapture.h"

#include <cstdio>

#include "TsMve.h"

namespace {
MveCapture* g_pCapture = nullptr;
}

std::string MveShowCall::Args() const
{
    char sz[128];
    std::snprintf(
        sz, sizeof(sz), "%d,%d,%d,%d,%d,%d,%d,%d,%d", nPitch, nHeight, sx, sy, sw, sh, dx, dy, bTrueColor);
    return sz;
}

MveCapture::MveCapture()
{
    g_pCapture = this;
}

MveCapture::~MveCapture()
{
    // Another capture may have taken over the pointer since, and it must stay connected.
    if (g_pCapture == this) {
        g_pCapture = nullptr;
    }
}

void MveCapture::Install()
{
    g_pCapture = this;
    MVE_SetShowFrameCallback(&MveCapture::ShowFrame);
    MVE_SetPaletteCallback(&MveCapture::PaletteCallback);
}

std::string MveCapture::Trace() const
{
    std::string s;
    for (const MveEvent& e : events) {
        if (!s.empty()) {
            s += ' ';
        }
        if (e.cKind == 'S') {
            s += 'S';
        } else {
            const MvePaletteCall& p = palettes[e.nIndex];
            s += "P" + std::to_string(p.nFirst) + "+" + std::to_string(p.nCount);
        }
    }
    return s;
}

void MveCapture::ShowFrame(
    BYTE* pBuffer, int nPitch, int nHeight, int sx, int sy, int sw, int sh, int dx, int dy, BOOL bTrueColor)
{
    if (g_pCapture == nullptr) {
        return;
    }
    MveShowCall call { pBuffer, nPitch, nHeight, sx, sy, sw, sh, dx, dy, bTrueColor, {} };
    for (int r = 0; r < sh; r++) {
        const BYTE* pRow = pBuffer + static_cast<size_t>(sy + r) * static_cast<size_t>(nPitch) + sx;
        call.aRect.insert(call.aRect.end(), pRow, pRow + sw);
    }
    g_pCapture->shows.push_back(call);
    g_pCapture->events.push_back({ 'S', g_pCapture->shows.size() - 1 });
    if (g_pCapture->fnAfterShow) {
        g_pCapture->fnAfterShow(g_pCapture->shows.size());
    }
}

void MveCapture::PaletteCallback(const BYTE* pPalette, int nFirst, int nCount)
{
    if (g_pCapture == nullptr) {
        return;
    }
    // pPalette points at entry 0, not at the first changed entry: nFirst 16 and nCount 4 copy
    // bytes 48 to 59.
    MvePaletteCall call { nFirst, nCount,
        std::vector<BYTE>(pPalette + 3 * nFirst, pPalette + 3 * (nFirst + nCount)) };
    g_pCapture->palettes.push_back(call);
    g_pCapture->events.push_back({ 'P', g_pCapture->palettes.size() - 1 });
}
