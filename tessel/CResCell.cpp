// CResCell: the sprite-cell kind: its parse, the frame lookup and the doubled decoding.
#include "CResCell.h"

#include <cstring>
#include <new>

#include "CResLock.h"
#include "CTessel.h"
#include "CVidTextureCache.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "stream/ByteOrder.h"

namespace {

// The count is stored in one byte, where 0 stands for 256: 0 gives 256 and 7 gives 7. Sizes and
// bounds of the sequence table have to go through here.
DWORD SequenceCount(BYTE nSequences)
{
    return nSequences == 0 ? 256 : nSequences;
}

// The offset is tested first, so nSize - nOffset can't wrap, and offset and length are never
// added. With 100 bytes, offset 90 and length 10 fit, while length 11 doesn't.
BOOL IsInside(ULONGLONG nOffset, ULONGLONG nLength, DWORD nSize)
{
    return nOffset <= nSize && nLength <= nSize - nOffset;
}

// Allocates a table of n records; null when the allocation fails.
template <class T> T* NewTable(DWORD n)
{
    return new (std::nothrow) T[n == 0 ? 1 : n];
}

} // namespace

CResCell::CResCell()
    : CResCell(0)
{
}

// Starts in copying mode, in which the tables outlive the resource's bytes. With m_bCopyTables
// off, ClearParse frees them.
CResCell::CResCell(DWORD nID)
    : CRes(nID)
    , m_bParsed(FALSE)
    , m_pBamHeader(nullptr)
    , m_pBamHeaderCopy(nullptr)
    , m_pFrames(nullptr)
    , m_pSequences(nullptr)
    , m_pFrameList(nullptr)
    , m_nFrameListEntries(0)
    , m_pPalette(nullptr)
    , m_frameDoubled {}
    , m_bParsing(FALSE)
    , m_bCopyTables(TRUE)
{
    m_bCompressible = TRUE;
}

CResCell::~CResCell()
{
    // The frames the OpenGL path kept as textures go with the cell.
    CVidTextureCache::Get().ForgetOwner(this);
    m_critSect.Lock();
    if (m_bParsing) {
        // The lock is released before the assertion, so it isn't held while the failure is
        // reported.
        m_critSect.Unlock();
        TESSEL_ASSERT(!m_bParsing);
    }
    // Tables() copies the pointers, so the emptied set has to be stored back. Otherwise the
    // members would still point at freed tables.
    STables tables = Tables();
    FreeTables(tables);
    SetTables(tables);
    m_critSect.Unlock();
}

// ---- the shared table code ------------------------------------------------------------------------

BOOL CResCell::CheckLayout(const BYTE* pData, DWORD nSize, const char* szSignature, BOOL bPalette,
    BAMHEADER& header, SBamFault& fault)
{
    // Header: 0 signature, 4 version, 8 u16 frames, 10 u8 sequences, 11 u8 compressed colour,
    // 12 u32 table offset, 16 u32 palette offset, 20 u32 lookup offset.
    if (nSize < BAM_HEADER_SIZE) {
        fault = { nSize, "shorter than the header" };
        return FALSE;
    }
    // The fields are read one by one as little-endian values rather than by casting pData, so
    // neither its alignment nor the machine's byte order matters.
    memcpy(header.nSignature, pData, 4);
    memcpy(header.nVersion, pData + 4, 4);
    header.nFrames = ReadUint16LE(pData + 8);
    header.nSequences = pData[10];
    header.nCompressedColor = pData[11];
    header.nTableOffset = ReadUint32LE(pData + 12);
    header.nPaletteOffset = ReadUint32LE(pData + 16);
    header.nFrameListOffset = ReadUint32LE(pData + 20);
    if (memcmp(header.nSignature, szSignature, 4) != 0 || memcmp(header.nVersion, "V1  ", 4) != 0) {
        fault = { 0, "not a version 1 file of its kind" };
        return FALSE;
    }
    const ULONGLONG nFramesBytes = static_cast<ULONGLONG>(header.nFrames) * BAM_FRAME_ENTRY_SIZE;
    const ULONGLONG nSequencesBytes
        = static_cast<ULONGLONG>(SequenceCount(header.nSequences)) * BAM_SEQUENCE_SIZE;
    if (!IsInside(header.nTableOffset, nFramesBytes + nSequencesBytes, nSize)) {
        fault = { header.nTableOffset, "frame and sequence tables past the end" };
        return FALSE;
    }
    // This reads the sequence table itself, so it has to follow the check that the table lies
    // inside the data. Each lookup entry takes 2 bytes.
    const WORD nLookup = SumSequenceFrames(pData, header);
    if (!IsInside(header.nFrameListOffset, static_cast<ULONGLONG>(nLookup) * 2, nSize)) {
        fault = { header.nFrameListOffset, "frame lookup table past the end" };
        return FALSE;
    }
    if (bPalette && !IsInside(header.nPaletteOffset, BAM_PALETTE_SIZE, nSize)) {
        fault = { header.nPaletteOffset, "palette past the end" };
        return FALSE;
    }
    return TRUE;
}

