// CResRetrieve: the key index, the archives, the override folder and the talk table.
//
// Layouts read here (little-endian; the key file itself is checked and read by CKeyFile):
//   archive "BIFF" "V1  ", header 20 bytes
//     8   4  number of file entries       16   4  offset of the file entries
//   file entry, 16 bytes
//     0   4  locator (its low 20 bits: the file index)
//     4   4  offset of the data            8   4  size of the data
//    12   4  type code (16 bits) and 16 reserved bits, compared as one 32-bit word
//   talk table "dialog.tlk", header 18 bytes
//    10   4  number of entries            14   4  offset of the text area
//   talk-table entry, 26 bytes, entry n for string reference n
//    18   4  offset of the text in the text area
//    22   4  length of the text (no terminator)
#include "CResRetrieve.h"

#include <climits>
#include <cstring>

#include "CKeyFile.h"
#include "CResRef.h"
#include "FigviewBoxes.h"
#include "afx/CFile.h"
#include "stream/CReadStream.h"
#include "vcl/VclTestHooks.h"
#include "win32/Files.h"
#include "win32/Ini.h"

// Finds game resources by name and type and returns their bytes or text. Construction fills the
// archive names and type groups from the key file, then loads the offsets and lengths of the
// talk-table texts. GetResource tries the override folder first; failing that, it takes the key
// entry's locator, whose upper 12 bits pick the archive, and ReadFromArchive opens that archive
// afresh and searches its table. Text references go through GetTlkString to ReadTlk on the one
// file kept open, whose position these reads share. Sizes read from an archive or the talk table
// are compared with the real file length before memory is reserved for them.
const char* const CResRetrieve::TLK_FILE = "dialog.tlk";
const char* const CResRetrieve::KEY_FILE = "tessel.key";

namespace {

constexpr DWORD BIFF_HEADER_SIZE = 20;
constexpr DWORD BIFF_ENTRY_SIZE = 16;
constexpr DWORD TLK_HEADER_SIZE = 18;
constexpr DWORD TLK_ENTRY_SIZE = 26;
// Archive entries of the key: the name's offset (relative to the block CKeyFile copies) at 4 and
// its length at 8.
constexpr DWORD KEY_BIFF_NAME_OFFSET = 4;
constexpr DWORD KEY_BIFF_NAME_LENGTH = 8;

// The folder part of a path joined with a file name, as the current folder gives it.
AnsiString InCurrentFolder(const char* szFile)
{
    AnsiString sDir = GetCurrentDir();
    // The slash is added only when missing, so the root folder "/" gives "/tessel.key" with a
    // single slash.
    if (sDir.IsEmpty() || sDir[sDir.GetLength() - 1] != '/') {
        sDir += "/";
    }
    return sDir + szFile;
}

// The extension of a resource type in the override folder.
const char* OverrideExtension(WORD nType)
{
    switch (nType) {
    case CResRetrieve::TYPE_BMP:
        return ".bmp";
    case CResRetrieve::TYPE_BAM:
        return ".bam";
    case CResRetrieve::TYPE_ITM:
        return ".itm";
    case CResRetrieve::TYPE_SPL:
        return ".spl";
    case CResRetrieve::TYPE_IDS:
        return ".ids";
    case CResRetrieve::TYPE_2DA:
        return ".2da";
    default:
        // An unlisted type gets no extension, so FindOverride then looks for the bare name.
        return "";
    }
}

// Reads nSize bytes at nOffset of an open file; false when they are not all there.
bool ReadAt(CFile& file, DWORD nOffset, void* pBuffer, DWORD nSize)
{
    if (nOffset > static_cast<DWORD>(LONG_MAX) || file.Seek(static_cast<LONG>(nOffset), CFile::begin) < 0) {
        return false;
    }
    // A read of zero bytes succeeds once the seek has worked, without calling Read.
    return nSize == 0 || file.Read(pBuffer, nSize) == nSize;
}

// TRUE for an archive name that stays inside the game folder: relative, without "..".
bool StaysInGameFolder(const AnsiString& sName)
{
    // The colon test refuses drive names such as "C:data.bif", which do not begin with a slash.
    if (sName.IsEmpty() || sName[0] == '/' || sName[0] == '\\' || sName.Find(':') >= 0) {
        return false;
    }
    int nStart = 0;
    const int nLength = sName.GetLength();
    // The loop runs one step past the last character so that the final part is compared too: in
    // "data/.." the part starting at 5 is complete only at i = 7. The length test comes first so
    // that sName[i] is not read there. Only a whole part counts, so "a..b" passes.
    for (int i = 0; i <= nLength; i++) {
        if (i == nLength || sName[i] == '/' || sName[i] == '\\') {
            if (sName.Mid(nStart, i - nStart) == "..") {
                return false;
            }
            nStart = i + 1;
        }
    }
    return true;
}

} // namespace

