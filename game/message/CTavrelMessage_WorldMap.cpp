// CTavrelMessage: world-map travel in a session. A client asks the host to open the map
// ('m','r'); the host opens it on every machine ('m','s'); the traveller's choice goes to the host
// ('m','Q'), which saves under its auto-save name and travels, and its journey is announced to
// every client ('m','a'), which travels the same way. A client may close the map ('m','c'); a
// script's reveal or hide of an area is spread with 'm','R'.
//
// Bodies (after the 3 header bytes; integers little-endian):
//   'm','r'  value (4)                             'm','c'  -
//   'm','s'  status (1), traveller's id (4), value (4)
//   'm','Q' / 'm','a'  area length (1), area, link (4), entry length (1), entry, heading (2),
//                      interrupted (1), travel time (4)
//   'm','R'  name length (1), name, set (1)
// A body of another size, an area name of 0 or more than 8 characters or an entry point above 32
// is dropped with one log line. A client takes 'm','s' and 'm','a' from the host's slot only; the
// host takes 'm','Q' only from the recorded traveller while the map is open.
//
// Threads: the game-loop thread.
#include "CTavrelMessage.h"

#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CScreenWorldMap.h"
#include "CTavrelTessel.h"
#include "CWorldMap.h"
#include "stream/ByteOrder.h"

namespace {

constexpr DWORD MAP_REQUEST_BODY = 4;
constexpr DWORD MAP_STATUS_BODY = 9;
// The fixed part of a travel record's body: two length bytes, the link, the heading, the flag
// and the time.
constexpr DWORD MAP_TRAVEL_FIXED = 13;
// The auto-save names of the expansion campaign and of the game.
constexpr BYTE SAVE_NAME_EXPANSION_AUTO = 3;
constexpr BYTE SAVE_NAME_AUTO = 0;

COmnGame* MapGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

CScreenWorldMap* MapScreen()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pEngineWorldMap : nullptr;
}

BOOL MapIsActive()
{
    CScreenWorldMap* pMap = MapScreen();
    return pMap != nullptr && g_pTavrelTessel->m_pActiveEngine == static_cast<CEngine*>(pMap);
}

void Activate(CEngine* pEngine)
{
    if (pEngine != nullptr && g_pTavrelTessel->m_pActiveEngine != nullptr
        && g_pTavrelTessel->m_pActiveEngine != pEngine) {
        g_pTavrelTessel->m_pActiveEngine->SelectEngine(pEngine);
    }
}

void PutText(std::vector<BYTE>& v, const CString& s)
{
    v.push_back(static_cast<BYTE>(s.GetLength()));
    const char* p = static_cast<const char*>(s);
    v.insert(v.end(), p, p + s.GetLength());
}

// The body of a travel record; FALSE for names that cannot travel.
BOOL BuildTravel(const CTavrelMessage::SWorldMapTravel& t, std::vector<BYTE>& v)
{
    if (t.sArea.GetLength() > static_cast<int>(CTavrelMessage::MAX_RESREF_LENGTH)
        || t.sEntry.GetLength() > static_cast<int>(CTavrelMessage::MAX_ENTRY_POINT_LENGTH)) {
        return FALSE;
    }
    BYTE b[4];
    PutText(v, t.sArea);
    WriteUint32LE(b, static_cast<DWORD>(t.nLink));
    v.insert(v.end(), b, b + 4);
    PutText(v, t.sEntry);
    WriteUint16LE(b, t.nHeading);
    v.insert(v.end(), b, b + 2);
    v.push_back(t.bInterrupted);
    WriteUint32LE(b, t.nTravelTime);
    v.insert(v.end(), b, b + 4);
    return TRUE;
}

