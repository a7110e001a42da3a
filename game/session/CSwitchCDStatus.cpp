// CSwitchCDStatus (TEMPORARY (a later issue: disc-swap overlay); see the header).
#include "CSwitchCDStatus.h"

#include "CStandInLog.h"

CSwitchCDStatus::CSwitchCDStatus()
    : m_bShowFrame(0)
    , m_bOpen(0)
    , m_bReactivate(0)
{
    CStandInLog::Add("CSwitchCDStatus::CSwitchCDStatus");
}

CSwitchCDStatus::~CSwitchCDStatus()
{
    CStandInLog::Add("CSwitchCDStatus::~CSwitchCDStatus");
}

void CSwitchCDStatus::InitLayout()
{
    CStandInLog::Add("CSwitchCDStatus::InitLayout");
}

void CSwitchCDStatus::Display(BOOL bOpen, BOOL bDraw, BYTE nDisc, CString* pName, BYTE bFound)
{
    CStandInLog::Add("CSwitchCDStatus::Display %d %d %d %s %d", bOpen ? 1 : 0, bDraw ? 1 : 0,
        static_cast<int>(nDisc), pName != nullptr ? static_cast<const char*>(*pName) : "",
        static_cast<int>(bFound));
    if (!bDraw) {
        m_bOpen = bOpen ? 1 : 0;
        m_bShowFrame = 0;
    }
}
