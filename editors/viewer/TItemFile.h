// TItemFile: the 114-byte image of an item (ITM) header, read by offset.
//
//   0x00  8  signature "ITM V1  "
//   0x08  4  unidentified name (string reference)    0x0C  4  identified name
//   0x3A  8  inventory icon name                      0x68  2  ability count (unsigned)
//   0x6A  4  offset of the feature-block table
//   0x70  2  global feature-block count (unsigned)
// A reset header is 114 zero bytes with the signature over its first 8.
#pragma once

#include "PlTypes.h"
#include "vcl/SysUtils.h"

class TItemFile {
public:
    static constexpr DWORD SIZE = 114;

    TItemFile();

    void Reset();
    // Copies 114 bytes from pData; null copies nothing.
    void Assign(const BYTE* pData);

    DWORD GetGenericNameRef() const;
    DWORD GetIdentifiedNameRef() const;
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
