// CTimerWorld: the world clock (TEMPORARY stand-in, replaced by issue 21).
#include "CTimerWorld.h"

CTimerWorld::CTimerWorld()
    : m_gameTime(0)
    , m_active(FALSE)
{
}
