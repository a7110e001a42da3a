// CTlkOverrideText: texts of the override pair in linked blocks with a free list.
#include "CTlkOverrideText.h"

#include <cstring>
#include <set>

#include "TsAssert.h"
#include "TsUtil.h"
#include "stream/ByteOrder.h"

namespace {

// Offsets inside a block.
constexpr DWORD BLOCK_PREVIOUS = 4;
constexpr DWORD BLOCK_TEXT_START = 8;
constexpr DWORD BLOCK_NEXT = 520;
// The highest offset the file layer can move to.
constexpr DWORD MAX_SEEK = 0x7FFFFFFFu;

// TRUE when a whole block at nOffset lies inside a file of nEnd bytes.
BOOL IsWholeBlock(DWORD nOffset, DWORD nEnd)
{
    return static_cast<ULONGLONG>(nOffset) + CTlkOverrideText::BLOCK_SIZE <= nEnd;
}

// TRUE when a free-list link names a block that can be used: a whole block inside the file, not
// at 0 (the head's place, and the failure result of AddString).
BOOL IsUsableFreeBlock(DWORD nOffset, DWORD nEnd)
{
    return nOffset >= 4 && IsWholeBlock(nOffset, nEnd);
}

} // namespace

CTlkOverrideText::CTlkOverrideText()
    : m_nFreeHead(NO_BLOCK)
    , m_bOpen(FALSE)
{
}

CTlkOverrideText::~CTlkOverrideText() { }

BOOL CTlkOverrideText::SeekTo(DWORD nOffset)
{
    return nOffset <= MAX_SEEK
        && Seek(static_cast<LONG>(nOffset), CFile::begin) == static_cast<LONG>(nOffset);
}

BOOL CTlkOverrideText::ReadHead()
{
    if (!SeekTo(0)) {
        return FALSE;
    }
    BYTE aHead[4];
    m_nFreeHead = Read(aHead, 4) == 4 ? ReadUint32LE(aHead) : NO_BLOCK;
    return TRUE;
}

BOOL CTlkOverrideText::WriteHead()
{
    BYTE aHead[4];
    WriteUint32LE(aHead, m_nFreeHead);
    return SeekTo(0) && Write(aHead, 4);
}

BOOL CTlkOverrideText::ReadBlock(DWORD nOffset, BYTE* pBlock)
{
    return SeekTo(nOffset) && Read(pBlock, BLOCK_SIZE) == BLOCK_SIZE;
}

BOOL CTlkOverrideText::WriteBlock(DWORD nOffset, const BYTE* pBlock)
{
    return nOffset <= MAX_SEEK - BLOCK_SIZE && SeekTo(nOffset) && Write(pBlock, BLOCK_SIZE);
}

DWORD CTlkOverrideText::AddString(const CString& sText)
{
    DWORD nEnd = GetLength();
    if (nEnd < 4) {
        // The head goes first, so that blocks start at 4 and 0 never names a block.
        m_nFreeHead = NO_BLOCK;
        if (!WriteHead()) {
            WarningFailed(__LINE__, __FILE__, "FALSE", "Failed to Add String.");
            return 0;
        }
        nEnd = 4;
    } else if (!ReadHead()) {
        WarningFailed(__LINE__, __FILE__, "FALSE", "Failed to Add String.");
        return 0;
    }

    const DWORD nLength = static_cast<DWORD>(sText.GetLength());
    const DWORD nBlocks = nLength / BLOCK_TEXT + 1;
    const char* pText = sText;
    DWORD nCur = IsUsableFreeBlock(m_nFreeHead, nEnd) ? m_nFreeHead : NO_BLOCK;
    DWORD nPrev = NO_BLOCK;
    DWORD nResult = NO_BLOCK;
    BYTE aBlock[BLOCK_SIZE];
    for (DWORD j = 0; j < nBlocks; j++) {
        DWORD nPos;
        DWORD nNext;
        if (nCur == NO_BLOCK) {
            // Appended: the next block, if any, follows it.
            if (nEnd > MAX_SEEK - BLOCK_SIZE) {
                WarningFailed(__LINE__, __FILE__, "FALSE", "Failed to Add String.");
                return 0;
            }
            nPos = nEnd;
            nEnd += BLOCK_SIZE;
            nNext = nEnd;
        } else {
            // A free block: the next block goes where the free list goes on, or at the end.
            if (!ReadBlock(nCur, aBlock)) {
                WarningFailed(__LINE__, __FILE__, "FALSE", "Failed to Add String.");
                return 0;
            }
            nPos = nCur;
            DWORD nFreeNext = ReadUint32LE(aBlock + BLOCK_NEXT);
            if (!IsUsableFreeBlock(nFreeNext, nEnd)) {
                nFreeNext = NO_BLOCK;
            }
            nNext = nFreeNext == NO_BLOCK ? nEnd : nFreeNext;
            nCur = nFreeNext;
        }
        if (nResult == NO_BLOCK) {
            nResult = nPos;
        }
        if (j + 1 == nBlocks) {
            nNext = NO_BLOCK;
        }
        memset(aBlock, 0, sizeof(aBlock));
        WriteUint32LE(aBlock + BLOCK_PREVIOUS, nPrev);
        const DWORD nFirst = j * BLOCK_TEXT;
        const DWORD nChunk = nLength - nFirst < BLOCK_TEXT ? nLength - nFirst : BLOCK_TEXT;
        memcpy(aBlock + BLOCK_TEXT_START, pText + nFirst, nChunk);
        WriteUint32LE(aBlock + BLOCK_NEXT, nNext);
        if (!WriteBlock(nPos, aBlock)) {
            WarningFailed(__LINE__, __FILE__, "FALSE", "Failed to Add String.");
            return 0;
        }
        nPrev = nPos;
    }
    m_nFreeHead = nCur;
    if (!WriteHead()) {
        WarningFailed(__LINE__, __FILE__, "FALSE", "Failed to Add String.");
        return 0;
    }
    return nResult;
}

