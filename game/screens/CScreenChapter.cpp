// CScreenChapter (TEMPORARY stand-in, replaced by a later issue: the front-end screens; see the header).
#include "CScreenChapter.h"

#include "StandInScreen.h"

CScreenChapter::CScreenChapter()
{
    SelectVideoMode(0);
}

CScreenChapter::~CScreenChapter() = default;

void CScreenChapter::EngineActivated()
{
    StandInScreenActivated("CScreenChapter");
}

void CScreenChapter::StopSoundSequence()
{
    CStandInLog::Add("CScreenChapter::StopSoundSequence");
}

void CScreenChapter::StartChapter(const CResRef& text)
{
    CStandInLog::Add("CScreenChapter::StartChapter %s", text.GetTerminated().c_str());
}
