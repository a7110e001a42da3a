// CSaveFolder: one save folder of a save root, replaced in one step so that neither a crash nor a
// full disk loses the previous save, and deleted without ever following a link.
//
// Layout on disk, for root R and save name F:
//   R/F            the save folder;
//   R/.F.new       the next save while it is written (every file created exclusively, written
//                  whole and flushed, then the folder flushed);
//   R/.F.old       the previous save while the two change places on a file system that cannot
//                  exchange two folders in one call.
// Commit fills .F.new from the staging folder, moves F's subfolders into it, exchanges it with F
// (or renames F to .F.old and .F.new to F), flushes R, then deletes the old files and folder. A
// failure before the exchange removes .F.new and leaves F untouched. RecoverRoot, run when the
// game object is built, finishes or undoes what a crash left: F missing with .F.new and .F.old:
// .F.new (complete by then) becomes F; F missing with only .F.old: it becomes F again; any other
// .F.new or .F.old is removed after its subfolders move into F.
//
// Names: a save name is one plain component (IsPlainName); folders are opened with O_NOFOLLOW and
// every change goes through folder descriptors (openat, unlinkat, renameat), so a link in place of
// a save folder or of one of its files is never followed.
//
// Roots are engine paths (".\save\", "hd0:\save\"): the alias is resolved and a relative path is
// taken from the folder the resource manager started in, as the resource manager's own folder
// utilities do. Runs on the game-loop thread (and on the main thread at construction).
#pragma once

#include <string>

#include "PlTypes.h"
#include "afx/CString.h"

class CSaveFolder {
public:
    CSaveFolder(const CString& sRoot, const CString& sName);

    // Replaces the save folder by the files (not subfolders) of the staging folder sSource (an
    // engine path), creating the root when it is missing. FALSE when the name is not plain, the
    // save folder is a link or not a folder, or a copy, flush or rename before the exchange
    // fails: the previous save is then untouched and no .new folder is left.
    BOOL Commit(const CString& sSource);

    // Deletes every file of the save folder and removes it. FALSE when the name is not plain, the
    // folder is missing, a link or not a folder, a file cannot be deleted, a subfolder whose name
    // does not begin with a dot remains (the folder is kept), or the removal fails.
    BOOL Delete();

    // Finishes or undoes the commits a crash interrupted in one root (see the header comment).
    // Names that are not plain are left alone; a missing root is nothing to do.
    static void RecoverRoot(const CString& sRoot);

    // A save name that is one plain path component: not empty, no '\', '/' or ':', no control
    // byte, not "." or "..", not beginning with ".".
    static BOOL IsPlainName(const CString& sName);

    // The host path of an engine folder path (alias resolved, relative paths from the resource
    // manager's start folder, components found without regard to case where they exist). FALSE
    // when it cannot be translated.
    static BOOL HostPath(const CString& sEngine, std::string& sHost);

    // The real name of the save folder in its root (the existing spelling when one differs only
    // in case), and whether it exists.
    CString GetRealName(BOOL* pbExists = nullptr) const;

private:
    CString m_sRoot;
    CString m_sName;
};
