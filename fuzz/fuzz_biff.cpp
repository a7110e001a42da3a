// Fuzzes the archive reader. The input is an archive file: CBiffFile::Open reads it, then every
// tile set (and the first number past them) and a spread of file and tile indexes are asked for
// their record count and size and read at several offsets. What must hold:
//   - Open never reads outside the file, and accepts only tables that lie inside it;
//   - a read returns at most the count asked for and at most what GetSize allows from its
//     offset, and nothing for a locator whose size is 0;
//   - nothing outside the destination's exactly sized buffer is touched (AddressSanitizer).
// Inputs beginning "BIFC" are skipped: a compressed archive stops the program on purpose.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds built by the
// data-set writers: an archive with files and tile sets, one with tile sets only, an empty one,
// and one of a few kilobytes whose entry claims 0xFFFFFFFF bytes.
#include "FuzzCheck.h"
#include "CBiffFile.h"
#include "CBiffWriter.h"
#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The archive always comes from the one file the fuzzer writes.
class CFuzzBiffFile : public CBiffFile {
public:
    explicit CFuzzBiffFile(const std::string& sPath)
        : m_sPath(sPath)
    {
    }

protected:
    BOOL FindArchive(CString& sPath, WORD* pLocation) override
    {
        sPath = m_sPath.c_str();
        *pLocation = 0x001;
        return TRUE;
    }

private:
    std::string m_sPath;
};

std::string s_sFolder;
std::string s_sArchive;

void RemoveScratch()
{
    unlink(s_sArchive.c_str());
    rmdir(s_sFolder.c_str());
}

BOOL WriteBytes(const std::string& sPath, const BYTE* pData, size_t nSize)
{
    FILE* pFile = fopen(sPath.c_str(), "wb");
    if (pFile == nullptr) {
        return FALSE;
    }
    const size_t nWritten = nSize > 0 ? fwrite(pData, 1, nSize, pFile) : 0;
    return fclose(pFile) == 0 && nWritten == nSize;
}

void AddSeed(const std::string& sCorpus, const char* szName, const CBiffWriter& writer)
{
    CWriteStream out;
    std::string sError;
    const std::string sPath = sCorpus + "/" + szName;
    struct stat st;
    if (stat(sPath.c_str(), &st) != 0 && writer.Write(out, sError) && out.Good()) {
        WriteBytes(sPath, out.Data(), out.Size());
    }
}

void AddSeeds(const std::string& sCorpus)
{
    std::string sError;
    std::vector<BYTE> aBytes(5 * 64);
    for (size_t i = 0; i < aBytes.size(); i++) {
        aBytes[i] = static_cast<BYTE>(i * 7 + 3);
    }
    CBiffWriter mixed;
    mixed.AddFile(1012, aBytes.data(), 0, nullptr, sError);
    mixed.AddFile(1012, aBytes.data(), 3, nullptr, sError);
    mixed.AddFile(1005, aBytes.data(), 100, nullptr, sError);
    mixed.AddTileSet(1003, 64, 4, aBytes.data(), nullptr, sError);
    mixed.AddTileSet(1003, 16, 2, aBytes.data(), nullptr, sError);
    AddSeed(sCorpus, "seed-biff-mixed", mixed);

    CBiffWriter tiles;
    tiles.AddTileSet(1003, 64, 5, aBytes.data(), nullptr, sError);
    tiles.AddTileSet(1003, 32, 3, aBytes.data(), nullptr, sError);
    tiles.AddTileSet(1003, 8, 1, aBytes.data(), nullptr, sError);
    AddSeed(sCorpus, "seed-biff-tiles", tiles);

    CBiffWriter empty;
    AddSeed(sCorpus, "seed-biff-empty", empty);

    // An archive of a few kilobytes whose second file's size field says 0xFFFFFFFF.
    std::vector<BYTE> aKilobytes(4096);
    for (size_t i = 0; i < aKilobytes.size(); i++) {
        aKilobytes[i] = static_cast<BYTE>(i * 5 + 1);
    }
    CBiffWriter claims;
    claims.AddFile(1012, aKilobytes.data(), 1000, nullptr, sError);
    claims.AddFile(1012, aKilobytes.data(), 3000, nullptr, sError);
    claims.AddTileSet(1003, 64, 4, aKilobytes.data(), nullptr, sError);
    CWriteStream out;
    const std::string sPath = sCorpus + "/seed-biff-size-ffffffff";
    struct stat st;
    if (stat(sPath.c_str(), &st) != 0 && claims.Write(out, sError) && out.Good()) {
        std::vector<BYTE> aArchive(out.Data(), out.Data() + out.Size());
        WriteUint32LE(&aArchive[CBiffWriter::HEADER_SIZE + CBiffWriter::FILE_ENTRY_SIZE + 8], 0xFFFFFFFF);
        WriteBytes(sPath, aArchive.data(), aArchive.size());
    }
}

