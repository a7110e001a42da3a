// Opens any bytes as an ACM stream and reads it to the end (at most 2^20 samples) in read sizes
// the input chooses, through a read function that hands out a chosen number of bytes a call.
//
// Input: byte 0 = n (low 3 bits) and the read function's bytes per call (upper 5 bits, 0 meaning
// as many as asked); then n little-endian u16 read sizes, used in turn; then the stream.
//
// What must hold:
//   - a refused stream leaves the outputs 0; an opened one reports the header's fields;
//   - every read answers an even count, at most the request rounded up to a whole sample, and
//     writes nothing past it (AddressSanitizer watches a buffer of exactly that size);
//   - the read function is asked for 512 bytes a call and never past the stream;
//   - after the end, reads answer 0;
//   - the first 2^14 samples equal the naive reference decoder's.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds made by the
// lossless writer (each coder, tones and noise, a preamble-free music-like stream), the
// synthesiser (filter levels 1-10, every coder) and the hand-computed vectors.
#include "Acm.h"
#include "AcmRef.h"
#include "AcmSynth.h"
#include "CAcmWriter.h"
#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "PcmPatterns.h"
#include "stream/CWriteStream.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr DWORD MAX_SAMPLES = 1u << 20;
constexpr DWORD MAX_COMPARED = 1u << 14;

struct SInput {
    const BYTE* pBytes;
    size_t nSize;
    size_t nPosition;
    DWORD nPerCall;
};

DWORD ReadInput(void* pContext, void* pBuffer, DWORD nBytes)
{
    SInput* p = static_cast<SInput*>(pContext);
    Check(nBytes == 512);
    size_t n = p->nSize - p->nPosition;
    n = n < nBytes ? n : nBytes;
    if (p->nPerCall != 0 && n > p->nPerCall) {
        n = p->nPerCall;
    }
    if (n > 0) {
        memcpy(pBuffer, p->pBytes + p->nPosition, n);
        p->nPosition += n;
    }
    return static_cast<DWORD>(n);
}

// The prefix of an input: n read sizes and the bytes per call.
std::vector<BYTE> Prefix(const std::vector<WORD>& aSizes, BYTE nPerCall)
{
    std::vector<BYTE> a;
    a.push_back(static_cast<BYTE>((aSizes.size() & 7) | (nPerCall << 3)));
    for (size_t i = 0; i < aSizes.size() && i < 7; i++) {
        a.push_back(static_cast<BYTE>(aSizes[i]));
        a.push_back(static_cast<BYTE>(aSizes[i] >> 8));
    }
    return a;
}

void AddSeed(const std::string& sCorpus, const std::string& sName, const std::vector<BYTE>& aPrefix,
    const std::vector<BYTE>& aStream)
{
    std::vector<BYTE> a = aPrefix;
    a.insert(a.end(), aStream.begin(), aStream.end());
    WriteFuzzSeed(sCorpus, sName, a);
}

std::vector<BYTE> Written(CAcmWriter& writer, const std::vector<SHORT>& aSamples)
{
    CWriteStream out;
    std::string sError;
    writer.Write(aSamples.data(), static_cast<DWORD>(aSamples.size()), out, sError);
    return out.Buffer();
}

