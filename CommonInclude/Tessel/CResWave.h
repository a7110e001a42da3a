// CResWave: the sound resource kind (type 4, "WAV"): a RIFF wave file, or the compressed
// container "WAVC" whose samples are an ACM stream (Acm.h).
//
// RIFF wave: u32 "RIFF", u32 size of what follows, u32 "WAVE", then chunks from offset 12, each
// a u32 identifier, a u32 size and that many bytes, padded to an even length. The first "fmt "
// chunk (at least 14 bytes) is the wave format, the first "data" chunk holds the samples; they
// may come in either order, with other chunks among them.
//
// WAVC container (little-endian):
//     0   4  "WAVC"
//     4   4  "V1.0"
//     8   4  u32 size in bytes of the decoded samples
//    12   4  u32 size in bytes of the compressed stream
//    16   4  u32 offset of the stream from the start of the container
//    20   2  u16 channels
//    22   2  u16 bits per sample
//    24   2  u16 samples per second
//
// The bytes are only read within m_nResSizeActual: the chunk walk stops at a chunk header or a
// format chunk that does not fit, and a data chunk or a WAVC stream that runs past the end is cut
// to the bytes present. The wave format is always the resource's own 18-byte copy, filled field
// by field (fields a short format chunk lacks are 0), from the parse to the last release.
//
// Threads: the kind takes no lock; the sound object demands, reads and releases it on one thread.
#pragma once

#include "CRes.h"
#include "PlTypes.h"
#include "dx/DSound.h"

class CResWave : public CRes {
public:
    // Bytes of a WAVC header at least.
    static constexpr DWORD WAVC_HEADER_SIZE = 26;
    // A "fmt " chunk needs at least this many bytes.
    static constexpr DWORD MIN_FORMAT_CHUNK = 14;

    CResWave();
    explicit CResWave(DWORD nID);
    // Frees the owned wave format, if any.
    ~CResWave() override;

    // CRes::Demand, then (unless parsed and demanded more than once) the parse. The bytes when
    // parsed, else null (a null answer still counts as a demand: release it).
    void* Demand();
    // CRes::Release; the last release clears the parse and frees the wave format.
    LONG Release();

    // The wave format when parsed, else null.
    WAVEFORMATEX* GetWaveFormatEx() const { return m_bParsed ? m_pWaveFormatEx : nullptr; }
    // Bytes of decoded samples when parsed, else 0.
    DWORD GetDataSize() const { return m_bParsed ? m_nDataSize : 0; }
    // Writes the m_nDataSize bytes of samples into pDest (which holds that many): a RIFF sound is
    // copied, a WAVC stream decoded (never asking the decoder for an odd byte count, so that it
    // writes nothing past pDest). FALSE when there are no samples.
    BOOL CopyData(BYTE* pDest);
    // Parses pData (m_nResSizeActual bytes) as Demand does; the old parse is cleared first.
    // m_bParsed. Demand calls it; the fuzz target calls it on bytes of its own.
    BOOL Parse(const BYTE* pData);

    BOOL m_bCompressed; // WAVC
    BOOL m_bParsed;
    DWORD m_nDataSize; // bytes of decoded samples
    DWORD m_nStreamSize; // bytes of the compressed stream; for RIFF the data chunk's
    const BYTE* m_pSamples; // the data chunk, or the compressed stream (inside the bytes)
    WAVEFORMATEX* m_pWaveFormatEx; // owned

private:
    BOOL ParseRiff(const BYTE* pData, DWORD nSize);
    BOOL ParseWavc(const BYTE* pData, DWORD nSize);
    BOOL DecodeWavc(BYTE* pDest);
    // Clears the parse and frees the wave format.
    void ClearParse();
    // One log line for bytes that do not parse.
    void LogBadData(const char* szProblem, ULONGLONG nOffset) const;
};
