// CTlkTableOverride: the override pair's operations, the host's transfer and the client's.
#include "CTlkTableOverride.h"

#include <cstring>
#include <vector>

#include "CTessel.h"
#include "CTlkTable.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "afx/CSingleLock.h"
#include "stream/ByteOrder.h"

namespace {

// Both files are opened read-write and shared, so that the save code may copy them while open.
constexpr UINT OPEN_KEEP = CFile::modeReadWrite | CFile::modeCreate | CFile::modeNoTruncate
    | CFile::shareDenyNone | CFile::typeBinary;
constexpr UINT OPEN_EMPTY
    = CFile::modeReadWrite | CFile::modeCreate | CFile::shareDenyNone | CFile::typeBinary;

// TRUE when this machine takes part in an open session, as host (bHost) or as client.
BOOL InSession(BOOL bHost)
{
    if (g_pTessel == nullptr || !g_pTessel->cNetwork.GetSessionOpen()) {
        return FALSE;
    }
    return g_pTessel->cNetwork.GetSessionHosting() ? bHost : !bHost;
}

// TRUE when the file exists (it is opened for reading only and closed again: nothing is created).
BOOL FileExists(const char* szPath)
{
    CFile file;
    return file.Open(szPath, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary);
}

} // namespace

const char* const CTlkTableOverride::DEFAULT_HEADER_FILE = "temp//default.toh";
const char* const CTlkTableOverride::DEFAULT_TEXT_FILE = "temp//default.tot";

CTlkTableOverride::CTlkTableOverride() { }

CTlkTableOverride::~CTlkTableOverride() { }

BOOL CTlkTableOverride::IsOpen() const
{
    CSingleLock lock(&m_lock, TRUE);
    return IsOpenLocked();
}

