// Parses any bytes as a sprite cell (BAM, its compressed variant BAMC) or a sprite header (BAH)
// and asks every question of the kind. The first input byte chooses: bit 0 the header kind, bit
// 1 the cell's copy mode (copies kept across releases) or not; the rest is the resource. What
// must hold:
//   - a parse that fails leaves no frame to find; one that succeeds has its tables and palette
//     inside the bytes;
//   - every frame GetFrame finds is one of the copied entries, and its doubled entry has twice
//     its size with the same data word;
//   - GetFrameData answers pixels only when they lie inside the bytes (a plain frame's width x
//     height, an encoded frame's whole stream), and the doubled frame equals a naive decode
//     (decode to w x h, then double every pixel) byte for byte;
//   - nothing reads outside the exactly sized copy of the input or writes outside the buffer
//     (AddressSanitizer).
// Inputs that stop the program on purpose are skipped: a compressed variant the decoder refuses
// (CRes::Demand asserts), and in copy mode a table offset not below the size (the kept
// assertion on the game's own files). Any other abort is a finding.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds built by the
// data-set writer: a cell with plain and encoded frames, its BAMC, its BAH, 256 sequences.
#include "FuzzTessel.h"
#include "CBamWriter.h"
#include "CResBAH.h"
#include "CResCell.h"
#include "CResCompressed.h"
#include "CTessel.h"
#include "CVideo.h"
#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

std::vector<BYTE> NaiveDoubled(const BYTE* pSrc, DWORD nAvail, BOOL bPlain, BYTE nIndex, DWORD w, DWORD h)
{
    std::vector<BYTE> aPixels(static_cast<size_t>(w) * h, nIndex);
    if (bPlain) {
        if (!aPixels.empty()) { // an empty frame has no storage to copy into
            memcpy(aPixels.data(), pSrc, aPixels.size());
        }
    } else {
        size_t p = 0;
        for (DWORD i = 0; i < nAvail && p < aPixels.size(); i++) {
            if (pSrc[i] == nIndex) {
                if (i + 1 >= nAvail) {
                    break;
                }
                p += pSrc[++i] + 1u;
            } else {
                aPixels[p++] = pSrc[i];
            }
        }
    }
    std::vector<BYTE> aOut(4 * aPixels.size());
    for (size_t y = 0; y < 2 * h; y++) {
        for (size_t x = 0; x < 2 * w; x++) {
            aOut[y * 2 * w + x] = aPixels[(y / 2) * w + x / 2];
        }
    }
    return aOut;
}

void CheckTables(
    const BAMHEADER* pHeader, const BAMFRAMEENTRY* pFrames, const BAMSEQUENCE* pSequences, DWORD nSize)
{
    Check(pHeader != nullptr && pFrames != nullptr && pSequences != nullptr);
    const ULONGLONG nSequences = pHeader->nSequences == 0 ? 256 : pHeader->nSequences;
    Check(pHeader->nTableOffset + 12ull * pHeader->nFrames + 4 * nSequences <= nSize);
}

