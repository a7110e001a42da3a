// CVideo: the display object of the application, the member cVideo of the application object
// (every render routine reaches it through g_pTessel->cVideo; CEngine::pVideo points at it).
//
// It owns the DirectDraw objects, the current and requested colour depth, the table of video
// modes (only mode 0, a CVidOmn, ever exists), the software blitter and the scratch buffer that
// the image kinds share for pictures decoded at twice their size. It sets the 2D display up in
// full screen or in a window, applies depth changes on request and tears the display down.
// While the OpenGL path is in use (Is3dAccelerated) the OpenGL display code takes over set-up
// and clean-up; every operation that touches DirectDraw checks that flag first.
//
// Threads: SetBitsPerPixel only writes m_nNextBitsPerPixel and may run on any thread; the
// switch itself, Initialize2d, CleanUp and SetExclusiveMode run on the main thread. The decode
// buffer has no lock: the main thread's drawing is its only user.
#pragma once

#include <atomic>

#include "PlTypes.h"
#include "dx/DDraw.h"

#include "CResRef.h"
#include "CVidMode.h"
#include "CVidSoftBlt.h"

#define CVIDEO_NUM_VIDEO_MODES 4

struct DEVMODE; // win32/DisplaySettings.h

class CVideo {
public:
    CVideo();
    // Deletes every mode through its virtual destructor (a mode still active gives its surfaces
    // back) and frees the decode buffer; DirectDraw objects CleanUp left are released.
    ~CVideo();
    CVideo(const CVideo&) = delete;
    CVideo& operator=(const CVideo&) = delete;

    WORD GetBitsPerPixels() const { return m_nBitsPerPixel; }
    BOOL Is3dAccelerated() const { return m_b3dAccelerated; }
    // Mode 0: a CVidOmn made on first use and kept (owned); any other index: what the table
    // holds (NULL).
    CVidMode* GetVideoMode(int n);

    // Sets DirectDraw up on the main window: exclusive full screen (the supported depths and
    // their refresh rates enumerated at the game size, REFRESH_LIMIT lowered to the highest) or
    // a window with a clipper. A refused exclusive mode shows the application's text and gives
    // FALSE. When a current mode is set (a depth or window change), it is activated again and
    // the blitter set up for the depth. FALSE also for a null window or a failed
    // DirectDrawCreate.
    BOOL Initialize2d(HWND hWnd, BOOL bFullScreen);
    // Sets OpenGL up on the main window (tessel/CVideo3d.cpp): in full screen the display mode
    // (SetDisplayMode3d; FALSE stops here), the window restored when bRestore and sized for the
    // game screen; in a window the windowed style. Then the window's device context, its pixel
    // format (SetupPixelFormat; FALSE stops here), a rendering context made current and the GL
    // state (InitializeGLState); a context that cannot be made or made current shows the
    // platform's reason in a box captioned with the product name and gives FALSE. When a current
    // mode is set (a rebuild), it is activated again on the new context. TRUE.
    BOOL Initialize3d(HWND hWnd, BOOL bFullScreen, BOOL bRestore);
    // Tears the OpenGL display down: the application's UnregisterFonts3d, the current mode's
    // DeactivateVideoMode(NULL) and no current mode, the context unbound and deleted, the device
    // context released, and in full screen the desktop's display mode back.
    void CleanUp3d();
    // Asks for a double-buffered RGBA OpenGL format of 32 colour bits (16 with the application's
    // "16Bit Textures") on hDC. A refusal shows the application's ChoosePixelFormat or
    // SetPixelFormat text (owner the main window, caption the product name) and gives FALSE.
    BOOL SetupPixelFormat(HDC hDC);
    // The GL state every OpenGL drawing relies on: black clear colour, byte-aligned unpacking,
    // texturing on, lighting and culling off, blending factors (source alpha, one minus source
    // alpha) with blending off, smooth shading, the viewport and an orthographic projection of
    // the game screen with y growing downwards, and a cleared frame. m_nTextureFormat GL_RGBA.
    void InitializeGLState();
    // Full screen: sets the game-size display mode at 32 bits (16 with "16Bit Textures"), the
    // highest refresh rate not above CVidMode::REFRESH_LIMIT (which then becomes that rate), else
    // the lowest rate of that size and depth (the limit kept). A refusal is retried without the
    // rate, then the size and the depth are changed one at a time, each only when the desktop
    // differs. A size that cannot be had (none listed, or refused) shows the application's
    // resolution text and gives FALSE; a refused depth restores the desktop, shows the bit-depth
    // text and gives FALSE. An empty mode list is an assertion.
    BOOL SetDisplayMode3d();
    // Test seam of SetDisplayMode3d and CleanUp3d: the functions that list the display's modes
    // and change the mode; null puts the platform's own back.
    typedef BOOL (*PFN_ENUMDISPLAYSETTINGS)(LPCSTR lpszDeviceName, DWORD iModeNum, DEVMODE* pDevMode);
    typedef LONG (*PFN_CHANGEDISPLAYSETTINGS)(DEVMODE* pDevMode, DWORD dwFlags);
    static void SetDisplaySettingsFunctions(
        PFN_ENUMDISPLAYSETTINGS pfnEnum, PFN_CHANGEDISPLAYSETTINGS pfnChange);
    // Tears the display down: on OpenGL CleanUp3d; otherwise the current mode's
    // DeactivateVideoMode(NULL), no current mode, the clipper, the display mode restored in full
    // screen, the DirectDraw objects released.
    void CleanUp();
    // Requests a depth change (16, 24 or 32; anything else is an assertion); the current depth
    // gives TRUE and changes nothing; an unsupported depth is an assertion.
    BOOL SetBitsPerPixel(WORD nBpp);
    // Applies a pending depth request (main thread): in a window it is saved for the next start
    // and dropped; in full screen the display is rebuilt at the new depth.
    void SwitchBitDepth();
    // Sets the current and requested depth to nBpp (16 for anything but 16, 24, 32); with bSave
    // the application saves it.
    void SetCurrentBitsPerPixel(WORD nBpp, BOOL bSave);
    // The support flag of the depth; FALSE for other values.
    BOOL IsBitDepthSupported(WORD nBpp) const;
    // Gives up or takes back exclusive cooperation; only once the display was set up for full
    // screen. A failing call is an assertion.
    void SetExclusiveMode(BOOL bExclusive);
    // Deletes the modes and frees the decode buffer (what the destructor does), at shut-down.
    void ReleaseModes();

