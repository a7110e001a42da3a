// CResVVC: the resource kind of type 1019 ("VVC"): one visual-effect cell's description.
//
// 492 bytes, little-endian: an 8-byte header (signature and version, not examined) and a 484-byte
// body that CVEFVidCell::SetResource reads field by field (its header lists the offsets). A
// resource of fewer than 492 bytes is refused with one error-log line; a refused demand answers
// null and still needs its Release.
//
// The cell is made by the holder (CResHelper<CResVVC, 1019>::CreateVidCell).
//
// Threads: the parse, and forgetting it at the last release, run under the resource's m_critSect;
// the body is read by the thread that holds a demand.
#pragma once

#include "CRes.h"
#include "CResHelper.h"
#include "PlTypes.h"

class CVEFVidCell;

class CResVVC : public CRes {
public:
    static constexpr WORD RES_TYPE = 1019;
    static constexpr DWORD HEADER_SIZE = 8;
    static constexpr DWORD BODY_SIZE = 484;
    static constexpr DWORD FILE_SIZE = HEADER_SIZE + BODY_SIZE;

    CResVVC();
    ~CResVVC() override;

    // CRes::Demand, then the size test unless parsed and another demand holds it too. The bytes
    // when parsed, else null (balance with Release either way).
    void* Demand();
    // CRes::Release; the last release forgets the parse.
    LONG Release();

    // The 484 body bytes while parsed, else null.
    const BYTE* GetBody() const { return m_bParsed ? m_pBody : nullptr; }

    BOOL m_bParsed;

private:
    BOOL Parse(BYTE* pData);

    const BYTE* m_pBody;
};

// A new cell built from the VVC held (the caller owns it; it is in no area and not in the object
// table), or null: an empty holder, or a refused demand. The names of the body are upper-cased,
// the cell takes the holder's name as its own and its level and flags from the game's CVVCHash,
// and a named palette sets the custom-palette sequence flag. The demand is released before
// returning.
template <>
CVEFVidCell* CResHelper<CResVVC, CResVVC::RES_TYPE>::CreateVidCell();
