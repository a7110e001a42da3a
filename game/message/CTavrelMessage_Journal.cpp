// CTavrelMessage: the shared journal ('j'). The host's journal is the reference: a client's
// journal asks the host by a request, the host's journal applies the change and announces it, and
// every client applies the announcement under m_bInJournalAnnouncement (see the header for the
// layouts).
#include "CTavrelMessage.h"

#include "CGameJournal.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "SessionFamilyWire.h"
#include "TsLog.h"

using namespace SessionFamilyWire;

namespace {

// The codes work in pairs: a client sends the request code, and the host's journal answers a
// change with the announcement code of the same pair. In four pairs the two codes are the lower
// and upper case of one letter, but the add pair is 'E' and 'A', so one code cannot be worked out
// from the other by changing case. Host and client must agree on every value.
constexpr BYTE SUB_ADD_REQUEST = 'E';
constexpr BYTE SUB_ADD_ANNOUNCEMENT = 'A';
constexpr BYTE SUB_DONE_REQUEST = 'd';
constexpr BYTE SUB_DONE_ANNOUNCEMENT = 'D';
constexpr BYTE SUB_REMOVE_REQUEST = 'r';
constexpr BYTE SUB_REMOVE_ANNOUNCEMENT = 'R';
constexpr BYTE SUB_USER_REQUEST = 'u';
constexpr BYTE SUB_USER_ANNOUNCEMENT = 'U';
constexpr BYTE SUB_CHANGE_REQUEST = 'c';
constexpr BYTE SUB_CHANGE_ANNOUNCEMENT = 'C';

// Yields null while there is no tessel or no game. The pointer leads into the game object itself,
// so each handler fetches it anew for its message and none keeps it.
CGameJournal* Journal()
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    return pGame != nullptr ? &pGame->m_cJournal : nullptr;
}

// The order and widths here must stay those of ReadAdd: three 32-bit fields and one of 16 bits, 14
// bytes in all. The casts to DWORD keep the bits of signed values, so chapter -1 travels as
// 0xFFFFFFFF and is read back as -1.
std::vector<BYTE> AddBody(STRREF strText, LONG nChapter, LONG time, WORD type)
{
    std::vector<BYTE> body;
    AppendU32(body, static_cast<DWORD>(strText));
    AppendU32(body, static_cast<DWORD>(nChapter));
    AppendU32(body, static_cast<DWORD>(time));
    AppendU16(body, type);
    return body;
}

// Serves both the quest-done and the remove messages. Their bodies are identical, so only the
// subtype tells the receiver which one is meant.
std::vector<BYTE> StrRefBody(STRREF strText)
{
    std::vector<BYTE> body;
    AppendU32(body, static_cast<DWORD>(strText));
    return body;
}

// The field order is that of ReadUser and differs from the argument order of InsertUserEntry,
// where the position comes before the chapter. Several neighbouring fields have the same type, so
// a swap on one side would compile and still file the entry wrongly.
std::vector<BYTE> UserBody(
    const CString& sText, BYTE nKind, LONG nChapter, LONG time, LONG nPosition, WORD type, STRREF strRef)
{
    std::vector<BYTE> body;
    AppendLongText(body, sText);
    AppendU8(body, nKind);
    AppendU32(body, static_cast<DWORD>(nChapter));
    AppendU32(body, static_cast<DWORD>(time));
    AppendU32(body, static_cast<DWORD>(nPosition));
    AppendU16(body, type);
    AppendU32(body, static_cast<DWORD>(strRef));
    return body;
}

// Carries no time, type or strref: a change names its entry by position and gives only the new
// text, kind and chapter.
std::vector<BYTE> ChangeBody(const CString& sText, BYTE nKind, LONG nChapter, LONG nPosition)
{
    std::vector<BYTE> body;
    AppendLongText(body, sText);
    AppendU8(body, nKind);
    AppendU32(body, static_cast<DWORD>(nChapter));
    AppendU32(body, static_cast<DWORD>(nPosition));
    return body;
}

// The fields of each layout, read in order.
struct SAdd {
    STRREF strText;
    LONG nChapter;
    // Unsigned here although the senders take a LONG; the 32 bits are the same either way.
    DWORD time;
    WORD type;
};

// The fields are filled in before Finish gives its verdict on the body, so a caller may use them
// only after TRUE. After FALSE they can hold values from a body that was refused.
BOOL ReadAdd(const char* szHandler, INT nSlot, const BYTE* pMessage, DWORD dwSize, SAdd& add)
{
    CBodyReader in(szHandler, nSlot, pMessage, dwSize);
    add.strText = static_cast<STRREF>(in.U32());
    add.nChapter = in.I32();
    add.time = in.U32();
    add.type = in.U16();
    return in.Finish();
}

