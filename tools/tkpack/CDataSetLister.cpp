/*
 * Reads a data set back from disk and turns it into a text report. CDataSetLister::List drives the
 * work: ParseKey splits the key file into archives and resources, then FindArchive and LoadBiff
 * open one archive at a time, and the resource locators are resolved against that archive's
 * tables. The override folder comes after the archives because its 2DA tables replace packed ones
 * of the same name in a shared map, which is summarised last. A missing or damaged part clears
 * bAllGood and the walk goes on, while a key file that cannot be read or parsed ends it at once.
 */
#include "CDataSetLister.h"

#include "CDataSetBuilder.h"
#include "CPackFiles.h"
#include "CResTypeTable.h"
#include "stream/ByteOrder.h"
#include "stream/CReadStream.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <strings.h>
#include <vector>
#include <zlib.h>

namespace fs = std::filesystem;

namespace {

// One archive entry of the key file. Its position in the vector is its identity, because the top
// 12 bits of a resource locator are an index into this order, so the entries must not be sorted or
// filtered.
struct SKeyArchive {
    DWORD nLength;
    // Bit 0 stands for hd0 and bits 1 to 8 for cd0 to cd7. LocationText and FindArchive both
    // decode it and have to stay in step.
    WORD wLocation;
    std::string sName;
};

struct SKeyRes {
    std::string sName;
    WORD nType;
    // Three numbers in one: bits 20 to 31 are the archive, bits 14 to 19 the tile set, bits 0 to
    // 13 the file. 0x00204003 is archive 2, tile set 1, file 3. Tile set 0 marks an ordinary file.
    DWORD nLocator;
};

// An entry as read from the table. LoadBiff does not compare offset and size with the archive, so
// a user has to call IsRangeInside first, as List does.
struct SBiffFile {
    DWORD nOffset;
    DWORD nSize;
    WORD nType;
};

struct SBiffTileSet {
    DWORD nOffset;
    DWORD nTiles;
    DWORD nTileSize;
};

// An opened archive. aPlain owns the bytes after inflating, and the offsets in both tables count
// from its start even when the file on disk was compressed.
struct SBiff {
    std::vector<BYTE> aPlain;
    std::vector<SBiffFile> aFiles;
    std::vector<SBiffTileSet> aTileSets;
    std::string sForm; // how the file was stored, for the listing
};

// Declared apart from its definition because GCC takes this attribute on a declaration but not
// after the head of a definition. It lets the compiler check arguments against the format string,
// so a std::string has to be passed through c_str().
std::string Format(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));

std::string Format(const char* pszFormat, ...)
{
    // The result holds at most 511 characters; vsnprintf cuts the rest and still writes the
    // terminator. Text of open length, such as the column names of a table, is better joined with
    // + outside this function.
    char sz[512];
    va_list args;
    va_start(args, pszFormat);
    vsnprintf(sz, sizeof(sz), pszFormat, args);
    va_end(args);
    return sz;
}

// A raw 8-byte name field as text: up to the first zero byte; other non-printing bytes as "?".
std::string NameOf(const BYTE* p)
{
    std::string s;
    // A name that fills all eight bytes has no terminator, so the count has to end the loop too.
    for (int i = 0; i < 8 && p[i] != 0; i++) {
        s += (p[i] >= 0x20 && p[i] < 0x7F) ? static_cast<char>(p[i]) : '?';
    }
    return s;
}

std::string TypeName(WORD nType)
{
    const char* psz = CResTypeTable::TypeToExtension(nType);
    return psz != nullptr ? psz : Format("type%u", nType);
}

// Puts text in quotes with escapes, so that one string cannot break the line layout of the
// listing. nMax counts characters of the source, not of the escaped result, and a cut string ends
// in "... after the closing quote.
std::string Quote(const std::string& s, size_t nMax)
{
    std::string r = "\"";
    for (size_t i = 0; i < s.size() && i < nMax; i++) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '"' || c == '\\') {
            r += '\\';
            r += static_cast<char>(c);
        } else if (c == '\n') {
            r += "\\n";
        } else if (c < 0x20 || c >= 0x7F) {
            r += Format("\\x%02X", c);
        } else {
            r += static_cast<char>(c);
        }
    }
    r += s.size() > nMax ? "\"..." : "\"";
    return r;
}

