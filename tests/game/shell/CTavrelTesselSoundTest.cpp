// The sound, music, movie, progress and disc-prompt hooks: the loading-progress record, the
// talk-table texts, the movie volume, the song list and channel set-up on the mixer over a fake
// sound device, the environmental-audio answers, the area reverb and the movies seen.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "C2DArray.h"
#include "CDWordList.h"
#include "CKeyFixture.h"
#include "COmnGame.h"
#include "CScreenChapter.h"
#include "CSoundChannel.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CTlkWriter.h"
#include "FakeDirectSound.h"
#include "ShellFixture.h"
#include "afx/CStringList.h"
#include "stream/CWriteStream.h"
#include "win32/Ini.h"

namespace {

void WriteText(const std::string& sPath, const std::string& sText)
{
    std::ofstream out(sPath, std::ios::binary);
    out << sText;
}

void WriteBytes(const std::string& sPath, const std::vector<BYTE>& aBytes)
{
    std::ofstream out(sPath, std::ios::binary);
    out.write(reinterpret_cast<const char*>(aBytes.data()), static_cast<std::streamsize>(aBytes.size()));
}

// A 2DA table with one column "RESOURCE" and the rows given (each "label value").
std::string Table(const char* szDefault, const char* szColumns, const std::vector<std::string>& aRows)
{
    std::string sText = std::string("2DA V1.0\n") + szDefault + "\n" + szColumns + "\n";
    for (const std::string& sRow : aRows) {
        sText += sRow + "\n";
    }
    return sText;
}

void Parse(C2DArray& table, const std::string& sText)
{
    table.Parse(sText.c_str(), static_cast<int>(sText.size()), FALSE);
}

class CTavrelTesselSoundTest : public ::testing::Test, public ShellFixture {
protected:
    // A talk table whose entries nStrref hold "text <nStrref>" for each strref given.
    void OpenTalkTable(CTavrelTessel& app, const std::vector<DWORD>& aStrrefs)
    {
        DWORD nLast = 0;
        for (DWORD n : aStrrefs) {
            nLast = std::max(nLast, n);
        }
        CTlkWriter writer;
        std::string sError;
        for (DWORD n = 0; n <= nLast; n++) {
            BOOL bText = std::find(aStrrefs.begin(), aStrrefs.end(), n) != aStrrefs.end();
            ASSERT_TRUE(writer.AddEntry(bText ? CTlkWriter::FLAG_TEXT : 0, bText ? "text " + std::to_string(n) : "",
                "", 0, 0, nullptr, sError))
                << sError;
        }
        CWriteStream out;
        ASSERT_TRUE(writer.Write(out, sError)) << sError;
        WriteBytes(Folder() / "dialog.tlk", out.Buffer());
        ASSERT_TRUE(app.m_cTlkTable.AddTlkFile((Folder() / "dialog.tlk").c_str(), 0, g_nTlkVariantMale, TRUE));
    }
};

TEST_F(CTavrelTesselSoundTest, LoadingProgressRecord)
{
    CTavrelTessel& app = Construct();
    app.m_cProgressBar.m_nWaitNumber = 3;
    app.UpdateProgressBar(1, 0, 40, 90, 1, 0, 0, 0, 0, 0, 3);
    EXPECT_EQ(app.m_cProgressBar.m_bShowing, 1);
    EXPECT_EQ(app.m_cProgressBar.m_bStatusA, 1);

    // Ending: forwarded first, then the record is reset.
    app.m_cProgressBar.m_nActionProgress = 40;
    app.UpdateProgressBar(0, 0, 40, 90, 0, 0, 0, 0, 0, 0, 3);
    EXPECT_EQ(app.m_cProgressBar.m_bShowing, 0);
    EXPECT_EQ(app.m_cProgressBar.m_bStatusA, 0);
    EXPECT_EQ(app.m_cProgressBar.m_nActionProgress, 0);
    EXPECT_EQ(app.m_cProgressBar.m_nWaitNumber, 255);
}

// The redraw flags land in the loading screen and the disc-swap overlay; the overlay gets the
// prompt's arguments.
TEST_F(CTavrelTesselSoundTest, LoadingScreenAndDiscPromptFlags)
{
    CTavrelTessel& app = Construct();
    app.RestoreProgressBar(TRUE);
    EXPECT_TRUE(app.m_cLoadingStatus.m_bReactivate);
    app.RestoreProgressBar(FALSE);
    EXPECT_FALSE(app.m_cLoadingStatus.m_bReactivate);
    app.RestoreDiscSwapPrompt(TRUE);
    EXPECT_EQ(app.m_cSwitchCDStatus.m_bReactivate, 1u);
    app.RestoreDiscSwapPrompt(FALSE);
    EXPECT_EQ(app.m_cSwitchCDStatus.m_bReactivate, 0u);

    // Without a video mode the overlay neither opens nor closes.
    app.DrawDiscSwapPrompt(1, 0, 2, CString("D:"), 0);
    EXPECT_EQ(app.m_cSwitchCDStatus.m_bOpen, 0u);
}

TEST_F(CTavrelTesselSoundTest, TextsFromTheTalkTable)
{
    CTavrelTessel& app = Construct();
    // Without a talk table the texts are empty.
    CString a("x"), b("x"), c("x");
    app.GetDiscPromptTexts(a, b, c);
    EXPECT_STREQ(a, "");

    OpenTalkTable(app, { 10236, 10245, 10246, 20714, 20715, 20716 });
    app.GetDiscPromptTexts(a, b, c);
    EXPECT_STREQ(a, "text 20714");
    EXPECT_STREQ(b, "text 20715");
    EXPECT_STREQ(c, "text 20716");
    app.OnMultiplayerSessionOpen(a, b, c);
    EXPECT_STREQ(a, "text 10236");
    EXPECT_STREQ(b, "text 10245");
    EXPECT_STREQ(c, "text 10246");
}

TEST_F(CTavrelTesselSoundTest, ChannelsAndMovieVolume)
{
    CTavrelTessel& app = Construct();
    EXPECT_EQ(app.GetNumSoundChannels(), 21);
    struct {
        LONG nVolume;
        LONG nExpected;
    } const aCases[] = { { 100, 0 }, { 90, -100 }, { 50, -2500 }, { 0, -10000 } };
    for (const auto& c : aCases) {
        EXPECT_EQ(CTavrelTessel::MovieAttenuation(c.nVolume), c.nExpected) << c.nVolume;
    }
    // The mixer's channels, every one at full volume.
    FakeDirectSound fake;
    fake.Install();
    ASSERT_TRUE(app.cSoundMixer.Initialize(app.GetWnd(), 8, 21));
    for (int n = 0; n <= 20; n++) {
        ASSERT_NE(app.cSoundMixer.GetChannel(n), nullptr) << n;
        app.cSoundMixer.GetChannel(n)->SetVolume(100);
    }
    // Without a game object the movie plays at full volume, and no volumes are applied.
    EXPECT_EQ(app.GetSoundAttenuation(), 0);
    app.ApplyVolumeSettings();
    for (int n = 0; n <= 20; n++) {
        EXPECT_EQ(app.cSoundMixer.GetChannelVolume(n), 100) << n;
    }

    // With one, its movie volume option rules, and the game applies its volumes: dialog to the
    // voice channels, ambient to the ambient ones, effects to the rest.
    COmnGame game;
    app.m_pObjectGame = &game;
    game.GetOptions().m_soundMovieVolume = 50;
    EXPECT_EQ(app.GetSoundAttenuation(), -2500);
    game.GetOptions().m_soundMovieVolume = 0;
    EXPECT_EQ(app.GetSoundAttenuation(), -10000);
    game.GetOptions().m_soundDialogVolume = 40;
    game.GetOptions().m_soundAmbientVolume = 70;
    game.GetOptions().m_soundFXVolume = 20;
    app.ApplyVolumeSettings();
    for (int n = 0; n <= 20; n++) {
        const bool bDialog = n == 0 || (n >= 6 && n <= 12);
        const bool bAmbient = n == 1 || n == 16 || n == 17;
        EXPECT_EQ(app.cSoundMixer.GetChannelVolume(n), bDialog ? 40 : bAmbient ? 70 : 20) << n;
    }
    app.m_pObjectGame = NULL;
    app.cSoundMixer.CleanUp();
}

TEST_F(CTavrelTesselSoundTest, EnvironmentalAudioAnswers)
{
    CTavrelTessel& app = Construct();
    EXPECT_FALSE(app.CheckSoundEnvironment(3));
    EXPECT_EQ(app.GetSoundEnvironment(), 0);
    EXPECT_FALSE(app.QuerySoundChannelFlag());
    INT nEnvironment = -7;
    FLOAT fVolume = -7, fDecay = -7, fDamping = -7, fMix = -7;
    EXPECT_FALSE(app.GetSoundEnvironmentParams("AR0001", &nEnvironment, &fVolume, &fDecay, &fDamping, &fMix));
    EXPECT_EQ(nEnvironment, -7);

    COmnGame game;
    app.m_pObjectGame = &game;
    // The environmental-audio option and the cut-scene input mode (only 0x1016E dims no voices).
    game.GetOptions().m_bEnvironmentalAudio = 1;
    EXPECT_EQ(app.GetSoundEnvironment(), 1);
    game.GetOptions().m_bEnvironmentalAudio = 0;
    EXPECT_EQ(app.GetSoundEnvironment(), 0);
    const struct {
        DWORD nMode;
        BYTE bExpected;
    } aModes[] = { { 0x1016E, 1 }, { 0x3016E, 0 }, { 0, 0 }, { 0xFFFFFFFF, 0 } };
    for (const auto& m : aModes) {
        game.GetGameSave().m_mode = m.nMode;
        EXPECT_EQ(app.QuerySoundChannelFlag(), m.bExpected) << std::hex << m.nMode;
    }
    for (int nChannel = -1; nChannel <= 21; nChannel++) {
        BOOL bExpected = (nChannel >= 2 && nChannel <= 4) || (nChannel >= 6 && nChannel <= 15)
            || (nChannel >= 18 && nChannel <= 20);
        EXPECT_EQ(app.CheckSoundEnvironment(nChannel), bExpected) << nChannel;
    }

    // The area reverb comes from the rule tables, limited.
    const std::string sAreas = Table("****", "ENVIRONMENT", { "AR0001 CAVE", "AR0002 HALL", "AR0003 NONE" });
    game.m_ruleTables.m_tSndResRf.Parse(sAreas.c_str(), static_cast<int>(sAreas.size()), FALSE);
    const std::string sEnvironments = Table("****", "ENVIRONMENT DAMPING DECAY VOLUME REVERB_LEVEL",
        { "CAVE 40 1.5 0 -0.5 0.5", "HALL -1 0.5 2.0 0.5 0.25" });
    game.m_ruleTables.m_tSndEnvrn.Parse(sEnvironments.c_str(), static_cast<int>(sEnvironments.size()), FALSE);
    ASSERT_TRUE(app.GetSoundEnvironmentParams("AR0001", &nEnvironment, &fVolume, &fDecay, &fDamping, &fMix));
    EXPECT_EQ(nEnvironment, 25);
    EXPECT_FLOAT_EQ(fDamping, 1.0f);
    EXPECT_FLOAT_EQ(fDecay, 0.1f);
    EXPECT_FLOAT_EQ(fVolume, 0.0f);
    EXPECT_FLOAT_EQ(fMix, 0.5f);
    ASSERT_TRUE(app.GetSoundEnvironmentParams("AR0002", &nEnvironment, &fVolume, &fDecay, &fDamping, &fMix));
    EXPECT_EQ(nEnvironment, 25);
    nEnvironment = -7;
    EXPECT_FALSE(app.GetSoundEnvironmentParams("AR0003", &nEnvironment, &fVolume, &fDecay, &fDamping, &fMix));
    EXPECT_FALSE(app.GetSoundEnvironmentParams("AR0009", &nEnvironment, &fVolume, &fDecay, &fDamping, &fMix));
    EXPECT_EQ(nEnvironment, -7);
    app.m_pObjectGame = NULL;
}

TEST_F(CTavrelTesselSoundTest, SongNamesFromTheTable)
{
    std::vector<CString> aNames;
    std::vector<BOOL> aNamed;
    C2DArray tSongs;
    Parse(tSongs, Table("****", "LABEL RESOURCE", { "0 NONE ****", "1 DAY SONGDAY", "2 NIGHT SONGNGT" }));
    ASSERT_EQ(CTavrelTessel::ReadSongList(tSongs, aNames, aNamed), 3);
    EXPECT_EQ(aNamed, std::vector<BOOL>({ FALSE, TRUE, TRUE }));
    EXPECT_STREQ(aNames[1], "SONGDAY");
    EXPECT_STREQ(aNames[2], "SONGNGT");

    C2DArray tEmpty;
    Parse(tEmpty, Table("****", "LABEL RESOURCE", {}));
    EXPECT_EQ(CTavrelTessel::ReadSongList(tEmpty, aNames, aNamed), 0);
    EXPECT_TRUE(aNames.empty());

    std::vector<std::string> aRows;
    for (int n = 0; n < 150; n++) {
        aRows.push_back(std::to_string(n) + " S SONG" + std::to_string(n));
    }
    C2DArray tLong;
    Parse(tLong, Table("****", "LABEL RESOURCE", aRows));
    ASSERT_EQ(CTavrelTessel::ReadSongList(tLong, aNames, aNamed), 100);
    EXPECT_STREQ(aNames[99], "SONG99");
}

// The song list and channels set up by the mixer over a fake sound device, from the tables of
// the override folder.
TEST_F(CTavrelTesselSoundTest, MusicAndChannelsOnTheMixer)
{
    Ini().Set("Alias", "HD0:", Folder().Path());
    CTavrelTessel& app = Construct();
    ASSERT_EQ(mkdir((Folder() / "override").c_str(), 0755), 0);
    WriteText(Folder() / "override/SONGLIST.2DA",
        Table("****", "LABEL RESOURCE", { "0 NONE ****", "1 DAY SONGDAY", "2 NIGHT SONGNGT" }));
    std::vector<std::string> aChannels;
    for (int n = 0; n < 21; n++) {
        aChannels.push_back(std::to_string(n) + " " + std::to_string(n == 3 ? 150 : 50 + n));
    }
    WriteText(Folder() / "override/SNDCHANN.2DA", Table("****", "VOLUME", aChannels));
    CKeyFixture key;
    key.AddArchive("data\\EMPTY.bif", 0, 0x001);
    WriteBytes(Folder() / "Tessel.key", key.Build());
    app.m_cAliases.ReadIniAliases(app.GetIniFileName());
    ASSERT_TRUE(app.cDimm.AddDirectory(CString("hd0:\\override\\"), FALSE));
    ASSERT_TRUE(app.cDimm.LoadKeyFile());

    FakeDirectSound fake;
    fake.Install();
    // Without a music folder the mixer keeps its own.
    const std::string sMixersOwn = static_cast<const char*>(app.cSoundMixer.m_sMusicDirectory);
    ASSERT_TRUE(app.cSoundMixer.Initialize(app.GetWnd(), 8, 21));
    EXPECT_EQ(static_cast<const char*>(app.cSoundMixer.m_sMusicDirectory), sMixersOwn);
    app.cSoundMixer.CleanUp();

    // The sound device made again: the hook runs again, and the chapter screen, when it is the
    // active one, starts its text again.
    ASSERT_EQ(mkdir((Folder() / "music").c_str(), 0755), 0);
    CScreenChapter chapter;
    chapter.m_pTextList = new CDWordList(1);
    chapter.m_pTextList->AddTail(1);
    app.m_pEngineChapter = &chapter;
    app.m_pActiveEngine = &chapter;
    chapter.m_nLine = 5;
    ASSERT_TRUE(app.cSoundMixer.Initialize(app.GetWnd(), 8, 21));
    EXPECT_EQ(chapter.m_nLine, 1);
    app.m_pActiveEngine = NULL;
    app.cSoundMixer.CleanUp();
    chapter.m_nLine = 5;
    ASSERT_TRUE(app.cSoundMixer.Initialize(app.GetWnd(), 8, 21));
    EXPECT_EQ(chapter.m_nLine, 5);
    app.m_pEngineChapter = NULL;
    EXPECT_EQ(app.cSoundMixer.m_nNumSongs, 3);
    CString sResolved;
    ASSERT_TRUE(app.m_cAliases.Resolve(CString("hd0:\\music"), sResolved));
    EXPECT_STREQ(app.cSoundMixer.m_sMusicDirectory, sResolved);
    EXPECT_NE(static_cast<const char*>(sResolved), sMixersOwn);
    EXPECT_EQ(app.cSoundMixer.m_nPanScale, 1024);
    for (int n = 0; n < 21; n++) {
        SCOPED_TRACE(n);
        CSoundChannel* pChannel = app.cSoundMixer.GetChannel(n);
        ASSERT_NE(pChannel, nullptr);
        BOOL bInterrupt = n == 0 || (n >= 6 && n <= 12);
        EXPECT_EQ(pChannel->GetType(), bInterrupt ? CSoundChannel::TYPE_INTERRUPT : CSoundChannel::TYPE_NORMAL);
        EXPECT_EQ(pChannel->m_nVolume, n == 3 ? 100 : 50 + n);
    }
    app.cSoundMixer.CleanUp();
}

TEST_F(CTavrelTesselSoundTest, MoviesSeen)
{
    CTavrelTessel& app = Construct();
    CKeyFixture key;
    key.AddArchive("data\\MOVIES.bif", 0, 0x001);
    key.AddResource("MOVA", 2, 0);
    key.AddResource("MOVC", 4, 1);
    WriteBytes(Folder() / "Tessel.key", key.Build());
    ASSERT_TRUE(app.cDimm.LoadKeyFile());
    COmnGame game;
    app.m_pObjectGame = &game;
    const std::string sMovieSounds
        = Table("****", "OVERRIDE SOUND_OVERRIDE", { "MOVD MOVDALT ****", "MOVE **** SNDE" });
    game.m_ruleTables.m_tMVESND.Parse(sMovieSounds.c_str(), static_cast<int>(sMovieSounds.size()), FALSE);
    const char* szIni = app.GetIniFileName();
    WritePrivateProfileString("MOVIES", "MOVD", "3", szIni);
    WritePrivateProfileString("MOVIES", "MOVA", "1", szIni);
    WritePrivateProfileString("MOVIES", "MOVB", "0", szIni);
    WritePrivateProfileString("MOVIES", "MOVC", "1", szIni);
    WritePrivateProfileString("MOVIES", "MOVE", "1", szIni);
    app.SetMovieSeen(CResRef("MOVF"));
    char szValue[8] = { 0 };
    GetPrivateProfileString("MOVIES", "MOVF", "", szValue, sizeof(szValue), szIni);
    EXPECT_STREQ(szValue, "1");

    // MOVA is a movie of the key table, MOVD has an OVERRIDE in MVESND; MOVF and MOVC (a resource of
    // another type) name no movie; MOVE has no OVERRIDE; MOVB was not seen.
    CStringList* pSeen = app.GetSeenMovies();
    std::vector<std::string> aSeen;
    for (POSITION pos = pSeen->GetHeadPosition(); pos != NULL;) {
        aSeen.push_back(static_cast<const char*>(pSeen->GetNext(pos)));
    }
    delete pSeen;
    EXPECT_EQ(aSeen, std::vector<std::string>({ "MOVD", "MOVA" }));
    app.m_pObjectGame = NULL;
}

} // namespace
