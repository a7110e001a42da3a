// The DirectSound object: the device it opens (loopback, null and wave back-ends, none), what it
// reports, sharing one device, and the results tests inject.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "DSoundTestSupport.h"
#include "FakeDirectSound.h"
#include "TempDir.h"
#include "WaitUntil.h"
#include "dx/CPlAlDevice.h"

namespace {

class CPlDirectSoundTest : public DSoundLoopbackTest { };

TEST_F(CPlDirectSoundTest, ReportsStereo16BitAndRecordsThePrimaryFormat)
{
    DSCAPS caps = {};
    caps.dwSize = sizeof(caps);
    ASSERT_EQ(DS_OK, m_pDirectSound->GetCaps(&caps));
    EXPECT_EQ(static_cast<DWORD>(DSCAPS_PRIMARYSTEREO | DSCAPS_PRIMARY16BIT),
        caps.dwFlags
            & (DSCAPS_PRIMARYSTEREO | DSCAPS_PRIMARY16BIT | DSCAPS_PRIMARYMONO | DSCAPS_PRIMARY8BIT));
    caps.dwSize = 4;
    EXPECT_EQ(DSERR_INVALIDPARAM, m_pDirectSound->GetCaps(&caps));
    for (DWORD dwLevel : { DSSCL_NORMAL, DSSCL_PRIORITY, DSSCL_EXCLUSIVE, DSSCL_WRITEPRIMARY }) {
        EXPECT_EQ(DS_OK, m_pDirectSound->SetCooperativeLevel(nullptr, dwLevel));
    }
    EXPECT_EQ(DSERR_INVALIDPARAM, m_pDirectSound->SetCooperativeLevel(nullptr, 0));
    EXPECT_EQ(DSERR_ALREADYINITIALIZED, m_pDirectSound->Initialize(NULL));

    DSBUFFERDESC desc = { sizeof(DSBUFFERDESC), DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D, 0, 0, nullptr };
    IDirectSoundBuffer* pPrimary = nullptr;
    ASSERT_EQ(DS_OK, m_pDirectSound->CreateSoundBuffer(&desc, &pPrimary, NULL));
    const WAVEFORMATEX wanted = PcmFormat(2, 16, 22050);
    EXPECT_EQ(DS_OK, pPrimary->SetFormat(&wanted));
    WAVEFORMATEX got = {};
    DWORD dwSize = 0;
    EXPECT_EQ(DS_OK, pPrimary->GetFormat(&got, sizeof(got), &dwSize));
    EXPECT_EQ(sizeof(WAVEFORMATEX), dwSize);
    EXPECT_EQ(0, std::memcmp(&wanted, &got, sizeof(got)));
    const WAVEFORMATEX bad = PcmFormat(1, 12);
    EXPECT_EQ(DSERR_BADFORMAT, pPrimary->SetFormat(&bad));
    EXPECT_EQ(DS_OK, pPrimary->Play(0, 0, DSBPLAY_LOOPING));
    DSBCAPS bcaps = { sizeof(DSBCAPS), 0, 0, 0, 0 };
    EXPECT_EQ(DS_OK, pPrimary->GetCaps(&bcaps));
    EXPECT_EQ(static_cast<DWORD>(DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D), bcaps.dwFlags);
    EXPECT_EQ(0u, bcaps.dwBufferBytes);
    // The primary buffer takes no size and no format of its own.
    desc.dwBufferBytes = 64;
    IDirectSoundBuffer* pRefused = nullptr;
    EXPECT_EQ(DSERR_INVALIDPARAM, m_pDirectSound->CreateSoundBuffer(&desc, &pRefused, NULL));
    pPrimary->Release();

    IDirectSoundBuffer* pBuffer
        = MakeBuffer(DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_STATIC, PcmFormat(1, 8, 11025), 5000);
    EXPECT_EQ(DS_OK, pBuffer->GetCaps(&bcaps));
    EXPECT_EQ(static_cast<DWORD>(DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_STATIC), bcaps.dwFlags);
    EXPECT_EQ(5000u, bcaps.dwBufferBytes);
    EXPECT_EQ(DSERR_INVALIDCALL, pBuffer->SetFormat(&wanted));
    EXPECT_EQ(DS_OK, pBuffer->GetFormat(&got, sizeof(got), nullptr));
    EXPECT_EQ(11025u, got.nAvgBytesPerSec);
    // A lock across the end comes in two parts.
    LPVOID p1 = nullptr;
    LPVOID p2 = nullptr;
    DWORD n1 = 0;
    DWORD n2 = 0;
    ASSERT_EQ(DS_OK, pBuffer->Lock(4000, 2000, &p1, &n1, &p2, &n2, 0));
    EXPECT_EQ(1000u, n1);
    EXPECT_EQ(1000u, n2);
    EXPECT_EQ(0x80, static_cast<BYTE*>(p2)[999]) << "a new 8-bit buffer holds silence";
    EXPECT_EQ(DS_OK, pBuffer->Unlock(p1, n1, p2, n2));
    EXPECT_EQ(DSERR_INVALIDPARAM, pBuffer->Unlock(p1, n1, p2, n2)) << "unlocked already";
    EXPECT_EQ(DSERR_INVALIDPARAM, pBuffer->Lock(5000, 1, &p1, &n1, &p2, &n2, 0));
    EXPECT_EQ(DSERR_INVALIDPARAM, pBuffer->Lock(0, 5001, &p1, &n1, &p2, &n2, 0));
    EXPECT_EQ(DSERR_INVALIDPARAM, pBuffer->Play(1, 0, 0));
}

// Objects share the one device; it stays open while any object or buffer holds it.
TEST_F(CPlDirectSoundTest, ObjectsShareTheDevice)
{
    IDirectSound* pSecond = nullptr;
    ASSERT_EQ(DS_OK, DirectSoundCreate(NULL, &pSecond, NULL));
    ASSERT_NE(m_pDirectSound, pSecond);
    WAVEFORMATEX wfx = PcmFormat(1, 16);
    DSBUFFERDESC desc = { sizeof(DSBUFFERDESC), DSBCAPS_CTRLVOLUME, 4410, 0, &wfx };
    IDirectSoundBuffer* pBuffer = nullptr;
    ASSERT_EQ(DS_OK, pSecond->CreateSoundBuffer(&desc, &pBuffer, NULL));
    pSecond->Release();
    Write(pBuffer, 0, BytesOf(std::vector<int16_t>(2205, 4096)));
    ASSERT_EQ(DS_OK, pBuffer->Play(0, 0, DSBPLAY_LOOPING));
    m_pDirectSound->Release();
    m_pDirectSound = nullptr;
    // Only the buffer holds the device now, and it still plays on the loopback device.
    const AlFrames out = AlRender(1000);
    ASSERT_EQ(1000u, out.Frames());
    EXPECT_EQ(0.125f, out.At(999, 0));
    IDirectSoundBuffer* pCopy = nullptr;
    pBuffer->Release();
    float afProbe[2] = {};
    EXPECT_FALSE(PlDSoundRenderFrames(afProbe, 1)) << "the device closed with its last holder";
    EXPECT_EQ(nullptr, pCopy);
}

// Injected results come back from the calls they name, a bounded number of times; a lost buffer
// stays lost until Restore.
TEST_F(CPlDirectSoundTest, InjectedResults)
{
    IDirectSoundBuffer* pBuffer = MakeBuffer(DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN, PcmFormat(1, 16), 4410);
    LPVOID p1 = nullptr;
    LPVOID p2 = nullptr;
    DWORD n1 = 0;
    DWORD n2 = 0;
    PlDSoundInjectResult(PLDSOUND_CALL_LOCK, DSERR_BUFFERLOST, 1);
    EXPECT_EQ(1u, PlDSoundPendingInjections(PLDSOUND_CALL_LOCK));
    EXPECT_EQ(DSERR_BUFFERLOST, pBuffer->Lock(0, 100, &p1, &n1, &p2, &n2, 0));
    EXPECT_EQ(0u, PlDSoundPendingInjections(PLDSOUND_CALL_LOCK));
    EXPECT_EQ(static_cast<DWORD>(DSBSTATUS_BUFFERLOST), Status(pBuffer));
    EXPECT_EQ(DSERR_BUFFERLOST, pBuffer->Lock(0, 100, &p1, &n1, &p2, &n2, 0));
    EXPECT_EQ(DSERR_BUFFERLOST, pBuffer->Play(0, 0, 0));
    EXPECT_EQ(DS_OK, pBuffer->Restore());
    EXPECT_EQ(0u, Status(pBuffer));
    ASSERT_EQ(DS_OK, pBuffer->Lock(0, 100, &p1, &n1, &p2, &n2, 0));
    EXPECT_EQ(DS_OK, pBuffer->Unlock(p1, n1, p2, n2));

    struct Case {
        PlDSoundCall eCall;
        HRESULT hr;
    };
    const Case aCases[] = {
        { PLDSOUND_CALL_PLAY, DSERR_GENERIC },
        { PLDSOUND_CALL_SETVOLUME, DSERR_OUTOFMEMORY },
        { PLDSOUND_CALL_SETPAN, DSERR_PRIOLEVELNEEDED },
        { PLDSOUND_CALL_GETSTATUS, DSERR_GENERIC },
        { PLDSOUND_CALL_GETPOSITION, DSERR_NODRIVER },
        { PLDSOUND_CALL_SETPOSITION, DSERR_INVALIDCALL },
        { PLDSOUND_CALL_STOP, DSERR_GENERIC },
    };
    for (const Case& c : aCases) {
        PlDSoundInjectResult(c.eCall, c.hr, 2);
        for (int i = 0; i < 3; ++i) {
            DWORD dw = 0;
            HRESULT hr = DS_OK;
            switch (c.eCall) {
            case PLDSOUND_CALL_PLAY:
                hr = pBuffer->Play(0, 0, 0);
                break;
            case PLDSOUND_CALL_SETVOLUME:
                hr = pBuffer->SetVolume(-100);
                break;
            case PLDSOUND_CALL_SETPAN:
                hr = pBuffer->SetPan(100);
                break;
            case PLDSOUND_CALL_GETSTATUS:
                hr = pBuffer->GetStatus(&dw);
                break;
            case PLDSOUND_CALL_GETPOSITION:
                hr = pBuffer->GetCurrentPosition(&dw, &dw);
                break;
            case PLDSOUND_CALL_SETPOSITION:
                hr = pBuffer->SetCurrentPosition(2);
                break;
            default:
                hr = pBuffer->Stop();
                break;
            }
            EXPECT_EQ(i < 2 ? c.hr : DS_OK, hr) << "call kind " << c.eCall << ", call " << i;
        }
    }

    PlDSoundInjectResult(PLDSOUND_CALL_CREATEBUFFER, DSERR_OUTOFMEMORY, 1);
    WAVEFORMATEX wfx = PcmFormat(1, 16);
    DSBUFFERDESC desc = { sizeof(DSBUFFERDESC), 0, 64, 0, &wfx };
    IDirectSoundBuffer* pRefused = pBuffer;
    EXPECT_EQ(DSERR_OUTOFMEMORY, m_pDirectSound->CreateSoundBuffer(&desc, &pRefused, NULL));
    EXPECT_EQ(nullptr, pRefused);
    PlDSoundInjectResult(PLDSOUND_CALL_CREATE, DSERR_ALLOCATED, 1);
    IDirectSound* pNone = m_pDirectSound;
    EXPECT_EQ(DSERR_ALLOCATED, DirectSoundCreate(NULL, &pNone, NULL));
    EXPECT_EQ(nullptr, pNone);
    PlResetDSoundTestHooks();
    EXPECT_EQ(0u, PlDSoundPendingInjections(PLDSOUND_CALL_PLAY));
}

// A supplied object is what DirectSoundCreate hands out, with a reference for each caller.
TEST_F(CPlDirectSoundTest, ASuppliedObjectIsHandedOut)
{
    FakeDirectSound fake;
    fake.Install();
    IDirectSound* pFirst = nullptr;
    IDirectSound* pSecond = nullptr;
    ASSERT_EQ(DS_OK, DirectSoundCreate(NULL, &pFirst, NULL));
    ASSERT_EQ(DS_OK, DirectSoundCreate(NULL, &pSecond, NULL));
    EXPECT_EQ(fake.Device(), pFirst);
    EXPECT_EQ(fake.Device(), pSecond);
    EXPECT_EQ(3u, fake.DeviceRefs()) << "two callers and the hooks";
    pFirst->Release();
    pSecond->Release();
    PlResetDSoundTestHooks();
    EXPECT_EQ(0u, fake.DeviceRefs());
}

// Back-ends are chosen when OpenAL Soft starts, once per process: each case runs in a child
// process of its own.
class CPlDirectSoundBackEndDeathTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        setenv("ALSOFT_DRIVERS", "null", 1);
        unsetenv("ALSOFT_CONF");
    }
};

