// The form library's basic services: its string type, its exceptions, number and path helpers,
// the current folder and the program's end.
//
// Text is bytes in the platform's code page (CString); paths are the file system's bytes and go
// through the platform's file layer, so their case does not matter (win32/PathResolver.h).
//
// Errors are exceptions of the class Exception and its subclasses. They are thrown only by this
// library's run-time pieces and by the tools built on it, and are caught by the one wrapper
// around every event entering a tool (vcl/Forms.h) and by the tool's entry point; they never
// cross the engine's or the platform's readers, which report failures with BOOL.
//
// Single-threaded, like the tools: call from the window thread only.
#pragma once

#include <cstdint>

#include "PlFormat.h"
#include "afx/CString.h"

using AnsiString = CString;

// The base of every error of the form library. Message says what failed and where: the file or
// table, the line, word or entry, and the text that could not be read.
class Exception {
public:
    explicit Exception(const AnsiString& sMessage);
    virtual ~Exception();

    AnsiString Message;
};

// A text that is not the number asked for (StrToInt).
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// An index outside a string list, or an operation a sorted list does not allow.
class EStringListError : public Exception {
public:
    using Exception::Exception;
};

// A file that cannot be opened or read.
class EFOpenError : public Exception {
public:
    using Exception::Exception;
};

// A file that cannot be created or written.
class EFCreateError : public Exception {
public:
    using Exception::Exception;
};

// ---- numbers -------------------------------------------------------------------------------
// Reads a whole number. Accepted: leading blanks (spaces and tabs), then either an optional sign
// and decimal digits within the signed 32-bit range, or "$", "0x" or "0X" and 1 to 8 hexadecimal
// digits, taken as a 32-bit pattern ("0xFFFFFFFF" is -1). Anything else, trailing characters
// included, throws EConvertError naming the text.
int StrToInt(const AnsiString& s);

// The same, answering nDefault instead of throwing.
int StrToIntDef(const AnsiString& s, int nDefault);

// The decimal text of n.
AnsiString IntToStr(int n);

// ---- texts ---------------------------------------------------------------------------------
// s without leading and trailing blanks and control characters (every byte up to and including
// the space; bytes above 0x7F are kept).
AnsiString Trim(const AnsiString& s);
AnsiString TrimLeft(const AnsiString& s);
AnsiString TrimRight(const AnsiString& s);

// printf-style formatting with the platform's rules (PlFormat.h); a CString argument may be passed
// straight to %s.
AnsiString FormatV(const char* pszFormat, va_list args);
namespace VclDetail {
AnsiString FormatArgs(const char* pszFormat, ...);
}
template <class... TArgs> AnsiString Format(const char* pszFormat, const TArgs&... args)
{
    return VclDetail::FormatArgs(pszFormat, PlFormatArg(args)...);
}

// The text after the first '|' of a hint, or the whole hint when it has none.
AnsiString GetLongHint(const AnsiString& sHint);
// The text before the first '|' of a hint, or the whole hint.
AnsiString GetShortHint(const AnsiString& sHint);

// ---- paths ---------------------------------------------------------------------------------
// Both '/' and '\' separate folders.
// The last component: "/g/characters/A.CHR" gives "A.CHR".
AnsiString ExtractFileName(const AnsiString& sPath);
// Everything up to and including the last separator: "/g/characters/A.CHR" gives "/g/characters/";
// a name without a separator gives "".
AnsiString ExtractFilePath(const AnsiString& sPath);
// The extension with its dot (".CHR"), "" when the last component has none.
AnsiString ExtractFileExt(const AnsiString& sPath);
// sPath with its extension replaced by sExt (which brings its own dot), or with sExt appended
// when the last component has no extension.
AnsiString ChangeFileExt(const AnsiString& sPath, const AnsiString& sExt);

// True when a file (not a folder) exists at sPath, found case-insensitively.
bool FileExists(const AnsiString& sPath);
// True when a folder exists at sPath.
bool DirectoryExists(const AnsiString& sPath);

// The process's current folder (slashes, no trailing slash).
AnsiString GetCurrentDir();
// Makes sPath the current folder; false when it does not exist.
bool SetCurrentDir(const AnsiString& sPath);

// ---- the command line ------------------------------------------------------------------------
// The number of arguments after the program's name, and argument n (0: the program's path); ""
// outside the list. Set from main through VclSetArguments (vcl/VclTestHooks.h).
int ParamCount();
AnsiString ParamStr(int n);

// ---- the program's end -----------------------------------------------------------------------
// Ends the program with exit code nCode at once (the tools' "end the program" steps and their
// entry point's return go through here). When a hook is set (vcl/VclTestHooks.h), the hook is
// called instead; a hook that returns makes this function return too.
void VclExitProgram(int nCode);