namespace {
// Shared by the whole program, not held per object. It mutes the log lines only; the errors behind
// them are still thrown or returned.
bool s_bLogQuiet = false;
} // namespace

void SetFigviewLogQuiet(bool bQuiet)
{
    s_bLogQuiet = bQuiet;
}

void FigviewLogBadData(const char* szFile, const char* szWhat, unsigned long long nOffset)
{
    if (s_bLogQuiet) {
        return;
    }
    fprintf(stderr, "Figview: %s: %s at byte %llu\n", szFile, szWhat, nOffset);
    fflush(stderr);
}

CResRetrieve::CResRetrieve()
    : m_nTlkSize(0)
    , m_nTlkBase(0)
{
    // The key comes first: when it is refused, the exception leaves here before the talk table is
    // touched. The destructor does not run for an unfinished object, so only the members clean up
    // after themselves.
    ReadKeyFile();
    if (!OpenTalkTable()) {
        CantOpenTalkTable();
    }
}

// Defined here because destroying the unique_ptr needs the complete CFile, which the header only
// declares.
CResRetrieve::~CResRetrieve()
{
    if (m_pTlkFile) {
        m_pTlkFile->Close();
    }
}

void CResRetrieve::ReadKeyFile()
{
    CKeyFile key;
    if (!key.Load(KEY_FILE)) {
        DWORD nOffset = 0;
        CString sReason;
        key.GetRefusal(nOffset, sReason);
        const AnsiString sPath = InCurrentFolder(KEY_FILE);
        // A file that does not open has no bad byte to name, so it gets the short message and no
        // log line.
        if (nOffset == 0 && (sReason == "the file does not open" || sReason.IsEmpty())) {
            throw EFOpenError(Format("Cannot open file \"%s\".", static_cast<LPCSTR>(sPath)));
        }
        FigviewLogBadData(static_cast<LPCSTR>(sPath), static_cast<LPCSTR>(sReason), nOffset);
        throw EFOpenError(Format("Cannot read file \"%s\": bad key file at byte %u: %s.",
            static_cast<LPCSTR>(sPath), nOffset, static_cast<LPCSTR>(sReason)));
    }

    // The archive names, from the archive entries as the key's header places them.
    const DWORD nBlockSize = key.GetBiffBlockSize();
    // At least one byte, so that data() points at real storage even for an empty block.
    std::vector<BYTE> aBlock(nBlockSize == 0 ? 1 : nBlockSize);
    key.CopyBiffBlock(aBlock.data());
    CReadStream block(aBlock.data(), nBlockSize);
    m_aBifNames.reserve(key.GetBiffCount());
    for (DWORD i = 0; i < key.GetBiffCount(); i++) {
        block.Seek(i * CKeyFile::BIFF_ENTRY_SIZE + KEY_BIFF_NAME_OFFSET);
        const DWORD nNameOffset = block.ReadUint32LE();
        block.Seek(i * CKeyFile::BIFF_ENTRY_SIZE + KEY_BIFF_NAME_LENGTH);
        const WORD nNameLength = block.ReadUint16LE();
        // CKeyFile checked that the name lies in the block with its zero byte there too.
        const char* pName = reinterpret_cast<const char*>(aBlock.data() + nNameOffset);
        // The shorter length wins, so a stored length that counts the zero byte is harmless:
        // "a.bif" stored with length 6 gives 5 characters.
        const size_t nTerminated = strnlen(pName, nBlockSize - nNameOffset);
        m_aBifNames.push_back(
            AnsiString(pName, static_cast<int>(std::min<size_t>(nTerminated, nNameLength))));
    }

    // The type groups, in order of first appearance, each with its entries in file order.
    for (DWORD i = 0; i < key.GetResCount(); i++) {
        CResRef name;
        SKeyEntry entry;
        key.GetResEntry(i, name, entry.nType, entry.nLocator);
        // All 8 bytes are taken, padding included, because FindKeyEntry compares the padding as
        // well.
        memcpy(entry.aName, name.GetBuffer(), sizeof(entry.aName));
        // Duplicate names are kept; FindKeyEntry returns the first of them in file order.
        AddKeyEntry(AddTypeGroup(entry.nType), entry);
    }
}