// Asks for one locator and checks the answers against each other.
void Probe(CBiffFile& biff, DWORD nID, std::vector<BYTE>& aBuffer)
{
    const DWORD nSize = biff.GetSize(nID);
    const DWORD nBuffer = std::min<DWORD>(nSize, 1u << 16);
    aBuffer.assign(nBuffer, 0);
    BYTE* pDest = nBuffer > 0 ? aBuffer.data() : nullptr;
    BYTE byNone = 0;
    if (nSize == 0) {
        Check(biff.Read(nID, &byNone, 1, 0) == 0);
        return;
    }
    Check(biff.Read(nID, pDest, nBuffer, 0) <= nBuffer);
    const DWORD nOffset = nBuffer / 2;
    Check(biff.Read(nID, pDest, nBuffer - nOffset, nOffset) <= nBuffer - nOffset);
    // Past the end of the resource: nothing, and the destination is not used.
    Check(biff.Read(nID, &byNone, 1, nSize) == 0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    const char* szTemp = getenv("TMPDIR");
    std::string sTemplate
        = std::string(szTemp != nullptr && *szTemp != '\0' ? szTemp : "/tmp") + "/fuzz_biff.XXXXXX";
    std::vector<char> aTemplate(sTemplate.begin(), sTemplate.end());
    aTemplate.push_back('\0');
    if (mkdtemp(aTemplate.data()) == nullptr) {
        abort();
    }
    s_sFolder = aTemplate.data();
    s_sArchive = s_sFolder + "/fuzz.bif";
    atexit(RemoveScratch);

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
    if (nSize >= 4 && memcmp(pData, "BIFC", 4) == 0) {
        return 0;
    }
    if (!WriteBytes(s_sArchive, pData, nSize)) {
        abort();
    }
    CFuzzBiffFile biff(s_sArchive);
    if (!biff.Open()) {
        Check(!biff.m_bOpen && biff.m_pHeader == nullptr);
        return 0;
    }
    Check(nSize >= 20);
    const DWORD nFiles = ReadUint32LE(pData + 8);
    const DWORD nTilesets = ReadUint32LE(pData + 12);
    const DWORD nTablesAt = ReadUint32LE(pData + 16);
    Check(static_cast<ULONGLONG>(nTablesAt) + static_cast<ULONGLONG>(nFiles) * 16
            + static_cast<ULONGLONG>(nTilesets) * 20
        <= nSize);

    std::vector<BYTE> aBuffer;
    const DWORD nLastSet = std::min<DWORD>(nTilesets + 1, 63);
    for (DWORD t = 0; t <= nLastSet; t++) {
        const DWORD nRecords = biff.GetRecordCount(t << 14);
        const DWORD nCount = t == 0 ? nFiles : nRecords;
        if (t == 0) {
            Check(nRecords == 1);
        } else if (t > nTilesets) {
            Check(nRecords == 0);
        }
        std::vector<DWORD> aIndexes = { 0, 1, 2, 0x3FFF };
        for (DWORD i = 3; i < std::min<DWORD>(nCount, 24); i++) {
            aIndexes.push_back(i);
        }
        if (nCount > 0) {
            aIndexes.push_back(std::min<DWORD>(nCount - 1, 0x3FFF));
        }
        aIndexes.push_back(std::min<DWORD>(nCount, 0x3FFF));
        for (DWORD i : aIndexes) {
            const DWORD nID = (t << 14) | i;
            if (i >= nCount) {
                Check(biff.GetSize(nID) == 0);
            }
            Probe(biff, nID, aBuffer);
        }
    }
    biff.Close();
    Check(!biff.m_bOpen);
    return 0;
}
