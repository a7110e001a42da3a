// Fuzzes the saved-game archive's reader. The input is an archive found in the working folder as
// TAVREL.SAV; CDimm::ReadSaveArchive unpacks it. What must hold:
//   - nothing is created, changed or removed outside the working folder: the folder around it
//     holds exactly the working folder and a witness file, unchanged;
//   - the files kept beside an archive (the game record, a world map) are never replaced;
//   - the archive is gone afterwards unless its signature was refused;
//   - every file created in the working folder is a plain file with an accepted name;
//   - no entry makes the reader read outside its buffers or allocate beyond its bounds
//     (AddressSanitizer, libFuzzer's memory limit).
// The reader makes no assertion (zlib errors only reach the warning hook, which does nothing),
// so no assertion hook is installed: any abort is a finding. No application object exists, so
// the folders are host paths; each process has its own temporary folder.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds built by the
// data-set writer: an archive of a few files, one with an empty file, one whose recorded size is
// short (the doubled retry), and one with a hostile name.
#include "FuzzCheck.h"
#include "CDimm.h"
#include "CSaveArchiveWriter.h"
#include "stream/CWriteStream.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string s_sRoot; // the per-process folder
std::string s_sWork; // the working folder inside it
std::string s_sWitness; // a file beside the working folder
CDimm* s_pDimm = nullptr;

BOOL WriteBytes(const std::string& sPath, const BYTE* pData, size_t nSize)
{
    FILE* pFile = fopen(sPath.c_str(), "wb");
    if (pFile == nullptr) {
        return FALSE;
    }
    const size_t nWritten = nSize > 0 ? fwrite(pData, 1, nSize, pFile) : 0;
    return fclose(pFile) == 0 && nWritten == nSize;
}

std::string ReadBytes(const std::string& sPath)
{
    std::string s;
    FILE* pFile = fopen(sPath.c_str(), "rb");
    if (pFile == nullptr) {
        return s;
    }
    char aBuffer[4096];
    size_t n;
    while ((n = fread(aBuffer, 1, sizeof(aBuffer), pFile)) > 0) {
        s.append(aBuffer, n);
    }
    fclose(pFile);
    return s;
}

std::vector<std::string> List(const std::string& sFolder)
{
    std::vector<std::string> out;
    DIR* pDir = opendir(sFolder.c_str());
    if (pDir == nullptr) {
        return out;
    }
    while (dirent* pEntry = readdir(pDir)) {
        if (strcmp(pEntry->d_name, ".") != 0 && strcmp(pEntry->d_name, "..") != 0) {
            out.push_back(pEntry->d_name);
        }
    }
    closedir(pDir);
    return out;
}

void EmptyWork()
{
    for (const std::string& sName : List(s_sWork)) {
        const std::string sPath = s_sWork + "/" + sName;
        if (unlink(sPath.c_str()) != 0) {
            rmdir(sPath.c_str());
        }
    }
}

void RemoveScratch()
{
    EmptyWork();
    rmdir(s_sWork.c_str());
    unlink(s_sWitness.c_str());
    rmdir(s_sRoot.c_str());
}

void AddSeed(const std::string& sCorpus, const char* szName, const CSaveArchiveWriter& writer)
{
    CWriteStream out;
    std::string sError;
    if (!writer.Write(out, sError) || !out.Good()) {
        return;
    }
    const std::string sPath = sCorpus + "/" + szName;
    struct stat st;
    if (stat(sPath.c_str(), &st) != 0) {
        WriteBytes(sPath, out.Data(), out.Size());
    }
}

void AddSeeds(const std::string& sCorpus)
{
    std::string sError;
    std::vector<BYTE> aBytes(70000);
    for (size_t i = 0; i < aBytes.size(); i++) {
        aBytes[i] = static_cast<BYTE>((i * 7 + 3) ^ (i >> 9));
    }
    CSaveArchiveWriter files;
    files.AddFile("AR0001.ARE", aBytes.data(), 3000, sError);
    files.AddFile("STORE.STO", aBytes.data(), 10, sError);
    files.AddFile("EMPTY.ARE", aBytes.data(), 0, sError);
    AddSeed(sCorpus, "seed-sav-files", files);

    std::vector<BYTE> aPacked;
    CSaveArchiveWriter::Compress(aBytes.data(), static_cast<DWORD>(aBytes.size()), aPacked, sError);
    CSaveArchiveWriter shortSize;
    shortSize.AddRawEntry(6, "A.ARE", 6, 40000, static_cast<DWORD>(aPacked.size()), aPacked.data(),
        static_cast<DWORD>(aPacked.size()));
    AddSeed(sCorpus, "seed-sav-short", shortSize);

    CSaveArchiveWriter hostile;
    hostile.AddFile("OK.ARE", aBytes.data(), 5, sError);
    hostile.AddRawEntry(5, "../x", 5, 5, static_cast<DWORD>(aPacked.size()), aPacked.data(),
        static_cast<DWORD>(aPacked.size()));
    AddSeed(sCorpus, "seed-sav-hostile", hostile);
}

