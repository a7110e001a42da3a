// Writes an animation ("BAM ", "V1  ") or its header tables alone ("BAH ", "V1  ").
//
// Layout (little-endian), as this writer places the parts:
//   header, 24 bytes
//     0   4  "BAM " (or "BAH ")
//     4   4  "V1  "
//     8   2  number of frame entries
//    10   1  number of sequences; 256 sequences are written as 0
//    11   1  compressed colour index: the pixel value whose runs are encoded
//    12   4  offset of the frame entries (24); the sequence entries follow them directly
//    16   4  offset of the palette
//    20   4  offset of the frame lookup table
//   frame entries, 12 bytes each, at 24
//     0   2  width
//     2   2  height
//     4   2  centre x (signed)
//     6   2  centre y (signed)
//     8   4  bits 0-30: offset of the frame's pixels from the start of the file;
//            bit 31 set: stored plain (width × height bytes, row after row), clear: run-length coded
//   sequence entries, 4 bytes each: u16 number of frames, u16 index of the first lookup entry
//   frame lookup table: u16 frame-entry numbers (0xFFFF: no frame)
//   palette: 256 entries of blue, green, red, 0 (1024 bytes); not written for a BAH
//   the frames' pixels, in frame order
//
// Run-length code: a byte equal to the compressed colour index is followed by a count byte n and
// stands for n + 1 pixels of that index; any other byte is one pixel. Runs go on across rows.
//
// The table offsets of a written file come from GetLayout; hostile fixtures patch the bytes after
// writing (CWriteStream::PatchUint32LE).
#pragma once

#include "PlTypes.h"

#include <string>
#include <vector>

class CWriteStream;

class CBamWriter {
public:
    static constexpr DWORD HEADER_SIZE = 24;
    static constexpr DWORD FRAME_ENTRY_SIZE = 12;
    static constexpr DWORD SEQUENCE_ENTRY_SIZE = 4;
    static constexpr DWORD PALETTE_SIZE = 1024;
    static constexpr DWORD MAX_SEQUENCES = 256;
    static constexpr DWORD DATA_PLAIN = 0x80000000u;
    static constexpr WORD NO_FRAME = 0xFFFF;

    // Offsets of the parts in the written file.
    struct SLayout {
        DWORD nTableOffset; // frame entries
        DWORD nSequenceOffset; // sequence entries
        DWORD nLookupOffset; // frame lookup table
        DWORD nPaletteOffset; // palette (a BAH has none: the lookup's end, nothing there)
        std::vector<DWORD> aFrameOffsets; // each frame's pixels
        DWORD nSize; // the whole file
    };

    CBamWriter();

    // bHeaderOnly: write a BAH (signature "BAH ", no palette, no pixels; frame data words are 0
    // plus the plain bit for plain frames).
    void SetHeaderOnly(BOOL bHeaderOnly) { m_bHeaderOnly = bHeaderOnly; }
    void SetCompressedIndex(BYTE nIndex) { m_nCompressedIndex = nIndex; }
    BYTE GetCompressedIndex() const { return m_nCompressedIndex; }

    // The palette: 256 colours of blue, green, red, 0 (1024 bytes, as stored). Zeros when not set.
    void SetPalette(const BYTE* pPalette1024);

    // Adds a frame stored plain: pPixels holds nWidth × nHeight indexes, top row first. Its frame
    // number (0 up) goes to *pnFrame.
    BOOL AddPlainFrame(WORD nWidth, WORD nHeight, SHORT nCentreX, SHORT nCentreY, const BYTE* pPixels,
        DWORD* pnFrame, std::string& sError);

    // Adds a frame run-length coded with EncodeRle from its nWidth × nHeight pixel indexes (top
    // row first), using the compressed colour index set at the time of the call.
    BOOL AddRleFrame(WORD nWidth, WORD nHeight, SHORT nCentreX, SHORT nCentreY, const BYTE* pPixels,
        DWORD* pnFrame, std::string& sError);

    // Adds a frame whose stored bytes are given as they are (already coded, or deliberately
    // short/long); bPlain sets bit 31 of the data word.
    BOOL AddRawFrame(WORD nWidth, WORD nHeight, SHORT nCentreX, SHORT nCentreY, BOOL bPlain,
        const BYTE* pData, DWORD nSize, DWORD* pnFrame, std::string& sError);

    // Adds a sequence: its lookup entries (frame numbers, or NO_FRAME) are appended to the lookup
    // table and the sequence points at the first of them. An empty list gives a sequence of 0
    // frames pointing at the lookup's current end. At most 256 sequences.
    BOOL AddSequence(const std::vector<WORD>& aLookup, std::string& sError);

    // Adds a sequence entry as given (nFrames, nFirst) without touching the lookup table, and
    // appends raw lookup entries; for fixtures whose tables disagree on purpose.
    BOOL AddRawSequence(WORD nFrames, WORD nFirst, std::string& sError);
    void AddLookupEntries(const std::vector<WORD>& aLookup);

    // Encodes nPixels indexes: every run of nIndex (1 to 256 long, longer runs split) becomes
    // nIndex and the run length − 1; every other pixel is written as it is.
    static void EncodeRle(const BYTE* pPixels, DWORD nPixels, BYTE nIndex, std::vector<BYTE>& aOut);

    // The offsets Write uses for the frames and sequences added so far.
    BOOL GetLayout(SLayout& layout, std::string& sError) const;

    // Appends the file to out, which must be empty (offsets count from its start).
    BOOL Write(CWriteStream& out, std::string& sError) const;

    // Appends the compressed variant ("BAMC") of what Write gives, to an empty out.
    BOOL WriteCompressed(CWriteStream& out, std::string& sError) const;

    DWORD GetFrameCount() const { return static_cast<DWORD>(m_aFrames.size()); }
    DWORD GetSequenceCount() const { return static_cast<DWORD>(m_aSequences.size()); }

private:
    struct SFrame {
        WORD nWidth;
        WORD nHeight;
        SHORT nCentreX;
        SHORT nCentreY;
        BOOL bPlain;
        std::vector<BYTE> aData;
    };
    struct SSequence {
        WORD nFrames;
        WORD nFirst;
    };

    BOOL AddFrame(SFrame&& frame, DWORD* pnFrame, std::string& sError);

    BOOL m_bHeaderOnly;
    BYTE m_nCompressedIndex;
    BYTE m_aPalette[PALETTE_SIZE];
    std::vector<SFrame> m_aFrames;
    std::vector<SSequence> m_aSequences;
    std::vector<WORD> m_aLookup;
};
