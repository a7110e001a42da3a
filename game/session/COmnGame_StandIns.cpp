// COmnGame: stand-ins of the game session's Parts that later issues build
// (TEMPORARY (the session-completion issue: targeting and the expansion start)).
#include "COmnGame.h"

#include "CStandInLog.h"

namespace {

BOOL NextActAnswer(std::deque<BOOL>& aAnswers)
{
    if (aAnswers.empty()) {
        return TRUE;
    }
    BOOL bAnswer = aAnswers.front();
    aAnswers.pop_front();
    return bAnswer;
}

} // namespace

BOOL COmnGame::ActOnPosition(const CPoint& pt)
{
    CStandInLog::Add("COmnGame::ActOnPosition %ld %ld", static_cast<long>(pt.x), static_cast<long>(pt.y));
    return NextActAnswer(m_aActAnswers);
}

BOOL COmnGame::ActOnObject(LONG id)
{
    CStandInLog::Add("COmnGame::ActOnObject %ld", static_cast<long>(id));
    return NextActAnswer(m_aActAnswers);
}

void COmnGame::ClearTargetLists()
{
    m_lstTargetIds.RemoveAll();
    while (!m_lstTargetPts.IsEmpty()) {
        delete static_cast<CPoint*>(m_lstTargetPts.RemoveHead());
    }
}