// In the child: DirectSoundCreate's result, printed; exits 0 when it is DSERR_NODRIVER.
void CreateWithoutABackEnd()
{
    PlResetDSoundTestHooks();
    IDirectSound* pDirectSound = reinterpret_cast<IDirectSound*>(&pDirectSound);
    const HRESULT hr = DirectSoundCreate(NULL, &pDirectSound, NULL);
    std::fprintf(stderr, "result 0x%X\n", static_cast<unsigned>(hr));
    std::exit(hr == DSERR_NODRIVER && pDirectSound == nullptr ? 0 : 1);
}

TEST_F(CPlDirectSoundBackEndDeathTest, NoBackEndMeansNoDriver)
{
    setenv("ALSOFT_DRIVERS", "nosuchbackend", 1);
    EXPECT_EXIT(CreateWithoutABackEnd(), ::testing::ExitedWithCode(0), "result 0x88780078");
}

// In the child: plays half a second of tone on the default device to its end; exits 0 then.
void PlayAToneToItsEnd()
{
    PlResetDSoundTestHooks();
    IDirectSound* pDirectSound = nullptr;
    if (DirectSoundCreate(NULL, &pDirectSound, NULL) != DS_OK) {
        std::exit(2);
    }
    WAVEFORMATEX wfx = PcmFormat(1, 16);
    const std::vector<BYTE> abTone = BytesOf(Tone(440.0, 16000.0, PLDSOUND_LOOPBACK_RATE / 2));
    DSBUFFERDESC desc
        = { sizeof(DSBUFFERDESC), DSBCAPS_CTRLVOLUME, static_cast<DWORD>(abTone.size()), 0, &wfx };
    IDirectSoundBuffer* pBuffer = nullptr;
    if (pDirectSound->CreateSoundBuffer(&desc, &pBuffer, NULL) != DS_OK) {
        std::exit(3);
    }
    WriteBuffer(pBuffer, 0, abTone);
    pBuffer->Play(0, 0, 0);
    const bool bEnded = WaitUntil([&] {
        DWORD dwStatus = 0;
        pBuffer->GetStatus(&dwStatus);
        return (dwStatus & DSBSTATUS_PLAYING) == 0;
    });
    pBuffer->Release();
    pDirectSound->Release();
    std::exit(bEnded ? 0 : 4);
}

