// A naive model of the movie (MVE) player: the two frame buffers and their video records, decoded
// one pixel at a time, and a reader that runs a whole movie file through them. It is the writer's
// check on every block it codes and the tests' independent picture of what a movie shows; it
// favours plain code over speed and shares nothing with the player.
//
// Buffers hold one WORD per pixel: a palette index in 8-bit movies, a 5-5-5 colour (bit 15 clear)
// in true-colour movies. Addresses are linear pixel indexes (row × width + column), so a source
// past the right edge reads the next row, as the player's address arithmetic does; a copy is
// refused when one of its eight source rows leaves the buffer.
#pragma once

#include "PlTypes.h"

#include <array>
#include <string>
#include <vector>

class CMveFrameModel {
public:
    // The delta table of compressed sound.
    static SHORT DeltaTableEntry(BYTE nIndex);
    // Motion table A (codings 2 and 3) and B (coding 4).
    static void MotionA(BYTE nByte, int& x, int& y);
    static void MotionB(BYTE nByte, int& x, int& y);

    CMveFrameModel();

    // Creates both buffers, cleared to 0: nWidth × nHeight blocks of 8 × 8, nCount fields. At half
    // height (8-bit, one field) the buffers hold rows 0, 2, 4 and 6 of every block: each block row
    // takes four buffer rows, counted from the record area's first row 8 × y (so the two readings
    // of the format agree when areas start at block row 0), and vertical motions are halved
    // towards zero.
    BOOL Setup(WORD nWidth, WORD nHeight, WORD nCount, BOOL bTrueColour, BOOL bHalfHeight = FALSE);
    BOOL IsHalfHeight() const { return m_bHalf; }
    BOOL IsTrueColour() const { return m_bTrueColour; }
    DWORD GetPixelWidth() const { return m_nPixelWidth; }
    DWORD GetPixelHeight() const { return m_nPixelHeight; }
    WORD GetBlocksWide() const { return m_nBlocksWide; }
    WORD GetBlocksHigh() const { return m_nBlocksHigh; }
    WORD GetCount() const { return m_nCount; }

    // The current (last decoded) and previous buffers.
    std::vector<WORD>& Current() { return m_aBuffers[m_nCurrent]; }
    std::vector<WORD>& Previous() { return m_aBuffers[1 - m_nCurrent]; }
    const std::vector<WORD>& Current() const { return m_aBuffers[m_nCurrent]; }
    const std::vector<WORD>& Previous() const { return m_aBuffers[1 - m_nCurrent]; }
    void Swap() { m_nCurrent = 1 - m_nCurrent; }

    // Video records: the whole record data (the 14-byte header first). Opcode 17 reads its codings
    // from the decoding map, opcode 16 its words from it and its flags from the skip map.
    BOOL DecodeBlocks(const std::vector<BYTE>& aRecord, const std::vector<BYTE>& aMap, std::string& sError);
    BOOL DecodeWords(const std::vector<BYTE>& aRecord, std::string& sError);
    BOOL DecodeSkipped(const std::vector<BYTE>& aRecord, const std::vector<BYTE>& aSkipMap,
        const std::vector<BYTE>& aMap, std::string& sError);

    // One 8 × 8 block of opcode 17 at block (bx, by) with the given coding; the operands come from
    // the main stream (and, in true colour, the one-byte motions from the second stream). FALSE on
    // data that runs short or a copy that leaves its buffer. Coding 6 is not a block coding.
    BOOL DecodeBlock(BYTE nCoding, DWORD bx, DWORD by, const BYTE* pData, size_t nData, size_t& nPos,
        const BYTE* pMotion, size_t nMotion, size_t& nMotionPos);

    // The pixel index of row r, column c of block (bx, by) in field f.
    size_t PixelIndex(DWORD f, DWORD bx, DWORD by, DWORD r, DWORD c) const
    {
        return (static_cast<size_t>(f) + (static_cast<size_t>(by) * 8 + r) * m_nCount) * m_nPixelWidth
            + static_cast<size_t>(bx) * 8 + c;
    }

private:
    BOOL CopyBlock(std::vector<WORD>& aFrom, size_t nDest, long long nOffset, DWORD nRowStep, DWORD nRows);
    WORD Colour(WORD v) const { return m_bTrueColour ? static_cast<WORD>(v & 0x7FFF) : static_cast<WORD>(v & 0xFF); }
    BOOL BeginOlderRecord(const std::vector<BYTE>& aRecord, DWORD& x, DWORD& y, DWORD& w, DWORD& h,
        std::string& sError);
    BOOL DecodeWordBlocks(const std::vector<DWORD>& aBlocks, const std::vector<WORD>& aWords,
        const BYTE* pRaw, size_t nRaw, DWORD x, DWORD y, DWORD w, std::string& sError);

    BOOL m_bTrueColour;
    WORD m_nBlocksWide;
    WORD m_nBlocksHigh;
    WORD m_nCount;
    DWORD m_nPixelWidth;
    DWORD m_nPixelHeight;
    std::array<std::vector<WORD>, 2> m_aBuffers;
    int m_nCurrent;
    BOOL m_bHalf;
};

// A whole movie run through the model: every show-frame record that the player would hand to its
// show-frame callback gives one frame, with the palette in force; the sound of every track is
// decoded as the player would write it.
struct SMveModelFrame {
    std::vector<WORD> aPixels; // the current buffer, width × height × count
    std::array<BYTE, 768> aPalette; // 6-bit components
};

struct SMveModelMovie {
    WORD nBlocksWide = 0;
    WORD nBlocksHigh = 0;
    WORD nCount = 1;
    BOOL bTrueColour = FALSE;
    DWORD nTimerRate = 0;
    WORD nSubdivision = 0;
    WORD nSoundFlags = 0;
    WORD nSoundRate = 0;
    DWORD nSoundMinimum = 0;
    std::vector<SMveModelFrame> aFrames;
    std::array<std::vector<BYTE>, 16> aTracks; // the bytes written for each track
    DWORD nChunks = 0;
    DWORD nStartAudio = 0;
};

class CMveModelReader {
public:
    // Runs the movie file to its end record. FALSE with a reason on anything the player refuses.
    // bHalfHeight decodes opcode 17 at half height (the player's option 1).
    static BOOL Play(const std::vector<BYTE>& aFile, SMveModelMovie& movie, std::string& sError, BOOL bHalfHeight = FALSE);
    // Decodes one audio frame record's sound bytes as the player writes them.
    static BOOL DecodeSound(WORD nFlags, BYTE nVersion, const BYTE* pData, size_t nData, WORD nLength,
        std::vector<BYTE>& aOut);
};