// Adds up the frame counts of the sequences, which gives the number of lookup entries. The sum is
// kept to 16 bits: 40,000 + 30,000 gives 4,464. CheckLayout and RefreshTables both take it from
// here, so the range checked is the range copied.
WORD CResCell::SumSequenceFrames(const BYTE* pData, const BAMHEADER& header)
{
    const BYTE* pSequences
        = pData + header.nTableOffset + static_cast<size_t>(header.nFrames) * BAM_FRAME_ENTRY_SIZE;
    const DWORD nSequences = SequenceCount(header.nSequences);
    WORD nSum = 0;
    for (DWORD i = 0; i < nSequences; i++) {
        nSum = static_cast<WORD>(nSum + ReadUint16LE(pSequences + i * BAM_SEQUENCE_SIZE));
    }
    return nSum;
}

namespace {

// Stores value into slot only when it differs. Copied tables are read without a demand by other
// threads (they outlive the demands); a parse for a new demand reads the same bytes again, so
// with unchanged data it writes nothing those readers could see half-done.
template <class T> void StoreIfChanged(T& slot, const T& value)
{
    if (memcmp(&slot, &value, sizeof(T)) != 0) {
        slot = value;
    }
}

} // namespace

// Copies header, frames, sequences and lookup out of the data, which must have passed CheckLayout.
// A buffer is replaced only when its count changed, so frame pointers handed out earlier stay
// valid when the same data is parsed again.
void CResCell::RefreshTables(const BYTE* pData, const BAMHEADER& header, STables& tables)
{
    // Frames: a new buffer when there is none or the count changed; then read again.
    const DWORD nFrames = header.nFrames;
    if (tables.pFrames == nullptr || tables.pHeader == nullptr || tables.pHeader->nFrames != header.nFrames) {
        delete[] tables.pFrames;
        tables.pFrames = NewTable<BAMFRAMEENTRY>(nFrames);
        if (tables.pFrames == nullptr) {
            AssertionFailed(__LINE__, __FILE__, "m_pFrames != NULL", nullptr);
        }
    }
    const BYTE* p = pData + header.nTableOffset;
    for (DWORD i = 0; i < nFrames; i++, p += BAM_FRAME_ENTRY_SIZE) {
        BAMFRAMEENTRY e;
        e.nWidth = ReadUint16LE(p);
        e.nHeight = ReadUint16LE(p + 2);
        e.nCenterX = ReadInt16LE(p + 4);
        e.nCenterY = ReadInt16LE(p + 6);
        e.nOffset = ReadUint32LE(p + 8);
        StoreIfChanged(tables.pFrames[i], e);
    }

    // Sequences, right after the frames.
    const DWORD nSequences = SequenceCount(header.nSequences);
    // tables.pHeader still holds the previous parse's counts, which tell how large the present
    // buffer is.
    if (tables.pSequences == nullptr || tables.pHeader == nullptr
        || SequenceCount(tables.pHeader->nSequences) != nSequences) {
        delete[] tables.pSequences;
        tables.pSequences = NewTable<BAMSEQUENCE>(nSequences);
        if (tables.pSequences == nullptr) {
            AssertionFailed(__LINE__, __FILE__, "m_pSequences != NULL", nullptr);
        }
    }
    // p carries on from the frame loop, which left it just behind the last frame entry.
    for (DWORD i = 0; i < nSequences; i++, p += BAM_SEQUENCE_SIZE) {
        BAMSEQUENCE sequence;
        sequence.nFrames = ReadUint16LE(p);
        sequence.nStart = ReadUint16LE(p + 2);
        StoreIfChanged(tables.pSequences[i], sequence);
    }

    // Lookup: the sum of the sequences' frame counts.
    const WORD nLookup = SumSequenceFrames(pData, header);
    // The header has no field for this count, so it is kept beside the table. LookupFrame uses it
    // as its bound.
    if (tables.pFrameList == nullptr || tables.nFrameListEntries != nLookup) {
        delete[] tables.pFrameList;
        tables.pFrameList = NewTable<WORD>(nLookup);
        if (tables.pFrameList == nullptr) {
            AssertionFailed(__LINE__, __FILE__, "m_pFrameList != NULL", nullptr);
        }
        tables.nFrameListEntries = nLookup;
    }
    const BYTE* pLookup = pData + header.nFrameListOffset;
    for (DWORD i = 0; i < nLookup; i++) {
        StoreIfChanged(tables.pFrameList[i], ReadUint16LE(pLookup + 2 * i));
    }

    // The header is stored last because the tests above compare with the old counts. Stored first,
    // it would match at once, and a larger table would be written into the old, smaller buffer.
    if (tables.pHeader == nullptr) {
        tables.pHeader = new (std::nothrow) BAMHEADER;
        if (tables.pHeader == nullptr) {
            AssertionFailed(__LINE__, __FILE__, "m_pBamHeaderCopy != NULL", nullptr);
        }
    }
    StoreIfChanged(*tables.pHeader, header);
}

