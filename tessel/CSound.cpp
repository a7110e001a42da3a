// CSound: TEMPORARY stand-in of the sound, replaced by issue 14 (see the header).
#include "CSound.h"

CSound::CSound() = default;

// The holder's destructor gives the resource back.
CSound::~CSound() = default;

// TEMPORARY (replaced by issue 14): settings stored, nothing plays.
BOOL CSound::SetChannel(INT nChannel, void* pArea)
{
    m_nChannel = nChannel;
    m_pArea = pArea;
    return FALSE;
}

BOOL CSound::SetFireForget(BOOL bFireForget)
{
    (void)bFireForget;
    return FALSE;
}

BOOL CSound::PlayAt(INT nX, INT nY, INT nZ, BOOL bReplay)
{
    (void)nX;
    (void)nY;
    (void)nZ;
    (void)bReplay;
    return FALSE;
}
