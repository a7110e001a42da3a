// CTlkTable: talk-table files, lookups and the token pass.
#include "CTlkTable.h"

#include <cstring>
#include <string>

#include "CTlkFile.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"
#include "stream/ByteOrder.h"
#include "win32/Nls.h"

// Only the constructor reads this here, as the starting value of m_nCurrentVariant, so changing it
// later does not switch a table that already exists.
BYTE g_nTlkVariantMale = 0;
BYTE g_nTlkVariantFemale = 1;
// While this is nonzero, Fetch puts the entry's index in front of each text it reads from a talk
// file. It is atomic, so it can be switched without taking a table's lock.
std::atomic<BYTE> g_bStrrefOn { 0 };

namespace {

// Offsets inside an entry.
constexpr DWORD ENTRY_SOUND = 2;
// The flag word sits at offset 0 and the sound name fills the eight bytes from 2 to 9. From here
// on the fields are 32-bit little-endian numbers, the last one ending at byte 25.
constexpr DWORD ENTRY_VOLUME = 10;
constexpr DWORD ENTRY_PITCH = 14;
constexpr DWORD ENTRY_TEXT_OFFSET = 18;
constexpr DWORD ENTRY_TEXT_LENGTH = 22;
// The highest offset the file layer can move to.
constexpr ULONGLONG MAX_SEEK = 0x7FFFFFFFu;

// The lead bytes of the system's code page, asked once per code page and thread (the token pass
// looks at every byte of every text).
struct SLeadBytes {
    // Zero marks a table not filled yet: GetACP returns a real code page number, so the first call
    // on each thread fills aLead.
    UINT nCodePage = 0;
    bool aLead[256] = {};
};
thread_local SLeadBytes t_leadBytes;

// The pointer leads into the calling thread's own table, so it must not be handed to another
// thread.
const bool* LeadBytes()
{
    const UINT nCodePage = GetACP();
    if (t_leadBytes.nCodePage != nCodePage) {
        for (int c = 0; c < 256; c++) {
            t_leadBytes.aLead[c] = IsDBCSLeadByteEx(nCodePage, static_cast<BYTE>(c)) != FALSE;
        }
        t_leadBytes.nCodePage = nCodePage;
    }
    return t_leadBytes.aLead;
}

// Index of the first byte c at or after nStart, passing over double-byte characters; -1 if none.
int FindByte(const bool* pLead, const char* p, int n, char c, int nStart)
{
    // A lead byte skips two positions, its own and the trail byte's. Without that, a trail byte
    // with the value of ']' (0x5D, possible in Shift-JIS) would be taken for a bracket. A lead
    // byte at the very end just finishes the loop.
    for (int i = nStart; i < n; i++) {
        if (pLead[static_cast<BYTE>(p[i])]) {
            i++;
        } else if (p[i] == c) {
            return i;
        }
    }
    return -1;
}

BOOL IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

// p[nFirst .. nEnd) without leading and trailing spaces, tabs and line feeds, never cutting a
// double-byte character.
CString TrimmedName(const bool* pLead, const char* p, int nFirst, int nEnd)
{
    while (nFirst < nEnd && IsBlank(p[nFirst])) {
        nFirst++;
    }
    // nKeep is one past the last byte to keep. The scan runs forward because from the end a trail
    // byte cannot be told from a single character. For " AB " nFirst stops at 1 and nKeep at 3,
    // which gives "AB"; if all is blank, both equal nEnd and the name is empty.
    int nKeep = nFirst;
    for (int i = nFirst; i < nEnd; i++) {
        if (pLead[static_cast<BYTE>(p[i])] && i + 1 < nEnd) {
            i++;
            nKeep = i + 1;
        } else if (!IsBlank(p[i])) {
            nKeep = i + 1;
        }
    }
    return CString(p + nFirst, nKeep - nFirst);
}

// Reads nLength bytes at nOffset of the open file; the string ends at the first zero byte.
BOOL ReadText(CFile& file, ULONGLONG nOffset, DWORD nLength, CString& sText)
{
    // The limit is tested before the cast, since a larger offset would turn negative as a LONG.
    // FALSE means only that the position could not be reached; a short read gives a shorter text
    // and still TRUE.
    if (nOffset > MAX_SEEK
        || file.Seek(static_cast<LONG>(nOffset), CFile::begin) != static_cast<LONG>(nOffset)) {
        return FALSE;
    }
    // Fetch has already compared offset plus length with the file's length, so a damaged length
    // beyond the file does not get to size this buffer.
    char* pBuffer = sText.GetBufferSetLength(static_cast<int>(nLength));
    const UINT nRead = nLength == 0 ? 0 : file.Read(pBuffer, nLength);
    const void* pZero = memchr(pBuffer, 0, nRead);
    sText.ReleaseBuffer(pZero != nullptr ? static_cast<int>(static_cast<const char*>(pZero) - pBuffer)
                                         : static_cast<int>(nRead));
    return TRUE;
}

} // namespace