void CResCell::FreeTables(STables& tables)
{
    delete tables.pHeader;
    delete[] tables.pFrames;
    delete[] tables.pSequences;
    delete[] tables.pFrameList;
    // Nulling the set makes a second call harmless and forces RefreshTables to allocate anew.
    tables = {};
}

// Goes from the sequence's start to the lookup entry to the frame. With a start of 12, frame 3
// reads lookup entry 15, and if that holds 40 the result is frame entry 40. Null stands for
// missing tables, an index out of range or an entry marked as no frame.
const BAMFRAMEENTRY* CResCell::LookupFrame(const STables& tables, WORD nSequence, WORD nFrame)
{
    if (tables.pFrameList == nullptr || tables.pSequences == nullptr || tables.pFrames == nullptr
        || tables.pHeader == nullptr) {
        return nullptr;
    }
    if (nSequence >= SequenceCount(tables.pHeader->nSequences)) {
        return nullptr;
    }
    // Added as DWORD, since two WORD values can exceed 65,535 and a wrapped index would pass the
    // bound.
    const DWORD nIndex = static_cast<DWORD>(tables.pSequences[nSequence].nStart) + nFrame;
    if (nIndex >= tables.nFrameListEntries) {
        return nullptr;
    }
    const WORD nEntry = tables.pFrameList[nIndex];
    if (nEntry == BAM_NO_FRAME || nEntry >= tables.pHeader->nFrames) {
        return nullptr;
    }
    return &tables.pFrames[nEntry];
}

