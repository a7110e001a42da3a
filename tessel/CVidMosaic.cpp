// CVidMosaic: TEMPORARY stand-in of the mosaic image, replaced by issue 16 (see the header).
#include "CVidMosaic.h"

#include "CStandInLog.h"

CVidMosaic::CVidMosaic(const char* szResRef)
    : m_sResRef(szResRef)
    , m_size(0, 0)
    , m_bRenderResult(TRUE)
{
    CStandInLog::Add("CVidMosaic::CVidMosaic(%s)", szResRef);
}

CVidMosaic::~CVidMosaic()
{
    CStandInLog::Add("CVidMosaic::~CVidMosaic(%s)", static_cast<const char*>(m_sResRef));
}

void CVidMosaic::GetSize(CSize& size, BOOL /*bDemanded*/)
{
    size = m_size;
}

BOOL CVidMosaic::Render(
    int nSurface, int x, int y, const RECT& rSrc, const RECT& rClip, DWORD dwFlags, BOOL /*bDemanded*/)
{
    m_renders.push_back({ nSurface, x, y, rSrc, rClip, dwFlags });
    return m_bRenderResult;
}
