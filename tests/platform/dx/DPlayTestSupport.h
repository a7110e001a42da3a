// Helpers of the session layer's tests: objects bound to 127.0.0.1 on a free port, bounded waits
// and a receive that sorts system messages from data.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "dx/DPlay.h"

namespace dplaytest {

// The program GUID the tests' sessions carry.
extern const GUID kApplication;

// A UDP port nothing listens on right now.
WORD FreePort();

// A compound address: the TCP/IP provider, sHost (left out when NULL) and nPort (left out when 0).
std::vector<BYTE> InetAddress(const char* pszHost, WORD nPort);

// A new session object bound to TCP/IP at 127.0.0.1:nPort (asserts on failure).
LPDIRECTPLAY4A MakeBound(WORD nPort);

// Calls pred until it is TRUE or dwBoundMs of real time passed; the last answer.
bool WaitFor(const std::function<bool()>& pred, DWORD dwBoundMs);

// One received message.
struct Received {
    DPID idFrom = 0;
    DPID idTo = 0;
    DWORD dwSysType = 0; // 0 for data
    DPID idSubject = 0; // system messages about a player
    std::string sSubjectName;
    std::vector<BYTE> data;
};

// Takes every waiting message of pDP into pOut (buffer grown on DPERR_BUFFERTOOSMALL).
void Drain(LPDIRECTPLAY4A pDP, std::vector<Received>* pOut);

// Waits (at most dwBoundMs) until pred holds for one message taken from pDP; the messages taken
// on the way stay in *pSeen. Returns the matching one (dwSysType 0xFFFFFFFF when none came).
Received WaitForMessage(LPDIRECTPLAY4A pDP, const std::function<bool(const Received&)>& pred, DWORD dwBoundMs,
    std::vector<Received>* pSeen = nullptr);

// The sessions a search finds.
struct FoundSession {
    GUID guidInstance;
    std::string sName;
    DWORD dwFlags;
    DWORD dwMaxPlayers;
    DWORD dwCurrentPlayers;
};
HRESULT Search(LPDIRECTPLAY4A pDP, DWORD dwTimeout, DWORD dwFlags, std::vector<FoundSession>* pOut);

// Joins the session with that instance GUID and password (NULL: none).
HRESULT Join(LPDIRECTPLAY4A pDP, const GUID& guidInstance, const char* pszPassword);

// Creates the object's player.
HRESULT MakePlayer(LPDIRECTPLAY4A pDP, const char* pszName, DWORD dwFlags, DPID* pId);

// The players of the session as (id, name, flags).
struct ListedPlayer {
    DPID id;
    std::string sName;
    DWORD dwFlags;
};
std::vector<ListedPlayer> Players(LPDIRECTPLAY4A pDP);

} // namespace dplaytest
