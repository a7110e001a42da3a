// What the game's code reaches through the application object: the game object, the talk table
// and the character record screen.
//
// TEMPORARY stand-in: issue 18 (the application shell) makes these members of the game's
// application object (and reaches them through g_pTessel). Until then whoever builds the game
// object, the talk table or the screen sets the pointer here, and clears it before the object goes.
#pragma once

class COmnGame;
class CTlkTable;
class CScreenCharacter;

extern COmnGame* g_pObjectGame;
extern CTlkTable* g_pTlkTable;
extern CScreenCharacter* g_pScreenCharacter;
