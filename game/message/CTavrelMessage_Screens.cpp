// CTavrelMessage: the chapter, text and movie screens of a session. A client asks the host for a
// chapter ('J','r'), a text ('t','r'), a movie ('N','R') or the end of the game ('N','E'); the
// host refuses, postpones or starts it and announces it to every player ('J','a', 't','a',
// 'N','A'); it ends a text screen with 't','c'. A name goes on the wire as a length byte n and n
// characters without terminator (at most 8). Announcements and 't','c' are taken from the host's
// slot only; every body must have exactly its layout's size.
#include "CTavrelMessage.h"

#include <vector>

#include "COmnGame.h"
#include "CPlayerGameModes.h"
#include "CScreenChapter.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"

namespace {

// [n][name]: the name's characters up to its terminator (at most 8).
void AppendName(std::vector<BYTE>& body, const CResRef& name)
{
    const CString sName = name.GetResRefStr();
    // The cut keeps the length byte within what ReadName accepts. A name of 5 characters gives 6
    // bytes, and an empty name gives the single byte 0.
    const int nLength = sName.GetLength() < static_cast<int>(CResRef::SIZE) ? sName.GetLength()
                                                                            : static_cast<int>(CResRef::SIZE);
    body.push_back(static_cast<BYTE>(nLength));
    for (int i = 0; i < nLength; i++) {
        body.push_back(static_cast<BYTE>(sName[i]));
    }
}

// The name at nOffset of the packet: its length byte, then exactly the rest of the packet.
// FALSE for a length above 8 or a packet of another size.
BOOL ReadName(const BYTE* pMessage, DWORD dwSize, DWORD nOffset, CResRef& name)
{
    // A packet that ends at or before nOffset has no length byte, so this test has to come before
    // the read below.
    if (pMessage == nullptr || dwSize <= nOffset) {
        return FALSE;
    }
    const DWORD n = pMessage[nOffset];
    // The limit on n protects the fixed buffer below, and the size test protects the packet. With
    // nOffset 3 and n = 5 the packet must be 3 + 1 + 5 = 9 bytes. n = 0 passes too and gives an
    // empty name, so handlers that need a name must test for that themselves.
    if (n > CResRef::SIZE || dwSize != nOffset + 1 + n) {
        return FALSE;
    }
    // The zero fill pads a short name. A name of eight characters uses the whole buffer and leaves
    // no terminating zero.
    BYTE buffer[CResRef::SIZE] = {};
    for (DWORD i = 0; i < n; i++) {
        buffer[i] = pMessage[nOffset + 1 + i];
    }
    name = CResRef(buffer);
    return TRUE;
}

// Gives nullptr when the tessel does not exist or holds no chapter screen, so each caller tests
// the result before using it.
CScreenChapter* Chapter()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pEngineChapter : nullptr;
}

CScreenWorld* World()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pEngineWorld : nullptr;
}

// Asks the active screen to hand over to the chapter screen (nothing when it is already active).
void SelectChapter(CScreenChapter* pChapter)
{
    CEngine* pActive = g_pTessel != nullptr ? g_pTessel->m_pActiveEngine : nullptr;
    // The switch is asked of the screen that is active now. With no active screen nothing is
    // switched, and the callers go on to start their text either way.
    if (pActive != nullptr && pActive != pChapter) {
        pActive->SelectEngine(pChapter);
    }
}

// The day-to-night and night-to-day movies, compared over their own length.
BOOL IsDayNightMovie(const CResRef& movie)
{
    const CString sMovie = movie.GetResRefStr();
    // Only the first seven characters count and case does not matter, so "nitedayx" matches as
    // well.
    return sMovie.Left(7).CompareNoCase("NITEDAY") == 0 || sMovie.Left(7).CompareNoCase("DAYNITE") == 0;
}

} // namespace

// ---- client requests ----------------------------------------------------------------------------

