// AliasList: the application's directory aliases (CTessel::m_cAliases).
//
// Every data path is written with an alias at its start ("hd0:\dialog.tlk", "cd1:\data\x.bif")
// and resolved through Resolve before it is opened. The list owns its AliasEntry objects and
// deletes them in its destructor. It is filled before the service threads start and only read
// afterwards, so Resolve may be called from any thread without a lock.
#pragma once

#include "PlTypes.h"
#include "afx/CObList.h"
#include "afx/CString.h"

class AliasEntry;

class AliasList : public CObList {
public:
    AliasList();
    ~AliasList() override;

    // Appends a valid entry (the list then owns it). NULL gives FALSE; otherwise the result is
    // the entry's m_bValid, and an entry that was not taken stays the caller's to delete.
    BOOL AddIfValid(AliasEntry* pEntry);

    // Replaces the alias at the start of sPath by a real directory. The first entry whose name
    // begins sPath (in any letter case; names are stored lower case) and has a directory is used: its
    // directories are tried in order, a dot-relative one made absolute with the current folder,
    // and the first under which the rest of the path exists is taken, else the last one. TRUE
    // with sOut set then. A path that no alias begins is made absolute when it begins with "."
    // (not ".."), with TRUE; otherwise FALSE and sOut is left alone.
    BOOL Resolve(const CString& sPath, CString& sOut) const;

    // Reads the aliases of the ini file: [Alias] "HD0:" and then "CD1:", "CD2:", ... up to the
    // first empty value, each as "key=value" in lower case. Without an "HD0:" value the one entry
    // "path:=.\" is added instead. Called by CTessel::ReadIniFonts before the services start.
    void ReadIniAliases(const char* szIniFile);
};
