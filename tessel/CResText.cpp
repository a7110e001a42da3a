// CResText: the text kind and the scrambler pair.
#include "CResText.h"

#include <cstring>
#include <vector>

namespace {

// The scrambler's table: the marker (bytes 0 and 1), two unused bytes, then the 64 key bytes.
const BYTE SCRAMBLE_TABLE[4 + TEXT_SCRAMBLE_KEY_SIZE] = {
    TEXT_SCRAMBLE_MARKER_0, TEXT_SCRAMBLE_MARKER_1, 0x00, 0x00,
    0x6B, 0x81, 0x61, 0xBC, 0x74, 0x67, 0x83, 0xC4,
    0xC0, 0x1E, 0x27, 0x38, 0x97, 0x26, 0xC3, 0x60,
    0xFD, 0xB4, 0x87, 0x60, 0xE4, 0x75, 0x6D, 0x59,
    0x12, 0x02, 0x05, 0x3E, 0xD0, 0x21, 0xFE, 0x76,
    0x58, 0xC1, 0x73, 0x36, 0xFC, 0xB4, 0xFB, 0x9C,
    0x16, 0x2A, 0x6F, 0x8C, 0xB3, 0xF1, 0x79, 0x4B,
    0xFE, 0x6F, 0xE2, 0xDD, 0x6E, 0x5B, 0x98, 0x1F,
    0xAF, 0x3E, 0x80, 0xA3, 0x51, 0xAD, 0x01, 0x4E,
};
const BYTE* const SCRAMBLE_KEY = SCRAMBLE_TABLE + 4;

BOOL HasMarker(const BYTE* pData, DWORD nSize)
{
    return nSize >= 2 && pData[0] == SCRAMBLE_TABLE[0] && pData[1] == SCRAMBLE_TABLE[1];
}

} // namespace

const BYTE* TextScrambleKey()
{
    return SCRAMBLE_KEY;
}

BOOL TextUnscramble(BYTE* pData, DWORD& nSize)
{
    if (pData == nullptr || nSize <= 1 || !HasMarker(pData, nSize)) {
        return FALSE;
    }
    const DWORD nText = nSize - 2;
    // Whole key-sized blocks first, so that the inner loop has a fixed count and no modulo and
    // the compiler can vectorise it (each byte is read two places ahead of where it is written:
    // the forward order is safe), then the last part block.
    DWORD j0 = 0;
    for (; nText - j0 >= TEXT_SCRAMBLE_KEY_SIZE; j0 += TEXT_SCRAMBLE_KEY_SIZE) {
        BYTE* pOut = pData + j0;
        for (DWORD k = 0; k < TEXT_SCRAMBLE_KEY_SIZE; k++) {
            pOut[k] = static_cast<BYTE>(pOut[k + 2] ^ SCRAMBLE_KEY[k]);
        }
    }
    for (DWORD k = 0; j0 + k < nText; k++) {
        pData[j0 + k] = static_cast<BYTE>(pData[j0 + k + 2] ^ SCRAMBLE_KEY[k]);
    }
    nSize = nText;
    return TRUE;
}

BOOL TextScramble(BYTE* pData, DWORD& nSize)
{
    if (pData == nullptr || HasMarker(pData, nSize)) {
        return FALSE;
    }
    // From the end, so that each byte is read before the move overwrites it.
    for (DWORD j = nSize; j > 0; j--) {
        pData[j + 1] = static_cast<BYTE>(pData[j - 1] ^ SCRAMBLE_KEY[(j - 1) % TEXT_SCRAMBLE_KEY_SIZE]);
    }
    pData[0] = SCRAMBLE_TABLE[0];
    pData[1] = SCRAMBLE_TABLE[1];
    nSize += 2;
    return TRUE;
}

CResText::CResText()
    : CResText(0)
{
}

CResText::CResText(DWORD nID)
    : CRes(nID)
    , m_bParsed(FALSE)
{
}

CResText::~CResText() = default;

void* CResText::Demand()
{
    return DemandParsed(
        m_bParsed,
        [this](const BYTE* pData) {
            Parse(pData);
            return TRUE;
        },
        [this]() { m_sText.Empty(); });
}

LONG CResText::Release()
{
    // The last release forgets the parse; m_sText keeps its text.
    return ReleaseParsed(m_bParsed, []() { });
}

CString CResText::GetText()
{
    m_critSect.Lock();
    CString sText = m_sText;
    m_critSect.Unlock();
    return sText;
}

void CResText::Parse(const BYTE* pData)
{
    // The stored bytes are never changed: the text is unscrambled in a copy.
    DWORD nSize = m_nResSizeActual;
    if (nSize > 0x7FFFFFFFu) {
        // Larger than a string can hold; no such text is ever loaded.
        nSize = 0;
    }
    if (HasMarker(pData, nSize)) {
        std::vector<BYTE> aCopy(pData, pData + nSize);
        TextUnscramble(aCopy.data(), nSize);
        m_sText = CString(reinterpret_cast<const char*>(aCopy.data()), static_cast<int>(nSize));
    } else {
        m_sText = CString(reinterpret_cast<const char*>(pData), static_cast<int>(nSize));
    }
    m_bParsed = TRUE;
}
