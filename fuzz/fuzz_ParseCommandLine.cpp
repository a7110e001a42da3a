// Fuzzes the command line: the bytes, up to the first zero byte (argv words cannot hold one), are
// the line that CTessel::ParseCommandLine reads into the m_bCommand.../m_sCommand... members.
//
// Checked on every input:
//   - m_nMaxPlayers stays in 1 .. 6;
//   - host and connect are never both set, nor new game and load game;
//   - a host name only comes with host, an address only with connect, a port only with one of
//     them, a location only with its flag;
//   - the words left over are each preceded by one space, and reading them again changes no
//     member and leaves them as they are (a switch is never left behind).
#include "FuzzTessel.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "CTessel.h"

namespace {

// The smallest application object: the thread bodies are never started here.
class CCommandLineTessel : public CFuzzTessel {
public:

    // The command-line members as a new object has them.
    void ResetCommandLine(const CString& sLine)
    {
        m_sCommandLine = sLine;
        m_bCommandHost = FALSE;
        m_bCommandConnect = FALSE;
        m_sCommandAddress.Empty();
        m_sCommandPort.Empty();
        m_sCommandName.Empty();
        m_sCommandPassword.Empty();
        m_bCommandNewGame = FALSE;
        m_bCommandLoadGame = FALSE;
        m_sCommandHostName.Empty();
        m_bCommandLocation = 0;
        m_sCommandLocation.Empty();
        m_bExpansion = 0;
        m_nMaxPlayers = 6;
    }
};

// The application object lives for the whole run (reachable, so not a leak).
CCommandLineTessel* s_pApp = nullptr;


} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*pArgc*/, char*** /*pArgv*/)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    s_pApp = new CCommandLineTessel;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const char* pText = reinterpret_cast<const char*>(pData);
    const void* pZero = memchr(pText, '\0', nSize);
    const size_t nLength = pZero != nullptr ? static_cast<size_t>(static_cast<const char*>(pZero) - pText) : nSize;

    CCommandLineTessel& app = *s_pApp;
    app.ResetCommandLine(CString(pText, static_cast<int>(nLength)));
    app.ParseCommandLine();

    Check(app.m_nMaxPlayers >= 1 && app.m_nMaxPlayers <= 6);
    Check(!(app.m_bCommandHost && app.m_bCommandConnect));
    Check(!(app.m_bCommandNewGame && app.m_bCommandLoadGame));
    Check(app.m_sCommandHostName.IsEmpty() || app.m_bCommandHost);
    Check(app.m_sCommandAddress.IsEmpty() || app.m_bCommandConnect);
    Check(app.m_sCommandPort.IsEmpty() || app.m_bCommandHost || app.m_bCommandConnect);
    Check(app.m_sCommandLocation.IsEmpty() || app.m_bCommandLocation);
    Check(app.m_sCommandLine.GetLength() <= static_cast<int>(nLength) + 1);
    Check(app.m_sCommandLine.IsEmpty() || app.m_sCommandLine[0] == ' ');

    // The rest again, from a new object's state: nothing in it is a switch.
    const CString sRest = app.m_sCommandLine;
    app.ResetCommandLine(sRest);
    app.ParseCommandLine();
    Check(app.m_sCommandLine == sRest);
    Check(!app.m_bCommandHost && !app.m_bCommandConnect && !app.m_bCommandNewGame && !app.m_bCommandLoadGame);
    Check(app.m_sCommandName.IsEmpty() && app.m_sCommandPassword.IsEmpty() && app.m_sCommandPort.IsEmpty());
    Check(app.m_bCommandLocation == 0 && app.m_bExpansion == 0 && app.m_nMaxPlayers == 6);
    return 0;
}
