// CSoundFixture: the tree, the resources and the mixer on the fake device.
#include "CSoundFixture.h"

#include <string>

#include "CAcmWriter.h"
#include "CDimm.h"
#include "CKeyFixture.h"
#include "CTestIni.h"
#include "CWavcWriter.h"
#include "CWaveWriter.h"
#include "CWfxWriter.h"
#include "CBiffFixture.h"
#include "dx/DSoundTestHooks.h"
#include "stream/CWriteStream.h"

// Lays out a small game tree on disk for each test and runs the application and its mixer over it.
// SetUp writes the key, the ini file and the override folder; the Add methods encode samples or
// records in memory and store them there as resource files. Start then reads the aliases,
// registers the folder and loads the key, so files and ini options have to be in place before it.
// Process-wide state is reset before and after each test.
CSoundFixture::CSoundFixture() = default;
CSoundFixture::~CSoundFixture() = default;

void CSoundFixture::SetUp()
{
    CTestTessel::ResetProcessState();
    ASSERT_TRUE(CBiffFixture::WriteFile(m_dir / "Tessel.key", CKeyFixture::OneArchiveKey()));
    CTestIni ini;
    ini.Set("Alias", "HD0:", m_dir / "hd0");
    ASSERT_TRUE(ini.Write(m_dir / "Tessel.ini"));
    // The placeholder gives Start a folder to register even when a test adds no sound.
    ASSERT_TRUE(CBiffFixture::WriteFile(m_dir / "hd0/override/.keep", {}));
}

void CSoundFixture::TearDown()
{
    // The application goes before the fake because its mixer can still hold the fake's device and
    // buffers.
    m_pApp.reset();
    m_pFake.reset();
    CTestTessel::ResetProcessState();
}

void CSoundFixture::AddWave(const char* szName, WORD nChannels, DWORD nRate, const std::vector<SHORT>& aSamples)
{
    CWriteStream out;
    std::string sError;
    // The writer takes a byte count: 2205 samples of 16 bits make 4410 bytes.
    ASSERT_TRUE(CWaveWriter::WritePcm(nChannels, nRate, 16, reinterpret_cast<const BYTE*>(aSamples.data()),
        static_cast<DWORD>(aSamples.size() * 2), out, sError))
        << sError;
    ASSERT_TRUE(CBiffFixture::WriteFile(m_dir / (std::string("hd0/override/") + szName + ".WAV"), out.Buffer()));
}

void CSoundFixture::AddMono(const char* szName, DWORD nRate, DWORD nFrames)
{
    // With the default arguments, 2205 frames at 22050 Hz last 100 ms.
    AddWave(szName, 1, nRate, std::vector<SHORT>(nFrames, 1000));
}

void CSoundFixture::AddWave8(const char* szName, DWORD nRate, const std::vector<BYTE>& aSamples)
{
    CWriteStream out;
    std::string sError;
    ASSERT_TRUE(CWaveWriter::WritePcm(1, nRate, 8, aSamples.data(), static_cast<DWORD>(aSamples.size()), out, sError))
        << sError;
    ASSERT_TRUE(CBiffFixture::WriteFile(m_dir / (std::string("hd0/override/") + szName + ".WAV"), out.Buffer()));
}

void CSoundFixture::AddWavc(const char* szName, WORD nChannels, WORD nRate, const std::vector<SHORT>& aSamples)
{
    CAcmWriter acm;
    acm.SetFormat(nChannels, nRate);
    CWriteStream stream;
    std::string sError;
    ASSERT_TRUE(acm.Write(aSamples.data(), static_cast<DWORD>(aSamples.size()), stream, sError)) << sError;
    CWavcWriter wavc;
    wavc.SetFormat(nChannels, 16, nRate);
    // The ACM writer counts samples, this header field bytes: 44100 samples decode to 88200.
    wavc.SetDecodedSize(static_cast<DWORD>(aSamples.size() * 2));
    CWriteStream out;
    ASSERT_TRUE(wavc.Write(stream.Data(), stream.Size(), out, sError)) << sError;
    ASSERT_TRUE(CBiffFixture::WriteFile(m_dir / (std::string("hd0/override/") + szName + ".WAV"), out.Buffer()));
}

void CSoundFixture::AddWfx(const char* szName, DWORD nRadius, DWORD nFlags, DWORD nPitchVariance, DWORD nVolumeVariance)
{
    CWriteStream out;
    std::string sError;
    ASSERT_TRUE(CWfxWriter::Write(nRadius, nFlags, nPitchVariance, nVolumeVariance, out, sError)) << sError;
    ASSERT_TRUE(CBiffFixture::WriteFile(m_dir / (std::string("hd0/override/") + szName + ".WFX"), out.Buffer()));
}

void CSoundFixture::WriteIni(const char* szKey, int nValue)
{
    CTestIni ini;
    // The ini object starts empty, so the alias is set again; an option from an earlier call is
    // not carried over.
    ini.Set("Alias", "HD0:", m_dir / "hd0");
    ini.Set("Program Options", szKey, nValue);
    ASSERT_TRUE(ini.Write(m_dir / "Tessel.ini"));
}

void CSoundFixture::Start(BOOL bInitialize)
{
    // Created in loopback mode too, but left uninstalled there; m_options is read here, so set it
    // earlier.
    m_pFake = std::make_unique<FakeDirectSound>(m_options);
    if (m_bLoopback) {
        PlDSoundUseLoopback(TRUE);
    } else {
        m_pFake->Install();
    }
    m_pApp = std::make_unique<CTestTessel>(m_dir.Path().c_str());
    m_pApp->m_nSoundChannels = CHANNELS;
    // The "hd0:" path below relies on this alias.
    m_pApp->m_cAliases.ReadIniAliases(m_pApp->GetIniFileName());
    ASSERT_TRUE(m_pApp->cDimm.AddDirectory(CString("hd0:\\override\\"), FALSE));
    ASSERT_TRUE(m_pApp->cDimm.LoadKeyFile());
    if (bInitialize) {
        ASSERT_TRUE(Mixer().Initialize(m_pApp->GetWnd(), 8, CHANNELS));
    }
}
