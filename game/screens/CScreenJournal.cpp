// CScreenJournal (TEMPORARY (a later issue: journal screen); see the header).
#include "CScreenJournal.h"

#include "CScreenWorld.h"
#include "StandInScreen.h"

CScreenJournal::CScreenJournal()
    : m_nChapter(0)
{
    SelectVideoMode(0);
}

CScreenJournal::~CScreenJournal() = default;

void CScreenJournal::EngineActivated()
{
    StandInScreenActivated("CScreenJournal");
}

void CScreenJournal::TimerAsynchronousUpdate() { CScreenWorld::AsynchronousUpdateUnderOtherScreen(); }