void CTlkTableOverride::LogBadTransfer(const char* szProblem, DWORD nOffset)
{
    if (g_bLoggingOn) {
        g_logLine.Format(
            "Tessel: talk-table override transfer refused: %s at byte %lu\n", szProblem, nOffset);
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
}

// ----- Opening and closing -----

void CTlkTableOverride::Open(const CString& sHeaderPath, const CString& sTextPath)
{
    CSingleLock lock(&m_lock, TRUE);
    OpenLocked(sHeaderPath, sTextPath);
}

void CTlkTableOverride::OpenLocked(const CString& sHeaderPath, const CString& sTextPath)
{
    // A file object opens one file at a time: whatever is open goes first.
    CloseLocked();
    if (!m_cHeader.Open(sHeaderPath, OPEN_KEEP)) {
        return;
    }
    m_cHeader.m_bOpen = TRUE;
    // A damaged header file gives an empty table; the text file opens all the same.
    m_cHeader.Unmarshal();
    if (m_cText.Open(sTextPath, OPEN_KEEP)) {
        m_cText.m_bOpen = TRUE;
    } else {
        WarningFailed(__LINE__, __FILE__, "FALSE", "Failed to Open.");
    }
}

void CTlkTableOverride::OpenDefault()
{
    Open(DEFAULT_HEADER_FILE, DEFAULT_TEXT_FILE);
}

void CTlkTableOverride::Create(const CString& sHeaderPath, const CString& sTextPath)
{
    CSingleLock lock(&m_lock, TRUE);
    CreateLocked(sHeaderPath, sTextPath);
}

void CTlkTableOverride::CreateLocked(const CString& sHeaderPath, const CString& sTextPath)
{
    CloseLocked();
    if (!m_cHeader.Open(sHeaderPath, OPEN_EMPTY)) {
        AssertionFailed(__LINE__, __FILE__, "m_cHeader.IsOpen()", nullptr);
    }
    m_cHeader.m_bOpen = TRUE;
    m_cHeader.Unmarshal();
    memcpy(m_cHeader.m_header.szSignature, "TLK ", 4);
    m_cHeader.m_header.nField4 = 1;
    m_cHeader.m_header.nReserved1 = 0;
    m_cHeader.m_header.nEntries = 0;
    m_cHeader.m_header.nReserved2 = 0;

    if (!m_cText.Open(sTextPath, OPEN_EMPTY)) {
        AssertionFailed(__LINE__, __FILE__, "m_cText.m_bOpen", nullptr);
    }
    m_cText.m_bOpen = TRUE;
    m_cText.m_nFreeHead = CTlkOverrideText::NO_BLOCK;
    BYTE aHead[4];
    WriteUint32LE(aHead, CTlkOverrideText::NO_BLOCK);
    m_cText.SeekToBegin();
    if (!m_cText.Write(aHead, 4)) {
        WarningFailed(__LINE__, __FILE__, "FALSE", "Failed to Add String.");
    }
}

void CTlkTableOverride::Close()
{
    CSingleLock lock(&m_lock, TRUE);
    CloseLocked();
}

void CTlkTableOverride::CloseLocked()
{
    if (m_cHeader.CFile::IsOpen()) {
        m_cHeader.Close();
    }
    m_cHeader.m_bOpen = FALSE;
    if (m_cText.CFile::IsOpen()) {
        m_cText.Close();
    }
    m_cText.m_bOpen = FALSE;
}

void CTlkTableOverride::Commit()
{
    CSingleLock lock(&m_lock, TRUE);
    if (m_cHeader.IsOpen()) {
        m_cHeader.Marshal();
    }
}

// ----- Entries -----

BOOL CTlkTableOverride::Fetch(STRREF strref, STR_RES& str)
{
    CSingleLock lock(&m_lock, TRUE);
    if (!IsOpenLocked()) {
        return FALSE;
    }
    const TLK_OVERRIDE_ENTRY* pEntry = m_cHeader.Find(strref);
    if (pEntry == nullptr) {
        return FALSE;
    }
    if ((pEntry->flags & CTlkTable::FLAG_SOUND) != 0) {
        str.SetSound(CResRef(pEntry->soundResRef));
        str.nPitchVariance = pEntry->pitchVariance;
        str.nVolumeVariance = pEntry->volumeVariance;
    } else {
        str.ClearSound();
        str.nPitchVariance = 0;
        str.nVolumeVariance = 0;
    }
    if ((pEntry->flags & CTlkTable::FLAG_TEXT) != 0) {
        m_cText.GetString(pEntry->offset, str.szText);
    }
    return TRUE;
}

void CTlkTableOverride::Add(STRREF strref, const STR_RES& str)
{
    CSingleLock lock(&m_lock, TRUE);
    if (!IsOpenLocked()) {
        return;
    }
    if (m_cHeader.Find(strref) != nullptr) {
        RemoveLocked(strref);
    }
    TLK_OVERRIDE_ENTRY entry;
    memset(&entry, 0, sizeof(entry));
    const CResRef cSound = str.GetSoundName();
    entry.strref = strref;
    entry.flags
        = (str.szText.IsEmpty() ? 0 : CTlkTable::FLAG_TEXT) | (cSound.IsEmpty() ? 0 : CTlkTable::FLAG_SOUND);
    cSound.CopyToBytes(entry.soundResRef);
    entry.volumeVariance = str.nVolumeVariance;
    entry.pitchVariance = str.nPitchVariance;
    if (!str.szText.IsEmpty()) {
        entry.offset = m_cText.AddString(str.szText);
        if (entry.offset == 0) {
            // The text could not be stored: no entry that names a block it does not have.
            return;
        }
    }
    m_cHeader.Insert(new TLK_OVERRIDE_ENTRY(entry));
}

STRREF CTlkTableOverride::AddNew(const STR_RES& str)
{
    CSingleLock lock(&m_lock, TRUE);
    const STRREF strref = GetNewStrRef();
    TLK_OVERRIDE_ENTRY entry;
    memset(&entry, 0, sizeof(entry));
    entry.flags = str.szText.IsEmpty() ? 0 : CTlkTable::FLAG_TEXT;
    AddEntryLocked(strref, entry, str);
    return strref;
}

void CTlkTableOverride::AddEntry(STRREF strref, const TLK_OVERRIDE_ENTRY& entryTemplate, const STR_RES& str)
{
    CSingleLock lock(&m_lock, TRUE);
    AddEntryLocked(strref, entryTemplate, str);
}

void CTlkTableOverride::AddEntryLocked(
    STRREF strref, const TLK_OVERRIDE_ENTRY& entryTemplate, const STR_RES& str)
{
    if (!IsOpenLocked()) {
        return;
    }
    if (m_cHeader.Find(strref) != nullptr) {
        RemoveLocked(strref);
    }
    TLK_OVERRIDE_ENTRY entry = entryTemplate;
    if (!str.szText.IsEmpty()) {
        entry.offset = m_cText.AddString(str.szText);
        if (entry.offset == 0) {
            return;
        }
    }
    entry.strref = strref;
    m_cHeader.Insert(new TLK_OVERRIDE_ENTRY(entry));
}

STRREF CTlkTableOverride::GetNewStrRef()
{
    CSingleLock lock(&m_lock, TRUE);
    // The first number without a live entry, found in one pass over the slots: at most
    // m_nTableSize numbers are taken, so one of the first m_nTableSize + 1 is free. (Asking Find
    // for each number in turn gives the same answer, but costs a probe of a full table for each.)
    const DWORD nSlots = m_cHeader.m_nTableSize;
    std::vector<bool> taken(static_cast<size_t>(nSlots) + 1, false);
    for (DWORD i = 0; i < nSlots; i++) {
        const TLK_OVERRIDE_ENTRY* pEntry = m_cHeader.m_pTable[i];
        if (pEntry != nullptr && (pEntry->flags & FLAG_REMOVED) == 0 && pEntry->strref >= FIRST_NEW_STRREF
            && pEntry->strref - FIRST_NEW_STRREF <= nSlots) {
            taken[pEntry->strref - FIRST_NEW_STRREF] = true;
        }
    }
    DWORD n = 0;
    while (taken[n]) {
        n++;
    }
    return FIRST_NEW_STRREF + n;
}

void CTlkTableOverride::Remove(STRREF strref)
{
    CSingleLock lock(&m_lock, TRUE);
    RemoveLocked(strref);
}

void CTlkTableOverride::RemoveLocked(STRREF strref)
{
    if (!IsOpenLocked()) {
        return;
    }
    TLK_OVERRIDE_ENTRY* pEntry = m_cHeader.Find(strref);
    if (pEntry == nullptr) {
        return;
    }
    pEntry->flags |= FLAG_REMOVED;
    if ((pEntry->flags & CTlkTable::FLAG_TEXT) != 0) {
        m_cText.RemoveString(pEntry->offset);
    }
}

// ----- Transfer between host and client -----

BOOL CTlkTableOverride::ReadWhole(CFile& file, BYTE* pDest, DWORD nSize)
{
    if (nSize == 0) {
        return TRUE;
    }
    return file.Seek(0, CFile::begin) == 0 && file.Read(pDest, nSize) == nSize;
}

DWORD CTlkTableOverride::GetDataSize()
{
    CSingleLock lock(&m_lock, TRUE);
    BOOL bOpenedHere = FALSE;
    if (!m_cHeader.IsOpen() && !m_cText.m_bOpen) {
        // A transfer only reads: without the files there is nothing to send, and none is made.
        if (!FileExists(DEFAULT_HEADER_FILE) || !FileExists(DEFAULT_TEXT_FILE)) {
            return 0;
        }
        OpenLocked(DEFAULT_HEADER_FILE, DEFAULT_TEXT_FILE);
        if (!IsOpenLocked()) {
            CloseLocked();
            return 0;
        }
        bOpenedHere = TRUE;
    }
    const DWORD nHeader = m_cHeader.IsOpen() ? m_cHeader.GetLength() : 0;
    const DWORD nText = m_cText.m_bOpen ? m_cText.GetLength() : 0;
    if (bOpenedHere) {
        CloseLocked();
    }
    return nHeader + nText;
}

DWORD CTlkTableOverride::GetData(BYTE* pBuffer, DWORD nSize)
{
    if (!InSession(TRUE)) {
        return 0;
    }
    CSingleLock lock(&m_lock, TRUE);
    BOOL bOpenedHere = FALSE;
    if (!m_cHeader.IsOpen() && !m_cText.m_bOpen) {
        // A transfer only reads: without the files there is nothing to send, and none is made.
        if (!FileExists(DEFAULT_HEADER_FILE) || !FileExists(DEFAULT_TEXT_FILE)) {
            return 0;
        }
        OpenLocked(DEFAULT_HEADER_FILE, DEFAULT_TEXT_FILE);
        if (!IsOpenLocked()) {
            CloseLocked();
            return 0;
        }
        bOpenedHere = TRUE;
    }
    const DWORD nHeader = m_cHeader.IsOpen() ? m_cHeader.GetLength() : 0;
    const DWORD nText = m_cText.m_bOpen ? m_cText.GetLength() : 0;
    // The buffer is the caller's: one of another size than the two files and their lengths (the
    // files changed since the caller asked for the size, or a wrong length) gets nothing, rather
    // than a part of the pair or a stop of the program.
    const unsigned long long nWanted = 8ull + nHeader + nText;
    if (pBuffer == nullptr || nSize != nWanted) {
        if (bOpenedHere) {
            CloseLocked();
        }
        if (g_bLoggingOn) {
            g_logLine.Format("Tessel: talk-table override transfer of %lu bytes refused: the pair takes %lu\n",
                nSize, static_cast<DWORD>(nWanted));
            LogWrite(&g_logFile, &g_logLine);
            LogFlush(&g_logFile);
        }
        return 0;
    }
    // u32 h, the header file, u32 t, the text file: each part only when it fits whole.
    DWORD nWritten = 0;
    if (nSize >= 4) {
        WriteUint32LE(pBuffer, nHeader);
        nWritten = 4;
        if (nSize - nWritten >= nHeader && ReadWhole(m_cHeader, pBuffer + nWritten, nHeader)) {
            nWritten += nHeader;
            if (nSize - nWritten >= 4) {
                WriteUint32LE(pBuffer + nWritten, nText);
                nWritten += 4;
                if (nSize - nWritten >= nText && ReadWhole(m_cText, pBuffer + nWritten, nText)) {
                    nWritten += nText;
                }
            }
        }
    }
    if (bOpenedHere) {
        CloseLocked();
    }
    // A file that cannot be read whole sends nothing either.
    return nWritten == nSize ? nWritten : 0;
}

BOOL CTlkTableOverride::Marshal(CString sName, const BYTE* pData, DWORD nSize)
{
    (void)sName;
    if (!InSession(FALSE)) {
        return FALSE;
    }
    // The blob comes from another machine: its lengths must add up before any file is touched.
    if (pData == nullptr || nSize < 8) {
        LogBadTransfer("fewer than 8 bytes", 0);
        return FALSE;
    }
    const DWORD nHeader = ReadUint32LE(pData);
    if (nHeader > nSize - 8) {
        LogBadTransfer("the header file's length runs past the end", 0);
        return FALSE;
    }
    const DWORD nText = ReadUint32LE(pData + 4 + nHeader);
    if (nText > nSize - 8 - nHeader
        || 8 + static_cast<ULONGLONG>(nHeader) + static_cast<ULONGLONG>(nText) != nSize) {
        LogBadTransfer("the text file's length does not match the bytes", 4 + nHeader);
        return FALSE;
    }

    CSingleLock lock(&m_lock, TRUE);
    const BOOL bWasClosed = !m_cHeader.IsOpen() && !m_cText.m_bOpen;
    CloseLocked();
    if (!CFile::Remove(DEFAULT_HEADER_FILE) || !CFile::Remove(DEFAULT_TEXT_FILE)) {
        WarningFailed(__LINE__, __FILE__, "FALSE", "Failed to Remove override tlktbl.");
    }
    CreateLocked(DEFAULT_HEADER_FILE, DEFAULT_TEXT_FILE);

    if (!m_cHeader.SetLength(nHeader) || m_cHeader.Seek(0, CFile::begin) != 0
        || (nHeader != 0 && !m_cHeader.Write(pData + 4, nHeader)) || !m_cText.SetLength(nText)
        || m_cText.Seek(0, CFile::begin) != 0 || (nText != 0 && !m_cText.Write(pData + 8 + nHeader, nText))) {
        WarningFailed(__LINE__, __FILE__, "FALSE", "Failed to Open.");
    }
    if (bWasClosed) {
        CloseLocked();
    }
    return TRUE;
}
