// CTavrelMessage: the area transition requests of a session - the scripted move to a point ('X'),
// the move through a travel region into a named area ('x') and the forced party move ('X','P').
// The host decides; a client asks once and polls for the host's answer on the following ticks;
// the host announces a granted move and every client repeats it.
//
// Bodies (after the 3 header bytes; integers little-endian; a text is a length byte and its
// characters; an object travels as its controlling player id and its remote object id):
//   'X','R' / 'X','A'  creature (8), x (4), y (4), facing (2), picture text, area text
//   'X','P'            x (4), y (4), facing (2), picture text, area text
//   'x','R' / 'x','A'  creature (8), travel region (8), area text
//   'X','r' / 'x','r'  status (1)
// A received body must be exactly as long as its fields, with an area name of 1 to 8 characters
// and a picture name of at most 8; anything else is dropped with one log line. A request is taken
// only for a creature that the sender controls; a region move only while, on the host, that
// creature stands in the region's area (a late request after the party has travelled is refused).
//
// Threads: the game-loop thread.
#include "CTavrelMessage.h"

#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "CGameRemoteObjectArray.h"
#include "CGameSave.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CTimerWorld.h"
#include "TsLog.h"
#include "stream/ByteOrder.h"

namespace {

// The input modes of a conversation and of a cut scene.
constexpr DWORD MOVE_MODE_DIALOG = CGameSave::INPUT_MODE_DIALOG_WATCH;
constexpr DWORD MOVE_MODE_CUT_SCENE = CGameSave::INPUT_MODE_DIALOG;
// The permission a player needs to travel through a region.
constexpr INT PERMISSION_TRAVEL = 1;
// "No object" on the wire.
constexpr LONG MOVE_NO_PLAYER = 0;
// Only the pair (0, -1) means "no object". LocalIdOf also returns -1 for a pair it cannot find, so
// its callers need bKnown to tell the two apart.
constexpr LONG MOVE_NO_OBJECT = -1;

// The result can be null, before the application object exists for example, so callers test it
// before they touch the game.
COmnGame* MoveGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

CScreenWorld* MoveWorld()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
}

// A conversation or cut scene runs, or the session's dialog lock is taken.
BOOL InConversation(COmnGame& game)
{
    const DWORD nMode = game.GetGameSave().m_mode;
    return nMode == MOVE_MODE_DIALOG || nMode == MOVE_MODE_CUT_SCENE || game.GetMultiplayerSettings().m_bDialogLockTaken;
}

// Without a world screen the answer is "not paused"; a caller that needs the screen itself has to
// test MoveWorld, as ArmPanic does.
BOOL WorldPaused()
{
    CScreenWorld* pWorld = MoveWorld();
    return pWorld != nullptr && pWorld->m_bPaused;
}

// The reference of object id as it travels; FALSE when the object cannot be reached.
BOOL ReferenceOf(COmnGame& game, LONG id, LONG& rPlayer, LONG& rObject)
{
    CGameObject* pObject = nullptr;
    // On failure the function leaves without a release, because no share was obtained, and the
    // caller's two output values stay as they were.
    if (game.m_cObjectArray.GetShareWhileBusy(id, CGameObjectArray::THREAD_ASYNCH, &pObject)
            != CGameObjectArray::SUCCESS
        || pObject == nullptr) {
        return FALSE;
    }
    // Both ids are copied while the share is held; after the release the object pointer must not
    // be used any more.
    rPlayer = pObject->m_remotePlayerId;
    rObject = pObject->m_remoteObjectId;
    game.m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
    return TRUE;
}

