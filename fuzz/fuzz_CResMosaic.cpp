// Parses any bytes as a mosaic (MOS, or its compressed variant MOSC) and asks every question of
// the kind. What must hold:
//   - a parse that fails answers no block, palette or size; one that succeeds has its palettes
//     and block offsets inside the bytes;
//   - every block has a width and height between 0 and the block size, and its pixels, when
//     answered, lie inside the bytes;
//   - the doubled block equals the naive doubling byte for byte and the shared buffer grows to
//     exactly 4 x w x h bytes, never to a size taken from the block size alone;
//   - nothing reads outside the exactly sized copy of the input (AddressSanitizer).
// A compressed variant the decoder refuses stops the program on purpose (CRes::Demand asserts):
// such inputs are skipped. Any other abort is a finding.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds built by the
// data-set writer: a 150 x 70 mosaic in blocks of 64, and its MOSC.
#include "FuzzTessel.h"
#include "CMosWriter.h"
#include "CResCompressed.h"
#include "CResMosaic.h"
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

using CPlacedMosaic = CPlaced<CResMosaic>;

void AddSeed(const std::string& sCorpus, const char* szName, const CWriteStream& out)
{
    const std::string sPath = sCorpus + "/" + szName;
    struct stat st;
    if (!out.Good() || stat(sPath.c_str(), &st) == 0) {
        return;
    }
    FILE* pFile = fopen(sPath.c_str(), "wb");
    if (pFile != nullptr) {
        fwrite(out.Data(), 1, out.Size(), pFile);
        fclose(pFile);
    }
}

void AddSeeds(const std::string& sCorpus)
{
    std::string sError;
    for (int nCase = 0; nCase < 2; nCase++) {
        const WORD w = nCase == 0 ? 150 : 9;
        const WORD h = nCase == 0 ? 70 : 5;
        CMosWriter writer(w, h, nCase == 0 ? 64 : 4);
        std::vector<BYTE> aPixels(static_cast<size_t>(w) * h);
        for (size_t i = 0; i < aPixels.size(); i++) {
            aPixels[i] = static_cast<BYTE>(i * 7);
        }
        writer.SetPicture(nullptr, aPixels.data(), sError);
        CWriteStream out;
        writer.Write(out, sError);
        AddSeed(sCorpus, nCase == 0 ? "seed-mos" : "seed-mos-small", out);
        CWriteStream packed;
        writer.WriteCompressed(packed, sError);
        AddSeed(sCorpus, nCase == 0 ? "seed-mosc" : "seed-mosc-small", packed);
    }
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
    if (nInput > 0x10000) {
        return 0;
    }
    const BYTE* pData = pInput;
    size_t nSize = nInput;
    BYTE* pInflated = nullptr;
    DWORD nInflated = 0;
    const ResInflateResult nResult
        = InflateResData(pData, static_cast<DWORD>(nSize), TRUE, &pInflated, &nInflated);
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

    CPlacedMosaic mos(pData, nSize);
    const BOOL bParsed = mos.Parse();
    Check(bParsed == mos.m_bParsed);
    if (!bParsed) {
        Check(mos.GetTileData(0, FALSE) == nullptr && mos.GetTileData(0, TRUE) == nullptr);
        Check(mos.GetPalette(0) == nullptr && mos.GetWidth(TRUE) == 0 && mos.GetColumns() == 0);
        return 0;
    }
    const DWORD nBlocks = static_cast<DWORD>(mos.GetColumns()) * mos.GetRows();
    const DWORD nPalettes = ReadUint32LE(pData + 20);
    Check(nPalettes + nBlocks * 1028ull <= nSize);
    Check(mos.GetWidth(TRUE) == 2 * mos.GetWidth(FALSE) && mos.GetBlockSize(FALSE) <= 0xFFFF);
    Check(mos.GetTileData(nBlocks, FALSE) == nullptr && mos.GetPalette(nBlocks) == nullptr);
    CVideo& video = g_pTessel->cVideo;
    const BYTE* pEnd = mos.m_pData + nSize;
    for (DWORD n = 0; n < nBlocks && n < 64; n++) {
        const RGBQUAD* pPalette = mos.GetPalette(n);
        Check(pPalette != nullptr && reinterpret_cast<const BYTE*>(pPalette + 256) <= pEnd);
        DWORD w;
        DWORD h;
        Check(mos.GetBlockExtent(n, w, h));
        Check(w <= static_cast<DWORD>(mos.GetBlockSize(FALSE))
            && h <= static_cast<DWORD>(mos.GetBlockSize(FALSE)));
        const BYTE* pBlock = mos.GetTileData(n, FALSE);
        if (pBlock == nullptr) {
            Check(mos.GetTileData(n, TRUE) == nullptr);
            continue;
        }
        Check(pBlock >= mos.m_pTileData && pBlock + static_cast<size_t>(w) * h <= pEnd);
        if (static_cast<ULONGLONG>(w) * h > 0x10000) {
            continue;
        }
        video.FreeDoubleSizeData();
        const BYTE* pOut = mos.GetTileData(n, TRUE);
        Check(pOut != nullptr && video.m_nDoubleSizeDataSize == 4 * w * h);
        for (DWORD y = 0; y < 2 * h; y++) {
            for (DWORD x = 0; x < 2 * w; x++) {
                Check(pOut[y * 2 * w + x] == pBlock[(y / 2) * w + x / 2]);
            }
        }
    }
    video.FreeDoubleSizeData();
    return 0;
}
