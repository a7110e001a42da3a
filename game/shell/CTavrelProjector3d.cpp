// CTavrelProjector: the OpenGL form of the movie screen's activation, frames and palette, and the
// game's OpenGL entry table (see the headers).
#include "CTavrelProjector.h"

#include <algorithm>
#include <cstring>

#include "CMovieSubtitles.h"
#include "CTessel.h"
#include "CVidMode.h"
#include "TavrelGL.h"
#include "TsLog.h"
#include "TsMve.h"
#include "afx/CFile.h"
#include "afx/CSingleLock.h"

// Plays a movie through OpenGL. Activation opens the movie resource and registers callbacks with
// the MVE library, which then hands over palettes and frames. The palette callback packs colours
// into a table of RGBA words using the masks and shifts from MovieSetGLMasks, so those must be in
// place before a palette or frame is converted. The frame callback cuts the given rectangle into
// tiles, has StageTile convert each into the one shared staging buffer, uploads it and draws it as
// a quad. Drawing is skipped unless the entry points tested here are loaded.
BOOL TavrelGLReady()
{
    const SGLTable& gl = g_glTable;
    return gl.glClear != NULL && gl.glEnable != NULL && gl.glBindTexture != NULL && gl.glTexParameterf != NULL
        && gl.glPixelStorei != NULL && gl.glTexEnvf != NULL && gl.glDisable != NULL && gl.glColor4f != NULL
        && gl.glTexSubImage2D != NULL && gl.glTexImage2D != NULL && gl.glBegin != NULL
        && gl.glTexCoord2f != NULL && gl.glVertex3f != NULL && gl.glEnd != NULL && gl.glGetError != NULL;
}

// Reads one error code per call and logs it under the name of the call just made. glGetError also
// clears the code it returns, so checking after each call ties an error to its source.
void TavrelGLCheckError(const char* szCall)
{
    if (g_glTable.glGetError == NULL) {
        return;
    }
    const GLenum nError = g_glTable.glGetError();
    if (nError != GL_NO_ERROR) {
        g_logLine.Format("OpenGL error 0x%04X after %s\n", static_cast<unsigned>(nError), szCall);
        LogWrite(&g_errFile, &g_logLine);
    }
}

namespace {

// The texture name the movie's tiles are uploaded to.
constexpr GLuint MOVIE_TEXTURE = 2;

// Converts one tile of the frame (w x h pixels from pixel (sx, sy) of the frame buffer) into the
// staging buffer as RGBA bytes, nStagePitch pixels per staged row.
void StageTile(
    const BYTE* pBuffer, int nPitch, long long sx, long long sy, int w, int h, BOOL bHiColor, int nStagePitch)
{
    BYTE* pStage = CTavrelProjector::StagingBuffer();
    const DWORD* pTable = CTavrelProjector::PaletteTableGL();
    const DWORD* pdwMask = CTavrelProjector::PaletteMasksGL();
    INT anShift[3];
    for (int c = 0; c < 3; c++) {
        // Moves bit 7 of an 8-bit component onto the top bit of its mask. A mask of 0x00FF00 has
        // its top bit at 15, giving a left shift of 8; a negative result means a right shift.
        anShift[c] = CTavrelProjector::HighestSetBit(pdwMask[c]) - 7;
    }
    auto place = [&](DWORD v, int c) {
        const INT n = anShift[c];
        return (n >= 0 ? v << n : v >> -n) & pdwMask[c];
    };
    for (int y = 0; y < h; y++) {
        // Rows are spaced by nStagePitch pixels, not by w, because the upload reads the buffer as
        // an image of that width.
        BYTE* pTarget = pStage + static_cast<size_t>(y) * nStagePitch * 4;
        if (!bHiColor) {
            const BYTE* pSource = pBuffer + (sy + y) * nPitch + sx;
            for (int x = 0; x < w; x++) {
                // The table word is copied byte for byte, so on a little-endian machine red, in
                // the low byte, comes first, as GL_RGBA with GL_UNSIGNED_BYTE expects.
                std::memcpy(pTarget + 4 * x, &pTable[pSource[x]], 4);
            }
        } else {
            const BYTE* pSource = pBuffer + (sy + y) * nPitch + sx * 2;
            for (int x = 0; x < w; x++) {
                WORD wPixel;
                std::memcpy(&wPixel, pSource + 2 * x, 2);
                // Pixels hold 5 bits each of red, green and blue. Multiplying by 8 widens them to
                // 8 bits, so 31 becomes 248: 0x7FFF gives 248 in each channel, and alpha stays 0.
                const DWORD dw = place(((wPixel >> 10) & 31) * 8u, 0) | place(((wPixel >> 5) & 31) * 8u, 1)
                    | place((wPixel & 31) * 8u, 2);
                std::memcpy(pTarget + 4 * x, &dw, 4);
            }
        }
        // Clears the rest of a narrow row, so a full-size upload carries no pixels from the tile
        // staged before.
        if (w < nStagePitch) {
            std::memset(pTarget + 4 * w, 0, static_cast<size_t>(nStagePitch - w) * 4);
        }
    }
}

} // namespace

