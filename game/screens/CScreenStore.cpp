// CScreenStore (TEMPORARY (the store-and-travel-screens issue); see the header).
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