// The wave back-end writes what the device plays to a file: a tone played to its end leaves
// samples that are not all 0.
TEST_F(CPlDirectSoundBackEndDeathTest, TheWaveBackEndWritesWhatPlays)
{
    // The child process runs this body again: it finds the configuration its parent made.
    std::unique_ptr<TempDir> pDir;
    std::string sWave;
    if (getenv("ALSOFT_CONF") == nullptr) {
        pDir = std::make_unique<TempDir>();
        sWave = *pDir / "out.wav";
        pDir->WriteFile("alsoft.conf", "[wave]\nfile = " + sWave + "\n");
        setenv("ALSOFT_DRIVERS", "wave", 1);
        setenv("ALSOFT_CONF", (*pDir / "alsoft.conf").c_str(), 1);
    }
    EXPECT_EXIT(PlayAToneToItsEnd(), ::testing::ExitedWithCode(0), "");
    std::ifstream wave(sWave, std::ios::binary);
    ASSERT_TRUE(wave.good()) << sWave;
    const std::string sBytes((std::istreambuf_iterator<char>(wave)), std::istreambuf_iterator<char>());
    const size_t nData = sBytes.find("data");
    ASSERT_NE(std::string::npos, nData);
    ASSERT_GT(sBytes.size(), nData + 8 + 1000);
    EXPECT_NE(std::string::npos, sBytes.find_first_not_of('\0', nData + 8)) << "all samples 0";
}

