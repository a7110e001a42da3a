// CDemoLobby: how the automated runs' host fills its lobby (see the header).
#include "CDemoLobby.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "CMultiplayerSettings.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "win32/Ini.h"

namespace {

const char* const SECTION = "Multiplayer";
const char* const KEY_CONTROLLERS = "Demo Controllers";
const char* const KEY_PERMISSIONS = "Demo Permissions";
const char* const KEY_PARTY_GOLD = "Demo Party Gold";

std::string Trimmed(const std::string& s)
{
    const size_t nFirst = s.find_first_not_of(" \t");
    if (nFirst == std::string::npos) {
        return std::string();
    }
    return s.substr(nFirst, s.find_last_not_of(" \t") - nFirst + 1);
}

// The comma-separated entries of s, each trimmed.
std::vector<std::string> Entries(const std::string& s)
{
    std::vector<std::string> aEntries;
    size_t nStart = 0;
    for (;;) {
        const size_t nComma = s.find(',', nStart);
        aEntries.push_back(
            Trimmed(s.substr(nStart, nComma == std::string::npos ? std::string::npos : nComma - nStart)));
        if (nComma == std::string::npos) {
            return aEntries;
        }
        nStart = nComma + 1;
    }
}

} // namespace

void CDemoLobby::ParseControllers(const char* szValue, INT anRank[NUM_SLOTS])
{
    std::fill(anRank, anRank + NUM_SLOTS, NO_RANK);
    const std::string sValue = Trimmed(szValue != nullptr ? szValue : "");
    if (sValue.empty()) {
        return;
    }
    const std::vector<std::string> aEntries = Entries(sValue);
    for (size_t n = 0; n < aEntries.size(); n++) {
        const std::string& sEntry = aEntries[n];
        if (sEntry.empty()) {
            continue;
        }
        if (n >= static_cast<size_t>(NUM_SLOTS)) {
            CTavrelMessage::SessionLine("%s: entry %d \"%s\" left out: only six character slots",
                KEY_CONTROLLERS, static_cast<int>(n), sEntry.c_str());
            continue;
        }
        char* pEnd = nullptr;
        const long nRank = strtol(sEntry.c_str(), &pEnd, 10);
        if (pEnd == sEntry.c_str() || *pEnd != '\0' || nRank < 0
            || nRank >= CMultiplayerSettings::MAX_PLAYERS) {
            CTavrelMessage::SessionLine("%s: entry %d \"%s\" left out: not a player 0-5", KEY_CONTROLLERS,
                static_cast<int>(n), sEntry.c_str());
            continue;
        }
        anRank[n] = static_cast<INT>(nRank);
    }
}

BOOL CDemoLobby::ParsePermissions(const char* szValue, BOOL abFlags[NUM_PERMISSIONS])
{
    const std::string sValue = Trimmed(szValue != nullptr ? szValue : "");
    if (sValue.empty()) {
        return FALSE;
    }
    // Either eight characters or eight comma-separated entries, each 0 or 1.
    std::vector<std::string> aEntries = Entries(sValue);
    if (aEntries.size() == 1) {
        aEntries.clear();
        for (char c : sValue) {
            aEntries.emplace_back(1, c);
        }
    }
    BOOL bGood = aEntries.size() == static_cast<size_t>(NUM_PERMISSIONS);
    for (const std::string& sEntry : aEntries) {
        bGood = bGood && (sEntry == "0" || sEntry == "1");
    }
    if (!bGood) {
        CTavrelMessage::SessionLine(
            "%s \"%s\" left out: not eight flags of 0 or 1", KEY_PERMISSIONS, sValue.c_str());
        return FALSE;
    }
    for (INT n = 0; n < NUM_PERMISSIONS; n++) {
        abFlags[n] = aEntries[n] == "1";
    }
    return TRUE;
}

