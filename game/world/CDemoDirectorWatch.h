// The demo director's reach into the game (shared by CDemoDirector's source files): shared access
// through the object table, the area's object lists, creatures by script name, the log, and the
// watch of a creature's hit points. Game-loop thread, as the director.
#pragma once

#include <vector>

#include "PlTypes.h"
#include "afx/CString.h"

class CAIAction;
class CGameArea;
class CGameObject;
class COmnGame;

namespace DemoDirectorWatch {

// Writes the line into the game's log (with "Logging On").
void LogLine(const CString& sLine);
// Shared access, retried while the table answers SHARED or DENIED; NULL for an id that is gone.
CGameObject* Share(COmnGame* pGame, LONG id);
void Unshare(COmnGame* pGame, LONG id);
BOOL IsCreatureNamed(CGameObject* pObject, const char* szName);
// The ids of the area's object lists, those waiting to join them included.
std::vector<LONG> AreaObjects(CGameArea* pArea);
// The id of the creature of that script name on the area's lists; -1 when none.
LONG FindCreature(COmnGame* pGame, CGameArea* pArea, const char* szName);

// The party member of that script name, with the area it stands in when ppArea is given; -1 when
// none.
LONG FindMember(COmnGame* pGame, const char* szName, CGameArea** ppArea);
// The script language's Spell(target, spell), a memorised spell cast at an object.
constexpr SHORT ACTION_SPELL_AT_OBJECT = 31;
// Adds that cast of the spell at the target to the end of the caster's action queue (under its
// exclusive access); FALSE when the caster cannot be reached.
BOOL QueueSpell(COmnGame* pGame, LONG casterId, LONG targetId, const char* szSpell);
// The script language's Attack(target): the creature goes to the target and strikes it until it
// is dead.
constexpr SHORT ACTION_ATTACK_OBJECT = 3;
// Adds the action to the end of the creature's action queue (under its exclusive access); FALSE
// when the creature cannot be reached.
BOOL QueueAction(COmnGame* pGame, LONG id, const CAIAction& action);

// Logs "TKMain: NAME casts <spell>" when the caster's current action is a cast at an object of
// another spell than sCast, the spell last seen; sCast becomes the current one (empty when none).
void WatchCast(COmnGame* pGame, LONG casterId, CString& sCast, const char* szName);

// A creature's hit points as last seen.
struct SHitPoints {
    LONG nId = -1;
    BOOL bKnown = FALSE;
    SHORT nHitPoints = 0;
    BOOL bDeadTold = FALSE;
};
// Reads the creature's hit points and logs "TKMain: NAME hit points <old> -> <new>" when they
// changed since the last look (the first look only remembers them).
void WatchHitPoints(COmnGame* pGame, SHitPoints& watch, const char* szName);
// Logs "TKMain: NAME is dead" once, when the creature's own state (its base or its current
// statistics) first holds the dead bit, or when it has gone from the game after its hit points
// were last seen at 0 or below; TRUE once told.
BOOL WatchDeath(COmnGame* pGame, SHitPoints& watch, const char* szName);

} // namespace DemoDirectorWatch
