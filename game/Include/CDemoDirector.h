// Test support for the demo's end-to-end runs: the archery scene's switch and its watch, and the
// menagerie round.
//
// The archery scene itself is the demo's: the scout's own script (DMARCHRY, creature DMSCOUT)
// shoots at the straw dummy (DMDUMMY) once the game variable DM_ARCHERY is 1. Scripts cannot see
// how the application was started nor the game's ini, so the switch is thrown here: in a game
// started with "+newgame", once the scout stands in the start area DMAR01 with the dummy there,
// DM_ARCHERY is set to 1 (once for each scout, and only in a game where it is not yet 1 or 2, so
// that a game loaded after the practice does not have it again). [Program Options] "Demo Archery=0" in the game's
// ini leaves the switch alone (default 1); the end-to-end runs that play the start area
// themselves turn it off. The scene is then watched and told in the log, the lines the runs wait
// on:
//
//     TKMain: DMSCOUT attacks DMDUMMY                   the scout's current action is the attack, once
//     TKMain: projectile <n> in flight in DMAR01        each projectile of the scout's newly seen on
//                                                       the area's lists, counted from 1: her shots
//     TKMain: DMDUMMY hit points <old> -> <new>         each change of the dummy's hit points
//     TKMain: DMDUMMY is dead                           once it is dead (or gone after falling to 0)
//
// The spell scene, with [Program Options] "Demo Spells=1" (default 0; the number names the
// scene): the switch DM_SPELLS is set to 1 the same way (the start area's script then makes the
// hedge-witch DMWITCH and her straw man DMSTRAWM beside the dummy, and their own scripts play it),
// and the two are watched after each step, each change told once:
//
//     TKMain: DMWITCH casts <spell> at <target>         the witch takes up a cast (resrefs; at
//                                                       herself, DMWITCH; at a point, X.Y)
//     TKMain: DMSTRAWM poisoned                         the poisoned state appears
//     TKMain: DMSTRAWM hit points <old> -> <new>        each change of its hit points
//     TKMain: DMSTRAWM asleep / awake                   the sleep state comes and goes
//     TKMain: DMSTRAWM charmed EA <n> / EA 128          its allegiance leaves and takes back 128
//     TKMain: DMSTRAWM held / free                      held (and not asleep) comes and goes
//     TKMain: DMSTRAWM walks to <x>.<y>                 its first walk (onto the witch's snare)
//     TKMain: DMWITCH invisible / visible               her invisible state comes and goes
//     TKMain: DMBRIAR summoned in DMAR01 / unsummoned   her hound comes onto the area's lists and
//                                                       leaves them
//     TKMain: area projectile armed in DMAR01           an armed area projectile (her snare) is on
//     TKMain: area projectile exploded in DMAR01        the lists, then no longer: it went off
//     TKMain: fireball gone                             the explosion's fireball left the lists
//
// The mage's projectile scene, with "Demo Spells=2" (CDemoDirector_Spells.cpp): once the mage
// DMMAGE and both straw dummies (DMDUMMY, and DMDUMMY2 behind it) are in the start area, and 4 s of
// game time later, her action queue is given four casts of her memorised spells at DMDUMMY:
// DMCONE (a flame cone), DMBOLT (a lightning bolt that bounces on), DMVOLLY (three magic missiles)
// and DMCHAIN (a chain of strike columns). Once the chain has ended, the VVC DMSPARKV is made at
// DMDUMMY through CVisualEffect::CreateVisualEffect. Each change is told once:
//
//     TKMain: DMMAGE casts <spell>                      she takes up a cast
//     TKMain: <class> in DMAR01                         the first object of CProjectileFlameCone,
//                                                       CProjectileLightningBolt,
//                                                       CProjectileLightningBounce,
//                                                       CProjectileChainStrike and
//                                                       CProjectileStrikeColumn on the area's lists
//     TKMain: CProjectileFlamePiece lattice <n> pieces in <x0> <y0> <x1> <y1>
//                                                       the cone's lattice at its first look: the
//                                                       pieces' positions (area pixels, inclusive)
//     TKMain: CProjectileFlameCone gone                 the cone has left the lists
//     TKMain: CProjectileLightningBounce bounces <n>    a bounce bolt has gone, after turning off
//                                                       n walls
//     TKMain: CProjectileMagicMissiles fired <n>        the missiles of her volley (the volley
//                                                       itself never joins the lists)
//     TKMain: CProjectileStrikeColumn <k> at <x> <y>    the k-th strike column, where it stands
//     TKMain: CProjectileStrikeColumn <k> gone          and its end
//     TKMain: VVC DMSPARKV at <x> <y>                   the cell's effect made at DMDUMMY
//     TKMain: VVC DMSPARKV playing / done               its effect on the lists, then gone
//     TKMain: DMDUMMY hit points <old> -> <new>         each change of either dummy's hit points
//     TKMain: DMDUMMY2 hit points <old> -> <new>
//
// The mage's visual effects scene, with "Demo Spells=3" (CDemoDirector_Vef.cpp): found and
// queued as the projectile scene is, her queue is given DMFIRE (a fireball carrier flying with
// its companion VEF DMSPARKE) and DMSTAR (a falling star, which leaves the VVCs SPCOMEX1 and
// SPCOMEX2 where it strikes) at DMDUMMY. Once both of the star's effects have been seen, the VEF
// DMSPARKE is made at DMDUMMY through CVisualEffect::CreateVisualEffect. Each change is told once:
//
//     TKMain: DMMAGE casts <spell>                      she takes up a cast
//     TKMain: CProjectileFireball in DMAR01 with DMSPARKE
//                                                       the first carrier on the lists with that
//                                                       companion
//     TKMain: visual effect SPCOMEX1 (and SPCOMEX2)     the first effect or cell of the name on
//                                                       the lists
//     TKMain: VEF DMSPARKE made at <x> <y>              the effect made, at the dummy's feet
//     TKMain: VEF DMSPARKE component <k>                the k-th of the made effect's pending
//                                                       components (in their order when it was
//                                                       made) has run: it left the pending list
//                                                       (its sound, played fire-and-forget, too),
//                                                       or, repeating, its start moved on
//     TKMain: DMDUMMY hit points <old> -> <new>         each change of either dummy's hit points
//     TKMain: DMDUMMY2 hit points <old> -> <new>
//
// The falling star itself logs "TKMain: CProjectileFalling impact at <x> <y>".
//
// The multiplayer act, with "Demo Session=1" in a session (CDemoDirector_Session.cpp): on the
// host, 3 s of game time after the hero DMHERO stands in DMAR01 (every client has loaded the game
// before the host's starts), a CMessageGiveItem hands him a DMPOTN (it runs on the host, whose
// CMessageSetEquipment brings his equipment to the others); once the potion is in his slot there,
// the mage DMMAGE is given a cast of DMBOLT at DMDUMMY (its CMessageFireProjectile makes every
// client fire its copy). Once the bolt's bounce bolt has gone on the host, the hero is given an
// attack on the dummy there (he walks up and strikes until it is dead; his moves, blows and the
// death reach the others through the game's messages). Every machine with the key watches and
// tells:
//
//     TKMain: DMHERO slot <n> DMPOTN                    a slot of the hero newly holds the potion
//     TKMain: DMMAGE casts DMBOLT                       the host gave the cast
//     TKMain: CProjectileLightningBolt in DMAR01        the first bolt on the area's lists; on a
//                                                       client with " (copy)"
//     TKMain: CProjectileLightningBounce gone           the bounce bolt it released has gone
//     TKMain: DMHERO attacks DMDUMMY                    the host gave the attack
//     TKMain: DMDUMMY hit points <old> -> <new>         each change of the dummy's hit points
//     TKMain: DMDUMMY is dead                           the machine's own dummy (the host's, or a
//                                                       client's copy) holds the dead state, or
//                                                       has gone after its hit points fell to 0
//
// Its third act (CDemoDirector_ThirdAct.cpp): 2 s of game time after the dummy's death on the
// host, the host sets DM_SESSION to 1 (there only), which runs DMDoor1's script there:
// the door is shut and opened, DM_BELL set to 7, the view shaken and the VEF DMSPARKE made at
// the door; the other machines learn of each through its message. Every machine tells:
//
//     TKMain: DM_SESSION 1                              the host set the switch
//     TKMain: door DMDoor1 open                         the door moved since the first look and
//                                                       stands open
//     TKMain: global DM_BELL <n>                        each change of DM_BELL
//     TKMain: the view shakes                           the seen area's view began a shake
//     TKMain: VEF DMSPARKE at DMDoor1                   the effect on the area's lists where the
//                                                       door stands (open or shut)
//
// Then, on the host, the world screen opens DMLAMP's conversation with the party leader (she has
// a state for the bell);
// 30 ticks after each of her states is shown the host picks its first reply (key 1); once the
// conversation has ended the host sends a CMessageSaveGame of the quick kind. The game itself
// writes on every machine "TKMain: dialog state <n>", "TKMain: dialog reply <k>", "TKMain:
// dialog ended", "TKMain: player slot <s> game mode <word>" (" (host)" for the host's slot) and
// "TKMain: save <reserved name>".
// The hero's record of deeds, with "Demo Record" (default 1; 0 leaves it) in a game started with
// "+newgame" (CDemoDirector_Record.cpp): the first time the hero DMHERO is seen in the party and
// his statistics hold no kill, they are given three kills of the hedge bandit's kind (its name the
// strongest foe vanquished) and seven uses of his long sword DMLSWORD (his favourite weapon), for
// the record screen's statistics popup. Told once:
//
//     TKMain: DMHERO's record: 3 kills, favourite weapon DMLSWORD
//
// The menagerie round, test support for the monster animation runs: while the party stands in
// DMAR03 (the pens), every MENAGERIE_TICKS ticks each creature there that is not of the party
// takes the next sequence of 1 to 16 (all of them the same one, through CGameSprite::SetSequence)
// and turns one direction clockwise, so the monsters show every sequence in every direction.
// Stopped time holds the round; "Demo Menagerie=0" ([Program Options], default 1) turns it off.
// Whether the round runs or not, each change of sequence of the field's walker DMWALKER and
// digger DMDIGGER is told with the creature's place:
//
//     TKMain: <DMWALKER|DMDIGGER> sequence <n> at <x>.<y>
//
// The world screen's tick calls Tick on the game-loop thread; the director's state belongs to
// that thread alone. Objects are reached only through the object table, and released before
// Tick returns.
#pragma once

