// CScreenWorld: The world screen.
//
// TEMPORARY stand-in (replaced by issue 22): selects video mode 0 and, with logging on,
// writes one log line when activated. DisplayText and DisplayTextColored are recorded in
// CStandInLog on every call ("CScreenWorld::DisplayTextColored <speaker>|<text>|<speaker colour>|
// <text colour>|<marker>|<flag>", colours as six hex digits) and kept in m_aMessages while a game
// is set up and the game's options show text; it keeps its chat-line count and its debug-key
// switch.
#pragma once

#include <string>
#include <vector>

#include "CTavrelEngine.h"

class CScreenWorld : public CTavrelEngine {
public:
    // One paragraph handed to the message window (stand-in record).
    struct SMessage {
        CString sName;
        CString sText;
        COLORREF rgbNameColor;
        COLORREF rgbTextColor;
        LONG nItemData;
    };

    CScreenWorld();
    ~CScreenWorld() override;

    void EngineActivated() override;
    // Adds a paragraph (speaker name and text) to the message window in its own colours; item
    // data -1 means no item value. Nothing is shown while no game is set up or the game's options
    // turn displayed text off.
    void DisplayText(const CString& sName, const CString& sText, LONG nItemData, BOOL bScrollToItem);
    // The same with the given colours.
    void DisplayTextColored(const CString& sName, const CString& sText, COLORREF rgbNameColor,
        COLORREF rgbTextColor, LONG nItemData, BOOL bScrollToItem);

    // The debug keys are enabled ([Program Options] "Debug Mode", the console's EnableCheatKeys).
    BOOL m_bDebugMode;
    // Chat-buffer lines already copied into the shown chat display.
    INT m_nChatLinesShown;
    // The paragraphs received (stand-in record).
    std::vector<SMessage> m_aMessages;
};
