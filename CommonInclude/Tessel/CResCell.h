// CResCell: the sprite-cell resource kind (type 1000, "BAM"): animation frames grouped in
// sequences, with a palette. It may be stored compressed ("BAMC"): the first demand inflates it
// (CRes::Demand), and the parse then sees the plain bytes.
//
// The layout (little-endian):
//
//   header, 24 bytes
//     0   4 bytes  "BAM " ("BAH " for the header-only kind, CResBAH)
//     4   4 bytes  "V1  "
//     8   u16      number of frame entries
//     10  u8       nSequences, number of sequences; 0 stands for 256
//     11  u8       compressed colour index: the pixel value whose runs are encoded
//     12  u32      nTableOffset: the frame entries; the sequence entries follow them directly
//     16  u32      offset of the palette (256 colour entries of 4 bytes: blue, green, red, 0)
//     20  u32      offset of the frame lookup table
//   frame entry, 12 bytes
//     0   u16 width, 2 u16 height, 4 s16 centre x, 6 s16 centre y,
//     8   u32 data: bits 0-30 offset of the pixels from the start of the BAM; bit 31 set = plain
//         (width x height bytes, row after row), clear = run-length encoded
//   sequence entry, 4 bytes
//     0   u16 nFrames, 2 u16 index of the sequence's first entry in the lookup table
//   lookup table: u16 frame-entry numbers; frame f of sequence s is lookup[first(s) + f]; 0xFFFF
//     means no frame. Its length is the sum of every sequence's nFrames (a 16-bit sum).
//   run-length encoding: a byte equal to the compressed colour index is followed by a count n and
//     stands for n + 1 pixels of that index (a run may go on into the next rows); any other byte
//     is one pixel.
//
// The parse reads the header and the three tables field by field into in-memory records (the
// accessors hand out pointers to those records) and points m_pBamHeader and m_pPalette into the
// bytes. Every offset and extent is checked against the bytes in 64-bit arithmetic; bad data
// fails the parse (Demand answers null and one line goes to the error log). With m_bCopyTables
// set (the default) the tables are kept across releases and freed by the destructor; a table
// whose count did not change keeps its buffer but is filled again on every parse. With it
// cleared the tables are forgotten with the bytes, at the last release.
//
// Threads: parsing, and forgetting at the last release, run under the object's m_critSect; the
// accessors read the tables without a lock while their caller holds a demand. The doubled
// decoding writes the video object's shared buffer, which has no lock: main thread only.
#pragma once

#include "CRes.h"

// The header as read from the bytes.
struct BAMHEADER {
    BYTE nSignature[4];
    BYTE nVersion[4];
    WORD nFrames;
    BYTE nSequences; // 0 stands for 256
    BYTE nCompressedColor;
    DWORD nTableOffset;
    DWORD nPaletteOffset;
    DWORD nFrameListOffset;
};
static_assert(sizeof(BAMHEADER) == 24, "BAMHEADER mirrors the 24 header bytes");

// A frame entry as read from the bytes.
struct BAMFRAMEENTRY {
    WORD nWidth;
    WORD nHeight;
    SHORT nCenterX;
    SHORT nCenterY;
    DWORD nOffset; // bits 0-30 offset of the pixels; bit 31 set = plain
};
static_assert(sizeof(BAMFRAMEENTRY) == 12, "BAMFRAMEENTRY mirrors a 12-byte frame entry");

// A sequence entry as read from the bytes.
struct BAMSEQUENCE {
    WORD nFrames;
    WORD nStart; // index of the first lookup entry
};
static_assert(sizeof(BAMSEQUENCE) == 4, "BAMSEQUENCE mirrors a 4-byte sequence entry");

