// CVidOmn: the display mode on OpenGL - activation and deactivation with the mode's texture
// names, presenting a frame and drawing the pointer into it (see the header).
//
// Texture names the mode owns: 0 (bound to reset the texture state), 2 (the 256 x 256 staging
// texture, made at set-up from the shared staging buffer) and the tile textures 8 and up (pool
// slot n has name n + 8, below m_nVRamSurfaces + 8). Font textures start at 4808 and are deleted
// through the deletion queue. The texture cache's names (CVidTextureCache) lie far above; the
// cache is emptied when the mode comes up and when it goes.
#include "CVidOmn.h"

#include <atomic>

#include "CEngine.h"
#include "CResRef.h"
#include "CTessel.h"
#include "CVidCell.h"
#include "CVidImage.h"
#include "CVidTextureCache.h"
#include "Video3d.h"
#include "gl/GLTable.h"
#include "win32/User.h"

namespace {

// The staging texture, and the first name after the tile textures.
constexpr GLuint STAGING_TEXTURE = 2;
constexpr INT TILE_TEXTURE_BASE = 8;
constexpr INT STAGING_SIZE = 256;

} // namespace

BOOL CVidOmn::ActivateVideoMode3d(CVidMode* pPrevious, HWND /*hWnd*/, BOOL /*bFullScreen*/)
{
    if (pPrevious != NULL && pPrevious->GetModeType() == 0) {
        return TRUE;
    }
    CTessel* pApp = g_pTessel;
    if (pApp == NULL) {
        return FALSE;
    }
    // Textures are 32-bit RGBA whatever the frame buffer holds; the ini's depth stays.
    pApp->cVideo.SetCurrentBitsPerPixel(32, FALSE);
    for (DWORD& dwEntry : CVidImage::m_realizedPalette) {
        dwEntry = 0xFFFFFFFF;
    }
    const BOOL bResult = InitializeMode3d();
    if (bResult) {
        pApp->cVideo.m_pCurrentVidMode = this;
        pApp->RegisterFonts3d();
    }
    return bResult;
}

INT CVidOmn::InitializeMode3d()
{
    CTessel* pApp = g_pTessel;
    if (pApp == NULL) {
        return FALSE;
    }
    CVideo& video = pApp->cVideo;
    const SGLTable& gl = g_glTable;

    pApp->SetNumDisplayBuffers(2);
    // Textures kept for an earlier context or mode are not this one's.
    CVidTextureCache::Get().Clear();

    // Converted colours have the byte order of an RGBA texel.
    m_nRShift = 0;
    m_nGShift = 8;
    m_nBShift = 16;
    m_nRBits = 8;
    m_nGBits = 8;
    m_nBBits = 8;
    m_nRDrop = 0;
    m_nGDrop = 0;
    m_nBDrop = 0;
    m_dwRBitMask = 0x000000FF;
    m_dwGBitMask = 0x0000FF00;
    m_dwBBitMask = 0x00FF0000;
    m_dwColorKey = 0;

    pApp->m_nScreenWidth = GetSystemMetrics(SM_CXSCREEN);
    pApp->m_nScreenHeight = GetSystemMetrics(SM_CYSCREEN);

    m_nVRamSurfaces = CVIDOMN_MAX_VRAM_TILES;

    video.m_nBoundTexture = 0;
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    CheckGLError(FALSE);
    gl.glEnable(GL_TEXTURE_2D);
    CheckGLError(FALSE);
    gl.glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(GL_DECAL));
    CheckGLError(FALSE);

    video.m_nBoundTexture = STAGING_TEXTURE;
    gl.glBindTexture(GL_TEXTURE_2D, STAGING_TEXTURE);
    CheckGLError(FALSE);
    gl.glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLfloat>(GL_NEAREST));
    CheckGLError(FALSE);
    gl.glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLfloat>(GL_NEAREST));
    CheckGLError(FALSE);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    CheckGLError(FALSE);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, STAGING_SIZE, STAGING_SIZE, 0, GL_RGBA, GL_UNSIGNED_BYTE,
        GetFXStagingBuffer());
    CheckGLError(FALSE);

    // The font of the debug text on OpenGL.
    m_font.SetResRef(CResRef("NORMAL"), FALSE, FALSE);
    m_font.SetColor(RGB(255, 255, 255), RGB(0, 0, 0), TRUE);
    m_font.RegisterFont();
    return TRUE;
}

