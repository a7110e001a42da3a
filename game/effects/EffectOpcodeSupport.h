// Small services shared by the opcode families of the creature lists and overlays: the portrait
// icons an effect shows, the messages it hands over, the one log line of a value it does not
// handle, and removal by opcode from both effect lists of a creature.
//
// Threads: the game-loop thread, inside the creature's effect pass.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "CResRef.h"
#include "PlTypes.h"

class CGameArea;
class CGameEffect;
class CGameObject;
class CGameSprite;
class CPoint;
class CMessage;
class COmnGame;

namespace EffectOpcodeSupport {

// Shows the portrait icon for the creature: appended to its icon list when absent. The list is
// emptied at the start of every statistics pass, so the icon shows while its effect lasts.
void AddPortraitIcon(CGameSprite& sprite, SHORT nIcon);
// Takes every copy of the icon off the creature's icon list.
void RemovePortraitIcon(CGameSprite& sprite, SHORT nIcon);

// The bright, stone-grey skin that two opcodes give: portrait icon 80 and, when the animation
// takes colours, its seven colour ranges in gradient 72 (the ranges rebuilt at the next update).
void ShowStoneSkin(CGameSprite& sprite);
// The skin's end: the sound "EFF_E02" at the creature, and its own colours back at the next update.
void EndStoneSkin(CGameSprite& sprite);

// Hands the message to the message handler, which owns it from then on (deleted without an
// application object).
void Send(CMessage* pMessage);

// One log line for a value the effect's class does not handle: the effect id, what the value
// is, and the value. The caller ends the effect, so the line is written once per effect.
void LogUnhandled(const CGameEffect& effect, const char* szWhat, LONG nValue);

// Removes from the creature's timed and equipped lists every effect of the id with the second
// parameter (-1: any) and the resource (empty: any), keeping the effect each list is running.
void RemoveFromBothLists(CGameSprite& sprite, WORD nEffectId, LONG nParam2, const CResRef& resource);

// Shared access to another object of the game, asked again while another thread holds it; NULL
// when the object is gone. A non-NULL answer is given back with ReleaseObject.
CGameObject* ShareObject(COmnGame* pGame, LONG nId);
void ReleaseObject(COmnGame* pGame, LONG nId);

// The bytes of the creature file (resource type 1009) of the name, copied out while they are
// demanded. FALSE, with one log line naming the file, when the key table has no such file or its
// data cannot be read.
BOOL ReadCreatureFile(const CResRef& name, std::vector<BYTE>& data);

// The game is ending: the party-death countdown runs, or the world screen's end-of-game flags are
// set (the first set and the second at most 0).
BOOL GameIsEnding(COmnGame* pGame);

// nStat + nAmount, held within the signed 16-bit range (a live statistic that many effects add to
// must not wrap).
inline void AddHeld(SHORT& nStat, int64_t nAmount)
{
    nStat = static_cast<SHORT>(std::clamp<int64_t>(nStat + nAmount, SHRT_MIN, SHRT_MAX));
}

// One log line: the effect ends for the reason given (a creature it cannot make, a name it
// cannot find). The caller ends the effect, so the line is written once per effect.
void LogEnds(const CGameEffect& effect, const CString& sWhy);

// A new creature built from the creature resource as the effects that make creatures build one
// (no spawn record, present at every hour, facing 0, in no area), registered in the object table
// and given the resource as its CRE name. NULL when the resource is not in the key table or the
// creature was refused (nothing is left in the table then).
CGameSprite* NewCreatureFromResource(const CResRef& name);

// EA of a new creature: its current type (through SetAllAITypes, neither other type), its live
// type, and the start type as a copy of the live one.
void SetNewCreatureEA(CGameSprite& sprite, BYTE nEA);

// The top-left pixel of the open search cell nearest to the point's cell, searched all around
// with the searcher's visible terrain table and animation size (the point's own cell when the map
// has none open).
CPoint NearestOpenPoint(CGameArea& area, const CPoint& pt, CGameSprite& searcher);

// Enters the new creature into the area at the position: on the back list when its record is
// dead and its animation can lie down, else on the list its animation names.
void EnterAreaOnItsList(CGameSprite& sprite, CGameArea* pArea, const CPoint& pos);

} // namespace EffectOpcodeSupport
