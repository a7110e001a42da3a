// Code pages: the active code page and its double-byte lead bytes.
//
// The system answers the Western code page 1252 unless a test hooks another (PlHookCodePage in
// win32/TestHooks.h); the engine's double-byte text handling asks these calls which bytes start
// a two-byte character.
#pragma once

#include "PlTypes.h"

// The active code page.
UINT GetACP();

// TRUE when TestChar starts a two-byte character in the active code page: Japanese (932),
// simplified Chinese (936), Korean (949) and traditional Chinese (950) have lead bytes;
// single-byte code pages have none.
BOOL IsDBCSLeadByte(BYTE TestChar);

// The same for a given code page.
BOOL IsDBCSLeadByteEx(UINT CodePage, BYTE TestChar);
