// CGamePermission (see the header).
#include "CGamePermission.h"

CGamePermission::CGamePermission()
{
    GrantAll();
}

BOOL CGamePermission::GetPermission(INT nPermission) const
{
    return nPermission >= 0 && nPermission < TOTAL_PERMISSIONS && m_abPermissions[nPermission] != 0 ? TRUE
                                                                                                    : FALSE;
}

void CGamePermission::SetPermission(INT nPermission, BOOL bValue)
{
    if (nPermission >= 0 && nPermission < TOTAL_PERMISSIONS) {
        m_abPermissions[nPermission] = bValue ? 1 : 0;
    }
}

void CGamePermission::GrantAll()
{
    for (BYTE& bPermission : m_abPermissions) {
        bPermission = 1;
    }
}