constexpr DWORD BAM_HEADER_SIZE = 24;
constexpr DWORD BAM_FRAME_ENTRY_SIZE = 12;
constexpr DWORD BAM_SEQUENCE_SIZE = 4;
constexpr DWORD BAM_PALETTE_SIZE = 1024;
constexpr DWORD BAM_FRAME_PLAIN = 0x80000000;
constexpr DWORD BAM_FRAME_OFFSET_MASK = 0x7FFFFFFF;
constexpr WORD BAM_NO_FRAME = 0xFFFF;

// The tables of a BAM or BAH as a parse leaves them. Shared by CResCell and CResBAH; each keeps
// its own, with the fields named as its members.
class CResCell : public CRes {
public:
    CResCell();
    explicit CResCell(DWORD nID);
    // Frees the table copies (under the lock; assertion "!m_bParsing").
    ~CResCell() override;

    // CRes::Demand, then the parse unless the cell is parsed and another demand holds it too.
    // The bytes when parsed, else null (the demand is kept either way: balance with Release).
    void* Demand();
    // CRes::Release; the last release forgets the parse: m_bParsed, m_pBamHeader, m_pPalette,
    // and the tables too when m_bCopyTables is clear.
    LONG Release();

    // The frame entry of frame nFrame of sequence nSequence, or null: no tables, a sequence past
    // the count, a lookup index past the table, or a lookup value of 0xFFFF or not below the
    // number of frames. With bDouble the entry is copied into m_frameDoubled with width, height
    // and centre doubled (the data word unchanged), and that copy is answered.
    const BAMFRAMEENTRY* GetFrame(WORD nSequence, WORD nFrame, BOOL bDouble = FALSE);
    // TRUE when pFrame is not null, bDouble is FALSE and the frame is run-length encoded.
    BOOL IsFrameCompressed(const BAMFRAMEENTRY* pFrame, BOOL bDouble) const;
    // The frame's pixels, or null when not parsed, pFrame is null or the pixels do not lie inside
    // the bytes (a plain frame's width x height bytes; an encoded frame's stream must describe
    // every pixel before the bytes end). Without bDouble: the bytes + (data word & 0x7FFFFFFF).
    // With bDouble pFrame is a doubled entry of GetFrame: the frame decoded at twice its size into
    // the video object's shared buffer (width x height bytes, rows of width bytes; an encoded
    // frame's runs written out in the compressed colour index). The same frame asked for again
    // gets the buffer as it is. With pnSize, *pnSize receives what GetFrameDataSize answers for
    // the frame, so that a decoder learns both from one walk of an encoded frame's stream.
    BYTE* GetFrameData(const BAMFRAMEENTRY* pFrame, BOOL bDouble, DWORD* pnSize = nullptr);
    // How many bytes a decoder may read from GetFrameData's answer: for a single-size frame the
    // bytes from its data to the end of the BAM, for a doubled one width x height of the entry;
    // 0 when GetFrameData would answer null.
    DWORD GetFrameDataSize(const BAMFRAMEENTRY* pFrame, BOOL bDouble);

    // The header copy (null before the first parse), the compressed colour index (0 then), the
    // number of sequences (256 for a byte of 0) and frames of the last parse, the palette (256
    // colour entries; null while not parsed).
    const BAMHEADER* GetBamHeader() const { return m_pBamHeaderCopy; }
    BYTE GetCompressedColor() const;
    DWORD GetSequenceCount() const;
    DWORD GetFrameCount() const;
    const BAMSEQUENCE* GetSequences() const { return m_pSequences; }
    const RGBQUAD* GetPalette() const { return m_pPalette; }

