// Basic services of the form library: exceptions, numbers, texts, paths, the program's end.
#include "vcl/SysUtils.h"

#include <cstdarg>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "vcl/VclTestHooks.h"
#include "win32/Files.h"

// Converts between text and numbers, trims texts, takes hints and paths apart, asks about files
// and folders, and keeps the program's arguments and exit hook. StrToInt and StrToIntDef share one
// parser and differ in what a refused text leads to: an EConvertError or the default. The path
// functions cut at the last slash or backslash, so they agree on where a file name begins.
// ParamCount and ParamStr answer from what VclSetArguments stored, and give 0 and an empty text
// until it has run.
Exception::Exception(const AnsiString& sMessage)
    : Message(sMessage)
{
}

Exception::~Exception() = default;

// ---- numbers -------------------------------------------------------------------------------
namespace {

// Gives 0 to 15, or -1 for a character that is no hex digit.
int HexDigit(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

// The number in s, or false when s is not one (see StrToInt).
bool ParseInt(const AnsiString& s, int* pnValue)
{
    const char* p = s;
    const char* pEnd = p + s.GetLength();
    // Blanks are skipped in front only: " 12" is 12, but "12 " is refused at its last character.
    while (p < pEnd && (*p == ' ' || *p == '\t'))
        ++p;
    if (p == pEnd)
        return false;

    bool bHex = false;
    // The hex mark has to come before any sign: "-$10" goes on to the decimal branch and fails at
    // the '$'.
    if (*p == '$') {
        bHex = true;
        ++p;
    } else if (pEnd - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        bHex = true;
        p += 2;
    }
    if (bHex) {
        // One to eight digits, leading zeros included, so the value fits 32 bits.
        if (p == pEnd || pEnd - p > 8)
            return false;
        uint32_t nValue = 0;
        for (; p < pEnd; ++p) {
            int nDigit = HexDigit(*p);
            if (nDigit < 0)
                return false;
            // "$1F" gives 1, then 1 * 16 + 15 = 31. The full 32 bits are taken over into the int,
            // so "$FFFFFFFF" is -1.
            nValue = (nValue << 4) | static_cast<uint32_t>(nDigit);
        }
        *pnValue = static_cast<int>(nValue);
        return true;
    }

    bool bNegative = false;
    if (*p == '+' || *p == '-') {
        bNegative = *p == '-';
        ++p;
    }
    if (p == pEnd)
        return false;
    int64_t nValue = 0;
    for (; p < pEnd; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        nValue = nValue * 10 + (*p - '0');
        // The limit is one above the largest int so that "-2147483648" gets through. Testing after
        // each digit also keeps nValue from overflowing, however long the text is.
        if (nValue > 2147483648LL)
            return false;
    }
    if (bNegative)
        nValue = -nValue;
    // Only a positive 2147483648 is still caught here.
    if (nValue > 2147483647LL)
        return false;
    *pnValue = static_cast<int>(nValue);
    return true;
}

bool IsBlankOrControl(char ch)
{
    // Without the cast, bytes from 128 up would be negative where char is signed, and accented
    // letters would be trimmed as blanks.
    return static_cast<unsigned char>(ch) <= ' ';
}

bool IsSeparator(char ch)
{
    return ch == '/' || ch == '\\';
}

// The -1 for "no separator" is relied on: callers add 1 and get 0, the start of the name.
int LastSeparator(const AnsiString& sPath)
{
    for (int i = sPath.GetLength() - 1; i >= 0; --i)
        if (IsSeparator(sPath[i]))
            return i;
    return -1;
}

} // namespace

int StrToInt(const AnsiString& s)
{
    int nValue = 0;
    if (!ParseInt(s, &nValue))
        throw EConvertError(Format("\"%s\" is not a whole number", s));
    return nValue;
}

int StrToIntDef(const AnsiString& s, int nDefault)
{
    int nValue = 0;
    return ParseInt(s, &nValue) ? nValue : nDefault;
}

AnsiString IntToStr(int n)
{
    return Format("%d", n);
}

// ---- texts ---------------------------------------------------------------------------------
AnsiString TrimLeft(const AnsiString& s)
{
    int i = 0;
    while (i < s.GetLength() && IsBlankOrControl(s[i]))
        ++i;
    return s.Mid(i);
}

AnsiString TrimRight(const AnsiString& s)
{
    int n = s.GetLength();
    while (n > 0 && IsBlankOrControl(s[n - 1]))
        --n;
    return s.Left(n);
}

AnsiString Trim(const AnsiString& s)
{
    return TrimRight(TrimLeft(s));
}

AnsiString FormatV(const char* pszFormat, va_list args)
{
    AnsiString s;
    s.FormatV(pszFormat, args);
    return s;
}

AnsiString VclDetail::FormatArgs(const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    AnsiString s = FormatV(pszFormat, args);
    va_end(args);
    return s;
}

AnsiString GetLongHint(const AnsiString& sHint)
{
    // "Open|Opens a file" has "Opens a file" as its long hint and "Open" as its short one; a hint
    // without a bar serves as both.
    int i = sHint.Find('|');
    return i < 0 ? sHint : sHint.Mid(i + 1);
}

AnsiString GetShortHint(const AnsiString& sHint)
{
    int i = sHint.Find('|');
    return i < 0 ? sHint : sHint.Left(i);
}

// ---- paths ---------------------------------------------------------------------------------
AnsiString ExtractFileName(const AnsiString& sPath)
{
    // In "C:\data\a.txt" the last separator is at 7, so the name starts at 8. ExtractFilePath
    // keeps the separator, and the two results joined give the path again.
    return sPath.Mid(LastSeparator(sPath) + 1);
}

AnsiString ExtractFilePath(const AnsiString& sPath)
{
    return sPath.Left(LastSeparator(sPath) + 1);
}

AnsiString ExtractFileExt(const AnsiString& sPath)
{
    int nDot = sPath.ReverseFind('.');
    // The dot counts only after the last separator: "dir.x/file" has its dot at 3 and its
    // separator at 5, so no extension. The result includes the dot.
    return nDot > LastSeparator(sPath) ? sPath.Mid(nDot) : AnsiString();
}

AnsiString ChangeFileExt(const AnsiString& sPath, const AnsiString& sExt)
{
    // sExt brings its own dot: "a.txt" with ".bak" becomes "a.bak". A path without an extension
    // gets sExt appended.
    int nDot = sPath.ReverseFind('.');
    if (nDot > LastSeparator(sPath))
        return sPath.Left(nDot) + sExt;
    return sPath + sExt;
}

bool FileExists(const AnsiString& sPath)
{
    if (sPath.IsEmpty())
        return false;
    DWORD dwAttributes = GetFileAttributes(sPath);
    return dwAttributes != INVALID_FILE_ATTRIBUTES && !(dwAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const AnsiString& sPath)
{
    if (sPath.IsEmpty())
        return false;
    DWORD dwAttributes = GetFileAttributes(sPath);
    // The first test is needed: INVALID_FILE_ATTRIBUTES has all bits set, so a missing path would
    // otherwise pass as a folder.
    return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

AnsiString GetCurrentDir()
{
    // Asked with no buffer, the call returns the size including the final zero; on success it
    // returns the length without it. A folder of 10 characters gives 11, then 10, which is why a
    // smaller number below means success.
    DWORD nSize = GetCurrentDirectory(0, nullptr);
    for (;;) {
        if (nSize == 0)
            return AnsiString();
        AnsiString s;
        char* p = s.GetBuffer(static_cast<int>(nSize));
        DWORD nLength = GetCurrentDirectory(nSize, p);
        if (nLength < nSize) {
            s.ReleaseBuffer(static_cast<int>(nLength));
            return s;
        }
        s.ReleaseBuffer(0);
        nSize = nLength; // the folder changed in between: ask again with the new size
    }
}

bool SetCurrentDir(const AnsiString& sPath)
{
    return SetCurrentDirectory(sPath) != FALSE;
}

// ---- the program's end -----------------------------------------------------------------------
namespace {

std::function<void(int)>& ExitHook()
{
    static std::function<void(int)> s_hook;
    return s_hook;
}

} // namespace

void SetVclExitHook(std::function<void(int)> hook)
{
    ExitHook() = std::move(hook);
}

void VclExitProgram(int nCode)
{
    // With a hook set this function returns once the hook does, so callers must not count on the
    // program having ended.
    if (ExitHook()) {
        ExitHook()(nCode);
        return;
    }
    std::exit(nCode);
}

// ---- the command line ------------------------------------------------------------------------

namespace {

std::vector<std::string>& Arguments()
{
    // Never deleted, so the arguments can still be read while static objects are destroyed at
    // exit.
    static std::vector<std::string>* s_plArguments = new std::vector<std::string>;
    return *s_plArguments;
}

} // namespace

void VclSetArguments(int argc, const char* const* argv)
{
    std::vector<std::string>& lArguments = Arguments();
    lArguments.clear();
    for (int i = 0; i < argc && argv != nullptr && argv[i] != nullptr; ++i)
        lArguments.emplace_back(argv[i]);
}

int ParamCount()
{
    const size_t nCount = Arguments().size();
    // Entry 0 is the program itself and is not counted: "tool a b" gives 2, and ParamStr(1) is
    // "a".
    return nCount == 0 ? 0 : static_cast<int>(nCount) - 1;
}

AnsiString ParamStr(int n)
{
    const std::vector<std::string>& lArguments = Arguments();
    if (n < 0 || static_cast<size_t>(n) >= lArguments.size())
        return AnsiString();
    const std::string& s = lArguments[static_cast<size_t>(n)];
    return AnsiString(s.data(), static_cast<int>(s.size()));
}
