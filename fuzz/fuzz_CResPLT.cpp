// Parses any bytes as a paper doll through the resource manager and exports what parses. The
// input is 7 colour-row bytes followed by the PLT file. What must hold:
//   - a doll that parses holds 2 x width x height pixel bytes after its 24-byte header;
//   - its export succeeds (unless a width or height of 0 goes with the other beyond 2^31 - 1)
//     and writes 54 + (3 x width + pad) x height bytes, each pixel the master palette's colour
//     at column = intensity and row = C[map[range]] (black for ranges of 7 and more and rows
//     outside the master palette), rows in stored order;
//   - the exported file reads back as a 24-bit bitmap whenever the doll is not empty;
//   - nothing reads outside the buffers (AddressSanitizer).
// A compressed doll is an assertion the kind keeps for the game's own files; the compressed
// word of the input is cleared so that the run goes on to the parse. The kind makes no other
// assertion on its bytes, so no assertion hook is installed: any abort is a finding.
//
// A small application object over a per-process folder holds the key: the master palette
// MPAL256 (24-bit, 256 x 8, pixel (x, y from the top) = blue x, green 16 y, red 255 - x), the
// doll FZDOLL and the export FZOUT, all loose files of that folder (search directory 0).
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds built by the
// data-set writer.
#include "FuzzTessel.h"
#include "CBitmapWriter.h"
#include "CDimm.h"
#include "CKeyTable.h"
#include "CPltWriter.h"
#include "CResBitmap.h"
#include "CResPLT.h"
#include "CTessel.h"
#include "afx/CSize.h"
#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const WORD TYPE_BMP = 1;
const WORD TYPE_PLT = 6;
const DWORD MASTER_WIDTH = 256;
const DWORD MASTER_HEIGHT = 8;
const int RANGE_TO_CHOICE[7] = { 3, 6, 0, 5, 4, 1, 2 };

std::string s_sDir; // the per-process folder, with a trailing '/'

BOOL WriteBytes(const std::string& sPath, const BYTE* pData, size_t nSize)
{
    FILE* pFile = fopen(sPath.c_str(), "wb");
    if (pFile == nullptr) {
        return FALSE;
    }
    const size_t nWritten = nSize > 0 ? fwrite(pData, 1, nSize, pFile) : 0;
    return fclose(pFile) == 0 && nWritten == nSize;
}

std::vector<BYTE> ReadBytes(const std::string& sPath)
{
    std::vector<BYTE> a;
    FILE* pFile = fopen(sPath.c_str(), "rb");
    if (pFile == nullptr) {
        return a;
    }
    BYTE aBuffer[4096];
    size_t n;
    while ((n = fread(aBuffer, 1, sizeof(aBuffer), pFile)) > 0) {
        a.insert(a.end(), aBuffer, aBuffer + n);
    }
    fclose(pFile);
    return a;
}

void RemoveScratch()
{
    for (const char* szName : { "MPAL256.BMP", "FZDOLL.PLT", "FZOUT.BMP" }) {
        unlink((s_sDir + szName).c_str());
    }
    rmdir(s_sDir.c_str());
}

