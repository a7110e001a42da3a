// Small services shared by the opcode families of the creature lists and overlays: the portrait
// icons an effect shows, the messages it hands over, the one log line of a value it does not
// handle, and removal by opcode from both effect lists of a creature.
//
// Threads: the game-loop thread, inside the creature's effect pass.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

#include "CResRef.h"
#include "PlTypes.h"

class CGameEffect;
class CGameObject;
class CGameSprite;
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

// The game is ending: the party-death countdown runs, or the world screen's end-of-game flags are
// set (the first set and the second at most 0).
BOOL GameIsEnding(COmnGame* pGame);

// nStat + nAmount, held within the signed 16-bit range (a live statistic that many effects add to
// must not wrap).
inline void AddHeld(SHORT& nStat, int64_t nAmount)
{
    nStat = static_cast<SHORT>(std::clamp<int64_t>(nStat + nAmount, SHRT_MIN, SHRT_MAX));
}

} // namespace EffectOpcodeSupport
