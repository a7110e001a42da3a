// What the fuzz targets of the session message layer share: a game with a session network double,
// opened in a fresh working folder of its own (removed at exit), with every message box answered;
// and their seeds, which start with two bytes (what the input picks, and the sender's slot) before
// the message body.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "COmnGame.h"
#include "CSessionNetworkDouble.h"
#include "CTavrelTessel.h"
#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "win32/MessageBox.h"

struct FuzzSessionBed {
    CTavrelTessel* pApp = nullptr;
    COmnGame* pGame = nullptr;
    CSessionNetworkDouble* pNet = nullptr;
    std::string sFolder; // the working folder
};

// The one bed of this process.
inline FuzzSessionBed& SessionBed()
{
    static FuzzSessionBed bed;
    return bed;
}

// Makes the bed in a new folder "tavrel-<szName>-XXXXXX" under /dev/shm (or /tmp), which becomes
// the working folder and goes, with all it holds, when the process ends.
inline FuzzSessionBed& OpenSessionBed(const char* szName)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    struct stat st;
    std::string sTemplate = (stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm" : "/tmp");
    sTemplate += std::string("/tavrel-") + szName + "-XXXXXX";
    const char* szFolder = mkdtemp(sTemplate.data());
    Check(szFolder != nullptr && chdir(szFolder) == 0);
    FuzzSessionBed& bed = SessionBed();
    bed.sFolder = szFolder;
    atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(SessionBed().sFolder, ec);
    });
    PlSetMessageBoxHook([](void*, LPCSTR, LPCSTR, UINT) -> int { return IDOK; }, nullptr);
    bed.pApp = new CTavrelTessel();
    bed.pGame = new COmnGame();
    bed.pApp->m_pObjectGame = bed.pGame;
    bed.pNet = new CSessionNetworkDouble();
    return bed;
}

// Writes the seed NAME: the pick, the sender's slot, then the body.
inline void WriteSessionSeed(const std::string& sCorpus, const std::string& sName, BYTE nPick, BYTE nSlot,
    const std::vector<BYTE>& body)
{
    std::vector<BYTE> seed { nPick, nSlot };
    seed.insert(seed.end(), body.begin(), body.end());
    WriteFuzzSeed(sCorpus, sName, seed);
}
