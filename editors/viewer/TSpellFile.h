// TSpellFile: the 114-byte image of a spell (SPL) header, read by offset.
//
//   0x00  8  signature "SPL V1  "       0x08  4  name (string reference)
//   0x3A  8  spell-book icon name       0x68  2  ability count (signed)
//   0x6A  4  offset of the feature-block table
//   0x70  2  global feature-block count (signed)
// A reset header is 114 zero bytes with the signature over its first 8.
#pragma once

#include "PlTypes.h"
#include "vcl/SysUtils.h"

class TSpellFile {
public:
    static constexpr DWORD SIZE = 114;

    TSpellFile();

    void Reset();
    // Copies 114 bytes from pData; null copies nothing.
    void Assign(const BYTE* pData);

    DWORD GetNameRef() const;
    // The icon name up to its first zero byte, at most 8 characters.
    AnsiString GetIcon() const;
    int GetAbilityCount() const;
    void SetAbilityCount(int nCount);
    DWORD GetFeatureOffset() const;
    int GetGlobalCount() const;
    void SetGlobalCount(int nCount);

    const BYTE* HeaderData() const { return m_aHeader; }

protected:
    BYTE m_aHeader[SIZE];
};
