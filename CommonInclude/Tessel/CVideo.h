// CVideo: the video object, the member cVideo of the application object.
//
// TEMPORARY stand-in: the 2D-video issue replaces it with the display object over memory
// surfaces and moves the checks made on it onto a test double. It keeps the colour depths, the
// mode table (mode 0 only), the current mode and the software blitter; Initialize2d answers TRUE,
// or FALSE on request; the OpenGL path is never selected. Calls are recorded in CStandInLog.
#pragma once

#include "PlTypes.h"

#include "CResRef.h"
#include "CVidMode.h"
#include "CVidSoftBlt.h"

#define CVIDEO_NUM_VIDEO_MODES 4

class CVideo {
public:
    CVideo();
    // Deletes the modes (whatever ReleaseModes left).
    ~CVideo();

    WORD GetBitsPerPixels() const { return m_nBitsPerPixel; }
    // The OpenGL path is in use: always FALSE here.
    BOOL Is3dAccelerated() const { return m_b3dAccelerated; }
    // Mode 0 (created on first use, owned); NULL for any other number.
    CVidMode* GetVideoMode(int n);

    // Sets the 2D display up on hWnd. Answers m_bInitialize2dResult (TRUE unless a test says);
    // on success re-activates m_pCurrentVidMode, as a depth or window change expects.
    BOOL Initialize2d(HWND hWnd, BOOL bFullScreen);
    // The OpenGL display set-up; FALSE (never reached while 3D is off).
    BOOL Initialize3d(HWND hWnd, BOOL bFullScreen, BOOL bRestore);
    // Tears the display down: the current mode's DeactivateVideoMode(NULL), no current mode.
    void CleanUp();
    // Applies a pending colour-depth change (main thread).
    void SwitchBitDepth();
    // Releases the modes and the decode buffer (what the destructor would do), at shut-down.
    void ReleaseModes();

    // ---- the double-size buffer ----------------------------------------------------------------
    // One picture decoded at twice its size, shared by the image kinds and keyed by the
    // resource's name, its type and a frame key (a sprite frame's data word, a mosaic block
    // number, 0 for a bitmap). A kind whose picture matches all three reuses the buffer as it is;
    // otherwise it stores its key, calls AllocDoubleSizeData and decodes into the buffer. The
    // buffer has no lock: the main thread's drawing is its only user.
    //
    // Keeps the buffer when it already holds at least nSize bytes; otherwise frees it and
    // allocates exactly nSize bytes (m_nDoubleSizeDataSize = nSize). An allocation failure is an
    // assertion.
    void AllocDoubleSizeData(DWORD nSize);
    // Frees the buffer and forgets its key (empty name, type 0xFFFF, frame 0, size 0).
    void FreeDoubleSizeData();

    WORD m_nBitsPerPixel; // current colour depth
    WORD m_nNextBitsPerPixel; // requested colour depth
    CVidSoftBlt cSoftBlt;
    BOOL m_b3dAccelerated;
    CVidMode* m_pVidModes[CVIDEO_NUM_VIDEO_MODES];
    CVidMode* m_pCurrentVidMode; // the mode whose surfaces exist now
    HWND m_hWnd;

    // Test control, and the clean-ups made off the main thread (there should be none).
    BOOL m_bInitialize2dResult;
    DWORD m_nCleanUpsOffMainThread;

    // The double-size buffer and its key (see AllocDoubleSizeData).
    CResRef m_decodedResRef; // name of the resource whose picture the buffer holds
    WORD m_nDecodedResType; // its type; 0xFFFF = none
    DWORD m_nDecodedFrame; // frame key of the picture held
    BYTE* m_doubleSizeData; // the buffer (owned)
    DWORD m_nDoubleSizeDataSize; // its allocated size in bytes
};
