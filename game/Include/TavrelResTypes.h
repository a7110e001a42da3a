// The game's resource types (codes 1001 to 1022) and their file extensions.
#pragma once

#include "PlTypes.h"
#include "afx/CString.h"

// The type of an extension (letter case ignored); 0 when it is none of the game's.
WORD TavrelExtensionToResType(const CString& sExtension);
// The extension of a game type; FALSE (sExtension unchanged) when the code is none of the game's.
BOOL TavrelResTypeToExtension(WORD nType, CString& sExtension);