// The back-end list the platform gives OpenAL Soft: its own list unless the machine has no
// playback device and the user chose nothing; then the sound servers and the null back-end.
TEST(CPlAlDeviceDriversTest, TheDefaultListOnlyWithoutAPlaybackDeviceOrAChoiceOfTheUser)
{
    TempDir dir;
    dir.WriteFile("empty/.keep", "");
    dir.WriteFile("capture/pcmC0D0c", "");
    dir.WriteFile("capture/controlC0", "");
    dir.WriteFile("playback/controlC0", "");
    dir.WriteFile("playback/pcmC0D0c", "");
    dir.WriteFile("playback/pcmC0D0p", "");
    dir.WriteFile("second/pcmC1D3p", "");
    const std::string sList = "pipewire,pulse,null";
    struct Case {
        const char* szDrivers;
        const char* szConf;
        std::string sDevDir;
        std::string sExpected;
    } const aCases[] = {
        { nullptr, nullptr, dir / "none", sList },
        { nullptr, nullptr, dir / "empty", sList },
        { nullptr, nullptr, dir / "capture", sList },
        { nullptr, nullptr, dir / "playback", "" },
        { nullptr, nullptr, dir / "second", "" },
        { "alsa", nullptr, dir / "none", "" },
        { "", nullptr, dir / "none", sList },
        { nullptr, "/etc/alsoft-own.conf", dir / "none", "" },
        { nullptr, "", dir / "none", sList },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(testing::Message() << (c.szDrivers ? c.szDrivers : "(unset)") << " / "
                                        << (c.szConf ? c.szConf : "(unset)") << " / " << c.sDevDir);
        EXPECT_EQ(c.sExpected, CPlAlDevice::DefaultDrivers(c.szDrivers, c.szConf, c.sDevDir.c_str()));
    }
    EXPECT_EQ(sList, CPlAlDevice::DefaultDrivers(nullptr, nullptr, nullptr));
}