BOOL CTavrelMessage::RequestChapter(BYTE nChapter, const CResRef& text)
{
    CNetworkPort& net = Network();
    const CString sHost = HostName();
    // HostName is empty when no host slot is known, and then there is nobody to address the
    // request to.
    if (!net.GetSessionOpen() || net.GetSessionHosting() || sHost.IsEmpty()) {
        return FALSE;
    }
    // The chapter number goes before the name. This puts the name's length byte one place later
    // than in the text and movie messages, hence the + 1 in both chapter handlers.
    std::vector<BYTE> body { nChapter };
    AppendName(body, text);
    return net.SendSpecificMessage(sHost, SEND_GAME_MESSAGE, MSG_TYPE_CHAPTER, MSG_SUBTYPE_SCREEN_REQUEST,
        body.data(), static_cast<DWORD>(body.size()));
}

BOOL CTavrelMessage::RequestText(const CResRef& text)
{
    CNetworkPort& net = Network();
    const CString sHost = HostName();
    if (!net.GetSessionOpen() || net.GetSessionHosting() || sHost.IsEmpty()) {
        return FALSE;
    }
    std::vector<BYTE> body;
    AppendName(body, text);
    // The text request shares its subtype constant with the chapter request, so only the message
    // type tells the two apart on the host.
    return net.SendSpecificMessage(sHost, SEND_GAME_MESSAGE, MSG_TYPE_SCREEN_TEXT, MSG_SUBTYPE_SCREEN_REQUEST,
        body.data(), static_cast<DWORD>(body.size()));
}

BOOL CTavrelMessage::RequestMovie(const CResRef& movie)
{
    CNetworkPort& net = Network();
    const CString sHost = HostName();
    if (!net.GetSessionOpen() || net.GetSessionHosting() || sHost.IsEmpty()) {
        return FALSE;
    }
    std::vector<BYTE> body;
    AppendName(body, movie);
    return net.SendSpecificMessage(sHost, SEND_GAME_MESSAGE, MSG_TYPE_MOVIE, MSG_SUBTYPE_MOVIE_REQUEST, body.data(),
        static_cast<DWORD>(body.size()));
}

// The request is the header alone, and OnRequestEndGame refuses a packet with anything after it.
BOOL CTavrelMessage::RequestEndGame()
{
    CNetworkPort& net = Network();
    const CString sHost = HostName();
    if (!net.GetSessionOpen() || net.GetSessionHosting() || sHost.IsEmpty()) {
        return FALSE;
    }
    return net.SendSpecificMessage(sHost, SEND_GAME_MESSAGE, MSG_TYPE_MOVIE, MSG_SUBTYPE_END_GAME, nullptr, 0);
}

// ---- host announcements -------------------------------------------------------------------------

BOOL CTavrelMessage::SendChapterAnnouncement(BYTE nChapter, const CResRef& text)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || !net.GetSessionHosting()) {
        return FALSE;
    }
    // An empty text is allowed here: clients then take over the chapter number but start no text
    // screen.
    std::vector<BYTE> body { nChapter };
    AppendName(body, text);
    // An empty recipient name together with SEND_ALL_PLAYERS addresses the whole session instead
    // of one player.
    return net.SendSpecificMessage(CString(), SEND_GAME_MESSAGE | SEND_ALL_PLAYERS, MSG_TYPE_CHAPTER,
        MSG_SUBTYPE_CHAPTER_ANNOUNCEMENT, body.data(), static_cast<DWORD>(body.size()));
}

BOOL CTavrelMessage::SendTextAnnouncement(const CResRef& text)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || !net.GetSessionHosting()) {
        return FALSE;
    }
    std::vector<BYTE> body;
    AppendName(body, text);
    return net.SendSpecificMessage(CString(), SEND_GAME_MESSAGE | SEND_ALL_PLAYERS, MSG_TYPE_SCREEN_TEXT,
        MSG_SUBTYPE_TEXT_ANNOUNCEMENT, body.data(), static_cast<DWORD>(body.size()));
}

BOOL CTavrelMessage::SendMovieAnnouncement(const CResRef& movie)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || !net.GetSessionHosting()) {
        return FALSE;
    }
    std::vector<BYTE> body;
    AppendName(body, movie);
    return net.SendSpecificMessage(CString(), SEND_GAME_MESSAGE | SEND_ALL_PLAYERS, MSG_TYPE_MOVIE,
        MSG_SUBTYPE_MOVIE_ANNOUNCEMENT, body.data(), static_cast<DWORD>(body.size()));
}

