// CVidMode: choosing the software pointer (see the header).
#include "CVidMode.h"

#include "CResRef.h"
#include "CVidCell.h"

BOOL CVidMode::SetPointer(CVidCell* pCell, const CString& sResRef, BOOL bFlipOnly, INT nNumber)
{
    if (pCell == NULL) {
        return FALSE;
    }
    m_csPointer.Lock();
    // The cell's BAM and BAH by name, requested, and its frame state reset; the pointer changes
    // only when that BAM exists.
    pCell->SetResRef(CResRef(sResRef));
    const BOOL bFound = pCell->m_cResCell.GetRes() != NULL;
    if (bFound) {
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

void CVidMode::SetPointerVisible(BOOL bVisible)
{
    m_csPointer.Lock();
    m_bPointerVisible = bVisible;
    m_csPointer.Unlock();
}
