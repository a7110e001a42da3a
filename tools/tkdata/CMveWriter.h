// Writes movies ("Velquarin MVE File") from given frames, palettes and sound.
//
// File layout (little-endian):
//   header, 26 bytes: the signature text "Velquarin MVE File", 0x1A, 0x00; u16 header size 26;
//     u16 version 0x0100; u16 check 0x1133
//   chunks: u16 body length (at most 65,535), u16 type (0), then the body: records of
//     u16 data length, u8 opcode, u8 version, data
//   after the last chunk (which holds only the end record) an empty 4-byte chunk header, because
//   the player reads every chunk body together with the header of the next one.
//
// Frames are coded through the writer's own model of the player's two frame buffers
// (CMveFrameModel): every video record sets the swap flag, so the previous buffer holds the last
// shown frame and the current one the frame before it. Each 8 × 8 block takes the first coding
// that the model shows to reproduce it exactly, in the order 1 (unchanged), 0 (previous frame),
// 6 (a run of at least four unchanged blocks starting on a low nibble), 14, 15, 13, 12, 7, 8, 9,
// 10, 2, 3, 4, 5, 11 (raw), unless the frame's plan asks for another coding (and layout) that also
// reproduces it. The model decodes every chosen block and compares it with the frame.
//
// Sound is written raw (8- or 16-bit) or delta-coded (16-bit): each byte is the index of the
// delta-table entry that brings the channel closest to the wanted sample, with 16-bit wrap; the
// decoded samples are returned as the reference the player must reproduce.
#pragma once

#include "CMveModel.h"
#include "PlTypes.h"

#include <array>
#include <string>
#include <vector>

// A coding asked for one block: the coding (0-15, or AUTO) and its layout (or AUTO).
// Layouts: 7: 0 first colour below the second (true colour: bit 15 clear), 1 both equal, 2 first
// above (bit 15 set). 8 and 10: 0 quadrants, 1 left and right halves, 2 top and bottom halves.
// 9: 0 each pixel, 1 each 2 × 2 group, 2 horizontal pairs, 3 vertical pairs. 2-5: 0 motion forward
// (down, or right on the same row), 1 backward. 6: 0 within one block row, 1 crossing rows.
struct SMvePlan {
    static constexpr int AUTO = -1;
    int nCoding = AUTO;
    int nLayout = AUTO;
};

// A palette record written before a frame.
struct SMvePaletteChange {
    BYTE nOpcode = 12; // 11 gradients, 12 a run of entries, 13 masked entries
    WORD nFirst = 0; // 12
    std::vector<BYTE> aRgb; // 12 and 13: triples of 0-63 (13: one per set mask bit, in order)
    std::array<BYTE, 32> aMask {}; // 13
    std::array<BYTE, 6> aGradient {}; // 11: base, rows, entries per row of A, then of B
};

struct SMveMovieFrame {
    // The whole frame: 8 × width by 8 × height × count pixels, indexes or 5-5-5 colours.
    std::vector<WORD> aPixels;
    std::vector<SMvePaletteChange> aPalette;
    std::vector<SMvePlan> aPlan; // per block of the area, raster order; empty: all AUTO
    // 17: block codings; 6: the first older coding; 16: skip map and words (14, 15, 16), shown by
    // a chunk of its own after it (its own show-frame record shows nothing).
    BYTE nVideoOpcode = 17;
    // The area coded, in blocks; a width of 0 means the whole frame. Pixels outside it must already
    // be in the buffer the record decodes into.
    WORD nAreaX = 0, nAreaY = 0, nAreaWidth = 0, nAreaHeight = 0;
    BOOL bNoVideo = FALSE; // show the buffer as it is (no video record)
};

struct SMveTrack {
    WORD nMask = 1; // the track bits of its records
    std::vector<BYTE> aPcm; // the sound as it should be heard
    std::vector<BYTE> aSilent; // per record: non-zero writes a silence record instead
};

struct SMveMovie {
    WORD nBlocksWide = 0;
    WORD nBlocksHigh = 0;
    WORD nCount = 1;
    BOOL bTrueColour = FALSE;
    BYTE nVideoVersion = 0xFF; // opcode 5's version; 0xFF: the least that holds the fields
    DWORD nTimerRate = 8333;
    WORD nSubdivision = 8;
    BOOL bModeRecord = FALSE; // an opcode-10 record with mode flags 0 in the first chunk
    BYTE nShowVersion = 0; // 0 or 1 (a version-1 record with output variant 0)
    // Even vertical motion only and copies from inside the frame, so that the half-height decoding
    // shows rows 0, 2, 4 … of every frame.
    BOOL bEvenMotion = FALSE;
    std::vector<SMvePaletteChange> aStartPalette; // in the first chunk
    std::vector<SMveMovieFrame> aFrames;
    // Sound: flags of opcode 3 (bit 0 stereo, bit 1 16-bit, bit 2 delta-coded), no sound when
    // aTracks is empty.
    WORD nSoundFlags = 0;
    WORD nSoundRate = 22050;
    BYTE nSoundVersion = 1;
    DWORD nRecordBytes = 0; // decoded bytes per audio record
    std::vector<SMveTrack> aTracks;
};

class CMveWriter {
public:
    static constexpr DWORD HEADER_SIZE = 26;
    static constexpr DWORD MAX_CHUNK = 65535;

    CMveWriter();

