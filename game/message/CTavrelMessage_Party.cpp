// CTavrelMessage: the party's composition and overflow list between the machines of a session.
// A client asks the host for the composition it wants ('p','R'); the host applies it and announces
// the result to every player ('p','A'), after the settings; closing its overflow panel, the host
// tells the clients to close theirs ('p','P').
//
// 'p','R' / 'p','A': six pairs (remote player id, remote object id), one per character slot, then
// [n] and n pairs of the overflow list: 52 + 8n bytes. An empty slot, or a creature that cannot be
// reached, travels as (0, -1). 'p','P': [stay paused], 4 bytes.
//
// A request is applied only when every slot whose creature changes is controlled by the sender, or
// the sender holds the leader permission; a pair the host cannot map leaves its slot as it is. The
// announcement and the close are taken from the host's slot only.
#include "CTavrelMessage.h"

#include <vector>

#include "CGameObjectArray.h"
#include "CMessageWire.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "stream/CReadStream.h"
#include "stream/CWriteStream.h"

namespace {

constexpr DWORD PAIR_SIZE = 8;
constexpr DWORD COMPOSITION_FIXED_BODY = COMNGAME_MAXCHARACTERS * PAIR_SIZE + 1;
constexpr DWORD OVERFLOW_DONE_BODY = 1;
// The permission that lets a player arrange every slot.
constexpr INT PERMISSION_LEADER = 6;

COmnGame* Game()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

LONG OverflowId(const COmnGame& game, INT n)
{
    return static_cast<LONG>(reinterpret_cast<intptr_t>(game.m_aPartyOverflow.GetAt(n)));
}

// The composition's body: the six slots, then the overflow list (at most 255 entries).
std::vector<BYTE> CompositionBody(COmnGame& game)
{
    CWriteStream out;
    auto pair = [&out](LONG id) {
        LONG nPlayer = 0;
        LONG nObject = -1;
        CMessageWire::GetReference(id, nPlayer, nObject);
        out.WriteInt32LE(nPlayer);
        out.WriteInt32LE(nObject);
    };
    for (INT i = 0; i < COMNGAME_MAXCHARACTERS; i++) {
        pair(game.GetCharacterSlot(i));
    }
    const INT nOverflow = std::min<INT>(game.m_aPartyOverflow.GetSize(), 255);
    out.WriteUint8(static_cast<BYTE>(nOverflow));
    for (INT n = 0; n < nOverflow; n++) {
        pair(OverflowId(game, n));
    }
    return out.Buffer();
}

// A composition as read: the six slots and the overflow list as local ids. A slot's pair that is
// not mapped reads as -1 and is marked in abUnknown; an overflow pair that is not mapped is left
// out. FALSE when the body does not match its layout.
struct SComposition {
    LONG aSlots[COMNGAME_MAXCHARACTERS] = {};
    BOOL abUnknown[COMNGAME_MAXCHARACTERS] = {};
    std::vector<LONG> aOverflow;
};

BOOL ReadComposition(const BYTE* pMessage, DWORD dwSize, SComposition& c)
{
    CReadStream in(pMessage, dwSize);
    in.Skip(CTavrelMessage::SPEC_MSG_HEADER_LENGTH);
    auto local = [](LONG nPlayer, LONG nObject, BOOL* pbUnknown) {
        LONG id = CGameObjectArray::INVALID_INDEX;
        const BOOL bEmpty = nPlayer == 0 && nObject == -1;
        if (!bEmpty && !CMessageWire::FindLocalId(nPlayer, nObject, id)) {
            id = CGameObjectArray::INVALID_INDEX;
            *pbUnknown = TRUE;
        }
        return id;
    };
    for (INT i = 0; i < COMNGAME_MAXCHARACTERS; i++) {
        const LONG nPlayer = in.ReadInt32LE();
        const LONG nObject = in.ReadInt32LE();
        c.aSlots[i] = local(nPlayer, nObject, &c.abUnknown[i]);
    }
    const BYTE n = in.ReadUint8();
    if (!in.Good() || in.Remaining() != static_cast<DWORD>(n) * PAIR_SIZE) {
        return FALSE;
    }
    for (BYTE k = 0; k < n; k++) {
        const LONG nPlayer = in.ReadInt32LE();
        const LONG nObject = in.ReadInt32LE();
        BOOL bUnknown = FALSE;
        const LONG id = local(nPlayer, nObject, &bUnknown);
        if (id != CGameObjectArray::INVALID_INDEX) {
            c.aOverflow.push_back(id);
        }
    }
    return in.Good();
}

BOOL Apply(COmnGame& game, const SComposition& c)
{
    return game.ApplyPartyArrangement(
        c.aSlots, static_cast<SHORT>(c.aOverflow.size()), c.aOverflow.empty() ? nullptr : c.aOverflow.data());
}

// The world screen when it is the active screen and its top popup is the overflow panel.
CScreenWorld* WorldWithOverflowPanel()
{
    if (g_pTavrelTessel == nullptr) {
        return nullptr;
    }
    CScreenWorld* pWorld = g_pTavrelTessel->m_pEngineWorld;
    if (pWorld == nullptr || g_pTavrelTessel->m_pActiveEngine != pWorld
        || pWorld->GetTopPopupId() != static_cast<LONG>(pWorld->GetPartyChoicePanelId())) {
        return nullptr;
    }
    return pWorld;
}

} // namespace