// TRUE when the travel region is a region and the traveller stands in the region's area, as this
// machine sees them. A client asks again when its first request was refused (the host was busy
// with another member's travel); that request can reach the host after the party has travelled
// through the same region, and must not move the party a second time.
BOOL StandsInRegionArea(COmnGame& game, LONG idTraveller, LONG idRegion)
{
    CGameObjectArray& objects = game.m_cObjectArray;
    CGameObject* pRegion = nullptr;
    if (objects.GetShareWhileBusy(idRegion, CGameObjectArray::THREAD_ASYNCH, &pRegion) != CGameObjectArray::SUCCESS
        || pRegion == nullptr) {
        return FALSE;
    }
    // An object that is not a trigger gives a null area here and is refused below. The area
    // pointer outlives the share, but it is only compared with another pointer and not followed.
    const CGameArea* pRegionArea
        = pRegion->GetObjectType() == CGameObject::TYPE_TRIGGER ? pRegion->GetArea() : nullptr;
    objects.ReleaseShare(idRegion, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
    CGameObject* pTraveller = nullptr;
    // The null test has to come before the comparison: otherwise a region without an area and a
    // traveller without an area would count as standing in the same place. The region's share is
    // already released at this point, so the function does not hold two shares at once.
    if (pRegionArea == nullptr
        || objects.GetShareWhileBusy(idTraveller, CGameObjectArray::THREAD_ASYNCH, &pTraveller)
            != CGameObjectArray::SUCCESS
        || pTraveller == nullptr) {
        return FALSE;
    }
    const BOOL bThere = pTraveller->GetArea() == pRegionArea;
    objects.ReleaseShare(idTraveller, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
    return bThere;
}

// The object of a received reference here; (0, -1) and an unknown pair give -1 (bKnown FALSE for
// the unknown pair).
LONG LocalIdOf(COmnGame& game, LONG nPlayer, LONG nObject, BOOL& bKnown)
{
    // The "no object" pair counts as known. A caller that needs a real creature must therefore
    // test the id as well as bKnown: (0, -1) gives -1 with TRUE, while a pair missing from the
    // remote object array gives -1 with FALSE.
    bKnown = TRUE;
    if (nPlayer == MOVE_NO_PLAYER && nObject == MOVE_NO_OBJECT) {
        return MOVE_NO_OBJECT;
    }
    LONG id = MOVE_NO_OBJECT;
    if (!game.m_cRemoteObjectArray.Find(nPlayer, nObject, &id)) {
        bKnown = FALSE;
        return MOVE_NO_OBJECT;
    }
    return id;
}

// A body writer and a bounded reader of the family's fields.
class CMoveBody {
public:
    // Appends the four bytes in the order CMoveReader::Long takes them back. The sign survives the
    // unsigned cast: -1 travels as four bytes FF and is read as -1 again.
    void Long(LONG n)
    {
        BYTE b[4];
        WriteUint32LE(b, static_cast<DWORD>(n));
        m_bytes.insert(m_bytes.end(), b, b + 4);
    }
    void Short(SHORT n)
    {
        BYTE b[2];
        WriteUint16LE(b, static_cast<WORD>(n));
        m_bytes.insert(m_bytes.end(), b, b + 2);
    }
    // A text of at most 255 bytes (FALSE for a longer one).
    BOOL Text(const CString& s)
    {
        const int n = s.GetLength();
        if (n > 255) {
            return FALSE;
        }
        // The length was limited to 255 above, so it fits the byte; 256 would become 0 and the
        // characters would be read as the next field. The closing zero is not sent.
        // CMoveReader::Name is stricter and takes at most MAX_RESREF_LENGTH characters.
        m_bytes.push_back(static_cast<BYTE>(n));
        const char* p = static_cast<const char*>(s);
        m_bytes.insert(m_bytes.end(), p, p + n);
        return TRUE;
    }
    const BYTE* Data() const { return m_bytes.data(); }
    DWORD Size() const { return static_cast<DWORD>(m_bytes.size()); }

private:
    std::vector<BYTE> m_bytes;
};

// Reads fields one after another from a buffer it does not own, so the message must outlive the
// reader. m_at does not pass m_n, which keeps the unsigned difference m_n - m_at from wrapping. A
// read that fails leaves both the position and the output value unchanged.
class CMoveReader {
public:
    CMoveReader(const BYTE* p, DWORD n)
        : m_p(p)
        , m_n(n)
    {
    }
    BOOL Long(LONG& r)
    {
        // Compares what is left instead of adding to the position, so the sum cannot overflow.
        // With 10 bytes and the position at 8, 2 are left and the read fails.
        if (m_n - m_at < 4) {
            return FALSE;
        }
        r = static_cast<LONG>(ReadUint32LE(m_p + m_at));
        m_at += 4;
        return TRUE;
    }
    BOOL Short(SHORT& r)
    {
        if (m_n - m_at < 2) {
            return FALSE;
        }
        // The cast brings the sign back: the bytes FF FF are read as -1, not as 65535.
        r = static_cast<SHORT>(ReadUint16LE(m_p + m_at));
        m_at += 2;
        return TRUE;
    }
    // A resource name of nMin to 8 characters.
    BOOL Name(CString& r, DWORD nMin)
    {
        if (m_n - m_at < 1) {
            return FALSE;
        }
        const DWORD n = m_p[m_at];
        // The test above made sure of the length byte, so subtracting it here cannot wrap. With 5
        // bytes left, a length of 4 just fits and a length of 5 is refused, even though 5 is an
        // allowed name length.
        if (n < nMin || n > CTavrelMessage::MAX_RESREF_LENGTH || m_n - m_at - 1 < n) {
            return FALSE;
        }
        // The characters have no closing zero in the message, so the length is passed along with
        // the pointer.
        r = CString(reinterpret_cast<const char*>(m_p + m_at + 1), static_cast<int>(n));
        m_at += 1 + n;
        return TRUE;
    }
    // The readers of whole bodies finish with this test, which makes surplus bytes after the last
    // field an error.
    BOOL AtEnd() const { return m_at == m_n; }

private:
    const BYTE* m_p;
    DWORD m_n;
    DWORD m_at = 0;
};

// The fields of 'X','R', 'X','A' and 'X','P' (the panic without the creature).
struct SLuaMove {
    // The creature fields keep these "no object" values when ReadLuaMove is told that the body has
    // no creature.
    LONG nPlayer = MOVE_NO_PLAYER;
    LONG nObject = MOVE_NO_OBJECT;
    LONG x = 0;
    LONG y = 0;
    SHORT nFacing = 0;
    CString sPicture;
    CString sArea;
};

// Reads a scripted or forced move into r. When it returns FALSE, r may be partly filled and must
// not be used. With a creature the shortest accepted message has 24 bytes: 3 of header, 8 of
// creature, 8 of point, 2 of facing, 1 for an empty picture name and 2 for an area name of one
// character.
BOOL ReadLuaMove(const BYTE* pMessage, DWORD dwSize, BOOL bCreature, SLuaMove& r)
{
    // This comes first because the header length is subtracted from the unsigned size below; a
    // shorter message would turn into a huge remaining length.
    if (pMessage == nullptr || dwSize < CTavrelMessage::SPEC_MSG_HEADER_LENGTH) {
        return FALSE;
    }
    CMoveReader in(pMessage + CTavrelMessage::SPEC_MSG_HEADER_LENGTH, dwSize - CTavrelMessage::SPEC_MSG_HEADER_LENGTH);
    if (bCreature && !(in.Long(r.nPlayer) && in.Long(r.nObject))) {
        return FALSE;
    }
    // The && chain also fixes the order of reading, which must match the order of writing in the
    // senders. The picture name may be empty (minimum 0), the area name may not (minimum 1).
    return in.Long(r.x) && in.Long(r.y) && in.Short(r.nFacing) && in.Name(r.sPicture, 0) && in.Name(r.sArea, 1)
        && in.AtEnd();
}

// The fields of 'x','R' and 'x','A'.
struct SNameMove {
    LONG nPlayer = MOVE_NO_PLAYER;
    LONG nObject = MOVE_NO_OBJECT;
    LONG nTravelPlayer = MOVE_NO_PLAYER;
    LONG nTravelObject = MOVE_NO_OBJECT;
    CString sArea;
};

BOOL ReadNameMove(const BYTE* pMessage, DWORD dwSize, SNameMove& r)
{
    if (pMessage == nullptr || dwSize < CTavrelMessage::SPEC_MSG_HEADER_LENGTH) {
        return FALSE;
    }
    CMoveReader in(pMessage + CTavrelMessage::SPEC_MSG_HEADER_LENGTH, dwSize - CTavrelMessage::SPEC_MSG_HEADER_LENGTH);
    // Two references take 16 bytes and the area name 2 to 9, so with the header an accepted
    // message has 21 to 28 bytes. As in ReadLuaMove, r is not to be used after FALSE.
    return in.Long(r.nPlayer) && in.Long(r.nObject) && in.Long(r.nTravelPlayer) && in.Long(r.nTravelObject)
        && in.Name(r.sArea, 1) && in.AtEnd();
}

// Stores a forced party move in the world screen instead of carrying it out: the host's own call
// and a client's message both end here. There is room for one move, so a second call before the
// first is due replaces its target and starts the delay again. The area comes before the picture
// in the parameters, the reverse of their order in the message.
void ArmPanic(LONG x, LONG y, SHORT nFacing, const CString& sArea, const CString& sPicture)
{
    COmnGame* pGame = MoveGame();
    CScreenWorld* pWorld = MoveWorld();
    if (pGame == nullptr || pWorld == nullptr) {
        CTavrelMessage::LogLine("pWorld != NULL: the forced party move without a world screen");
        return;
    }
    pWorld->m_bLeaveAreaLuaPanicPending = 1;
    // The due time is counted in game time, not in real time. The relaxed load is enough because
    // only the counter's value is needed and no other data is read on the strength of it.
    pWorld->m_nLeaveAreaLuaPanicTime = pGame->GetWorldTimer().m_gameTime.load(std::memory_order_relaxed)
        + CTavrelMessage::LEAVEAREALUA_PANIC_DELAY;
    pWorld->m_ptLeaveAreaLuaPanic = POINT { x, y };
    pWorld->m_nLeaveAreaLuaPanicFace = nFacing;
    pWorld->m_sLeaveAreaLuaPanicArea = sArea;
    pWorld->m_sLeaveAreaLuaPanicParam = sPicture;
}

} // namespace

// ---- the client's poll ----

BYTE CTavrelMessage::CollectLeaveAreaReply(BYTE nType, BYTE& bPending, BYTE& bReplied, BYTE& nReply)
{
    // The answer may already have been stored by one of the reply handlers; the network is asked
    // only when it has not. The peek keeps this call from waiting: without a message the caller
    // gets LEAVEAREA_PENDING and tries again later.
    if (!bReplied) {
        CNetworkPort& net = Network();
        const CString sHost = HostName();
        if (!net.PeekSpecificMessage(sHost, nType, MSG_SUBTYPE_LEAVE_AREA_REPLY)) {
            return LEAVEAREA_PENDING;
        }
        std::vector<BYTE> message;
        if (net.FetchSpecificMessage(sHost, nType, MSG_SUBTYPE_LEAVE_AREA_REPLY, message)) {
            // The three reference parameters are the handler's own members, so a reply handler
            // that runs during the dispatch changes bReplied and nReply here too. That is why
            // bReplied is tested again right after.
            DispatchMessage(net.GetHostPlayerSlot(), message.data(), static_cast<DWORD>(message.size()));
        }
        if (!bReplied) {
            // A malformed reply was dropped: the host's answer is still awaited.
            return LEAVEAREA_PENDING;
        }
    }
    // Takes the answer and ends the question. With both flags cleared, the next call of the sender
    // puts a new request to the host instead of returning this answer once more.
    const BYTE nStatus = nReply;
    bReplied = 0;
    bPending = 0;
    return nStatus;
}

BOOL CTavrelMessage::OnLeaveAreaLuaReply(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    const BYTE* p = AcceptFromHost("CTavrelMessage::OnLeaveAreaLuaReply", nPlayerSlot, pMessage, dwSize, 1);
    if (p == nullptr) {
        return FALSE;
    }
    // A status above the last one the scripted move knows is dropped without setting the replied
    // flag, so the client goes on waiting. The comparison depends on the numeric order of the
    // LEAVEAREA values.
    if (p[0] > LEAVEAREA_HOST_PAUSED) {
        LogLine("CTavrelMessage::OnLeaveAreaLuaReply: a bad reply %u from slot %d dropped.", static_cast<unsigned>(p[0]),
            nPlayerSlot);
        return FALSE;
    }
    // Only stores the status, the first byte after the header; acting on it is left to the caller
    // that collects it through CollectLeaveAreaReply.
    m_nLeaveAreaLuaReply = pMessage[3];
    m_bLeaveAreaLuaReplied = 1;
    return TRUE;
}

BOOL CTavrelMessage::OnLeaveAreaNameReply(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    const BYTE* p = AcceptFromHost("CTavrelMessage::OnLeaveAreaNameReply", nPlayerSlot, pMessage, dwSize, 1);
    if (p == nullptr) {
        return FALSE;
    }
    // The upper limit is another status than for the scripted move, and LEAVEAREA_PENDING itself
    // is still accepted. A new LEAVEAREA value has to be checked against both limits.
    if (p[0] > LEAVEAREA_PENDING) {
        LogLine("CTavrelMessage::OnLeaveAreaNameReply: a bad reply %u from slot %d dropped.", static_cast<unsigned>(p[0]),
            nPlayerSlot);
        return FALSE;
    }
    m_nLeaveAreaNameReply = pMessage[3];
    m_bLeaveAreaNameReplied = 1;
    return TRUE;
}

// Forgets a question that was asked or answered, so the next SendLeaveAreaLuaRequestToServer sends
// a fresh request instead of polling for the old one.
void CTavrelMessage::ClearLeaveAreaLua()
{
    m_bLeaveAreaLuaPending = 0;
    m_bLeaveAreaLuaReplied = 0;
    m_nLeaveAreaLuaReply = 0;
}

// Resets the region move alone. The two kinds of move keep separate flags, so a scripted move that
// is still waiting is not disturbed.
void CTavrelMessage::ClearLeaveAreaName()
{
    m_bLeaveAreaNamePending = 0;
    m_bLeaveAreaNameReplied = 0;
    m_nLeaveAreaNameReply = 0;
}

// ---- the scripted move ----

BYTE CTavrelMessage::SendLeaveAreaLuaRequestToServer(
    LONG id, LONG x, LONG y, SHORT nFacing, const CString& sArea, const CString& sPicture)
{
    // On a client this is called again until it returns something other than LEAVEAREA_PENDING.
    // The first call sends the request, and later ones only look for the answer and ignore their
    // arguments. On the host the answer comes from the first call. Paths that end without a wait
    // clear the pending flag, so that a question from an earlier session or role is not polled
    // for.
    CNetworkPort& net = Network();
    COmnGame* pGame = MoveGame();
    if (!net.GetSessionOpen() || pGame == nullptr) {
        m_bLeaveAreaLuaPending = 0;
        return LEAVEAREA_REFUSED;
    }
    if (net.GetSessionHosting()) {
        m_bLeaveAreaLuaPending = 0;
        // The pause is tested before the conversation because it has its own status; a host that
        // is paused during a conversation reports the pause.
        if (WorldPaused()) {
            return LEAVEAREA_HOST_PAUSED;
        }
        if (InConversation(*pGame)) {
            return LEAVEAREA_REFUSED;
        }
        // When the game already has the target area, the host starts no party move and leaves the
        // move to the caller.
        if (pGame->GetArea(sArea) != nullptr) {
            return LEAVEAREA_MOVE_LOCALLY;
        }
        pGame->LeaveAreaLuaMultiplayer(id, x, y, nFacing, sArea, sPicture);
        return LEAVEAREA_DONE;
    }
    const CString sHost = HostName();
    if (sHost.IsEmpty()) {
        m_bLeaveAreaLuaPending = 0;
        return LEAVEAREA_REFUSED;
    }
    // The poll comes before the creature is looked up, so an answer can still be collected when
    // the creature can no longer be reached.
    if (m_bLeaveAreaLuaPending) {
        return CollectLeaveAreaReply(
            MSG_TYPE_LEAVE_AREA_LUA, m_bLeaveAreaLuaPending, m_bLeaveAreaLuaReplied, m_nLeaveAreaLuaReply);
    }
    LONG nPlayer = MOVE_NO_PLAYER;
    LONG nObject = MOVE_NO_OBJECT;
    CMoveBody body;
    if (!ReferenceOf(*pGame, id, nPlayer, nObject)) {
        m_bLeaveAreaLuaPending = 0;
        return LEAVEAREA_REFUSED;
    }
    body.Long(nPlayer);
    body.Long(nObject);
    body.Long(x);
    body.Long(y);
    body.Short(nFacing);
    // The picture goes first although the parameters name the area first. ReadLuaMove expects this
    // order; two swapped names of 1 to 8 characters would still be read without an error and send
    // the party to the wrong area.
    if (!body.Text(sPicture) || !body.Text(sArea)) {
        LogLine("cnt == dwSize: a name of the area move is too long to send");
        m_bLeaveAreaLuaPending = 0;
        return LEAVEAREA_REFUSED;
    }
    if (!net.SendSpecificMessage(sHost, SEND_GAME_MESSAGE, MSG_TYPE_LEAVE_AREA_LUA, MSG_SUBTYPE_LEAVE_AREA_REQUEST,
            body.Data(), body.Size())) {
        LogLine("bSuccess == TRUE: the area move request was not sent");
    }
    m_bLeaveAreaLuaPending = 1;
    // An answer left over from an earlier question is discarded; the next poll would otherwise
    // return it at once as the answer to this request.
    m_bLeaveAreaLuaReplied = 0;
    return LEAVEAREA_PENDING;
}

// The host's side of the scripted move: settle one status, send it back, then move if it is
// LEAVEAREA_DONE. A malformed message gets no reply. TRUE means that the request was dealt with,
// which includes a refusal.
BOOL CTavrelMessage::OnLeaveAreaLuaRequestToServer(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    COmnGame* pGame = MoveGame();
    if (!net.GetSessionOpen() || !net.GetSessionHosting() || pGame == nullptr) {
        return FALSE;
    }
    SLuaMove move;
    if (!ReadLuaMove(pMessage, dwSize, TRUE, move)) {
        LogLine("CTavrelMessage::OnLeaveAreaLuaRequestToServer: a bad request (%lu bytes from slot %d) dropped.",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    // Replies are addressed by player name, so the slot is turned into a name before anything is
    // decided.
    CString sSender;
    net.GetPlayerName(nPlayerSlot, sSender);
    BOOL bKnown = FALSE;
    const LONG id = LocalIdOf(*pGame, move.nPlayer, move.nObject, bKnown);
    BYTE nStatus;
    // The player id inside the reference must be that of the slot the message came from. If the
    // slot belongs to player 7, a reference (9, 12) is refused even when this host knows the
    // object. The id is cast because it travels signed while the network's ids are unsigned.
    if (!bKnown || id == MOVE_NO_OBJECT || static_cast<DWORD>(move.nPlayer) != net.GetPlayerID(nPlayerSlot)) {
        // A creature this host does not know, or one the sender does not control, never moves.
        LogLine("LeaveAreaLuaRequest:: Unmarshal: Bogus target for LeaveAreaLua message (slot %d, %ld %ld).",
            nPlayerSlot, static_cast<long>(move.nPlayer), static_cast<long>(move.nObject));
        nStatus = LEAVEAREA_REFUSED;
    } else if (WorldPaused()) {
        nStatus = LEAVEAREA_HOST_PAUSED;
    } else if (InConversation(*pGame)) {
        // During a conversation the host does not start a party move. The blocking wait only
        // decides whether the client may move its creature by itself or is refused.
        nStatus = m_bInBlockingWait ? LEAVEAREA_MOVE_LOCALLY : LEAVEAREA_REFUSED;
    } else {
        nStatus = pGame->GetArea(move.sArea) != nullptr ? LEAVEAREA_MOVE_LOCALLY : LEAVEAREA_DONE;
    }
    if (!net.SendSpecificMessage(
            sSender, SEND_GAME_MESSAGE, MSG_TYPE_LEAVE_AREA_LUA, MSG_SUBTYPE_LEAVE_AREA_REPLY, &nStatus, 1)) {
        LogLine("bSuccess==TRUE: the area move reply to slot %d was not sent", nPlayerSlot);
    }
    // The reply is handed to the network before the move starts, so it goes ahead of anything the
    // move itself sends. With LEAVEAREA_MOVE_LOCALLY the host does nothing further.
    if (nStatus == LEAVEAREA_DONE) {
        pGame->LeaveAreaLuaMultiplayer(id, move.x, move.y, move.nFacing, move.sArea, move.sPicture);
    }
    return TRUE;
}

// Tells all players of a move, with the same body as a request so that ReadLuaMove serves both. It
// returns FALSE on a client, for a creature that cannot be reached and for a name that does not
// fit; a failed send is logged and still gives TRUE.
BOOL CTavrelMessage::SendLeaveAreaLuaAnnouncement(
    LONG id, LONG x, LONG y, SHORT nFacing, const CString& sArea, const CString& sPicture)
{
    CNetworkPort& net = Network();
    COmnGame* pGame = MoveGame();
    if (!net.GetSessionOpen() || !net.GetSessionHosting() || pGame == nullptr) {
        return FALSE;
    }
    LONG nPlayer = MOVE_NO_PLAYER;
    LONG nObject = MOVE_NO_OBJECT;
    if (!ReferenceOf(*pGame, id, nPlayer, nObject)) {
        return FALSE;
    }
    CMoveBody body;
    body.Long(nPlayer);
    body.Long(nObject);
    body.Long(x);
    body.Long(y);
    body.Short(nFacing);
    if (!body.Text(sPicture) || !body.Text(sArea)) {
        LogLine("cnt == dwSize: a name of the area move is too long to send");
        return FALSE;
    }
    if (!net.SendSpecificMessage(CString(), SEND_GAME_MESSAGE | SEND_ALL_PLAYERS, MSG_TYPE_LEAVE_AREA_LUA,
            MSG_SUBTYPE_LEAVE_AREA_ANNOUNCEMENT, body.Data(), body.Size())) {
        LogLine("bSuccess == TRUE: the area move announcement was not sent");
    }
    return TRUE;
}

BOOL CTavrelMessage::OnLeaveAreaLuaAnnouncement(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    COmnGame* pGame = MoveGame();
    // The sender is checked before the body is read. No length is passed here because ReadLuaMove
    // checks the size against the fields.
    if (pGame == nullptr || !AcceptFromHost("CTavrelMessage::OnLeaveAreaLuaAnnouncement", nPlayerSlot)) {
        return FALSE;
    }
    SLuaMove move;
    if (!ReadLuaMove(pMessage, dwSize, TRUE, move)) {
        LogLine("CTavrelMessage::OnLeaveAreaLuaAnnouncement: a bad announcement (%lu bytes from slot %d) dropped.",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    BOOL bKnown = FALSE;
    const LONG id = LocalIdOf(*pGame, move.nPlayer, move.nObject, bKnown);
    // An unknown creature is logged but does not stop the move, unlike in the host's request
    // handler: the host has already decided, and the call below gets -1 as the creature.
    if (!bKnown) {
        LogLine("LeaveAreaLuaAnnounce:: Unmarshal: Bogus target for LeaveAreaLua message (%ld %ld).",
            static_cast<long>(move.nPlayer), static_cast<long>(move.nObject));
    }
    pGame->LeaveAreaLuaMultiplayer(id, move.x, move.y, move.nFacing, move.sArea, move.sPicture);
    return TRUE;
}

// ---- the forced party move ----

BOOL CTavrelMessage::SendLeaveAreaLuaPanic(
    LONG x, LONG y, SHORT nFacing, const CString& sArea, const CString& sPicture)
{
    // A forced move has no status to wait for: the host arms it directly, a client sends it once
    // and does not poll. It names no creature because it concerns the whole party.
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen()) {
        return FALSE;
    }
    if (net.GetSessionHosting()) {
        ArmPanic(x, y, nFacing, sArea, sPicture);
        return TRUE;
    }
    const CString sHost = HostName();
    if (sHost.IsEmpty()) {
        return FALSE;
    }
    CMoveBody body;
    body.Long(x);
    body.Long(y);
    body.Short(nFacing);
    if (!body.Text(sPicture) || !body.Text(sArea)) {
        LogLine("cnt == dwSize: a name of the forced party move is too long to send");
        return FALSE;
    }
    if (!net.SendSpecificMessage(sHost, SEND_GAME_MESSAGE, MSG_TYPE_LEAVE_AREA_LUA, MSG_SUBTYPE_LEAVE_AREA_PANIC,
            body.Data(), body.Size())) {
        LogLine("bSuccess == TRUE: the forced party move was not sent");
    }
    return TRUE;
}

BOOL CTavrelMessage::OnLeaveAreaLuaPanic(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || !net.GetSessionHosting()) {
        return FALSE;
    }
    SLuaMove move;
    // FALSE tells the reader that the body starts with the point. The shortest accepted message is
    // 16 bytes: 3 of header, 8 of point, 2 of facing, 1 for an empty picture name and 2 for the
    // area name.
    if (!ReadLuaMove(pMessage, dwSize, FALSE, move)) {
        LogLine("CTavrelMessage::OnLeaveAreaLuaPanic: a bad request (%lu bytes from slot %d) dropped.",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    // The request ends in the same stored move as the host's own call and replaces one that is
    // still waiting. No reply is sent.
    ArmPanic(move.x, move.y, move.nFacing, move.sArea, move.sPicture);
    return TRUE;
}

// ---- the move through a travel region ----

BYTE CTavrelMessage::SendLeaveAreaNameRequestToServer(LONG id, LONG travelId, const CString& sArea)
{
    // Works by the same ask-then-poll scheme as the scripted move, with its own pending and
    // replied flags. The caller repeats the call while it gets LEAVEAREA_PENDING.
    CNetworkPort& net = Network();
    COmnGame* pGame = MoveGame();
    if (!net.GetSessionOpen() || pGame == nullptr) {
        m_bLeaveAreaNamePending = 0;
        return LEAVEAREA_REFUSED;
    }
    if (net.GetSessionHosting()) {
        m_bLeaveAreaNamePending = 0;
        // A pause and a conversation give the same refusal here, and a target area that the game
        // already has is no special case: the host either makes the party move or refuses.
        if (WorldPaused() || InConversation(*pGame)) {
            return LEAVEAREA_REFUSED;
        }
        pGame->LeaveAreaNameMultiplayer(id, travelId, sArea);
        return LEAVEAREA_DONE;
    }
    const CString sHost = HostName();
    if (sHost.IsEmpty()) {
        m_bLeaveAreaNamePending = 0;
        return LEAVEAREA_REFUSED;
    }
    if (m_bLeaveAreaNamePending) {
        return CollectLeaveAreaReply(
            MSG_TYPE_LEAVE_AREA_NAME, m_bLeaveAreaNamePending, m_bLeaveAreaNameReplied, m_nLeaveAreaNameReply);
    }
    LONG nPlayer = MOVE_NO_PLAYER;
    LONG nObject = MOVE_NO_OBJECT;
    LONG nTravelPlayer = MOVE_NO_PLAYER;
    LONG nTravelObject = MOVE_NO_OBJECT;
    // Both the creature and the region must be reachable, since the host finds them by these
    // references alone. ReferenceOf gives its share back before it returns, so the two lookups do
    // not overlap.
    if (!ReferenceOf(*pGame, id, nPlayer, nObject) || !ReferenceOf(*pGame, travelId, nTravelPlayer, nTravelObject)) {
        m_bLeaveAreaNamePending = 0;
        return LEAVEAREA_REFUSED;
    }
    CMoveBody body;
    body.Long(nPlayer);
    body.Long(nObject);
    body.Long(nTravelPlayer);
    body.Long(nTravelObject);
    if (!body.Text(sArea)) {
        LogLine("cnt == dwSize: the area name of the region move is too long to send");
        m_bLeaveAreaNamePending = 0;
        return LEAVEAREA_REFUSED;
    }
    if (!net.SendSpecificMessage(sHost, SEND_GAME_MESSAGE, MSG_TYPE_LEAVE_AREA_NAME, MSG_SUBTYPE_LEAVE_AREA_REQUEST,
            body.Data(), body.Size())) {
        LogLine("bSuccess == TRUE: the region move request was not sent");
    }
    // From now on calls only poll, until CollectLeaveAreaReply takes an answer or
    // ClearLeaveAreaName drops the question.
    m_bLeaveAreaNamePending = 1;
    m_bLeaveAreaNameReplied = 0;
    return LEAVEAREA_PENDING;
}

// The host's side of the region move. The checks below can only take bAllowed away, and a
// well-formed request gets a reply whichever of them failed, so the client's wait can end.
BOOL CTavrelMessage::OnLeaveAreaNameRequestToServer(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    COmnGame* pGame = MoveGame();
    if (!net.GetSessionOpen() || !net.GetSessionHosting() || pGame == nullptr) {
        return FALSE;
    }
    SNameMove move;
    if (!ReadNameMove(pMessage, dwSize, move)) {
        LogLine("CTavrelMessage::OnLeaveAreaNameRequestToServer: a bad request (%lu bytes from slot %d) dropped.",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    CString sSender;
    net.GetPlayerName(nPlayerSlot, sSender);
    BOOL bKnown = FALSE;
    BOOL bTravelKnown = FALSE;
    const LONG id = LocalIdOf(*pGame, move.nPlayer, move.nObject, bKnown);
    const LONG travelId = LocalIdOf(*pGame, move.nTravelPlayer, move.nTravelObject, bTravelKnown);
    BOOL bAllowed = TRUE;
    // Both references must be known, and the creature must belong to the player in the sending
    // slot; the region is not tied to the sender.
    if (!bKnown || !bTravelKnown || id == MOVE_NO_OBJECT
        || static_cast<DWORD>(move.nPlayer) != net.GetPlayerID(nPlayerSlot)) {
        LogLine("LeaveAreaNameRequest:: Unmarshal: Bogus target for LeaveAreaName message (slot %d, %ld %ld, %ld %ld).",
            nPlayerSlot, static_cast<long>(move.nPlayer), static_cast<long>(move.nObject),
            static_cast<long>(move.nTravelPlayer), static_cast<long>(move.nTravelObject));
        bAllowed = FALSE;
    }
    // These conditions concern the host's present state and the sender's right to travel, not the
    // message. A client refused here for a passing reason, such as a pause, can succeed with a
    // later request.
    if (m_bInBlockingWait || WorldPaused() || InConversation(*pGame)
        || !pGame->GetMultiplayerSettings().GetPermission(nPlayerSlot, PERMISSION_TRAVEL)) {
        bAllowed = FALSE;
    }
    // This test comes last because it needs ids that were found and takes shares on both objects;
    // a request that is already refused skips it, along with its log line.
    if (bAllowed && !StandsInRegionArea(*pGame, id, travelId)) {
        // A late request is part of play, not a fault: the game's log tells it.
        CString sLine;
        sLine.Format("CTavrelMessage: the region move of slot %d refused: its creature is not in the region's area\n",
            nPlayerSlot);
        LogLineWhenOn(&g_logFile, sLine);
        bAllowed = FALSE;
    }
    if (bAllowed) {
        // Here the move runs before the reply is sent, the other way round from the scripted move.
        pGame->LeaveAreaNameMultiplayer(id, travelId, move.sArea);
    }
    // A region move is answered with one of two values only; the host does not send
    // LEAVEAREA_MOVE_LOCALLY or LEAVEAREA_HOST_PAUSED for it.
    const BYTE nStatus = bAllowed ? LEAVEAREA_DONE : LEAVEAREA_REFUSED;
    if (!net.SendSpecificMessage(
            sSender, SEND_GAME_MESSAGE, MSG_TYPE_LEAVE_AREA_NAME, MSG_SUBTYPE_LEAVE_AREA_REPLY, &nStatus, 1)) {
        LogLine("bSuccess==TRUE: the region move reply to slot %d was not sent", nPlayerSlot);
    }
    return TRUE;
}

// The host's announcement of a region move, with the same body as the request so that ReadNameMove
// reads both. Nothing is sent when either object cannot be reached or the area name is too long.
BOOL CTavrelMessage::SendLeaveAreaNameAnnouncement(LONG id, LONG travelId, const CString& sArea)
{
    CNetworkPort& net = Network();
    COmnGame* pGame = MoveGame();
    if (!net.GetSessionOpen() || !net.GetSessionHosting() || pGame == nullptr) {
        return FALSE;
    }
    LONG nPlayer = MOVE_NO_PLAYER;
    LONG nObject = MOVE_NO_OBJECT;
    LONG nTravelPlayer = MOVE_NO_PLAYER;
    LONG nTravelObject = MOVE_NO_OBJECT;
    if (!ReferenceOf(*pGame, id, nPlayer, nObject) || !ReferenceOf(*pGame, travelId, nTravelPlayer, nTravelObject)) {
        return FALSE;
    }
    CMoveBody body;
    body.Long(nPlayer);
    body.Long(nObject);
    body.Long(nTravelPlayer);
    body.Long(nTravelObject);
    if (!body.Text(sArea)) {
        LogLine("cnt == dwSize: the area name of the region move is too long to send");
        return FALSE;
    }
    if (!net.SendSpecificMessage(CString(), SEND_GAME_MESSAGE | SEND_ALL_PLAYERS, MSG_TYPE_LEAVE_AREA_NAME,
            MSG_SUBTYPE_LEAVE_AREA_ANNOUNCEMENT, body.Data(), body.Size())) {
        LogLine("bSuccess == TRUE: the region move announcement was not sent");
    }
    return TRUE;
}

BOOL CTavrelMessage::OnLeaveAreaNameAnnouncement(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    COmnGame* pGame = MoveGame();
    if (pGame == nullptr || !AcceptFromHost("CTavrelMessage::OnLeaveAreaNameAnnouncement", nPlayerSlot)) {
        return FALSE;
    }
    SNameMove move;
    if (!ReadNameMove(pMessage, dwSize, move)) {
        LogLine("CTavrelMessage::OnLeaveAreaNameAnnouncement: a bad announcement (%lu bytes from slot %d) dropped.",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    BOOL bKnown = FALSE;
    BOOL bTravelKnown = FALSE;
    const LONG id = LocalIdOf(*pGame, move.nPlayer, move.nObject, bKnown);
    const LONG travelId = LocalIdOf(*pGame, move.nTravelPlayer, move.nTravelObject, bTravelKnown);
    // As with the scripted move, a client follows the host even when it does not know one of the
    // objects: the line is logged and -1 is passed on in its place.
    if (!bKnown || !bTravelKnown) {
        LogLine("LeaveAreaNameAnnounce:: Unmarshal: Bogus target for LeaveAreaName message (%ld %ld, %ld %ld).",
            static_cast<long>(move.nPlayer), static_cast<long>(move.nObject), static_cast<long>(move.nTravelPlayer),
            static_cast<long>(move.nTravelObject));
    }
    pGame->LeaveAreaNameMultiplayer(id, travelId, move.sArea);
    return TRUE;
}
