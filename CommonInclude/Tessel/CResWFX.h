// CResWFX: the sound-effect record kind (type 5, "WFX"; the game also uses it for three of its
// own types): an 8-byte header (signature and version, not read), then a 256-byte record. For a
// WFX it holds the playback settings of the sound of the same name; the sound object reads its
// first 16 bytes as four u32 (a value for flag 2, the flags, a value for flag 4, a value for
// flag 8).
//
// A resource of fewer than 8 bytes does not parse; one with fewer than 264 bytes holds a short
// record, whose missing part reads as zeros through GetWFX.
//
// Threads: the kind takes no lock; the sound object demands, copies and releases it on one thread.
#pragma once

#include "CRes.h"
#include "CResHelper.h"
#include "PlTypes.h"

class CResWFX : public CRes {
public:
    static constexpr DWORD HEADER_SIZE = 8;
    static constexpr DWORD RECORD_SIZE = 256;

    CResWFX();
    explicit CResWFX(DWORD nID);
    ~CResWFX() override;

    // CRes::Demand, then (unless parsed and demanded more than once) the parse. The bytes when
    // parsed, else null.
    void* Demand();
    // CRes::Release; the last release clears the parse.
    LONG Release();

    // Copies the record into pDest (RECORD_SIZE bytes), zero-filling what the bytes lack. FALSE
    // (pDest untouched) when not parsed.
    BOOL CopyRecord(BYTE* pDest) const;

    const BYTE* m_pRecord; // the bytes + 8
    BOOL m_bParsed;
    DWORD m_nRecordSize; // bytes of the record present (at most RECORD_SIZE)
};

// The record of the WFX held: a new RECORD_SIZE-byte copy owned by the caller (delete[]), or null
// when the holder is empty or the demand fails. The demand is released before returning.
template <>
BYTE* CResHelper<CResWFX, 5>::GetWFX();
