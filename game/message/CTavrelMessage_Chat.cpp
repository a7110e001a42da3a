// CTavrelMessage: the chat line (see the header).
//
// Chat message, sent without the game packet header:
//   0      1  h: length of the header
//   1      h  header characters ("[name]" or "[name->addressee]"), no terminator
//   1 + h  1  t: length of the line
//   2 + h  t  line characters, no terminator
#include "CTavrelMessage.h"

#include <string>

#include "stream/CReadStream.h"

namespace {

// The name field of a header: the text between '[' and "->" or ']'. FALSE when the header has
// another form. *pRest gets what follows the name ("->addressee" or empty).
BOOL SplitHeader(const std::string& sHeader, std::string* pName, std::string* pRest)
{
    if (sHeader.size() < 2 || sHeader.front() != '[' || sHeader.back() != ']') {
        return FALSE;
    }
    const std::string sInner = sHeader.substr(1, sHeader.size() - 2);
    const size_t nArrow = sInner.find("->");
    *pName = sInner.substr(0, nArrow);
    *pRest = nArrow == std::string::npos ? std::string() : sInner.substr(nArrow);
    return TRUE;
}

CString Cut(const CString& s, DWORD nMax)
{
    return static_cast<DWORD>(s.GetLength()) > nMax ? s.Left(static_cast<int>(nMax)) : s;
}

} // namespace

BOOL CTavrelMessage::SendChatMessage(const CString& sLine)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen()) {
        m_cChatBuffer.AddMessage(CString(), CString("You talking to me?"));
        return TRUE;
    }
    CString sOwnName;
    net.GetLocalPlayerName(sOwnName);

    CString sDestination;
    CString sHeader;
    CString sText = sLine;
    const int nColon = sLine.Find(':');
    if (nColon >= 0) {
        const CString sName = sLine.Left(nColon);
        if (!sName.IsEmpty() && net.FindPlayerIDByName(sName, FALSE) != 0) {
            sDestination = sName;
            sHeader = "[" + sOwnName + "->" + sName + "]";
            sText = sLine.Mid(nColon + 1);
        }
    }
    if (sDestination.IsEmpty()) {
        sHeader = "[" + sOwnName + "]";
    }
    // Each text fits its length byte; a header is kept below 255 bytes, because a first byte of
    // 0xFF marks a framed game packet.
    sHeader = Cut(sHeader, MAX_CHAT_TEXT);
    sText = Cut(sText, 255);
    m_cChatBuffer.AddMessage(sHeader, sText);

    const DWORD h = static_cast<DWORD>(sHeader.GetLength());
    const DWORD t = static_cast<DWORD>(sText.GetLength());
    std::vector<BYTE> message;
    message.reserve(h + t + 2);
    message.push_back(static_cast<BYTE>(h));
    message.insert(message.end(), static_cast<const char*>(sHeader), static_cast<const char*>(sHeader) + h);
    message.push_back(static_cast<BYTE>(t));
    message.insert(message.end(), static_cast<const char*>(sText), static_cast<const char*>(sText) + t);
    const DWORD dwFlags = sDestination.IsEmpty() ? (SEND_GAME_MESSAGE | SEND_ALL_PLAYERS | SEND_INVISIBLE_TOO)
                                                 : SEND_GAME_MESSAGE;
    net.SendRawMessage(sDestination, dwFlags, message.data(), static_cast<DWORD>(message.size()));
    return TRUE;
}

BOOL CTavrelMessage::OnChatMessage(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen()) {
        return FALSE;
    }
    if (pMessage == nullptr) {
        LogLine("pMessage != NULL: an empty chat line from slot %d", nPlayerSlot);
        return FALSE;
    }
    CReadStream in(pMessage, dwSize);
    const BYTE h = in.ReadUint8();
    const BYTE* pHeader = in.ReadSpan(h);
    const BYTE t = in.ReadUint8();
    const BYTE* pLine = in.ReadSpan(t);
    if (!in.Good()) {
        LogLine("a chat line of %lu bytes from slot %d runs past its end, dropped",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    std::string sHeader(reinterpret_cast<const char*>(pHeader), h);
    const std::string sLine(reinterpret_cast<const char*>(pLine), t);

    // A player speaks only under its own name; the network layer's own notices (slot -1) are
    // taken as they are.
    if (nPlayerSlot >= 0) {
        CString sSender;
        net.GetPlayerName(nPlayerSlot, sSender);
        const std::string sSenderName(static_cast<const char*>(sSender));
        std::string sName;
        std::string sRest;
        if (!SplitHeader(sHeader, &sName, &sRest) || sName != sSenderName) {
            LogLine("a chat line from slot %d under another name than \"%s\", given the sender's name",
                nPlayerSlot, sSenderName.c_str());
            sHeader = "[" + sSenderName + sRest + "]";
        }
    }
    m_cChatBuffer.AddMessage(CString(sHeader.c_str()), CString(sLine.c_str()));
    return TRUE;
}
