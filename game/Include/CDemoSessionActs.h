// CDemoSessionActs: test support for the demo's end-to-end session runs, with [Program Options]
// "Demo Session Acts=1" on every machine of a session. The host plays the acts below one by one:
// it announces each through the game variable DM_ACT (a CMessageSetVariable, so every machine
// sees it), and moves on once its own world shows the act done. Each machine gives the act's
// orders to the characters it controls, through the calls a player's click, the Rest button or
// an inventory drop makes (selection and the area's ground click, an object's left click,
// COmnGame's item exchanges, CScreenWorld::OnRestButtonClick).
//
//   1  every machine's characters walk to its meeting place in DMAR01 (north-east of the room,
//      out of the enemies' sight); done when all of the party stand there
//   2  a client's first character uses DMDoor1 until it has been shut and opened again, then
//      walks back; done when the door stands open after the change and the walker is back
//   3  a client takes the potion of DMChest1 and drops it into the backpack of the host's first
//      character; done when that character holds DMPOTN and the chest holds none
//   4  the host sets DM_CHAPTER to 1, whose DMAR01 script raises the chapter (CHPTXT2 on every
//      machine); done when the chapter has risen and the world screen is back
//   5  a client presses Rest; done when the dream has changed and the world screen is back
//   6  every machine's characters take the exit DMExit1, and once in DMAR02 walk on to the
//      machine's place there; done when all of the party stand at their places
//   7  the host waits until the client's characters have come to it (the client's game ended),
//      then walks the client's first character; done when it stands still again
//
// With more than one client, "a client" of acts 2, 3 and 5 is the one that controls the party's
// lowest character slot outside the host's. Two more keys, read by the host alone: "Demo Session
// Act List=1,2,6,7" plays only those acts, in that order (all of them without the key); "Demo
// Session Kick=<player>" removes that player from the session once the acts are done, as the
// lobby's kick button does (CTavrelMessage::KickPlayer).
//
// Every machine logs "TKMain: session act <n>" when it takes up act n (the host when it announces
// it, a client as the variable's message runs while its world screen is up, before any message
// that came after it, else on the world's next tick: an act's lines come after its marker, and
// the screens the act before raised have closed, however the network bunches the messages), the host "TKMain: session act <n> done", and after the last "TKMain: session acts done".
// The orders are given only while the world screen is the active one. A session's world comes up
// paused: the host lets it run, as its pause key does, whenever it finds it paused (not hard
// paused), and tells it ("TKMain: session acts: the host lets the paused world run").
//
// The acts' own lines are the game's: "TKMain: session: <name> stands at <x>.<y> in <area>",
// "TKMain: door <name> open|shut", "TKMain: item ...", "TKMain: chapter screen ...", "TKMain: rest,
// dream <n>, clock <t>", "TKMain: resource ... from the host", "TKMain: player <name> left".
//
// Threads: the world screen's tick calls Tick on the game-loop thread; the state belongs to that
// thread alone. Objects are reached only through the object table, and released before Tick
// returns.
#pragma once

#include "PlTypes.h"

class COmnGame;

class CDemoSessionActs {
public:
    static constexpr INT LAST_ACT = 7;

    // One step, after the areas have moved. Nothing without the key, outside a session, or
    // before the game has loaded.
    static void Tick(COmnGame* pGame);
    // A game variable set by a message (szScope, szName): the act variable's new number is taken
    // up at once while the world screen is the active one. Nothing for other variables or
    // without the key.
    static void VariableSet(COmnGame* pGame, const char* szScope, const char* szName);
};
