// The OpenGL display's free operations, shared by the video mode, the image classes, the fonts,
// the area viewport, the fog of war and the user interface.
//
// Every OpenGL call goes through g_glTable (gl/GLTable.h) and is followed by CheckGLError(FALSE);
// calls that end a set-up sequence, or must know whether OpenGL failed, check with TRUE.
// Coordinates are game pixels counted from the top left; each vertex is sent at (x + 0.2, y + 0.2)
// so that it falls inside its pixel.
//
// Threads: the main (drawing) thread, which holds the OpenGL context.
#pragma once

#include "PlTypes.h"
#include "win32/Rect.h"

// ---- errors (tessel/CVideo3d.cpp) -----------------------------------------------------------------

// bForceCheck FALSE: TRUE without asking OpenGL. TRUE: reads glGetError up to 255 times, until
// GL_NO_ERROR; any error makes the answer FALSE, and GL_OUT_OF_MEMORY is an assertion.
BOOL CheckGLError(BOOL bForceCheck);

// ---- untextured shapes (tessel/CVidMode_Primitives3d.cpp) -----------------------------------------

// One vertex of a shaded shape: position in pixels and a colour from 0.0 to 1.0 per channel.
struct ShadedVertex {
    float x;
    float y;
    float red;
    float green;
    float blue;
    float alpha;
};

// Fills rRect cut to rClip with colour[4] (red, green, blue, alpha), blended by its alpha.
void FillRectAlpha3d(const RECT* pRect, const RECT* pClip, const float colour[4]);
// Fills rRect with an opaque COLORREF.
void FillRect3d(COLORREF rgbColor, const RECT* pRect);
// Multiplies the frame under rRect by the colour (the viewport's lighting).
void ModulateRect3d(COLORREF rgbColor, const RECT* pRect);
// One quad of four shaded vertices, blended by their alphas (the fog of war; also known to the
// area code as RenderQuad3d).
void DrawShadedQuad3d(const ShadedVertex vertices[4]);
// A triangle fan of nCount shaded vertices (the fog of war; also known as RenderFan3d).
void DrawShadedFan3d(const ShadedVertex* pVertices, INT nCount);
// A polygon of four shaded vertices (the interface's panel shading).
void DrawShadedPolygon3d(const ShadedVertex* pVertices, INT nCount);
// Darkens the whole screen by the current video mode's fade.
void FadeScreen3d();
// Sets the scissor rectangle (pixels from the top left); EnableScissor3d and DisableScissor3d
// switch the scissor test.
void SetScissorRect3d(const RECT* pRect);
void EnableScissor3d();
void DisableScissor3d();

// ---- textured quads (tessel/CVidMode_FX3d.cpp) -----------------------------------------------------

// The 64 x 64 texel staging buffer of tile textures (rows of 256 bytes; 4096 words).
DWORD* GetTileStagingBuffer3d();
// Makes the staging buffer's nWidth x nHeight block the bound texture as
// CVidMode::UploadFXStagingBuffer does, pOwner the resource the block was decoded from (null:
// none): with "Backwards Compatible 3d" the whole 256 x 256 image uploaded into texture 2; else
// the block packed at its pitch (cut so that no more texels are read than the buffer holds),
// bound from the texture cache (kept from an earlier frame, or uploaded into a fresh texture).
// The quads drawn next take their texel coordinates from the bound texture's size.
void UploadStagingBlock3d(LONG nWidth, LONG nHeight, const void* pOwner);
// Uploads the staging buffer (CVidMode::GetFXStagingBuffer) as a block of nTextureWidth x
// nTextureHeight (CVidMode::UploadFXStagingBuffer, pOwner the resource it was decoded from) and
// draws rSource of it at (x, y), cut to rClip, mirrored and blended as dwFlags say (also known
// as CVidMode::BltFXBuffer3d).
void DrawTexturedQuad(INT x, INT y, const RECT& rSource, INT nTextureWidth, INT nTextureHeight,
    const RECT& rClip, DWORD dwFlags, const void* pOwner = nullptr);
// Draws the texture the last upload bound as a block of size at (x, y), cut to rClip, always
// blended.
void DrawClippedBlockQuad(INT x, INT y, const SIZE& size, const RECT& rClip, DWORD dwFlags);
// The same for bitmaps: nothing when the block misses rClip, blended only under TRANSPARENT.
void DrawClippedBitmapQuad(INT x, INT y, const SIZE& size, const RECT& rClip, DWORD dwFlags);
