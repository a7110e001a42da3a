// UIControlTables: the control factory's tables (see CreateUIControl.h).
//
// Each set table serves one or more CHU names and holds rows of (panel range, control id range)
// in the order they are tried: the first row whose ranges hold the key gives the result. Every
// panel that has a table ends with a row over all ids 0 .. 0x0FFFFFFE (the panel's default), so a
// key that no row holds belongs to a panel without a table. Labels (ids 0x0FFFFFFF and above)
// never reach the tables.
#pragma once

#include <cstdint>
#include <vector>

#include "PlTypes.h"

// What a row gives: a class, or no control with the warning check "FALSE", or no control silently.
enum UIControlRowKind : BYTE { UIROW_CLASS, UIROW_WARN, UIROW_NONE };

// A row's constructor argument when it names none: the class's own (own lines TRUE for a plain text
// display, 0 for the rest).
constexpr LONG UICONTROL_NOARG = INT32_MIN;

// The highest control id that is not a label.
constexpr DWORD UICONTROL_LAST_ID = 0x0FFFFFFE;

struct UIControlRow {
    DWORD nPanelFirst;
    DWORD nPanelLast;
    DWORD nIdFirst;
    DWORD nIdLast;
    UIControlRowKind nKind;
    const char* szClass = nullptr;
    LONG nArg = UICONTROL_NOARG;
    BOOL bInactive = FALSE; // the control is made inactive before the factory returns it
};

struct UIControlSetTable {
    std::vector<const char*> names;
    std::vector<UIControlRow> rows;
};

// The two panel tables that many sets share, appended for the given panel id.
void AppendUIControlSideBar(std::vector<UIControlRow>& rows, DWORD nPanel);
void AppendUIControlPortraitColumn(std::vector<UIControlRow>& rows, DWORD nPanel);

// The set tables, by screen group.
void AddUIControlTables_FrontEnd(std::vector<UIControlSetTable>& aSets);
void AddUIControlTables_World(std::vector<UIControlSetTable>& aSets);
void AddUIControlTables_Record(std::vector<UIControlSetTable>& aSets);
