// CScreenLoad: The load screen.
//
// TEMPORARY stand-in (the store-and-travel-screens issue): selects video mode 0 and, with logging on,
// writes one log line when activated.
#pragma once

#include "CTavrelEngine.h"

class CScreenLoad : public CTavrelEngine {
public:
    CScreenLoad();
    ~CScreenLoad() override;

    void EngineActivated() override;
    // Readies the list for a mode (0 from the start screen): recorded ("CScreenLoad::StartLoad <mode>").
    void StartLoad(INT nMode);
    // The list shows only the expansion's saves / hides them.
    BOOL m_bExpansionGamesOnly = FALSE;
    BOOL m_bHideExpansionGames = FALSE;
};
