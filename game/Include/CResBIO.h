// CResBIO: the resource kind of type 1022 ("BIO"): a character's biography as plain text in the
// code page of the game's texts, with no header. The text runs to the first zero byte or to the
// end of the data, whichever comes first.
//
// Any data is accepted, one byte included; an empty or missing resource gives a null demand.
//
// Threads: the parse, and forgetting it at the last release, run under the resource's m_critSect;
// GetText is read by the thread that holds a demand.
#pragma once

#include "CRes.h"
#include "PlTypes.h"
#include "afx/CString.h"

class CResBIO : public CRes {
public:
    static constexpr WORD RES_TYPE = 1022;

    CResBIO();
    ~CResBIO() override;

    // CRes::Demand, then the parse unless parsed and another demand holds it too. The bytes when
    // parsed, else null (balance with Release either way).
    void* Demand();
    // CRes::Release; the last release forgets the parse.
    LONG Release();
    // Accepts any data; null data answers the parsed flag and changes nothing.
    BOOL Parse(BYTE* pData);
    // Parses the bytes already placed, under the lock.
    BOOL ParseLoaded();

    // The text: the bytes up to the first zero byte or the end of the data; empty while not
    // parsed.
    CString GetText() const;

    BOOL m_bParsed;
    LONG m_nParses;

private:
    const BYTE* m_pText;
    DWORD m_nSize;
};
