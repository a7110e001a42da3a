// CTavrelMessage: the area notes shared between the machines ('A'). A client's notes ask the host
// ('A','n' a typed note, 'A','1' a talk-table note a script added); the host applies the change
// and announces it ('A','a', 'A','2'); every client applies the announcement under
// m_bInAreaNoteAnnouncement (see the header for the layout).
#include "CTavrelMessage.h"

#include "CGameArea.h"
#include "CGameAreaNotes.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "SessionFamilyWire.h"

using namespace SessionFamilyWire;

namespace {

constexpr BYTE SUB_NOTE_REQUEST = 'n';
constexpr BYTE SUB_NOTE_ANNOUNCEMENT = 'a';
constexpr BYTE SUB_STRREF_REQUEST = '1';
constexpr BYTE SUB_STRREF_ANNOUNCEMENT = '2';
// Longest area name on the wire (a resource name).
constexpr DWORD MAX_AREA_NAME = 8;

std::vector<BYTE> NoteBody(const CString& sArea, WORD x, WORD y, const CString& sText, LONG nFlags, STRREF strref)
{
    std::vector<BYTE> body;
    AppendShortText(body, sArea);
    AppendU16(body, x);
    AppendU16(body, y);
    AppendLongText(body, sText);
    AppendU32(body, static_cast<DWORD>(nFlags));
    AppendU32(body, static_cast<DWORD>(strref));
    return body;
}

struct SNote {
    CString sArea;
    WORD x;
    WORD y;
    CString sText;
    DWORD nFlags;
    STRREF strref;
};

BOOL ReadNote(const char* szHandler, INT nSlot, const BYTE* pMessage, DWORD dwSize, SNote& note)
{
    CBodyReader in(szHandler, nSlot, pMessage, dwSize);
    note.sArea = in.ShortText(MAX_AREA_NAME);
    note.x = in.U16();
    note.y = in.U16();
    note.sText = in.LongText();
    note.nFlags = in.U32();
    note.strref = static_cast<STRREF>(in.U32());
    return in.Finish();
}

// The notes of the named area when it is loaded here; otherwise one log line and NULL (the
// notes of an area change only while it is loaded).
CGameAreaNotes* LoadedNotes(const char* szHandler, const CString& sArea)
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    CGameArea* pArea = pGame != nullptr ? pGame->GetArea(sArea) : nullptr;
    if (pArea == nullptr) {
        CTavrelMessage::LogLine(
            "%s: the area %s is not loaded here; nothing changed", szHandler, static_cast<const char*>(sArea));
        return nullptr;
    }
    return &pArea->m_notes;
}

// The record a talk-table note adds: x, y, text and flags, the rest zero.
CAreaFileNote StrRefRecord(const SNote& note)
{
    CAreaFileNote record;
    record.m_x = note.x;
    record.m_y = note.y;
    record.m_text = note.strref;
    record.SetFlags(note.nFlags);
    return record;
}

class CNoteGuard {
public:
    explicit CNoteGuard(BYTE& bGuard)
        : m_bGuard(bGuard)
    {
        m_bGuard = 1;
    }
    ~CNoteGuard() { m_bGuard = 0; }
    CNoteGuard(const CNoteGuard&) = delete;
    CNoteGuard& operator=(const CNoteGuard&) = delete;

private:
    BYTE& m_bGuard;
};

} // namespace

// ---- senders ----

BOOL CTavrelMessage::SendAreaNoteToServer(
    const CString& sArea, WORD x, WORD y, const CString& sText, LONG nFlags, STRREF strref)
{
    return SendFamilyRequest(MSG_TYPE_AREA_NOTE, SUB_NOTE_REQUEST, NoteBody(sArea, x, y, sText, nFlags, strref));
}

BOOL CTavrelMessage::SendAreaNoteAnnouncement(
    const CString& sArea, WORD x, WORD y, const CString& sText, LONG nFlags, STRREF strref)
{
    return SendFamilyAnnouncement(
        MSG_TYPE_AREA_NOTE, SUB_NOTE_ANNOUNCEMENT, NoteBody(sArea, x, y, sText, nFlags, strref));
}

BOOL CTavrelMessage::SendAreaNoteStrRefToServer(
    const CString& sArea, WORD x, WORD y, const CString& sText, LONG nFlags, STRREF strref)
{
    if (!SendFamilyRequest(MSG_TYPE_AREA_NOTE, SUB_STRREF_REQUEST, NoteBody(sArea, x, y, sText, nFlags, strref))) {
        return FALSE;
    }
    // This machine has added the record itself: the host's answer only takes the memo entry.
    m_aAreaNoteMemo.push_back({ sArea, x, y, strref });
    return TRUE;
}