BOOL CTavrelMessage::SendChapterTextDone()
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || !net.GetSessionHosting()) {
        return FALSE;
    }
    return net.SendSpecificMessage(
        CString(), SEND_GAME_MESSAGE | SEND_ALL_PLAYERS, MSG_TYPE_SCREEN_TEXT, MSG_SUBTYPE_TEXT_DONE, nullptr, 0);
}

// ---- host handlers ------------------------------------------------------------------------------

BOOL CTavrelMessage::OnRequestChapter(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || !net.GetSessionHosting()) {
        return FALSE;
    }
    CResRef text;
    // ReadName also refuses a null packet, so the chapter byte may be read only after this test.
    // The shortest packet accepted has 5 bytes: the header, the chapter and a zero length.
    if (dwSize < SPEC_MSG_HEADER_LENGTH + 1 || !ReadName(pMessage, dwSize, SPEC_MSG_HEADER_LENGTH + 1, text)) {
        LogLine("cnt == dwSize: CTavrelMessage::OnRequestChapter dropped (%lu bytes from slot %d).",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    const BYTE nChapter = pMessage[SPEC_MSG_HEADER_LENGTH];
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    // Without a game the current chapter counts as 0, so a request for chapter 1 or above still
    // counts as new.
    const LONG nCurrent = pGame != nullptr ? pGame->GetCurrentChapter() : 0;
    // The answer is taken once so that both tests below work from the same state. If it changed
    // between them, a request could be both postponed and started, or neither.
    const BOOL bBusy = IsHostBusy();
    // With chapter 2 current, a request for 3 is left with the world screen while the host is busy
    // and started at once when it is not. A request for 2 or lower is dropped in both cases. All
    // of these return TRUE, because the message itself was valid.
    if (bBusy && nCurrent < nChapter) {
        if (CScreenWorld* pWorld = World()) {
            pWorld->SetPendingChapter(nChapter, text);
        }
    }
    if (bBusy || nCurrent >= nChapter) {
        return TRUE;
    }
    if (CScreenChapter* pChapter = Chapter()) {
        pChapter->StartChapterMultiplayerHost(nChapter, text);
    }
    return TRUE;
}

BOOL CTavrelMessage::OnRequestText(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || !net.GetSessionHosting()) {
        return FALSE;
    }
    CResRef text;
    if (!ReadName(pMessage, dwSize, SPEC_MSG_HEADER_LENGTH, text)) {
        LogLine("cnt == dwSize: CTavrelMessage::OnRequestText dropped (%lu bytes from slot %d).",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    // A text has no number to compare, so unlike a chapter request it is never dropped as already
    // reached: it is postponed while the host is busy and started otherwise.
    if (IsHostBusy()) {
        if (CScreenWorld* pWorld = World()) {
            pWorld->SetPendingText(text);
        }
    } else if (CScreenChapter* pChapter = Chapter()) {
        pChapter->StartTextMultiplayerHost(text);
    }
    return TRUE;
}

BOOL CTavrelMessage::OnRequestMovie(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || !net.GetSessionHosting()) {
        return FALSE;
    }
    CResRef movie;
    if (!ReadName(pMessage, dwSize, SPEC_MSG_HEADER_LENGTH, movie)) {
        LogLine("cnt == dwSize: CTavrelMessage::OnRequestMovie dropped (%lu bytes from slot %d).",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    // These two movies are neither played nor postponed on a client's request. The result is still
    // TRUE, since the packet was well formed.
    if (IsDayNightMovie(movie)) {
        return TRUE;
    }
    CScreenWorld* pWorld = World();
    if (pWorld == nullptr) {
        return TRUE;
    }
    // The host does not answer with an announcement from here; the world screen either keeps the
    // movie for later or plays it for the whole session.
    if (IsHostBusy()) {
        pWorld->SetPendingMovie(movie);
    } else {
        pWorld->PlayMovieForAll(movie);
    }
    return TRUE;
}

// The packet pointer is left unnamed because nothing is read from it: the type, the subtype and
// the bare header size say everything.
BOOL CTavrelMessage::OnRequestEndGame(INT nPlayerSlot, const BYTE* /*pMessage*/, DWORD dwSize)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || !net.GetSessionHosting()) {
        return FALSE;
    }
    if (dwSize != SPEC_MSG_HEADER_LENGTH) {
        LogLine("CTavrelMessage::OnRequestEndGame dropped (%lu bytes from slot %d).", static_cast<unsigned long>(dwSize),
            nPlayerSlot);
        return FALSE;
    }
    // The export starts whether or not the host is busy, unlike the chapter, text and movie
    // requests, which can be postponed.
    if (CScreenWorld* pWorld = World()) {
        pWorld->ExportPartyCharacters();
    }
    return TRUE;
}

// ---- client handlers ----------------------------------------------------------------------------

BOOL CTavrelMessage::OnChapterAnnouncement(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    // This form of AcceptFromHost checks only the role and the sender, because the name makes the
    // packet's size vary. The size is left to ReadName below.
    if (!AcceptFromHost("CTavrelMessage::OnChapterAnnouncement", nPlayerSlot)) {
        return FALSE;
    }
    CResRef text;
    if (dwSize < SPEC_MSG_HEADER_LENGTH + 1 || !ReadName(pMessage, dwSize, SPEC_MSG_HEADER_LENGTH + 1, text)) {
        LogLine("cnt == dwSize: CTavrelMessage::OnChapterAnnouncement dropped (%lu bytes from slot %d).",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    // The chapter number is stored before any text starts, and also when the text is empty or
    // there is no chapter screen, so the client keeps up with the host's chapter in every case.
    CScreenChapter::SetChapterVariable(pMessage[SPEC_MSG_HEADER_LENGTH]);
    CScreenChapter* pChapter = Chapter();
    if (!text.IsEmpty() && pChapter != nullptr) {
        // The chapter screen is asked for first and its text started afterwards, the same order as
        // in OnTextAnnouncement.
        SelectChapter(pChapter);
        pChapter->StartChapter(text);
    }
    return TRUE;
}

BOOL CTavrelMessage::OnTextAnnouncement(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    if (!AcceptFromHost("CTavrelMessage::OnTextAnnouncement", nPlayerSlot)) {
        return FALSE;
    }
    CResRef text;
    if (!ReadName(pMessage, dwSize, SPEC_MSG_HEADER_LENGTH, text)) {
        LogLine("cnt == dwSize: CTavrelMessage::OnTextAnnouncement dropped (%lu bytes from slot %d).",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    CScreenChapter* pChapter = Chapter();
    if (text.IsEmpty() || pChapter == nullptr) {
        // Nothing to show: this player is done at once.
        SendSignal(SIGNAL_SERVER, '1');
        return TRUE;
    }
    SelectChapter(pChapter);
    pChapter->StartText(text.GetResRefStr());
    return TRUE;
}

BOOL CTavrelMessage::OnMovieAnnouncement(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    if (!AcceptFromHost("CTavrelMessage::OnMovieAnnouncement", nPlayerSlot)) {
        return FALSE;
    }
    CResRef movie;
    if (!ReadName(pMessage, dwSize, SPEC_MSG_HEADER_LENGTH, movie)) {
        LogLine("cnt == dwSize: CTavrelMessage::OnMovieAnnouncement dropped (%lu bytes from slot %d).",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    // The day and night filter of OnRequestMovie is not repeated here: what the host announces is
    // played whatever its name. PlayMovie is used instead of PlayMovieForAll, because every client
    // gets its own copy of the announcement.
    if (CScreenWorld* pWorld = World()) {
        pWorld->PlayMovie(movie, TRUE, FALSE);
    }
    return TRUE;
}

BOOL CTavrelMessage::OnChapterTextDone(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    // A body size of 0 asks for a packet of just the header. The pointer that comes back lies at
    // the end of the packet, so it serves only as a sign of success and must not be read.
    if (AcceptFromHost("CTavrelMessage::OnChapterTextDone", nPlayerSlot, pMessage, dwSize, 0) == nullptr) {
        return FALSE;
    }
    if (CScreenChapter* pChapter = Chapter()) {
        // The handler only raises the flag and does not itself switch screens.
        pChapter->m_bTextDone = TRUE;
    }
    return TRUE;
}
