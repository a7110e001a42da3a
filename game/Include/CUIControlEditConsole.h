// CUIControlEditConsole: the world screen's console line (panel 6, control 0).
//
// A single-line edit with a ten-line history that is kept in the program's ini file (section
// "Lua Edit", keys String0, the newest, to String9). Enter sends the line as multiplayer chat when
// it begins with the chat prefix (talk-table text 13711) or with the name of a session player and
// ':'; any other line is echoed into the message window and run by the console interpreter. In
// debug-dump mode the next line is instead the heading of a debug dump of an object, or of the
// visible area, and the console closes.
//
// While the line is up it keeps the keyboard: Enter runs the line and leaves the keyboard with it
// (the next line can be typed at once; no key typed for the line reaches the game's keys), and
// losing the keyboard (Escape, a click outside the line) closes the line, so that the keys never
// go to the game while the line shows. The world screen's Ctrl+Space still closes it.
#pragma once

#include "CUIControlEdit.h"

class CUIControlEditConsole : public CUIControlEdit {
public:
    // The history's ini section, the chat prefix's talk-table entry, the message without a session.
    static const char* const INI_SECTION;
    static constexpr STRREF STRREF_CHAT_PREFIX = 13711;
    static const char* const NOT_CONNECTED;

    // The history read back from the ini file (at most 127 characters an entry); a non-empty
    // newest entry is offered as the text.
    CUIControlEditConsole(CUIPanel* pPanel, const CHU_CONTROL_EDIT* pControlInfo);
    ~CUIControlEditConsole() override;

    void OnEditReturn(CString sText) override;
    // The line lost the keyboard while it is up: the world screen closes it.
    void KillFocus() override;

    // The next Enter makes a debug dump of m_nDebugObjectId (-1: the visible area).
    BYTE m_bDebugDump;
    LONG m_nDebugObjectId;

private:
    // The history written to the ini file, every entry, empty ones included.
    void SaveHistory();
    // The chat line to send: TRUE when the line is chat; the session decides whether it goes out.
    static BOOL IsChat(const CString& sLine, CString& sSend);
    // Whether a player of the session (present) has the name.
    static BOOL IsPlayerName(const CString& sName);
};
