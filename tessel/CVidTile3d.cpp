// CVidTile's OpenGL forms: an area tile is decoded into the tile staging buffer
// (GetTileStagingBuffer3d, 64 rows of 256 bytes) and loaded into a texture name of its own, from
// which the viewport draws it as a 64 x 64 quad.
//
// Tile texture names are 2 and 8 ... 4807: the pool's 4,800 slots n take the names n + 8, and
// 4808 on are the font textures, which a larger name would overwrite.
#include "CVidTile.h"

#include "CResTile.h"
#include "CTessel.h"
#include "CVidMode.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "Video3d.h"
#include "gl/GLTable.h"

namespace {

const DWORD FIRST_TILE_TEXTURE = 8;
const DWORD LAST_TILE_TEXTURE = 4807;
const char* const INVALID_NAME = "Invalide VRam tile tex id. ";

BOOL IsTileTextureName(DWORD nName)
{
    return nName == 2 || (nName >= FIRST_TILE_TEXTURE && nName <= LAST_TILE_TEXTURE);
}

void LogMissingData(const char* szWhat)
{
    if (g_bLoggingOn) {
        g_logLine.Format("Tessel: %s\n", szWhat);
        LogWrite(&g_errFile, &g_logLine);
        LogFlush(&g_errFile);
    }
}

// Releases the tiles a load demanded.
struct STileDemands {
    CResTile* apRes[2] = { nullptr, nullptr };
    ~STileDemands()
    {
        for (CResTile* p : apRes) {
            if (p != nullptr) {
                p->Release();
            }
        }
    }
};

// The tile's palette realized for the OpenGL path with nAlpha (entry 0 a key only when pure
// green).
void RealizeTile3d(CVidTile& tile, DWORD dwFlags, BYTE nAlpha)
{
    tile.m_cPalette.SetPalette(
        reinterpret_cast<RGBQUAD*>(tile.m_pTileRes->GetPalette()), 256, CVidPalette::TYPE_RESOURCE);
    tile.m_cPalette.Realize(
        CVidImage::m_realizedPalette, 32, dwFlags | CVIDPALETTE_KEY_IF_GREEN, &tile, nAlpha, FALSE);
}

// Texture nName given the tile buffer's 64 x 64 texels.
void UploadTile(DWORD nName)
{
    const GLsizei nEdge = CResTile::GetTileSize();
    CVidMode::BindTexture3d(nName);
    g_glTable.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    CheckGLError(FALSE);
    const GLint nFormat
        = g_pTessel != nullptr ? static_cast<GLint>(g_pTessel->cVideo.m_nTextureFormat) : GL_RGBA;
    g_glTable.glTexImage2D(
        GL_TEXTURE_2D, 0, nFormat, nEdge, nEdge, 0, GL_RGBA, GL_UNSIGNED_BYTE, GetTileStagingBuffer3d());
    CheckGLError(FALSE);
}

void DeleteTexture(DWORD nName)
{
    const GLuint name = nName;
    g_glTable.glDeleteTextures(1, &name);
    CheckGLError(FALSE);
}

} // namespace

BOOL CVidTile::LoadTexture3d(DWORD nTexture, DWORD dwFlags, BYTE nAlpha)
{
    if (!IsTileTextureName(nTexture)) {
        TESSEL_WARNING_MSG(IsTileTextureName(nTexture), INVALID_NAME);
        return FALSE;
    }
    if (m_pTileRes == nullptr) {
        return FALSE;
    }
    STileDemands demands;
    m_pTileRes->Demand();
    demands.apRes[0] = m_pTileRes;
    const BYTE* pPixels = m_pTileRes->GetPixels();
    if (pPixels == nullptr || m_pTileRes->GetPalette() == nullptr) {
        LogMissingData("Tile data accessed when not loaded");
        return FALSE;
    }
    DeleteTexture(nTexture);
    const LONG nEdge = CResTile::GetTileSize();
    RealizeTile3d(*this, dwFlags, nAlpha);
    Render32(GetTileStagingBuffer3d(), 256, pPixels, CSize(nEdge, nEdge), 0, dwFlags);
    UploadTile(nTexture);
    return TRUE;
}

BOOL CVidTile::LoadStencilTexture3d(DWORD nTexture, CResTile* pStencil, DWORD dwFlags, BYTE nAlpha)
{
    if (!IsTileTextureName(nTexture)) {
        TESSEL_WARNING_MSG(IsTileTextureName(nTexture), INVALID_NAME);
        return FALSE;
    }
    if (m_pTileRes == nullptr) {
        return FALSE;
    }
    STileDemands demands;
    m_pTileRes->Demand();
    demands.apRes[0] = m_pTileRes;
    const BYTE* pPixels = m_pTileRes->GetPixels();
    if (pPixels == nullptr || m_pTileRes->GetPalette() == nullptr) {
        LogMissingData("Tile data accessed when not loaded");
        return FALSE;
    }
    const BYTE* pStencilPixels = nullptr;
    if (pStencil != nullptr) {
        pStencil->Demand();
        demands.apRes[1] = pStencil;
        pStencilPixels = pStencil->GetPixels();
    }
    if (pStencilPixels == nullptr) {
        LogMissingData("Tile stencil data accessed when not loaded");
        return FALSE;
    }
    DeleteTexture(nTexture);
    const LONG nEdge = CResTile::GetTileSize();
    RealizeTile3d(*this, dwFlags, nAlpha);
    // Where the stencil byte is 0 the texel keeps at most nAlpha; elsewhere it stays as realized.
    DWORD* pRow = GetTileStagingBuffer3d();
    const DWORD dwAlphaMask = (static_cast<DWORD>(nAlpha) << 24) | 0x00FFFFFF;
    for (LONG y = 0; y < nEdge; y++, pRow += 64) {
        for (LONG x = 0; x < nEdge; x++) {
            const LONG n = y * nEdge + x;
            DWORD dwTexel = CVidImage::m_realizedPalette[pPixels[n]];
            if (pStencilPixels[n] == 0) {
                dwTexel &= dwAlphaMask;
            }
            pRow[x] = dwTexel;
        }
    }
    UploadTile(nTexture);
    return TRUE;
}

void CVidTile::RenderTexture3d(DWORD nTexture, const RECT& /*rClip*/, INT x, INT y, DWORD dwFlags)
{
    if (!IsTileTextureName(nTexture)) {
        TESSEL_WARNING_MSG(IsTileTextureName(nTexture), INVALID_NAME);
        return;
    }
    CVidMode::BindTexture3d(nTexture);
    g_glTable.glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(GL_MODULATE));
    CheckGLError(FALSE);
    const BOOL bBlend = (dwFlags & (CVIDIMG_TRANSLUCENT | CVIDIMG_TRANSPARENT)) != 0;
    if (bBlend) {
        g_glTable.glEnable(GL_BLEND);
        CheckGLError(FALSE);
        g_glTable.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        CheckGLError(FALSE);
    }
    CVidMode::SetVertexColor3d();
    const float nEdge = static_cast<float>(CResTile::GetTileSize());
    CVidMode::DrawTexturedStrip3d(0.0f, 0.0f, 1.0f, 1.0f, static_cast<float>(x), static_cast<float>(y),
        static_cast<float>(x) + nEdge, static_cast<float>(y) + nEdge);
    if (bBlend) {
        g_glTable.glDisable(GL_BLEND);
        CheckGLError(FALSE);
    }
}