void CResCell::DoubleFrame(const BAMFRAMEENTRY& frame, BAMFRAMEENTRY& out)
{
    out.nWidth = static_cast<WORD>(frame.nWidth * 2);
    out.nHeight = static_cast<WORD>(frame.nHeight * 2);
    out.nCenterX = static_cast<SHORT>(frame.nCenterX * 2);
    out.nCenterY = static_cast<SHORT>(frame.nCenterY * 2);
    // The data word stays as stored, so the doubled entry still leads to the same bytes and the
    // same plain flag. GetFrameData halves the sizes again to match them.
    out.nOffset = frame.nOffset;
}

// Tells whether the stream yields nPixels without reading past nAvail, decoding nothing. The
// compressed colour is followed by a count byte n and stands for n + 1 pixels; other bytes are one
// pixel each. With colour 0, the bytes 5, 0, 3, 7 cover 1 + 4 + 1 = 6 pixels. A last run may reach
// beyond the frame.
BOOL CResCell::RleCovers(const BYTE* pSrc, DWORD nAvail, ULONGLONG nPixels, BYTE nCompressedColor)
{
    ULONGLONG nCovered = 0;
    DWORD i = 0;
    while (nCovered < nPixels) {
        if (i >= nAvail) {
            return FALSE;
        }
        if (pSrc[i] == nCompressedColor) {
            if (i + 1 >= nAvail) {
                return FALSE;
            }
            nCovered += static_cast<ULONGLONG>(pSrc[i + 1]) + 1;
            i += 2;
        } else {
            nCovered++;
            i++;
        }
    }
    return TRUE;
}

// nWidth and nHeight are the doubled sizes, and the source has half of each. A source row 7, 9
// becomes 7, 7, 9, 9 and is then copied to the row below.
void CResCell::DecodeDoubledPlain(const BYTE* pSrc, WORD nWidth, WORD nHeight, BYTE* pOut)
{
    const DWORD nOutRow = nWidth;
    const DWORD nSrcWidth = nWidth / 2u;
    const DWORD nSrcHeight = nHeight / 2u;
    // An odd size leaves a last column or row with no source pixel: width 5 has 2 source pixels
    // and fills 4 columns. Clearing first gives the rest a defined value.
    if ((nWidth & 1) != 0 || (nHeight & 1) != 0) {
        memset(pOut, 0, static_cast<size_t>(nWidth) * nHeight);
    }
    BYTE* pRow = pOut;
    for (DWORD y = 0; y < nSrcHeight; y++) {
        const BYTE* pIn = pSrc + static_cast<size_t>(y) * nSrcWidth;
        for (DWORD x = 0; x < nSrcWidth; x++) {
            pRow[2 * x] = pIn[x];
            pRow[2 * x + 1] = pIn[x];
        }
        memcpy(pRow + nOutRow, pRow, nOutRow);
        pRow += 2 * static_cast<size_t>(nOutRow);
    }
}

