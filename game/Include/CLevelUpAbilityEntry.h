// CLevelUpAbilityEntry: one row of a class's level-up ability table (the "LU" table named after
// the class's abbreviation): an ability a character may pick when it gains a level.
//
// The fields follow the table's columns: 1 the resource name, 2 the first number, 0 the label,
// 3 to 5 the second to fourth numbers, 6 to 8 the three texts. What the numbers and texts mean is
// fixed by the tables and by the character record screen that shows the entries as buttons.
//
// A plain value owned by the list it is put into (CLevelUpAbilityList); its owner deletes it.
#pragma once

#include "CResRef.h"
#include "PlTypes.h"
#include "afx/CString.h"

class CLevelUpAbilityEntry {
public:
    // An empty resource name, first number -1, the other numbers 0 and empty texts.
    CLevelUpAbilityEntry()
        : m_nFirst(-1)
        , m_nSecond(0)
        , m_nThird(0)
        , m_nFourth(0)
    {
    }

    // Column 1, first eight characters, upper case.
    CResRef m_resRef;
    // Column 2 (-1 until read).
    INT m_nFirst;
    // Column 0.
    CString m_sLabel;
    // Columns 3, 4 and 5.
    INT m_nSecond;
    INT m_nThird;
    INT m_nFourth;
    // Columns 6, 7 and 8.
    CString m_sText1;
    CString m_sText2;
    CString m_sText3;
};
