// The two headers of the 24-bit bottom-up bitmap file images that screen captures give (file
// header and information header, 54 bytes), shared by the 2D and the OpenGL capture.
#pragma once

#include "PlTypes.h"

// Bytes before the pixels.
const DWORD SCREEN_BITMAP_HEADER_SIZE = 54;

// Writes both headers at p for an image of nWidth x nHeight with nFileSize bytes in all
// (CVidOmn_ScreenShot.cpp).
void WriteScreenBitmapHeaders(BYTE* p, DWORD nFileSize, DWORD nWidth, DWORD nHeight);