void CTlkOverrideText::RemoveString(DWORD nOffset)
{
    if (!ReadHead()) {
        WarningFailed(__LINE__, __FILE__, "FALSE", "Failed to Remove String.");
        return;
    }
    const DWORD nOldHead = m_nFreeHead;
    const DWORD nMaxBlocks = GetLength() / BLOCK_SIZE;
    std::set<DWORD> visited;
    BYTE aBlock[BLOCK_SIZE];
    DWORD nLast = NO_BLOCK;
    DWORD nCur = nOffset;
    for (DWORD n = 0; n < nMaxBlocks && nCur != NO_BLOCK && visited.insert(nCur).second; n++) {
        if (!ReadBlock(nCur, aBlock)) {
            if (nLast == NO_BLOCK) {
                WarningFailed(__LINE__, __FILE__, "FALSE", "Failed to seek.  Table closed?");
            }
            break;
        }
        memset(aBlock + BLOCK_TEXT_START, 0, BLOCK_TEXT);
        if (!WriteBlock(nCur, aBlock)) {
            WarningFailed(__LINE__, __FILE__, "FALSE", "Failed to seek.  Table closed?");
            break;
        }
        nLast = nCur;
        nCur = ReadUint32LE(aBlock + BLOCK_NEXT);
    }
    if (nLast == NO_BLOCK) {
        // Not one block of the chain could be read: nothing joins the free list.
        return;
    }
    // The chain's last block (as far as the walk went) leads on to the old free list.
    if (!ReadBlock(nLast, aBlock)) {
        WarningFailed(__LINE__, __FILE__, "FALSE", "Failed to Add String.");
        return;
    }
    WriteUint32LE(aBlock + BLOCK_NEXT, nOldHead);
    m_nFreeHead = nOffset;
    if (!WriteBlock(nLast, aBlock) || !WriteHead()) {
        WarningFailed(__LINE__, __FILE__, "FALSE", "Failed to Add String.");
    }
}

void CTlkOverrideText::GetString(DWORD nOffset, CString& sText)
{
    CString sGathered;
    const DWORD nMaxBlocks = GetLength() / BLOCK_SIZE;
    std::set<DWORD> visited;
    BYTE aBlock[BLOCK_SIZE];
    DWORD nCur = nOffset;
    for (DWORD n = 0; n < nMaxBlocks && nCur != NO_BLOCK && visited.insert(nCur).second; n++) {
        if (!SeekTo(nCur)) {
            sText.Empty();
            WarningFailed(__LINE__, __FILE__, "FALSE", "Failed to seek.  Table closed?");
            return;
        }
        if (Read(aBlock, BLOCK_SIZE) != BLOCK_SIZE) {
            break;
        }
        const BYTE* pText = aBlock + BLOCK_TEXT_START;
        const void* pZero = memchr(pText, 0, BLOCK_TEXT);
        const int nChunk = pZero != nullptr ? static_cast<int>(static_cast<const BYTE*>(pZero) - pText)
                                            : static_cast<int>(BLOCK_TEXT);
        sGathered += CString(reinterpret_cast<const char*>(pText), nChunk);
        nCur = ReadUint32LE(aBlock + BLOCK_NEXT);
    }
    DBCSTrimRight(sGathered);
    sText = sGathered;
}