// Reads the body that StrRefBody builds, for requests and announcements alike.
BOOL ReadStrRef(const char* szHandler, INT nSlot, const BYTE* pMessage, DWORD dwSize, STRREF& strText)
{
    CBodyReader in(szHandler, nSlot, pMessage, dwSize);
    strText = static_cast<STRREF>(in.U32());
    return in.Finish();
}

struct SUser {
    CString sText;
    BYTE nKind;
    LONG nChapter;
    DWORD time;
    LONG nPosition;
    WORD type;
    STRREF strRef;
};

// Mirrors UserBody field by field. The text comes first and has no fixed length, so the place of
// every later field depends on it, and a change of order has to be made in both functions at once.
BOOL ReadUser(const char* szHandler, INT nSlot, const BYTE* pMessage, DWORD dwSize, SUser& user)
{
    CBodyReader in(szHandler, nSlot, pMessage, dwSize);
    user.sText = in.LongText();
    user.nKind = in.U8();
    user.nChapter = in.I32();
    user.time = in.U32();
    user.nPosition = in.I32();
    user.type = in.U16();
    user.strRef = static_cast<STRREF>(in.U32());
    return in.Finish();
}

struct SChange {
    CString sText;
    BYTE nKind;
    LONG nChapter;
    LONG nPosition;
};

// Mirrors ChangeBody. As with the other readers, the slot and handler name are passed to the body
// reader and play no part in the decoding.
BOOL ReadChange(const char* szHandler, INT nSlot, const BYTE* pMessage, DWORD dwSize, SChange& change)
{
    CBodyReader in(szHandler, nSlot, pMessage, dwSize);
    change.sText = in.LongText();
    change.nKind = in.U8();
    change.nChapter = in.I32();
    change.nPosition = in.I32();
    return in.Finish();
}

// Sets the guard for the length of one journal call.
class CJournalGuard {
public:
    // Keeps a reference, so the guarded byte must outlive the guard; the handlers pass a member of
    // the message object and hold the guard as a local.
    explicit CJournalGuard(BYTE& bGuard)
        : m_bGuard(bGuard)
    {
        m_bGuard = 1;
    }
    // Clears the byte on every way out of the scope, an exception included. It writes 0 and does
    // not restore an earlier value, so two guards on the same byte must not overlap: the inner one
    // would end the protection of the outer.
    ~CJournalGuard() { m_bGuard = 0; }
    // A copy would clear the byte when it was destroyed, while the first guard was still meant to
    // hold it.
    CJournalGuard(const CJournalGuard&) = delete;
    CJournalGuard& operator=(const CJournalGuard&) = delete;

private:
    BYTE& m_bGuard;
};

} // namespace

// ---- senders ----

BOOL CTavrelMessage::SendJournalAddEntryToServer(STRREF strText, LONG nChapter, LONG time, WORD type)
{
    // The request senders change nothing in the local journal; they return what the family sender
    // reports. The client's own entry appears when the host's announcement comes back.
    return SendFamilyRequest(MSG_TYPE_JOURNAL, SUB_ADD_REQUEST, AddBody(strText, nChapter, time, type));
}

BOOL CTavrelMessage::SendJournalAddEntryAnnouncement(STRREF strText, LONG nChapter, LONG time, WORD type)
{
    // Uses the same body builder as the request, which is why one reader serves both directions.
    return SendFamilyAnnouncement(MSG_TYPE_JOURNAL, SUB_ADD_ANNOUNCEMENT, AddBody(strText, nChapter, time, type));
}

BOOL CTavrelMessage::SendJournalQuestDoneToServer(STRREF strText)
{
    return SendFamilyRequest(MSG_TYPE_JOURNAL, SUB_DONE_REQUEST, StrRefBody(strText));
}

BOOL CTavrelMessage::SendJournalQuestDoneAnnouncement(STRREF strText)
{
    return SendFamilyAnnouncement(MSG_TYPE_JOURNAL, SUB_DONE_ANNOUNCEMENT, StrRefBody(strText));
}

BOOL CTavrelMessage::SendJournalRemoveEntryToServer(STRREF strText)
{
    return SendFamilyRequest(MSG_TYPE_JOURNAL, SUB_REMOVE_REQUEST, StrRefBody(strText));
}

BOOL CTavrelMessage::SendJournalRemoveEntryAnnouncement(STRREF strText)
{
    return SendFamilyAnnouncement(MSG_TYPE_JOURNAL, SUB_REMOVE_ANNOUNCEMENT, StrRefBody(strText));
}

