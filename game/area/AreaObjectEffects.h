// The effects that doors, containers and region triggers answer alike (effect files, cast spell,
// summons, clearing the air, a found trap's announcement) and the log line of their pointer code.
// Everything here runs on the game-loop thread, inside the object's own AddEffect or pointer
// operation (the object is held under its deny).
#pragma once

#include <atomic>

#include "PlTypes.h"
#include "STR_RES.h"

class CGameAIBase;
class CGameArea;
class CGameEffect;
class COmnCursor;
class COmnGame;

namespace AreaObjectEffects {

// Effect files are followed this many files deep at most (a file that names itself would recurse
// without end).
constexpr INT MAX_EFFECT_FILE_DEPTH = 8;
// The colour of the effects' texts in the message window.
constexpr DWORD RGB_EFFECT_TEXT = 0xD7C8A0;

// One log line for a targeting mode or cursor number (from item and spell data) that no reaction
// of the object knows; the caller then takes the base object's operation.
void LogUnknownPointerState(const char* szObject, const char* szWhere, INT nMode, INT nCursor);

// The trap-highlight setters of doors, containers and regions: a change is announced with
// CMessageSetTrapHighlightTime unless a peer's announcement is being applied; the countdown then
// takes nTicks in every case.
void SetTrapHighlightTime(CGameAIBase& owner, std::atomic<SHORT>& nCountdown, SHORT nTicks);

// A talk-table text of an effect on the owner (knock, trap found) for the message window: name
// STRREF -1, the effects' colour, the text's sound played at the owner.
void QueueEffectText(CGameAIBase& owner, STRREF text);

// Effect 177 with first parameter 0: loads the effect file named by the effect's resource, copies
// into its effect the source point, source id, extra source id, target point, duration and the low
// WORD of the timing mode, and hands it to owner.AddEffect with the same three arguments. Answers
// TRUE when a file's effect was handed on; FALSE when the file gives none or the files are nested
// deeper than MAX_EFFECT_FILE_DEPTH (one log line). effect stays the caller's.
BOOL ApplyEffectFile(CGameAIBase& owner, const CGameEffect& effect, BYTE list, BOOL bFlag, BOOL bImmediate);

// Effect 146: the effect's source casts the effect's spell (its resource, first parameter as the
// first number) at the owner as its next action (CMessageAppendAction of action 113).
void QueueCastSpell(CGameAIBase& owner, const CGameEffect& effect);

// Effect 273: CMessageAreaUpdate naming the owner's area (nothing outside an area); its run clears
// the air of that area on every machine.
void QueueClearAir(const CGameAIBase& owner);

// Effect 67: builds the creature named by the effect's resource beside the effect's target point
// in the owner's area, with its summoning visual, allegiance (second parameter 0, 1, 3: EA 255;
// 5: EA 4) and lifetime (unless timing mode 1). A lifetime whose end is already past is 0
// seconds. A creature that cannot be built or held is not placed.
void Summon(CGameAIBase& owner, const CGameEffect& effect);

// The effects every door, container and region answers the same way: 146 (QueueCastSpell), 273
// (QueueClearAir), 67 (Summon) and 127 (CGameEffectRandomSummon::ApplyToObject); any other id
// does nothing.
// pEffect stays the caller's.
void ApplyCommonEffect(CGameAIBase& owner, CGameEffect* pEffect);

// Targeting mode 2 over a door or a container: the cursor of the pending action's button
// (COmnGame::m_nActionButtonMode): force lock (12) shows 12 when bForceable; cast at a target (20)
// shows 20 with the targets remaining; open locks and traps (36) shows 38 on a found trap, else
// 26 when bPickable. Answers FALSE when the caller shows the base object's cursor instead (after
// one log line for a cursor number no reaction knows).
BOOL SetLockAndTrapCursor(const char* szObject, COmnGame* pGame, COmnCursor* pCursor, BOOL bForceable,
    BOOL bPickable, BOOL bTrapFound);

// Effect 150, the trap not yet found: trigger 84 on the owner (cause its own specifier), the
// trap-found text when the options show it, and the auto-pause request when the options ask for
// it and a session is open or the world screen is active. The caller sets its found state and
// announces it.
void AnnounceTrapFound(CGameAIBase& owner);

} // namespace AreaObjectEffects
