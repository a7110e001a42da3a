// TEMPORARY (the script-compiler-and-scripted-actions issue: a demo script plays it): the demo's archery scene. In a game started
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
// The menagerie round: while the party stands in DMAR03 (the pens), every MENAGERIE_TICKS ticks
// each creature there that is not of the party takes the next sequence of 1 to 16 (all of them
// the same one, through CGameSprite::SetSequence) and turns one direction clockwise, so the
// monsters show every sequence in every direction.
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

private:
    // Forgets the scene (another game's scout).
    static void Reset();
    static LONG FindScout(COmnGame* pGame, CGameArea** ppArea);
    static LONG FindDummy(COmnGame* pGame, CGameArea* pArea);
    static void Order(COmnGame* pGame);
    static void WatchProjectiles(COmnGame* pGame, CGameArea* pArea);
    static void WatchDummy(COmnGame* pGame);
    static void MenagerieRound(COmnGame* pGame);

public:
    static constexpr int MENAGERIE_TICKS = 45;
    // The sequence the last menagerie round gave (0 before the first round in the pens).
    static SHORT GetMenagerieSequence();
};
