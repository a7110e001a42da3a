// CGameGlobalAIObject: the game's global scripted object. The game object makes one when it sets
// a game up, gives it the game script as its script of level 0 and keeps its id; the object table
// deletes it with the game.
//
// TEMPORARY stand-in (the scripts-and-dialogs issue): the type code (0x71) and
// CGameAIBase's script slots (SetScript deletes the script it replaces).
#pragma once

#include "CGameAIBase.h"

class COmnGame;

class CGameGlobalAIObject : public CGameAIBase {
public:
    // Enters itself into the object table of pGame (the id stays -1 without a game or when the
    // table has no room).
    explicit CGameGlobalAIObject(COmnGame* pGame);
    // Never stands in the way of a save: no refusal text, TRUE.
    BOOL CanSaveGame(STRREF* pStrError, BOOL bArg) override;
};