// In the child: opens the device with what it prints caught; exits 0 when it opened and nothing
// came from the sound library, else prints what came and exits 1.
void OpenWithoutASoundCard()
{
    PlResetDSoundTestHooks();
    std::fflush(stderr);
    FILE* pCaught = std::tmpfile();
    const int fdStderr = dup(2);
    if (pCaught == nullptr || fdStderr < 0 || dup2(fileno(pCaught), 2) < 0) {
        std::exit(2);
    }
    IDirectSound* pDirectSound = nullptr;
    const HRESULT hr = DirectSoundCreate(NULL, &pDirectSound, NULL);
    std::fflush(stderr);
    dup2(fdStderr, 2);
    std::string sCaught;
    std::rewind(pCaught);
    for (int c = std::fgetc(pCaught); c != EOF; c = std::fgetc(pCaught)) {
        sCaught += static_cast<char>(c);
    }
    if (pDirectSound != nullptr) {
        pDirectSound->Release();
    }
    std::fprintf(stderr, "result 0x%X, printed: \"%s\"\n", static_cast<unsigned>(hr), sCaught.c_str());
    std::exit(hr == DS_OK && sCaught.find("ALSA") == std::string::npos ? 0 : 1);
}

// On a machine without a sound card, a game started without a back-end list of its own gets a
// device (the null back-end's) and no error lines of the card back-ends on its terminal.
TEST_F(CPlDirectSoundBackEndDeathTest, WithoutASoundCardTheDeviceOpensQuietly)
{
    if (CPlAlDevice::DefaultDrivers(nullptr, nullptr, "/dev/snd").empty()) {
        GTEST_SKIP() << "this machine has a playback device";
    }
    // Empty: OpenAL Soft's own list, as when the variable is not set (the test program's main
    // would set an unset one to "null" again in the child).
    setenv("ALSOFT_DRIVERS", "", 1);
    unsetenv("ALSOFT_CONF");
    EXPECT_EXIT(OpenWithoutASoundCard(), ::testing::ExitedWithCode(0), "result 0x0,");
}

// The null back-end (the tests' default) is a real device that plays in real time.
TEST(CPlDirectSoundNullTest, TheCursorAdvancesInRealTime)
{
    PlResetDSoundTestHooks();
    IDirectSound* pDirectSound = nullptr;
    ASSERT_EQ(DS_OK, DirectSoundCreate(NULL, &pDirectSound, NULL));
    WAVEFORMATEX wfx = PcmFormat(1, 16);
    DSBUFFERDESC desc = { sizeof(DSBUFFERDESC), DSBCAPS_CTRLVOLUME, PLDSOUND_LOOPBACK_RATE * 2, 0, &wfx };
    IDirectSoundBuffer* pBuffer = nullptr;
    ASSERT_EQ(DS_OK, pDirectSound->CreateSoundBuffer(&desc, &pBuffer, NULL));
    ASSERT_EQ(DS_OK, pBuffer->Play(0, 0, 0));
    const DWORD dwFifthOfASecond = PLDSOUND_LOOPBACK_RATE * 2 / 5;
    EXPECT_TRUE(WaitUntil([&] {
        DWORD dwPlay = 0;
        DWORD dwWrite = 0;
        pBuffer->GetCurrentPosition(&dwPlay, &dwWrite);
        return dwPlay >= dwFifthOfASecond;
    }));
    pBuffer->Release();
    pDirectSound->Release();
}

} // namespace
