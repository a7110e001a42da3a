// TSpellAbilityFile: the 40-byte image of one spell ability, read by offset.
//
//   0x10  2  level (signed; the sort key)
//   0x1E  2  feature-block count (signed)   0x20  2  first feature block (signed)
// New-ability values, by offset: 0 u16 1; 2 u16 2; 4 an empty name; 12 u8 1; 14 u16 1; 16 u16 1;
// 18, 20 u16 0; 22 u16 6; 24, 26 u16 0; 28 u16 1; 34, 36, 38 u16 1. Bytes 13 and 30 to 33 are
// not set by them (a new object holds zeros there).
#pragma once

#include "PlTypes.h"

class TSpellAbilityFile {
public:
    static constexpr DWORD SIZE = 40;

    TSpellAbilityFile();

    void SetDefaults();
    // Copies 40 bytes from pData; null copies nothing.
    void Assign(const BYTE* pData);

    int GetLevel() const;
    int GetBlockCount() const;
    void SetBlockCount(int nCount);
    int GetFirstBlock() const;

    const BYTE* AbilityData() const { return m_aAbility; }

protected:
    BYTE m_aAbility[SIZE];
};
