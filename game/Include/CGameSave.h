// CGameSave: the save-state block of the game object: input mode, the area and value recorded at
// party set-up, the party's gold, the formations, the objects freed by the free-slot message,
// the arena flag and the cut-scene state.
#pragma once

#include "CResRef.h"
#include "PlTypes.h"

class CGameObject;

class CGameSave {
public:
    static constexpr INT SLOT_OBJECTS = 100;

    CGameSave();

    // Sets the input mode word (0x1016E and 0x3016E are the cut-scene modes; -1 the normal mode).
    void SetInputMode(DWORD mode);

    DWORD m_mode = 0xFFFFFFFFu;
    CResRef m_saveStateArea;
    DWORD m_nSaveStateValue = 0;
    DWORD m_nPartyGold = 0;
    WORD m_curFormation = 1;
    WORD m_quickFormations[5] = { 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF };
    // Objects freed by the free-slot message; deleted by COmnGame::DestroyGame.
    CGameObject* m_pSlotObjects[SLOT_OBJECTS] = {};
    DWORD m_bArenaMode = 0;
    WORD m_wInitCleared = 0;
    DWORD m_cutScene = 0;
    DWORD m_nCutSceneCountdown = 0;
};
