// Sound and music hot paths beside a reference from the same run.
//
// BM_MusicRefill: one 32,768-byte refill of the music stream as MusicService does it every frame
// the play cursor enters a new block: the sequencer reads the section file through the stream
// file layer, the ACM decoder decodes, the block is written into the ring of the (fake) device.
// Floor BM_AcmRead32KLowerBound: ACM_Read of 32,768 bytes of the same stream (no file layer, no
// ring).
//
// BM_MixerUpdate: one update's sound work (UpdateMusic, UpdateSoundList, the listener moved with
// its RefreshSounds, UpdateChannelDimming) with 8 sounds playing, 30 looping (10 of an area that
// is not shown) and 22 pending, on the fake device (which records every call). Floor
// BM_MixerUpdateLowerBound: a plain loop computing the same 38 distance factors, volumes and pans.
// BM_MixerUpdateLoopback: the same update on the loopback device, beside the fake run (the cost of
// the OpenAL calls against the fake device's recording of them).
//
// BM_SoundStart: CSound::Play of a 10 s mono WAVC on the loopback device (decode, conversion,
// upload; the buffer released again by Stop). Floor BM_SoundDecodeLowerBound: the same decode
// alone.
#include "BenchRatios.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Acm.h"
#include "CBiffFixture.h"
#include "CKeyFixture.h"
#include "CResHelper.h"
#include "CResWave.h"
#include "CSound.h"
#include "CSoundMixer.h"
#include "CTestIni.h"
#include "CTestTessel.h"
#include "CWavcWriter.h"
#include "CWaveWriter.h"
#include "TempDir.h"
#include "dx/DSoundTestHooks.h"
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

void BM_AcmRead32KLowerBound(benchmark::State& state)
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
BENCHMARK(BM_AcmRead32KLowerBound);

// ---------------------------------------------------------------------------------------------
// The mixer

// An application over a temporary tree whose override folder holds the sounds: LOOP, a second of
// 16-bit mono, and LONG, a 10 s mono WAVC.
class CBenchSounds {
public:
    CBenchSounds()
    {
        CBiffFixture::WriteFile(m_dir / "Tessel.key", CKeyFixture::OneArchiveKey());
        CTestIni ini;
        ini.Set("Alias", "HD0:", m_dir / "hd0");
        ini.Write(m_dir / "Tessel.ini");
        std::string sError;
        CWriteStream loop;
        const std::vector<SHORT> aLoop = PcmTone(22050, 1, 440.0, 22050, 8000);
        CWaveWriter::WritePcm(1, 22050, 16, reinterpret_cast<const BYTE*>(aLoop.data()),
            static_cast<DWORD>(aLoop.size() * 2), loop, sError);
        CBiffFixture::WriteFile(m_dir / "hd0/override/LOOP.WAV", loop.Buffer());
        const std::vector<SHORT> aLong = PcmTone(220500, 1, 1000.0, 22050, 12000);
        CAcmWriter acm;
        acm.SetFormat(1, 22050);
        CWriteStream stream;
        acm.Write(aLong.data(), static_cast<DWORD>(aLong.size()), stream, sError);
        CWavcWriter wavc;
        wavc.SetFormat(1, 16, 22050);
        wavc.SetDecodedSize(static_cast<DWORD>(aLong.size() * 2));
        CWriteStream out;
        wavc.Write(stream.Data(), stream.Size(), out, sError);
        CBiffFixture::WriteFile(m_dir / "hd0/override/LONG.WAV", out.Buffer());
    }
    ~CBenchSounds()
    {
        m_aSounds.clear();
        m_pApp.reset();
        CTestTessel::ResetProcessState();
    }

    // The application and its mixer; FALSE when the mixer does not come on.
    BOOL Start()
    {
        m_pApp = std::make_unique<CTestTessel>(m_dir.Path().c_str());
        m_pApp->m_cAliases.ReadIniAliases(m_pApp->GetIniFileName());
        m_pApp->cDimm.AddDirectory(CString("hd0:\\override\\"), FALSE);
        m_pApp->cDimm.LoadKeyFile();
        return m_pApp->cSoundMixer.Initialize(m_pApp->GetWnd(), 8, 21);
    }

    // 10 looping sounds of area B, then 20 of area A at rising priorities (each evicting the
    // lowest, which waits in the pending list), then area A shown: 8 playing, 30 looping, 22
    // pending.
    void Populate()
    {
        CSoundMixer& mixer = m_pApp->cSoundMixer;
        mixer.SetPanScale(1024);
        mixer.SetListenerPosition(1000, 1000, 0);
        for (int i = 0; i < 30; ++i) {
            auto pSound = std::make_unique<CSound>(CResRef("LOOP"), 768, 0, TRUE, i + 1);
            pSound->SetChannel(0, i < 10 ? static_cast<void*>(&m_nAreaB) : static_cast<void*>(&m_nAreaA));
            pSound->SetPriority(i + 1);
            pSound->PlayAt(900 + i * 10, 1000 + i * 5, 0, FALSE);
            m_aSounds.push_back(std::move(pSound));
        }
        mixer.SetCurrentArea(&m_nAreaA);
    }