    // ---- the double-size buffer ----------------------------------------------------------------
    // One picture decoded at twice its size, shared by the image kinds and keyed by the
    // resource's name, its type and a frame key (a sprite frame's data word, a mosaic block
    // number, 0 for a bitmap). A kind whose picture matches all three reuses the buffer as it is;
    // otherwise it stores its key, calls AllocDoubleSizeData and decodes into the buffer.
    //
    // Keeps the buffer when it already holds at least nSize bytes; otherwise frees it and
    // allocates exactly nSize bytes (m_nDoubleSizeDataSize = nSize). An allocation failure is an
    // assertion.
    void AllocDoubleSizeData(DWORD nSize);
    // Frees the buffer and forgets its key (empty name, type 0xFFFF, frame 0, size 0).
    void FreeDoubleSizeData();

    // The callback of EnumDisplayModes (context: this object): a mode of the game size sets its
    // depth's support flag and raises the depth's refresh rate towards REFRESH_LIMIT.
    static HRESULT EnumModesCallback(LPDDSURFACEDESC pDesc, LPVOID pContext);

    // ---- members, in declaration order -----------------------------------------------------------

    WORD m_nBitsPerPixel; // current colour depth
    std::atomic<WORD> m_nNextBitsPerPixel; // requested colour depth (any thread)
    BYTE m_bSupports16;
    BYTE m_bSupports24;
    BYTE m_bSupports32;
    CVidSoftBlt cSoftBlt;
    DWORD m_nRefreshRate16; // refresh rate passed to SetDisplayMode; 0 lets the driver choose
    DWORD m_nRefreshRate24;
    DWORD m_nRefreshRate32;
    CResRef m_decodedResRef; // name of the resource whose picture the buffer holds
    WORD m_nDecodedResType; // its type; 0xFFFF = none
    DWORD m_nDecodedFrame; // frame key of the picture held
    BYTE* m_doubleSizeData; // the buffer (owned)
    DWORD m_nDoubleSizeDataSize; // its allocated size in bytes
    HDC m_hDC; // OpenGL: the main window's device context
    HGLRC m_hRC; // OpenGL: the rendering context
    BOOL m_b3dAccelerated; // the OpenGL path is in use
    DWORD m_nTextureFormat; // OpenGL texture upload format (GL_RGBA)
    BOOL m_bBackwardsCompatible3d; // [Program Options] "Backwards Compatible 3d"
    DWORD m_nBoundTexture; // texture name last bound by an OpenGL renderer
    LPDIRECTDRAW m_pDirectDraw;
    LPDIRECTDRAW2 m_pDirectDraw2; // every display-mode and surface call goes through it
    LPDIRECTDRAWCLIPPER m_pClipper; // windowed only, bound to the main window
    CVidMode* m_pVidModes[CVIDEO_NUM_VIDEO_MODES]; // owned; only entry 0 is ever filled
    CVidMode* m_pCurrentVidMode; // the mode whose surfaces exist now
    BYTE m_bExclusive; // exclusive full-screen cooperation is held
    BYTE m_bFullScreenSetUp; // the display was set up for full screen
    HWND m_hWnd; // the main window given to Initialize2d
};
