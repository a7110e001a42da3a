// SaveFolderBuilder: folders of files for the save tests, made and read back with the host's calls.
//
// A tree is a map from a path relative to its folder ("TAVREL.GAM", "sub/x") to the file's bytes;
// folders are the paths ending in "/" (bytes empty) and links "name -> target" entries in Links.
//     SaveFolderBuilder::Write(root + "/save/000000001-Quick-Save", { { "TAVREL.GAM", "GAMEV2.0" } });
//     EXPECT_EQ(SaveFolderBuilder::Read(root + "/save"), expected);
// The save archive builder writes "SAV V1.0" archives with any entry names (hostile ones too).
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "PlTypes.h"

class SaveFolderBuilder {
public:
    using Tree = std::map<std::string, std::string>;

    // A fresh private folder under the temporary folder; Remove deletes it with everything below.
    static std::string MakeTempFolder(const char* szTag);
    static void Remove(const std::string& sPath);

    // Makes the folder (and its parents) and writes every entry of the tree into it.
    static void Write(const std::string& sFolder, const Tree& tree);
    // Every entry below the folder, links shown as "-> target" (never followed); empty when it
    // does not exist.
    static Tree Read(const std::string& sFolder);
    // A symbolic link sPath naming sTarget.
    static void Link(const std::string& sTarget, const std::string& sPath);
    // The names (size and modification time) of every entry below a folder, to show nothing changed.
    static std::map<std::string, std::pair<long long, long long>> Stamp(const std::string& sFolder);

    // A "SAV V1.0" archive of the given (name, bytes) entries, names written as given.
    static std::string Archive(const std::vector<std::pair<std::string, std::string>>& aEntries);
};