bool CResRetrieve::OpenTalkTable()
{
    m_pTlkFile = std::make_unique<CFile>();
    if (!m_pTlkFile->Open(TLK_FILE, CFile::modeRead | CFile::shareDenyNone)) {
        // An empty pointer marks the table as unusable, which ReadTlk tests for. The other
        // failures below reset it too.
        m_pTlkFile.reset();
        return false;
    }
    m_nTlkSize = m_pTlkFile->GetLength();
    BYTE aHeader[TLK_HEADER_SIZE];
    if (m_nTlkSize < TLK_HEADER_SIZE || !ReadAt(*m_pTlkFile, 0, aHeader, TLK_HEADER_SIZE)) {
        FigviewLogBadData(TLK_FILE, "the header is shorter than 18 bytes", m_nTlkSize);
        m_pTlkFile.reset();
        return false;
    }
    CReadStream header(aHeader, TLK_HEADER_SIZE);
    header.Seek(10);
    // The check below multiplies this count in 64 bits: 200,000,000 entries need 5,200,000,000
    // bytes, which would wrap to 905,032,704 in 32 bits and could pass. Once the check holds, the
    // 32-bit products further down cannot wrap.
    const DWORD nCount = header.ReadUint32LE();
    m_nTlkBase = header.ReadUint32LE();
    // The entries must lie inside the file before anything is allocated for them.
    if (static_cast<ULONGLONG>(nCount) * TLK_ENTRY_SIZE > m_nTlkSize - TLK_HEADER_SIZE
        || nCount > static_cast<DWORD>(INT_MAX)) {
        FigviewLogBadData(TLK_FILE, "the entries run past the end of the file", 10);
        m_pTlkFile.reset();
        return false;
    }
    std::vector<BYTE> aEntries(static_cast<size_t>(nCount) * TLK_ENTRY_SIZE + 1);
    if (!ReadAt(*m_pTlkFile, TLK_HEADER_SIZE, aEntries.data(), nCount * TLK_ENTRY_SIZE)) {
        FigviewLogBadData(TLK_FILE, "the entries cannot be read", TLK_HEADER_SIZE);
        m_pTlkFile.reset();
        return false;
    }
    CReadStream entries(aEntries.data(), nCount * TLK_ENTRY_SIZE);
    m_aTlkEntries.resize(nCount);
    for (DWORD i = 0; i < nCount; i++) {
        // Offset and length lie side by side, so one seek serves both reads. For entry 2 they
        // begin at 2 * 26 + 18 = 70 in this block, which is byte 88 of the file.
        entries.Seek(i * TLK_ENTRY_SIZE + 18);
        m_aTlkEntries[i].nOffset = entries.ReadUint32LE();
        m_aTlkEntries[i].nLength = entries.ReadUint32LE();
    }
    return true;
}

