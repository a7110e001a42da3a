// CKeyFile: checks and reads the key file (record layout in the header).
#include "CKeyFile.h"

#include <cstring>
#include <new>

#include "CResRef.h"
#include "TsLog.h"
#include "afx/CFile.h"
#include "stream/ByteOrder.h"
#include "win32/Files.h"

namespace {

// Offsets of the header fields.
constexpr DWORD OFFSET_VERSION = 4;
// These positions go into refusal messages; Check itself reads the header fields one after another
// from the stream.
constexpr DWORD OFFSET_BIFF_COUNT = 8;
constexpr DWORD OFFSET_RES_COUNT = 12;
constexpr DWORD OFFSET_RES_OFFSET = 20;
// Offset of the name offset inside an archive entry.
constexpr DWORD BIFF_ENTRY_NAME_OFFSET = 4;

} // namespace

// m_pOwned is set only for bytes that Load read itself. Bytes given to View by a caller stay the
// caller's and are not deleted here.
CKeyFile::CKeyFile()
    : m_pOwned(nullptr)
    , m_nBiffs(0)
    , m_nResources(0)
    , m_nBiffOffset(0)
    , m_nResOffset(0)
    , m_bRefused(FALSE)
    , m_nRefusalOffset(0)
{
}

CKeyFile::~CKeyFile()
{
    delete[] m_pOwned;
}

// Writes to the log without changing the refusal state. CKeyTable uses it for its own memory
// failures, so GetRefusal does not report those.
void CKeyFile::LogRefusal(DWORD nOffset, const char* szReason) const
{
    if (g_bLoggingOn) {
        g_logLine.Format("Tessel: %s: bad key file at byte %lu: %s\n", static_cast<LPCTSTR>(m_sKeyFile),
            nOffset, szReason);
        LogWrite(&g_errFile, &g_logLine);
        LogFlush(&g_errFile);
    }
}

// Records the position and reason for GetRefusal, then logs them; the log depends on g_bLoggingOn,
// the record does not.
void CKeyFile::Refuse(DWORD nOffset, const char* szReason)
{
    m_bRefused = TRUE;
    m_nRefusalOffset = nOffset;
    m_sRefusal = szReason;
    LogRefusal(nOffset, szReason);
}

// Without a refusal the outputs are set to 0 and an empty string, so the caller never keeps old
// values.
BOOL CKeyFile::GetRefusal(DWORD& nOffset, CString& sReason) const
{
    nOffset = m_bRefused ? m_nRefusalOffset : 0;
    sReason = m_bRefused ? m_sRefusal : CString();
    return m_bRefused;
}

// Reads the whole file into a buffer it owns and hands that to View for checking.
BOOL CKeyFile::Load(const char* szKeyFile)
{
    m_bRefused = FALSE;
    m_nRefusalOffset = 0;
    m_sRefusal.Empty();
    delete[] m_pOwned;
    m_pOwned = nullptr;
    // The stream is detached along with the buffer just freed, so a failure below does not leave
    // it on deleted bytes.
    m_stream.Reset(nullptr, 0);
    m_sKeyFile = szKeyFile;

    CFile file;
    if (szKeyFile == nullptr || !file.Open(szKeyFile, CFile::modeRead | CFile::shareDenyWrite)) {
        Refuse(0, "the file does not open");
        return FALSE;
    }
    DWORD nHigh = 0;
    DWORD nSize = GetFileSize(file.m_hFile, &nHigh);
    // A high part other than 0 means a size that does not fit a DWORD. A low part equal to
    // INVALID_FILE_SIZE is refused as well.
    if (nHigh != 0 || nSize == INVALID_FILE_SIZE) {
        Refuse(0, "the file's size cannot be read or is above 4 GiB");
        return FALSE;
    }
    // The buffer is as large as the bytes present, never as large as a count in them says.
    BYTE* pData = new (std::nothrow) BYTE[nSize == 0 ? 1 : nSize];
    if (pData == nullptr) {
        Refuse(0, "no memory for the file's bytes");
        return FALSE;
    }
    // A short read counts as a failure. The buffer does not belong to the object yet, so it is
    // deleted here.
    if (file.Read(pData, nSize) != nSize) {
        delete[] pData;
        Refuse(0, "the file cannot be read");
        return FALSE;
    }
    // Ownership is set before View, which would otherwise take the bytes for a caller's.
    m_pOwned = pData;
    return View(m_pOwned, nSize, szKeyFile);
}

BOOL CKeyFile::View(const BYTE* pData, DWORD nSize, const char* szKeyFile)
{
    // Load passes m_pOwned itself, and then the buffer must stay; with other bytes the old buffer
    // is no longer needed.
    if (pData != m_pOwned) {
        delete[] m_pOwned;
        m_pOwned = nullptr;
    }
    m_sKeyFile = szKeyFile;
    m_bRefused = FALSE;
    m_nRefusalOffset = 0;
    m_sRefusal.Empty();
    m_stream.Reset(pData, nSize);
    m_nBiffs = m_nResources = m_nBiffOffset = m_nResOffset = 0;
    if (!Check()) {
        // After a refusal all counts and offsets are 0, so loops over the entries do nothing.
        m_nBiffs = m_nResources = m_nBiffOffset = m_nResOffset = 0;
        return FALSE;
    }
    return TRUE;
}

