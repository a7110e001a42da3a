// CGamePermission (see the header).
#include "CGamePermission.h"

#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "TsAssert.h"

// Keeps a 0-or-1 byte per permission and answers two kinds of question about it. GetPermission
// gives the right in force, which arena mode or the lack of a session can override, while
// GetStoredPermission gives the byte itself.
CGamePermission::CGamePermission()
{
    GrantAll();
}

BOOL CGamePermission::GetPermission(INT nPermission) const
{
    if (nPermission < 0 || nPermission >= TOTAL_PERMISSIONS) {
        AssertionFailed(__LINE__, __FILE__, "nPermission >= 0 && nPermission < TOTAL_PERMISSIONS",
            "CGamePermission::GetPermission:  Bad Permission requested.");
    }
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    // Arena mode is tested first, so it decides even while a session is open, and the stored bytes
    // play no part.
    if (pGame != nullptr && pGame->m_gameSave.m_bArenaMode) {
        return nPermission != VIEW_CHARACTERS;
    }
    // Without an open session the stored bytes are ignored and the request is granted.
    if (g_pTessel == nullptr || !g_pTessel->cNetwork.GetSessionOpen()) {
        return TRUE;
    }
    return m_abPermissions[nPermission] != 0;
}

BOOL CGamePermission::GetStoredPermission(INT nPermission) const
{
    return nPermission >= 0 && nPermission < TOTAL_PERMISSIONS && m_abPermissions[nPermission] != 0;
}

void CGamePermission::SetPermission(INT nPermission, BYTE bValue)
{
    if (nPermission >= 0 && nPermission < TOTAL_PERMISSIONS) {
        m_abPermissions[nPermission] = bValue ? 1 : 0;
    }
}

void CGamePermission::SetAllPermissions(BYTE bValue)
{
    for (BYTE& bPermission : m_abPermissions) {
        bPermission = bValue ? 1 : 0;
    }
}
