// CScreenCharacter: the character record screen's timer slot (the rest lives in the header).
#include "CScreenCharacter.h"

#include "CScreenWorld.h"

void CScreenCharacter::TimerAsynchronousUpdate() { CScreenWorld::AsynchronousUpdateUnderOtherScreen(); }