CTlkTable::CTlkTable()
    : CMapWordToPtr(10)
    , m_mapTokens(10)
    , m_nCurrentVariant(g_nTlkVariantMale)
{
}

CTlkTable::~CTlkTable()
{
    // The map stores plain pointers, so the file objects are deleted here by hand. GetNextAssoc
    // moves pos on before the pair is removed, which keeps the walk valid.
    POSITION pos = GetStartPosition();
    while (pos != nullptr) {
        WORD nKey;
        void* pValue;
        GetNextAssoc(pos, nKey, pValue);
        DestroyFile(static_cast<CTlkFile*>(pValue));
        RemoveKey(nKey);
    }
    m_mapTokens.RemoveAll();
}

// Takes no lock itself: the callers hold m_lock, and must keep holding it while they use the
// pointer, because AddTlkFile and RemoveTlkFile delete the object.
CTlkFile* CTlkTable::FindFile(WORD nKey) const
{
    void* pValue = nullptr;
    return Lookup(nKey, pValue) ? static_cast<CTlkFile*>(pValue) : nullptr;
}

// Null is accepted so that AddTlkFile can pass on whatever FindFile returns. The map is not
// touched: the caller must replace or remove the key before giving up the lock, or a deleted
// pointer stays in it.
void CTlkTable::DestroyFile(CTlkFile* pFile)
{
    if (pFile == nullptr) {
        return;
    }
    if (pFile->m_bOpen) {
        pFile->Close();
        pFile->m_bOpen = FALSE;
    }
    delete pFile;
}

// ----- Files -----

void CTlkTable::CloseKeepingPath(CTlkFile* pFile)
{
    // Closing forgets the file's path; the key keeps it, so that it can be opened again.
    const CString sPath = pFile->GetFilePath();
    // m_bOpen is left to the callers: OpenTlkFile has not set it yet when the header fails, and
    // CloseTlkFile clears it itself.
    pFile->Close();
    pFile->SetFilePath(sPath);
}

BOOL CTlkTable::AddTlkFile(const CString& sPath, BYTE nTable, BYTE nVariant, BOOL bOpen)
{
    // Held across OpenTlkFile and SetToken, which take m_lock again, so the lock must be one that
    // its own thread can enter twice.
    CSingleLock lock(&m_lock, TRUE);
    const WORD nKey = MakeKey(nTable, nVariant);
    // A second registration replaces the file object, which is closed and deleted.
    DestroyFile(FindFile(nKey));
    CTlkFile* pFile = new CTlkFile;
    pFile->SetFilePath(sPath);
    SetAt(nKey, pFile);
    if (bOpen) {
        // When opening fails the file stays registered with its path, so OpenTlkFile can be tried
        // again later.
        return OpenTlkFile(nTable, nVariant);
    }
    SetToken("TM", CString(static_cast<char>(0x99)));
    return TRUE;
}

