// Places any bytes as a loose tile-set file (hd0:\override\FUZZSET.TIS) and reads it as the area
// code does: CDimm::GetNumTiles reads the tile count from the file's header, then tiles made with
// the tile set's name and a loose-file locator are demanded through the resource manager (tile n
// is the record at 24 + n x 5,120). What must hold:
//   - GetNumTiles answers the 32-bit value at byte 8 when the file holds it (12 bytes or more),
//     else 0; a name without file, an empty name and a locator of no archive and no folder
//     answer 0;
//   - a tile is there (its demand answers bytes) exactly when its whole record lies inside the
//     file, and its bytes are the file's bytes of that record;
//   - nothing reads outside the manager's buffers (AddressSanitizer).
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds written by the
// data-set writer: a tile set of three tiles, one with its last tile cut short, the bare header,
// a header cut before its count, a count larger than the tiles present.
#include "CDimm.h"
#include "CResTile.h"
#include "CTisWriter.h"
#include "FuzzFolder.h"
#include "FuzzSeeds.h"
#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr DWORD LOOSE_LOCATOR = 0xFFF00000; // search directory 0, record 0
constexpr const char* SET_NAME = "FUZZSET";
constexpr WORD TYPE_TIS = CResTile::TILE_RES_TYPE;
constexpr DWORD HEADER = CResTile::TILE_FILE_HEADER_SIZE;
constexpr DWORD RECORD = CResTile::TILE_RECORD_SIZE;

CFuzzFolderTessel* s_pApp = nullptr;
std::string s_sFile;

void AddSeeds(const std::string& sCorpus)
{
    std::string sError;
    std::vector<BYTE> aPalette(CTisWriter::PALETTE_SIZE);
    std::vector<BYTE> aPixels(CTisWriter::TILE_EDGE * CTisWriter::TILE_EDGE);
    CTisWriter writer;
    for (int t = 0; t < 3; t++) {
        for (size_t i = 0; i < aPalette.size(); i++) {
            aPalette[i] = static_cast<BYTE>(i * (t + 1));
        }
        for (size_t i = 0; i < aPixels.size(); i++) {
            aPixels[i] = static_cast<BYTE>(i + t * 17);
        }
        DWORD n = 0;
        writer.AddTile(aPalette.data(), aPixels.data(), &n, sError);
    }
    CWriteStream out;
    writer.Write(out, sError);
    const std::vector<BYTE> aFile(out.Data(), out.Data() + out.Size());
    WriteFuzzSeed(sCorpus, "seed-tis-three", aFile);
    WriteFuzzSeed(sCorpus, "seed-tis-cut", std::vector<BYTE>(aFile.begin(), aFile.end() - 100));
    WriteFuzzSeed(sCorpus, "seed-tis-header", std::vector<BYTE>(aFile.begin(), aFile.begin() + HEADER));
    WriteFuzzSeed(sCorpus, "seed-tis-no-count", std::vector<BYTE>(aFile.begin(), aFile.begin() + 11));
    std::vector<BYTE> aMore = aFile;
    WriteUint32LE(aMore.data() + 8, 0x7FFFFFFF);
    WriteFuzzSeed(sCorpus, "seed-tis-count-past", aMore);
}

// Demands tile nTile of the loose set and checks it against the file's bytes.
void ProbeTile(const BYTE* pData, size_t nSize, DWORD nTile)
{
    CResTile tile(LOOSE_LOCATOR | nTile);
    tile.m_resRef = CResRef(SET_NAME);
    const BYTE* pBytes = static_cast<const BYTE*>(tile.Demand());
    const ULONGLONG nEnd = HEADER + (static_cast<ULONGLONG>(nTile) + 1) * RECORD;
    Check((pBytes != nullptr) == (nEnd <= nSize));
    if (pBytes != nullptr) {
        Check(tile.m_nResSizeFile == RECORD);
        Check(memcmp(pBytes, pData + HEADER + static_cast<size_t>(nTile) * RECORD, RECORD) == 0);
        Check(tile.GetPalette() == pBytes && tile.GetPixels() == pBytes + CResTile::TILE_PALETTE_SIZE);
    }
    tile.Release();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    s_pApp = new CFuzzFolderTessel();
    s_sFile = s_pApp->HostPath(std::string("hd0/override/") + SET_NAME + ".TIS");
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > 0x40000) {
        return 0;
    }
    Check(CFuzzFolderTessel::WriteHostFile(s_sFile, pData, nSize));
    CDimm& dimm = s_pApp->cDimm;
    const DWORD nTiles = dimm.GetNumTiles(LOOSE_LOCATOR, CResRef(SET_NAME), TYPE_TIS);
    Check(nTiles == (nSize >= 12 ? ReadUint32LE(pData + 8) : 0));
    Check(dimm.GetNumTiles(LOOSE_LOCATOR | 5, CResRef(SET_NAME), TYPE_TIS) == nTiles);
    Check(dimm.GetNumTiles(LOOSE_LOCATOR, CResRef("NOSUCHTS"), TYPE_TIS) == 0);
    Check(dimm.GetNumTiles(LOOSE_LOCATOR, CResRef(), TYPE_TIS) == 0);
    Check(dimm.GetNumTiles(0x00100000, CResRef(SET_NAME), TYPE_TIS) == 0); // no key: no archive
    Check(dimm.GetNumTiles(0xFFE00000, CResRef(SET_NAME), TYPE_TIS) == 0); // no directory 1

    // The tiles the count promises (a few), the first past them and the last locator of a set.
    const DWORD nPresent = nSize > HEADER ? static_cast<DWORD>((nSize - HEADER) / RECORD) : 0;
    for (DWORD t = 0; t < std::min<DWORD>(nTiles, 4); t++) {
        ProbeTile(pData, nSize, t);
    }
    ProbeTile(pData, nSize, std::min<DWORD>(nPresent, 0x3FFF));
    ProbeTile(pData, nSize, 0x3FFF);
    return 0;
}
