// CTimerWorld: the world clock (TEMPORARY stand-in).
#include "CTimerWorld.h"

CTimerWorld::CTimerWorld()
    : m_gameTime(0)
    , m_active(FALSE)
{
}