void AddSeeds(const std::string& sCorpus)
{
    const BYTE aRows[7] = { 7, 6, 5, 4, 3, 2, 1 };
    const std::vector<BYTE> aPixels = { 10, 0, 20, 1, 30, 9, 40, 6, 50, 2, 255, 3 };
    CWriteStream out;
    std::string sError;
    out.WriteBytes(aRows, 7);
    CPltWriter::Write(3, 2, aPixels.data(), out, sError);
    const std::string sPath = sCorpus + "/seed-plt";
    struct stat st;
    if (out.Good() && stat(sPath.c_str(), &st) != 0) {
        WriteBytes(sPath, out.Data(), out.Size());
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    const char* szTemp = getenv("TMPDIR");
    std::string sTemplate
        = std::string(szTemp != nullptr && *szTemp != '\0' ? szTemp : "/tmp") + "/fuzz_CResPLT.XXXXXX";
    std::vector<char> aTemplate(sTemplate.begin(), sTemplate.end());
    aTemplate.push_back('\0');
    if (mkdtemp(aTemplate.data()) == nullptr) {
        abort();
    }
    s_sDir = std::string(aTemplate.data()) + "/";
    atexit(RemoveScratch);

    // The master palette.
    std::vector<BYTE> aMaster(MASTER_WIDTH * MASTER_HEIGHT * 3);
    for (DWORD y = 0; y < MASTER_HEIGHT; y++) {
        for (DWORD x = 0; x < MASTER_WIDTH; x++) {
            BYTE* p = &aMaster[(y * MASTER_WIDTH + x) * 3];
            p[0] = static_cast<BYTE>(255 - x); // red, green, blue for the writer
            p[1] = static_cast<BYTE>(16 * y);
            p[2] = static_cast<BYTE>(x);
        }
    }
    CWriteStream out;
    std::string sError;
    Check(CBitmapWriter::Write24(MASTER_WIDTH, MASTER_HEIGHT, aMaster.data(), out, sError));
    Check(WriteBytes(s_sDir + "MPAL256.BMP", out.Data(), out.Size()));

    CFuzzTessel* pTessel = new CFuzzTessel();
    CDimm& dimm = pTessel->cDimm;
    Check(dimm.m_cKeyTable.CreateTable(16));
    Check(dimm.AddDirectory(s_sDir.c_str(), FALSE));
    const int nIndex = dimm.GetDirectoryIndex(s_sDir.c_str());
    Check(nIndex == 0);
    Check(dimm.m_cKeyTable.AddKey("MPAL256", TYPE_BMP, KEYTABLE_LOOSE_FILE_ID(nIndex)));
    Check(dimm.m_cKeyTable.AddKey("FZDOLL", TYPE_PLT, KEYTABLE_LOOSE_FILE_ID(nIndex)));
    Check(dimm.m_cKeyTable.AddKey("FZOUT", TYPE_BMP, KEYTABLE_LOOSE_FILE_ID(nIndex)));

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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 7 || nSize > 0x40000) {
        return 0;
    }
    CDimm& dimm = g_pTessel->cDimm;
    BYTE aRows[7];
    memcpy(aRows, pData, 7);
    std::vector<BYTE> aDoll(pData + 7, pData + nSize);
    if (aDoll.size() >= 16) {
        WriteUint32LE(aDoll.data() + 12, 0);
    }
    unlink((s_sDir + "FZOUT.BMP").c_str());
    Check(WriteBytes(s_sDir + "FZDOLL.PLT", aDoll.data(), aDoll.size()));

    CResPLT* pDoll = static_cast<CResPLT*>(dimm.GetResObject("FZDOLL", TYPE_PLT));
    Check(pDoll != nullptr);
    const BOOL bParsed = pDoll->Demand() != nullptr;
    Check(bParsed == pDoll->m_bParsed);
    if (!bParsed) {
        Check(pDoll->m_pPixels == nullptr && pDoll->m_pHeader == nullptr);
        Check(!pDoll->ExportToBitmap(s_sDir.c_str(), "FZOUT", aRows));
        pDoll->Release();
        dimm.ReleaseResObject(pDoll);
        return 0;
    }
    const ULONGLONG w = pDoll->m_pHeader->nWidth;
    const ULONGLONG h = pDoll->m_pHeader->nHeight;
    Check(2 * w * h + 24 <= aDoll.size());
    // A width or height beyond the bitmap's signed fields (possible with the other one 0) is
    // refused; everything else exports.
    const BOOL bFits = w <= 0x7FFFFFFF && h <= 0x7FFFFFFF;
    Check(pDoll->ExportToBitmap(s_sDir.c_str(), "FZOUT", aRows) == bFits);
    pDoll->Release();
    dimm.ReleaseResObject(pDoll);
    if (!bFits) {
        struct stat st;
        Check(stat((s_sDir + "FZOUT.BMP").c_str(), &st) != 0);
        return 0;
    }

    // The file, byte for byte.
    const ULONGLONG nPad = (4 - (3 * w) % 4) % 4;
    const ULONGLONG nRow = 3 * w + nPad;
    const std::vector<BYTE> aFile = ReadBytes(s_sDir + "FZOUT.BMP");
    Check(aFile.size() == 54 + nRow * h);
    Check(aFile[0] == 'B' && aFile[1] == 'M' && ReadUint32LE(&aFile[2]) == aFile.size());
    Check(ReadUint32LE(&aFile[10]) == 54 && ReadUint32LE(&aFile[18]) == w && ReadUint32LE(&aFile[22]) == h);
    Check(ReadUint16LE(&aFile[28]) == 24 && ReadUint32LE(&aFile[46]) == (1u << 24));
    for (ULONGLONG y = 0; y < (w > 0 ? h : 0); y++) {
        for (ULONGLONG x = 0; x < w; x++) {
            const BYTE* pIn = &aDoll[24 + 2 * (y * w + x)];
            const BYTE* pOut = &aFile[54 + y * nRow + 3 * x];
            BYTE aExpected[3] = { 0, 0, 0 };
            if (pIn[1] < 7) {
                const DWORD nColourRow = aRows[RANGE_TO_CHOICE[pIn[1]]];
                if (nColourRow < MASTER_HEIGHT) {
                    aExpected[0] = pIn[0];
                    aExpected[1] = static_cast<BYTE>(16 * nColourRow);
                    aExpected[2] = static_cast<BYTE>(255 - pIn[0]);
                }
            }
            Check(memcmp(pOut, aExpected, 3) == 0);
        }
        for (ULONGLONG p = 0; p < nPad; p++) {
            Check(aFile[54 + y * nRow + 3 * w + p] == 0);
        }
    }

    // The key entry follows the file: it reads back as a bitmap unless the doll is empty.
    CResBitmap* pOut = static_cast<CResBitmap*>(dimm.GetResObject("FZOUT", TYPE_BMP));
    Check(pOut != nullptr);
    const BOOL bRead = pOut->Demand() != nullptr;
    Check(bRead == (w > 0 && h > 0));
    if (bRead) {
        Check(pOut->GetBitCount() == 24);
        CSize size;
        pOut->GetImageSize(size, FALSE);
        Check(static_cast<ULONGLONG>(size.cx) == w && static_cast<ULONGLONG>(size.cy) == h);
    }
    pOut->Release();
    dimm.ReleaseResObject(pOut);
    return 0;
}