void CTavrelProjector::EngineActivatedGL()
{
    g_pTessel->cSoundMixer.StartSong(-1, 5, 0);
    CSingleLock lock(&m_csMovie, TRUE);
    CDimm& dimm = g_pTessel->cDimm;
    dimm.HoldServiceThread();
    m_pMovieFile = dimm.GetBiffFile(m_nMovieResID);
    if (m_pMovieFile == NULL) {
        dimm.ReleaseBiff(m_nMovieResID);
        // The lock is given up before the engine switch; on the normal path its destructor
        // releases it.
        lock.Unlock();
        SelectEngine(pLastEngine);
        return;
    }
    // The movie is embedded in a larger file, so reading has to start at the resource's own
    // offset.
    m_pMovieFile->Seek(static_cast<LONG>(dimm.GetResOffsetInBiff(m_nMovieResID)), CFile::begin);

    MVE_MemCallbacks(&MovieAlloc, &MovieFree);
    MVE_SetModeCallback(&MovieShowFrameGL);
    MVE_IoCallbacks(&MovieRead);
    MVE_SetPaletteCallback(&MovieSetPaletteGL);
    MVE_SetScreenParams(
        CVidMode::SCREENWIDTH, CVidMode::SCREENHEIGHT, CVidMode::SCREENWIDTH, 0, NULL, 0, 0, NULL, TRUE);
    MVE_SetDirectSound(g_pTessel->cSoundMixer.m_pDirectSound);
    MVE_SetSoundVolume(g_pTessel->GetSoundAttenuation());

    std::memset(&m_pfMovie, 0, sizeof(m_pfMovie));
    m_pfMovie.dwFlags = DDPF_RGB;
    // Hi-colour output is described as 5-5-5 in 16 bits. Otherwise the format is 32-bit with red
    // in the low byte, matching the masks set by MovieSetGLMasks.
    if (m_bHiColor) {
        m_pfMovie.dwRGBBitCount = 16;
        m_pfMovie.dwRBitMask = 0x7C00;
        m_pfMovie.dwGBitMask = 0x03E0;
        m_pfMovie.dwBBitMask = 0x001F;
    } else {
        m_pfMovie.dwSize = 32;
        m_pfMovie.dwRGBBitCount = 32;
        m_pfMovie.dwRBitMask = 0x0000FF;
        m_pfMovie.dwGBitMask = 0x00FF00;
        m_pfMovie.dwBBitMask = 0xFF0000;
    }
    MVE_Reset(&m_pfMovie);
    MVE_PrepMovie(m_pMovieFile, -1, -1, 0);
    if (pVidMode != NULL) {
        pVidMode->SetPointerVisible(FALSE);
    }
    MovieSetGLMasks();
}

void CTavrelProjector::MovieSetGLMasks()
{
    DWORD* pdwMask = PaletteMasksGL();
    INT* pnShift = PaletteShiftsGL();
    pdwMask[0] = 0x0000FF;
    pdwMask[1] = 0x00FF00;
    pdwMask[2] = 0xFF0000;
    // A left shift of 2 scales a 6-bit palette component to 8 bits (63 becomes 252); 10 and 18 do
    // the same and also move it into the green or blue byte.
    pnShift[0] = 2;
    pnShift[1] = 10;
    pnShift[2] = 18;
}

