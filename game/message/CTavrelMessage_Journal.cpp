// CTavrelMessage: the journal's announcements and requests and the party arrangement (TEMPORARY
// (the multiplayer-session-services issue): recorded in CStandInLog, nothing sent; see the
// header).
#include "CStandInLog.h"
#include "CTavrelMessage.h"

namespace {

unsigned long U(DWORD n) { return static_cast<unsigned long>(n); }

} // namespace

BOOL CTavrelMessage::AnnounceJournalAdd(STRREF strText, INT nChapter, DWORD time, WORD type)
{
    if (!Network().GetSessionHosting()) {
        return FALSE;
    }
    CStandInLog::Add("CTavrelMessage::AnnounceJournalAdd %lu %d %lu %u", U(strText), nChapter, U(time),
        static_cast<unsigned>(type));
    return TRUE;
}

BOOL CTavrelMessage::RequestJournalAdd(STRREF strText, INT nChapter, DWORD time, WORD type)
{
    if (!Network().GetSessionOpen() || Network().GetSessionHosting() || HostName().IsEmpty()) {
        return FALSE;
    }
    CStandInLog::Add("CTavrelMessage::RequestJournalAdd %lu %d %lu %u", U(strText), nChapter, U(time),
        static_cast<unsigned>(type));
    return TRUE;
}

BOOL CTavrelMessage::AnnounceJournalQuestDone(STRREF strText)
{
    if (!Network().GetSessionHosting()) {
        return FALSE;
    }
    CStandInLog::Add("CTavrelMessage::AnnounceJournalQuestDone %lu", U(strText));
    return TRUE;
}

BOOL CTavrelMessage::RequestJournalQuestDone(STRREF strText)
{
    if (!Network().GetSessionOpen() || Network().GetSessionHosting() || HostName().IsEmpty()) {
        return FALSE;
    }
    CStandInLog::Add("CTavrelMessage::RequestJournalQuestDone %lu", U(strText));
    return TRUE;
}

BOOL CTavrelMessage::AnnounceJournalRemove(STRREF strText)
{
    if (!Network().GetSessionHosting()) {
        return FALSE;
    }
    CStandInLog::Add("CTavrelMessage::AnnounceJournalRemove %lu", U(strText));
    return TRUE;
}

BOOL CTavrelMessage::RequestJournalRemove(STRREF strText)
{
    if (!Network().GetSessionOpen() || Network().GetSessionHosting() || HostName().IsEmpty()) {
        return FALSE;
    }
    CStandInLog::Add("CTavrelMessage::RequestJournalRemove %lu", U(strText));
    return TRUE;
}

BOOL CTavrelMessage::AnnounceJournalUserAdd(const CString& sText, INT nPosition, INT nChapter, DWORD time,
    BYTE nCharacterMask, WORD type, STRREF strRef)
{
    if (!Network().GetSessionHosting()) {
        return FALSE;
    }
    CStandInLog::Add("CTavrelMessage::AnnounceJournalUserAdd %s %d %d %lu %u %u %lu",
        static_cast<const char*>(sText), nPosition, nChapter, U(time), static_cast<unsigned>(nCharacterMask),
        static_cast<unsigned>(type), U(strRef));
    return TRUE;
}

BOOL CTavrelMessage::RequestJournalUserAdd(const CString& sText, INT nPosition, INT nChapter, DWORD time,
    BYTE nCharacterMask, WORD type, STRREF strRef)
{
    if (!Network().GetSessionOpen() || Network().GetSessionHosting() || HostName().IsEmpty()) {
        return FALSE;
    }
    CStandInLog::Add("CTavrelMessage::RequestJournalUserAdd %s %d %d %lu %u %u %lu",
        static_cast<const char*>(sText), nPosition, nChapter, U(time), static_cast<unsigned>(nCharacterMask),
        static_cast<unsigned>(type), U(strRef));
    return TRUE;
}

BOOL CTavrelMessage::AnnounceJournalUserChange(INT nIndex, const CString& sText, INT nChapter, BYTE nCharacterMask)
{
    if (!Network().GetSessionHosting()) {
        return FALSE;
    }
    CStandInLog::Add("CTavrelMessage::AnnounceJournalUserChange %d %s %d %u", nIndex,
        static_cast<const char*>(sText), nChapter, static_cast<unsigned>(nCharacterMask));
    return TRUE;
}

BOOL CTavrelMessage::RequestJournalUserChange(INT nIndex, const CString& sText, INT nChapter, BYTE nCharacterMask)
{
    if (!Network().GetSessionOpen() || Network().GetSessionHosting() || HostName().IsEmpty()) {
        return FALSE;
    }
    CStandInLog::Add("CTavrelMessage::RequestJournalUserChange %d %s %d %u", nIndex,
        static_cast<const char*>(sText), nChapter, static_cast<unsigned>(nCharacterMask));
    return TRUE;
}