// Fills both vectors by appending in file order. On FALSE they may already hold the entries read
// before the error, so the caller should drop them.
BOOL ParseKey(const std::vector<BYTE>& aKey, std::vector<SKeyArchive>& aArchives, std::vector<SKeyRes>& aRes,
    std::string& sError)
{
    CReadStream s(aKey.data(), static_cast<DWORD>(aKey.size()));
    BYTE aSignature[8];
    s.ReadBytes(aSignature, 8);
    DWORD nArchives = s.ReadUint32LE();
    DWORD nResources = s.ReadUint32LE();
    DWORD nArchiveOffset = s.ReadUint32LE();
    DWORD nResourceOffset = s.ReadUint32LE();
    if (s.Failed() || memcmp(aSignature, "KEY V1  ", 8) != 0) {
        sError = "not a key file (\"KEY \", \"V1  \")";
        return FALSE;
    }
    if (nArchives == 0 && nResources == 0) {
        sError = "key file with no archives and no resources";
        return FALSE;
    }
    // The archive entries and their names form one block from the archive-entry offset up to
    // the resource-entry offset.
    CReadStream block;
    DWORD nEntryBytes = 0;
    // The order matters: the first test keeps the subtraction in the second from wrapping below
    // zero. Entries take 12 bytes each (4 + 4 + 2 + 2), and the last test makes sure that the loop
    // below stays inside the block.
    if (nResourceOffset < nArchiveOffset
        || !s.SubStream(nArchiveOffset, nResourceOffset - nArchiveOffset, block)
        || !CheckedMul(nArchives, 12, nEntryBytes) || nEntryBytes > block.Size()) {
        sError = "key file: the archive entries do not fit between their offset and the resource entries";
        return FALSE;
    }
    for (DWORD i = 0; i < nArchives; i++) {
        SKeyArchive a;
        a.nLength = block.ReadUint32LE();
        DWORD nNameOffset = block.ReadUint32LE();
        block.ReadUint16LE(); // name length: the name is read up to its terminator
        a.wLocation = block.ReadUint16LE();
        // Name offsets count from the start of the file, while block starts at nArchiveOffset.
        // With the entries at 24, a name offset of 36 is byte 12 of the block, right behind a
        // single entry.
        if (nNameOffset < nArchiveOffset || nNameOffset - nArchiveOffset >= block.Size()) {
            sError = Format("key file: the name of archive %u lies outside the archive block", i);
            return FALSE;
        }
        const BYTE* pName = block.Data() + (nNameOffset - nArchiveOffset);
        const BYTE* pEnd = block.Data() + block.Size();
        // The search ends at the block's end, so an unterminated name is an error and does not run
        // on into the resource entries.
        const BYTE* pZero = std::find(pName, pEnd, 0);
        if (pZero == pEnd) {
            sError = Format("key file: the name of archive %u has no terminator inside the archive block", i);
            return FALSE;
        }
        a.sName.assign(reinterpret_cast<const char*>(pName), pZero - pName);
        aArchives.push_back(a);
    }
    CReadStream entries;
    DWORD nResourceBytes = 0;
    // A resource entry takes 14 bytes: 8 of name, 2 of type, 4 of locator. The product is checked
    // for overflow, as a wrapped small value would pass the range test while the loop still ran
    // nResources times.
    if (!CheckedMul(nResources, 14, nResourceBytes)
        || !s.SubStream(nResourceOffset, nResourceBytes, entries)) {
        sError = "key file: the resource entries run past the end of the file";
        return FALSE;
    }
    for (DWORD i = 0; i < nResources; i++) {
        BYTE aName[8];
        entries.ReadResRef(aName);
        SKeyRes r;
        r.sName = NameOf(aName);
        r.nType = entries.ReadUint16LE();
        r.nLocator = entries.ReadUint32LE();
        aRes.push_back(r);
    }
    return TRUE;
}

