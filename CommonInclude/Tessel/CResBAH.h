// CResBAH: the sprite-header resource kind (type 1100, "BAH"): the header tables of a sprite cell
// (frames, sequences, frame lookup) without pixels or palette. Its layout is the sprite cell's
// (CResCell.h) with the signature "BAH ". It always keeps its own copies of the tables: they
// survive releases and are freed by the destructor; a table whose count did not change keeps its
// buffer but is filled again on every parse. Bad data fails the parse (Demand answers null, one
// line in the error log).
//
// Threads: parsing, and forgetting at the last release, run under the object's m_critSect.
#pragma once

#include "CResCell.h"

class CResBAH : public CRes {
public:
    CResBAH();
    explicit CResBAH(DWORD nID);
    // Frees the table copies (under the lock; assertion "!m_bParsing").
    ~CResBAH() override;

    // CRes::Demand, then the parse unless parsed and another demand holds it too. The bytes when
    // parsed, else null (balance with Release either way).
    void* Demand();
    // CRes::Release; the last release clears m_bParsed and m_pBamHeader (the copies stay).
    LONG Release();

    // As CResCell::GetFrame.
    const BAMFRAMEENTRY* GetFrame(WORD nSequence, WORD nFrame, BOOL bDouble = FALSE);

    const BAMHEADER* GetBamHeader() const { return m_pBamHeaderCopy; }
    const BAMSEQUENCE* GetSequences() const { return m_pSequences; }

    // ---- fields ------------------------------------------------------------------------------
    BOOL m_bParsed;
    const BYTE* m_pBamHeader; // the bytes while parsed
    BAMHEADER* m_pBamHeaderCopy;
    BAMFRAMEENTRY* m_pFrames;
    BAMSEQUENCE* m_pSequences;
    WORD* m_pFrameList;
    WORD m_nFrameListEntries;
    BAMFRAMEENTRY m_frameDoubled;
    BOOL m_bParsing;

protected:
    // Parses m_pData as it stands, under the lock (for code that places the bytes itself).
    BOOL ParseLoaded();

private:
    // Forgets the pointers a parse set.
    void ForgetParse();
    BOOL Parse(const BYTE* pData);
    CResCell::STables Tables() const;
    void SetTables(const CResCell::STables& tables);
};
