// CRecordingVidMode: the 2D display mode with its activation, deactivation and restore calls
// recorded.
//
// Each of those calls writes "<name>::<call>" into the shared CTestCallLog before the 2D mode's
// own body runs, so that tests of the engine core can order the display's calls against the
// calls on the engine and the other stand-ins. The other mode is named by its recording name,
// "NULL" for none, or "mode" for a mode that does not record. A deactivation off the main thread
// also writes "<name>:off-main-thread". The destructor writes "<name>::~CVidMode".
//
// The drawing calls FillSurface and DrawTextGDI are recorded in the mode's own list
// (DrawingCalls), as "FillSurface(<surface>, 0x<colour>)" and
// "DrawTextGDI(<surface>, <text>, <x>, <y>, 0x<colour>)", and then run as the 2D mode runs them.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "CVidOmn.h"

class CVideo;

class CRecordingVidMode : public CVidOmn {
public:
    explicit CRecordingVidMode(const char* szName);
    ~CRecordingVidMode() override;

    BOOL ActivateVideoMode(CVidMode* pPrevious, HWND hWnd, BOOL bFullScreen) override;
    BOOL DeactivateVideoMode(CVidMode* pNext) override;
    void RestoreSurfaces() override;
    BOOL FillSurface(INT nSurface, COLORREF rgbColor) override;
    BOOL DrawTextGDI(INT nSurface, const CString& sText, INT x, INT y, COLORREF rgbColor) override;

    // The drawing calls recorded so far, oldest first; ClearDrawingCalls forgets them.
    std::vector<std::string> DrawingCalls() const;
    void ClearDrawingCalls();

    // Puts a recording mode named szName in place of the video object's mode 0 (which is
    // deleted) and returns it; the video object owns it. Call before any engine selects mode 0.
    static CRecordingVidMode* Install(CVideo& video, const char* szName = "mode0");

    std::string m_sName;

private:
    mutable std::mutex m_csDrawing;
    std::vector<std::string> m_aDrawing;
};