BOOL CTlkTable::OpenTlkFile(BYTE nTable, BYTE nVariant)
{
    CSingleLock lock(&m_lock, TRUE);
    CTlkFile* pFile = FindFile(MakeKey(nTable, nVariant));
    if (pFile == nullptr) {
        return FALSE;
    }
    if (pFile->m_bOpen) {
        return TRUE;
    }
    const CString sPath = pFile->GetFilePath();
    if (!pFile->Open(sPath, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) {
        return FALSE;
    }
    if (!pFile->ReadHeader()) {
        CloseKeepingPath(pFile);
        return FALSE;
    }
    // Set only once the header has been read. Lookups test this flag and not the file handle, so a
    // file with a bad header is not used for them.
    pFile->m_bOpen = TRUE;
    return TRUE;
}

BOOL CTlkTable::CloseTlkFile(BYTE nTable, BYTE nVariant)
{
    CSingleLock lock(&m_lock, TRUE);
    CTlkFile* pFile = FindFile(MakeKey(nTable, nVariant));
    if (pFile == nullptr) {
        return FALSE;
    }
    if (pFile->m_bOpen) {
        CloseKeepingPath(pFile);
        pFile->m_bOpen = FALSE;
    }
    return TRUE;
}

void CTlkTable::RemoveTlkFile(BYTE nTable, BYTE nVariant)
{
    CSingleLock lock(&m_lock, TRUE);
    const WORD nKey = MakeKey(nTable, nVariant);
    CTlkFile* pFile = FindFile(nKey);
    if (pFile == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        return;
    }
    DestroyFile(pFile);
    RemoveKey(nKey);
}

void CTlkTable::OpenOverride(const CString& sHeaderPath, const CString& sTextPath)
{
    // m_lock is not taken, as the override table has its own lock. Fetch takes m_lock first and
    // the override's lock inside it; code that holds the override's lock must not wait for m_lock,
    // or the two can block each other.
    m_cOverride.Open(sHeaderPath, sTextPath);
}

// ----- Tokens -----

void CTlkTable::SetToken(const CString& sName, const CString& sValue)
{
    CSingleLock lock(&m_lock, TRUE);
    m_mapTokens.SetAt(sName, sValue);
}

BOOL CTlkTable::LookupToken(const CString& sName, CString& sValue)
{
    CSingleLock lock(&m_lock, TRUE);
    return m_mapTokens.Lookup(sName, sValue);
}

void CTlkTable::SubstituteTokens(CString& sText, WORD wFlags)
{
    // Without the flag the text stays exactly as stored, with its brackets, backslashes and
    // carriage returns.
    if ((wFlags & FLAG_TOKENS) == 0) {
        return;
    }
    CSingleLock lock(&m_lock, TRUE);
    // One pass from the left. What lies after the scan position is always the original text, so
    // the result is built in a new string: each removal or replacement leaves the character after
    // it unexamined (bPassOver), which is how a backslash protects the next character and why of
    // two tokens written back to back only the first is replaced.
    const bool* pLead = LeadBytes();
    // p points into sText's own buffer, so sText must not change before the loop has ended.
    const char* p = sText;
    const int n = sText.GetLength();
    std::string sOut;
    sOut.reserve(static_cast<size_t>(n) + 32);
    BOOL bPassOver = FALSE;
    int i = 0;
    while (i < n) {
        const char c = p[i];
        if (bPassOver) {
            sOut += c;
            i++;
            bPassOver = FALSE;
        } else if (pLead[static_cast<BYTE>(c)]) {
            sOut += c;
            if (i + 1 < n) {
                sOut += p[i + 1];
            }
            i += 2;
        } else if (c == '\r' || c == '\\') {
            // The character itself is dropped and the next one copied unexamined: "\<" gives a
            // plain "<", and a carriage return with line feed gives the line feed alone.
            i++;
            bPassOver = TRUE;
        } else if (c == '[') {
            const int nClose = FindByte(pLead, p, n, ']', i);
            if (nClose < 0) {
                WarningFailed(__LINE__, __FILE__, "FALSE",
                    CString("Found [ without a ] after it in the string ") + sText);
                sOut += c;
                i++;
            } else {
                // The brackets go together with what they enclose: "a[note]b" becomes "ab".
                i = nClose + 1;
                bPassOver = TRUE;
            }
        } else if (c == '<') {
            const BOOL bDouble = i + 1 < n && p[i + 1] == '<';
            const int nOpen = bDouble ? i + 1 : i;
            const int nClose = FindByte(pLead, p, n, '>', nOpen + 1);
            if (nClose < 0) {
                sOut += c;
                i++;
            } else {
                CString sValue;
                // An unknown name leaves sValue empty, so its token vanishes from the text.
                m_mapTokens.Lookup(TrimmedName(pLead, p, nOpen + 1, nClose), sValue);
                int nLast = nClose;
                // In "<<NAME>>" nOpen is 1 and nClose 6; the second '>' is taken too, so nLast is
                // 7 and the scan goes on at 8.
                if ((bDouble || (nClose + 1 < n && p[nClose + 1] == '>')) && nClose + 1 < n) {
                    nLast = nClose + 1;
                }
                // The value goes straight to the output and is not scanned, so a token inside a
                // value stays as it is and cannot cause endless replacement.
                sOut.append(static_cast<const char*>(sValue), static_cast<size_t>(sValue.GetLength()));
                i = nLast + 1;
                bPassOver = TRUE;
            }
        } else {
            sOut += c;
            i++;
        }
    }
    // Just one line feed is dropped; a text ending in two keeps the first.
    if (!sOut.empty() && sOut.back() == '\n') {
        sOut.pop_back();
    }
    sText = CString(sOut.data(), static_cast<int>(sOut.size()));
}

// ----- Lookups -----

BOOL CTlkTable::Fetch(STRREF strref, STR_RES& str)
{
    CSingleLock lock(&m_lock, TRUE);
    const BYTE nTable = static_cast<BYTE>((strref & STRREF_TABLE_MASK) >> STRREF_TABLE_SHIFT);
    if (strref == STRREF_NOSTRREF || nTable == 0xFF) {
        str.Clear();
        return TRUE;
    }
    // Override texts are used as stored: no token pass, no prefix.
    if (m_cOverride.Fetch(strref, str)) {
        return TRUE;
    }
    // The override table was asked first, so its entries win over the talk files and are found
    // even when no file is open for this table.
    CTlkFile* pFile = FindFile(MakeKey(nTable, m_nCurrentVariant));
    if (pFile == nullptr || !pFile->m_bOpen) {
        str.Clear();
        WarningFailed(__LINE__, __FILE__, "FALSE", nullptr);
        return FALSE;
    }

    const DWORD nIndex = strref & STRREF_INDEX_MASK;
    const ULONGLONG nFileLength = pFile->GetLength();
    const ULONGLONG nEntry = CTlkFile::HEADER_SIZE + static_cast<ULONGLONG>(ENTRY_SIZE) * nIndex;
    // An index past the last entry ends here quietly; the assertion below is left for a seek or
    // read that fails inside the file.
    if (nEntry + ENTRY_SIZE > nFileLength) {
        return FALSE;
    }
    BYTE aEntry[ENTRY_SIZE];
    if (nEntry > MAX_SEEK || pFile->Seek(static_cast<LONG>(nEntry), CFile::begin) != static_cast<LONG>(nEntry)
        || pFile->Read(aEntry, ENTRY_SIZE) != ENTRY_SIZE) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", "Invalid strref passed to talk table fetch");
        return FALSE;
    }
    const WORD wFlags = ReadUint16LE(aEntry);
    if ((wFlags & FLAG_SOUND) != 0) {
        str.SetSound(CResRef(aEntry + ENTRY_SOUND));
        str.nPitchVariance = ReadUint32LE(aEntry + ENTRY_PITCH);
        str.nVolumeVariance = ReadUint32LE(aEntry + ENTRY_VOLUME);
    } else {
        // The caller may pass a used str, so an entry without sound has to wipe what an earlier
        // lookup left there.
        str.ClearSound();
        str.nPitchVariance = 0;
        str.nVolumeVariance = 0;
    }
    if ((wFlags & FLAG_TEXT) == 0) {
        str.szText.Empty();
        return TRUE;
    }

    // In 64 bits: a 32-bit sum wraps for offsets near 4 GiB and would name bytes elsewhere.
    const DWORD nLength = ReadUint32LE(aEntry + ENTRY_TEXT_LENGTH);
    // The stored offset counts from the data offset, not from the start of the file. With a data
    // offset of 0x100 and a stored 0xFFFFFFF0 the sum is 0x1000000F0, where 32 bits would give
    // 0xF0, inside the file.
    const ULONGLONG nText
        = static_cast<ULONGLONG>(pFile->GetDataOffset()) + ReadUint32LE(aEntry + ENTRY_TEXT_OFFSET);
    CString sText;
    if (nText + nLength > nFileLength || !ReadText(*pFile, nText, nLength, sText)) {
        str.Clear();
        return FALSE;
    }
    SubstituteTokens(sText, wFlags);
    // Added after the token pass, so the prefix is not scanned. The number is the index without
    // the table bits: entry 12 reads "12 : text".
    if (g_bStrrefOn) {
        CString sPrefixed;
        sPrefixed.Format("%ld : %s", static_cast<LONG>(nIndex), sText);
        sText = sPrefixed;
    }
    str.szText = sText;
    return TRUE;
}

