// CResStore: the resource kind of type 1014 ("STO"): a store (read by CStore; "STOO" marks the temporary copy of a store in play).
//
// It keeps only its parsed flag. A demand is accepted when the first 8 bytes are "STORV1.0", "STOOV1.0"
// (exact bytes, so case matters); fewer than 156 bytes (the header) are refused with one
// error-log line, another signature silently. A refused demand answers null and still needs its
// Release.
//
// Threads: the parse, and forgetting it at the last release, run under the resource's m_critSect.
#pragma once

#include "CRes.h"
#include "PlTypes.h"

class CResStore : public CRes {
public:
    static constexpr WORD RES_TYPE = 1014;
    // The smallest data accepted.
    static constexpr DWORD MIN_SIZE = 156;

    CResStore();
    ~CResStore() override;

    // CRes::Demand, then the parse unless parsed and another demand holds it too. The bytes when
    // parsed, else null (balance with Release either way).
    void* Demand();
    // CRes::Release; the last release forgets the parse.
    LONG Release();
    // The signature test on pData; null data answers the parsed flag and changes nothing.
    BOOL Parse(BYTE* pData);
    // Parses the bytes already placed, under the lock (for code that places the bytes itself).
    BOOL ParseLoaded();

    BOOL m_bParsed;
    // Parses run (for tests: a second demand does not parse again).
    LONG m_nParses;
};
