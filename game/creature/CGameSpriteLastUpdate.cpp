/*
 * Keeps a record of creature state, including two arrays it owns, which Reset frees before
 * returning the record to a zeroed baseline with the caller's choice of m_bForceFull.
 */
#include "CGameSpriteLastUpdate.h"

#include <cstring>

CGameSpriteLastUpdate::CGameSpriteLastUpdate()
    : m_pPath(nullptr)
    , m_pIcons(nullptr)
{
    // Reset begins with delete[] on both pointers, so the initialisers above must already have set
    // them to null.
    Reset(FALSE);
}

CGameSpriteLastUpdate::~CGameSpriteLastUpdate()
{
    delete[] m_pPath;
    delete[] m_pIcons;
}

void CGameSpriteLastUpdate::Reset(BOOL bForceFull)
{
    delete[] m_pPath;
    m_pPath = nullptr;
    delete[] m_pIcons;
    m_pIcons = nullptr;
    m_nPath = 0;
    m_nPathIndex = 0;
    m_posDestX = 0;
    m_posDestY = 0;
    m_nMoveRate = 0;
    m_nSequence = 0;
    m_posX = 0;
    m_posY = 0;
    m_nDirection = 0;
    m_dwState = 0;
    m_nHitPoints = 0;
    m_nStat1 = 0;
    memset(m_aStats, 0, sizeof(m_aStats));
    m_nIcons = 0;
    memset(m_aAllegiance, 0, sizeof(m_aAllegiance));
    m_sAreaName.Empty();
    m_nLevelUpNotice = 0;
    m_nConHPBonus = 0;
    memset(m_aBytes, 0, sizeof(m_aBytes));
    m_bForceFull = bForceFull;
}
