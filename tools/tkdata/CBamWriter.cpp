/*
 * Collects frames, sequences and lookup entries in memory, then writes them as one animation file.
 * The Add methods append to three vectors; GetLayout turns the sizes of these into offsets, and
 * Write emits the parts in that same order, so every offset is known before the first byte goes
 * out. WriteCompressed runs Write into a scratch stream and passes the result to
 * CCompressedResWriter. The compressed index is shared state: AddRleFrame encodes with its current
 * value, while Write stores the value it has at writing time, so it must be set before coded
 * frames are added and then stay the same.
 */
#include "CBamWriter.h"

#include "CCompressedResWriter.h"
#include "stream/CWriteStream.h"

#include <cstring>

CBamWriter::CBamWriter()
    : m_bHeaderOnly(FALSE)
    , m_nCompressedIndex(0)
{
    memset(m_aPalette, 0, sizeof(m_aPalette));
}

void CBamWriter::SetPalette(const BYTE* pPalette1024)
{
    // A null pointer keeps the palette set before, or the constructor's zeros.
    if (pPalette1024 != nullptr) {
        memcpy(m_aPalette, pPalette1024, sizeof(m_aPalette));
    }
}

BOOL CBamWriter::AddFrame(SFrame&& frame, DWORD* pnFrame, std::string& sError)
{
    // The header counts frames in 16 bits, and 0xFFFF in the lookup table means no frame. With
    // this limit the highest number given out is 65534, so no real frame collides with that
    // marker.
    if (m_aFrames.size() >= 0xFFFF) {
        sError = "a BAM holds at most 65535 frames";
        return FALSE;
    }
    if (pnFrame != nullptr) {
        *pnFrame = static_cast<DWORD>(m_aFrames.size());
    }
    m_aFrames.push_back(std::move(frame));
    return TRUE;
}

BOOL CBamWriter::AddPlainFrame(WORD nWidth, WORD nHeight, SHORT nCentreX, SHORT nCentreY, const BYTE* pPixels,
    DWORD* pnFrame, std::string& sError)
{
    // Widened before multiplying: two WORDs would be multiplied as int, and 65535 × 65535 does not
    // fit in one.
    size_t n = static_cast<size_t>(nWidth) * nHeight;
    if (pPixels == nullptr && n != 0) {
        sError = "a plain frame needs its pixels";
        return FALSE;
    }
    SFrame f = { nWidth, nHeight, nCentreX, nCentreY, TRUE, std::vector<BYTE>(pPixels, pPixels + n) };
    return AddFrame(std::move(f), pnFrame, sError);
}

BOOL CBamWriter::AddRleFrame(WORD nWidth, WORD nHeight, SHORT nCentreX, SHORT nCentreY, const BYTE* pPixels,
    DWORD* pnFrame, std::string& sError)
{
    DWORD n = static_cast<DWORD>(nWidth) * nHeight;
    if (pPixels == nullptr && n != 0) {
        sError = "a coded frame needs its pixels";
        return FALSE;
    }
    SFrame f = { nWidth, nHeight, nCentreX, nCentreY, FALSE, {} };
    // The pixels are encoded now and only the result is kept, so a later SetCompressedIndex does
    // not recode this frame.
    EncodeRle(pPixels, n, m_nCompressedIndex, f.aData);
    return AddFrame(std::move(f), pnFrame, sError);
}

BOOL CBamWriter::AddRawFrame(WORD nWidth, WORD nHeight, SHORT nCentreX, SHORT nCentreY, BOOL bPlain,
    const BYTE* pData, DWORD nSize, DWORD* pnFrame, std::string& sError)
{
    if (pData == nullptr && nSize != 0) {
        sError = "a raw frame needs its bytes";
        return FALSE;
    }
    // The byte count is not compared with nWidth × nHeight; a mismatch is stored as given.
    SFrame f = { nWidth, nHeight, nCentreX, nCentreY, bPlain, std::vector<BYTE>(pData, pData + nSize) };
    return AddFrame(std::move(f), pnFrame, sError);
}

BOOL CBamWriter::AddSequence(const std::vector<WORD>& aLookup, std::string& sError)
{
    // Both sizes are cast to WORD below, so each must fit. Only the start is limited: a sequence
    // may begin at entry 65535 and run on beyond it.
    if (aLookup.size() > 0xFFFF || m_aLookup.size() > 0xFFFF) {
        sError = "a sequence holds at most 65535 frames and starts below lookup entry 65536";
        return FALSE;
    }
    // The sequence goes in first because its start is the lookup size before the new entries. If
    // the sequence limit refuses it, the lookup table is also left unchanged.
    if (!AddRawSequence(static_cast<WORD>(aLookup.size()), static_cast<WORD>(m_aLookup.size()), sError)) {
        return FALSE;
    }
    AddLookupEntries(aLookup);
    return TRUE;
}

BOOL CBamWriter::AddRawSequence(WORD nFrames, WORD nFirst, std::string& sError)
{
    if (m_aSequences.size() >= MAX_SEQUENCES) {
        sError = "a BAM holds at most 256 sequences";
        return FALSE;
    }
    m_aSequences.push_back({ nFrames, nFirst });
    return TRUE;
}

void CBamWriter::AddLookupEntries(const std::vector<WORD>& aLookup)
{
    m_aLookup.insert(m_aLookup.end(), aLookup.begin(), aLookup.end());
}