BOOL CTavrelMessage::UpdatePartyOverflow()
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen()) {
        return FALSE;
    }
    if (net.GetSessionHosting()) {
        return SendPartyOverflowAnnouncement();
    }
    COmnGame* pGame = Game();
    const CString sHost = HostName();
    if (pGame == nullptr || sHost.IsEmpty()) {
        return FALSE;
    }
    const std::vector<BYTE> body = CompositionBody(*pGame);
    if (!net.SendSpecificMessage(sHost, SEND_GAME_MESSAGE, MSG_TYPE_PARTY, MSG_SUBTYPE_PARTY_REQUEST, body.data(),
            static_cast<DWORD>(body.size()))) {
        LogLine("bSuccess == TRUE: the party composition request was not sent");
    }
    return TRUE;
}

BOOL CTavrelMessage::SendPartyOverflowAnnouncement()
{
    CNetworkPort& net = Network();
    COmnGame* pGame = Game();
    if (!net.GetSessionOpen() || !net.GetSessionHosting() || pGame == nullptr) {
        return FALSE;
    }
    SendSettings(CString());
    const std::vector<BYTE> body = CompositionBody(*pGame);
    if (!net.SendSpecificMessage(CString(), SEND_GAME_MESSAGE | SEND_ALL_PLAYERS, MSG_TYPE_PARTY,
            MSG_SUBTYPE_PARTY_ANNOUNCEMENT, body.data(), static_cast<DWORD>(body.size()))) {
        LogLine("bSuccess == TRUE: the party composition announcement was not sent");
    }
    return TRUE;
}

BOOL CTavrelMessage::OnPartyOverflowRequest(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    COmnGame* pGame = Game();
    if (!net.GetSessionOpen() || !net.GetSessionHosting() || pGame == nullptr) {
        return FALSE;
    }
    SComposition c;
    if (pMessage == nullptr || !ReadComposition(pMessage, dwSize, c)) {
        LogLine("cnt == dwSize: a party composition request of %lu bytes from slot %d, dropped",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    CMultiplayerSettings& settings = pGame->GetMultiplayerSettings();
    const BOOL bLeader = settings.GetPermission(nPlayerSlot, PERMISSION_LEADER);
    for (INT i = 0; i < COMNGAME_MAXCHARACTERS; i++) {
        const LONG idOld = pGame->GetCharacterSlot(i);
        if (c.abUnknown[i]) {
            // A creature the host cannot name is no reason to empty the slot.
            c.aSlots[i] = idOld;
        }
        if (c.aSlots[i] != idOld && !bLeader && settings.GetCharacterControlledByPlayer(i) != nPlayerSlot) {
            LogLine("a party composition from slot %d changes slot %d, which it does not control; refused",
                nPlayerSlot, i);
            return FALSE;
        }
    }
    // Applied on the host, which then sends the settings and the announcement to everybody.
    Apply(*pGame, c);
    return TRUE;
}

BOOL CTavrelMessage::OnPartyOverflowAnnouncement(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    COmnGame* pGame = Game();
    if (!net.GetSessionOpen() || net.GetSessionHosting() || pGame == nullptr) {
        return FALSE;
    }
    if (!IsFromHost(nPlayerSlot)) {
        LogLine("a party composition announcement from slot %d, not the host's, ignored", nPlayerSlot);
        return FALSE;
    }
    SComposition c;
    if (pMessage == nullptr || !ReadComposition(pMessage, dwSize, c)) {
        LogLine("cnt == dwSize: a party composition announcement of %lu bytes, dropped",
            static_cast<unsigned long>(dwSize));
        return FALSE;
    }
    Apply(*pGame, c);
    if (CScreenWorld* pWorld = WorldWithOverflowPanel()) {
        pGame->m_nPartyChoicesPending = static_cast<SHORT>(c.aOverflow.size());
        // The panel's list is made again from the new party, then shown.
        pWorld->m_nChoiceCount = -1;
        pWorld->FillPartyChoice();
        pWorld->UpdatePartyChoice();
    }
    return TRUE;
}

BOOL CTavrelMessage::SendPartyOverflowDone(BYTE bStayPaused)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || !net.GetSessionHosting()) {
        return FALSE;
    }
    const BYTE body[OVERFLOW_DONE_BODY] = { bStayPaused };
    if (!net.SendSpecificMessage(CString(), SEND_GAME_MESSAGE | SEND_ALL_PLAYERS, MSG_TYPE_PARTY,
            MSG_SUBTYPE_PARTY_DONE, body, OVERFLOW_DONE_BODY)) {
        LogLine("bSuccess == TRUE: the overflow panel's close was not sent");
    }
    return TRUE;
}

BOOL CTavrelMessage::OnPartyOverflowDone(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    if (AcceptFromHost("CTavrelMessage::OnPartyOverflowDone", nPlayerSlot, pMessage, dwSize, OVERFLOW_DONE_BODY)
        == nullptr) {
        return FALSE;
    }
    CScreenWorld* pWorld = WorldWithOverflowPanel();
    if (pWorld == nullptr) {
        return TRUE;
    }
    pWorld->m_nChoiceCount = -1;
    pWorld->DismissPopup();
    if (pMessage[SPEC_MSG_HEADER_LENGTH] == 0) {
        if (COmnGame* pGame = Game()) {
            pGame->GetWorldTimer().StartTime();
        }
        pWorld->m_bPaused = FALSE;
    }
    return TRUE;
}
