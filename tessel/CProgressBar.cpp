// CProgressBar: TEMPORARY stand-in of the progress record (see the header).
#include "CProgressBar.h"

CProgressBar::CProgressBar()
    : m_nWaitNumber(255)
    , m_nStatusA(0)
    , m_nStatusB(0)
    , m_nActionProgress(0)
    , m_nActionTarget(0)
    , m_bStatusA(0)
    , m_bStatusB(0)
    , m_nStatusC(0)
    , m_bNoWait(0)
    , m_bStatusC(0)
    , m_bShowing(0)
{
    Initialize();
}

void CProgressBar::Initialize()
{
    m_nWaitNumber = 255;
    m_nActionProgress = 0;
    m_nActionTarget = 0;
    m_bStatusA = 0;
    m_bStatusB = 0;
    m_nStatusC = 0;
    m_bNoWait = 0;
    m_bStatusC = 0;
    m_bShowing = 0;
}
