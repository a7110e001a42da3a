// The game resource kinds' shared parse steps (see the header).
#include "GameResParse.h"

#include <cstring>

#include "CResLock.h"
#include "TsLog.h"

DWORD GameResLoadedSize(const CRes* pRes)
{
    // The lock is held until the function returns, so the size is copied out before the lists are
    // released.
    CResLock lists(CResLock::LISTS);
    return pRes->m_nResSizeActual;
}

BOOL GameResSignatureIs(const BYTE* pData, DWORD nSize, const char* szSignature)
{
    // The size is tested before memcmp, which reads 8 bytes from both sides; szSignature must
    // therefore supply at least 8.
    return pData != nullptr && nSize >= 8 && memcmp(pData, szSignature, 8) == 0;
}

void GameResLogRefusal(const CRes* pRes, const char* szKind, ULONGLONG nOffset, const char* szWhat)
{
    if (!g_bLoggingOn) {
        return;
    }
    g_logLine.Format("Tavrel: %s %s (%u): refused at byte %llu: %s\n", pRes->GetResRef().GetTerminated().c_str(),
        szKind, static_cast<UINT>(pRes->GetType()), nOffset, szWhat);
    LogWrite(&g_errFile, &g_logLine);
    LogFlush(&g_errFile);
}

BOOL GameResTableFits(ULONGLONG nOffset, ULONGLONG nCount, ULONGLONG nRecordSize, DWORD nSize)
{
    // An empty table fits whatever its offset, even one past the end.
    if (nCount == 0) {
        return TRUE;
    }
    // Testing the offset first keeps the subtraction from wrapping. With size 100 and offset 90,
    // one 10-byte record fits and two do not.
    return nOffset <= nSize && nCount * nRecordSize <= nSize - nOffset;
}

BOOL GameResParseFlagOnly(CRes* pRes, const BYTE* pData, BOOL bParsed, const char* szKind, DWORD nMinSize,
    const char* const* aSignatures, int nSignatures)
{
    // Without data there is nothing to check, so the earlier verdict stands.
    if (pData == nullptr) {
        return bParsed;
    }
    const DWORD nSize = GameResLoadedSize(pRes);
    BOOL bSigned = FALSE;
    for (int n = 0; n < nSignatures && !bSigned; n++) {
        bSigned = GameResSignatureIs(pData, nSize, aSignatures[n]);
    }
    if (nSize < 8) {
        GameResLogRefusal(pRes, szKind, nSize, "shorter than its signature");
        return FALSE;
    }
    // A foreign signature is refused without a log line, unlike the two length failures.
    if (!bSigned) {
        return FALSE;
    }
    if (nSize < nMinSize) {
        GameResLogRefusal(pRes, szKind, nSize, "shorter than its header");
        return FALSE;
    }
    return TRUE;
}