void CResRetrieve::CantOpenTalkTable()
{
    // The full path matters: the Win32 profile calls look for a bare file name in the Windows
    // folder, not the current one.
    const AnsiString sLanguage = InCurrentFolder("Language.txt");
    char szCant[1024];
    char szClose[1024];
    // A text longer than 1023 characters is cut to fit the buffer with its zero byte.
    GetPrivateProfileString("Character Viewer", "CantOpenDialogTlk", "", szCant, sizeof(szCant), sLanguage);
    GetPrivateProfileString("Character Viewer", "CloseTKII", "", szClose, sizeof(szClose), sLanguage);
    FigviewErrorBox(AnsiString(szCant) + "\n" + szClose);
    VclExitProgram(0);
    // Reached only when a test or a fuzzer holds the program's end: the object is not usable.
    throw EFOpenError(Format("Cannot open file \"%s\".", static_cast<LPCSTR>(InCurrentFolder(TLK_FILE))));
}

int CResRetrieve::FindTypeGroup(WORD nType) const
{
    for (size_t i = 0; i < m_aGroups.size(); i++) {
        if (m_aGroups[i].nType == nType) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int CResRetrieve::AddTypeGroup(WORD nType)
{
    const int nGroup = FindTypeGroup(nType);
    if (nGroup >= 0) {
        return nGroup;
    }
    // New groups go at the end, so indices given out earlier still hold.
    m_aGroups.push_back(STypeGroup { nType, {} });
    return static_cast<int>(m_aGroups.size()) - 1;
}

void CResRetrieve::AddKeyEntry(int nGroup, const SKeyEntry& entry)
{
    if (nGroup >= 0 && nGroup < static_cast<int>(m_aGroups.size())) {
        m_aGroups[nGroup].aEntries.push_back(entry);
    }
}

const CResRetrieve::SKeyEntry* CResRetrieve::FindKeyEntry(const AnsiString& sName, WORD nType) const
{
    const int nGroup = FindTypeGroup(nType);
    // The length test also guards the memcpy below, which would overrun aWanted for a longer name.
    if (nGroup < 0 || sName.GetLength() > 8) {
        return nullptr;
    }
    // The whole name, zero-padded, byte for byte: "SPWI10" is not the entry "SPWI10A".
    BYTE aWanted[8] = {};
    memcpy(aWanted, static_cast<LPCSTR>(sName), sName.GetLength());
    for (const SKeyEntry& entry : m_aGroups[nGroup].aEntries) {
        if (memcmp(entry.aName, aWanted, sizeof(aWanted)) == 0) {
            // This points into the group's vector, so it holds only until AddKeyEntry adds to that
            // group.
            return &entry;
        }
    }
    return nullptr;
}

AnsiString CResRetrieve::GetBifNameOf(const SKeyEntry& entry) const
{
    // Locator 0x00300005 means archive 3; the 5 in its low bits is the file index ReadFromArchive
    // looks for. An archive number past the list gives an empty name, which GetResource logs and
    // treats as not found.
    const DWORD nArchive = entry.nLocator >> 20;
    return nArchive < m_aBifNames.size() ? m_aBifNames[nArchive] : AnsiString();
}

AnsiString CResRetrieve::GetBifName(const AnsiString& sName, WORD nType) const
{
    const SKeyEntry* pEntry = FindKeyEntry(sName, nType);
    return pEntry != nullptr ? GetBifNameOf(*pEntry) : AnsiString();
}

bool CResRetrieve::FindOverride(AnsiString& sName, WORD nType) const
{
    // Only the last part of a path in sName is used. "SWORD" with TYPE_ITM is looked for as
    // SWORD.itm in the override folder.
    const AnsiString sPath = AnsiString("override\\") + ExtractFileName(sName) + OverrideExtension(nType);
    const DWORD nAttributes = GetFileAttributes(sPath);
    // A folder of that name does not count as a resource.
    if (nAttributes == INVALID_FILE_ATTRIBUTES || (nAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return false;
    }
    sName = sPath;
    return true;
}

TMemoryStream* CResRetrieve::GetResource(const AnsiString& sName, WORD nType)
{
    // FindOverride turns its argument into the path on success, so it works on a copy of the
    // caller's name.
    AnsiString sPath = sName;
    if (FindOverride(sPath, nType)) {
        auto pStream = std::make_unique<TMemoryStream>();
        // The unique_ptr keeps the stream until release, so an exception while loading does not
        // leak it.
        pStream->LoadFromFile(sPath);
        pStream->Position = 0;
        return pStream.release();
    }
    const SKeyEntry* pEntry = FindKeyEntry(sName, nType);
    if (pEntry == nullptr) {
        return nullptr;
    }
    const AnsiString sArchive = GetBifNameOf(*pEntry);
    if (sArchive.IsEmpty()) {
        FigviewLogBadData(KEY_FILE, "a resource names an archive the key does not list", 0);
        return nullptr;
    }
    return ReadFromArchive(sArchive, *pEntry, nType);
}

TMemoryStream* CResRetrieve::ReadFromArchive(const AnsiString& sArchive, const SKeyEntry& entry, WORD nType)
{
    CFile file;
    // The name comes from the key file, so it is checked before any file is opened with it.
    if (!StaysInGameFolder(sArchive)) {
        FigviewLogBadData(KEY_FILE, "an archive name leaves the game folder", 0);
        throw EFOpenError(Format("Cannot open file \"%s\".", static_cast<LPCSTR>(sArchive)));
    }
    if (!file.Open(sArchive, CFile::modeRead | CFile::shareDenyWrite)) {
        throw EFOpenError(Format("Cannot open file \"%s\".", static_cast<LPCSTR>(sArchive)));
    }
    const DWORD nSize = file.GetLength();
    BYTE aHeader[BIFF_HEADER_SIZE];
    // Signature and version are compared together as eight bytes, so another version is refused
    // just like another kind of file.
    if (nSize < BIFF_HEADER_SIZE || !ReadAt(file, 0, aHeader, BIFF_HEADER_SIZE)
        || memcmp(aHeader, "BIFFV1  ", 8) != 0) {
        FigviewLogBadData(sArchive, "not a plain archive (\"BIFF\" \"V1  \")", 0);
        throw EFOpenError(
            Format("Cannot open file \"%s\": it is not a plain archive.", static_cast<LPCSTR>(sArchive)));
    }
    CReadStream header(aHeader, BIFF_HEADER_SIZE);
    header.Seek(8);
    const DWORD nFiles = header.ReadUint32LE();
    header.Seek(16);
    const DWORD nTableOffset = header.ReadUint32LE();
    // The offset test has to come first: it keeps nSize - nTableOffset from wrapping below zero.
    if (nTableOffset > nSize || static_cast<ULONGLONG>(nFiles) * BIFF_ENTRY_SIZE > nSize - nTableOffset) {
        FigviewLogBadData(sArchive, "the file table runs past the end of the archive", 8);
        throw EFOpenError(Format(
            "Cannot open file \"%s\": its file table runs past its end.", static_cast<LPCSTR>(sArchive)));
    }
    std::vector<BYTE> aTable(static_cast<size_t>(nFiles) * BIFF_ENTRY_SIZE + 1);
    if (!ReadAt(file, nTableOffset, aTable.data(), nFiles * BIFF_ENTRY_SIZE)) {
        throw EFOpenError(Format("Cannot read file \"%s\".", static_cast<LPCSTR>(sArchive)));
    }
    CReadStream table(aTable.data(), nFiles * BIFF_ENTRY_SIZE);
    const DWORD nIndex = entry.nLocator & 0x3FFF;
    for (DWORD i = 0; i < nFiles; i++) {
        const DWORD nLocator = table.ReadUint32LE();
        const DWORD nDataOffset = table.ReadUint32LE();
        const DWORD nDataSize = table.ReadUint32LE();
        const DWORD nEntryType = table.ReadUint32LE();
        // The type is compared as a full word, so 0x000103E8 does not match type 1000 (0x03E8).
        if ((nLocator & 0xFFFFF) != nIndex || nEntryType != nType) {
            continue;
        }
        // The sum is made in 64 bits, so an offset near 4 GB plus a size cannot wrap back into
        // range. The first matching entry decides: a bad one ends the search, and later duplicates
        // are not tried.
        if (static_cast<ULONGLONG>(nDataOffset) + nDataSize > nSize
            || nDataSize > static_cast<DWORD>(INT_MAX)) {
            // The logged position is that of the entry's offset field: with the table at 20 and i
            // = 2 it is 20 + 32 + 4 = 56.
            FigviewLogBadData(sArchive, "an entry's data runs past the end of the archive",
                static_cast<ULONGLONG>(nTableOffset) + i * BIFF_ENTRY_SIZE + 4);
            return nullptr;
        }
        std::vector<BYTE> aData(nDataSize + 1);
        if (!ReadAt(file, nDataOffset, aData.data(), nDataSize)) {
            FigviewLogBadData(sArchive, "an entry's data cannot be read", nDataOffset);
            return nullptr;
        }
        auto pStream = std::make_unique<TMemoryStream>();
        pStream->Write(aData.data(), static_cast<int>(nDataSize));
        pStream->Position = 0;
        return pStream.release();
    }
    // The key lists the resource but the archive has no such entry; the caller gets null without a
    // log line.
    return nullptr;
}

TStringList* CResRetrieve::GetTextResource(const AnsiString& sName, WORD nType)
{
    auto pList = std::make_unique<TStringList>();
    pList->Name = sName;
    // GetResource can throw for an unreadable archive. The list is then freed by its own
    // unique_ptr, and the caller gets the exception instead of an empty list.
    std::unique_ptr<TMemoryStream> pStream(GetResource(sName, nType));
    if (pStream) {
        pList->SetText(static_cast<const char*>(pStream->Memory()), static_cast<size_t>(pStream->Size()));
    }
    return pList.release();
}

int CResRetrieve::ReadTlk(LONG nPosition, void* pBuffer, DWORD nSize)
{
    if (!m_pTlkFile) {
        return 0;
    }
    // With -1 the read goes on from where the last one ended; other negative positions fail.
    if (nPosition != -1 && (nPosition < 0 || m_pTlkFile->Seek(nPosition, CFile::begin) < 0)) {
        return 0;
    }
    return nSize == 0 || m_pTlkFile->Read(pBuffer, nSize) == nSize ? 1 : 0;
}

AnsiString CResRetrieve::GetTlkString(int nStrRef)
{
    // This must precede the vector index below. In a table of 100 entries, 99 is the last
    // reference accepted.
    if (nStrRef < 0 || nStrRef >= GetTlkCount()) {
        throw EStringListError(Format("%s: string reference %d is outside the talk table of %d entries.",
            TLK_FILE, nStrRef, GetTlkCount()));
    }
    const STlkEntry& entry = m_aTlkEntries[nStrRef];
    // Added in 64 bits: base 0xFFFFFFF0 plus offset 0x20 would wrap to 0x10 in 32 bits and seem to
    // lie inside the file.
    const ULONGLONG nStart = static_cast<ULONGLONG>(m_nTlkBase) + entry.nOffset;
    if (nStart + entry.nLength > m_nTlkSize || nStart > static_cast<ULONGLONG>(LONG_MAX)
        || entry.nLength > static_cast<DWORD>(INT_MAX)) {
        // The position names the entry's offset field, not the text: reference 2 gives 18 + 52 +
        // 18 = 88.
        FigviewLogBadData(TLK_FILE, "a text runs past the end of the file",
            TLK_HEADER_SIZE + static_cast<ULONGLONG>(nStrRef) * TLK_ENTRY_SIZE + 18);
        return AnsiString();
    }
    // This follows the range check, so an empty text with a bad offset is still logged.
    if (entry.nLength == 0) {
        return AnsiString();
    }
    std::vector<char> aText(entry.nLength);
    if (ReadTlk(static_cast<LONG>(nStart), aText.data(), entry.nLength) != 1) {
        FigviewLogBadData(TLK_FILE, "a text cannot be read", nStart);
        return AnsiString();
    }
    return AnsiString(aText.data(), static_cast<int>(entry.nLength));
}

AnsiString CResRetrieve::GetString(int nStrRef)
{
    AnsiString sText = GetTlkString(nStrRef);
    const int nLength = sText.GetLength();
    // Just one line feed goes: "Text\n\n" keeps its first one, and a carriage return before the
    // last one stays.
    if (nLength > 0 && sText[nLength - 1] == '\n') {
        sText = sText.Left(nLength - 1);
    }
    return sText;
}
