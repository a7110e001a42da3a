// The steps every summoning effect shares: the end timer a temporary creature carries, the
// creature built from its creature file and held exclusively while it is set up, its allegiance,
// its place on the nearest open search-map cell and the trigger that tells it it was summoned.
// Effects 67 and 127 and the doors, containers and regions that summon by themselves use them.
//
// Threads: the game-loop thread (THREAD_ASYNCH); the summoner is held by its caller.
#pragma once

#include "PlTypes.h"
#include "afx/CPoint.h"

class CAIObjectType;
class CGameArea;
class CGameEffect;
class CGameSprite;
class COmnGame;
class CResRef;

namespace SummonSequence {

// The result of BuildHeld.
enum class EBuilt {
    // The creature is made, named after its file and held exclusively (give it back with Release).
    HELD,
    // Nothing was made this time (construction refused, or the creature stayed busy); the caller
    // may try again on a later pass.
    RETRY,
    // Nothing can ever be made: the creature file does not exist, or the object table refused the
    // new creature for good (it was taken out of the table and deleted). One log line was written.
    REFUSED,
};

// The search-map cell of a point in area pixels (cells of 16 x 12 pixels), and the cell's top-left
// corner.
CPoint CellOf(LONG x, LONG y);
CPoint CornerOf(const CPoint& cell);

// The whole seconds left until the effect's end tick, counted from now (0 once it has passed).
DWORD SecondsLeft(const CGameEffect& effect);
// A new end timer: effect 68 with first parameter 1 and timing 4 (delayed, then permanent) lasting
// the seconds the summoning effect has left. The caller owns it.
CGameEffect* NewEndTimer(const CGameEffect& effect);

// The creature of the creature file, built with the defaults of a creature made outside an area
// file (no spawn record, present at every hour, facing 0), given the file's name and held for
// exclusive access under THREAD_ASYNCH. *ppSprite is set only for HELD. effect names the effect in
// the log line.
EBuilt BuildHeld(const CGameEffect& effect, const CResRef& cre, CGameSprite** ppSprite);
// Gives back the hold of BuildHeld.
void Release(CGameSprite& sprite);

// The new creature takes EA nEA: its current type through SetAllAITypes (no other type), its live
// type, and a start type copied from the live type.
void SetEA(CGameSprite& sprite, BYTE nEA);
// The ally of the party: EA 4 and the game's allies list; with bClearValue the experience the
// party gains for killing it becomes 0.
void MakeAlly(CGameSprite& sprite, BOOL bClearValue);

// The open cell nearest the base cell for a mover of nSize with the terrain table (all around);
// the base cell when there is none.
CPoint NearestOpenCell(CGameArea& area, const CPoint& base, const BYTE* pTerrain, BYTE nSize);
// Enters the creature into the area at the cell's top-left corner, lying on the back list when
// it is dead and can lie down, else on its animation's list.
void Place(CGameSprite& sprite, CGameArea* pArea, const CPoint& cell);
// Place, then the arrival show of the visual (CGameEffect::PlaySummonVisual).
void PlaceAndShow(CGameSprite& sprite, CGameArea* pArea, const CPoint& cell, const CResRef& visual);
// The end of the set-up: the end timer handed to the creature unless bPermanent (else deleted;
// NULL is none), with bStand the standing sequence, a random facing 0-15, the hold of BuildHeld
// given back, then the summoned trigger (151) for the creature, caused by the summoner's type.
void Finish(CGameSprite& sprite, CGameEffect* pEndTimer, BOOL bPermanent, BOOL bStand, const CAIObjectType& cause);
// A random facing 0-15.
SHORT RandomFacing();

// Whether the id is a party member's (a portrait number other than -1).
BOOL IsPartyMember(COmnGame* pGame, LONG nId);

} // namespace SummonSequence
