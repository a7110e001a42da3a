// Demands any bytes as a sound-effect record (WFX) the way the sound object does: the kind's own
// Demand on bytes the manager holds, CopyRecord into a destination of exactly one record, and the
// holder's GetWFX copy. What must hold:
//   - the bytes parse exactly when they hold the 8-byte header; the record then starts after it
//     and holds min(size - 8, 256) bytes;
//   - CopyRecord writes the record's bytes and zeros up to 256 bytes, nothing past the
//     destination (AddressSanitizer), and leaves the destination untouched when not parsed;
//   - a second demand while held answers the same bytes; the last release forgets the parse;
//   - GetWFX answers a copy equal to CopyRecord's exactly when the bytes parse, and gives its
//     demand back.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds written by the
// data-set writer: a whole record, one with its four fields set, a short one, a bare header.
#include "CResHelper.h"
#include "CResWFX.h"
#include "CWfxWriter.h"
#include "FuzzSeeds.h"
#include "FuzzTessel.h"
#include "stream/CWriteStream.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr BYTE UNTOUCHED = 0xA7;

std::vector<BYTE> Bytes(const CWriteStream& out, size_t nKeep)
{
    const size_t n = out.Size() < nKeep ? out.Size() : nKeep;
    return std::vector<BYTE>(out.Data(), out.Data() + n);
}

void AddSeeds(const std::string& sCorpus)
{
    std::string sError;
    CWriteStream fields;
    CWfxWriter::Write(7, 0xF, 300, 0xFFFFFFFF, fields, sError);
    WriteFuzzSeed(sCorpus, "seed-wfx-fields", Bytes(fields, fields.Size()));
    WriteFuzzSeed(sCorpus, "seed-wfx-short", Bytes(fields, 8 + 12));
    WriteFuzzSeed(sCorpus, "seed-wfx-header", Bytes(fields, 8));
    WriteFuzzSeed(sCorpus, "seed-wfx-cut-header", Bytes(fields, 7));
    std::vector<BYTE> aRecord(CWfxWriter::RECORD_SIZE);
    for (size_t i = 0; i < aRecord.size(); i++) {
        aRecord[i] = static_cast<BYTE>(255 - i);
    }
    CWriteStream whole;
    CWfxWriter::WriteRecord(aRecord.data(), static_cast<DWORD>(aRecord.size()), whole, sError);
    std::vector<BYTE> aLong = Bytes(whole, whole.Size());
    WriteFuzzSeed(sCorpus, "seed-wfx-record", aLong);
    aLong.insert(aLong.end(), 40, 0x5A); // bytes past the record are not part of it
    WriteFuzzSeed(sCorpus, "seed-wfx-trailing", aLong);
}

// The record a parse of the bytes gives: what follows the header, zero-filled to 256 bytes.
std::vector<BYTE> ExpectedRecord(const BYTE* pData, size_t nSize)
{
    std::vector<BYTE> aRecord(CResWFX::RECORD_SIZE, 0);
    for (size_t i = 0; i < aRecord.size() && CResWFX::HEADER_SIZE + i < nSize; i++) {
        aRecord[i] = pData[CResWFX::HEADER_SIZE + i];
    }
    return aRecord;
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
    if (nSize > 0x10000) {
        return 0;
    }
    const BOOL bHeader = nSize >= CResWFX::HEADER_SIZE;
    const std::vector<BYTE> aExpected = ExpectedRecord(pData, nSize);
    std::unique_ptr<BYTE[]> pDest(new BYTE[CResWFX::RECORD_SIZE]);
    {
        CPlaced<CResWFX> wfx(pData, nSize);
        wfx.MarkLoaded();
        BYTE* pBytes = static_cast<BYTE*>(wfx.Demand());
        Check((pBytes != nullptr) == bHeader && wfx.m_bParsed == bHeader);
        memset(pDest.get(), UNTOUCHED, CResWFX::RECORD_SIZE);
        const BOOL bCopied = wfx.CopyRecord(pDest.get());
        Check(bCopied == bHeader);
        if (bHeader) {
            Check(pBytes == wfx.m_pData && wfx.m_pRecord == pBytes + CResWFX::HEADER_SIZE);
            const size_t nPresent = nSize - CResWFX::HEADER_SIZE;
            Check(wfx.m_nRecordSize == (nPresent < CResWFX::RECORD_SIZE ? nPresent : CResWFX::RECORD_SIZE));
            Check(memcmp(pDest.get(), aExpected.data(), CResWFX::RECORD_SIZE) == 0);
            // A second demand while held: the same bytes, the parse kept.
            Check(wfx.Demand() == pBytes && wfx.m_bParsed);
            wfx.Release();
            Check(wfx.m_bParsed);
        } else {
            for (DWORD i = 0; i < CResWFX::RECORD_SIZE; i++) {
                Check(pDest[i] == UNTOUCHED);
            }
        }
        Check(!wfx.CopyRecord(nullptr));
        wfx.Release();
        Check(wfx.GetDemands() == 0 && !wfx.m_bParsed && wfx.m_pRecord == nullptr);
        Check(!wfx.CopyRecord(pDest.get()));

        // The holder's copy.
        CResHelper<CResWFX, 5> holder;
        holder.m_pRes = &wfx;
        std::unique_ptr<BYTE[]> pCopy(holder.GetWFX());
        holder.m_pRes = nullptr;
        Check((pCopy != nullptr) == bHeader);
        Check(pCopy == nullptr || memcmp(pCopy.get(), aExpected.data(), CResWFX::RECORD_SIZE) == 0);
        Check(wfx.GetDemands() == 0 && !wfx.m_bParsed);
    }
    return 0;
}
