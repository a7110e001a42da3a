// The application object of the fuzz targets that read through the resource manager from files:
// a scratch installation folder (memory-backed under /dev/shm when the system has one, removed
// when the fuzzer ends normally) with
//     <folder>/Tessel.ini      [Alias] HD0: = <folder>/hd0
//     <folder>/Tessel.key      written by the target (GetKeyFileName)
//     <folder>/hd0/data/       the targets' archives
//     <folder>/hd0/override/   search directory 0 ("hd0:\override\"), for loose files
//     <folder>/hd0/cache/      the archive cache's folder
// The folder's own name is lower case: the application lower-cases the alias values of the ini.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzTessel.h"

class CFuzzFolderTessel : public CFuzzTessel {
public:
    CFuzzFolderTessel()
        : m_sFolder(MakeFolder())
        , m_sIni(m_sFolder + "/Tessel.ini")
        , m_sKey(m_sFolder + "/Tessel.key")
    {
        s_sFolderToRemove() = m_sFolder;
        atexit(RemoveFolder);
        for (const char* szSub : { "/hd0", "/hd0/data", "/hd0/override", "/hd0/cache" }) {
            Check(mkdir((m_sFolder + szSub).c_str(), 0700) == 0);
        }
        const std::string sIni = "[Alias]\r\nHD0:=" + m_sFolder + "/hd0\r\n";
        Check(WriteHostFile(m_sIni, sIni.data(), sIni.size()));
        m_cAliases.ReadIniAliases(GetIniFileName());
        Check(cDimm.AddDirectory(CString("hd0:\\override\\"), FALSE));
    }
    const char* GetIniFileName() override { return m_sIni.c_str(); }
    const char* GetKeyFileName() override { return m_sKey.c_str(); }

    // The host path of a file below the folder ("hd0/data/A0.bif").
    std::string HostPath(const std::string& sRelative) const { return m_sFolder + "/" + sRelative; }

    static bool WriteHostFile(const std::string& sPath, const void* pData, size_t nSize)
    {
        FILE* pFile = fopen(sPath.c_str(), "wb");
        if (pFile == nullptr) {
            return false;
        }
        const bool bWritten = nSize == 0 || fwrite(pData, 1, nSize, pFile) == nSize;
        return fclose(pFile) == 0 && bWritten;
    }

private:
    static std::string MakeFolder()
    {
        struct stat st;
        const char* szTemp = getenv("TMPDIR");
        const std::string sBase = stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm"
            : szTemp != nullptr && *szTemp != '\0'                                    ? szTemp
                                                                                      : "/tmp";
        for (unsigned n = 0; n < 1000; n++) {
            const std::string sPath = sBase + "/tavrel-fuzz-" + std::to_string(getpid()) + "-" + std::to_string(n);
            if (mkdir(sPath.c_str(), 0700) == 0) {
                return sPath;
            }
        }
        abort();
    }
    static std::string& s_sFolderToRemove()
    {
        static std::string s;
        return s;
    }
    static void RemoveFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(s_sFolderToRemove(), ec);
    }

    std::string m_sFolder;
    std::string m_sIni;
    std::string m_sKey;
};