// A name the reader may create: 1 to 255 bytes, no separator, colon or control byte, not a dot
// name, and not a file kept beside the archive.
bool IsAcceptedName(const std::string& s)
{
    if (s.empty() || s.size() > 255 || s == "." || s == "..") {
        return false;
    }
    for (unsigned char ch : s) {
        if (ch < 0x20 || ch == '/' || ch == '\\' || ch == ':') {
            return false;
        }
    }
    if (s.size() >= 3 && strcasecmp(s.c_str() + s.size() - 3, "BMP") == 0) {
        return false;
    }
    return strncasecmp(s.c_str(), "TAVREL.SAV", 11) != 0 && strncasecmp(s.c_str(), "WORLDM25.WMP", 12) != 0
        && strncasecmp(s.c_str(), "TAVREL.GAM", 10) != 0 && strncasecmp(s.c_str(), "WORLDMAP.WMP", 12) != 0
        && strncasecmp(s.c_str(), "DEMO.SAV", 9) != 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    const char* szTemp = getenv("TMPDIR");
    std::string sTemplate
        = std::string(szTemp != nullptr && *szTemp != '\0' ? szTemp : "/tmp") + "/fuzz_SaveArchive.XXXXXX";
    std::vector<char> aTemplate(sTemplate.begin(), sTemplate.end());
    aTemplate.push_back('\0');
    if (mkdtemp(aTemplate.data()) == nullptr) {
        abort();
    }
    s_sRoot = aTemplate.data();
    s_sWork = s_sRoot + "/work";
    s_sWitness = s_sRoot + "/witness";
    if (mkdir(s_sWork.c_str(), 0755) != 0 || !WriteBytes(s_sWitness, reinterpret_cast<const BYTE*>("w"), 1)) {
        abort();
    }
    atexit(RemoveScratch);
    s_pDimm = new CDimm();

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
    if (nSize > 0x400000) {
        return 0;
    }
    EmptyWork();
    Check(WriteBytes(s_sWork + "/TAVREL.SAV", pData, nSize));
    Check(WriteBytes(s_sWork + "/TAVREL.GAM", reinterpret_cast<const BYTE*>("game"), 4));
    Check(WriteBytes(s_sWork + "/WORLDMAP.WMP", reinterpret_cast<const BYTE*>("map"), 3));

    const BOOL bRead = s_pDimm->ReadSaveArchive((s_sWork + "/").c_str(), "save/000000001-Demo");

    // Nothing outside the working folder.
    std::vector<std::string> aRoot = List(s_sRoot);
    Check(aRoot.size() == 2);
    Check(ReadBytes(s_sWitness) == "w");
    // The kept files are untouched; every other file is a plain file with an accepted name.
    Check(ReadBytes(s_sWork + "/TAVREL.GAM") == "game");
    Check(ReadBytes(s_sWork + "/WORLDMAP.WMP") == "map");
    const bool bSignature
        = nSize >= 8 && strncasecmp(reinterpret_cast<const char*>(pData), "SAV V1.0", 8) == 0;
    for (const std::string& sName : List(s_sWork)) {
        if (sName == "TAVREL.GAM" || sName == "WORLDMAP.WMP") {
            continue;
        }
        if (sName == "TAVREL.SAV") {
            Check(!bSignature); // a refused signature leaves the archive in place
            continue;
        }
        Check(IsAcceptedName(sName));
        struct stat st;
        Check(lstat((s_sWork + "/" + sName).c_str(), &st) == 0 && S_ISREG(st.st_mode));
    }
    if (!bSignature) {
        Check(!bRead);
    }
    return 0;
}
