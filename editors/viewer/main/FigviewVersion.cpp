// The program's version strings. Linux programs carry no version block: the program's own file
// answers "FileVersion" with the version the build gives it, and every other look-up answers "".
#include "TfrmFrame.h"

#ifndef FIGVIEW_FILE_VERSION
#define FIGVIEW_FILE_VERSION "1.0.0.0"
#endif

AnsiString GetFileVersionString(const AnsiString& sFile, const AnsiString& sKey)
{
    if (sKey == "FileVersion" && Application && sFile == Application->ExeName())
        return FIGVIEW_FILE_VERSION;
    return "";
}

AnsiString GetAppVersionString(const AnsiString& sKey)
{
    return GetFileVersionString(Application ? Application->ExeName() : AnsiString(), sKey);
}