BOOL CTavrelMessage::SendJournalUserEntryToServer(
    const CString& sText, BYTE nKind, LONG nChapter, LONG time, LONG nPosition, WORD type, STRREF strRef)
{
    return SendFamilyRequest(
        MSG_TYPE_JOURNAL, SUB_USER_REQUEST, UserBody(sText, nKind, nChapter, time, nPosition, type, strRef));
}

BOOL CTavrelMessage::SendJournalUserEntryAnnouncement(
    const CString& sText, BYTE nKind, LONG nChapter, LONG time, LONG nPosition, WORD type, STRREF strRef)
{
    return SendFamilyAnnouncement(
        MSG_TYPE_JOURNAL, SUB_USER_ANNOUNCEMENT, UserBody(sText, nKind, nChapter, time, nPosition, type, strRef));
}

BOOL CTavrelMessage::SendJournalChangeEntryToServer(const CString& sText, BYTE nKind, LONG nChapter, LONG nPosition)
{
    return SendFamilyRequest(MSG_TYPE_JOURNAL, SUB_CHANGE_REQUEST, ChangeBody(sText, nKind, nChapter, nPosition));
}

BOOL CTavrelMessage::SendJournalChangeEntryAnnouncement(
    const CString& sText, BYTE nKind, LONG nChapter, LONG nPosition)
{
    return SendFamilyAnnouncement(
        MSG_TYPE_JOURNAL, SUB_CHANGE_ANNOUNCEMENT, ChangeBody(sText, nKind, nChapter, nPosition));
}

// ---- requests, on the host ----

BOOL CTavrelMessage::OnJournalAddEntryToServer(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    static const char* const NAME = "OnJournalAddEntryToServer";
    SAdd add {};
    CGameJournal* pJournal = Journal();
    // The tests run from left to right and stop at the first failure: the sender is judged first,
    // then the journal's presence, and the body is read last. A message from a sender that is not
    // accepted is therefore never parsed.
    if (!AcceptRequest(NAME, nPlayerSlot) || pJournal == nullptr
        || !ReadAdd(NAME, nPlayerSlot, pMessage, dwSize, add)) {
        return FALSE;
    }
    // No guard is set on the host. The journal has to see this as an ordinary change so that it
    // announces it to the clients; under the guard it would be taken for an announcement being
    // applied.
    pJournal->AddEntryToChapter(add.strText, add.nChapter, add.time, add.type);
    return TRUE;
}

BOOL CTavrelMessage::OnJournalQuestDoneToServer(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    static const char* const NAME = "OnJournalQuestDoneToServer";
    STRREF strText = 0;
    CGameJournal* pJournal = Journal();
    if (!AcceptRequest(NAME, nPlayerSlot) || pJournal == nullptr
        || !ReadStrRef(NAME, nPlayerSlot, pMessage, dwSize, strText)) {
        return FALSE;
    }
    // The handler does not look at what the journal makes of the strref. TRUE means that the
    // request was accepted and passed on, not that a quest was found.
    pJournal->SetQuestDone(strText);
    return TRUE;
}

BOOL CTavrelMessage::OnJournalRemoveEntryToServer(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    static const char* const NAME = "OnJournalRemoveEntryToServer";
    STRREF strText = 0;
    CGameJournal* pJournal = Journal();
    if (!AcceptRequest(NAME, nPlayerSlot) || pJournal == nullptr
        || !ReadStrRef(NAME, nPlayerSlot, pMessage, dwSize, strText)) {
        return FALSE;
    }
    pJournal->RemoveEntry(strText);
    return TRUE;
}

BOOL CTavrelMessage::OnJournalUserEntryToServer(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    static const char* const NAME = "OnJournalUserEntryToServer";
    SUser user {};
    CGameJournal* pJournal = Journal();
    if (!AcceptRequest(NAME, nPlayerSlot) || pJournal == nullptr
        || !ReadUser(NAME, nPlayerSlot, pMessage, dwSize, user)) {
        return FALSE;
    }
    // A new entry has no strref yet: a client naming one could write its text over any string of
    // the talk table on every machine. The host gives the text a strref of its own.
    if (user.strRef != STRREF_NOSTRREF) {
        // Only the strref is ignored, not the request: the entry is still inserted below with its
        // text, chapter and position.
        LogLine("%s: strref %ld from slot %d not taken; the text gets a new one", NAME,
            static_cast<long>(static_cast<LONG>(user.strRef)), nPlayerSlot);
    }
    // The arguments do not follow the wire order: position goes before chapter, and kind comes
    // after time.
    pJournal->InsertUserEntry(
        user.sText, user.nPosition, user.nChapter, user.time, user.nKind, user.type, STRREF_NOSTRREF);
    return TRUE;
}

