// CResArea: the resource kind of type 1010 ("ARE"): an area record (its format belongs to the area code).
//
// It keeps only its parsed flag. A demand is accepted when the first 8 bytes are "AREAV1.0"
// (exact bytes, so case matters); fewer than 8 bytes are refused with one
// error-log line, another signature silently. A refused demand answers null and still needs its
// Release.
//
// Threads: the parse, and forgetting it at the last release, run under the resource's m_critSect.
#pragma once

#include "CRes.h"
#include "PlTypes.h"

class CResArea : public CRes {
public:
    static constexpr WORD RES_TYPE = 1010;
    // The smallest data accepted.
    static constexpr DWORD MIN_SIZE = 8;

    CResArea();
    ~CResArea() override;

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
