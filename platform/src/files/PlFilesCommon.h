// Helpers shared by the sources of the files area (not part of the public interface).
#pragma once

#include <sys/stat.h>
#include <time.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "PlTypes.h"
#include "win32/Errors.h"

// The error code that stands for a failed POSIX file call's errno, as the file functions report
// it (ENOENT: ERROR_FILE_NOT_FOUND, ENOTDIR: ERROR_PATH_NOT_FOUND, EISDIR: ERROR_ACCESS_DENIED ...).
DWORD PlFileErrorFromErrno(int nErrno);

// The folder part of a host path (everything before the last slash; "/" for a file in the root).
std::string PlHostFolderOf(const std::string& sHostPath);

// One folder's names as the file layer keeps them (the path resolver's listings, which the
// wildcard search reads too): sorted by ASCII-folded name and then by bytes, "." and ".." left
// out, together with what the folder looked like when it was read. A listing is never changed
// once made; a newer one replaces it.
struct CPlFolderListing {
    std::vector<std::pair<std::string, std::string>> m_entries; // (folded name, name on disk)
    dev_t m_dev = 0;
    ino_t m_ino = 0;
    nlink_t m_nLinks = 0;
    off_t m_nSize = 0;
    struct timespec m_mtime { };
    struct timespec m_ctime { };
    // The folder had not changed within the file system's clock resolution before it was read:
    // any later change moves its change time, so an unchanged stat proves the names current.
    BOOL m_bSettled = FALSE;
};
using CPlFolderListingPtr = std::shared_ptr<const CPlFolderListing>;

// The listing of the folder that the engine path szFolder names (resolved as the path resolver
// does), as the folder is now: the kept listing when one stat shows the folder unchanged since
// it was read, else a new reading, which is kept. sHostFolder receives the folder's host path.
// FALSE with *pdwError: ERROR_PATH_NOT_FOUND for a folder that is missing or is not a folder,
// otherwise the error of the translation or of reading the folder.
BOOL PlListFolder(LPCSTR szFolder, std::string& sHostFolder, CPlFolderListingPtr& pListing, DWORD* pdwError);

// Looks the name sName up in the kept listing of the host folder sHostFolder when that listing can
// answer for the folder as it is now (it was settled when read, and one stat shows the folder
// unchanged). 1: there, sReal is the name on disk (the exact spelling, else the first in byte
// order); 0: not there in any case; -1: no such listing, or the folder changed (ask the resolver).
int PlFindInKeptFolder(const std::string& sHostFolder, const std::string& sName, std::string& sReal);

// TRUE when a folder whose change time was tChanged, read when the file system's (coarse) clock
// showed tNow, cannot change again without its change time moving. File systems stamp changes
// with a clock that advances in steps (a scheduler tick, 10 ms, a second, two seconds): a change
// in the same step as the reading would leave the stamp as it was. Times with a fraction of a
// second are trusted 10 ms after the change, whole-second times two seconds after it.
BOOL PlFolderTimeSettled(const struct timespec& tChanged, const struct timespec& tNow);

// For tests: while set, every folder listing read counts as settled, as if the folder had last
// changed long before. Only changes that move a folder's identity, link count or size (a new
// subfolder, a folder put in place of another) are then sure to be noticed: a test uses no others.
void PlHookFolderListingsSettled(BOOL bSettled);