// A travel record read from a whole packet; FALSE when the lengths do not add up to the size or
// a name is out of bounds.
BOOL ReadTravel(const BYTE* pMessage, DWORD dwSize, CTavrelMessage::SWorldMapTravel& t)
{
    const DWORD h = CTavrelMessage::SPEC_MSG_HEADER_LENGTH;
    if (pMessage == nullptr || dwSize < h + MAP_TRAVEL_FIXED) {
        return FALSE;
    }
    const BYTE* p = pMessage + h;
    const DWORD n = dwSize - h;
    const DWORD la = p[0];
    if (la == 0 || la > CTavrelMessage::MAX_RESREF_LENGTH || n < MAP_TRAVEL_FIXED + la) {
        return FALSE;
    }
    const DWORD le = p[5 + la];
    if (le > CTavrelMessage::MAX_ENTRY_POINT_LENGTH || n != MAP_TRAVEL_FIXED + la + le) {
        return FALSE;
    }
    t.sArea = CString(reinterpret_cast<const char*>(p + 1), static_cast<int>(la));
    t.nLink = static_cast<LONG>(ReadUint32LE(p + 1 + la));
    t.sEntry = CString(reinterpret_cast<const char*>(p + 6 + la), static_cast<int>(le));
    t.nHeading = ReadUint16LE(p + 6 + la + le);
    t.bInterrupted = p[8 + la + le];
    t.nTravelTime = ReadUint32LE(p + 9 + la + le);
    return TRUE;
}

// Steps 3 to 6 of a journey received: the game's travel record, the transition, the map closed
// and the world screen active.
void Travel(const CTavrelMessage::SWorldMapTravel& t)
{
    COmnGame* pGame = MapGame();
    CScreenWorldMap* pMap = MapScreen();
    if (pGame == nullptr || pMap == nullptr) {
        CTavrelMessage::LogLine("pWorldMap != NULL: a journey without a world-map screen");
        return;
    }
    CGameSave& save = pGame->GetGameSave();
    save.m_saveStateArea = CResRef(t.sArea);
    save.m_nSaveStateValue = static_cast<DWORD>(t.nLink);
    pMap->ArriveFromTravel(CResRef(t.sArea), t.sEntry, t.nHeading, t.bInterrupted != 0, t.nTravelTime);
}

} // namespace

BOOL CTavrelMessage::RequestWorldMap(SHORT nValue)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || net.GetSessionHosting()) {
        return FALSE;
    }
    const CString sHost = HostName();
    if (sHost.IsEmpty()) {
        return FALSE;
    }
    BYTE body[MAP_REQUEST_BODY];
    WriteUint32LE(body, static_cast<DWORD>(static_cast<LONG>(nValue)));
    if (!net.SendSpecificMessage(
            sHost, SEND_GAME_MESSAGE, MSG_TYPE_WORLD_MAP, MSG_SUBTYPE_WORLD_MAP_REQUEST, body, MAP_REQUEST_BODY)) {
        LogLine("bSuccess == TRUE: the world-map request was not sent");
    }
    return TRUE;
}

BOOL CTavrelMessage::OnRequestWorldMap(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || !net.GetSessionHosting()) {
        return FALSE;
    }
    if (pMessage == nullptr || dwSize != SPEC_MSG_HEADER_LENGTH + MAP_REQUEST_BODY) {
        LogLine("CTavrelMessage::OnRequestWorldMap: Bad message size (%lu bytes from slot %d).",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    CScreenWorld* pWorld = g_pTavrelTessel->GetScreenWorld();
    if (pWorld == nullptr) {
        return FALSE;
    }
    const WORD nValue = static_cast<WORD>(ReadUint32LE(pMessage + SPEC_MSG_HEADER_LENGTH) & 0xFFFF);
    const LONG idPlayer = static_cast<LONG>(net.GetPlayerID(nPlayerSlot));
    if (IsGameBusy()) {
        pWorld->SetPendingWorldMap(idPlayer, nValue);
    } else {
        pWorld->StartWorldMapForAll(idPlayer, nValue);
    }
    return TRUE;
}

BOOL CTavrelMessage::SendWorldMapStatus(BYTE nStatus, LONG idPlayer, LONG nValue)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || !net.GetSessionHosting()) {
        return FALSE;
    }
    BYTE body[MAP_STATUS_BODY];
    body[0] = nStatus;
    WriteUint32LE(body + 1, static_cast<DWORD>(idPlayer));
    WriteUint32LE(body + 5, static_cast<DWORD>(nValue));
    if (!net.SendSpecificMessage(CString(), SEND_GAME_MESSAGE | SEND_ALL_PLAYERS, MSG_TYPE_WORLD_MAP,
            MSG_SUBTYPE_WORLD_MAP_STATUS, body, MAP_STATUS_BODY)) {
        LogLine("bSuccess == TRUE: the world-map status was not sent");
    }
    return TRUE;
}

