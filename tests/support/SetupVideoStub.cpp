// The configuration tool tests' stand-in for the video test programs and the driver installer
// (copied into a test folder as "tkdxtest", "tkgltest" and "glsetup").
//
// Run as <name>, it writes "<name>.log" in its current folder: one line per argument
// ("argv[i]=..."), the folder ("cwd=..."), and the four [Program Options] keys it reads from
// "tavrel.ini" there ("<key>=<value>", "<absent>" for a missing key). Then it waits until
// "<name>.release" exists, writes "<name>.done" and ends with 0. It also ends (with 1) when its
// folder is removed, so a test that never releases it leaves no process behind.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "win32/Ini.h"

namespace {

// Writes sText to sPath through a temporary file, so a reader sees all of it or nothing.
bool WriteWhole(const std::string& sPath, const std::string& sText)
{
    std::string sTemp = sPath + ".part";
    FILE* pFile = fopen(sTemp.c_str(), "wb");
    if (pFile == nullptr)
        return false;
    bool bOk = fwrite(sText.data(), 1, sText.size(), pFile) == sText.size();
    bOk = fclose(pFile) == 0 && bOk;
    return bOk && rename(sTemp.c_str(), sPath.c_str()) == 0;
}

bool Exists(const std::string& sPath)
{
    struct stat st;
    return stat(sPath.c_str(), &st) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::string sName = argc > 0 ? argv[0] : "stub";
    size_t nSlash = sName.rfind('/');
    if (nSlash != std::string::npos)
        sName = sName.substr(nSlash + 1);
    // Started under the name the game's programs have ("tkdxtest.exe"), it answers to its plain name.
    if (sName.size() > 4 && sName.compare(sName.size() - 4, 4, ".exe") == 0)
        sName.erase(sName.size() - 4);

    char szFolder[PATH_MAX] = {};
    if (getcwd(szFolder, sizeof(szFolder)) == nullptr)
        return 1;
    const std::string sFolder = szFolder;

    std::string sLog;
    for (int i = 0; i < argc; ++i)
        sLog += "argv[" + std::to_string(i) + "]=" + argv[i] + "\n";
    sLog += "cwd=" + sFolder + "\n";
    for (const char* szKey : { "GLSetup Driver", "16Bit Textures", "Resolution", "BitsPerPixel" }) {
        char szValue[256] = {};
        GetPrivateProfileString(
            "Program Options", szKey, "<absent>", szValue, sizeof(szValue), ".\\tavrel.ini");
        sLog += std::string(szKey) + "=" + szValue + "\n";
    }
    if (!WriteWhole(sFolder + "/" + sName + ".log", sLog))
        return 1;

    const std::string sRelease = sFolder + "/" + sName + ".release";
    while (!Exists(sRelease)) {
        if (!Exists(sFolder))
            return 1;
        usleep(5000);
    }
    WriteWhole(sFolder + "/" + sName + ".done", "done\n");
    return 0;
}
