// CTlkOverrideHeader: the override pair's header file and its in-memory entry table.
#include "CTlkOverrideHeader.h"

#include <cstring>
#include <new>

#include "TsAssert.h"
#include "TsLog.h"
#include "stream/ByteOrder.h"

namespace {

// Offset of the entry count in the header.
constexpr DWORD OFFSET_COUNT = 12;
// Entries read from the file per read call.
constexpr DWORD ENTRIES_PER_READ = 1024;

} // namespace

// Once this constructor returns, m_nTableSize is at least 1, so Insert and Find can take a strref
// modulo it. The null table and zero size set first matter because Reset frees the old contents
// before it allocates.
CTlkOverrideHeader::CTlkOverrideHeader()
    : m_bOpen(FALSE)
    , m_pTable(nullptr)
    , m_nTableSize(0)
{
    memset(&m_header, 0, sizeof(m_header));
    Reset(INITIAL_SLOTS);
}

CTlkOverrideHeader::~CTlkOverrideHeader()
{
    FreeEntries();
    delete[] m_pTable;
}

// Decodes one packed 28-byte little-endian record, field by field, so struct padding and byte
// order don't affect the file. soundResRef must stay 8 bytes, since volumeVariance follows it at
// 16; it is copied raw, with no terminator added. WriteEntry must mirror any change of layout.
void CTlkOverrideHeader::ReadEntry(const BYTE* pBytes, TLK_OVERRIDE_ENTRY& entry)
{
    entry.strref = ReadUint32LE(pBytes);
    entry.flags = ReadUint32LE(pBytes + 4);
    memcpy(entry.soundResRef, pBytes + 8, sizeof(entry.soundResRef));
    entry.volumeVariance = ReadUint32LE(pBytes + 16);
    entry.pitchVariance = ReadUint32LE(pBytes + 20);
    entry.offset = ReadUint32LE(pBytes + 24);
}

void CTlkOverrideHeader::WriteEntry(const TLK_OVERRIDE_ENTRY& entry, BYTE* pBytes)
{
    WriteUint32LE(pBytes, entry.strref);
    WriteUint32LE(pBytes + 4, entry.flags);
    memcpy(pBytes + 8, entry.soundResRef, sizeof(entry.soundResRef));
    WriteUint32LE(pBytes + 16, entry.volumeVariance);
    WriteUint32LE(pBytes + 20, entry.pitchVariance);
    WriteUint32LE(pBytes + 24, entry.offset);
}

