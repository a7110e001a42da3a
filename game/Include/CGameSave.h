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

    // The input-mode words: each set bit allows one kind of input to whoever tests it. Bit 0x4000,
    // set only in the normal word, lets the pointer act in the area. Further words without a
    // name: 0x802 ending a dialog, 0x1000 a modal panel, 0x8000 the message panel with buttons.
    static constexpr DWORD INPUT_MODE_NORMAL = 0xFFFFFFFFu;
    static constexpr DWORD INPUT_MODE_CUTSCENE = 0x0001016Eu;
    static constexpr DWORD INPUT_MODE_SPECIAL = 0x0003016Eu;
    static constexpr DWORD INPUT_MODE_DIALOG_WATCH = 0x00000182u;
    static constexpr DWORD INPUT_MODE_DIALOG = 0x00000502u;

    // Sets the input-mode word (m_mode, also known as m_inputMode); every change of the word goes
    // through here. Entering a cut-scene word (cut scene or special) hides the panels, counting
    // the hide in the world screen's m_nHideInterfaceCount unless they were hidden already, and
    // hides the pointer; leaving one spends a counted hide and shows the pointer unless a movie
    // plays. The dialog words give the numpad digits the system repeat, leaving them delay 1 and
    // rate 1. Leaving a word without bit 0x4000 makes the visible area recompute the object under
    // the pointer. Game-loop thread. (CGameSave_InputMode.cpp)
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
