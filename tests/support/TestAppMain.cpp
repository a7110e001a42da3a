// tesseltestapp: the test application. It runs CTestTessel with one recording engine, in a
// window or full screen, prints the engine's input events, and at the end prints
// "updates=N renders=N shutdowns=N". The engine core's end-to-end tests run it.
//
//   tesseltestapp [--seconds N] [--frames N] [--windowed] [--fps N] [--assert] [words...]
//
// --seconds N ends the run with an ordinary shut-down after N seconds of updates, --frames N after
// N frames drawn; it prints "tesseltestapp: running" on standard error at its first update; --fps sets
// "Maximum Frame Rate"; --assert makes the first update fail an assertion. The options live in
// an ini file in a folder of its own under the temporary folder, removed at the end.
#include <cstdio>
#include <string>

#include "CKeyFileWriter.h"
#include "CTestCallLog.h"
#include "CTestAppArguments.h"
#include "CTestEngine.h"
#include "CTestTessel.h"
#include "afx/CFile.h"
#include "stream/CWriteStream.h"
#include "win32/Files.h"
#include "win32/Ini.h"
#include "win32/Process.h"
#include "win32/VirtualKeys.h"

namespace {

void RemoveRunFolder(const std::string& sFolder)
{
    for (const char* szName : { "Tessel.ini", "Tessel.key", "Tessel.log", "Tessel.err" }) {
        DeleteFile((sFolder + "/" + szName).c_str());
    }
    RemoveDirectory(sFolder.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    CTestAppArguments arguments;
    if (!arguments.Parse(argc, argv)) {
        fprintf(stderr,
            "usage: tesseltestapp [--seconds N] [--frames N] [--windowed] [--fps N] [--assert] [words...]\n");
        return 2;
    }
    // The game's command line, as a shortcut would pass it; then the password leaves argv.
    std::string sCommandLine = CTessel::BuildCommandLine(argc, argv);
    CTessel::BlankPassword(argc, argv);

    char szTemp[MAX_PATH];
    DWORD nTemp = GetTempPath(sizeof(szTemp), szTemp);
    std::string sFolder = (nTemp > 0 && nTemp < sizeof(szTemp)) ? std::string(szTemp) : std::string("/tmp/");
    if (!sFolder.empty() && sFolder.back() != '/' && sFolder.back() != '\\') {
        sFolder += '/';
    }
    sFolder += "tesseltestapp-" + std::to_string(GetCurrentProcessId());
    CreateDirectory(sFolder.c_str(), NULL);
    std::string sIni = sFolder + "/Tessel.ini";
    WritePrivateProfileString(
        "Program Options", "Full Screen", arguments.m_bWindowed ? "0" : "1", sIni.c_str());
    if (arguments.m_nFramesPerSecond != 0) {
        WritePrivateProfileString("Program Options", "Maximum Frame Rate",
            std::to_string(arguments.m_nFramesPerSecond).c_str(), sIni.c_str());
    }

    // The application reads a key file at start-up: one archive without resources.
    {
        CKeyFileWriter key;
        CWriteStream out;
        std::string sError;
        DWORD nArchive = 0;
        CFile file;
        if (!key.AddArchive("data\\NONE.bif", 0, CKeyFileWriter::LOCATION_HD0, &nArchive, sError)
            || !key.Write(out, sError)
            || !file.Open((sFolder + "/Tessel.key").c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) {
            fprintf(stderr, "tesseltestapp: cannot write the key file %s\n", sError.c_str());
            RemoveRunFolder(sFolder);
            return 1;
        }
        const BOOL bWritten = file.Write(out.Data(), static_cast<UINT>(out.Size()));
        file.Close();
        if (!bWritten) {
            fprintf(stderr, "tesseltestapp: cannot write the key file\n");
            RemoveRunFolder(sFolder);
            return 1;
        }
    }

    CTestCallLog::Enable(FALSE);
    int nExitCode = 0;
    DWORD nUpdates = 0;
    DWORD nRenders = 0;
    int nShutDowns = 0;
    {
        CTestTessel app(sFolder.c_str());
        app.m_nRunMilliseconds = static_cast<DWORD>(arguments.m_nSeconds) * 1000;
        app.m_nRunRenders = static_cast<DWORD>(arguments.m_nFrames);
        app.m_bReportRunning = TRUE;
        app.m_bAssertOnFirstUpdate = arguments.m_bAssert;
        app.Init();
        if (app.m_pTestEngine != NULL) {
            CTestEngine* pEngine = app.m_pTestEngine;
            pEngine->m_bRecord = FALSE;
            pEngine->m_bPrintInput = TRUE;
            pEngine->CheckEverything(TRUE);
            std::vector<CKeyInfo> keys;
            for (int nKey = 'A'; nKey <= 'Z'; nKey++) {
                keys.emplace_back(static_cast<BYTE>(nKey), 0, 0);
            }
            for (int nKey = '0'; nKey <= '9'; nKey++) {
                keys.emplace_back(static_cast<BYTE>(nKey), 0, 0);
            }
            for (int nKey :
                { VK_SPACE, VK_RETURN, VK_ESCAPE, VK_BACK, VK_TAB, VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN }) {
                keys.emplace_back(static_cast<BYTE>(nKey), 0, 0);
            }
            pEngine->SetKeys(keys);
        }
        std::string sLine = sCommandLine;
        nExitCode = app.Run(NULL, NULL, sLine.data(), 1);
        nUpdates = app.m_nUpdates;
        nRenders = app.m_nRenders;
        nShutDowns = (app.m_pTestEngine != NULL) ? app.m_pTestEngine->m_nDestroyed.load() : 0;
    }
    g_pTessel = NULL;
    RemoveRunFolder(sFolder);

    printf("updates=%u renders=%u shutdowns=%d\n", static_cast<unsigned>(nUpdates),
        static_cast<unsigned>(nRenders), nShutDowns);
    fflush(stdout);
    return nExitCode;
}
