// CGameStatic: a static animation (its 76-byte record).
//
// TEMPORARY stand-in (a later issue: static animations): it carries its part of the area record (see
// CGameCarriedObject) and joins the area's front list at (0, 0).
#pragma once

#include "CGameCarriedObject.h"
#include "CResRef.h"

class CGameArea;

class CGameStatic : public CGameCarriedObject {
public:
    // From the area, the sub-record and the record's vertex table.
    CGameStatic(CGameArea* pArea, const BYTE* pRecord, const BYTE* pVertices, DWORD nVertices);
    ~CGameStatic() override;

    static const SCarriedListField LIST_FIELDS[];
    static constexpr INT LIST_COUNT = 0;

    // Flags of the record (offset 0x34) that the object messages change.
    static constexpr DWORD FLAG_SHOWN = 0x0001;
    static constexpr DWORD FLAG_FROZEN = 0x0008;
    static constexpr DWORD FLAG_PALETTE = 0x0400;

    // TEMPORARY (the periphery-I issue): the least setters of the object messages, over the
    // carried record: the flags word (0x34), the sequence WORD (0x30) with the frame WORD after
    // it, and the palette name (0x40). The static of that issue also switches its cell's sequence
    // and loads the palette.
    DWORD GetFlags() const;
    void SetFlags(DWORD dwFlags);
    // The record's sequence and the WORD after it.
    WORD GetSequence() const;
    WORD GetFrame() const;
    // The record holds the sequence and frame 0.
    void SetSequence(SHORT nSequence);
    CResRef GetPalette() const;
    // An empty name clears FLAG_PALETTE and keeps the record's name; any other name sets the flag
    // and becomes the record's palette name.
    void SetPalette(const CResRef& palette);
};