// Decodes and doubles in one go. Runs don't respect row ends, so x and y hold the source position
// across the whole stream, while pRow points at the output row for y.
void CResCell::DecodeDoubledRle(
    const BYTE* pSrc, DWORD nAvail, BYTE nCompressedColor, WORD nWidth, WORD nHeight, BYTE* pOut)
{
    const DWORD nOutRow = nWidth;
    const DWORD nSrcWidth = nWidth / 2u;
    const DWORD nSrcHeight = nHeight / 2u;
    // The row steps need at least one source pixel across. With a width of 0, ++x could never
    // equal nSrcWidth and no row would end.
    if (nSrcWidth == 0 || nSrcHeight == 0) {
        memset(pOut, nCompressedColor, static_cast<size_t>(nWidth) * nHeight);
        return;
    }
    // Each source row is written into the even output row, then copied to the odd one below it.
    DWORD x = 0;
    DWORD y = 0;
    BYTE* pRow = pOut;
    // Fills the odd last column if there is one, repeats the row below and moves down two output
    // rows. It must run exactly once for each full source row.
    auto finishRow = [&]() {
        memset(pRow + 2 * nSrcWidth, nCompressedColor, nOutRow - 2 * nSrcWidth);
        memcpy(pRow + nOutRow, pRow, nOutRow);
        pRow += 2 * static_cast<size_t>(nOutRow);
        x = 0;
        y++;
    };
    DWORD i = 0;
    while (y < nSrcHeight && i < nAvail) {
        const BYTE b = pSrc[i++];
        if (b != nCompressedColor) {
            pRow[2 * x] = b;
            pRow[2 * x + 1] = b;
            if (++x == nSrcWidth) {
                finishRow();
            }
            continue;
        }
        if (i >= nAvail) {
            break;
        }
        // A run goes on into the next rows; one past the frame's end stops there.
        DWORD nRun = static_cast<DWORD>(pSrc[i++]) + 1;
        while (nRun > 0 && y < nSrcHeight) {
            // Cut at the row's end, and the remainder goes round again. In a frame 3 wide, a run
            // of 3 that starts at x = 1 puts 2 pixels in this row and 1 in the next.
            const DWORD n = nRun < nSrcWidth - x ? nRun : nSrcWidth - x;
            memset(pRow + 2 * x, nCompressedColor, 2 * n);
            x += n;
            nRun -= n;
            if (x == nSrcWidth) {
                finishRow();
            }
        }
    }
    // A stream that ends early leaves the rest in the compressed colour index.
    if (y < nSrcHeight) {
        // Completes the row in which the stream stopped. The fill after it covers the rows below,
        // including an odd last one, and so leaves no byte of the output unset.
        memset(pRow + 2 * x, nCompressedColor, 2 * (nSrcWidth - x));
        finishRow();
    }
    BYTE* pEnd = pOut + static_cast<size_t>(nOutRow) * nHeight;
    if (pRow < pEnd) {
        memset(pRow, nCompressedColor, static_cast<size_t>(pEnd - pRow));
    }
}

// ---- the object ------------------------------------------------------------------------------------

CResCell::STables CResCell::Tables() const
{
    return { m_pBamHeaderCopy, m_pFrames, m_pSequences, m_pFrameList, m_nFrameListEntries };
}

void CResCell::SetTables(const STables& tables)
{
    // The copies' places are read without a demand (see StoreIfChanged): unchanged places are
    // not written again.
    StoreIfChanged(m_pBamHeaderCopy, tables.pHeader);
    StoreIfChanged(m_pFrames, tables.pFrames);
    StoreIfChanged(m_pSequences, tables.pSequences);
    StoreIfChanged(m_pFrameList, tables.pFrameList);
    StoreIfChanged(m_nFrameListEntries, tables.nFrameListEntries);
}

void CResCell::LogFault(const SBamFault& fault) const
{
    if (g_bLoggingOn) {
        g_logLine.Format("Tessel: %s BAM (%u): bad data at byte %lu: %s\n",
            GetResRef().GetTerminated().c_str(), static_cast<UINT>(GetType()), fault.nOffset, fault.szReason);
        LogWrite(&g_errFile, &g_logLine);
        LogFlush(&g_errFile);
    }
}

