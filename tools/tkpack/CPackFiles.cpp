/*
 * Checks names and paths, and reads, writes and looks up files on disk for the pack tool. The
 * functions keep no state between calls, so they can be called in any order. Failure is a FALSE
 * return, and the two functions that transfer file contents also fill sError with a message naming
 * the path. The two name checks share one ASCII character test, which does not depend on the
 * locale.
 */
#include "CPackFiles.h"

#include "CResTypeTable.h"

#include <cstdio>
#include <filesystem>
#include <strings.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

BOOL IsNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

} // namespace

BOOL CPackFiles::IsSafeRelativePath(const std::string& sPath)
{
    if (sPath.empty() || sPath.size() > 1024) {
        return FALSE;
    }
    size_t nStart = 0;
    // The <= lets the loop run once more after a trailing slash: "a/" yields "a" and then an empty
    // part, which is refused. A leading or doubled slash fails the same way, as does a part that
    // is "." or "..".
    while (nStart <= sPath.size()) {
        size_t nEnd = sPath.find('/', nStart);
        if (nEnd == std::string::npos) {
            nEnd = sPath.size();
        }
        std::string sPart = sPath.substr(nStart, nEnd - nStart);
        if (sPart.empty() || sPart == "." || sPart == "..") {
            return FALSE;
        }
        for (char c : sPart) {
            if (!IsNameChar(c) && c != '.') {
                return FALSE;
            }
        }
        nStart = nEnd + 1;
    }
    return TRUE;
}

BOOL CPackFiles::ParseResourceFileName(const std::string& sName, std::string& sResName, WORD& nType)
{
    size_t nDot = sName.find('.');
    // One dot only, with 1 to 8 characters before it: "sword01.bam" has its dot at index 7 and
    // gives SWORD01, while "a.b.bam" is refused. The outputs are written only once every check has
    // passed.
    if (nDot == std::string::npos || nDot == 0 || nDot > 8
        || sName.find('.', nDot + 1) != std::string::npos) {
        return FALSE;
    }
    for (size_t i = 0; i < nDot; i++) {
        if (!IsNameChar(sName[i])) {
            return FALSE;
        }
    }
    WORD n = CResTypeTable::ExtensionToType(sName.c_str() + nDot + 1);
    if (n == 0) {
        return FALSE;
    }
    sResName = sName.substr(0, nDot);
    for (char& c : sResName) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 0x20);
        }
    }
    nType = n;
    return TRUE;
}

std::string CPackFiles::BaseName(const std::string& sPath)
{
    size_t n = sPath.rfind('/');
    return n == std::string::npos ? sPath : sPath.substr(n + 1);
}

BOOL CPackFiles::ReadFile(const std::string& sPath, std::vector<BYTE>& aData, std::string& sError)
{
    FILE* pFile = fopen(sPath.c_str(), "rb");
    if (pFile == nullptr) {
        sError = "cannot open " + sPath;
        return FALSE;
    }
    struct stat st;
    // The size limit is checked before the buffer is allocated, so an oversized file costs no
    // memory.
    if (fstat(fileno(pFile), &st) != 0 || !S_ISREG(st.st_mode)
        || st.st_size > static_cast<off_t>(MAX_FILE_SIZE)) {
        fclose(pFile);
        sError = sPath + " is not a regular file of at most 256 MiB";
        return FALSE;
    }
    aData.resize(static_cast<size_t>(st.st_size));
    size_t nRead = aData.empty() ? 0 : fread(aData.data(), 1, aData.size(), pFile);
    // One read past the expected size must hit the end; a file that grew after fstat is refused,
    // as a short read is.
    int nGetc = fgetc(pFile);
    fclose(pFile);
    if (nRead != aData.size() || nGetc != EOF) {
        sError = "cannot read " + sPath + " whole";
        return FALSE;
    }
    return TRUE;
}

BOOL CPackFiles::WriteFileAtomic(
    const std::string& sPath, const BYTE* pData, size_t nSize, std::string& sError)
{
    std::error_code ec;
    fs::path p(sPath);
    if (p.has_parent_path()) {
        fs::create_directories(p.parent_path(), ec);
        if (ec) {
            sError = "cannot create the folder of " + sPath + ": " + ec.message();
            return FALSE;
        }
    }
    // The temporary file sits beside the target, so rename stays within one file system and
    // replaces the old file in one step. Until then the old contents remain in place.
    std::string sTemp = sPath + ".tmp";
    FILE* pFile = fopen(sTemp.c_str(), "wb");
    if (pFile == nullptr) {
        sError = "cannot create " + sTemp;
        return FALSE;
    }
    BOOL bOk = nSize == 0 || fwrite(pData, 1, nSize, pFile) == nSize;
    // The call stands left of && so that it runs even after a failed write; otherwise fclose could
    // be skipped and the handle leaked.
    bOk = (fflush(pFile) == 0) && bOk;
    bOk = (fclose(pFile) == 0) && bOk;
    if (!bOk || rename(sTemp.c_str(), sPath.c_str()) != 0) {
        remove(sTemp.c_str());
        sError = "cannot write " + sPath;
        return FALSE;
    }
    return TRUE;
}

BOOL CPackFiles::FindNoCase(const std::string& sRoot, const std::string& sRelative, std::string& sFound)
{
    fs::path cur(sRoot);
    size_t nStart = 0;
    while (nStart <= sRelative.size()) {
        size_t nEnd = sRelative.find('/', nStart);
        if (nEnd == std::string::npos) {
            nEnd = sRelative.size();
        }
        std::string sPart = sRelative.substr(nStart, nEnd - nStart);
        nStart = nEnd + 1;
        if (sPart.empty() || sPart == "." || sPart == "..") {
            return FALSE;
        }
        std::error_code ec;
        // An exact match wins over one that differs in case, and needs no listing of the folder.
        if (fs::exists(cur / sPart, ec)) {
            cur /= sPart;
            continue;
        }
        // The first match in name order, so that the answer does not depend on the listing.
        std::string sBest;
        for (fs::directory_iterator it(cur, ec), end; !ec && it != end; it.increment(ec)) {
            std::string sName = it->path().filename().string();
            // Names compare by byte, so capitals come first: for "data", with "Data" and "DATA"
            // present, "DATA" is taken.
            if (strcasecmp(sName.c_str(), sPart.c_str()) == 0 && (sBest.empty() || sName < sBest)) {
                sBest = sName;
            }
        }
        // A folder that cannot be listed also ends here, since the error code stops the loop.
        // sFound is then left unchanged.
        if (sBest.empty()) {
            return FALSE;
        }
        cur /= sBest;
    }
    sFound = cur.string();
    return TRUE;
}