// Fills in the sound fields only; str.szText stays as the caller had it.
BOOL CTlkTable::FetchSound(STRREF strref, STR_RES& str)
{
    CSingleLock lock(&m_lock, TRUE);
    const BYTE nTable = static_cast<BYTE>((strref & STRREF_TABLE_MASK) >> STRREF_TABLE_SHIFT);
    CTlkFile* pFile = FindFile(MakeKey(nTable, m_nCurrentVariant));
    if (pFile == nullptr || !pFile->m_bOpen) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        return FALSE;
    }
    const DWORD nIndex = strref & STRREF_INDEX_MASK;
    const ULONGLONG nEntry = CTlkFile::HEADER_SIZE + static_cast<ULONGLONG>(ENTRY_SIZE) * nIndex;
    BYTE aEntry[ENTRY_SIZE];
    // There is no length test here: a seek past the end succeeds, and the short read that follows
    // is what rejects an index out of range.
    if (nEntry > MAX_SEEK || pFile->Seek(static_cast<LONG>(nEntry), CFile::begin) != static_cast<LONG>(nEntry)
        || pFile->Read(aEntry, ENTRY_SIZE) != ENTRY_SIZE) {
        return FALSE;
    }
    const WORD wFlags = ReadUint16LE(aEntry);
    if ((wFlags & FLAG_SOUND) != 0) {
        str.SetSound(CResRef(aEntry + ENTRY_SOUND));
        str.nPitchVariance = ReadUint32LE(aEntry + ENTRY_PITCH);
        str.nVolumeVariance = ReadUint32LE(aEntry + ENTRY_VOLUME);
    } else {
        str.ClearSound();
        str.nPitchVariance = 0;
        str.nVolumeVariance = 0;
    }
    return TRUE;
}