// Unpacks a file made of a 12-byte header (signature and total size) and a run of blocks, each
// with its unpacked size, packed size and zlib data. The caller has already matched the signature,
// which is why it is skipped here.
BOOL Inflate(
    const std::vector<BYTE>& aFile, std::vector<BYTE>& aPlain, std::string& sForm, std::string& sError)
{
    CReadStream s(aFile.data(), static_cast<DWORD>(aFile.size()));
    s.Skip(8);
    DWORD nTotal = s.ReadUint32LE();
    // The limit has to be tested before the buffer is allocated, because the size comes straight
    // from the file.
    if (s.Failed() || nTotal > CPackFiles::MAX_FILE_SIZE) {
        sError = "compressed archive header damaged or too large";
        return FALSE;
    }
    aPlain.assign(nTotal, 0);
    DWORD nDone = 0;
    DWORD nBlocks = 0;
    while (s.Remaining() > 0) {
        DWORD nUnpacked = s.ReadUint32LE();
        DWORD nPacked = s.ReadUint32LE();
        const BYTE* pPacked = s.ReadSpan(nPacked);
        // nDone never exceeds nTotal, so the difference cannot wrap. With 100 bytes in total and
        // 60 done, a block of 41 is refused before zlib could write past aPlain.
        if (pPacked == nullptr || nUnpacked > nTotal - nDone) {
            sError = Format("compressed archive: block %u runs past the file or the archive size", nBlocks);
            return FALSE;
        }
        // Goes in as the room available and comes back as the bytes written. zlib also returns
        // Z_OK for a block that yields fewer bytes, hence the second comparison below.
        uLongf nOut = nUnpacked;
        int nResult = uncompress(aPlain.data() + nDone, &nOut, pPacked, nPacked);
        if (nResult != Z_OK || nOut != nUnpacked) {
            sError = Format("compressed archive: block %u does not inflate to its size", nBlocks);
            return FALSE;
        }
        nDone += nUnpacked;
        nBlocks++;
    }
    // The loop ends with the input, so blocks that are well formed but too few show up only here.
    if (nDone != nTotal) {
        sError = Format("compressed archive: blocks hold %u bytes, header says %u", nDone, nTotal);
        return FALSE;
    }
    sForm = Format("BIFCV1.0, %u bytes in %u blocks, inflated to %u bytes", static_cast<DWORD>(aFile.size()),
        nBlocks, nTotal);
    return TRUE;
}

// Brings both storage forms to the same plain bytes first, then reads the entry tables from those,
// so the code after the branch need not know how the archive was stored.
BOOL LoadBiff(const std::string& sPath, SBiff& biff, std::string& sError)
{
    std::vector<BYTE> aFile;
    if (!CPackFiles::ReadFile(sPath, aFile, sError)) {
        return FALSE;
    }
    if (aFile.size() >= 8 && memcmp(aFile.data(), "BIFCV1.0", 8) == 0) {
        if (!Inflate(aFile, biff.aPlain, biff.sForm, sError)) {
            return FALSE;
        }
    } else {
        biff.aPlain = std::move(aFile);
        biff.sForm = Format("BIFF, %u bytes", static_cast<DWORD>(biff.aPlain.size()));
    }
    CReadStream s(biff.aPlain.data(), static_cast<DWORD>(biff.aPlain.size()));
    BYTE aSignature[8];
    s.ReadBytes(aSignature, 8);
    DWORD nFiles = s.ReadUint32LE();
    DWORD nTileSets = s.ReadUint32LE();
    DWORD nOffset = s.ReadUint32LE();
    if (s.Failed() || memcmp(aSignature, "BIFFV1  ", 8) != 0) {
        sError = "not an archive (\"BIFF\", \"V1  \")";
        return FALSE;
    }
    DWORD nFileBytes = 0;
    DWORD nTileBytes = 0;
    DWORD nTables = 0;
    CReadStream tables;
    // The file table and the tile set table lie back to back at nOffset. Three files and two tile
    // sets need 3 * 16 + 2 * 20 = 88 bytes, and each step of that sum is checked for overflow.
    if (!CheckedMul(nFiles, 16, nFileBytes) || !CheckedMul(nTileSets, 20, nTileBytes)
        || !CheckedAdd(nFileBytes, nTileBytes, nTables) || !s.SubStream(nOffset, nTables, tables)) {
        sError = "archive: the entry tables run past the end of the file";
        return FALSE;
    }
    for (DWORD i = 0; i < nFiles; i++) {
        // The leading four bytes of an entry are passed over: List finds an entry by its position
        // in the table, not by a number stored in it.
        tables.Skip(4);
        SBiffFile f;
        f.nOffset = tables.ReadUint32LE();
        f.nSize = tables.ReadUint32LE();
        f.nType = tables.ReadUint16LE();
        tables.Skip(2);
        biff.aFiles.push_back(f);
    }
    for (DWORD i = 0; i < nTileSets; i++) {
        tables.Skip(4);
        SBiffTileSet t;
        t.nOffset = tables.ReadUint32LE();
        t.nTiles = tables.ReadUint32LE();
        t.nTileSize = tables.ReadUint32LE();
        tables.Skip(4);
        biff.aTileSets.push_back(t);
    }
    biff.sForm += Format(" -> %u files, %u tile sets", nFiles, nTileSets);
    return TRUE;
}

