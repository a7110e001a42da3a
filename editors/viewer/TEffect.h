// TEffect: one 48-byte feature block of a spell or an item, kept as its raw image.
//
// A new block holds, by offset: 0 u16 0xFFFF; 2 u16 1; 4 u32 0; 8 u32 0; 12 u16 1; 14 u32 0;
// 18 u8 100; 19 u8 0; 20 an empty 8-byte name; 28 u32 0; 32 u32 6; 36, 40, 44 u32 0.
#pragma once

#include "PlTypes.h"

class TEffect {
public:
    static constexpr DWORD SIZE = 48;

    TEffect();

    // Writes the new-block values.
    void SetDefaults();
    // Copies 48 bytes from pData; null copies nothing.
    void Assign(const BYTE* pData);

    const BYTE* Data() const { return m_aData; }

private:
    BYTE m_aData[SIZE];
};
