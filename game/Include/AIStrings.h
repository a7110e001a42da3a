// Text routines of the script and identifier-list code.
//
// While the application's double-byte flag is set, a lead byte and the byte after it are stepped
// over together, so a trail byte is never taken for a separator or the start of a token.
#pragma once

#include "PlTypes.h"
#include "afx/CPoint.h"
#include "afx/CString.h"

class CFile;

// The text before the first separator; the whole text when there is none.
CString StringLeftOfChar(const CString& sText, char cSeparator);
// The text after the first separator; empty when there is none.
CString StringRightOfChar(const CString& sText, char cSeparator);
// The text before the first token; empty (source unchanged) when the token does not occur, the
// whole source when it is shorter than the token. bRemove: the source becomes the text after it.
CString StringLeftOfToken(CString& sSource, const CString& sToken, BOOL bRemove);
// The text between the first and second token; the source becomes the text after the second.
// Without a second token: everything after the first, the source unchanged. Empty without any.
CString StringBetweenTokens(CString& sSource, const CString& sToken);
// The compiler's line cleaner: keeps letters, digits and ! " # ( ) * , - . [ ] _ and single
// slashes, drops everything else, and ends the line at "//".
CString CleanScriptLine(const CString& sLine);
// The text's bytes through the file's write, without terminator or line break.
void WriteString(CFile* pFile, const CString& sText);
// One line without its line feed; FALSE when the file ended first (sOut holds what was read).
BOOL ReadLine(CFile* pFile, CString& sOut);
// The bytes after the first token up to and including the next one; empty when the file ends
// first.
CString ReadStringBetweenTokens(CFile* pFile, const CString& sToken);
// The larger of the horizontal and vertical distances.
LONG GetBoxDistance(const CPoint& a, const CPoint& b);
