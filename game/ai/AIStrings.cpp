// Text routines of the script and identifier-list code.
#include "AIStrings.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "CTessel.h"
#include "afx/CFile.h"
#include "win32/Nls.h"

namespace {

// Tells the scanning routines whether text may hold double-byte characters. Without the global
// object the text counts as single bytes.
BOOL AIStringsDoubleByte()
{
    return g_pTessel != nullptr && g_pTessel->m_bDBCSEnabled;
}

// The index of the first separator byte that is not part of a double-byte character; -1 when none.
int AIStringsFindChar(const CString& sText, char cSeparator)
{
    const BOOL bDBCS = AIStringsDoubleByte();
    const int nLength = sText.GetLength();
    const char* psz = sText;
    for (int i = 0; i < nLength; i++) {
        // A lead byte and the byte after it are skipped as a pair, because the second byte can
        // have the value of an ASCII separator: in code page 932 some characters end in 0x5C, the
        // backslash.
        if (bDBCS && IsDBCSLeadByte(static_cast<BYTE>(psz[i]))) {
            i++;
            continue;
        }
        if (psz[i] == cSeparator) {
            return i;
        }
    }
    return -1;
}

// The index of the first occurrence of the token that does not begin on the second byte of a
// double-byte character; -1 when none.
int AIStringsFindToken(const CString& sText, const CString& sToken)
{
    const int nLength = sText.GetLength();
    const int nToken = sToken.GetLength();
    // An empty token counts as not found; otherwise the comparison below would match it at index
    // 0.
    if (nToken == 0 || nLength < nToken) {
        return -1;
    }
    const BOOL bDBCS = AIStringsDoubleByte();
    const char* psz = sText;
    const char* pszToken = sToken;
    for (int i = 0; i + nToken <= nLength; i++) {
        // The comparison comes before the lead-byte step, so a token that itself begins with a
        // double-byte character is still found.
        if (memcmp(psz + i, pszToken, static_cast<size_t>(nToken)) == 0) {
            return i;
        }
        if (bDBCS && IsDBCSLeadByte(static_cast<BYTE>(psz[i]))) {
            i++;
        }
    }
    return -1;
}

} // namespace

// Without the separator the whole text is the left part, while StringRightOfChar then gives an
// empty one. "a:b:c" split at ':' gives "a" here and "b:c" there, as only the first separator
// counts.
CString StringLeftOfChar(const CString& sText, char cSeparator)
{
    const int n = AIStringsFindChar(sText, cSeparator);
    return n < 0 ? sText : sText.Left(n);
}

CString StringRightOfChar(const CString& sText, char cSeparator)
{
    const int n = AIStringsFindChar(sText, cSeparator);
    return n < 0 ? CString() : sText.Mid(n + 1);
}

// A text shorter than the token comes back whole, but a longer one that lacks the token gives an
// empty result. With bRemove, "a::b" and "::" return "a" and leave "b" in sSource; a failed search
// leaves sSource alone.
CString StringLeftOfToken(CString& sSource, const CString& sToken, BOOL bRemove)
{
    if (sSource.GetLength() < sToken.GetLength()) {
        return sSource;
    }
    const int n = AIStringsFindToken(sSource, sToken);
    if (n < 0) {
        return CString();
    }
    CString sResult = sSource.Left(n);
    if (bRemove) {
        sSource = sSource.Mid(n + sToken.GetLength());
    }
    return sResult;
}

// sSource is consumed only when both tokens are present: "x%ab%y" with "%" returns "ab" and leaves
// "y". With one token, "x%ab" also returns "ab", but sSource keeps its full text.
CString StringBetweenTokens(CString& sSource, const CString& sToken)
{
    if (sSource.GetLength() < sToken.GetLength()) {
        return CString();
    }
    const int nFirst = AIStringsFindToken(sSource, sToken);
    if (nFirst < 0) {
        return CString();
    }
    CString sAfter = sSource.Mid(nFirst + sToken.GetLength());
    const int nSecond = AIStringsFindToken(sAfter, sToken);
    if (nSecond < 0) {
        return sAfter;
    }
    CString sResult = sAfter.Left(nSecond);
    sSource = sAfter.Mid(nSecond + sToken.GetLength());
    return sResult;
}

