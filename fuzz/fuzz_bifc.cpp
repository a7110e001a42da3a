// Fuzzes the archive cache's copy. The input is an archive as found on a disc: CResCache::
// CopyAndInflate copies it into the cache folder, inflating it when it begins "BIFCV1.0". What
// must hold:
//   - on TRUE the copy has the header's uncompressed size (or, for a plain archive, the input's
//     length);
//   - on FALSE there is no destination file;
//   - no block makes the copy read outside its buffers or allocate beyond its bounds
//     (AddressSanitizer, libFuzzer's memory limit).
// The disk is never a limit here and no application object exists, so the paths are host paths.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds built by the
// data-set writers: a compressed archive of several blocks, one of a single block, a plain one.
#include "FuzzCheck.h"
#include "CBiffWriter.h"
#include "CCompressedBiffWriter.h"
#include "CResCache.h"
#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string s_sFolder;
std::string s_sSource;
std::string s_sDestination;

void RemoveScratch()
{
    unlink(s_sSource.c_str());
    unlink(s_sDestination.c_str());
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

void AddSeed(const std::string& sCorpus, const char* szName, const std::vector<BYTE>& aBytes)
{
    const std::string sPath = sCorpus + "/" + szName;
    struct stat st;
    if (stat(sPath.c_str(), &st) != 0) {
        WriteBytes(sPath, aBytes.data(), aBytes.size());
    }
}

void AddSeeds(const std::string& sCorpus)
{
    std::string sError;
    std::vector<BYTE> aBytes(3000);
    for (size_t i = 0; i < aBytes.size(); i++) {
        aBytes[i] = static_cast<BYTE>(i * 7 + 3);
    }
    CBiffWriter biff;
    biff.AddFile(1012, aBytes.data(), 1000, nullptr, sError);
    biff.AddFile(1012, aBytes.data(), 3, nullptr, sError);
    biff.AddFile(1005, aBytes.data(), 3000, nullptr, sError);
    CWriteStream plain;
    if (!biff.Write(plain, sError) || !plain.Good()) {
        return;
    }
    const std::vector<BYTE> aPlain(plain.Data(), plain.Data() + plain.Size());
    AddSeed(sCorpus, "seed-bifc-plain", aPlain);
    for (DWORD nBlock : { 512u, 65536u }) {
        CCompressedBiffWriter writer(nBlock);
        CWriteStream out;
        if (writer.Write(aPlain.data(), static_cast<DWORD>(aPlain.size()), out, sError) && out.Good()) {
            AddSeed(sCorpus, nBlock == 512 ? "seed-bifc-blocks" : "seed-bifc-one",
                std::vector<BYTE>(out.Data(), out.Data() + out.Size()));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    const char* szTemp = getenv("TMPDIR");
    std::string sTemplate
        = std::string(szTemp != nullptr && *szTemp != '\0' ? szTemp : "/tmp") + "/fuzz_bifc.XXXXXX";
    std::vector<char> aTemplate(sTemplate.begin(), sTemplate.end());
    aTemplate.push_back('\0');
    if (mkdtemp(aTemplate.data()) == nullptr) {
        abort();
    }
    s_sFolder = aTemplate.data();
    s_sSource = s_sFolder + "/source.bif";
    s_sDestination = s_sFolder + "/copy.bif";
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
    if (!WriteBytes(s_sSource, pData, nSize)) {
        abort();
    }
    unlink(s_sDestination.c_str());
    CResCache cache;
    cache.SetTestDiskAvailable(CResCache::DISK_UNKNOWN);
    const BOOL bCopied = cache.CopyAndInflate(0, s_sSource.c_str(), s_sDestination.c_str());
    struct stat st;
    const bool bExists = stat(s_sDestination.c_str(), &st) == 0;
    if (!bCopied) {
        Check(!bExists);
        return 0;
    }
    Check(bExists && nSize >= 12);
    const bool bCompressed = strncasecmp(reinterpret_cast<const char*>(pData), "BIFCV1.0", 8) == 0;
    const ULONGLONG nExpected = bCompressed ? ReadUint32LE(pData + 8) : nSize;
    Check(static_cast<ULONGLONG>(st.st_size) == nExpected);
    return 0;
}
