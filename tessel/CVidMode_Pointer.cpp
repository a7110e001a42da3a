// CVidMode: choosing the software pointer (see the header).
#include "CVidMode.h"

#include "CRes.h"
#include "CResRef.h"
#include "CTessel.h"

namespace {

const WORD BAM_TYPE = 1000;

} // namespace

BOOL CVidMode::SetPointer(CVidCell* pCell, const CString& sResRef, BOOL bFlipOnly, INT nNumber)
{
    m_csPointer.Lock();
    // TEMPORARY: the cell's own BAM and frame state come with the sprite cell; until then the
    // mode remembers the name, and the pointer changes only when that BAM exists.
    BOOL bFound = FALSE;
    if (g_pTessel != NULL && !sResRef.IsEmpty()) {
        CRes* pRes = g_pTessel->cDimm.GetResObject(CResRef(sResRef), BAM_TYPE, FALSE);
        if (pRes != NULL) {
            bFound = TRUE;
            g_pTessel->cDimm.ReleaseResObject(pRes);
        }
    }
    if (bFound) {
        m_sPointerResRef = sResRef;
        m_nPointerNumber = nNumber;
        m_pPointer = pCell;
        m_bPointerFlipOnly = static_cast<BYTE>(bFlipOnly ? TRUE : FALSE);
    }
    m_csPointer.Unlock();
    return bFound;
}

BOOL CVidMode::SetPointer(CVidCell* pCell, BOOL bFlipOnly, INT nNumber)
{
    m_csPointer.Lock();
    m_nPointerNumber = nNumber;
    m_pPointer = pCell;
    m_bPointerFlipOnly = static_cast<BYTE>(bFlipOnly ? TRUE : FALSE);
    m_csPointer.Unlock();
    return TRUE;
}
