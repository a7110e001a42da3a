// CVoiceChatLauncher: the voice-chat launcher, the member cVoiceChat of the application object.
//
// Starts an outside voice-chat program beside a TCP/IP session: "/create" on the host, "/join"
// and the host's address on a client, ended when the session closes. The program's folder is
// the [RogerWilco] "Path" setting (empty by default); the program is started only when that
// folder holds it, so by default there is no voice chat and both starts answer FALSE.
//
// Threads: the session hooks call it (the session-opened hook on the game loop, the closed hook
// where the network closes the session); one call at a time.
#pragma once

#include <mutex>

#include "PlTypes.h"
#include "afx/CString.h"

class CVoiceChatLauncher {
public:
    // The program's file, in the folder.
    static constexpr const char* PROGRAM_FILE = "roger.exe";

    CVoiceChatLauncher();
    // Ends a program it started that still runs.
    ~CVoiceChatLauncher();

    // Reads [RogerWilco] "Path" of szIniFile: a set folder becomes m_sProgramFolder with a
    // backslash added, and m_bFound tells whether the program's file is there.
    void FindProgram(const char* szIniFile);
    // Looks the folder up (FindProgram with the application's ini file) and starts the program
    // with "/create" (host) or "/join" and the host's address (client), without waiting. FALSE, nothing kept,
    // when the program is not found or does not start.
    BOOL StartHost();
    BOOL StartClient();
    void SetHostAddress(const CString& sAddress);
    // Ends the program this launcher started, once; TRUE in every case.
    BOOL Stop();

    // The program's path: the folder followed by the file name.
    CString GetProgramPath() const;

    CString m_sHostAddress;
    CString m_sProgramFolder; // ends with a backslash once set
    BYTE m_bRunning; // a program started here runs
    BYTE m_bFound; // the folder holds the program
    HANDLE m_hProcess; // the started program, NULL when none
    // Held by every operation: the session hooks start the program on the network thread while
    // the game loop may close the session and stop it.
    std::recursive_mutex m_csLauncher;

private:
    BOOL Launch(const CString& sArguments);
};
