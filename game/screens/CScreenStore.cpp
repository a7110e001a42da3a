// CScreenStore (TEMPORARY stand-in, replaced by issue 23; see the header).
#include "CScreenStore.h"

#include "CScreenWorld.h"
#include "StandInScreen.h"

CScreenStore::CScreenStore()
{
    SelectVideoMode(0);
}

CScreenStore::~CScreenStore() = default;

void CScreenStore::EngineActivated()
{
    StandInScreenActivated("CScreenStore");
}

void CScreenStore::TimerAsynchronousUpdate() { CScreenWorld::AsynchronousUpdateUnderOtherScreen(); }
