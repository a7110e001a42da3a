// AliasEntry: one directory alias, such as "hd0:\" standing for the installation folder.
//
// Built from a definition "name:=dir1;dir2;...". The name is kept in the form "hd0:\" (the name
// with its colon, followed by a backslash); each directory is kept with a closing backslash, in
// the order given. A definition without ":=", with an empty name or with nothing after ":=" is
// invalid (m_bValid FALSE). Entries are built while the application starts, before the service
// threads run, and only read afterwards.
#pragma once

#include "PlTypes.h"
#include "afx/CObject.h"
#include "afx/CString.h"
#include "afx/CStringList.h"

class AliasEntry : public CObject {
public:
    explicit AliasEntry(const CString& sDefinition);
    ~AliasEntry() override;

    BOOL m_bValid; // the definition parsed
    CString m_sName; // "name:\" exactly as given before ":=" (callers pass it in lower case)
    CStringList m_lPaths; // the directories, in order, each ending with a backslash
};
