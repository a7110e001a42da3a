// CTavrelMessage: the area notes' requests and announcements (TEMPORARY (the periphery-III issue:
// shared area notes): recorded in CStandInLog, nothing sent; see the header).
#include "CStandInLog.h"
#include "CTavrelMessage.h"

namespace {

BOOL Record(const char* szSender, const CString& sArea, WORD x, WORD y, const CString& sText, LONG nFlags,
    STRREF strref)
{
    CStandInLog::Add("CTavrelMessage::%s %s %u %u %s %ld %ld", szSender, static_cast<const char*>(sArea),
        static_cast<unsigned>(x), static_cast<unsigned>(y), static_cast<const char*>(sText), static_cast<long>(nFlags),
        static_cast<long>(static_cast<LONG>(strref)));
    return TRUE;
}

} // namespace

BOOL CTavrelMessage::SendAreaNoteToServer(
    const CString& sArea, WORD x, WORD y, const CString& sText, LONG nFlags, STRREF strref)
{
    const BOOL bClient = Network().GetSessionOpen() && !Network().GetSessionHosting() && !HostName().IsEmpty();
    return bClient && Record("SendAreaNoteToServer", sArea, x, y, sText, nFlags, strref);
}

BOOL CTavrelMessage::SendAreaNoteAnnouncement(
    const CString& sArea, WORD x, WORD y, const CString& sText, LONG nFlags, STRREF strref)
{
    const BOOL bHost = Network().GetSessionOpen() && Network().GetSessionHosting();
    return bHost && Record("SendAreaNoteAnnouncement", sArea, x, y, sText, nFlags, strref);
}

BOOL CTavrelMessage::SendAreaNoteStrRefToServer(
    const CString& sArea, WORD x, WORD y, const CString& sText, LONG nFlags, STRREF strref)
{
    const BOOL bClient = Network().GetSessionOpen() && !Network().GetSessionHosting() && !HostName().IsEmpty();
    return bClient && Record("SendAreaNoteStrRefToServer", sArea, x, y, sText, nFlags, strref);
}

BOOL CTavrelMessage::SendAreaNoteStrRefAnnouncement(
    const CString& sArea, WORD x, WORD y, const CString& sText, LONG nFlags, STRREF strref)
{
    const BOOL bHost = Network().GetSessionOpen() && Network().GetSessionHosting();
    return bHost && Record("SendAreaNoteStrRefAnnouncement", sArea, x, y, sText, nFlags, strref);
}
