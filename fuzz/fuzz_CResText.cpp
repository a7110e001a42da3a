// Demands any bytes as a text resource (the rule tables', identifier lists' and scripts' kind) and
// runs the scrambler pair on them. What must hold:
//   - TextUnscramble on an exactly sized copy: refused, nothing changed, without the 2-byte
//     marker; otherwise the text is byte j + 2 exclusive-or key byte j mod 64 and two bytes
//     shorter;
//   - TextScramble then TextUnscramble give back any text that does not start with the marker
//     (room for two more bytes given, nothing written past it); one that starts with it is
//     refused unchanged;
//   - the kind's Demand decodes the bytes into m_sText exactly as above (zero bytes kept), leaves
//     the stored bytes as they were, and GetText answers the same text; a second demand while
//     held keeps it; the last release clears the parse and keeps the text;
//   - nothing reads or writes outside the exactly sized buffers (AddressSanitizer).
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds built by the test
// fixture's scrambler: scrambled tables of one and of several key lengths, a plain table, the
// bare marker, a text with zero bytes.
#include "CResText.h"
#include "CScrambledTextFixture.h"
#include "FuzzSeeds.h"
#include "FuzzTessel.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

BOOL HasMarker(const BYTE* pData, size_t nSize)
{
    return nSize >= 2 && pData[0] == TEXT_SCRAMBLE_MARKER_0 && pData[1] == TEXT_SCRAMBLE_MARKER_1;
}

// The text the bytes hold, decoded the plain way.
std::vector<BYTE> NaiveText(const BYTE* pData, size_t nSize)
{
    if (!HasMarker(pData, nSize)) {
        return std::vector<BYTE>(pData, pData + nSize);
    }
    const BYTE* pKey = TextScrambleKey();
    std::vector<BYTE> aText(nSize - 2);
    for (size_t j = 0; j < aText.size(); j++) {
        aText[j] = static_cast<BYTE>(pData[j + 2] ^ pKey[j % TEXT_SCRAMBLE_KEY_SIZE]);
    }
    return aText;
}

bool Equal(const BYTE* pData, size_t nSize, const std::vector<BYTE>& a)
{
    return nSize == a.size() && (nSize == 0 || memcmp(pData, a.data(), nSize) == 0);
}

bool Equal(const CString& s, const std::vector<BYTE>& a)
{
    return Equal(reinterpret_cast<const BYTE*>(static_cast<LPCSTR>(s)), static_cast<size_t>(s.GetLength()), a);
}

void AddSeeds(const std::string& sCorpus)
{
    const BYTE* pKey = TextScrambleKey();
    const std::string sTable = "2DA V1.0\n0\n        VALUE\nFIRST   1\nSECOND  -2\n";
    std::string sLong;
    for (int i = 0; i < 6; i++) {
        sLong += sTable;
    }
    const std::vector<BYTE> aShort = CScrambledTextFixture::Scramble(sTable, pKey);
    WriteFuzzSeed(sCorpus, "seed-text-scrambled", aShort);
    WriteFuzzSeed(sCorpus, "seed-text-scrambled-long", CScrambledTextFixture::Scramble(sLong, pKey));
    WriteFuzzSeed(sCorpus, "seed-text-other-marker", CScrambledTextFixture::Scramble(sTable, 0xFF, 0xFE, pKey));
    WriteFuzzSeed(sCorpus, "seed-text-plain", std::vector<BYTE>(sTable.begin(), sTable.end()));
    WriteFuzzSeed(sCorpus, "seed-text-marker-only", CScrambledTextFixture::Scramble("", pKey));
    const std::string sZeros("IDS\0V1.0\n0 NONE\n", 16);
    WriteFuzzSeed(sCorpus, "seed-text-zeros", CScrambledTextFixture::Scramble(sZeros, pKey));
}

void FuzzScrambler(const BYTE* pData, size_t nSize, const std::vector<BYTE>& aText)
{
    // Unscramble in place on an exact copy.
    std::unique_ptr<BYTE[]> pCopy(new BYTE[nSize == 0 ? 1 : nSize]);
    if (nSize > 0) {
        memcpy(pCopy.get(), pData, nSize);
    }
    DWORD n = static_cast<DWORD>(nSize);
    const BOOL bUnscrambled = TextUnscramble(pCopy.get(), n);
    Check(bUnscrambled == HasMarker(pData, nSize));
    if (bUnscrambled) {
        Check(Equal(pCopy.get(), n, aText));
    } else {
        Check(n == nSize && (nSize == 0 || memcmp(pCopy.get(), pData, nSize) == 0));
    }

    // Scramble the input as a text (two bytes of room), then unscramble it again.
    std::unique_ptr<BYTE[]> pRoom(new BYTE[nSize + 2]);
    if (nSize > 0) {
        memcpy(pRoom.get(), pData, nSize);
    }
    n = static_cast<DWORD>(nSize);
    const BOOL bScrambled = TextScramble(pRoom.get(), n);
    Check(bScrambled == !HasMarker(pData, nSize));
    if (!bScrambled) {
        Check(n == nSize && memcmp(pRoom.get(), pData, nSize) == 0);
        return;
    }
    Check(n == nSize + 2 && HasMarker(pRoom.get(), n));
    Check(TextUnscramble(pRoom.get(), n) && Equal(pRoom.get(), n, std::vector<BYTE>(pData, pData + nSize)));
}

void FuzzKind(const BYTE* pData, size_t nSize, const std::vector<BYTE>& aText)
{
    CPlaced<CResText> text(pData, nSize);
    text.MarkLoaded();
    BYTE* pBytes = static_cast<BYTE*>(text.Demand());
    Check(pBytes == text.m_pData && pBytes != nullptr && text.m_bParsed);
    Check(Equal(text.m_sText, aText) && Equal(text.GetText(), aText));
    // The stored bytes stay as read.
    Check(nSize == 0 || memcmp(pBytes, pData, nSize) == 0);
    Check(text.Demand() == pBytes && text.m_bParsed && Equal(text.m_sText, aText));
    text.Release();
    Check(text.m_bParsed);
    text.Release();
    Check(text.GetDemands() == 0 && !text.m_bParsed && Equal(text.m_sText, aText));
    // Demanded again after the last release: parsed again from the same bytes.
    Check(text.Demand() == pBytes && text.m_bParsed && Equal(text.GetText(), aText));
    text.Release();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    new CFuzzTessel();
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > 0x40000) {
        return 0;
    }
    const std::vector<BYTE> aText = NaiveText(pData, nSize);
    FuzzScrambler(pData, nSize, aText);
    FuzzKind(pData, nSize, aText);
    return 0;
}
