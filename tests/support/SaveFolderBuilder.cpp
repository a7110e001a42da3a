/*
 * Builds, reads back, stamps and deletes real folder trees on disk, and packs name and byte pairs
 * into an archive held in memory. Write and Read share one map form, in which a key ending in "/"
 * is a folder, so a tree of plain files and folders can be compared with what was written. Stamp
 * takes its names from Read. No state is kept between calls.
 */
#include "SaveFolderBuilder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace {

void MakeFolders(const std::string& sPath)
{
    // Starting at 1 keeps a leading "/" from giving an empty path: "/a/b" makes "/a", then "/a/b".
    // Results are ignored because parents often exist already.
    for (size_t p = 1; p <= sPath.size(); p++) {
        if (p == sPath.size() || sPath[p] == '/') {
            mkdir(sPath.substr(0, p).c_str(), 0777);
        }
    }
}

void ReadInto(const std::string& sFolder, const std::string& sPrefix, SaveFolderBuilder::Tree& tree)
{
    DIR* pDir = opendir(sFolder.c_str());
    if (pDir == nullptr) {
        return;
    }
    while (dirent* pEntry = readdir(pDir)) {
        const std::string sName(pEntry->d_name);
        if (sName == "." || sName == "..") {
            continue;
        }
        const std::string sPath = sFolder + "/" + sName;
        struct stat st;
        if (lstat(sPath.c_str(), &st) != 0) {
            continue;
        }
        if (S_ISLNK(st.st_mode)) {
            char target[4096];
            const ssize_t n = readlink(sPath.c_str(), target, sizeof(target));
            // readlink adds no terminator, so the text is cut to the n bytes it returned; a failed
            // call leaves just "-> ".
            tree[sPrefix + sName] = "-> " + std::string(target, n > 0 ? static_cast<size_t>(n) : 0);
        } else if (S_ISDIR(st.st_mode)) {
            tree[sPrefix + sName + "/"] = "";
            ReadInto(sPath, sPrefix + sName + "/", tree);
        } else {
            std::ifstream in(sPath, std::ios::binary);
            tree[sPrefix + sName] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    closedir(pDir);
}

void PutU32(std::string& s, unsigned v)
{
    for (int i = 0; i < 4; i++) {
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

} // namespace

std::string SaveFolderBuilder::MakeTempFolder(const char* szTag)
{
    const char* szTmp = getenv("TMPDIR");
    std::string sTemplate = std::string(szTmp != nullptr && *szTmp != '\0' ? szTmp : "/tmp") + "/" + szTag + "XXXXXX";
    // mkdtemp overwrites the X characters in place, so it needs a writable, terminated copy.
    std::vector<char> buffer(sTemplate.begin(), sTemplate.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    return std::string(buffer.data());
}

void SaveFolderBuilder::Remove(const std::string& sPath)
{
    struct stat st;
    // lstat looks at a link itself, so a link to a folder is unlinked below and its target's
    // contents stay.
    if (lstat(sPath.c_str(), &st) != 0) {
        return;
    }
    if (S_ISDIR(st.st_mode)) {
        // A folder whose permissions were taken away could not be listed or emptied; rmdir needs
        // it empty.
        chmod(sPath.c_str(), 0777);
        if (DIR* pDir = opendir(sPath.c_str())) {
            while (dirent* pEntry = readdir(pDir)) {
                const std::string sName(pEntry->d_name);
                if (sName != "." && sName != "..") {
                    Remove(sPath + "/" + sName);
                }
            }
            closedir(pDir);
        }
        rmdir(sPath.c_str());
    } else {
        unlink(sPath.c_str());
    }
}

void SaveFolderBuilder::Write(const std::string& sFolder, const Tree& tree)
{
    MakeFolders(sFolder);
    for (const auto& entry : tree) {
        const std::string sPath = sFolder + "/" + entry.first;
        if (!entry.first.empty() && entry.first.back() == '/') {
            MakeFolders(sPath.substr(0, sPath.size() - 1));
            continue;
        }
        // ofstream creates no folders, so "sub/x" needs "sub" made first, even when the tree has
        // no "sub/" entry.
        MakeFolders(sPath.substr(0, sPath.rfind('/')));
        std::ofstream out(sPath, std::ios::binary | std::ios::trunc);
        out << entry.second;
    }
}

SaveFolderBuilder::Tree SaveFolderBuilder::Read(const std::string& sFolder)
{
    Tree tree;
    ReadInto(sFolder, "", tree);
    return tree;
}

void SaveFolderBuilder::Link(const std::string& sTarget, const std::string& sPath)
{
    if (symlink(sTarget.c_str(), sPath.c_str()) != 0) {
        throw std::runtime_error("symlink failed: " + sPath);
    }
}

std::map<std::string, std::pair<long long, long long>> SaveFolderBuilder::Stamp(const std::string& sFolder)
{
    std::map<std::string, std::pair<long long, long long>> stamps;
    for (const auto& entry : Read(sFolder)) {
        struct stat st;
        std::string sPath = sFolder + "/" + entry.first;
        // Only the path loses the slash; the key in the result keeps it, as in Read.
        if (!sPath.empty() && sPath.back() == '/') {
            sPath.pop_back();
        }
        if (lstat(sPath.c_str(), &st) == 0) {
            // Whole nanoseconds in one number: 2 s and 5 ns give 2000000005.
            stamps[entry.first] = { static_cast<long long>(st.st_size),
                static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec };
        }
    }
    return stamps;
}

std::string SaveFolderBuilder::Archive(const std::vector<std::pair<std::string, std::string>>& aEntries)
{
    std::string s = "SAV V1.0";
    for (const auto& entry : aEntries) {
        // The stored length counts the terminator, so "A.ARE" is written as 6, low byte first: 06
        // 00 00 00.
        PutU32(s, static_cast<unsigned>(entry.first.size() + 1));
        s += entry.first;
        s += '\0';
        uLongf nCompressed = compressBound(static_cast<uLong>(entry.second.size()));
        std::vector<Bytef> aCompressed(nCompressed);
        // nCompressed goes in as the buffer's capacity and comes out as the bytes used, so the
        // sizes can be written only after this call.
        compress2(aCompressed.data(), &nCompressed, reinterpret_cast<const Bytef*>(entry.second.data()),
            static_cast<uLong>(entry.second.size()), 1);
        PutU32(s, static_cast<unsigned>(entry.second.size()));
        PutU32(s, static_cast<unsigned>(nCompressed));
        s.append(reinterpret_cast<const char*>(aCompressed.data()), nCompressed);
    }
    return s;
}