// Tests the whole layout on local values and stores them in the members only at the end. Each test
// makes the arithmetic of the later ones valid, so their order matters.
BOOL CKeyFile::Check()
{
    if (m_stream.Failed() || m_stream.Size() < HEADER_SIZE) {
        Refuse(m_stream.Size(), "the file is shorter than its 24-byte header");
        return FALSE;
    }
    BYTE signature[4];
    BYTE version[4];
    m_stream.Seek(0);
    m_stream.ReadBytes(signature, sizeof(signature));
    m_stream.ReadBytes(version, sizeof(version));
    DWORD nBiffs = m_stream.ReadUint32LE();
    DWORD nResources = m_stream.ReadUint32LE();
    DWORD nBiffOffset = m_stream.ReadUint32LE();
    DWORD nResOffset = m_stream.ReadUint32LE();
    if (memcmp(signature, "KEY ", 4) != 0) {
        Refuse(0, "the signature is not \"KEY \"");
        return FALSE;
    }
    if (memcmp(version, "V1  ", 4) != 0) {
        Refuse(OFFSET_VERSION, "the version is not \"V1  \"");
        return FALSE;
    }
    if (nBiffs == 0 && nResources == 0) {
        Refuse(OFFSET_BIFF_COUNT, "it lists neither archives nor resources");
        return FALSE;
    }
    // Keeps the subtraction that gives nBlockSize from wrapping.
    if (nResOffset < nBiffOffset) {
        Refuse(OFFSET_RES_OFFSET, "the resource entries start before the archive entries");
        return FALSE;
    }
    const ULONGLONG nFileSize = m_stream.Size();
    if (nResOffset > nFileSize) {
        Refuse(OFFSET_RES_OFFSET, "the archive block runs past the end of the file");
        return FALSE;
    }
    const ULONGLONG nBlockSize = nResOffset - nBiffOffset;
    // The product is formed in 64 bits, so a huge count cannot wrap to a small size and pass. The
    // resource test below does the same.
    if (static_cast<ULONGLONG>(nBiffs) * BIFF_ENTRY_SIZE > nBlockSize) {
        Refuse(OFFSET_BIFF_COUNT, "the archive entries do not fit the archive block");
        return FALSE;
    }
    if (static_cast<ULONGLONG>(nResources) * RES_ENTRY_SIZE > nFileSize - nResOffset) {
        Refuse(OFFSET_RES_COUNT, "the resource entries do not fit the file");
        return FALSE;
    }
    for (DWORD i = 0; i < nBiffs; i++) {
        // This cannot overflow: the entries were just shown to fit a block that ends inside the
        // file.
        const DWORD nField = nBiffOffset + i * BIFF_ENTRY_SIZE + BIFF_ENTRY_NAME_OFFSET;
        m_stream.Seek(nField);
        const DWORD nNameOffset = m_stream.ReadUint32LE();
        if (nNameOffset < nBiffOffset || nNameOffset >= nResOffset) {
            Refuse(nField, "an archive name lies outside the archive block");
            return FALSE;
        }
        CReadStream name;
        // The search covers only the bytes from the name to the end of the block, so a zero
        // further on in the file does not count.
        m_stream.SubStream(nNameOffset, nResOffset - nNameOffset, name);
        if (memchr(name.Data(), 0, name.Size()) == nullptr) {
            Refuse(nNameOffset, "an archive name has no terminating zero inside the archive block");
            return FALSE;
        }
    }
    // One test at the end covers the reads above.
    if (m_stream.Failed()) {
        Refuse(0, "the file cannot be read");
        return FALSE;
    }
    m_nBiffs = nBiffs;
    m_nResources = nResources;
    m_nBiffOffset = nBiffOffset;
    m_nResOffset = nResOffset;
    return TRUE;
}

// pBlock must have room for GetBiffBlockSize() bytes. The name offsets in the copy are made
// relative to the block, which lets CKeyTable keep it without the file.
void CKeyFile::CopyBiffBlock(BYTE* pBlock) const
{
    const DWORD nBlockSize = GetBiffBlockSize();
    CReadStream block;
    m_stream.SubStream(m_nBiffOffset, nBlockSize, block);
    memcpy(pBlock, block.Data(), nBlockSize);
    for (DWORD i = 0; i < m_nBiffs; i++) {
        BYTE* pField = pBlock + i * BIFF_ENTRY_SIZE + BIFF_ENTRY_NAME_OFFSET;
        // With a block starting at byte 24, a name at file offset 60 becomes 36. Check made sure
        // that no name lies before the block, so the result cannot go below 0.
        WriteUint32LE(pField, ReadUint32LE(pField) - m_nBiffOffset);
    }
}

// The index is not tested here; callers stay below GetResCount(). The fields must be read in their
// stored order: name, type, ID.
void CKeyFile::GetResEntry(DWORD nIndex, CResRef& name, WORD& nType, DWORD& nID) const
{
    CReadStream entry;
    m_stream.SubStream(m_nResOffset + nIndex * RES_ENTRY_SIZE, RES_ENTRY_SIZE, entry);
    BYTE raw[CReadStream::RESREF_SIZE];
    entry.ReadResRef(raw);
    name = CResRef(raw);
    nType = entry.ReadUint16LE();
    nID = entry.ReadUint32LE();
}
