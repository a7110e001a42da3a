// CChatBuffer: the chat history of a multiplayer session (the last 30 lines).
//
// The session message layer adds every line it sends or receives; each screen with a chat window
// (world, multiplayer lobby, store, world map) copies the lines it has not shown yet into its
// text display with UpdateTextDisplay and keeps the count it returns for the next call.
//
// The buffer is itself the list of sender names (heap CStrings, oldest first); m_lMessages holds
// the texts, entry i belonging to sender i. Both lists have the same length, at most
// MAX_MESSAGES, and the buffer owns every string in them. m_nMessageCount counts the lines added
// since the last clear, dropped ones included.
//
// Threads: lines are added and copied on the game-loop thread while the network thread clears
// the history when a session opens, so every operation holds m_csChat.
#pragma once

#include <utility>
#include <vector>

#include "PlTypes.h"
#include "TsAssert.h"
#include "afx/CCriticalSection.h"
#include "afx/CPtrList.h"
#include "afx/CString.h"

class CChatBuffer : public CPtrList {
public:
    // Lines kept.
    static constexpr INT MAX_MESSAGES = 30;
    // Colour of the sender and the text in every chat window.
    static constexpr DWORD CHAT_COLOR = 0xDCA06E;

    CChatBuffer();
    ~CChatBuffer() override;

    // Appends a copy of the sender and of the text; beyond MAX_MESSAGES lines the oldest goes.
    // Counts the line.
    void AddMessage(const CString& sSender, const CString& sText);
    // Deletes every line and sets the count to 0.
    void ClearMessages();
    // Lines added since the last clear, dropped ones included.
    LONG GetMessageCount();

    // Adds to the text display the lines that a screen which had shown nShown lines has not shown
    // yet (at most the lines still kept), each as one paragraph: sender, text, both in
    // CHAT_COLOR, item data -1, no scroll. Returns the count the screen passes next time. A NULL
    // display is the assertion "pText != NULL".
    template <class TTextDisplay>
    LONG UpdateTextDisplay(TTextDisplay* pText, LONG nShown)
    {
        if (pText == NULL) {
            AssertionFailed(__LINE__, "CChatBuffer", "pText != NULL", nullptr);
        }
        std::vector<std::pair<CString, CString>> aLines;
        LONG nCount = GetLinesSince(nShown, aLines);
        // The display takes its own locks; the history's is not held while it draws its lines.
        for (const std::pair<CString, CString>& line : aLines) {
            pText->DisplayString(line.first, line.second, CHAT_COLOR, CHAT_COLOR, -1, FALSE);
        }
        return nCount;
    }

    // Copies the pairs (sender, text) that a screen which had shown nShown lines has not shown
    // yet, oldest first, into aLines, all under one hold of the lock; returns the count.
    LONG GetLinesSince(LONG nShown, std::vector<std::pair<CString, CString>>& aLines);

    CPtrList m_lMessages;
    LONG m_nMessageCount;

private:
    // Deletes every string of both lists (the lock is held).
    void DeleteAll();

    CCriticalSection m_csChat;
};