void CTlkOverrideHeader::LogBadFile(const char* szProblem, DWORD nOffset) const
{
    if (g_bLoggingOn) {
        g_logLine.Format(
            "Tessel: %s: talk-table override header: %s at byte %lu\n", GetFilePath(), szProblem, nOffset);
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
}

// Leaves the array allocated with null slots, which lets Reset use it again at an unchanged size.
void CTlkOverrideHeader::FreeEntries()
{
    for (DWORD i = 0; i < m_nTableSize; i++) {
        delete m_pTable[i];
        m_pTable[i] = nullptr;
    }
}

void CTlkOverrideHeader::Reset(DWORD nSlots)
{
    FreeEntries();
    if (nSlots == 0) {
        nSlots = 1;
    }
    if (nSlots != m_nTableSize) {
        delete[] m_pTable;
        // The trailing parentheses set each slot to null; Insert and Find take null as the end of
        // a probe.
        m_pTable = new TLK_OVERRIDE_ENTRY*[nSlots]();
        m_nTableSize = nSlots;
    }
}

BOOL CTlkOverrideHeader::Unmarshal()
{
    if (Seek(0, CFile::begin) != 0) {
        WarningFailed(__LINE__, __FILE__, "FALSE", "Failed to Seek/read.");
        // Of the failures here only this one clears m_bOpen, and it leaves the old table in place.
        m_bOpen = FALSE;
        return FALSE;
    }
    BYTE aHeader[HEADER_SIZE];
    const UINT nRead = Read(aHeader, HEADER_SIZE);
    if (nRead == 0) {
        // A file begun empty: an empty table, the header as it was.
        Reset(MIN_LOADED_SLOTS);
        return TRUE;
    }
    if (nRead != HEADER_SIZE || memcmp(aHeader, "TLK ", 4) != 0) {
        // Override files come with saves and from hosts: a damaged one gives an empty table
        // instead of stopping the program.
        LogBadFile(
            nRead != HEADER_SIZE ? "the header is shorter than 20 bytes" : "the signature is not \"TLK \"",
            0);
        Reset(MIN_LOADED_SLOTS);
        return FALSE;
    }
    memcpy(m_header.szSignature, aHeader, 4);
    m_header.nField4 = ReadUint32LE(aHeader + 4);
    m_header.nReserved1 = ReadUint32LE(aHeader + 8);
    m_header.nEntries = ReadUint32LE(aHeader + OFFSET_COUNT);
    m_header.nReserved2 = ReadUint32LE(aHeader + 16);

    // The count is cut to the whole entries the file holds before the table is sized by it.
    const DWORD nLength = GetLength();
    // The comparison keeps the unsigned subtraction from wrapping on a short file. With 28-byte
    // entries, a file of 100 bytes holds (100 - 20) / 28 = 2 whole ones.
    const DWORD nPresent = nLength > HEADER_SIZE ? (nLength - HEADER_SIZE) / ENTRY_SIZE : 0;
    DWORD nCount = m_header.nEntries;
    if (nCount > nPresent) {
        LogBadFile("the entry count is larger than the entries present and is cut", OFFSET_COUNT);
        nCount = nPresent;
    }
    // Half as many slots again as entries keeps probes short: 1000 entries ask for 1500 slots. The
    // product is 64-bit because 32 bits would overflow above 28,633,115 entries.
    ULONGLONG nSlots = static_cast<ULONGLONG>(nCount) * 150 / 100;
    if (nSlots <= MIN_LOADED_SLOTS) {
        nSlots = MIN_LOADED_SLOTS;
    }
    Reset(static_cast<DWORD>(nSlots));

    BYTE aEntries[ENTRIES_PER_READ * ENTRY_SIZE];
    DWORD nDone = 0;
    while (nDone < nCount) {
        // 2500 entries are read in batches of 1024, 1024 and 452.
        const DWORD nWant = nCount - nDone < ENTRIES_PER_READ ? nCount - nDone : ENTRIES_PER_READ;
        const UINT nGot = Read(aEntries, nWant * ENTRY_SIZE);
        const DWORD nWhole = nGot / ENTRY_SIZE;
        for (DWORD i = 0; i < nWhole; i++) {
            TLK_OVERRIDE_ENTRY* pEntry = new TLK_OVERRIDE_ENTRY;
            ReadEntry(aEntries + i * ENTRY_SIZE, *pEntry);
            // The table owns the entry from here on. If the file repeats a strref, the later
            // record replaces the earlier one.
            Insert(pEntry);
        }
        // Advanced before the check, so that the logged offset is that of the first entry not read
        // whole.
        nDone += nWhole;
        if (nWhole != nWant) {
            // The entries read whole are kept.
            LogBadFile("an entry cannot be read whole", HEADER_SIZE + nDone * ENTRY_SIZE);
            break;
        }
    }
    return TRUE;
}

// Writes the live entries in slot order, then the header, then cuts the file to size. Entries
// flagged as removed are left out of the file but stay in the table.
BOOL CTlkOverrideHeader::Marshal()
{
    DWORD nLive = 0;
    for (DWORD i = 0; i < m_nTableSize; i++) {
        if (m_pTable[i] != nullptr && (m_pTable[i]->flags & FLAG_REMOVED) == 0) {
            nLive++;
        }
    }
    const ULONGLONG nBytes = static_cast<ULONGLONG>(nLive) * ENTRY_SIZE;
    // Keeps header and entries together within the largest signed 32-bit file offset.
    if (nBytes > 0x7FFFFFFFu - HEADER_SIZE) {
        WarningFailed(__LINE__, __FILE__, "FALSE", "Failed to Marshal.");
        return FALSE;
    }
    BYTE* pBytes = new (std::nothrow) BYTE[nBytes == 0 ? 1 : nBytes];
    if (pBytes == nullptr) {
        WarningFailed(__LINE__, __FILE__, "FALSE", "Failed to Marshal.");
        return FALSE;
    }
    DWORD n = 0;
    for (DWORD i = 0; i < m_nTableSize; i++) {
        // Must be the same test as in the counting loop, because the buffer is sized by that
        // count.
        if (m_pTable[i] != nullptr && (m_pTable[i]->flags & FLAG_REMOVED) == 0) {
            WriteEntry(*m_pTable[i], pBytes + n * ENTRY_SIZE);
            n++;
        }
    }
    const BOOL bEntries = Seek(HEADER_SIZE, CFile::begin) == static_cast<LONG>(HEADER_SIZE)
        && Write(pBytes, static_cast<UINT>(nBytes));
    delete[] pBytes;
    if (!bEntries) {
        WarningFailed(__LINE__, __FILE__, "FALSE", "Failed to Marshal.");
        return FALSE;
    }

    // Set only after the entries are written, so a failure above leaves the old count in memory
    // and the header bytes in the file untouched.
    m_header.nEntries = n;
    memcpy(m_header.szSignature, "TLK ", 4);
    BYTE aHeader[HEADER_SIZE];
    memcpy(aHeader, m_header.szSignature, 4);
    WriteUint32LE(aHeader + 4, m_header.nField4);
    WriteUint32LE(aHeader + 8, m_header.nReserved1);
    WriteUint32LE(aHeader + OFFSET_COUNT, m_header.nEntries);
    WriteUint32LE(aHeader + 16, m_header.nReserved2);
    if (Seek(0, CFile::begin) != 0 || !Write(aHeader, HEADER_SIZE)) {
        WarningFailed(__LINE__, __FILE__, "FALSE", "Failed to Add String.");
        return FALSE;
    }
    // Drops the tail left when the file was longer before.
    return SetLength(HEADER_SIZE + static_cast<DWORD>(nBytes));
}

// Takes ownership of pEntry and probes linearly from strref modulo the table size. With 10 slots,
// strrefs 7, 17 and 27 land in slots 7, 8 and 9, and 37 wraps round to slot 0.
BOOL CTlkOverrideHeader::Insert(TLK_OVERRIDE_ENTRY* pEntry)
{
    const DWORD nHome = pEntry->strref % m_nTableSize;
    DWORD i = nHome;
    do {
        TLK_OVERRIDE_ENTRY* pSlot = m_pTable[i];
        if (pSlot == nullptr) {
            m_pTable[i] = pEntry;
            return TRUE;
        }
        // Flags are not looked at, so a new entry also takes the place of a removed one with the
        // same strref.
        if (pSlot->strref == pEntry->strref) {
            delete pSlot;
            m_pTable[i] = pEntry;
            return TRUE;
        }
        i = i + 1 == m_nTableSize ? 0 : i + 1;
    } while (i != nHome);
    // The probe came back to its start, so no slot is free.
    Grow(pEntry);
    return FALSE;
}

BOOL CTlkOverrideHeader::Grow(TLK_OVERRIDE_ENTRY* pEntry)
{
    TLK_OVERRIDE_ENTRY** pTable = new (std::nothrow) TLK_OVERRIDE_ENTRY*[m_nTableSize + 1];
    if (pTable == nullptr || m_nTableSize == 0xFFFFFFFFu) {
        // pTable may be null here, which delete[] accepts. The entry is deleted because Insert has
        // already taken it over; the table stays as it was.
        delete[] pTable;
        delete pEntry;
        return FALSE;
    }
    memcpy(pTable, m_pTable, sizeof(TLK_OVERRIDE_ENTRY*) * m_nTableSize);
    pTable[m_nTableSize] = pEntry;
    delete[] m_pTable;
    m_pTable = pTable;
    m_nTableSize++;
    return TRUE;
}

// The result still belongs to the table and is invalid once Reset runs or Insert replaces that
// strref.
TLK_OVERRIDE_ENTRY* CTlkOverrideHeader::Find(STRREF strref) const
{
    const DWORD nHome = strref % m_nTableSize;
    DWORD i = nHome;
    do {
        TLK_OVERRIDE_ENTRY* pSlot = m_pTable[i];
        if (pSlot == nullptr) {
            return nullptr;
        }
        if (pSlot->strref == strref) {
            // A removed entry reads as absent but keeps its slot, so probes for entries placed
            // beyond it don't stop early at a null.
            return (pSlot->flags & FLAG_REMOVED) != 0 ? nullptr : pSlot;
        }
        i = i + 1 == m_nTableSize ? 0 : i + 1;
    } while (i != nHome);
    return nullptr;
}