BOOL CTavrelMessage::SendAreaNoteStrRefAnnouncement(
    const CString& sArea, WORD x, WORD y, const CString& sText, LONG nFlags, STRREF strref)
{
    return SendFamilyAnnouncement(
        MSG_TYPE_AREA_NOTE, SUB_STRREF_ANNOUNCEMENT, NoteBody(sArea, x, y, sText, nFlags, strref));
}

// ---- handlers ----

BOOL CTavrelMessage::OnAreaNoteToServer(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    static const char* const NAME = "OnAreaNoteToServer";
    SNote note {};
    if (!AcceptRequest(NAME, nPlayerSlot) || !ReadNote(NAME, nPlayerSlot, pMessage, dwSize, note)) {
        return FALSE;
    }
    CGameAreaNotes* pNotes = LoadedNotes(NAME, note.sArea);
    if (pNotes == nullptr) {
        return TRUE;
    }
    // The host stores the text under the request's strref: a client may name only the strref of
    // the note at that point (or none), never another string of the talk table.
    if (note.strref != static_cast<STRREF>(-1) && note.strref != pNotes->GetStrRefAt(note.x, note.y)) {
        LogLine("%s: strref %ld from slot %d is not the note's at %u,%u; a new one is used", NAME,
            static_cast<long>(static_cast<LONG>(note.strref)), nPlayerSlot, static_cast<unsigned>(note.x),
            static_cast<unsigned>(note.y));
        note.strref = static_cast<STRREF>(-1);
    }
    pNotes->SetNote(note.sArea, note.x, note.y, note.sText, note.nFlags, note.strref);
    return TRUE;
}

BOOL CTavrelMessage::OnAreaNoteAnnouncement(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    static const char* const NAME = "OnAreaNoteAnnouncement";
    SNote note {};
    if (!AcceptFromHost(NAME, nPlayerSlot) || !ReadNote(NAME, nPlayerSlot, pMessage, dwSize, note)) {
        return FALSE;
    }
    CGameAreaNotes* pNotes = LoadedNotes(NAME, note.sArea);
    if (pNotes == nullptr) {
        return TRUE;
    }
    CNoteGuard guard(m_bInAreaNoteAnnouncement);
    pNotes->SetNote(note.sArea, note.x, note.y, note.sText, note.nFlags, note.strref);
    return TRUE;
}

BOOL CTavrelMessage::OnAreaNoteStrRefToServer(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    static const char* const NAME = "OnAreaNoteStrRefToServer";
    SNote note {};
    if (!AcceptRequest(NAME, nPlayerSlot) || !ReadNote(NAME, nPlayerSlot, pMessage, dwSize, note)) {
        return FALSE;
    }
    CGameAreaNotes* pNotes = LoadedNotes(NAME, note.sArea);
    if (pNotes == nullptr) {
        return TRUE;
    }
    pNotes->AddRecord(StrRefRecord(note));
    SendAreaNoteStrRefAnnouncement(note.sArea, note.x, note.y, CString(), CAreaFileNote::FLAG_FROM_SCRIPT, note.strref);
    return TRUE;
}

BOOL CTavrelMessage::OnAreaNoteStrRefAnnouncement(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    static const char* const NAME = "OnAreaNoteStrRefAnnouncement";
    SNote note {};
    if (!AcceptFromHost(NAME, nPlayerSlot) || !ReadNote(NAME, nPlayerSlot, pMessage, dwSize, note)) {
        return FALSE;
    }
    // The host's answer to this machine's own request: the record is here already.
    for (auto it = m_aAreaNoteMemo.begin(); it != m_aAreaNoteMemo.end(); ++it) {
        if (it->sArea.CompareNoCase(note.sArea) == 0 && it->x == note.x && it->y == note.y
            && it->strref == note.strref) {
            m_aAreaNoteMemo.erase(it);
            return TRUE;
        }
    }
    CGameAreaNotes* pNotes = LoadedNotes(NAME, note.sArea);
    if (pNotes == nullptr) {
        return TRUE;
    }
    CNoteGuard guard(m_bInAreaNoteAnnouncement);
    pNotes->AddRecord(StrRefRecord(note));
    return TRUE;
}
