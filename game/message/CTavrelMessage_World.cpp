// CTavrelMessage: the host-owned facts of a session made equal on every machine - the rest request
// of a client ('r','R') and the host's rest announcement ('r','A'), the return to the world screen
// ('q','r', 'q','s'), the weather state ('W','w'), the game time ('T','t') and a client's request
// to move the clock on ('T','c'). Integers are little-endian; the sizes count the three header
// bytes:
//   'r','R' 13  LONG heal, BYTE renting, BYTE movie, LONG cost          (client to the host)
//   'r','A' 14  BYTE dream (255 none), then the request's four values  (host to every player)
//   'q','r'  3  -                                                       (client to the host)
//   'q','s'  4  BYTE 1                                                  (host to every player)
//   'W','w'  5  WORD weather state                                      (host to every player)
//   'T','t'  8  DWORD game time, BYTE advanced                          (host to every player)
//   'T','c'  7  DWORD ticks                                             (client to the host)
// A client takes the host's kinds from the host's slot only; a body of another size is dropped
// with one log line and changes nothing.
//
// Threads: the game-loop thread.
#include "CTavrelMessage.h"

#include "CGameSave.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CTimerWorld.h"
#include "CWeather.h"
#include "stream/ByteOrder.h"

namespace {

constexpr DWORD REST_REQUEST_BODY = 10;
constexpr DWORD REST_ANNOUNCEMENT_BODY = 11;
constexpr DWORD RETURN_ANNOUNCEMENT_BODY = 1;
constexpr DWORD WEATHER_BODY = 2;
constexpr DWORD TIME_BODY = 5;
constexpr DWORD TIME_ADVANCE_BODY = 4;
// The permission a player needs to rest, and to send every machine back to the world (the
// leader's).
constexpr INT PERMISSION_REST = 6;
constexpr INT PERMISSION_RETURN_LEADER = 6;
// The input modes of a conversation and of a cut scene.
constexpr DWORD WORLD_MODE_DIALOG = CGameSave::INPUT_MODE_DIALOG_WATCH;
constexpr DWORD WORLD_MODE_CUT_SCENE = CGameSave::INPUT_MODE_DIALOG;

COmnGame* Game()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

CScreenWorld* WorldScreen()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
}


// The body of a packet of exactly nBody body bytes; else one log line and nullptr.
const BYTE* WorldBody(const char* szHandler, INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize, DWORD nBody)
{
    if (pMessage == nullptr || dwSize != CTavrelMessage::SPEC_MSG_HEADER_LENGTH + nBody) {
        CTavrelMessage::LogLine("%s: Bad message size (%lu bytes from slot %d).", szHandler,
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return nullptr;
    }
    return pMessage + CTavrelMessage::SPEC_MSG_HEADER_LENGTH;
}

} // namespace

BOOL CTavrelMessage::SendWorldRequest(BYTE nType, BYTE nSubtype, const BYTE* pBody, DWORD nBody)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || net.GetSessionHosting()) {
        return FALSE;
    }
    const CString sHost = HostName();
    if (sHost.IsEmpty()) {
        return FALSE;
    }
    if (!net.SendSpecificMessage(sHost, SEND_GAME_MESSAGE, nType, nSubtype, pBody, nBody)) {
        LogLine("bSuccess == TRUE: the request %c%c to the host was not sent", nType, nSubtype);
        return FALSE;
    }
    return TRUE;
}

BOOL CTavrelMessage::SendWorldAnnouncement(BYTE nType, BYTE nSubtype, const BYTE* pBody, DWORD nBody)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || !net.GetSessionHosting()) {
        return FALSE;
    }
    if (!net.SendSpecificMessage(
            CString(), SEND_GAME_MESSAGE | SEND_ALL_PLAYERS, nType, nSubtype, pBody, nBody)) {
        LogLine("bSuccess == TRUE: the announcement %c%c was not sent", nType, nSubtype);
        return FALSE;
    }
    return TRUE;
}

BOOL CTavrelMessage::IsGameBusy()
{
    COmnGame* pGame = Game();
    CScreenWorld* pWorld = WorldScreen();
    if (pGame == nullptr) {
        return FALSE;
    }
    const DWORD nMode = pGame->GetGameSave().m_mode;
    return nMode == WORLD_MODE_DIALOG || nMode == WORLD_MODE_CUT_SCENE
        || pGame->GetMultiplayerSettings().m_bDialogLockTaken || (pWorld != nullptr && pWorld->m_bHardPaused);
}