void FuzzCell(const BYTE* pData, size_t nSize, BOOL bCopy)
{
    CPlaced<CResCell> cell(pData, nSize);
    cell.m_bCopyTables = bCopy;
    const BOOL bParsed = cell.Parse();
    Check(bParsed == cell.m_bParsed);
    if (!bParsed) {
        Check(cell.GetFrame(0, 0) == nullptr && cell.GetPalette() == nullptr);
        Check(cell.GetFrameData(nullptr, FALSE) == nullptr);
        return;
    }
    CheckTables(cell.GetBamHeader(), cell.m_pFrames, cell.m_pSequences, static_cast<DWORD>(nSize));
    Check(reinterpret_cast<const BYTE*>(cell.GetPalette()) + 1024 <= cell.m_pData + nSize);
    CVideo& video = g_pTessel->cVideo;
    const DWORD nSequences = cell.GetSequenceCount();
    int nAsked = 0;
    for (DWORD s = 0; s <= nSequences && nAsked < 64; s++) {
        const WORD nFrames = s < nSequences ? cell.m_pSequences[s].nFrames : 1;
        for (DWORD f = 0; f <= nFrames && f < 8; f++, nAsked++) {
            const BAMFRAMEENTRY* pFrame = cell.GetFrame(static_cast<WORD>(s), static_cast<WORD>(f));
            if (pFrame == nullptr) {
                Check(cell.GetFrame(static_cast<WORD>(s), static_cast<WORD>(f), TRUE) == nullptr);
                continue;
            }
            Check(s < nSequences);
            Check(pFrame >= cell.m_pFrames && pFrame < cell.m_pFrames + cell.GetFrameCount());
            const BOOL bPlain = (pFrame->nOffset & 0x80000000u) != 0;
            Check(cell.IsFrameCompressed(pFrame, FALSE) == !bPlain);
            const DWORD nOffset = pFrame->nOffset & 0x7FFFFFFF;
            const BYTE* pPixels = cell.GetFrameData(pFrame, FALSE);
            const ULONGLONG nCount = static_cast<ULONGLONG>(pFrame->nWidth) * pFrame->nHeight;
            if (pPixels != nullptr) {
                Check(pPixels == cell.m_pData + nOffset);
                Check(bPlain ? nOffset + nCount <= nSize
                             : CResCell::RleCovers(pPixels, static_cast<DWORD>(nSize - nOffset), nCount,
                                 cell.GetCompressedColor()));
            }
            const BAMFRAMEENTRY* pDouble = cell.GetFrame(static_cast<WORD>(s), static_cast<WORD>(f), TRUE);
            Check(pDouble == &cell.m_frameDoubled && pDouble->nOffset == pFrame->nOffset);
            Check(pDouble->nWidth == static_cast<WORD>(2 * pFrame->nWidth));
            Check(!cell.IsFrameCompressed(pDouble, TRUE));
            if (nCount > 0x10000 || pFrame->nWidth >= 0x8000 || pFrame->nHeight >= 0x8000) {
                continue; // small pictures whose doubled size does not wrap in 16 bits
            }
            const BYTE* pOut = cell.GetFrameData(pDouble, TRUE);
            Check((pOut != nullptr) == (pPixels != nullptr));
            if (pOut == nullptr) {
                continue;
            }
            Check(pOut == video.m_doubleSizeData && video.m_nDoubleSizeDataSize >= 4 * nCount);
            const std::vector<BYTE> aNaive = NaiveDoubled(pPixels, static_cast<DWORD>(nSize - nOffset),
                bPlain, cell.GetCompressedColor(), pFrame->nWidth, pFrame->nHeight);
            Check(aNaive.empty() || memcmp(pOut, aNaive.data(), aNaive.size()) == 0);
        }
    }
    video.FreeDoubleSizeData();
}

void FuzzHeader(const BYTE* pData, size_t nSize)
{
    CPlaced<CResBAH> bah(pData, nSize);
    const BOOL bParsed = bah.Parse();
    Check(bParsed == bah.m_bParsed);
    if (!bParsed) {
        Check(bah.GetFrame(0, 0) == nullptr);
        return;
    }
    CheckTables(bah.GetBamHeader(), bah.m_pFrames, bah.m_pSequences, static_cast<DWORD>(nSize));
    for (DWORD s = 0; s < 16; s++) {
        for (DWORD f = 0; f < 4; f++) {
            const BAMFRAMEENTRY* pFrame = bah.GetFrame(static_cast<WORD>(s), static_cast<WORD>(f));
            if (pFrame != nullptr) {
                Check(pFrame >= bah.m_pFrames && pFrame < bah.m_pFrames + bah.GetBamHeader()->nFrames);
                Check(bah.GetFrame(static_cast<WORD>(s), static_cast<WORD>(f), TRUE) == &bah.m_frameDoubled);
            }
        }
    }
}

