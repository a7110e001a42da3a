// TItemAbilityFile: the 56-byte image of one item ability, read by offset.
//
//   0x1E  2  feature-block count (unsigned)   0x20  2  first feature block (unsigned)
// New-ability values, by offset: 0 u16 0; 2 u8 1; 3 u8 6; 4 an empty name; 12 u8 1; 14 u16 1;
// 16 to 19 u8 0; 20 u16 0; 22 u8 6; 23 to 25 u8 0; 26 u16 0; 28 u16 1; 30, 32, 34 u16 0;
// 36 u16 1; 38 u32 0; 42 u16 1; 44 u16 34; 46 u16 33; 48 u16 33; 50, 52, 54 u16 0. Byte 13 is not
// set by them (a new object holds zero there).
#pragma once

#include "PlTypes.h"

class TItemAbilityFile {
public:
    static constexpr DWORD SIZE = 56;

    TItemAbilityFile();

    void SetDefaults();
    // Copies 56 bytes from pData; null copies nothing.
    void Assign(const BYTE* pData);

    int GetBlockCount() const;
    void SetBlockCount(int nCount);
    int GetFirstBlock() const;

    const BYTE* AbilityData() const { return m_aAbility; }

protected:
    BYTE m_aAbility[SIZE];
};
