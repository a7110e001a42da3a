/*
 * Builds both files of the pair as byte vectors, field by field through Append32, so no struct
 * layout or padding gets into them. MakeHeaderOfN and MakeTextFile agree on block offsets and can
 * be used together; Patch32 then alters single fields to make damaged files.
 */
#include "COverrideHeaderFixture.h"

#include <cstring>

namespace {

void Append32(std::vector<BYTE>& a, DWORD v)
{
    for (int i = 0; i < 4; i++) {
        a.push_back(static_cast<BYTE>(v >> (8 * i)));
    }
}

} // namespace

std::vector<BYTE> COverrideHeaderFixture::MakeHeader(
    const std::vector<SEntry>& aEntries, DWORD nField4, DWORD nCount, const char* pszSignature)
{
    // Exactly four bytes are read, so a replacement signature must have at least that many.
    std::vector<BYTE> a(pszSignature, pszSignature + 4);
    Append32(a, nField4);
    Append32(a, 0);
    Append32(a, nCount == NONE ? static_cast<DWORD>(aEntries.size()) : nCount);
    Append32(a, 0);
    for (const SEntry& e : aEntries) {
        Append32(a, e.nStrRef);
        Append32(a, e.nFlags);
        BYTE aSound[8] = {};
        // A name of eight characters fills the field with no terminator; longer ones are cut and
        // shorter ones padded with zeros.
        memcpy(aSound, e.sSound.data(), e.sSound.size() < 8 ? e.sSound.size() : 8);
        a.insert(a.end(), aSound, aSound + 8);
        Append32(a, e.nVolumeVariance);
        Append32(a, e.nPitchVariance);
        Append32(a, e.nTextOffset);
    }
    return a;
}

std::vector<BYTE> COverrideHeaderFixture::MakeHeaderOfN(DWORD n)
{
    std::vector<SEntry> aEntries;
    for (DWORD i = 0; i < n; i++) {
        // The 4 skips the free-list head of the text file: entry 2 points to 4 + 2 × 524 = 1052.
        aEntries.push_back({ 3000000 + i, 1, "", 0, 0, 4 + BLOCK_SIZE * i });
    }
    return MakeHeader(aEntries);
}

void COverrideHeaderFixture::AppendBlock(
    std::vector<BYTE>& aFile, DWORD nPrevious, const std::string& sText, DWORD nNext)
{
    Append32(aFile, 0);
    Append32(aFile, nPrevious);
    BYTE aText[BLOCK_TEXT] = {};
    // Text of 512 bytes or more fills the block and leaves no zero after it.
    memcpy(aText, sText.data(), sText.size() < BLOCK_TEXT ? sText.size() : BLOCK_TEXT);
    aFile.insert(aFile.end(), aText, aText + BLOCK_TEXT);
    Append32(aFile, nNext);
}

std::vector<BYTE> COverrideHeaderFixture::MakeTextFile(
    const std::vector<std::string>& aTexts, DWORD nFreeHead)
{
    std::vector<BYTE> a;
    Append32(a, nFreeHead);
    for (const std::string& s : aTexts) {
        AppendBlock(a, NONE, s, NONE);
    }
    return a;
}

void COverrideHeaderFixture::Patch32(std::vector<BYTE>& aFile, DWORD nOffset, DWORD nValue)
{
    // Widened before the addition so that, with a 64-bit size_t, a large offset does not wrap. A
    // 6-byte file patched at offset 4 grows to 8.
    if (aFile.size() < static_cast<size_t>(nOffset) + 4) {
        aFile.resize(static_cast<size_t>(nOffset) + 4, 0);
    }
    for (int i = 0; i < 4; i++) {
        aFile[nOffset + i] = static_cast<BYTE>(nValue >> (8 * i));
    }
}