void AddSeed(const std::string& sCorpus, const char* szName, BYTE nMode, const CWriteStream& out)
{
    const std::string sPath = sCorpus + "/" + szName;
    struct stat st;
    if (!out.Good() || stat(sPath.c_str(), &st) == 0) {
        return;
    }
    FILE* pFile = fopen(sPath.c_str(), "wb");
    if (pFile != nullptr) {
        fwrite(&nMode, 1, 1, pFile);
        fwrite(out.Data(), 1, out.Size(), pFile);
        fclose(pFile);
    }
}

void AddSeeds(const std::string& sCorpus)
{
    std::string sError;
    const BYTE aPixels[24]
        = { 1, 2, 3, 15, 15, 15, 15, 4, 5, 6, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 7, 8 };
    for (int nKind = 0; nKind < 2; nKind++) {
        CBamWriter writer;
        writer.SetHeaderOnly(nKind == 1);
        writer.SetCompressedIndex(15);
        DWORD n;
        writer.AddPlainFrame(4, 2, 1, 2, aPixels, &n, sError);
        writer.AddRleFrame(8, 3, 3, -1, aPixels, &n, sError);
        writer.AddPlainFrame(1, 1, 0, 0, aPixels, &n, sError);
        writer.AddSequence({ 0, 1 }, sError);
        writer.AddSequence({ 2, CBamWriter::NO_FRAME }, sError);
        CWriteStream out;
        writer.Write(out, sError);
        AddSeed(sCorpus, nKind == 1 ? "seed-bah" : "seed-bam", static_cast<BYTE>(nKind == 1 ? 1 : 2), out);
        if (nKind == 0) {
            AddSeed(sCorpus, "seed-bam-nocopy", 0, out);
            CWriteStream packed;
            writer.WriteCompressed(packed, sError);
            AddSeed(sCorpus, "seed-bamc", 2, packed);
        }
    }
    CBamWriter many;
    DWORD n;
    many.AddPlainFrame(1, 1, 0, 0, aPixels, &n, sError);
    for (int i = 0; i < 256; i++) {
        many.AddSequence({ 0 }, sError);
    }
    CWriteStream out;
    many.Write(out, sError);
    AddSeed(sCorpus, "seed-bam-256", 2, out);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    new CFuzzTessel();
    for (int i = 1; i < *pArgc; i++) {
        const char* szArg = (*pArgv)[i];
        if (szArg[0] == '-') {
            continue;
        }
        struct stat st;
        if (stat(szArg, &st) == 0 && S_ISDIR(st.st_mode)) {
            AddSeeds(szArg);
        }
        break;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pInput, size_t nInput)
{
    if (nInput < 1 || nInput > 0x10000) {
        return 0;
    }
    const BYTE nMode = pInput[0];
    const BYTE* pData = pInput + 1;
    size_t nSize = nInput - 1;
    const BOOL bHeader = (nMode & 1) != 0;
    const BOOL bCopy = bHeader || (nMode & 2) != 0;

    // The compressed variant, inflated as the first demand does; a refused one stops the program.
    BYTE* pInflated = nullptr;
    DWORD nInflated = 0;
    const ResInflateResult nResult
        = InflateResData(pData, static_cast<DWORD>(nSize), !bHeader, &pInflated, &nInflated);
    std::unique_ptr<BYTE[]> pOwned(pInflated);
    if (nResult != RESINFLATE_PLAIN && nResult != RESINFLATE_INFLATED) {
        return 0;
    }
    if (nResult == RESINFLATE_INFLATED) {
        if (nInflated > 0x100000) {
            return 0;
        }
        pData = pInflated;
        nSize = nInflated;
    }
    // The kept assertion on the game's own files.
    if (bCopy && nSize >= 24 && memcmp(pData, bHeader ? "BAH V1  " : "BAM V1  ", 8) == 0
        && !(ReadUint32LE(pData + 12) < nSize)) {
        return 0;
    }
    if (bHeader) {
        FuzzHeader(pData, nSize);
    } else {
        FuzzCell(pData, nSize, bCopy);
    }
    return 0;
}