void CTavrelProjector::MovieSetPaletteGL(const BYTE* pPalette, int nFirst, int nCount)
{
    if (pPalette == NULL) {
        return;
    }
    const DWORD* pdwMask = PaletteMasksGL();
    const INT* pnShift = PaletteShiftsGL();
    DWORD* pTable = PaletteTableGL();
    // Shifting a 32-bit value by 32 or more is undefined in C++, so such shifts yield 0.
    auto place = [](DWORD v, INT n, DWORD dwMask) {
        if (n >= 0) {
            return n < 32 ? (v << n) & dwMask : 0u;
        }
        return -n < 32 ? (v >> -n) & dwMask : 0u;
    };
    // Clips the range to the table's 256 entries: nFirst = -4 with nCount = 10 writes entries 0 to
    // 5. The sum is taken in 64 bits so that it cannot overflow.
    for (int i = std::max(nFirst, 0);
         i < 256 && static_cast<long long>(i) < static_cast<long long>(nFirst) + nCount; i++) {
        // The source is indexed by absolute entry number, not from nFirst. With the shifts above,
        // components 63, 32, 0 are stored as 0x0080FC.
        const BYTE* p = pPalette + 3 * i;
        pTable[i] = place(p[0], pnShift[0], pdwMask[0]) | place(p[1], pnShift[1], pdwMask[1])
            | place(p[2], pnShift[2], pdwMask[2]);
    }
}