// Runs with m_critSect held, which is why it unlocks before an assertion. The header and palette
// pointers it keeps point into pData, so they hold only as long as those bytes do. Null data
// changes nothing and reports whether an earlier parse still stands.
BOOL CResCell::Parse(const BYTE* pData)
{
    if (pData == nullptr) {
        return m_bParsed;
    }
    DWORD nSize;
    {
        CResLock lists(CResLock::LISTS);
        nSize = m_nResSizeActual;
    }
    BAMHEADER header;
    SBamFault fault = { 0, nullptr };
    if (m_bCopyTables && nSize >= BAM_HEADER_SIZE && memcmp(pData, "BAM V1  ", 8) == 0) {
        // The game's own files are trusted this far: a table offset past the bytes stops the
        // program, as it always did.
        const DWORD nTableOffset = ReadUint32LE(pData + 12);
        if (!(nTableOffset < nSize)) {
            m_critSect.Unlock();
            AssertionFailed(__LINE__, __FILE__, "pBamHeader->nTableOffset < m_nResSizeActual", nullptr);
        }
    }
    // The lock is recursive and so wouldn't stop the same thread from entering again. This flag
    // catches a parse begun inside another one.
    if (m_bParsing) {
        m_critSect.Unlock();
        TESSEL_ASSERT(!m_bParsing);
    }
    // Checked before any member is touched, so bad data leaves the existing tables as they were.
    if (!CheckLayout(pData, nSize, "BAM ", TRUE, header, fault)) {
        LogFault(fault);
        return FALSE;
    }
    m_bParsing = TRUE;
    STables tables = Tables();
    if (!m_bCopyTables) {
        // Forgotten with the bytes: nothing kept from an earlier parse is reused.
        FreeTables(tables);
    }
    RefreshTables(pData, header, tables);
    SetTables(tables);
    m_pBamHeader = pData;
    m_pPalette = reinterpret_cast<const RGBQUAD*>(pData + header.nPaletteOffset);
    m_bParsed = TRUE;
    m_bParsing = FALSE;
    return TRUE;
}

void* CResCell::Demand()
{
    return DemandParsed(m_bParsed, [this](BYTE* pData) { return Parse(pData); }, [this] { ClearParse(); });
}

LONG CResCell::Release()
{
    return ReleaseParsed(m_bParsed, [this] { ClearParse(); }); // the lock is recursive
}

BOOL CResCell::ParseLoaded()
{
    m_critSect.Lock();
    // Cleared first to force a fresh result: with null data Parse returns this flag, which would
    // otherwise report the earlier parse as a success.
    m_bParsed = FALSE;
    const BOOL bParsed = Parse(m_pData);
    m_critSect.Unlock();
    return bParsed;
}

// Drops what points into the resource's bytes. In copying mode the tables stay, so frame entries
// and counts can still be read afterwards, while GetFrameData returns null until the next parse.
void CResCell::ClearParse()
{
    m_critSect.Lock();
    m_bParsed = FALSE;
    m_pBamHeader = nullptr;
    m_pPalette = nullptr;
    if (!m_bCopyTables) {
        STables tables = Tables();
        FreeTables(tables);
        SetTables(tables);
    }
    m_critSect.Unlock();
}

// A plain request returns a pointer into the cell's table. A doubled one returns the cell's single
// m_frameDoubled, which the next doubled request overwrites, so a caller that needs two has to
// copy the first.
const BAMFRAMEENTRY* CResCell::GetFrame(WORD nSequence, WORD nFrame, BOOL bDouble)
{
    const BAMFRAMEENTRY* pFrame = LookupFrame(Tables(), nSequence, nFrame);
    if (pFrame == nullptr || !bDouble) {
        return pFrame;
    }
    DoubleFrame(*pFrame, m_frameDoubled);
    return &m_frameDoubled;
}

BOOL CResCell::IsFrameCompressed(const BAMFRAMEENTRY* pFrame, BOOL bDouble) const
{
    // A doubled frame never counts as compressed, because GetFrameData hands it out already
    // decoded.
    return pFrame != nullptr && !bDouble && (pFrame->nOffset & BAM_FRAME_PLAIN) == 0;
}

BYTE CResCell::GetCompressedColor() const
{
    return m_pBamHeaderCopy != nullptr ? m_pBamHeaderCopy->nCompressedColor : 0;
}

DWORD CResCell::GetSequenceCount() const
{
    return m_pBamHeaderCopy != nullptr ? SequenceCount(m_pBamHeaderCopy->nSequences) : 0;
}

DWORD CResCell::GetFrameCount() const
{
    return m_pBamHeaderCopy != nullptr ? m_pBamHeaderCopy->nFrames : 0;
}