// ---- rest ----

BOOL CTavrelMessage::RequestRest(INT nHeal, BYTE bRenting, BYTE bMovie, INT nCost)
{
    BYTE body[REST_REQUEST_BODY];
    WriteUint32LE(body, static_cast<DWORD>(nHeal));
    body[4] = bRenting;
    body[5] = bMovie;
    WriteUint32LE(body + 6, static_cast<DWORD>(nCost));
    return SendWorldRequest(MSG_TYPE_REST, MSG_SUBTYPE_REST_REQUEST, body, REST_REQUEST_BODY);
}

BOOL CTavrelMessage::SendRestAnnouncement(BYTE nDream, INT nHeal, BYTE bRenting, BYTE bMovie, INT nCost)
{
    BYTE body[REST_ANNOUNCEMENT_BODY];
    body[0] = nDream;
    WriteUint32LE(body + 1, static_cast<DWORD>(nHeal));
    body[5] = bRenting;
    body[6] = bMovie;
    WriteUint32LE(body + 7, static_cast<DWORD>(nCost));
    return SendWorldAnnouncement(MSG_TYPE_REST, MSG_SUBTYPE_REST_ANNOUNCEMENT, body, REST_ANNOUNCEMENT_BODY);
}

BOOL CTavrelMessage::OnRequestRest(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || !net.GetSessionHosting()) {
        return FALSE;
    }
    if (pMessage == nullptr || dwSize != SPEC_MSG_HEADER_LENGTH + REST_REQUEST_BODY) {
        LogLine("CTavrelMessage::OnRequestRest: Bad message size (%lu bytes from slot %d).",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    COmnGame* pGame = Game();
    if (pGame == nullptr) {
        return FALSE;
    }
    // The rest permission is the requesting player's own to have.
    if (!pGame->GetMultiplayerSettings().GetPermission(nPlayerSlot, PERMISSION_REST)) {
        LogLine("CTavrelMessage::OnRequestRest: slot %d may not rest; the request is ignored.", nPlayerSlot);
        return FALSE;
    }
    const BYTE* p = pMessage + SPEC_MSG_HEADER_LENGTH;
    pGame->RestParty(
        0xFF, static_cast<INT>(ReadUint32LE(p)), p[4], p[5], static_cast<INT>(ReadUint32LE(p + 6)));
    return TRUE;
}

BOOL CTavrelMessage::OnRestAnnouncement(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    const BYTE* p
        = AcceptFromHost("CTavrelMessage::OnRestAnnouncement", nPlayerSlot, pMessage, dwSize, REST_ANNOUNCEMENT_BODY);
    if (p == nullptr) {
        return FALSE;
    }
    COmnGame* pGame = Game();
    if (pGame == nullptr) {
        return FALSE;
    }
    m_bInRestAnnouncement = 1;
    pGame->RestParty(
        p[0], static_cast<INT>(ReadUint32LE(p + 1)), p[5], p[6], static_cast<INT>(ReadUint32LE(p + 7)));
    m_bInRestAnnouncement = 0;
    return TRUE;
}

// ---- return to the world ----

BOOL CTavrelMessage::RequestReturnToWorld()
{
    return SendWorldRequest(MSG_TYPE_RETURN_TO_WORLD, MSG_SUBTYPE_RETURN_REQUEST, nullptr, 0);
}

BOOL CTavrelMessage::SendReturnToWorld()
{
    const BYTE body[RETURN_ANNOUNCEMENT_BODY] = { 1 };
    return SendWorldAnnouncement(
        MSG_TYPE_RETURN_TO_WORLD, MSG_SUBTYPE_RETURN_ANNOUNCEMENT, body, RETURN_ANNOUNCEMENT_BODY);
}

BOOL CTavrelMessage::OnRequestReturnToWorld(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || !net.GetSessionHosting()) {
        return FALSE;
    }
    if (WorldBody("CTavrelMessage::OnRequestReturnToWorld", nPlayerSlot, pMessage, dwSize, 0) == nullptr) {
        return FALSE;
    }
    COmnGame* pGame = Game();
    CScreenWorld* pWorld = WorldScreen();
    if (pGame == nullptr || pWorld == nullptr) {
        LogLine("pWorld != NULL: a return request from slot %d without a world screen", nPlayerSlot);
        return FALSE;
    }
    // Only the leader sends every machine back; anyone else is ignored without a word.
    if (!pGame->GetMultiplayerSettings().GetPermission(nPlayerSlot, PERMISSION_RETURN_LEADER)) {
        return FALSE;
    }
    if (IsGameBusy()) {
        pWorld->SetReturnToWorldPending();
    } else {
        pWorld->ReturnToWorld();
    }
    return TRUE;
}

