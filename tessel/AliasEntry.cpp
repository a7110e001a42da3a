// One directory alias, parsed from "name:=dir1;dir2;...".
#include "AliasEntry.h"

AliasEntry::AliasEntry(const CString& sDefinition)
    : m_bValid(FALSE)
    , m_lPaths(10)
{
    const int nSplit = sDefinition.Find(":=");
    if (nSplit <= 0) {
        return;
    }
    // The name with its colon, then a backslash: "hd0:\".
    m_sName = sDefinition.Left(nSplit + 1) + "\\";
    const int nFirstDir = nSplit + 2;
    if (m_sName.GetLength() <= 2 || sDefinition.GetLength() <= nFirstDir) {
        return;
    }
    m_bValid = TRUE;

    // Directories separated by ';', each given a closing backslash. An empty entry at the very
    // end (a trailing ';') adds nothing.
    const int nLength = sDefinition.GetLength();
    int nStart = nFirstDir;
    while (nStart < nLength) {
        int nEnd = sDefinition.Find(';', nStart);
        if (nEnd < 0) {
            nEnd = nLength;
        }
        CString sDir = sDefinition.Mid(nStart, nEnd - nStart);
        if (sDir.IsEmpty() || sDir[sDir.GetLength() - 1] != '\\') {
            sDir += '\\';
        }
        m_lPaths.AddTail(sDir);
        nStart = nEnd + 1;
    }
}

AliasEntry::~AliasEntry() = default;
