// CTavrelMessage: the chapter, text and movie screens of a session. The host announces a chapter
// ('J','a') or a text ('t','a') to every player and ends a text screen ('t','c'); a name goes on
// the wire as a length byte n and n characters without terminator (at most 8).
#include "CTavrelMessage.h"

#include <vector>

#include "CScreenChapter.h"
#include "CTavrelTessel.h"

namespace {

// [n][name]: the name's characters up to its terminator (at most 8).
void AppendName(std::vector<BYTE>& body, const CResRef& name)
{
    const CString sName = name.GetResRefStr();
    const int nLength = sName.GetLength() < static_cast<int>(CResRef::SIZE) ? sName.GetLength()
                                                                            : static_cast<int>(CResRef::SIZE);
    body.push_back(static_cast<BYTE>(nLength));
    for (int i = 0; i < nLength; i++) {
        body.push_back(static_cast<BYTE>(sName[i]));
    }
}

} // namespace

BOOL CTavrelMessage::SendChapterAnnouncement(BYTE nChapter, const CResRef& text)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || !net.GetSessionHosting()) {
        return FALSE;
    }
    std::vector<BYTE> body;
    body.push_back(nChapter);
    AppendName(body, text);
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

BOOL CTavrelMessage::SendChapterTextDone()
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || !net.GetSessionHosting()) {
        return FALSE;
    }
    return net.SendSpecificMessage(
        CString(), SEND_GAME_MESSAGE | SEND_ALL_PLAYERS, MSG_TYPE_SCREEN_TEXT, MSG_SUBTYPE_TEXT_DONE, nullptr, 0);
}

BOOL CTavrelMessage::OnChapterTextDone(INT nPlayerSlot, const BYTE* /*pMessage*/, DWORD dwSize)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || net.GetSessionHosting()) {
        return FALSE;
    }
    if (!IsFromHost(nPlayerSlot) || dwSize != SPEC_MSG_HEADER_LENGTH) {
        LogLine("CTavrelMessage::OnChapterTextDone: dropped (%lu bytes from slot %d).",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    CScreenChapter* pChapter = g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pEngineChapter : nullptr;
    if (pChapter != nullptr) {
        pChapter->m_bTextDone = TRUE;
    }
    return TRUE;
}