BOOL CTavrelMessage::OnReturnToWorld(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    if (AcceptFromHost("CTavrelMessage::OnReturnToWorld", nPlayerSlot, pMessage, dwSize, RETURN_ANNOUNCEMENT_BODY)
        == nullptr) {
        return FALSE;
    }
    CScreenWorld* pWorld = WorldScreen();
    if (pWorld == nullptr) {
        LogLine("pWorld != NULL: the return to the world without a world screen");
        return FALSE;
    }
    if (g_pTavrelTessel->m_pActiveEngine != nullptr && g_pTavrelTessel->m_pActiveEngine != pWorld) {
        g_pTavrelTessel->m_pActiveEngine->SelectEngine(pWorld);
    }
    pWorld->m_nPausedBeforeDialog = pWorld->m_bPaused;
    pWorld->EndDialog();
    return TRUE;
}

// ---- weather ----

BOOL CTavrelMessage::SendWeather(WORD wState)
{
    BYTE body[WEATHER_BODY];
    WriteUint16LE(body, wState);
    return SendWorldAnnouncement(MSG_TYPE_WEATHER, MSG_SUBTYPE_WEATHER, body, WEATHER_BODY);
}

BOOL CTavrelMessage::OnWeather(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    const BYTE* p = AcceptFromHost("CTavrelMessage::OnWeather", nPlayerSlot, pMessage, dwSize, WEATHER_BODY);
    if (p == nullptr) {
        return FALSE;
    }
    COmnGame* pGame = Game();
    CScreenWorld* pWorld = WorldScreen();
    if (pGame == nullptr || pWorld == nullptr) {
        LogLine("pWorld != NULL: the weather without a world screen");
        return FALSE;
    }
    pWorld->m_weather.ApplyHostWeather(pGame->GetVisibleArea(), ReadUint16LE(p));
    return TRUE;
}

// ---- time ----

BOOL CTavrelMessage::TimeSynchronize(DWORD nTime, BOOL bAdvanced)
{
    BYTE body[TIME_BODY];
    WriteUint32LE(body, nTime);
    body[4] = bAdvanced ? 1 : 0;
    return SendWorldAnnouncement(MSG_TYPE_TIME, MSG_SUBTYPE_TIME_SYNCHRONIZE, body, TIME_BODY);
}

BOOL CTavrelMessage::OnTimeSynchronize(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    const BYTE* p = AcceptFromHost("CTavrelMessage::OnTimeSynchronize", nPlayerSlot, pMessage, dwSize, TIME_BODY);
    if (p == nullptr) {
        return FALSE;
    }
    COmnGame* pGame = Game();
    if (pGame == nullptr) {
        return FALSE;
    }
    pGame->GetWorldTimer().OnTimeSynchronize(ReadUint32LE(p), p[4] == 1);
    return TRUE;
}

BOOL CTavrelMessage::RequestTimeAdvance(DWORD nTicks)
{
    BYTE body[TIME_ADVANCE_BODY];
    WriteUint32LE(body, nTicks);
    return SendWorldRequest(MSG_TYPE_TIME, MSG_SUBTYPE_TIME_ADVANCE, body, TIME_ADVANCE_BODY);
}

BOOL CTavrelMessage::OnRequestTimeAdvance(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || !net.GetSessionHosting()) {
        return FALSE;
    }
    const BYTE* p
        = WorldBody("CTavrelMessage::OnRequestTimeAdvance", nPlayerSlot, pMessage, dwSize, TIME_ADVANCE_BODY);
    if (p == nullptr) {
        return FALSE;
    }
    const DWORD nTicks = ReadUint32LE(p);
    if (nTicks > MAX_TIME_ADVANCE) {
        LogLine("CTavrelMessage::OnRequestTimeAdvance: %lu ticks from slot %d, above %lu, refused.",
            static_cast<unsigned long>(nTicks), nPlayerSlot, static_cast<unsigned long>(MAX_TIME_ADVANCE));
        return FALSE;
    }
    COmnGame* pGame = Game();
    if (pGame == nullptr) {
        return FALSE;
    }
    // The host's own jump: a game minute or less changes nothing; more moves the clock, tells
    // every player, sets the light and leaves the skipped time to the next game tick.
    pGame->GetWorldTimer().AddCurrentTime(nTicks);
    return TRUE;
}