// Returns the stored bytes themselves, still compressed if the frame is, or for a doubled frame
// the shared decoded buffer. Null means no parse, a bad offset or too few bytes.
BYTE* CResCell::GetFrameData(const BAMFRAMEENTRY* pFrame, BOOL bDouble, DWORD* pnSize)
{
    if (pnSize != nullptr) {
        *pnSize = 0;
    }
    if (!m_bParsed || pFrame == nullptr || m_pBamHeader == nullptr) {
        return nullptr;
    }
    const DWORD nSize = m_nResSizeActual;
    const DWORD nOffset = pFrame->nOffset & BAM_FRAME_OFFSET_MASK;
    if (nOffset > nSize) {
        return nullptr;
    }
    const BOOL bPlain = (pFrame->nOffset & BAM_FRAME_PLAIN) != 0;
    const BYTE* pSrc = m_pBamHeader + nOffset;
    const DWORD nAvail = nSize - nOffset;
    // The stored frame: the doubled entry describes twice its size.
    const ULONGLONG nWidth = bDouble ? pFrame->nWidth / 2u : pFrame->nWidth;
    const ULONGLONG nHeight = bDouble ? pFrame->nHeight / 2u : pFrame->nHeight;
    // A plain frame needs one byte per pixel; for a compressed one the stream has to be walked.
    // This comes before either kind of result, so truncated data isn't handed to a caller or a
    // decoder.
    if (bPlain ? nWidth * nHeight > nAvail
               : !RleCovers(pSrc, nAvail, nWidth * nHeight, GetCompressedColor())) {
        return nullptr;
    }
    if (!bDouble) {
        // This is all that remains of the resource from the frame on, not the frame's own length,
        // which the entry doesn't store.
        if (pnSize != nullptr) {
            *pnSize = nAvail;
        }
        return const_cast<BYTE*>(pSrc);
    }
    if (g_pTessel == nullptr) {
        return nullptr;
    }

    // The shared buffer holds one decoded picture, keyed by name, type and the data word.
    CVideo& video = g_pTessel->cVideo;
    const DWORD nOutSize = static_cast<DWORD>(pFrame->nWidth) * pFrame->nHeight;
    if (pnSize != nullptr) {
        *pnSize = nOutSize;
    }
    const CResRef name = GetResRef();
    const WORD nType = GetType();
    // A hit needs the same name, type and data word and a buffer that is large enough. Type 0xFFFF
    // is not accepted as a key, so such a cell is decoded on each call.
    if (nType != 0xFFFF && video.m_doubleSizeData != nullptr && video.m_decodedResRef == name
        && video.m_nDecodedResType == nType && video.m_nDecodedFrame == pFrame->nOffset
        && video.m_nDoubleSizeDataSize >= nOutSize) {
        return video.m_doubleSizeData;
    }
    // The new picture takes over the one buffer, so a doubled picture returned earlier, even by
    // another cell, is no longer valid.
    video.m_decodedResRef = name;
    video.m_nDecodedResType = nType;
    video.m_nDecodedFrame = pFrame->nOffset;
    video.AllocDoubleSizeData(nOutSize);
    if (bPlain) {
        DecodeDoubledPlain(pSrc, pFrame->nWidth, pFrame->nHeight, video.m_doubleSizeData);
    } else {
        DecodeDoubledRle(
            pSrc, nAvail, GetCompressedColor(), pFrame->nWidth, pFrame->nHeight, video.m_doubleSizeData);
    }
    return video.m_doubleSizeData;
}

// Does the full work of GetFrameData. With bDouble it may decode the frame and replace the picture
// in the shared buffer. The result is 0 when there is no data.
DWORD CResCell::GetFrameDataSize(const BAMFRAMEENTRY* pFrame, BOOL bDouble)
{
    DWORD nSize = 0;
    GetFrameData(pFrame, bDouble, &nSize);
    return nSize;
}
