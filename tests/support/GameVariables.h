// Sets or replaces a variable of a variable table (a test's way to give the game a global).
#pragma once

#include <cstring>

#include "CVariable.h"
#include "CVariableHash.h"

inline void SetGameVariable(CVariableHash& table, const char* szName, LONG nValue)
{
    if (CVariable* pFound = table.FindKey(CString(szName))) {
        pFound->m_nValue = nValue;
        return;
    }
    CVariable var;
    std::strncpy(var.m_name, szName, sizeof(var.m_name));
    var.m_nValue = nValue;
    table.AddKey(var);
}