BOOL CVidOmn::DeactivateVideoMode3d(CVidMode* pNext)
{
    if (pNext != NULL && pNext->GetModeType() == 0) {
        return TRUE;
    }
    m_font.UnregisterFont();

    const SGLTable& gl = g_glTable;
    const GLuint nStaging = STAGING_TEXTURE;
    gl.glDeleteTextures(1, &nStaging);
    CheckGLError(FALSE);
    // Every name a tile texture may have (pool slot n is name n + 8), so that none outlives the
    // mode; font textures begin above them and go through the queue.
    const INT nNames = m_nVRamSurfaces + TILE_TEXTURE_BASE;
    for (INT n = 0; n < nNames; n++) {
        const GLuint nName = static_cast<GLuint>(n);
        gl.glDeleteTextures(1, &nName);
        CheckGLError(FALSE);
    }
    DeleteQueuedTextures();
    CVidTextureCache::Get().Clear();
    return TRUE;
}

BOOL CVidOmn::Flip3d(BOOL bRenderPointer)
{
    if (bRenderPointer) {
        m_rPointer = { 0, 0, 0, 0 };
        if (g_pTessel != NULL) {
            g_pTessel->m_csPointer.Lock();
            g_pTessel->m_bPointerDrawn = FALSE;
            g_pTessel->m_csPointer.Unlock();
        }
        RenderPointer3d(CVIDOMN_SURFACE_BACK);
    }
    if (g_pTessel != NULL) {
        g_glTable.SwapBuffers(g_pTessel->cVideo.m_hDC);
    }
    return TRUE;
}

BOOL CVidOmn::RenderPointer3d(INT nSurface)
{
    CTessel* pApp = g_pTessel;
    if (pApp == NULL) {
        return FALSE;
    }
    pApp->m_csPointer.Lock();
    const BOOL bDrawn = pApp->m_bPointerDrawn;
    pApp->m_csPointer.Unlock();
    if (bDrawn) {
        return FALSE;
    }

    m_csPointer.Lock();
    const BOOL bPointer = m_pPointer != NULL;
    const INT nNumber = m_nPointerNumber;
    const BOOL bVisible = m_bPointerVisible;
    const BOOL bInWindow = m_bPointerInWindow;
    m_csPointer.Unlock();
    if (!bPointer || !bInWindow || !bVisible) {
        return FALSE;
    }

    pApp->m_csPointer.Lock();
    pApp->m_bPointerDrawn = TRUE;
    const POINT pt = pApp->m_ptPointer;
    pApp->m_csPointer.Unlock();
    const RECT rClip = { 0, 0, static_cast<LONG>(SCREENWIDTH), static_cast<LONG>(SCREENHEIGHT) };

    // The cell is used only under m_csPointer: the game loop may choose another one meanwhile.
    m_csPointer.Lock();
    CVidCell* pCell = m_pPointer;
    if (pCell == NULL) {
        m_csPointer.Unlock();
        return FALSE;
    }
    pCell->GetFrameRect(static_cast<INT>(pt.x), static_cast<INT>(pt.y), rClip, &m_rPointer, nNumber > 0);
    RenderPointerCell(nSurface, nNumber, pt.x, pt.y, rClip);
    const RECT rPointer = m_rPointer;
    m_csPointer.Unlock();

    // Drawn on the main thread while the game loop may switch screens (SelectEngine).
    if (CEngine* pEngine = std::atomic_ref<CEngine*>(pApp->m_pActiveEngine).load(std::memory_order_acquire)) {
        pEngine->SetViewport(&rPointer);
    }
    return TRUE;
}
