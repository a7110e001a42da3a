// CChatBuffer: the multiplayer chat history (see the header).
#include "CChatBuffer.h"

#include "afx/CSingleLock.h"

// Keeps the chat history as two parallel lists of heap strings, senders in the inherited list and
// texts in m_lMessages, filled and trimmed together so that equal positions belong together.
// m_nMessageCount counts messages added since the last ClearMessages, not those still held. A
// reader passes the count it last received to GetLinesSince and gets the newer lines. Adding,
// clearing and reading take m_csChat.
CChatBuffer::CChatBuffer()
    : CPtrList(10)
    , m_lMessages(10)
    , m_nMessageCount(0)
{
}

CChatBuffer::~CChatBuffer()
{
    DeleteAll();
}

// Takes no lock itself; ClearMessages calls it with m_csChat held.
void CChatBuffer::DeleteAll()
{
    while (!IsEmpty()) {
        delete static_cast<CString*>(RemoveHead());
    }
    while (!m_lMessages.IsEmpty()) {
        delete static_cast<CString*>(m_lMessages.RemoveHead());
    }
}

void CChatBuffer::AddMessage(const CString& sSender, const CString& sText)
{
    CSingleLock lock(&m_csChat, TRUE);
    AddTail(new CString(sSender));
    m_lMessages.AddTail(new CString(sText));
    if (m_lMessages.GetCount() > MAX_MESSAGES) {
        delete static_cast<CString*>(RemoveHead());
        delete static_cast<CString*>(m_lMessages.RemoveHead());
    }
    m_nMessageCount++;
}

void CChatBuffer::ClearMessages()
{
    CSingleLock lock(&m_csChat, TRUE);
    DeleteAll();
    m_nMessageCount = 0;
}

LONG CChatBuffer::GetMessageCount()
{
    CSingleLock lock(&m_csChat, TRUE);
    return m_nMessageCount;
}

LONG CChatBuffer::GetLinesSince(LONG nShown, std::vector<std::pair<CString, CString>>& aLines)
{
    CSingleLock lock(&m_csChat, TRUE);
    aLines.clear();
    // Lines already dropped are not shown; a count above ours (a clear since) shows nothing.
    // Done in 64 bits: a screen may pass any count.
    LONGLONG nNew = static_cast<LONGLONG>(m_nMessageCount) - nShown;
    if (nNew > m_lMessages.GetCount()) {
        nNew = m_lMessages.GetCount();
    }
    if (nNew > 0) {
        // With 50 messages held and 3 new ones, both walks start at index 47, so lines come out
        // oldest first.
        POSITION posSender = FindIndex(GetCount() - static_cast<int>(nNew));
        POSITION posText = m_lMessages.FindIndex(m_lMessages.GetCount() - static_cast<int>(nNew));
        while (posSender != NULL || posText != NULL) {
            CString sSender = posSender != NULL ? *static_cast<CString*>(GetNext(posSender)) : CString();
            CString sText = posText != NULL ? *static_cast<CString*>(m_lMessages.GetNext(posText)) : CString();
            aLines.emplace_back(sSender, sText);
        }
    }
    return m_nMessageCount;
}
