// CVidMosaic: TEMPORARY stand-in of the mosaic image, replaced by issue 16 (see the header).
#include "CVidMosaic.h"

#include "CStandInLog.h"

CVidMosaic::CVidMosaic(const char* szResRef)
    : m_sResRef(szResRef)
{
    CStandInLog::Add("CVidMosaic::CVidMosaic(%s)", szResRef);
}

CVidMosaic::~CVidMosaic()
{
    CStandInLog::Add("CVidMosaic::~CVidMosaic(%s)", static_cast<const char*>(m_sResRef));
}