// Summary of a 2DA text: its size in columns and rows, the default value and the column names,
// counted as the game's table loader counts them.
std::string Summarise2DA(const BYTE* p, DWORD n)
{
    std::string s(reinterpret_cast<const char*>(p), n);
    // The column split below looks for spaces, so tabs have to become spaces first.
    std::replace(s.begin(), s.end(), '\t', ' ');
    std::vector<std::string> aLines;
    size_t nStart = 0;
    // A line feed at the very end adds no empty last line, because nStart then equals the size.
    // Blank lines in the middle do count.
    while (nStart < s.size()) {
        size_t nEnd = s.find('\n', nStart);
        if (nEnd == std::string::npos) {
            aLines.push_back(s.substr(nStart));
            break;
        }
        aLines.push_back(s.substr(nStart, nEnd - nStart));
        nStart = nEnd + 1;
    }
    auto trim = [](std::string t) {
        const char* pszBlank = " \t\r\n\v\f";
        size_t a = t.find_first_not_of(pszBlank);
        if (a == std::string::npos) {
            return std::string();
        }
        return t.substr(a, t.find_last_not_of(pszBlank) - a + 1);
    };
    std::string sDefault = aLines.size() > 1 ? trim(aLines[1]) : "";
    std::vector<std::string> aColumns;
    if (aLines.size() > 2) {
        std::string t = trim(aLines[2]);
        // Trimming the rest after each name makes a run of spaces act as one separator. It also
        // ensures that t starts with a name, so no empty column is added and the loop gets shorter
        // each time.
        while (!t.empty()) {
            size_t nSpace = t.find(' ');
            aColumns.push_back(t.substr(0, nSpace));
            t = nSpace == std::string::npos ? "" : trim(t.substr(nSpace));
        }
    }
    // The first three lines are the signature, the default and the column names; what follows
    // counts as rows. A text of four lines whose third is "A B" gives 2 columns x 1 row.
    size_t nRows = aLines.size() > 3 ? aLines.size() - 3 : 0;
    std::string sColumns;
    for (const std::string& c : aColumns) {
        sColumns += " " + c;
    }
    return Format("%u columns x %u rows, default %s, columns:", static_cast<DWORD>(aColumns.size()),
               static_cast<DWORD>(nRows), Quote(sDefault, 20).c_str())
        + sColumns;
}

// Joins the names of the set bits with plus signs: 0x005 has bits 0 and 2 and becomes "hd0+cd1".
std::string LocationText(WORD w)
{
    std::string s;
    if (w & 0x001) {
        s += "hd0";
    }
    for (int n = 0; n < 8; n++) {
        if (w & (0x002 << n)) {
            s += (s.empty() ? "" : "+") + Format("cd%d", n);
        }
    }
    return s.empty() ? "nowhere" : s;
}

// Where the archive of a key entry lies under the data set folder: on the hard disk when its hd0
// bit is set, else on the lowest disc whose bit is set (disc N in the folder cdN).
BOOL FindArchive(const std::string& sDir, const SKeyArchive& a, std::string& sPath)
{
    std::string sRelative = a.sName;
    std::replace(sRelative.begin(), sRelative.end(), '\\', '/');
    // Without this an archive name with a leading backslash would no longer be relative to the
    // data set folder.
    if (!sRelative.empty() && sRelative[0] == '/') {
        sRelative.erase(0, 1);
    }
    if (a.wLocation & 0x001) {
        return CPackFiles::FindNoCase(sDir, sRelative, sPath);
    }
    // The first set bit decides, even if the search there fails. For 0x00C, cd1 is searched and
    // cd2 is not tried.
    for (int n = 0; n < 8; n++) {
        if (a.wLocation & (0x002 << n)) {
            return CPackFiles::FindNoCase(sDir, Format("cd%d/", n) + sRelative, sPath);
        }
    }
    return FALSE;
}

} // namespace

