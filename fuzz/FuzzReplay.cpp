// The replay driver of the fuzz targets in the test build: the same target source, linked with this
// main function in place of the fuzzer's, runs the target's inputs once each.
//
//   fuzz_NAME FOLDER_OR_FILE...
//
// The target's LLVMFuzzerInitialize (when it has one) is called first, as the fuzzer calls it, with
// an empty temporary folder as the corpus folder: a target that makes its seeds writes them there.
// Then the empty input, the seeds it made and every file named or found in the named folders (the
// kept inputs of fuzz/seeds/NAME: seeds and past findings) go through LLVMFuzzerTestOneInput, one
// at a time, each in a buffer of its own exact size so that the address checker sees a read past its
// end. A finding ends the program as it would end the fuzzer (the sanitizers' report, an abort); the
// input's name is printed before it runs, so the log says which one it was.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize);
extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv) __attribute__((weak));

namespace {

bool IsFolder(const std::string& sPath)
{
    struct stat st;
    return stat(sPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The regular files of a folder, sorted by name (so that a run's order is the same everywhere).
std::vector<std::string> FilesIn(const std::string& sFolder)
{
    std::vector<std::string> aFiles;
    DIR* pDir = opendir(sFolder.c_str());
    if (pDir == nullptr) {
        return aFiles;
    }
    while (const dirent* pEntry = readdir(pDir)) {
        const std::string sPath = sFolder + "/" + pEntry->d_name;
        struct stat st;
        if (pEntry->d_name[0] != '.' && stat(sPath.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            aFiles.push_back(sPath);
        }
    }
    closedir(pDir);
    std::sort(aFiles.begin(), aFiles.end());
    return aFiles;
}

bool ReadFile(const std::string& sPath, std::vector<uint8_t>& rBytes)
{
    FILE* pFile = fopen(sPath.c_str(), "rb");
    if (pFile == nullptr) {
        return false;
    }
    rBytes.clear();
    uint8_t aChunk[65536];
    size_t nRead;
    while ((nRead = fread(aChunk, 1, sizeof(aChunk), pFile)) > 0) {
        rBytes.insert(rBytes.end(), aChunk, aChunk + nRead);
    }
    const bool bOk = ferror(pFile) == 0;
    fclose(pFile);
    return bOk;
}

void RemoveFolder(const std::string& sFolder)
{
    for (const std::string& sFile : FilesIn(sFolder)) {
        unlink(sFile.c_str());
    }
    rmdir(sFolder.c_str());
}

// Absolute, because a target may make a folder of its own the current one.
std::string Absolute(const std::string& sPath)
{
    if (!sPath.empty() && sPath[0] == '/') {
        return sPath;
    }
    char szWhere[4096];
    if (getcwd(szWhere, sizeof(szWhere)) == nullptr) {
        return sPath;
    }
    return std::string(szWhere) + "/" + sPath;
}

} // namespace

int main(int nArgs, char** ppArgs)
{
    std::vector<std::string> aNamed;
    for (int i = 1; i < nArgs; i++) {
        aNamed.push_back(Absolute(ppArgs[i]));
    }

    const char* szTemp = getenv("TMPDIR");
    std::string sCorpus = std::string(szTemp != nullptr && szTemp[0] != '\0' ? szTemp : "/tmp") + "/fuzzreplay.XXXXXX";
    if (mkdtemp(sCorpus.data()) == nullptr) {
        fprintf(stderr, "replay: cannot make a temporary folder\n");
        return 2;
    }

    if (LLVMFuzzerInitialize != nullptr) {
        // The fuzzer's own arguments: the program, the corpus folder, then the named inputs.
        std::vector<std::string> aArgs;
        aArgs.push_back(ppArgs[0]);
        aArgs.push_back(sCorpus);
        aArgs.insert(aArgs.end(), aNamed.begin(), aNamed.end());
        std::vector<char*> aArgv;
        for (std::string& s : aArgs) {
            aArgv.push_back(s.data());
        }
        aArgv.push_back(nullptr);
        int nArgc = static_cast<int>(aArgs.size());
        char** ppArgv = aArgv.data();
        LLVMFuzzerInitialize(&nArgc, &ppArgv);
    }

    std::vector<std::string> aInputs = FilesIn(sCorpus);
    for (const std::string& sPath : aNamed) {
        if (IsFolder(sPath)) {
            const std::vector<std::string> aFiles = FilesIn(sPath);
            aInputs.insert(aInputs.end(), aFiles.begin(), aFiles.end());
        } else if (access(sPath.c_str(), R_OK) == 0) {
            aInputs.push_back(sPath);
        }
    }

    const auto tStart = std::chrono::steady_clock::now();
    {
        // The empty input, which the fuzzer always tries first.
        uint8_t* pEmpty = new uint8_t[1];
        LLVMFuzzerTestOneInput(pEmpty, 0);
        delete[] pEmpty;
    }
    std::vector<uint8_t> aBytes;
    size_t nRun = 1;
    for (const std::string& sPath : aInputs) {
        if (!ReadFile(sPath, aBytes)) {
            fprintf(stderr, "replay: cannot read %s\n", sPath.c_str());
            RemoveFolder(sCorpus);
            return 2;
        }
        printf("replay: %s (%zu bytes)\n", sPath.c_str(), aBytes.size());
        fflush(stdout);
        // A copy of its own exact size: a read past the input's end is caught.
        uint8_t* pCopy = new uint8_t[aBytes.empty() ? 1 : aBytes.size()];
        if (!aBytes.empty()) {
            memcpy(pCopy, aBytes.data(), aBytes.size());
        }
        LLVMFuzzerTestOneInput(pCopy, aBytes.size());
        delete[] pCopy;
        nRun++;
    }
    const double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
    printf("replay: %zu inputs in %.2f s\n", nRun, dSeconds);
    RemoveFolder(sCorpus);
    return 0;
}