void AddSeeds(const std::string& sCorpus)
{
    if (sCorpus.empty()) {
        return;
    }
    const std::vector<BYTE> aOneRead = Prefix({}, 0);
    const std::vector<BYTE> aSmallReads = Prefix({ 3, 2, 1001, 64 }, 5);
    {
        CAcmWriter writer;
        writer.SetFormat(2, 22050);
        AddSeed(sCorpus, "seed-acm-tone", aOneRead, Written(writer, PcmTone(600, 2, 440.0, 22050, 16000)));
        writer.SetRows(37);
        AddSeed(sCorpus, "seed-acm-noise", aSmallReads, Written(writer, PcmNoise(500, 2)));
    }
    for (int nCode : { 0, 3, 9, 16, 17, 18, 19, 20, 21, 22, 23, 24, 26, 27, 29 }) {
        int nLow = 0;
        int nHigh = 0;
        CAcmWriter::CodeRange(nCode, nLow, nHigh);
        std::vector<SHORT> aSamples;
        for (int i = 0; i < 40; i++) {
            const int k = i % 3 == 0 ? 0 : nLow + (i * 7) % (nHigh - nLow + 1);
            aSamples.push_back(static_cast<SHORT>(static_cast<WORD>(static_cast<DWORD>(k) * 7u)));
        }
        CAcmWriter writer;
        writer.SetRows(7);
        writer.ForceCode(nCode);
        writer.ForceScale(7);
        AddSeed(sCorpus, "seed-acm-code-" + std::to_string(nCode), aOneRead, Written(writer, aSamples));
    }
    for (DWORD nSeed = 1; nSeed <= 10; nSeed++) {
        SAcmSynthShape shape;
        shape.nLevels = static_cast<int>(nSeed);
        shape.nRows = static_cast<int>(1 + nSeed % 5);
        AddSeed(sCorpus, "seed-acm-synth-L" + std::to_string(nSeed), nSeed % 2 ? aOneRead : aSmallReads,
            AcmSynth(nSeed, shape).aBytes);
    }
    // L 1, R 1: two blocks of code 3 and code 4 (memory across blocks); L 2 with two blocks.
    AddSeed(sCorpus, "seed-acm-hand-L1", aOneRead,
        { 0x97, 0x28, 0x03, 0x01, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x22, 0x56, 0x11, 0x00, 0x12, 0x00,
            0x30, 0x3e, 0x34, 0x01, 0x00, 0xe4, 0x08, 0x03 });
    AddSeed(sCorpus, "seed-acm-hand-L2", aSmallReads,
        { 0x97, 0x28, 0x03, 0x01, 0x08, 0x00, 0x00, 0x00, 0x01, 0x00, 0x22, 0x56, 0x12, 0x00, 0x13, 0x00,
            0x40, 0x9a, 0x14, 0x51, 0xf2, 0x13, 0x00, 0x40, 0x88, 0x38, 0x49, 0x62 });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1 || nSize > 0x40000) {
        return 0;
    }
    const DWORD nSizes = pData[0] & 7;
    const DWORD nPerCall = pData[0] >> 3;
    if (nSize < 1 + 2 * nSizes) {
        return 0;
    }
    std::vector<DWORD> aSizes;
    for (DWORD i = 0; i < nSizes; i++) {
        aSizes.push_back(pData[1 + 2 * i] | (pData[2 + 2 * i] << 8));
    }
    const size_t nStart = 1 + 2 * nSizes;
    // The stream in a buffer of exactly its size.
    const size_t nStream = nSize - nStart;
    std::unique_ptr<BYTE[]> pStream(new BYTE[nStream == 0 ? 1 : nStream]);
    if (nStream > 0) {
        memcpy(pStream.get(), pData + nStart, nStream);
    }

    SInput input = { pStream.get(), nStream, 0, nPerCall };
    int nChannels = -1;
    int nRate = -1;
    int nSamples = -1;
    ACMDecoder* pAD = ACM_Open(ReadInput, &input, &nChannels, &nRate, &nSamples);
    const SAcmRefResult ref = AcmRefDecode(pStream.get(), nStream, MAX_COMPARED);
    Check((pAD != nullptr) == (ref.bOpened != FALSE));
    if (pAD == nullptr) {
        Check(nChannels == 0 && nRate == 0 && nSamples == 0);
        return 0;
    }
    Check(
        nChannels == ref.nChannels && nRate == ref.nRate && static_cast<DWORD>(nSamples) == ref.nSampleCount);

    std::vector<SHORT> aSamples; // the first MAX_COMPARED or a little more
    DWORD nTotal = 0;
    BOOL bEnded = FALSE;
    for (size_t nNext = 0; nTotal < MAX_SAMPLES; nNext++) {
        DWORD nAsk = aSizes.empty() ? 65536 : aSizes[nNext % aSizes.size()];
        nAsk = nAsk == 0 ? 1 : nAsk;
        const DWORD nRoom = nAsk + (nAsk & 1);
        std::unique_ptr<BYTE[]> pOut(new BYTE[nRoom]);
        const DWORD nGot = ACM_Read(pAD, pOut.get(), nAsk);
        Check(nGot % 2 == 0 && nGot <= nRoom);
        Check(input.nPosition <= nStream);
        if (nGot == 0) {
            bEnded = TRUE;
            break;
        }
        for (DWORD i = 0; i < nGot && aSamples.size() < MAX_COMPARED; i += 2) {
            aSamples.push_back(static_cast<SHORT>(pOut[i] | (pOut[i + 1] << 8)));
        }
        nTotal += nGot / 2;
    }
    if (bEnded) {
        BYTE aAfter[4];
        Check(ACM_Read(pAD, aAfter, sizeof(aAfter)) == 0);
        Check(nTotal <= ref.nSampleCount);
    }
    // The reference's samples, as far as both go.
    Check(ref.aSamples.size() == (nTotal < MAX_COMPARED ? nTotal : MAX_COMPARED));
    Check(aSamples == ref.aSamples);
    ACM_Close(pAD);
    return 0;
}