#include "PlTypes.h"

class COmnGame;
class CGameArea;
class CVariableHash;

class CDemoDirector {
public:
    // One step of the switch and the watch, after the areas have moved. Nothing without a loaded
    // game; only the multiplayer act unless the application was started with "+newgame".
    static void Tick(COmnGame* pGame);

private:
    // Forgets the scene (another game's scout).
    static void Reset();
    static LONG FindScout(COmnGame* pGame, CGameArea** ppArea);
    static LONG FindDummy(COmnGame* pGame, CGameArea* pArea);
    static void SwitchOn(COmnGame* pGame);
    static void WatchOrder(COmnGame* pGame);
    static void WatchProjectiles(COmnGame* pGame, CGameArea* pArea);
    static void WatchDummy(COmnGame* pGame);
    static void MenagerieRound(COmnGame* pGame);
    // The field's walker and digger: their sequence changes told.
    static void WatchField(COmnGame* pGame, CGameArea* pArea);
    // The spell scene: the switch, then the witch's casts and the straw man's states.
    static void SpellScene(COmnGame* pGame, CGameArea* pArea);
    static void WatchWitch(COmnGame* pGame);
    static void WatchStrawMan(COmnGame* pGame);
    // The hound's coming and going, the snare armed and gone off, the fireball's end.
    static void WatchSummonsAndSnare(COmnGame* pGame, CGameArea* pArea);
    // The mage's projectile scene ("Demo Spells=2"): forgotten (and switched on or off for the
    // new scout's game), then one step: her casts queued once, her casts, the projectiles, the
    // spark cell and both dummies watched.
    static void ResetSpellVolleys(BOOL bEnabled);
    static void SpellVolleys(COmnGame* pGame, CGameArea* pArea);
    static void QueueVolleys(COmnGame* pGame);
    // The scene's target dummy gets the hit points of the scene (VOLLEY_DUMMY_HIT_POINTS).
    static void StuffDummy(COmnGame* pGame, LONG id);
    static void WatchMage(COmnGame* pGame);
    static void WatchVolleys(COmnGame* pGame, CGameArea* pArea);
    static void MakeSpark(COmnGame* pGame, CGameArea* pArea);
    // The mage's visual effects scene ("Demo Spells=3", CDemoDirector_Vef.cpp): forgotten (and
    // switched on or off for the new scout's game), then one step: her two casts queued once,
    // her casts, the fireball's companion and the falling star's effects seen, then the VEF made
    // at the first dummy and its components watched, and both dummies watched.
    static void ResetVefScene(BOOL bEnabled);
    static void VefScene(COmnGame* pGame, CGameArea* pArea);
    static void WatchVefObjects(COmnGame* pGame, CGameArea* pArea);
    static void MakeVef(COmnGame* pGame, CGameArea* pArea);
    static void WatchVefComponents(COmnGame* pGame);
    // The multiplayer act ("Demo Session=1", CDemoDirector_Session.cpp): one step on any machine
    // of a session; the host gives the item and the cast, every machine watches.
    static void SessionAct(COmnGame* pGame);
    static void WatchHero(COmnGame* pGame);
    static void WatchSessionBolt(COmnGame* pGame, CGameArea* pArea);
    static void CastSessionBolt(COmnGame* pGame);
    static void SendHeroAtDummy(COmnGame* pGame);
    // The third act (CDemoDirector_ThirdAct.cpp): the host sets DM_SESSION once its second act
    // is over; every machine watches the door, the bell, the shake and the door's effect.
    static void SessionDoorAct(COmnGame* pGame, CGameArea* pArea, BOOL bSecondActOver);
    static void WatchSessionDoor(COmnGame* pGame, CGameArea* pArea);
    static void WatchSessionBell(COmnGame* pGame, CGameArea* pArea);
    // The host: DMLAMP's conversation with the leader once the spark is at the door, the first
    // reply of each state she shows, and the quick save once the conversation has ended.
    static void SessionDialog(COmnGame* pGame, CGameArea* pArea);
    // The hero's record of deeds (CDemoDirector_Record.cpp).
    static void HeroRecord(COmnGame* pGame);

public:
    static constexpr int MENAGERIE_TICKS = 45;
    // The sequence the last menagerie round gave (0 before the first round in the pens).
    static SHORT GetMenagerieSequence();
    // Sets DM_ARCHERY to 1 when the game's variables lack it or hold 0; a value the game already
    // has (1: called for, 2: done; a loaded game's) stays. TRUE when it was set.
    static BOOL ThrowSwitch(CVariableHash& variables);
    // The same for the switch of that name (DM_SPELLS, the spell scene's).
    static BOOL ThrowSwitch(CVariableHash& variables, const char* szName);
};
