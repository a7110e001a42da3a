// Parses any bytes as a sound (RIFF wave or WAVC container) and uses what the parse hands out:
// the wave format, the data size and the samples, copied or decoded through the decoder's entry
// points into a destination of exactly the data size. AddressSanitizer watches the exactly sized
// copy of the input and the destination. Checks: a parsed sound has a format; its samples lie
// inside the bytes; the stream size never passes them; a release leaves nothing parsed.
//
// The one assertion the decode keeps on data (a WAVC stream the decoder cannot open, "pAD !=
// NULL") is an expected outcome: the target does not decode a stream that does not begin with a
// decoder header, so that every abort that remains is a finding. Data sizes above 16 MiB are not
// decoded (the sound object would allocate them; the fuzzer's memory limit would stop the run).
#include "FuzzCheck.h"
#include "CResWave.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr DWORD MAX_DECODED = 16u << 20;

// The stream begins with the decoder's header (signature 0x97 0x28 0x03, version 1).
bool HasAcmHeader(const CResWave& wave)
{
    return wave.m_nStreamSize >= 14 && wave.m_pSamples[0] == 0x97 && wave.m_pSamples[1] == 0x28
        && wave.m_pSamples[2] == 0x03 && wave.m_pSamples[3] == 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > 0x100000) {
        return 0;
    }
    std::unique_ptr<BYTE[]> pCopy(new BYTE[nSize == 0 ? 1 : nSize]);
    if (nSize > 0) {
        memcpy(pCopy.get(), pData, nSize);
    }
    const BYTE* pBytes = pCopy.get();

    CResWave wave;
    wave.m_nResSizeActual = static_cast<DWORD>(nSize);
    const BOOL bParsed = wave.Parse(pBytes);
    Check(bParsed == wave.m_bParsed);
    Check((wave.GetWaveFormatEx() != nullptr) == (bParsed != FALSE));
    if (bParsed) {
        const WAVEFORMATEX* pFormat = wave.GetWaveFormatEx();
        volatile DWORD nSum = pFormat->wFormatTag + pFormat->nChannels + pFormat->nSamplesPerSec
            + pFormat->nAvgBytesPerSec + pFormat->nBlockAlign + pFormat->wBitsPerSample + pFormat->cbSize;
        (void)nSum;
        Check(wave.m_pSamples >= pBytes && wave.m_pSamples <= pBytes + nSize);
        Check(wave.m_nStreamSize <= static_cast<DWORD>(pBytes + nSize - wave.m_pSamples));
        if (!wave.m_bCompressed) {
            Check(wave.GetDataSize() == wave.m_nStreamSize);
        }
        const DWORD nDataSize = wave.GetDataSize();
        if (nDataSize <= MAX_DECODED && (!wave.m_bCompressed || HasAcmHeader(wave))) {
            std::unique_ptr<BYTE[]> pDest(new BYTE[nDataSize == 0 ? 1 : nDataSize]);
            Check(wave.CopyData(pDest.get()) == TRUE);
        }
    } else {
        Check(wave.GetDataSize() == 0);
        Check(!wave.CopyData(pCopy.get()));
    }
    // The last release (no manager: no demand is counted) clears the parse and frees the format.
    wave.Release();
    Check(!wave.m_bParsed && wave.GetWaveFormatEx() == nullptr && wave.m_pSamples == nullptr);
    return 0;
}
