// The OpenGL driver loader: the OpenGL implementations found on the machine, with a description of
// each, for the configuration tool's driver list, and the loading of one of them into the
// platform's OpenGL entry-point table (gl/GLTable.h) for the renderer.
//
// The only driver is the system's OpenGL library, opened by its fixed name "libGL.so.1" and found
// by the dynamic linker in the system's library folders; no setting names another file. The list
// therefore holds one record when that library opens and none when it does not (searched again
// on each call then).
//
// Every function here runs on the main thread (start-up and the configuration tool); nothing is
// locked.
//
// (The configuration tool's own names for these are glsDetectDrivers, glsCopyDriverInfo and
// GlsDriverInfo; the application calls LoadOpenGLDriverByIndex SelectGLDriver.)
#pragma once

#include "PlTypes.h"

// Result codes.
constexpr int GLS_OK = 0;
constexpr int GLS_ERROR_NO_GL_LIBRARY = 1;
constexpr int GLS_ERROR_MISSING_ENTRY = 2;
constexpr int GLS_ERROR_NOTHING_LOADED = 3;
constexpr int GLS_ERROR_BAD_ARGUMENT = 4;

constexpr int GLS_MAX_DRIVERS = 3;

// The file name of the system's OpenGL library, the only one ever opened.
constexpr const char* GLS_OPENGL_LIBRARY = "libGL.so.1";

// Driver flags.
constexpr DWORD GLS_FLAG_DESCRIBING = 0x80000000; // set while a record is being described
constexpr DWORD GLS_FLAG_NO_GLU_VERSION = 0x40; // the GLU library has no version information
constexpr DWORD GLS_FLAG_NO_GLU = 0x20; // no usable GLU library (with 0x40)
constexpr DWORD GLS_FLAG_NO_GL_VERSION = 0x10; // the OpenGL library has no version information
constexpr DWORD GLS_FLAG_IN_SYSTEM_FOLDER = 0x08; // the OpenGL library is in a system library folder
constexpr DWORD GLS_FLAG_SYSTEM_LIBRARY = 0x04; // the OpenGL library is the system's own

// SetOpenGLDriverOptions: unload at once.
constexpr DWORD GLS_OPTION_UNLOAD = 0x40;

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

// The number of drivers listed (0 to 3); rebuilds the list. The system's library is listed as
// "Default OpenGL Driver" with flags 0x7C, the path the dynamic linker resolved its name to, that
// file's last-write time, version words 0 and no GLU library.
int EnumerateOpenGLDrivers();
// Copies driver nIndex's record into *pInfo (enumerating first when nothing is listed yet): 0, or
// 4 when pInfo is null or nIndex is below 0 or not below the number of drivers.
int GetOpenGLDriverInfo(int nIndex, OpenGLDriverInfo* pInfo);
// Loads driver nIndex (enumerating first when nothing is listed yet) after unloading whatever is
// loaded, and binds the table's 36 OpenGL cells from it: 0; 4 for an index below 0 or not below
// the number of drivers; 1 when the library does not open; 2 when an entry point is missing
// (every cell null again, nothing loaded).
int LoadOpenGLDriverByIndex(int nIndex);
// Frees the loaded library and sets every cell of the table, the dispatch cells included, to null.
void UnloadOpenGLDriver();
// TRUE while a driver is loaded.
BOOL IsOpenGLDriverLoaded();
// The index of the loaded driver in the list; -1 when nothing is loaded.
int GetLoadedOpenGLDriverIndex();
// Copies the loaded driver's record into *pInfo: 0, or 3 when pInfo is null or nothing is loaded.
int GetLoadedOpenGLDriverInfo(OpenGLDriverInfo* pInfo);
// The loaded driver's flags; 0x80000070 when nothing is loaded.
DWORD GetLoadedOpenGLDriverFlags();
// The options word (0 at start).
DWORD GetOpenGLDriverOptions();
// Stores a new options word and returns the previous one; with GLS_OPTION_UNLOAD it unloads at
// once.
DWORD SetOpenGLDriverOptions(DWORD dwOptions);
