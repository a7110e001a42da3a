// CScreenWorldMap: The world map (travel) screen.
//
// TEMPORARY stand-in (the store-and-travel-screens issue): selects video mode 0 and, with logging on,
// writes one log line when activated. It keeps its chat-line count.
#pragma once

#include "CTavrelEngine.h"

class CScreenWorldMap : public CTavrelEngine {
public:
    CScreenWorldMap();
    ~CScreenWorldMap() override;

    void EngineActivated() override;
    // The game goes on under this screen: the world screen's tick without its interface work.
    void TimerAsynchronousUpdate() override;

    // Chat lines already shown in the screen's chat display.
    INT m_nChatMessageCount;
};
