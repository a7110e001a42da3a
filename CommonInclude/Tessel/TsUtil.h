// Small services of the base library: text functions that respect double-byte character sets,
// word wrapping, a biased random number, the locked compression calls, bit rotation within a
// field, and file deletion that ignores the read-only attribute.
//
// The double-byte functions treat a byte as the lead byte of a two-byte character when the
// application's m_bDBCSEnabled is set and the system's ANSI code page says so (IsDBCSLeadByte).
// They never read past the end of the string: a lead byte in the last position counts as one
// byte. They read m_bDBCSEnabled without a lock; it is set before the service threads start.
#pragma once

#include "PlTypes.h"
#include "afx/CString.h"

class CVidFont;
class CCriticalSection;

// Serialises every compression and decompression call of the process.
extern CCriticalSection g_csZLib;

// Index of the first byte c at or after nStart, skipping double-byte characters; -1 when there is
// none, when nStart is outside 0 .. length, or when c is itself a lead byte (with DBCS on).
int DBCSFind(const CString& s, char c, int nStart);
// Index of the first single-byte character at or after nStart that is one of the bytes of sSet
// (lead bytes are removed from the set with DBCS on); -1 when none or nStart is out of range.
int DBCSFindOneOf(const CString& s, CString sSet, int nStart);
// Reverses s in place character by character; a double-byte character keeps its byte order.
void DBCSReverse(CString& s);
// Removes leading spaces, tabs and line feeds; stops at a lead byte with DBCS on.
void DBCSTrimLeft(CString& s);
// Removes trailing spaces, tabs and line feeds, never cutting into a double-byte character.
void DBCSTrimRight(CString& s);
// TRUE when cutting s before byte n would separate a double-byte character (the lead bytes are
// those of the code page, whatever m_bDBCSEnabled says); FALSE when n is not inside s.
BOOL DBCSIsSplitAt(const CString& s, int n);

// Lays sText out into at most nMaxLines lines pLines[0 .. nMaxLines - 1] narrower than nWidth
// pixels, measured with the font (10 pixels less with DBCS on). A line ends at a carriage return
// or line feed, before a character that would not fit (at the last space when bBreakAnywhere is
// FALSE and the line has one), and at a space once the line is nBreakWidth pixels wide. The last
// line keeps what remains; with bCutLastLine it is still cut at a line break. Unless
// bFontDemanded, the font's image is demanded around the call (a failed demand gives 0).
// Returns the number of lines filled; 0 for an empty text, no lines, nMaxLines 0 or nWidth 0.
BYTE DBCSWordWrap(CVidFont& font, const CString& sText, WORD nWidth, BYTE nMaxLines, CString* pLines,
    BOOL bBreakAnywhere = FALSE, BOOL bFontDemanded = FALSE, BOOL bCutLastLine = TRUE,
    WORD nBreakWidth = 0xFFFF);

// One line of DBCSWordWrap, read in place: the line that starts at byte nStart of sText, where
// sText from nStart on is what the wrap has left (0, or where an earlier line's rest begins). The
// line is sText[nStart, *pnEnd); the rest begins at *pnNext (the text's length when nothing
// follows). bLastLine: the line keeps what remains (cut at a line break only with bCutLastLine),
// *pnNext is then the length unless it was cut. The caller holds the font's image (nothing is
// demanded) and gives a nWidth above 0. The work is proportional to the bytes examined, which
// end one character past the line (measured glyph by glyph when the font allows; see
// CVidFont::MeasuresByGlyph).
void DBCSWrapLine(CVidFont& font, const CString& sText, int nStart, WORD nWidth, BOOL bLastLine,
    BOOL bBreakAnywhere, BOOL bCutLastLine, WORD nBreakWidth, int* pnEnd, int* pnNext);
// Test hook: bytes examined by DBCSWrapLine so far (each byte scanned plus each byte measured).
ULONGLONG DBCSWrapBytesExamined();

// (rand() * n) / 32768 + nBias, kept within 0 .. n - 1.
int RandomWithBias(int n, int nBias);

// zlib's compress2 and uncompress, each called with g_csZLib held; zlib's result is returned
// unchanged (Z_OK, Z_BUF_ERROR, Z_MEM_ERROR, Z_DATA_ERROR ...). *destLen is the room at dest on
// entry and the bytes written on return.
int LockedCompress(BYTE* dest, ULONG* destLen, const BYTE* source, ULONG sourceLen, int level);
int LockedUncompress(BYTE* dest, ULONG* destLen, const BYTE* source, ULONG sourceLen);

// Rotates the low nBits bits of v by n positions within those bits (bits leaving one end come
// back at the other). v is returned unchanged when v, nBits or n is 0 or n >= nBits. nBits above
// 32 is the assertion "nBits <= 32". The game rotates 24-bit hour masks with them.
DWORD RotateBitsLeft(DWORD v, BYTE nBits, BYTE n);
DWORD RotateBitsRight(DWORD v, BYTE nBits, BYTE n);

// Deletes a file, clearing its read-only attribute first. NULL or a failed deletion gives FALSE.
BOOL DeleteFileForce(const char* szPath);

// TRUE when the relative path sName stays inside the folder it is joined to: not empty, no
// leading separator, no drive or alias prefix (':'), no ".." component ('\\' and '/' both
// separate). Archive names from the key file are joined to the cache and search folders.
BOOL IsConfinedName(const CString& sName);

// Reads up to n bytes from the descriptor into pDest, going on after short reads and
// interruptions; the bytes read (fewer at the end of the file or on an error).
DWORD ReadFull(int fd, BYTE* pDest, DWORD n);
// Writes the n bytes, going on after short writes and interruptions; FALSE on an error.
BOOL WriteFull(int fd, const BYTE* pData, DWORD n);
