// CVariable: one game variable.
#include "CVariable.h"

#include <cstring>

CVariable::CVariable() { Clear(); }

void CVariable::Clear()
{
    memset(m_name, 0, sizeof(m_name));
    m_wData1 = 0;
    m_wData2 = 0;
    m_dwData = 0;
    m_nValue = 0;
    m_dValue = 0.0;
    memset(m_string, 0, sizeof(m_string));
}