BOOL CTavrelMessage::OnWorldMapStatus(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    if (AcceptFromHost("CTavrelMessage::OnWorldMapStatus", nPlayerSlot, pMessage, dwSize, MAP_STATUS_BODY) == nullptr) {
        return FALSE;
    }
    CNetworkPort& net = Network();
    CScreenWorldMap* pMap = MapScreen();
    if (pMap == nullptr) {
        LogLine("pWorldMap != NULL: the world-map status without a world-map screen");
        return FALSE;
    }
    const BYTE* p = pMessage + SPEC_MSG_HEADER_LENGTH;
    const BYTE nStatus = p[0];
    const DWORD idPlayer = ReadUint32LE(p + 1);
    const WORD nValue = static_cast<WORD>(ReadUint32LE(p + 5) & 0xFFFF);
    const BOOL bTraveller = idPlayer == net.GetLocalPlayerID();
    if (!MapIsActive()) {
        if (nStatus == 1) {
            pMap->StartWorldMap(CScreenWorldMap::MODE_TRAVEL, nValue, bTraveller);
            Activate(pMap);
        }
        return TRUE;
    }
    pMap->StopWorldMap(FALSE);
    if (nStatus != 0) {
        pMap->StartWorldMap(CScreenWorldMap::MODE_TRAVEL, nValue, bTraveller);
    } else {
        Activate(g_pTavrelTessel->GetScreenWorld());
    }
    return TRUE;
}

BOOL CTavrelMessage::CancelWorldMap()
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || net.GetSessionHosting()) {
        return FALSE;
    }
    const CString sHost = HostName();
    if (sHost.IsEmpty()) {
        return FALSE;
    }
    if (!net.SendSpecificMessage(
            sHost, SEND_GAME_MESSAGE, MSG_TYPE_WORLD_MAP, MSG_SUBTYPE_WORLD_MAP_CANCEL, nullptr, 0)) {
        LogLine("bSuccess == TRUE: the world-map cancel was not sent");
    }
    return TRUE;
}

