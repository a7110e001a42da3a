// CResWFX: the sound-effect record kind, and the WFX holder's record copy.
#include "CResWFX.h"

#include <cstring>

#include "CTessel.h"
#include "TsLog.h"

CResWFX::CResWFX()
    : CResWFX(0)
{
}

CResWFX::CResWFX(DWORD nID)
    : CRes(nID)
    , m_pRecord(nullptr)
    , m_bParsed(FALSE)
    , m_nRecordSize(0)
{
}

CResWFX::~CResWFX() = default;

// Null can mean that the base gave no data or that the header was too short. GetWFX calls Release
// in either case.
void* CResWFX::Demand()
{
    BYTE* pData = static_cast<BYTE*>(CRes::Demand());
    if (pData == nullptr) {
        return nullptr;
    }
    // The first demand parses again even if the flag is set, because m_pRecord must point into the
    // data just returned.
    if (!m_bParsed || GetDemands() <= 1) {
        // 0 8 bytes of header (signature and version, not read), 8 the 256-byte record.
        const DWORD nSize = m_nResSizeActual;
        if (nSize < HEADER_SIZE) {
            m_pRecord = nullptr;
            m_nRecordSize = 0;
            m_bParsed = FALSE;
            if (g_bLoggingOn) {
                CString sExtension;
                if (g_pTessel != nullptr) {
                    g_pTessel->ResTypeToExtension(GetType(), sExtension);
                }
                g_logLine.Format("%s.%s: sound effect: header shorter than 8 bytes at byte 0\n",
                    static_cast<const char*>(GetResRef().GetResRefStr()), static_cast<const char*>(sExtension));
                LogWrite(&g_logFile, &g_logLine);
                LogFlush(&g_logFile);
            }
        } else {
            m_pRecord = pData + HEADER_SIZE;
            const DWORD nPresent = nSize - HEADER_SIZE;
            // A 108-byte resource gives a record of 100 bytes, and a 300-byte one is cut to 256.
            // Exactly 8 bytes is accepted with a record size of 0.
            m_nRecordSize = nPresent < RECORD_SIZE ? nPresent : RECORD_SIZE;
            m_bParsed = TRUE;
        }
    }
    return m_bParsed ? pData : nullptr;
}

// The base releases first, so GetDemands already shows the lowered count when it is tested.
LONG CResWFX::Release()
{
    const LONG nResult = CRes::Release();
    if (GetDemands() == 0) {
        m_bParsed = FALSE;
        m_pRecord = nullptr;
        m_nRecordSize = 0;
    }
    return nResult;
}

// pDest must have room for RECORD_SIZE bytes whatever the record's real size; the part not present
// is zeroed, so its fields read as 0.
BOOL CResWFX::CopyRecord(BYTE* pDest) const
{
    if (!m_bParsed || pDest == nullptr) {
        return FALSE;
    }
    memcpy(pDest, m_pRecord, m_nRecordSize);
    memset(pDest + m_nRecordSize, 0, RECORD_SIZE - m_nRecordSize);
    return TRUE;
}

template <>
BYTE* CResHelper<CResWFX, 5>::GetWFX()
{
    if (m_pRes == nullptr) {
        return nullptr;
    }
    BYTE* pRecord = nullptr;
    if (m_pRes->Demand() != nullptr) {
        // The caller owns this array and must free it with delete[]. The copy is made before
        // Release, which may clear m_pRecord.
        pRecord = new BYTE[CResWFX::RECORD_SIZE];
        m_pRes->CopyRecord(pRecord);
    }
    m_pRes->Release();
    return pRecord;
}
