// The OpenGL driver loader: the OpenGL implementations found on the machine, with a description of
// each, for the renderer and the configuration tool's driver list.
//
// (The configuration tool's own names for these are glsDetectDrivers, glsCopyDriverInfo and
// GlsDriverInfo.)
#pragma once

#include "PlTypes.h"

// Result codes.
constexpr int GLS_OK = 0;
constexpr int GLS_ERROR_NO_GL_LIBRARY = 1;
constexpr int GLS_ERROR_MISSING_ENTRY = 2;
constexpr int GLS_ERROR_NOTHING_LOADED = 3;
constexpr int GLS_ERROR_BAD_ARGUMENT = 4;

constexpr int GLS_MAX_DRIVERS = 3;

// One driver: its flags, a display text and the two libraries' file data.
struct OpenGLDriverInfo {
    DWORD dwFlags = 0;
    char aDriverDescription[256] = {};
    DWORD dwGLFileTimeHigh = 0;
    DWORD dwGLFileTimeLow = 0;
    DWORD dwGLFileVersionMS = 0;
    DWORD dwGLFileVersionLS = 0;
    char aGLFilePath[260] = {};
    DWORD dwGLUFileTimeHigh = 0;
    DWORD dwGLUFileTimeLow = 0;
    DWORD dwGLUFileVersionMS = 0;
    DWORD dwGLUFileVersionLS = 0;
    char aGLUFilePath[260] = {};
};

// The number of drivers listed (0 to 3); rebuilds the list.
int EnumerateOpenGLDrivers();
// Copies driver nIndex's record into *pInfo (enumerating first when nothing is listed yet): 0, or
// 4 when pInfo is null or nIndex is not below the number of drivers.
int GetOpenGLDriverInfo(int nIndex, OpenGLDriverInfo* pInfo);
