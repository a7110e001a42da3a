// Writes ACM streams without loss, at filter level 0: every block is one column of R rows, so
// each coded value is a sample (no inverse filter, no shift).
//
// Stream layout (little-endian):
//     0   3  0x97 0x28 0x03
//     3   1  version 1
//     4   4  sample count (16-bit samples of all channels)
//     8   2  channels
//    10   2  sample rate
//    12   2  levels (low 4 bits, here 0) and rows R (upper 12 bits)
//    14      blocks, least significant bit first: 4 bits p, 16 bits the scale v, then for each
//            column a 5-bit band code and the coder's bits; the last byte is padded with zeros.
// With a preamble, the stream is preceded by "SFAD", a big-endian u32 size and that many bytes
// (the music files' form: the bytes replace the first decoded bytes when played).
//
// Per block the writer divides the samples by their common scale v (their greatest common
// divisor) and takes the cheapest coder whose alphabet holds every quotient: code 0 for silence,
// 17-19 for ±1, 20-22 for ±2, 23-24 for ±3, 26-27 for ±4, 29 for ±5, 3-16 (n-bit linear) for the
// rest; code 16 with v 1 holds any sample. p is the smallest whose amplitude range covers the
// coder's alphabet. A last block that is not full is padded with zero rows (the header's sample
// count stops the decoder before them). Options force a coder, v, p and R for every block.
#pragma once

#include "PlTypes.h"

#include <string>
#include <vector>

class CWriteStream;

// Bits appended least significant first into bytes.
class CAcmBitWriter {
public:
    CAcmBitWriter();
    // Appends the low nBits (0-24) of nValue, bit 0 first.
    void Put(DWORD nValue, DWORD nBits);
    // The bytes so far, the last one padded with zero bits.
    std::vector<BYTE> Bytes() const;
    ULONGLONG BitCount() const { return m_nBitCount; }

private:
    std::vector<BYTE> m_aBytes;
    ULONGLONG m_nBitCount;
};

class CAcmWriter {
public:
    static constexpr int AUTO = -1;
    static constexpr DWORD HEADER_SIZE = 14;
    static constexpr DWORD MAX_ROWS = 4095;
    static constexpr DWORD DEFAULT_ROWS = 128;
    static constexpr DWORD NO_FIT = 0xFFFFFFFFu;

    CAcmWriter();

    void SetFormat(WORD nChannels, WORD nRate);
    // Rows per block, 1 to 4095 (DEFAULT_ROWS unless set).
    void SetRows(DWORD nRows) { m_nRows = nRows; }
    // Forces the band code of every block (0, 3-24, 26, 27 or 29), or AUTO.
    void ForceCode(int nCode) { m_nForcedCode = nCode; }
    // Forces the scale v (0-65535) of every block, or AUTO. Each sample s is then written as a
    // value k of the coder's alphabet with the low 16 bits of k × v equal to s.
    void ForceScale(int nScale) { m_nForcedScale = nScale; }
    // Forces the 4-bit p of every block (0-15), or AUTO.
    void ForceP(int nP) { m_nForcedP = nP; }
    // Puts an "SFAD" preamble of these bytes before the stream.
    void SetPreamble(const BYTE* pBytes, DWORD nSize);

    // Appends the stream of nSamples 16-bit samples (interleaved as given). FALSE with sError
    // when an option is out of range or a forced coder or scale cannot hold a sample.
    BOOL Write(const SHORT* pSamples, DWORD nSamples, CWriteStream& out, std::string& sError) const;

    // The pieces, for fixture builders that write streams of other shapes.
    //
    // The 14-byte stream header.
    static void WriteHeader(
        DWORD nSamples, WORD nChannels, WORD nRate, DWORD nLevels, DWORD nRows, CWriteStream& out);
    // TRUE for a code that has a coder (0, 3-24, 26, 27, 29).
    static BOOL IsBandCode(int nCode);
    // The values coder nCode can write: nLow to nHigh (the ± coders skip nothing but their
    // range; 0 writes only 0).
    static void CodeRange(int nCode, int& nLow, int& nHigh);
    // Codes one column of nRows values with coder nCode; appends its bits to pBits unless null
    // (the 5-bit code itself is not written). The bits it takes, or NO_FIT when a value lies
    // outside the coder's alphabet.
    static DWORD CodeColumn(int nCode, const int* pValues, DWORD nRows, CAcmBitWriter* pBits);
    // The smallest p whose amplitude range (0 to 2^p - 1 and -1 to -2^p) covers coder nCode.
    static DWORD SmallestP(int nCode);

private:
    // Writes one block of nRows samples; FALSE with sError when the options cannot hold them.
    BOOL WriteBlock(const SHORT* pSamples, DWORD nRows, CAcmBitWriter& bits, std::string& sError) const;

    WORD m_nChannels;
    WORD m_nRate;
    DWORD m_nRows;
    int m_nForcedCode;
    int m_nForcedScale;
    int m_nForcedP;
    BOOL m_bPreamble;
    std::vector<BYTE> m_aPreamble;
};