    // --- Records and chunks -----------------------------------------------------------------
    // Appends a record to the open chunk. FALSE when the chunk (with its end record) would pass
    // 65,535 bytes.
    BOOL AddRecord(BYTE nOpcode, BYTE nVersion, const std::vector<BYTE>& aData);
    // Closes the open chunk with an end-of-chunk record.
    BOOL EndChunk();
    // The bytes the open chunk would have with its end record.
    DWORD GetOpenChunkSize() const { return static_cast<DWORD>(m_aChunk.size()) + 4; }
    // Writes the end chunk (an end record only) and the empty chunk header, and hands the file out.
    BOOL Finish(std::vector<BYTE>& aFile);

    BOOL AddTimer(DWORD nRate, WORD nSubdivision);
    BOOL AddSoundSetup(BYTE nVersion, WORD nFlags, WORD nRate, DWORD nMinimum);
    BOOL AddStartAudio() { return AddRecord(4, 0, {}); }
    // Opcode 5, and the model's buffers.
    BOOL AddVideoSetup(BYTE nVersion, WORD nWidth, WORD nHeight, WORD nCount, BOOL bTrueColour);
    BOOL AddShowFrame(BYTE nVersion, WORD nFirst, WORD nCount);
    BOOL AddVideoMode(WORD nFlags);
    // Sound records: the PCM bytes to hear; the bytes the player will write are appended to aReference.
    BOOL AddAudio(WORD nSequence, WORD nMask, const std::vector<BYTE>& aPcm, std::vector<BYTE>& aReference);
    BOOL AddSilence(WORD nSequence, WORD nMask, WORD nLength, std::vector<BYTE>& aReference);
    // Palette records; the entries changed are merged into [nFirst, nLast].
    BOOL AddPalette(const SMvePaletteChange& change, int& nFirst, int& nLast);

    // --- Frames ------------------------------------------------------------------------------
    // Codes the frame (the whole buffer) with opcodes 15 and 17 over the area (blocks), following
    // the plan (per area block, or empty). FALSE with the open chunk and the model unchanged when
    // the records would not fit the chunk, or when the area leaves pixels that differ.
    BOOL AddFrame(const std::vector<WORD>& aPixels, const std::vector<SMvePlan>& aPlan, WORD x, WORD y, WORD w,
        WORD h, std::string& sError);
    // The older codings: opcode 6, or 14, 15 and 16 (bSkipMap).
    BOOL AddOlderFrame(const std::vector<WORD>& aPixels, BOOL bSkipMap, std::string& sError);
    // Even vertical motion and copies from inside the frame only (see SMveMovie).
    void SetEvenMotion(BOOL bEven) { m_bEvenMotion = bEven; }

    // How often each coding and layout was chosen: [true colour][coding][layout].
    DWORD GetCodingCount(BOOL bTrueColour, int nCoding, int nLayout) const;
    // Planned codings that did not reproduce their block (the block took the usual choice).
    DWORD GetPlanMisses() const { return m_nPlanMisses; }
    const CMveFrameModel& GetModel() const { return m_model; }

    // --- Sound -------------------------------------------------------------------------------
    // Delta-codes 16-bit samples (channels interleaved); aDecoded receives what the player decodes.
    static std::vector<BYTE> DeltaCode(const std::vector<BYTE>& aPcm, DWORD nChannels, std::vector<BYTE>& aDecoded);

    // --- Whole movies --------------------------------------------------------------------------
    // The first chunk holds the timer, sound and video set-up (and the start palette); each frame
    // has a chunk of its own with its audio records, a start-audio record (the player paces each
    // frame there), palette records, video records and show-frame record. Audio runs one record
    // ahead of the video: the first frame's chunk holds records 0 and 1, frame i's chunk record
    // i + 1, the last frame's chunk the rest. The sound buffer's minimum is four records. aReference receives, per track bit, the
    // bytes the player writes for it.
    static BOOL WriteMovie(const SMveMovie& movie, std::vector<BYTE>& aFile,
        std::array<std::vector<BYTE>, 16>& aReference, std::string& sError, CMveWriter* pWriter = nullptr);

private:
    struct SBlockChoice {
        BYTE nCoding;
        BYTE nLayout;
        std::vector<BYTE> aData;
        std::vector<BYTE> aMotion;
    };
    BOOL ChooseBlock(const WORD* pTarget, DWORD bx, DWORD by, const SMvePlan& plan, SBlockChoice& choice);
    BOOL TryCoding(int nCoding, int nLayout, const WORD* pTarget, DWORD bx, DWORD by, SBlockChoice& choice);
    BOOL Generate(int nCoding, int nLayout, const WORD* pTarget, DWORD bx, DWORD by, SBlockChoice& choice);
    BOOL FindMotion(int nCoding, int nLayout, const WORD* pTarget, DWORD bx, DWORD by, SBlockChoice& choice);
    BOOL Verify(const SBlockChoice& choice, const WORD* pTarget, DWORD bx, DWORD by);
    void PutColour(std::vector<BYTE>& a, WORD v) const;

    std::vector<BYTE> m_aFile;
    std::vector<BYTE> m_aChunk;
    CMveFrameModel m_model;
    CMveFrameModel m_saved; // the model before the frame being coded
    CMveFrameModel m_check; // the frame's records decoded again from m_saved
    BYTE m_nSoundVersion;
    WORD m_nSoundFlags;
    BOOL m_bEvenMotion;
    DWORD m_aCounts[2][16][4];
    DWORD m_nPlanMisses;
};
