// CScreenChapter (TEMPORARY (the multiplayer session services and chapter screen issue); see the header).
#include "CScreenChapter.h"

#include "COmnGame.h"
#include "CTavrelTessel.h"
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

void CScreenChapter::StartChapterMultiplayerHost(BYTE nChapter, const BYTE* pText)
{
    CStandInLog::Add("CScreenChapter::StartChapterMultiplayerHost %d %s", static_cast<int>(nChapter),
        CResRef(pText).GetTerminated().c_str());
}

void CScreenChapter::StartTextMultiplayerHost(const BYTE* pText)
{
    CStandInLog::Add("CScreenChapter::StartTextMultiplayerHost %s", CResRef(pText).GetTerminated().c_str());
}

void CScreenChapter::GetNextDream(INT& nDream)
{
    const INT nLast = nDream;
    nDream = -1;
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame == nullptr || g_pTessel == nullptr) {
        return;
    }
    const LONG nChapter = pGame->GetGlobalValue(COMNGAME_CHAPTER);
    for (LONG n = static_cast<LONG>(nLast) + 1; n <= nChapter; n++) {
        CString sName;
        sName.Format("DRMTXT%ld", static_cast<long>(n));
        if (g_pTessel->cDimm.GetKeyTable()->FindKey(CResRef(static_cast<const char*>(sName)), 1012)
            != nullptr) {
            nDream = static_cast<INT>(n);
            return;
        }
    }
}

BOOL CScreenChapter::StartDream(BYTE bRenting, const CString& /*sText*/)
{
    CStandInLog::Add("CScreenChapter::StartDream %d", bRenting ? 1 : 0);
    return FALSE;
}
