// CGameSound: an ambient sound (its 212-byte record; the first 32 bytes are its name).
//
// TEMPORARY stand-in (a later issue: ambient sounds): it carries its part of the area record (see
// CGameCarriedObject) and joins the area's back list at (0, 0).
#pragma once

#include "CGameCarriedObject.h"
#include "CResRef.h"

class CGameArea;

class CGameSound : public CGameCarriedObject {
public:
    // From the area, the sub-record and the record's vertex table.
    CGameSound(CGameArea* pArea, const BYTE* pRecord, const BYTE* pVertices, DWORD nVertices);
    ~CGameSound() override;

    static const SCarriedListField LIST_FIELDS[];
    static constexpr INT LIST_COUNT = 0;

    // The record's flag (offset 0x90) of a sound switched on.
    static constexpr DWORD FLAG_ON = 0x01;

    // TEMPORARY (the periphery-I issue): the least switch of the object messages, over the
    // carried record's flags word; the sound of that issue also stops what it plays.
    void SetOn(BOOL bOn);
    BOOL IsOn() const;
};