    // ---- shared with CResBAH ---------------------------------------------------------------------
    // Why a layout was refused, and where.
    struct SBamFault {
        DWORD nOffset;
        const char* szReason;
    };
    // The owned tables of a parse. Refresh reads the header and tables of pData (nSize bytes);
    // the counts come from the header: a table whose count did not change keeps its buffer, its
    // contents are read again. The caller has checked the layout with CheckLayout.
    struct STables {
        BAMHEADER* pHeader;
        BAMFRAMEENTRY* pFrames;
        BAMSEQUENCE* pSequences;
        WORD* pFrameList;
        WORD nFrameListEntries;
    };
    // Reads the header into header and checks what the parse relies on: 24 header bytes, the
    // signature szSignature with "V1  ", the frame and sequence tables, the lookup table and, with
    // bPalette, the palette inside nSize bytes. FALSE with the fault on the first failed check.
    static BOOL CheckLayout(const BYTE* pData, DWORD nSize, const char* szSignature, BOOL bPalette,
        BAMHEADER& header, SBamFault& fault);
    // The sum of nFrames over the sequences (the lookup table's length, a 16-bit sum); the layout
    // must have been checked.
    static WORD SumSequenceFrames(const BYTE* pData, const BAMHEADER& header);
    // Refreshes the table copies from pData (layout checked). Allocation failures are the
    // assertions "m_pFrames != NULL", "m_pSequences != NULL", "m_pFrameList != NULL" and
    // "m_pBamHeaderCopy != NULL".
    static void RefreshTables(const BYTE* pData, const BAMHEADER& header, STables& tables);
    // Frees the table copies and clears the pointers.
    static void FreeTables(STables& tables);
    // The lookup described at GetFrame, without the doubling.
    static const BAMFRAMEENTRY* LookupFrame(const STables& tables, WORD nSequence, WORD nFrame);
    // Doubles *pFrame into *pOut (width, height, centre; the data word unchanged).
    static void DoubleFrame(const BAMFRAMEENTRY& frame, BAMFRAMEENTRY& out);
    // TRUE when the encoded stream of nAvail bytes describes at least nPixels pixels.
    static BOOL RleCovers(const BYTE* pSrc, DWORD nAvail, ULONGLONG nPixels, BYTE nCompressedColor);
    // Decodes at twice its size a frame of nWidth / 2 x nHeight / 2 pixels into pOut, nWidth x
    // nHeight bytes, rows of nWidth bytes; every source pixel becomes a 2 x 2 block. Plain: reads
    // (nWidth / 2) x (nHeight / 2) bytes of pSrc (the caller checked they are there). Encoded:
    // reads at most nAvail bytes; the parts no pixel reaches hold the compressed colour index.
    // An odd last column or row is filled with 0 (plain) or the index (encoded).
    static void DecodeDoubledPlain(const BYTE* pSrc, WORD nWidth, WORD nHeight, BYTE* pOut);
    static void DecodeDoubledRle(
        const BYTE* pSrc, DWORD nAvail, BYTE nCompressedColor, WORD nWidth, WORD nHeight, BYTE* pOut);

    // ---- fields ------------------------------------------------------------------------------
    BOOL m_bParsed;
    const BYTE* m_pBamHeader; // the BAM's bytes while parsed
    BAMHEADER* m_pBamHeaderCopy; // owned copy of the header
    BAMFRAMEENTRY* m_pFrames; // owned copy of the frame entries
    BAMSEQUENCE* m_pSequences; // owned copy of the sequence entries
    WORD* m_pFrameList; // owned copy of the lookup table
    WORD m_nFrameListEntries;
    const RGBQUAD* m_pPalette; // into the bytes while parsed
    BAMFRAMEENTRY m_frameDoubled; // the doubled entry GetFrame answers with bDouble
    BOOL m_bParsing;
    BOOL m_bCopyTables; // keep the tables across releases (TRUE at construction)

protected:
    // Parses m_pData as it stands, under the lock (for code that places the bytes itself).
    BOOL ParseLoaded();
    // What the last release forgets, under the lock.
    void ClearParse();

private:
    BOOL Parse(const BYTE* pData);
    STables Tables() const;
    void SetTables(const STables& tables);
    // One line in the error log naming the resource, its kind and the byte offset.
    void LogFault(const SBamFault& fault) const;
};
