// CScreenJournal (TEMPORARY (the party screens issue); see the header).
#include "CScreenJournal.h"

#include "CStandInLog.h"
#include "StandInScreen.h"

CScreenJournal::CScreenJournal()
    : m_nChapter(0)
    , m_nKind(0)
    , m_nFirstEntry(0)
    , m_bAlphabetical(FALSE)
{
    SelectVideoMode(0);
}

CScreenJournal::~CScreenJournal() = default;

void CScreenJournal::EngineActivated()
{
    StandInScreenActivated("CScreenJournal");
}

CUIControlTextDisplay* CScreenJournal::GetTextDisplay()
{
    CStandInLog::Add("CScreenJournal::GetTextDisplay %ld", static_cast<long>(m_nChapter));
    return nullptr;
}
