// CVidBitmap: construction by name and single-pixel colour queries (TEMPORARY: issue 16 brings
// the rest).
#include "CVidBitmap.h"

#include "TsAssert.h"

CVidBitmap::CVidBitmap(const CResRef& cResRef, BOOL bDoubleSize)
    : m_nBitCount(CVIDBITMAP_8BIT)
    , m_bDoubleSize(bDoubleSize)
{
    m_resBitmap.SetResRef(cResRef, TRUE, FALSE);
}

CVidBitmap::~CVidBitmap() = default;

BOOL CVidBitmap::GetPixelColor(RGBQUAD& colour, int x, int y, BOOL bDemanded)
{
    CResBitmap* pRes = m_resBitmap.GetRes();
    TESSEL_ASSERT(pRes != NULL);
    if (pRes == nullptr) {
        return FALSE;
    }
    if (!bDemanded && pRes->Demand() == nullptr) {
        pRes->Release();
        return FALSE;
    }
    pRes->GetPixelColor(x, y, colour, m_bDoubleSize);
    if (!bDemanded) {
        pRes->Release();
    }
    return TRUE;
}
