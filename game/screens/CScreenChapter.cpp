// CScreenChapter (TEMPORARY (a later issue: chapter screen); see the header).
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

void CScreenChapter::StartText(const CResRef& text)
{
    CStandInLog::Add("CScreenChapter::StartText %s", text.GetTerminated().c_str());
}

void CScreenChapter::StartChapter(const CResRef& text)
{
    CStandInLog::Add("CScreenChapter::StartChapter %s", text.GetTerminated().c_str());
}
