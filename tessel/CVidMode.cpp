// CVidMode: TEMPORARY stand-in of the display mode (see the header); the 2D-video issue replaces it.
#include "CVidMode.h"

#include "CStandInLog.h"

WORD CVidMode::SCREENWIDTH = 640;
WORD CVidMode::SCREENHEIGHT = 480;

namespace {

const char* NameOf(const CVidMode* pMode)
{
    return (pMode != NULL) ? static_cast<const char*>(pMode->m_sName) : "NULL";
}

} // namespace

CVidMode::CVidMode(const char* szName)
    : m_bPointerInWindow(FALSE)
    , m_sName(szName)
{
}

CVidMode::~CVidMode() { }

BOOL CVidMode::ActivateVideoMode(CVidMode* pPrevious, HWND hWnd, BOOL bFullScreen)
{
    CStandInLog::Add("%s::ActivateVideoMode(%s, %s, %d)", NameOf(this), NameOf(pPrevious),
        (hWnd != NULL) ? "window" : "NULL", bFullScreen);
    return TRUE;
}

BOOL CVidMode::DeactivateVideoMode(CVidMode* pNext)
{
    CStandInLog::Add("%s::DeactivateVideoMode(%s)", NameOf(this), NameOf(pNext));
    return TRUE;
}

BOOL CVidMode::RestoreSurfaces()
{
    CStandInLog::Add("%s::RestoreSurfaces", NameOf(this));
    return TRUE;
}
