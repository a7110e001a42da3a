// CVoiceChatLauncher: starts and ends the voice-chat program (see the header).
#include "CVoiceChatLauncher.h"

#include "CTessel.h"
#include "win32/Files.h"
#include "win32/Ini.h"
#include "win32/Process.h"

CVoiceChatLauncher::CVoiceChatLauncher()
    : m_bRunning(0)
    , m_bFound(0)
    , m_hProcess(NULL)
{
}

CVoiceChatLauncher::~CVoiceChatLauncher()
{
    Stop();
}

void CVoiceChatLauncher::FindProgram(const char* szIniFile)
{
    std::lock_guard<std::recursive_mutex> lock(m_csLauncher);
    m_sProgramFolder.Empty();
    m_bFound = 0;
    if (szIniFile == NULL) {
        return;
    }
    char szFolder[256] = { 0 };
    GetPrivateProfileString("RogerWilco", "Path", "", szFolder, sizeof(szFolder), szIniFile);
    if (szFolder[0] == '\0') {
        return;
    }
    // The separator is added whether or not the folder already ends with one.
    m_sProgramFolder = szFolder;
    m_sProgramFolder += "\\";
    const DWORD nAttributes = GetFileAttributes(GetProgramPath());
    m_bFound
        = nAttributes != INVALID_FILE_ATTRIBUTES && (nAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ? 1 : 0;
}

CString CVoiceChatLauncher::GetProgramPath() const
{
    return m_sProgramFolder + PROGRAM_FILE;
}

void CVoiceChatLauncher::SetHostAddress(const CString& sAddress)
{
    std::lock_guard<std::recursive_mutex> lock(m_csLauncher);
    m_sHostAddress = sAddress;
}

BOOL CVoiceChatLauncher::Launch(const CString& sArguments)
{
    std::lock_guard<std::recursive_mutex> lock(m_csLauncher);
    if (m_bRunning) {
        return FALSE;
    }
    // The folder is looked up at each start: the application object (and its ini file) is
    // complete only after this member is built.
    if (g_pTessel != NULL) {
        FindProgram(g_pTessel->GetIniFileName());
    }
    if (!m_bFound) {
        return FALSE;
    }
    // The program's path is also its first argument, quoted for a folder with blanks.
    CString sPath = GetProgramPath();
    CString sCommandLine = "\"" + sPath + "\" " + sArguments;
    STARTUPINFOA startup {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info {};
    if (!CreateProcess(sPath, sCommandLine.GetBuffer(0), NULL, NULL, FALSE, 0, NULL, NULL, &startup, &info)) {
        sCommandLine.ReleaseBuffer();
        m_hProcess = NULL; // a failed spawn leaves no handle
        return FALSE;
    }
    sCommandLine.ReleaseBuffer();
    if (info.hThread != NULL) {
        CloseHandle(info.hThread);
    }
    m_hProcess = info.hProcess;
    m_bRunning = 1;
    return TRUE;
}

BOOL CVoiceChatLauncher::StartHost()
{
    return Launch("/create");
}

BOOL CVoiceChatLauncher::StartClient()
{
    std::lock_guard<std::recursive_mutex> lock(m_csLauncher);
    // The address is one argument: quotes in it are dropped.
    CString sAddress = m_sHostAddress;
    sAddress.Remove('"');
    return Launch("/join \"" + sAddress + "\"");
}

BOOL CVoiceChatLauncher::Stop()
{
    std::lock_guard<std::recursive_mutex> lock(m_csLauncher);
    if (m_bRunning && m_hProcess != NULL) {
        TerminateProcess(m_hProcess, 0);
        CloseHandle(m_hProcess);
    }
    m_hProcess = NULL;
    m_bRunning = 0;
    return TRUE;
}