void CDemoLobby::Read(const char* szIniFile)
{
    if (m_bRead) {
        return;
    }
    m_bRead = TRUE;
    char szValue[256];
    GetPrivateProfileString(SECTION, KEY_CONTROLLERS, "", szValue, sizeof(szValue), szIniFile);
    ParseControllers(szValue, m_anRank);
    GetPrivateProfileString(SECTION, KEY_PERMISSIONS, "", szValue, sizeof(szValue), szIniFile);
    m_bPermissions = ParsePermissions(szValue, m_abPermissions);
    m_nPartyGold
        = std::max<LONG>(0, static_cast<LONG>(GetPrivateProfileInt(SECTION, KEY_PARTY_GOLD, 0, szIniFile)));
}

BOOL CDemoLobby::Update(CMultiplayerSettings& settings, INT nWanted)
{
    CTavrelMessage::CNetworkPort& net = g_pTavrelTessel->GetTavrelMessage()->Network();
    if (!net.GetSessionOpen() || !net.GetSessionHosting()) {
        return FALSE;
    }
    BOOL bChanged = FALSE;
    if (m_bPermissions && !m_bPermissionsSet) {
        m_bPermissionsSet = TRUE;
        for (INT n = 0; n < NUM_PERMISSIONS; n++) {
            settings.SetPermission(-1, n, m_abPermissions[n], FALSE);
        }
        bChanged = TRUE;
    }
    if (m_aJoined.empty()) {
        m_aJoined.push_back(net.GetLocalPlayerID());
    }
    for (INT nSlot = 0; nSlot < CMultiplayerSettings::MAX_PLAYERS; nSlot++) {
        const DWORD idPlayer = net.GetPlayerID(nSlot);
        if (idPlayer != 0 && std::find(m_aJoined.begin(), m_aJoined.end(), idPlayer) == m_aJoined.end()) {
            m_aJoined.push_back(idPlayer);
            // A player seen before the default set was changed gets it now.
            if (m_bPermissions) {
                settings.SetPermission(nSlot, FALSE);
                bChanged = TRUE;
            }
        }
    }
    // No slot changes hands before every player the host waits for has joined and is ready: a
    // player who joins after a handover has the host fetch the slot from its new controller in the
    // middle of the exchange that brings the joiner its characters, and the host's copy of that
    // character was lost on the way.
    BOOL bAllReady = static_cast<INT>(m_aJoined.size()) >= nWanted;
    for (DWORD idPlayer : m_aJoined) {
        bAllReady = bAllReady
            && (net.FindPlayerLocationByID(idPlayer, FALSE) < 0 || settings.HasPlayerID(idPlayer));
    }
    BOOL bDone = TRUE;
    for (INT n = 0; n < NUM_SLOTS && !bAllReady; n++) {
        if (m_anRank[n] != NO_RANK && m_aGiven[n] == 0) {
            bDone = FALSE;
        }
    }
    for (INT n = 0; n < NUM_SLOTS && bAllReady; n++) {
        const INT nRank = m_anRank[n];
        if (nRank == NO_RANK || nRank >= static_cast<INT>(m_aJoined.size()) || m_aGiven[n] != 0) {
            continue;
        }
        const DWORD idPlayer = m_aJoined[nRank];
        const INT nPlayerSlot = net.FindPlayerLocationByID(idPlayer, FALSE);
        if (nPlayerSlot < 0) {
            // Gone again before its slots were given: they stay with the host.
            continue;
        }
        if (!settings.HasPlayerID(idPlayer)) {
            // Not ready yet: until a joining player holds every character it takes in only the
            // settings and the characters, so it could not answer a demand for the slot it
            // controls (the host's pass after a join asks every controller for its slots).
            bDone = FALSE;
            continue;
        }
        settings.SetCharacterControlledByPlayer(n, nPlayerSlot, FALSE, FALSE);
        if (settings.m_pnCharacterControlledByPlayer[n] == idPlayer) {
            m_aGiven[n] = idPlayer;
            bChanged = TRUE;
        }
        // Not done in the tick that hands a slot on: the lobby shows the new controller (and
        // sends the settings) before the game can start.
        bDone = FALSE;
    }
    if (bChanged) {
        g_pTavrelTessel->GetTavrelMessage()->SendSettings(CString());
    }
    return bDone;
}

BOOL CDemoLobby::Gave(INT nSlot) const
{
    return nSlot >= 0 && nSlot < NUM_SLOTS && m_aGiven[nSlot] != 0;
}
