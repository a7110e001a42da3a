// Parses any bytes as a sound (RIFF wave or WAVC container) and uses what the parse hands out:
// the wave format, the data size and the samples, copied or decoded through the decoder's entry
// points into a destination of exactly the data size. AddressSanitizer watches the exactly sized
// copy of the input and the destination. Checks: a parsed sound has a format; its samples lie
// inside the bytes; the stream size never passes them; a release leaves nothing parsed.
//
// A decoded WAVC of at most 2^17 bytes must equal the naive reference decoder's samples of the
// stream (cut at its size field), and leave the rest of the destination untouched.
//
// The one assertion the decode keeps on data (a WAVC stream the decoder cannot open, "pAD !=
// NULL") is an expected outcome: the target decodes only streams whose header the decoder
// accepts (signature, version, rows and block size), so that every abort that remains is a
// finding. Data sizes above 16 MiB are not decoded (the sound object would allocate them; the
// fuzzer's memory limit would stop the run).
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds WAVC seeds made by the
// ACM and WAVC writers: mono and stereo, even and odd decoded sizes, a size field that cuts the
// stream.
#include "AcmRef.h"
#include "CAcmWriter.h"
#include "CResWave.h"
#include "CWavcWriter.h"
#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "PcmPatterns.h"
#include "stream/CWriteStream.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr DWORD MAX_DECODED = 16u << 20;
constexpr DWORD MAX_COMPARED = 1u << 17;
constexpr BYTE UNTOUCHED = 0xA7;

// The decoder accepts the stream's header: signature 0x97 0x28 0x03, version 1, rows when there
// are samples, at most 2^20 samples a block. Bytes past the stream's size read as zeros.
bool HasAcmHeader(const CResWave& wave)
{
    BYTE h[14] = {};
    memcpy(h, wave.m_pSamples, wave.m_nStreamSize < 14 ? wave.m_nStreamSize : 14);
    const DWORD nSamples = h[4] | (h[5] << 8) | (h[6] << 16) | (static_cast<DWORD>(h[7]) << 24);
    const DWORD nLevels = h[12] & 0xF;
    const DWORD nRows = (h[12] >> 4) | (h[13] << 4);
    return h[0] == 0x97 && h[1] == 0x28 && h[2] == 0x03 && h[3] == 1 && (nRows != 0 || nSamples == 0)
        && (nRows << nLevels) <= (1u << 20);
}

std::vector<BYTE> Wavc(const std::vector<SHORT>& aSamples, WORD nChannels, DWORD nRows, DWORD nDecoded,
    DWORD nStreamSize = 0)
{
    CAcmWriter acm;
    acm.SetFormat(nChannels, 22050);
    acm.SetRows(nRows);
    CWriteStream stream;
    std::string sError;
    acm.Write(aSamples.data(), static_cast<DWORD>(aSamples.size()), stream, sError);
    CWavcWriter wavc;
    wavc.SetFormat(nChannels, 16, 22050);
    wavc.SetDecodedSize(nDecoded);
    if (nStreamSize != 0) {
        wavc.SetStreamSize(nStreamSize);
    }
    CWriteStream out;
    wavc.Write(stream.Data(), stream.Size(), out, sError);
    return out.Buffer();
}

void AddSeeds(const std::string& sCorpus)
{
    if (sCorpus.empty()) {
        return;
    }
    WriteFuzzSeed(sCorpus, "seed-wavc-tone", Wavc(PcmTone(300, 1, 880.0, 22050, 12000), 1, 64, 600));
    WriteFuzzSeed(sCorpus, "seed-wavc-stereo-odd", Wavc(PcmNoise(201, 4), 2, 37, 401));
    WriteFuzzSeed(sCorpus, "seed-wavc-more", Wavc(PcmRamp(100, 0, 300), 1, 16, 260));
    WriteFuzzSeed(sCorpus, "seed-wavc-cut", Wavc(PcmNoise(64, 6), 1, 16, 128, 60));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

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
            memset(pDest.get(), UNTOUCHED, nDataSize == 0 ? 1 : nDataSize);
            Check(wave.CopyData(pDest.get()) == TRUE);
            if (wave.m_bCompressed && nDataSize <= MAX_COMPARED) {
                const SAcmRefResult ref = AcmRefDecode(wave.m_pSamples, wave.m_nStreamSize, nDataSize / 2 + 1);
                const std::vector<BYTE> aExpected = PcmBytes(ref.aSamples);
                const size_t nCompared = aExpected.size() < nDataSize ? aExpected.size() : nDataSize;
                Check(nCompared == 0 || memcmp(pDest.get(), aExpected.data(), nCompared) == 0);
                for (size_t i = nCompared; i < nDataSize; i++) {
                    Check(pDest[i] == UNTOUCHED);
                }
            }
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
