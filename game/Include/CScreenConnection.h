// CScreenConnection: The connection screen.
//
// TEMPORARY stand-in (the connection-and-lobby issue): selects video mode 0 and, with logging on,
// writes one log line when activated.
#pragma once

#include "CTavrelEngine.h"

class CScreenConnection : public CTavrelEngine {
public:
    CScreenConnection();
    ~CScreenConnection() override;

    void EngineActivated() override;
    // Readies the screen before the start screen selects it (bLobby: a lobby launch): recorded
    // ("CScreenConnection::PrepareEntry <bLobby>").
    void PrepareEntry(BOOL bLobby);
};
