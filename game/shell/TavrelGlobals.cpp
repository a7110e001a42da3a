// The game's application-object pointers (TEMPORARY stand-in, replaced by issue 18; see
// TavrelGlobals.h).
#include "TavrelGlobals.h"

COmnGame* g_pObjectGame = nullptr;
CTlkTable* g_pTlkTable = nullptr;
CScreenCharacter* g_pScreenCharacter = nullptr;
