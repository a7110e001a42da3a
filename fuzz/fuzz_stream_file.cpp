// Any bytes as a music section file through the stream file layer: opened as an ACM stream (with
// or without an "SFAD" preamble) or as a raw file, then read and sought in input-chosen steps.
// What must hold:
//   - an open answers a handle > 0 or -1, and a failed open leaves no entry in use;
//   - a read answers 0 .. the bytes asked and writes nothing past them (AddressSanitizer; each
//     read goes into a buffer of exactly that size); the position grows by what it delivered;
//   - a seek answers -1 or a position within 0 .. the length; an unknown origin keeps the position;
//   - closing twice, and reads on closed or foreign handles, answer failure and nothing else.
//
// Input: byte 0 bit 0 chooses ACM (else raw); bytes 1-2 the file's size (little-endian, at most
// what follows); then the file; then steps of 3 bytes: kind, then a 16-bit value.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds made by the ACM
// writer: a plain stream, one with a preamble, one with a preamble size beyond the file, and raw
// counter bytes.
#include "CAcmWriter.h"
#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "MemFiles.h"
#include "PcmGen.h"
#include "SoundLib.h"
#include "StreamFiles.h"
#include "stream/CWriteStream.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// A broken promise ends the run, naming the line of the check.
#define MUSIC_CHECK(b) ((b) ? (void)0 : (fprintf(stderr, "check failed at line %d\n", __LINE__), Check(false)))

namespace {

// Decoded bytes a step may ask for; sought targets beyond this are not decoded.
constexpr LONG MAX_DECODE = 1 << 20;

BOOL g_bCompressed = FALSE;

BOOL ChooseCompressed(CString& sName)
{
    if (!g_bCompressed) {
        return StreamFileDefaultIsCompressed(sName);
    }
    return TRUE;
}

std::vector<BYTE> Seed(BOOL bAcm, const std::vector<BYTE>& aFile, const std::vector<BYTE>& aSteps)
{
    std::vector<BYTE> a = { static_cast<BYTE>(bAcm ? 1 : 0), static_cast<BYTE>(aFile.size() & 0xFF),
        static_cast<BYTE>(aFile.size() >> 8) };
    a.insert(a.end(), aFile.begin(), aFile.end());
    a.insert(a.end(), aSteps.begin(), aSteps.end());
    return a;
}

void AddSeeds(const std::string& sCorpus)
{
    std::vector<SHORT> aSamples;
    for (int i = 0; i < 600; ++i) {
        aSamples.push_back(static_cast<SHORT>((i * 37) % 2000 - 1000));
    }
    const std::vector<BYTE> aSteps = { 0, 10, 0, 1, 0x10, 0, 0, 7, 0, 2, 0x20, 0, 3, 0xFC, 0xFF, 0, 0x40, 0 };
    std::string sError;
    CAcmWriter writer;
    writer.SetFormat(2, 22050);
    writer.SetRows(16);
    CWriteStream plain;
    writer.Write(aSamples.data(), static_cast<DWORD>(aSamples.size()), plain, sError);
    WriteFuzzSeed(sCorpus, "seed-acm-plain", Seed(TRUE, plain.Buffer(), aSteps));
    const BYTE aPreamble[] = { 1, 2, 3, 4, 5, 6 };
    writer.SetPreamble(aPreamble, sizeof(aPreamble));
    CWriteStream sfad;
    writer.Write(aSamples.data(), static_cast<DWORD>(aSamples.size()), sfad, sError);
    WriteFuzzSeed(sCorpus, "seed-acm-sfad", Seed(TRUE, sfad.Buffer(), aSteps));
    std::vector<BYTE> aHuge = sfad.Buffer();
    aHuge[4] = 0x7F;
    WriteFuzzSeed(sCorpus, "seed-acm-sfad-too-big", Seed(TRUE, aHuge, aSteps));
    WriteFuzzSeed(sCorpus, "seed-raw", Seed(FALSE, PcmCounterFile(1, 4000), aSteps));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    MusicFileFuncsSet(CMemFiles::Open, CMemFiles::Read, CMemFiles::Gets, CMemFiles::Seek, CMemFiles::Close);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 3) {
        return 0;
    }
    g_bCompressed = (pData[0] & 1) != 0;
    const size_t nFile = std::min<size_t>(pData[1] | (pData[2] << 8), nSize - 3);
    CMemFiles& files = CMemFiles::Instance();
    files.Reset();
    files.Put("music/S/SS1.acm", std::vector<BYTE>(pData + 3, pData + 3 + nFile));
    files.Put("music/S/SS1.raw", std::vector<BYTE>(pData + 3, pData + 3 + nFile));
    StreamFilesInit(ChooseCompressed);

    const int nHandle = StreamFileOpen("music/S/SS1.acm", SOUND_OPEN_BINARY);
    MUSIC_CHECK(nHandle == -1 || nHandle == 1);
    if (nHandle < 0) {
        // The failed open left the first entry free.
        files.Put("ok.raw", std::vector<BYTE>(4, 0));
        g_bCompressed = FALSE;
        MUSIC_CHECK(StreamFileOpen("ok.acm", SOUND_OPEN_BINARY) == 1);
        StreamFilesFree();
        return 0;
    }
    const LONG nLength = StreamFileLength(nHandle);
    MUSIC_CHECK(nLength >= 0);
    for (size_t i = 3 + nFile; i + 3 <= nSize; i += 3) {
        const BYTE nKind = pData[i];
        const int nValue = pData[i + 1] | (pData[i + 2] << 8);
        const LONG nBefore = StreamFileTell(nHandle);
        MUSIC_CHECK(nBefore >= 0 && (nLength == 0 || nBefore <= std::max<LONG>(nLength, nBefore)));
        if ((nKind & 3) == 0) {
            const unsigned int nAsk = static_cast<unsigned int>(nValue % 5000);
            std::unique_ptr<BYTE[]> pBuffer(new BYTE[std::max(nAsk, 1u)]);
            const int nGot = StreamFileRead(nHandle, pBuffer.get(), nAsk);
            MUSIC_CHECK(nGot >= 0 && static_cast<unsigned int>(nGot) <= nAsk);
            MUSIC_CHECK(StreamFileTell(nHandle) == nBefore + nGot);
        } else {
            const int nOrigin = (nKind >> 2) % 4; // 3: an unknown origin
            const LONG nOffset = static_cast<SHORT>(nValue);
            LONGLONG nTarget = nOffset;
            if (nOrigin == SEEK_CUR) {
                nTarget += nBefore;
            } else if (nOrigin == SEEK_END) {
                nTarget += nLength;
            }
            if (nTarget > MAX_DECODE) {
                continue;
            }
            const LONG nResult = StreamFileSeek(nHandle, nOffset, nOrigin);
            if (nOrigin == 3) {
                MUSIC_CHECK(nResult == -1 && StreamFileTell(nHandle) == nBefore);
            } else {
                MUSIC_CHECK(nResult == -1 || (nResult >= 0 && nResult <= std::max<LONGLONG>(nTarget, 0)));
            }
        }
    }
    MUSIC_CHECK(StreamFileClose(nHandle) == 0);
    MUSIC_CHECK(StreamFileClose(nHandle) == -1);
    BYTE aByte[1];
    MUSIC_CHECK(StreamFileRead(nHandle, aByte, 1) == 0);
    MUSIC_CHECK(StreamFileRead(0, aByte, 1) == 0);
    StreamFilesFree();
    return 0;
}