// Reduces a script line to letters, digits, listed punctuation and single slashes, so blanks
// vanish, and ends it at a double slash: "See( [PC] ) // x" becomes "See([PC])".
CString CleanScriptLine(const CString& sLine)
{
    const BOOL bDBCS = AIStringsDoubleByte();
    const int nLength = sLine.GetLength();
    const char* psz = sLine;
    CString sOut;
    char cPrevious = ' ';
    for (int i = 0; i < nLength; i++) {
        const char c = psz[i];
        if (bDBCS && IsDBCSLeadByte(static_cast<BYTE>(c))) {
            sOut += c;
            if (i + 1 < nLength) {
                sOut += psz[++i];
            }
            continue;
        }
        // The cast matters because isalnum is undefined for negative values, which bytes above 127
        // have where char is signed.
        if (isalnum(static_cast<unsigned char>(c))) {
            sOut += c;
        } else if (c != '\0' && strchr("!\"#()*,-.[]_", c) != nullptr) {
            // The zero byte is ruled out first because strchr also matches the terminator of its
            // list.
            sOut += c;
        } else if (c == '/') {
            if (cPrevious == '/') {
                // The first slash of the pair was already copied, so it is taken off again.
                return sOut.Left(sOut.GetLength() - 1);
            }
            sOut += c;
        }
        // Dropped characters are remembered too, so two slashes with a blank between them do not
        // start a comment.
        cPrevious = c;
    }
    return sOut;
}

void WriteString(CFile* pFile, const CString& sText)
{
    if (pFile != nullptr && sText.GetLength() > 0) {
        pFile->Write(static_cast<const char*>(sText), static_cast<UINT>(sText.GetLength()));
    }
}

// TRUE means that a newline ended the line. A last line without one returns FALSE with its text in
// sOut, so the caller must look at sOut before it stops.
BOOL ReadLine(CFile* pFile, CString& sOut)
{
    sOut.Empty();
    const BOOL bDBCS = AIStringsDoubleByte();
    BOOL bTrail = FALSE;
    char c;
    while (pFile->Read(&c, 1) == 1) {
        if (c == '\n' && !bTrail) {
            return TRUE;
        }
        sOut += c;
        // The byte after a lead byte is a trail byte and cannot open another pair, hence the test
        // of the old bTrail.
        bTrail = !bTrail && bDBCS && IsDBCSLeadByte(static_cast<BYTE>(c));
    }
    return FALSE;
}

// The result leaves out the opening token but keeps the closing one: "x%ab%y" with "%" gives "ab%"
// and the file stands at "y". If either token is missing, the file is read to its end and the
// result is empty.
CString ReadStringBetweenTokens(CFile* pFile, const CString& sToken)
{
    const int nToken = sToken.GetLength();
    if (nToken == 0) {
        return CString();
    }
    CString sSeen;
    char c;
    BOOL bOpened = FALSE;
    CString sCollected;
    while (pFile->Read(&c, 1) == 1) {
        if (!bOpened) {
            // Only the last token-length bytes matter for finding the opening token.
            sSeen += c;
            if (sSeen.GetLength() > nToken) {
                sSeen = sSeen.Right(nToken);
            }
            if (sSeen == sToken) {
                bOpened = TRUE;
            }
            continue;
        }
        sCollected += c;
        if (sCollected.GetLength() >= nToken && sCollected.Right(nToken) == sToken) {
            return sCollected;
        }
    }
    return CString();
}

// The distance is the larger of the two axis differences: (0,0) to (3,-7) is 7.
LONG GetBoxDistance(const CPoint& a, const CPoint& b)
{
    const LONG dx = labs(static_cast<long>(a.x) - b.x);
    const LONG dy = labs(static_cast<long>(a.y) - b.y);
    return dx > dy ? dx : dy;
}