BOOL CTavrelMessage::OnCancelWorldMap(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || !net.GetSessionHosting()) {
        return FALSE;
    }
    if (pMessage == nullptr || dwSize != SPEC_MSG_HEADER_LENGTH) {
        LogLine("CTavrelMessage::OnCancelWorldMap: Bad message size (%lu bytes from slot %d).",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    if (!MapIsActive()) {
        return FALSE;
    }
    SendWorldMapStatus(0, 0, 0);
    MapScreen()->StopWorldMap(FALSE);
    Activate(g_pTavrelTessel->GetScreenWorld());
    return TRUE;
}

BOOL CTavrelMessage::SendWorldMapTravelRequest(const SWorldMapTravel& travel)
{
    std::vector<BYTE> body;
    if (!BuildTravel(travel, body)) {
        LogLine("dwSize == cnt: a name of the journey is too long to send");
        return FALSE;
    }
    if (!Network().SendSpecificMessage(CString(), SEND_GAME_MESSAGE | SEND_ALL_PLAYERS, MSG_TYPE_WORLD_MAP,
            MSG_SUBTYPE_WORLD_MAP_TRAVEL_REQUEST, body.data(), static_cast<DWORD>(body.size()))) {
        LogLine("bSuccess == TRUE: the journey request was not sent");
    }
    return TRUE;
}

BOOL CTavrelMessage::OnWorldMapTravelRequest(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || !net.GetSessionHosting()) {
        return FALSE;
    }
    SWorldMapTravel travel;
    if (!ReadTravel(pMessage, dwSize, travel)) {
        LogLine("CTavrelMessage::OnWorldMapTravelRequest: a bad record (%lu bytes from slot %d) dropped.",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    COmnGame* pGame = MapGame();
    CScreenWorld* pWorld = g_pTavrelTessel->GetScreenWorld();
    if (pGame == nullptr || pWorld == nullptr) {
        return FALSE;
    }
    // Only the player the map was opened for chooses, and only while it is open.
    if (!MapIsActive() || pWorld->m_nWorldMapPlayerId == 0
        || static_cast<DWORD>(pWorld->m_nWorldMapPlayerId) != net.GetPlayerID(nPlayerSlot)) {
        LogLine("CTavrelMessage::OnWorldMapTravelRequest: slot %d is not the traveller of an open map; ignored.",
            nPlayerSlot);
        return FALSE;
    }
    pGame->m_sSaveGame = pGame->GetReservedSaveName(
        pGame->m_bExpansionCampaign ? SAVE_NAME_EXPANSION_AUTO : SAVE_NAME_AUTO);
    pGame->SaveGame(TRUE, FALSE, TRUE);
    Travel(travel);
    return TRUE;
}

BOOL CTavrelMessage::SendWorldMapTravel(const SWorldMapTravel& travel)
{
    std::vector<BYTE> body;
    if (!BuildTravel(travel, body)) {
        LogLine("dwSize == cnt: a name of the journey is too long to send");
        return FALSE;
    }
    if (!Network().SendSpecificMessage(CString(), SEND_GAME_MESSAGE | SEND_ALL_PLAYERS, MSG_TYPE_WORLD_MAP,
            MSG_SUBTYPE_WORLD_MAP_TRAVEL, body.data(), static_cast<DWORD>(body.size()))) {
        LogLine("bSuccess == TRUE: the journey was not sent");
    }
    return TRUE;
}

BOOL CTavrelMessage::OnWorldMapTravel(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    if (!AcceptFromHost("CTavrelMessage::OnWorldMapTravel", nPlayerSlot)) {
        return FALSE;
    }
    SWorldMapTravel travel;
    if (!ReadTravel(pMessage, dwSize, travel)) {
        LogLine("CTavrelMessage::OnWorldMapTravel: a bad record (%lu bytes from slot %d) dropped.",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    Travel(travel);
    return TRUE;
}

BOOL CTavrelMessage::SendWorldMapAreaFlag(const CString& sArea, BYTE bSet)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || sArea.IsEmpty() || sArea.GetLength() > static_cast<int>(MAX_RESREF_LENGTH)) {
        return FALSE;
    }
    std::vector<BYTE> body;
    PutText(body, sArea);
    body.push_back(bSet ? 1 : 0);
    if (!net.SendSpecificMessage(CString(), SEND_GAME_MESSAGE | SEND_ALL_PLAYERS, MSG_TYPE_WORLD_MAP,
            MSG_SUBTYPE_WORLD_MAP_AREA_FLAG, body.data(), static_cast<DWORD>(body.size()))) {
        LogLine("bSuccess == TRUE: the world-map area flag was not sent");
    }
    return TRUE;
}

BOOL CTavrelMessage::OnWorldMapAreaFlag(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    if (!Network().GetSessionOpen()) {
        return FALSE;
    }
    const DWORD h = SPEC_MSG_HEADER_LENGTH;
    if (pMessage == nullptr || dwSize < h + 2 || pMessage[h] == 0 || pMessage[h] > MAX_RESREF_LENGTH
        || dwSize != h + 2 + pMessage[h]) {
        LogLine("CTavrelMessage::OnWorldMapAreaFlag: a bad flag (%lu bytes from slot %d) dropped.",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    COmnGame* pGame = MapGame();
    if (pGame == nullptr || pGame->m_cWorldMap.GetNumMaps() == 0) {
        return FALSE;
    }
    const CString sArea(reinterpret_cast<const char*>(pMessage + h + 1), static_cast<int>(pMessage[h]));
    pGame->m_cWorldMap.SetAreaFlag(0, CResRef(sArea), pMessage[h + 1 + pMessage[h]] != 0);
    return TRUE;
}
