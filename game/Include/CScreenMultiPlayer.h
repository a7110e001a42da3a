// CScreenMultiPlayer: The multiplayer lobby screen.
//
// TEMPORARY stand-in (the connection-and-lobby issue): selects video mode 0 and, with logging on,
// writes one log line when activated. It keeps its panel mode and its two chat displays with
// their line counts; UpdateMainPanel is recorded in CStandInLog.
#pragma once

#include "CTavrelEngine.h"

class CUIControlTextDisplay;

class CScreenMultiPlayer : public CTavrelEngine {
public:
    CScreenMultiPlayer();
    ~CScreenMultiPlayer() override;

    void EngineActivated() override;
    // The game goes on under this screen: the world screen's tick without its interface work.
    void TimerAsynchronousUpdate() override;
    // Refreshes the lobby's main panel for a panel mode.
    void UpdateMainPanel(INT nMode);

    // The lobby's panel mode (2 when the side bar or the console opens the lobby).
    INT m_nPanelMode;
    // The lobby's state as its callers set it (1 before the game, 2 from a running game).
    INT m_nEngineState = 0;
    // The chat displays of the main panel and of the permissions panel (not owned; NULL while
    // the panels are not built) and the chat lines each has shown.
    CUIControlTextDisplay* m_apChatDisplays[2];
    INT m_anChatMessageCounts[2];
};
