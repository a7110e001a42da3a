// CCreatureFileMemorizedSpellLevel: the memorisation record of one spell level of a creature file, 16 bytes
// as in the file.
//
// Layout (little-endian): 0 u16 level; 2 and 4 u16 held unchanged; 6 u16 type; 8 u32 index of the slot's
// first memorised spell; 12 u32 their count.
#pragma once

#include <cstring>

#include "PlTypes.h"
#include "stream/ByteOrder.h"
#include "vcl/SysUtils.h"

struct CCreatureFileMemorizedSpellLevel {
    static constexpr DWORD SIZE = 16;

    BYTE aData[SIZE] = {};

    WORD GetLevel() const { return ReadUint16LE(aData + 0); }
    void SetLevel(WORD nLevel) { WriteUint16LE(aData + 0, nLevel); }
    WORD GetType() const { return ReadUint16LE(aData + 6); }
    void SetType(WORD nType) { WriteUint16LE(aData + 6, nType); }
    DWORD GetFirst() const { return ReadUint32LE(aData + 8); }
    DWORD GetCount() const { return ReadUint32LE(aData + 12); }
    void SetCount(DWORD nCount) { WriteUint32LE(aData + 12, nCount); }
};