BOOL CDataSetLister::List(const std::string& sDir, std::string& sOut, std::string& sError)
{
    std::string sKeyPath;
    std::vector<BYTE> aKey;
    if (!CPackFiles::FindNoCase(sDir, CDataSetBuilder::KEY_FILE_NAME, sKeyPath)
        || !CPackFiles::ReadFile(sKeyPath, aKey, sError)) {
        sError = std::string("no key file ") + CDataSetBuilder::KEY_FILE_NAME + " in " + sDir;
        return FALSE;
    }
    std::vector<SKeyArchive> aArchives;
    std::vector<SKeyRes> aRes;
    if (!ParseKey(aKey, aArchives, aRes, sError)) {
        return FALSE;
    }
    BOOL bAllGood = TRUE;
    sOut += "Data set in " + sDir + "\n";
    sOut += Format("Key file %s: %u archives, %u resources\n", CDataSetBuilder::KEY_FILE_NAME,
        static_cast<DWORD>(aArchives.size()), static_cast<DWORD>(aRes.size()));

    // name.ext -> where it is and its bytes, for the 2DA summary; override entries replace.
    std::map<std::string, std::pair<std::string, std::vector<BYTE>>> map2DA;
    // Name and type of a packed resource -> its archive, for the "replaces" note in the override
    // part. If two archives hold the same resource, the later one stays here.
    std::map<std::pair<std::string, WORD>, std::string> mapPacked;

    for (DWORD nArchive = 0; nArchive < aArchives.size(); nArchive++) {
        const SKeyArchive& a = aArchives[nArchive];
        sOut += Format("Archive %u: %s (%s, length %u)", nArchive, a.sName.c_str(),
            LocationText(a.wLocation).c_str(), a.nLength);
        std::string sPath;
        SBiff biff;
        std::string sWhy;
        if (!FindArchive(sDir, a, sPath)) {
            sOut += " MISSING\n";
            bAllGood = FALSE;
            continue;
        }
        sOut += " at " + fs::relative(sPath, sDir).string() + "\n";
        if (!LoadBiff(sPath, biff, sWhy)) {
            sOut += "  DAMAGED: " + sWhy + "\n";
            bAllGood = FALSE;
            continue;
        }
        sOut += "  " + biff.sForm + "\n";
        // The key's length is held against the inflated size, not the size on disk. A mismatch
        // makes the result FALSE, but the resources are still listed because their ranges are
        // checked one by one.
        if (biff.aPlain.size() != a.nLength) {
            sOut += Format("  LENGTH MISMATCH: the key says %u, the archive has %u\n", a.nLength,
                static_cast<DWORD>(biff.aPlain.size()));
            bAllGood = FALSE;
        }
        // The full resource list is scanned once per archive, which groups the output by archive
        // while keeping the key's order inside each group. Resources of an archive skipped above
        // do not appear.
        for (const SKeyRes& r : aRes) {
            if ((r.nLocator >> 20) != nArchive) {
                continue;
            }
            DWORD nTileSet = (r.nLocator >> 14) & 0x3F;
            DWORD nIndex = r.nLocator & 0x3FFF;
            std::string sFull = r.sName + "." + TypeName(r.nType);
            mapPacked[{ r.sName, r.nType }] = a.sName;
            if (nTileSet == 0) {
                // The index test has to come first, as it guards the element access. The range
                // test is what makes the copy of a 2DA table further down stay inside aPlain.
                BOOL bOk = nIndex < biff.aFiles.size()
                    && IsRangeInside(biff.aFiles[nIndex].nOffset, biff.aFiles[nIndex].nSize,
                        static_cast<DWORD>(biff.aPlain.size()));
                sOut += Format("  %-13s type %-4u  locator 0x%08X  file %-4u ", sFull.c_str(), r.nType,
                    r.nLocator, nIndex);
                if (!bOk) {
                    sOut += "BAD ENTRY\n";
                    bAllGood = FALSE;
                    continue;
                }
                const SBiffFile& f = biff.aFiles[nIndex];
                sOut += Format("size %u", f.nSize);
                // A differing type is noted without making the result FALSE; the key's type is the
                // one used for the name and for picking out 2DA tables.
                if (f.nType != r.nType) {
                    sOut += Format(" (the archive says type %u)", f.nType);
                }
                sOut += "\n";
                if (r.nType == CResTypeTable::TYPE_2DA) {
                    map2DA[r.sName] = { a.sName,
                        std::vector<BYTE>(
                            biff.aPlain.begin() + f.nOffset, biff.aPlain.begin() + f.nOffset + f.nSize) };
                }
            } else {
                sOut += Format("  %-13s type %-4u  locator 0x%08X  tile set %u ", sFull.c_str(), r.nType,
                    r.nLocator, nTileSet);
                DWORD nBytes = 0;
                // Tile sets are numbered from 1 in the locator because 0 means none, so number 1
                // is element 0 and a number equal to the size is still valid.
                BOOL bOk = nTileSet <= biff.aTileSets.size();
                if (bOk) {
                    const SBiffTileSet& t = biff.aTileSets[nTileSet - 1];
                    // The product is checked so that a huge tile count cannot wrap to a small size
                    // that would seem to fit.
                    bOk = CheckedMul(t.nTiles, t.nTileSize, nBytes)
                        && IsRangeInside(t.nOffset, nBytes, static_cast<DWORD>(biff.aPlain.size()));
                    if (bOk) {
                        sOut += Format("%u tiles of %u bytes\n", t.nTiles, t.nTileSize);
                    }
                }
                if (!bOk) {
                    sOut += "BAD ENTRY\n";
                    bAllGood = FALSE;
                }
            }
        }
    }

    // The override folder, in name order.
    std::string sOverride;
    std::vector<std::string> aNames;
    // A data set without this folder is valid: the names stay empty and the listing says 0 files.
    if (CPackFiles::FindNoCase(sDir, CDataSetBuilder::OVERRIDE_FOLDER, sOverride)) {
        std::error_code ec;
        // The error_code forms end the walk on a failure instead of throwing, and the names found
        // so far are kept. The order of a directory walk is unspecified, hence the sort.
        for (fs::directory_iterator it(sOverride, ec), end; !ec && it != end; it.increment(ec)) {
            if (it->is_regular_file(ec)) {
                aNames.push_back(it->path().filename().string());
            }
        }
    }
    std::sort(aNames.begin(), aNames.end());
    sOut += Format("Override folder %s: %u files\n", CDataSetBuilder::OVERRIDE_FOLDER,
        static_cast<DWORD>(aNames.size()));
    for (const std::string& sName : aNames) {
        std::string sResName;
        WORD nType = 0;
        std::vector<BYTE> aData;
        std::string sWhy;
        // Such a file is counted in the folder's total and mentioned, but does not make the result
        // FALSE.
        if (!CPackFiles::ParseResourceFileName(sName, sResName, nType)) {
            sOut += "  " + sName + "  (not a resource: skipped by the game)\n";
            continue;
        }
        if (!CPackFiles::ReadFile((fs::path(sOverride) / sName).string(), aData, sWhy)) {
            sOut += "  " + sName + "  UNREADABLE\n";
            bAllGood = FALSE;
            continue;
        }
        sOut += Format("  %-13s %s type %u  size %u", sName.c_str(),
            (sResName + "." + TypeName(nType)).c_str(), nType, static_cast<DWORD>(aData.size()));
        auto it = mapPacked.find({ sResName, nType });
        if (it != mapPacked.end()) {
            sOut += "  replaces the packed one in " + it->second;
        }
        sOut += "\n";
        if (nType == CResTypeTable::TYPE_2DA) {
            // Overwrites a packed table of the same name. aData is moved from here, so its size
            // has to be printed before.
            map2DA[sResName] = { std::string("override"), std::move(aData) };
        }
    }

    // The music folder (playlists, their list and the section files), in path order.
    std::string sMusic;
    if (CPackFiles::FindNoCase(sDir, "music", sMusic)) {
        std::vector<std::pair<std::string, uintmax_t>> aFiles;
        std::error_code ecMusic;
        for (fs::recursive_directory_iterator it(sMusic, ecMusic), end; !ecMusic && it != end;
             it.increment(ecMusic)) {
            if (it->is_regular_file(ecMusic)) {
                // Paths are relative to the data set folder and use forward slashes, so the sorted
                // list does not depend on the platform's separator.
                aFiles.emplace_back(fs::relative(it->path(), sDir, ecMusic).generic_string(),
                    it->file_size(ecMusic));
            }
        }
        std::sort(aFiles.begin(), aFiles.end());
        sOut += Format("Music folder %s: %u files\n", fs::path(sMusic).filename().string().c_str(),
            static_cast<DWORD>(aFiles.size()));
        for (const auto& [sPath, nSize] : aFiles) {
            sOut += Format("  %-28s size %u\n", sPath.c_str(), static_cast<DWORD>(nSize));
        }
    }

    // Talk tables: every *.tlk in the folder, in name order.
    std::vector<std::string> aTlks;
    std::error_code ec;
    for (fs::directory_iterator it(sDir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string sName = it->path().filename().string();
        if (it->is_regular_file(ec) && sName.size() > 4
            && strcasecmp(sName.c_str() + sName.size() - 4, ".tlk") == 0) {
            aTlks.push_back(sName);
        }
    }
    std::sort(aTlks.begin(), aTlks.end());
    for (const std::string& sName : aTlks) {
        std::vector<BYTE> aTlk;
        std::string sWhy;
        if (!CPackFiles::ReadFile((fs::path(sDir) / sName).string(), aTlk, sWhy)) {
            sOut += "Talk table " + sName + " UNREADABLE\n";
            bAllGood = FALSE;
            continue;
        }
        CReadStream s(aTlk.data(), static_cast<DWORD>(aTlk.size()));
        BYTE aSignature[8];
        s.ReadBytes(aSignature, 8);
        WORD nLanguage = s.ReadUint16LE();
        DWORD nCount = s.ReadUint32LE();
        DWORD nStrings = s.ReadUint32LE();
        // The header takes 18 bytes and an entry 26. Strings starting at 278 leave 260 bytes, so
        // there are 10 entries. Because nStrings lies between 18 and the file size, the
        // subtraction cannot wrap and the entries read below are inside the file.
        if (s.Failed() || memcmp(aSignature, "TLK ", 4) != 0 || nStrings < 18 || nStrings > s.Size()) {
            sOut += "Talk table " + sName + " DAMAGED header\n";
            bAllGood = FALSE;
            continue;
        }
        // As the game does, the number of entries follows from the lengths, not from the header.
        DWORD nEntries = (nStrings - 18) / 26;
        sOut += Format(
            "Talk table %s: %u entries (header: version %s, language %u, count %u), strings at %u\n",
            sName.c_str(), nEntries,
            Quote(std::string(reinterpret_cast<char*>(aSignature) + 4, 4), 4).c_str(), nLanguage, nCount,
            nStrings);
        for (DWORD i = 0; i < nEntries && i < SHOWN_STRINGS; i++) {
            WORD wFlags = s.ReadUint16LE();
            BYTE aSound[8];
            s.ReadResRef(aSound);
            DWORD nVolume = s.ReadUint32LE();
            DWORD nPitch = s.ReadUint32LE();
            DWORD nOffset = s.ReadUint32LE();
            DWORD nLength = s.ReadUint32LE();
            DWORD nStart = 0;
            std::string sText;
            if ((wFlags & 1) != 0) {
                // String offsets count from the start of the string area, and the sum is checked
                // before it is used as a file position. This test covers just the entries shown,
                // so a bad string further on is not reported.
                if (!CheckedAdd(nStrings, nOffset, nStart) || !IsRangeInside(nStart, nLength, s.Size())) {
                    sText = "(text outside the file)";
                    bAllGood = FALSE;
                } else {
                    sText.assign(reinterpret_cast<const char*>(aTlk.data() + nStart), nLength);
                    // The text is cut at its first zero byte, if it has one, before the limit of
                    // 60 characters applies.
                    sText = Quote(sText.substr(0, sText.find('\0')), 60);
                }
            }
            std::string sSound = (wFlags & 2) != 0 ? NameOf(aSound) : "-";
            sOut += Format("  %-4u flags %u  sound %-8s  volume %u  pitch %u  %s\n", i, wFlags,
                sSound.c_str(), nVolume, nPitch, sText.c_str());
        }
        if (nEntries > SHOWN_STRINGS) {
            sOut += Format("  ... %u more\n", nEntries - SHOWN_STRINGS);
        }
    }

    sOut += Format("2DA tables: %u\n", static_cast<DWORD>(map2DA.size()));
    for (const auto& [sName, where] : map2DA) {
        sOut += Format("  %-8s from %-20s ", sName.c_str(), where.first.c_str())
            + Summarise2DA(where.second.data(), static_cast<DWORD>(where.second.size())) + "\n";
    }
    if (!bAllGood) {
        sError = "the data set has damaged or missing parts (see the listing)";
    }
    return bAllGood;
}
