// Sound and music hot paths beside a reference from the same run.
//
// BM_MusicRefill: one 32,768-byte refill of the music stream as MusicService does it every frame
// the play cursor enters a new block: the sequencer reads the section file through the stream
// file layer, the ACM decoder decodes, the block is written into the ring of the (fake) device.
// Reference BM_AcmRead32K: ACM_Read of 32,768 bytes of the same stream.
#include "BenchRatios.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Acm.h"
#include "CAcmWriter.h"
#include "FakeDirectSound.h"
#include "MemFiles.h"
#include "Music.h"
#include "PcmPatterns.h"
#include "SoundLib.h"
#include "SoundLibTestHooks.h"
#include "stream/CWriteStream.h"

namespace {

constexpr DWORD REFILL_BYTES = 32768;

// 20 s of stereo tone and noise at 22,050 Hz, as the music's section files are.
const std::vector<BYTE>& SectionStream()
{
    static const std::vector<BYTE> aStream = [] {
        std::vector<SHORT> aSamples = PcmTone(22050 * 20, 2, 440.0, 22050, 12000);
        const std::vector<SHORT> aNoise = PcmNoise(static_cast<DWORD>(aSamples.size()), 5);
        for (size_t i = 0; i < aSamples.size(); ++i) {
            aSamples[i] = static_cast<SHORT>(aSamples[i] + aNoise[i] / 8);
        }
        CAcmWriter writer;
        writer.SetFormat(2, 22050);
        CWriteStream out;
        std::string sError;
        writer.Write(aSamples.data(), static_cast<DWORD>(aSamples.size()), out, sError);
        return out.Buffer();
    }();
    return aStream;
}

BOOL AlwaysCompressed(CString&)
{
    return TRUE;
}

void BM_MusicRefill(benchmark::State& state)
{
    SoundLibTestUseManualFadeTimer(TRUE);
    FakeDirectSound fake;
    SoundInit(nullptr, fake.Device(), 16, 8192, 22050);
    MusicInit(AlwaysCompressed);
    CMemFiles::Instance().Reset();
    CMemFiles::Instance().PutText("music/song.mus", "SONG\n1\nS1\n");
    CMemFiles::Instance().Put("music/SONG/SONGS1.acm", SectionStream());
    MusicSetFileCallbacks(CMemFiles::Open, CMemFiles::Read, CMemFiles::Gets, CMemFiles::Seek, CMemFiles::Close);
    MusicSetDirectory("music", "acm");
    MusicLoadPlaylistList(1, "music/song.mus");
    if (MusicPlaySong(0, 0, 0) != MUSIC_OK) {
        state.SkipWithError("the song does not start");
        return;
    }
    const int nBuffer = static_cast<int>(fake.BufferCount());
    const DWORD dwRing = fake.Buffer(nBuffer).dwBytes;
    DWORD dwCursor = 0;
    for (auto _ : state) {
        dwCursor = (dwCursor + REFILL_BYTES) % dwRing;
        fake.SetPlayCursor(nBuffer, dwCursor);
        MusicService();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * REFILL_BYTES);
    MusicShutdown();
    SoundShutdown();
    CMemFiles::Instance().Reset();
}
BENCHMARK(BM_MusicRefill);

struct SReader {
    const std::vector<BYTE>* pBytes;
    size_t nPosition;
};

DWORD ReadBytes(void* pContext, void* pBuffer, DWORD nBytes)
{
    SReader* pReader = static_cast<SReader*>(pContext);
    const size_t nTake = std::min<size_t>(nBytes, pReader->pBytes->size() - pReader->nPosition);
    memcpy(pBuffer, pReader->pBytes->data() + pReader->nPosition, nTake);
    pReader->nPosition += nTake;
    return static_cast<DWORD>(nTake);
}

void BM_AcmRead32K(benchmark::State& state)
{
    std::vector<BYTE> aOut(REFILL_BYTES + 2);
    SReader reader { &SectionStream(), 0 };
    int nChannels = 0;
    int nRate = 0;
    int nSamples = 0;
    ACMDecoder* pDecoder = ACM_Open(ReadBytes, &reader, &nChannels, &nRate, &nSamples);
    for (auto _ : state) {
        if (pDecoder == nullptr || ACM_Read(pDecoder, aOut.data(), REFILL_BYTES) < REFILL_BYTES) {
            // The section ended: start it again, as the song loops.
            if (pDecoder != nullptr) {
                ACM_Close(pDecoder);
            }
            reader.nPosition = 0;
            pDecoder = ACM_Open(ReadBytes, &reader, &nChannels, &nRate, &nSamples);
        }
        benchmark::DoNotOptimize(aOut.data());
    }
    if (pDecoder != nullptr) {
        ACM_Close(pDecoder);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * REFILL_BYTES);
}
BENCHMARK(BM_AcmRead32K);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, { { "BM_MusicRefill", "BM_AcmRead32K" } });
}