BOOL CTavrelMessage::OnJournalChangeEntryToServer(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    static const char* const NAME = "OnJournalChangeEntryToServer";
    SChange change {};
    CGameJournal* pJournal = Journal();
    if (!AcceptRequest(NAME, nPlayerSlot) || pJournal == nullptr
        || !ReadChange(NAME, nPlayerSlot, pMessage, dwSize, change)) {
        return FALSE;
    }
    // The position comes first here although it is the last field of the body.
    pJournal->ChangeEntry(change.nPosition, change.sText, change.nChapter, change.nKind);
    return TRUE;
}

// ---- announcements, on a client ----

BOOL CTavrelMessage::OnJournalAddEntryAnnouncement(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    static const char* const NAME = "OnJournalAddEntryAnnouncement";
    SAdd add {};
    CGameJournal* pJournal = Journal();
    // The direction is reversed from the request handlers: AcceptFromHost takes the place of
    // AcceptRequest, with the same order of tests after it.
    if (!AcceptFromHost(NAME, nPlayerSlot) || pJournal == nullptr
        || !ReadAdd(NAME, nPlayerSlot, pMessage, dwSize, add)) {
        return FALSE;
    }
    // Set only once the message has passed every test, so a refused one never touches the flag. It
    // must stand before the journal call; without it the client's journal would treat the host's
    // change as its own and send a request back.
    CJournalGuard guard(m_bInJournalAnnouncement);
    pJournal->AddEntryToChapter(add.strText, add.nChapter, add.time, add.type);
    // The line is written after the journal call whatever came of it, so it shows that the entry
    // arrived and not that the journal kept it.
    if (g_bLoggingOn) {
        // The run's record of the host's entries reaching this machine.
        g_logLine.Format("TKMain: journal entry %ld chapter %ld type %u from the host\n",
            static_cast<long>(add.strText), static_cast<long>(add.nChapter), static_cast<unsigned>(add.type));
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
    return TRUE;
}

BOOL CTavrelMessage::OnJournalQuestDoneAnnouncement(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    static const char* const NAME = "OnJournalQuestDoneAnnouncement";
    STRREF strText = 0;
    CGameJournal* pJournal = Journal();
    if (!AcceptFromHost(NAME, nPlayerSlot) || pJournal == nullptr
        || !ReadStrRef(NAME, nPlayerSlot, pMessage, dwSize, strText)) {
        return FALSE;
    }
    CJournalGuard guard(m_bInJournalAnnouncement);
    pJournal->SetQuestDone(strText);
    return TRUE;
}

BOOL CTavrelMessage::OnJournalRemoveEntryAnnouncement(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    static const char* const NAME = "OnJournalRemoveEntryAnnouncement";
    STRREF strText = 0;
    CGameJournal* pJournal = Journal();
    if (!AcceptFromHost(NAME, nPlayerSlot) || pJournal == nullptr
        || !ReadStrRef(NAME, nPlayerSlot, pMessage, dwSize, strText)) {
        return FALSE;
    }
    // The guard lives to the end of the function, so it covers the whole removal, including
    // anything the journal calls in turn.
    CJournalGuard guard(m_bInJournalAnnouncement);
    pJournal->RemoveEntry(strText);
    return TRUE;
}

BOOL CTavrelMessage::OnJournalUserEntryAnnouncement(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    static const char* const NAME = "OnJournalUserEntryAnnouncement";
    SUser user {};
    CGameJournal* pJournal = Journal();
    if (!AcceptFromHost(NAME, nPlayerSlot) || pJournal == nullptr
        || !ReadUser(NAME, nPlayerSlot, pMessage, dwSize, user)) {
        return FALSE;
    }
    CJournalGuard guard(m_bInJournalAnnouncement);
    // Unlike the host's handler, this passes on the strref from the message. The host has chosen
    // the number, and the client must file the text under that same one for later messages to name
    // the same entry.
    pJournal->InsertUserEntry(
        user.sText, user.nPosition, user.nChapter, user.time, user.nKind, user.type, user.strRef);
    return TRUE;
}

BOOL CTavrelMessage::OnJournalChangeEntryAnnouncement(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    static const char* const NAME = "OnJournalChangeEntryAnnouncement";
    SChange change {};
    CGameJournal* pJournal = Journal();
    if (!AcceptFromHost(NAME, nPlayerSlot) || pJournal == nullptr
        || !ReadChange(NAME, nPlayerSlot, pMessage, dwSize, change)) {
        return FALSE;
    }
    CJournalGuard guard(m_bInJournalAnnouncement);
    // The entry is found by position alone, so the change reaches the right one only while this
    // journal keeps its entries in the host's order.
    pJournal->ChangeEntry(change.nPosition, change.sText, change.nChapter, change.nKind);
    return TRUE;
}
