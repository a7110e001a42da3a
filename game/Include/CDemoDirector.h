// TEMPORARY (the store-and-travel-screens issue): the demo's archery scene. In a game started
// with "+newgame", once the party stands in the start area DMAR01, the scout (scripting name
// DMSCOUT) is ordered, through its action queue, to attack the straw dummy (DMDUMMY) with the
// arrows of its quiver. The scene is watched and told in the log:
//
//     TKMain: DMSCOUT attacks DMDUMMY                   the order, once
//     TKMain: projectile 1 in flight in DMAR01          the first projectile seen on the area's lists
//     TKMain: DMDUMMY hit points <old> -> <new>         each change of the dummy's hit points
//     TKMain: DMDUMMY is dead                           once it is dead (or gone after falling to 0)
//
// [Program Options] "Demo Archery=0" in the game's ini leaves the scene out (default 1).
//
// The world screen's tick calls Tick on the game-loop thread; the director's state belongs to
// that thread alone. Objects are reached only through the object table, and released before
// Tick returns.
#pragma once

#include "PlTypes.h"

class COmnGame;
class CGameArea;

class CDemoDirector {
public:
    // One step of the scene, after the areas have moved. Nothing unless the application was
    // started with "+newgame" and a game is loaded.
    static void Tick(COmnGame* pGame);

    // What the director has seen so far (tests read it; the game-loop thread writes it).
    struct SState {
        LONG nScoutId = -1; // the scout of the game being watched; a new scout starts afresh
        BOOL bEnabled = FALSE; // [Program Options] "Demo Archery" (default 1), read for each scout
        LONG nDummyId = -1; // the dummy, once found in the scout's area
        BOOL bOrdered = FALSE; // the attack was given
        BOOL bProjectileSeen = FALSE;
        BOOL bHitPointsKnown = FALSE;
        SHORT nHitPoints = 0; // the dummy's hit points at the last step
        BOOL bDeadTold = FALSE;
    };
    static const SState& GetState();
    // Forgets the scene (a test's new game).
    static void Reset();

private:
    static LONG FindScout(COmnGame* pGame, CGameArea** ppArea);
    static LONG FindDummy(COmnGame* pGame, CGameArea* pArea);
    static void Order(COmnGame* pGame);
    static void WatchProjectiles(COmnGame* pGame, CGameArea* pArea);
    static void WatchDummy(COmnGame* pGame);
};
