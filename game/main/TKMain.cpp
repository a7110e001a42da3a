// TKMain: the game, started from the game folder (the folder of Tavrel.ini and Tessel.key).
//
// One instance runs per user: the product name names a lock that the first instance holds for
// its whole life, and a second start ends at once with 0. A start whose lock cannot be made at
// all ends with 0 too (0 is every start that does not run the game), after one line on standard
// error that names the lock file's folder. The application object lives on this function's
// stack; Run returns when the window's message pump ends.
#include <cstdio>
#include <string>

#include "CTavrelTessel.h"
#include "LuaConsole.h"
#include "win32/Errors.h"
#include "win32/Files.h"
#include "win32/Kernel.h"
#include "win32/Time.h"

int main(int argc, char** argv)
{
    // The debugging console's package exists before anything else of the program.
    OpenLuaConsolePackage();

    // The command line as a shortcut would pass it; then the password leaves argv.
    std::string sCommandLine = CTessel::BuildCommandLine(argc, argv);
    CTessel::BlankPassword(argc, argv);

    CTavrelTessel::RegisterProgramResources();
    CTessel::GetVersionInfo(NULL);

    // Held for the life of the process; the system drops it when the process ends.
    HANDLE hInstanceLock = CreateMutex(NULL, FALSE, g_sProductName);
    if (hInstanceLock == NULL) {
        const DWORD dwError = GetLastError();
        char szTemp[MAX_PATH] = "";
        GetTempPath(sizeof(szTemp), szTemp);
        fprintf(stderr, "TKMain: cannot create the lock file of \"%s\" in %s (error %u)\n",
            static_cast<const char*>(g_sProductName), szTemp, static_cast<unsigned>(dwError));
        return 0;
    }
    const DWORD dwWait = WaitForSingleObject(hInstanceLock, 0);
    if (dwWait != WAIT_OBJECT_0 && dwWait != WAIT_ABANDONED) {
        // Another instance runs.
        CloseHandle(hInstanceLock);
        return 0;
    }

    int nExitCode = 0;
    {
        CTavrelTessel app;
        app.Init();
        // "luaAuto.cfg" from the current folder; its result does not matter.
        LuaStartUp();
        nExitCode = app.Run(NULL, NULL, sCommandLine.data(), 1);
        // The worker threads use the game object, the screens and the message queue that the
        // destructor deletes.
        app.JoinThreads();
        // "luaAutoS.cfg", after the game-loop thread has ended.
        LuaShutDown();
    }
    // The application killed its frame timer as it went; the timer thread, idle now, is ended
    // too, so that no thread of the program's own outlives main.
    PlStopIdleTimerThread();
    return nExitCode;
}
