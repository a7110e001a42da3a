// Text splitters of the script and identifier-list code. While the application's double-byte
// flag is set, a lead byte and the byte after it are stepped over together, so a trail byte is
// never taken for the separator.
#pragma once

#include "afx/CString.h"

// The text before the first separator; the whole text when there is none.
CString StringLeftOfChar(const CString& sText, char cSeparator);
// The text after the first separator; empty when there is none.
CString StringRightOfChar(const CString& sText, char cSeparator);
