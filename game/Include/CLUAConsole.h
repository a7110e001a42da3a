// CLUAConsole: the console's Lua interpreter.
//
// TEMPORARY stand-in (replaced by issue 27): running a string only records it in CStandInLog
// ("CLUAConsole::DoString <text>").
#pragma once

#include "CStandInLog.h"
#include "afx/CString.h"

class CLUAConsole {
public:
    // Runs the text as a chunk of the console interpreter; errors go to its error handler.
    static void DoString(const CString& sText)
    {
        CStandInLog::Add("CLUAConsole::DoString %s", static_cast<const char*>(sText));
    }
};
