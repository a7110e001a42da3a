// CScreenWorld: the movie asked for from within the game (TEMPORARY stand-in; see the header's
// party block).
#include "CScreenWorld.h"

#include "CStandInLog.h"

void CScreenWorld::PlayMovie(const CResRef& movie, INT a, INT b)
{
    CStandInLog::Add("CScreenWorld::PlayMovie %s %d %d", static_cast<const char*>(movie.GetResRefStr()), a, b);
    m_bMoviePending = TRUE;
}