void CTavrelProjector::MovieShowFrameGL(BYTE* pBuffer, int nPitch, int nHeight, int nSrcX, int nSrcY,
    int nWidth, int nRectHeight, int nDstX, int nDstY, BOOL bHiColor)
{
    if (!TavrelGLReady() || pBuffer == NULL || nPitch <= 0 || nHeight <= 0) {
        return;
    }
    const SGLTable& gl = g_glTable;
    CTavrelProjector* pProjector = GetCurrent();
    // Clears once per shown frame until the count runs out, which spreads the clears over
    // successive flips.
    if (pProjector != nullptr && pProjector->m_nClearCount > 0) {
        gl.glClear(GL_COLOR_BUFFER_BIT);
        TavrelGLCheckError("glClear");
        pProjector->m_nClearCount--;
    }
    gl.glEnable(GL_TEXTURE_2D);
    TavrelGLCheckError("glEnable");
    if (g_pTessel != NULL) {
        // Keeps the video object's record of the bound texture in step with the direct bind below.
        g_pTessel->cVideo.m_nBoundTexture = MOVIE_TEXTURE;
    }
    gl.glBindTexture(GL_TEXTURE_2D, MOVIE_TEXTURE);
    TavrelGLCheckError("glBindTexture");
    gl.glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    TavrelGLCheckError("glTexParameterf");
    gl.glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    TavrelGLCheckError("glTexParameterf");
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    TavrelGLCheckError("glPixelStorei");
    // Modulating by the opaque white set below leaves texel colours unchanged. Blending is off, so
    // the zero alpha of staged pixels does not hide them.
    gl.glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    TavrelGLCheckError("glTexEnvf");
    gl.glDisable(GL_BLEND);
    TavrelGLCheckError("glDisable");
    gl.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    TavrelGLCheckError("glColor4f");

    // The rectangle in pixels, kept inside the frame buffer.
    const long long nPixelBytes = bHiColor ? 2 : 1;
    // Horizontal positions, widths and the pitch arrive in bytes: in hi-colour, nSrcX = 32 means
    // pixel 16. Vertical values are already in rows.
    long long sx = nSrcX / nPixelBytes;
    long long sy = nSrcY;
    long long w = nWidth / nPixelBytes;
    long long h = nRectHeight;
    const long long x0 = nDstX / nPixelBytes;
    long long dx = x0 + sx;
    long long dy = static_cast<long long>(nDstY) + sy;
    const long long nBufferWidth = nPitch / nPixelBytes;
    // Cutting off a negative start moves the destination by the same amount, keeping the picture
    // in place. With sx = -16 and w = 640, w becomes 624 and dx returns to x0.
    if (sx < 0) {
        w += sx;
        dx -= sx;
        sx = 0;
    }
    if (sy < 0) {
        h += sy;
        dy -= sy;
        sy = 0;
    }
    // Either size may end up zero or negative here; the tile loops then draw nothing, but
    // subtitles and the flip still follow.
    w = std::min(w, nBufferWidth - sx);
    h = std::min(h, static_cast<long long>(nHeight) - sy);
    const BOOL bFullUpload = !bHiColor && g_pTessel != NULL && g_pTessel->cVideo.m_bBackwardsCompatible3d;
    for (long long ty = 0; ty < h; ty += CTavrelProjector::GL_TILE) {
        const int th = static_cast<int>(std::min<long long>(CTavrelProjector::GL_TILE, h - ty));
        for (long long tx = 0; tx < w; tx += CTavrelProjector::GL_TILE) {
            const int tw = static_cast<int>(std::min<long long>(CTavrelProjector::GL_TILE, w - tx));
            // The staging pitch must equal the width passed to the upload below: GL_TILE for a
            // whole texture, tw for a partial one.
            StageTile(pBuffer, nPitch, sx + tx, sy + ty, tw, th, bHiColor,
                bFullUpload ? CTavrelProjector::GL_TILE : tw);
            if (bFullUpload) {
                gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, CTavrelProjector::GL_TILE,
                    CTavrelProjector::GL_TILE, 0, GL_RGBA, GL_UNSIGNED_BYTE, StagingBuffer());
                TavrelGLCheckError("glTexImage2D");
            } else {
                // Replaces only the top-left tw x th texels, so the texture must already have
                // storage of at least that size.
                gl.glTexSubImage2D(
                    GL_TEXTURE_2D, 0, 0, 0, tw, th, GL_RGBA, GL_UNSIGNED_BYTE, StagingBuffer());
                TavrelGLCheckError("glTexSubImage2D");
            }
            const GLfloat x = static_cast<GLfloat>(dx + tx);
            const GLfloat y = static_cast<GLfloat>(dy + ty);
            const GLfloat fw = static_cast<GLfloat>(tw);
            const GLfloat fh = static_cast<GLfloat>(th);
            // Edge tiles fill only part of the texture, so the coordinates stop at the filled
            // part: a tile 10 pixels wide uses u = 10 / GL_TILE.
            const GLfloat u = fw / CTavrelProjector::GL_TILE;
            const GLfloat v = fh / CTavrelProjector::GL_TILE;
            gl.glBegin(GL_TRIANGLE_STRIP);
            gl.glTexCoord2f(0.0f, 0.0f);
            // The same 0.2 offset is added at each corner, so the quad keeps its size and
            // neighbouring tiles still share their edges.
            gl.glVertex3f(x + 0.2f, y + 0.2f, 0.0f);
            gl.glTexCoord2f(0.0f, v);
            gl.glVertex3f(x + 0.2f, y + fh + 0.2f, 0.0f);
            gl.glTexCoord2f(u, 0.0f);
            gl.glVertex3f(x + fw + 0.2f, y + 0.2f, 0.0f);
            gl.glTexCoord2f(u, v);
            gl.glVertex3f(x + fw + 0.2f, y + fh + 0.2f, 0.0f);
            gl.glEnd();
            TavrelGLCheckError("glEnd");
        }
    }

    if (g_pMovieSubtitles != NULL) {
        // Subtitles go over the finished tiles and before the flip, or they would miss this frame.
        // Their position uses the full frame height, not the clipped rectangle.
        g_pMovieSubtitles->Render(static_cast<LONG>(x0), static_cast<LONG>(nDstY) + nHeight,
            CVidMode::SCREENWIDTH, CVidMode::SCREENHEIGHT);
    }
    CVidMode* pMode = g_pTessel != NULL ? g_pTessel->GetCurrentVideoMode() : NULL;
    if (pMode != NULL) {
        pMode->Flip(FALSE);
    }
}