    // One update's sound work, the listener moved a little.
    void Update(int nStep)
    {
        CSoundMixer& mixer = m_pApp->cSoundMixer;
        mixer.UpdateMusic();
        mixer.UpdateSoundList();
        mixer.SetListenerPosition(1000 + (nStep & 15), 1000, 0);
        mixer.UpdateChannelDimming();
    }

    TempDir m_dir;
    std::unique_ptr<CTestTessel> m_pApp;
    std::vector<std::unique_ptr<CSound>> m_aSounds;
    int m_nAreaA = 0;
    int m_nAreaB = 0;
};

void RunMixerUpdate(benchmark::State& state, BOOL bLoopback)
{
    CTestTessel::ResetProcessState();
    SoundLibTestUseManualFadeTimer(TRUE);
    FakeDirectSound fake;
    if (bLoopback) {
        PlDSoundUseLoopback(TRUE);
    } else {
        fake.Install();
    }
    {
        CBenchSounds sounds;
        if (!sounds.Start()) {
            state.SkipWithError("the mixer does not come on");
            return;
        }
        sounds.Populate();
        int nStep = 0;
        for (auto _ : state) {
            sounds.Update(nStep++);
        }
        state.counters["playing"] = sounds.m_pApp->cSoundMixer.m_lPlaying.GetCount();
        state.counters["pending"] = sounds.m_pApp->cSoundMixer.m_lPending.GetCount();
    }
    SoundLibTestReset();
}

void BM_MixerUpdate(benchmark::State& state)
{
    RunMixerUpdate(state, FALSE);
}
BENCHMARK(BM_MixerUpdate);

void BM_MixerUpdateLoopback(benchmark::State& state)
{
    RunMixerUpdate(state, TRUE);
}
BENCHMARK(BM_MixerUpdateLoopback);


// The arithmetic of one update alone: 38 distance factors, volumes and pans.
void BM_MixerUpdateLowerBound(benchmark::State& state)
{
    BYTE aRoots[10001];
    for (int i = 0; i <= 10000; ++i) {
        aRoots[i] = static_cast<BYTE>(static_cast<int>(std::sqrt(static_cast<double>(i))));
    }
    std::vector<LONG> aVolumes(38);
    std::vector<LONG> aPans(38);
    int nStep = 0;
    for (auto _ : state) {
        const int nListenerX = 1000 + (nStep++ & 15);
        for (int i = 0; i < 38; ++i) {
            const INT nX = 900 + i * 10;
            const INT nFactor = CSound::DistanceFactor(nX, 1000 + i * 5, nListenerX, 1000, 768, FALSE, aRoots);
            aVolumes[i] = static_cast<LONG>(100 * 100 / 100 * (nFactor < 0 ? 0 : nFactor) / 100 * 30 - 3000);
            aPans[i] = static_cast<LONG>((nX - nListenerX) * 100 / 1024 * 50);
        }
        benchmark::DoNotOptimize(aVolumes.data());
        benchmark::DoNotOptimize(aPans.data());
    }
}
BENCHMARK(BM_MixerUpdateLowerBound);

void BM_SoundStart(benchmark::State& state)
{
    CTestTessel::ResetProcessState();
    PlDSoundUseLoopback(TRUE);
    {
        CBenchSounds sounds;
        if (!sounds.Start()) {
            state.SkipWithError("the mixer does not come on");
            return;
        }
        CSound sound(CResRef("LONG"), 768, 0, FALSE, 100);
        for (auto _ : state) {
            if (!sound.Play(FALSE)) {
                state.SkipWithError("the sound does not play");
                break;
            }
            sound.Stop();
        }
    }
    SoundLibTestReset();
}
BENCHMARK(BM_SoundStart)->Unit(benchmark::kMillisecond);

void BM_SoundDecodeLowerBound(benchmark::State& state)
{
    CTestTessel::ResetProcessState();
    CBenchSounds sounds;
    sounds.m_pApp = std::make_unique<CTestTessel>(sounds.m_dir.Path().c_str());
    sounds.m_pApp->m_cAliases.ReadIniAliases(sounds.m_pApp->GetIniFileName());
    sounds.m_pApp->cDimm.AddDirectory(CString("hd0:\\override\\"), FALSE);
    sounds.m_pApp->cDimm.LoadKeyFile();
    CResHelper<CResWave, 4> cWave;
    cWave.SetResRef(CResRef("LONG"), TRUE, TRUE);
    CResWave* pRes = cWave.GetRes();
    if (pRes == nullptr) {
        state.SkipWithError("no resource");
        return;
    }
    std::vector<BYTE> aOut;
    for (auto _ : state) {
        if (pRes->Demand() == nullptr) {
            state.SkipWithError("the resource does not load");
            break;
        }
        aOut.resize(pRes->GetDataSize());
        pRes->CopyData(aOut.data());
        pRes->Release();
        benchmark::DoNotOptimize(aOut.data());
    }
}
BENCHMARK(BM_SoundDecodeLowerBound)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv,
        { { "BM_MusicRefill", "BM_AcmRead32KLowerBound" }, { "BM_MixerUpdate", "BM_MixerUpdateLowerBound" },
            { "BM_MixerUpdateLoopback", "BM_MixerUpdate" },
            { "BM_SoundStart", "BM_SoundDecodeLowerBound" } });
}
