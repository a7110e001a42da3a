// CGamePermission (see the header).
#include "CGamePermission.h"

CGamePermission::CGamePermission() { GrantAll(); }

BOOL CGamePermission::GetPermission(INT nPermission) const
{
    return nPermission >= 0 && nPermission < NUM_PERMISSIONS ? m_abPermissions[nPermission] : FALSE;
}

void CGamePermission::SetPermission(INT nPermission, BOOL bValue)
{
    if (nPermission >= 0 && nPermission < NUM_PERMISSIONS) {
        m_abPermissions[nPermission] = bValue ? TRUE : FALSE;
    }
}

void CGamePermission::GrantAll()
{
    for (BOOL& bPermission : m_abPermissions) {
        bPermission = TRUE;
    }
}
