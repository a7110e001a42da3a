// CKeyInfo: one polled key of an engine, with its repeat delay and period.
#include "CKeyInfo.h"

#include "CTessel.h"

CKeyInfo::CKeyInfo()
    : m_nPressedFrames(0)
    , m_nKey(0)
    , m_nRepeatDelay(0)
    , m_nRepeatRate(0)
{
    SetRepeat(0, 0);
}

CKeyInfo::CKeyInfo(BYTE nKey, BYTE nRepeatDelay, BYTE nRepeatRate)
    : m_nPressedFrames(0)
    , m_nKey(nKey)
    , m_nRepeatDelay(0)
    , m_nRepeatRate(0)
{
    SetRepeat(nRepeatDelay, nRepeatRate);
}

void CKeyInfo::SetRepeat(BYTE nRepeatDelay, BYTE nRepeatRate)
{
    // The application's defaults come from the system's keyboard settings; without an
    // application object the system's own defaults (500 ms, about 10 per second) stand in.
    DWORD nDefaultDelay = (g_pTessel != NULL) ? g_pTessel->m_nKeyRepeatDelay : 30;
    DWORD nDefaultRate = (g_pTessel != NULL) ? g_pTessel->m_nKeyRepeatRate : 4;
    m_nRepeatDelay = (nRepeatDelay != 0) ? nRepeatDelay : static_cast<BYTE>(nDefaultDelay);
    m_nRepeatRate = (nRepeatRate != 0) ? nRepeatRate : static_cast<BYTE>(nDefaultRate);
    m_nPressedFrames = 0;
}