void CBamWriter::EncodeRle(const BYTE* pPixels, DWORD nPixels, BYTE nIndex, std::vector<BYTE>& aOut)
{
    aOut.clear();
    for (DWORD i = 0; i < nPixels;) {
        // With index 0 the pixels 5 0 0 0 7 become 5 0 2 7. A lone index pixel still takes two
        // bytes, 0 0, since a reader expects a count after every index byte.
        if (pPixels[i] != nIndex) {
            aOut.push_back(pPixels[i]);
            i++;
            continue;
        }
        DWORD nRun = 1;
        // The count byte holds the run length minus 1, so 256 is the longest run. A run of 300 is
        // written as two pairs, with counts 255 and 43.
        while (i + nRun < nPixels && nRun < 256 && pPixels[i + nRun] == nIndex) {
            nRun++;
        }
        aOut.push_back(nIndex);
        aOut.push_back(static_cast<BYTE>(nRun - 1));
        i += nRun;
    }
}

BOOL CBamWriter::GetLayout(SLayout& layout, std::string& sError) const
{
    // Summed in 64 bits so that large frames cannot wrap the total before the limit is tested. Two
    // frames, one sequence and three lookup entries put the sequences at 48, the lookup at 52, the
    // palette at 58 and the first pixels at 1082.
    ULONGLONG n = HEADER_SIZE;
    layout.nTableOffset = HEADER_SIZE;
    n += static_cast<ULONGLONG>(FRAME_ENTRY_SIZE) * m_aFrames.size();
    layout.nSequenceOffset = static_cast<DWORD>(n);
    n += static_cast<ULONGLONG>(SEQUENCE_ENTRY_SIZE) * m_aSequences.size();
    layout.nLookupOffset = static_cast<DWORD>(n);
    n += 2ull * m_aLookup.size();
    layout.nPaletteOffset = static_cast<DWORD>(n);
    if (!m_bHeaderOnly) {
        n += PALETTE_SIZE;
    }
    layout.aFrameOffsets.clear();
    for (const SFrame& f : m_aFrames) {
        layout.aFrameOffsets.push_back(static_cast<DWORD>(n));
        if (!m_bHeaderOnly) {
            n += f.aData.size();
        }
        // Bit 31 of a frame's data word is the plain flag, so offsets have to stay below
        // 0x80000000.
        if (n > 0x7FFFFFFFull) {
            sError = "the BAM would not fit in 31-bit offsets";
            return FALSE;
        }
    }
    layout.nSize = static_cast<DWORD>(n);
    return TRUE;
}

BOOL CBamWriter::Write(CWriteStream& out, std::string& sError) const
{
    // The offsets count from the stream's start, and the length check at the end compares Tell
    // with the whole file size.
    if (out.Tell() != 0) {
        sError = "the BAM must start an empty stream";
        return FALSE;
    }
    SLayout layout;
    if (!GetLayout(layout, sError)) {
        return FALSE;
    }
    out.WriteBytes(m_bHeaderOnly ? "BAH " : "BAM ", 4);
    out.WriteBytes("V1  ", 4);
    out.WriteUint16LE(static_cast<WORD>(m_aFrames.size()));
    out.WriteUint8(static_cast<BYTE>(m_aSequences.size() & 0xFF));
    out.WriteUint8(m_nCompressedIndex);
    out.WriteUint32LE(layout.nTableOffset);
    out.WriteUint32LE(layout.nPaletteOffset);
    out.WriteUint32LE(layout.nLookupOffset);
    for (size_t i = 0; i < m_aFrames.size(); i++) {
        const SFrame& f = m_aFrames[i];
        out.WriteUint16LE(f.nWidth);
        out.WriteUint16LE(f.nHeight);
        out.WriteInt16LE(f.nCentreX);
        out.WriteInt16LE(f.nCentreY);
        // A plain frame at offset 1082 is written as 0x8000043A, a coded one as 0x0000043A.
        DWORD nData = m_bHeaderOnly ? 0 : layout.aFrameOffsets[i];
        out.WriteUint32LE(nData | (f.bPlain ? DATA_PLAIN : 0));
    }
    for (const SSequence& s : m_aSequences) {
        out.WriteUint16LE(s.nFrames);
        out.WriteUint16LE(s.nFirst);
    }
    for (WORD w : m_aLookup) {
        out.WriteUint16LE(w);
    }
    if (!m_bHeaderOnly) {
        out.WriteBytes(m_aPalette, PALETTE_SIZE);
        for (const SFrame& f : m_aFrames) {
            out.WriteBytes(f.aData.data(), static_cast<DWORD>(f.aData.size()));
        }
    }
    // Comparing the length also ties this method to GetLayout: a part whose size is changed in
    // only one of them ends up here. The bytes already written stay in out.
    if (out.Failed() || out.Tell() != layout.nSize) {
        sError = "the BAM could not be written to memory";
        return FALSE;
    }
    return TRUE;
}

BOOL CBamWriter::WriteCompressed(CWriteStream& out, std::string& sError) const
{
    if (out.Tell() != 0) {
        sError = "the BAMC must start an empty stream";
        return FALSE;
    }
    CWriteStream plain;
    if (!Write(plain, sError)) {
        return FALSE;
    }
    return CCompressedResWriter::Write(
        m_bHeaderOnly ? "BAHC" : "BAMC", plain.Data(), plain.Size(), out, sError);
}
