/*
 * Runs the music sequencer against an in-memory file store and a fake DirectSound device, and
 * checks what a listener would hear. The fixture writes three playlists and seven section files of
 * counter patterns, so heard bytes can be named back as section@offset+length. With the fake,
 * playback moves when Hear steps the play cursor and calls MusicService, and fades move when a
 * test runs a fade tick. Library state outlives a test, so SetUp and TearDown both shut it down
 * and reset it. The loopback test swaps the fake for the library's own device and compares
 * rendered samples.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AlRender.h"
#include "FakeDirectSound.h"
#include "MemFiles.h"
#include "Music.h"
#include "PcmGen.h"
#include "SongTablePrint.h"
#include "SoundLib.h"
#include "SoundLibTestHooks.h"

namespace {

// Section files: counter patterns 1-7 under these names.
const std::vector<std::string> SECTION_NAMES = { "C1", "C2", "B1", "B2", "B3", "F1", "TAG" };
// Same order as SECTION_NAMES: entry i is filled with pattern i + 1, so the two lists must change
// together. A section lies at folder/SONG/SONG+section, but SPCBTAG sits directly in the music
// folder.
const char* const SECTION_FILES[] = { "music/CALM/CALMC1.raw", "music/CALM/CALMC2.raw", "music/BATTLE/BATTLEB1.raw",
    "music/BATTLE/BATTLEB2.raw", "music/BATTLE/BATTLEB3longn.raw", "music/FINALE/FINALEF1.raw", "music/SPCBTAG.raw" };
constexpr DWORD BLOCK = MUSIC_STREAM_BLOCK_SIZE;

// Lines the library reported through RecordDebug since SetUp cleared the list.
std::vector<std::string> g_aDebug;

// TRUE when s matches the pattern, in which "#" stands for one or more digits.
bool Matches(const std::string& s, const std::string& sPattern)
{
    size_t i = 0;
    for (size_t p = 0; p < sPattern.size(); ++p) {
        if (sPattern[p] == '#') {
            const size_t nStart = i;
            // Takes as many digits as there are, so a digit in the pattern straight after "#"
            // could not match. The cast keeps isdigit defined for negative char values.
            while (i < s.size() && isdigit(static_cast<unsigned char>(s[i]))) {
                ++i;
            }
            // No digit at all fails: "-+#" matches "-+4464" but not "-+".
            if (i == nStart) {
                return false;
            }
        } else if (i >= s.size() || s[i++] != sPattern[p]) {
            return false;
        }
    }
    // The text must be used up too, so extra sections heard after the expected ones fail the
    // match.
    return i == s.size();
}

int RecordDebug(const char* szText)
{
    g_aDebug.push_back(szText);
    return 0;
}

class MusicTest : public ::testing::Test {
protected:
    // Sound is brought up before music, which plays through its device. File callbacks and the
    // folder are set before a test loads playlists, since loading already opens files through
    // them. The manual fade timer keeps volumes still between the ticks a test runs itself.
    void SetUp() override
    {
        MusicShutdown();
        SoundShutdown();
        SoundLibTestReset();
        SoundLibTestUseManualFadeTimer(TRUE);
        MusicFileFuncsReset();
        CMemFiles& files = CMemFiles::Instance();
        files.Reset();
        g_aDebug.clear();
        m_pFake = std::make_unique<FakeDirectSound>();
        ASSERT_EQ(SoundInit(nullptr, m_pFake->Device(), 16, 8192, 22050), SOUND_OK);
        ASSERT_EQ(MusicInit(nullptr), MUSIC_OK);
        MusicSetDebugCallback(RecordDebug);
        MusicSetFileCallbacks(CMemFiles::Open, CMemFiles::Read, CMemFiles::Gets, CMemFiles::Seek, CMemFiles::Close);
        MusicSetDirectory("music", "acm");
        MusicSetVolume(32767);

        files.PutText("music/calm.mus", "# calm music\nCALM\n2\nC1\nC2\n");
        // Exercises the parser: CR LF line ends, a comment between section lines, "@tag" and
        // "@TAG", a section name longer than seven characters, and a transition to a section that
        // does not exist ("none").
        files.PutText("music/battle.mus",
            "BATTLE\r\n3\r\nB1 CALM C2 @tag SPCBTAG\r\n# between section lines\r\nB2 FINALE none\r\nB3longname @TAG end\r\n");
        files.PutText("music/finale.mus", "FINALE\n1\nF1 @tag end\n");
        for (int i = 0; i < 7; ++i) {
            // Neither length is a whole number of blocks, so the joins fall inside a block: 300000
            // is 9 blocks of 32768 plus 5088 bytes. C1's own length also tells it from the others
            // by size.
            files.Put(SECTION_FILES[i], PcmCounterFile(i + 1, i == 0 ? 300000 : 280000));
        }
    }
    void TearDown() override
    {
        MusicShutdown();
        SoundShutdown();
        SoundLibTestReset();
        MusicFileFuncsReset();
        MusicSetDebugCallback(nullptr);
        CMemFiles::Instance().Reset();
        PlResetDSoundTestHooks();
    }

    // The order gives the song numbers used throughout: 0 CALM, 1 BATTLE, 2 FINALE, 3 the missing
    // playlist. The 4 is the count of paths that follow and must match them.
    void Load()
    {
        ASSERT_EQ(MusicLoadPlaylistList(4, "music/calm.mus", "music/battle.mus", "music/finale.mus", "music/missing.mus"),
            MUSIC_OK);
    }

    // The stream's buffer (the last one made) and whether it still lives.
    int StreamBuffer() const { return static_cast<int>(m_pFake->BufferCount()); }
    // A released or stopped buffer counts as gone. This looks at the newest buffer, so it follows
    // the stream when a new one replaces it.
    BOOL StreamLives() const
    {
        const FakeDSoundBufferInfo info = m_pFake->Buffer(StreamBuffer());
        return info.nRefs > 0 && info.bPlaying;
    }

    // Moves the play cursor a block at a time, with MusicService after each; what is heard is
    // the block the cursor enters. " idle" ends the text once the stream is gone. pfnEach runs
    // after each block.
    template <class F> std::string Hear(int nBlocks, F fnEach)
    {
        std::vector<BYTE> aHeard;
        BOOL bIdle = FALSE;
        // The newest buffer is looked up afresh in each round, because MusicService can end the
        // stream or start another one, as it does after a tag.
        for (int i = 0; i < nBlocks; ++i) {
            if (!StreamLives()) {
                bIdle = TRUE;
                break;
            }
            const int nBuffer = StreamBuffer();
            const FakeDSoundBufferInfo info = m_pFake->Buffer(nBuffer);
            const std::vector<BYTE> aBytes = m_pFake->BufferBytes(nBuffer);
            // Copied before the cursor moves, since MusicService may then refill this part. The
            // cursor moves in whole blocks, so the range stays inside the buffer as long as its
            // size is a multiple of BLOCK.
            aHeard.insert(aHeard.end(), aBytes.begin() + info.dwPlayCursor, aBytes.begin() + info.dwPlayCursor + BLOCK);
            // Wraps at the end of the looping buffer.
            m_pFake->SetPlayCursor(nBuffer, (info.dwPlayCursor + BLOCK) % info.dwBytes);
            MusicService();
            fnEach(i);
        }
        // Neighbouring blocks are joined before they are described, so a section spread over many
        // blocks reads as one run, such as "C1@0+300000".
        std::string s = PcmCounterDescribe(aHeard.data(), aHeard.size(), SECTION_NAMES);
        // The second test catches a stream that ended during the last block, which the check at
        // the top of the loop did not get to see.
        if (bIdle || !StreamLives()) {
            s += " idle";
        }
        return s;
    }
    std::string Hear(int nBlocks)
    {
        return Hear(nBlocks, [](int) {});
    }

    std::unique_ptr<FakeDirectSound> m_pFake;
};

} // namespace

TEST_F(MusicTest, SongTableFromThePlaylists)
{
    Load();
    // The brackets hold one entry per loaded song: the section to go on with when that song is
    // wanted next, "-" for none. B1 [1 1 - -] goes to C2 when CALM is queued and to B2 when BATTLE
    // goes on. A line without a transition of its own leads to the next section, and the last one
    // of CALM leads back to 0. Names are cut to seven characters, so B3longname becomes B3longn.
    EXPECT_EQ(MusicSongTableText(),
        "0 CALM (music/calm.mus)\n"
        "  C1 [1 - - -]\n"
        "  C2 [0 - - -]\n"
        "1 BATTLE (music/battle.mus)\n"
        "  B1 [1 1 - -] tag SPCBTAG\n"
        "  B2 [- 2 - -]\n"
        "  B3longn [- - - -] tag end\n"
        "2 FINALE (music/finale.mus)\n"
        "  F1 [- - - -] tag end\n"
        "3 empty (music/missing.mus) no table\n");
    // The missing playlist logged one line with its path.
    ASSERT_EQ(g_aDebug.size(), 1u);
    EXPECT_NE(g_aDebug[0].find("music/missing.mus"), std::string::npos);

    EXPECT_EQ(MusicFindSong("battle"), 1);
    // Lookups ignore case and give -1 for an unknown name.
    EXPECT_EQ(MusicFindSong("nothing"), -1);
    EXPECT_EQ(MusicFindSection(1, "B3longn"), 2);
    EXPECT_EQ(MusicFindSongSection("CALM", "C3"), -1);
    EXPECT_EQ(MusicFindSongSection("calm", "c2"), 1);
    // The path carries the "acm" extension given to MusicSetDirectory, yet the stored files end in
    // .raw, and the section still counts as existing below.
    EXPECT_STREQ(MusicSectionPath("CALM", "C1"), "music/CALM/CALMC1.acm");
    EXPECT_STREQ(MusicSectionPath("BATTLE", "B3longn"), "music/BATTLE/BATTLEB3longn.acm");
    EXPECT_STREQ(MusicSectionPath("BATTLE", "SPCBTAG"), "music/SPCBTAG.acm");
    EXPECT_EQ(MusicSectionExists(0, 1), 1);
    EXPECT_EQ(MusicSectionExists(0, 2), 0);
    EXPECT_EQ(MusicSectionExists(3, 0), 0);
    EXPECT_EQ(MusicSectionExists(-1, 0), 0);

    int nCount = 0;
    char** apszNames = MusicGetSongNames(&nCount);
    ASSERT_EQ(nCount, 4);
    EXPECT_STREQ(apszNames[2], "FINALE");
    // The caller owns both the names and the array that holds them.
    for (int i = 0; i < nCount; ++i) {
        delete[] apszNames[i];
    }
    delete[] apszNames;
}

TEST_F(MusicTest, UnusablePlaylistsAndNamesLeaveTheSongEmpty)
{
    CMemFiles& files = CMemFiles::Instance();
    // A count of 300 or -1 leaves the song without sections. A section name with a separator is
    // different: the section stays in the table, but it does not exist as a file and does not
    // play.
    const struct {
        const char* szText;
        BOOL bEmpty; // the song has no sections
        BOOL bPlays; // its first section plays
    } aCases[] = {
        { "BIG\n300\nA1\n", TRUE, FALSE },
        { "NEG\n-1\nA1\n", TRUE, FALSE },
        { "DOTS\n1\n../x\n", FALSE, FALSE },
        { "SEP\n1\na/b extra\n", FALSE, FALSE },
        { "OK\n2\nA1 OK\n\nA2\n", FALSE, TRUE }, // an empty line ends the section lines early
    };
    for (const auto& c : aCases) {
        files.PutText("music/p.mus", c.szText);
        files.Put("music/OK/OKA1.raw", PcmCounterFile(1, 4096));
        const char* apszPaths[] = { "music/p.mus" };
        ASSERT_EQ(MusicLoadPlaylists(apszPaths, 1), MUSIC_OK);
        int nSongs = 0;
        const MUSICSONG* pSongs = MusicGetSongTable(&nSongs);
        ASSERT_EQ(nSongs, 1) << c.szText;
        EXPECT_EQ(pSongs[0].nSections == 0, c.bEmpty) << c.szText;
        EXPECT_EQ(MusicSectionExists(0, 0), c.bPlays ? 1 : 0) << c.szText;
        EXPECT_EQ(MusicPlaySong(0, 0, 0), c.bPlays ? MUSIC_OK : MUSIC_ERR_FAILED) << c.szText;
        MusicStop();
    }
    // The index file: a count, then paths; a path that leaves the folder is skipped.
    files.PutText("music/index.txt", "3\nmusic/calm.mus\n/etc/passwd\nmusic/finale.mus\n");
    files.PutText("music/calm.mus", "CALM\n1\nC1\n");
    files.PutText("music/finale.mus", "FINALE\n1\nF1\n");
    ASSERT_EQ(MusicLoadPlaylistIndex("music/index.txt"), MUSIC_OK);
    // The refused path takes no slot, so FINALE becomes song 1 and each section has two entries. A
    // song of one section leads back to itself.
    EXPECT_EQ(MusicSongTableText(), "0 CALM (music/calm.mus)\n  C1 [0 -]\n1 FINALE (music/finale.mus)\n  F1 [- 0]\n");
    // The list file: first tokens of lines, comments skipped; a name with a separator is kept as
    // an empty song.
    files.PutText("music/songs.lst", "# songs\ncalm.mus first\n../finale.mus\nfinale.mus\n");
    // Here the refused name keeps its slot, so three songs are counted and FINALE stays number 2.
    EXPECT_EQ(MusicLoadPlaylistFile("songs.lst", "music"), 3);
    EXPECT_EQ(MusicSongTableText(),
        "0 CALM (music/calm.mus)\n  C1 [0 - -]\n1 empty (music/../finale.mus) no table\n"
        "2 FINALE (music/finale.mus)\n  F1 [- - 0]\n");
}

// A slot without a playlist (no path, or an empty one) is an empty song: nothing is opened for
// it and nothing is reported; the songs around it keep their numbers.
TEST_F(MusicTest, SlotsWithoutAPlaylistAreEmptyAndSilent)
{
    CMemFiles& files = CMemFiles::Instance();
    const char* apszPaths[] = { "music/calm.mus", nullptr, "", "music/finale.mus" };
    ASSERT_EQ(MusicLoadPlaylists(apszPaths, 4), MUSIC_OK);
    int nSongs = 0;
    const MUSICSONG* pSongs = MusicGetSongTable(&nSongs);
    ASSERT_EQ(nSongs, 4);
    EXPECT_EQ(pSongs[1].nSections, 0);
    EXPECT_EQ(pSongs[2].nSections, 0);
    EXPECT_EQ(MusicFindSong("finale"), 3);
    EXPECT_TRUE(g_aDebug.empty()) << g_aDebug.front();
    // An attempt to open the empty path would show up here as a name without "music/".
    for (const std::string& sOpened : files.m_aOpened) {
        EXPECT_NE(sOpened.find("music/"), std::string::npos) << sOpened;
    }
    EXPECT_EQ(MusicPlaySong(1, 0, 0), MUSIC_ERR_FAILED);
    EXPECT_EQ(m_pFake->BufferCount(), 0u);
}

TEST_F(MusicTest, SequencingFollowsTransitionsTagsAndQueues)
{
    Load();
    // 30 blocks are 983040 bytes: C1, C2 and C1 again take 880000, which leaves 103040 of C2.
    const std::string sCalm = "C1@0+300000 C2@0+280000 C1@0+300000 C2@0+103040";
    const struct {
        const char* szName;
        int nSong;
        int nQueue; // queued right after the start: a song, -2 MusicEndSong, -1 nothing
        std::string sHeard; // "#" stands for digits
        // -1 means the stream ran out. B1 has a transition to CALM, so that change joins without a
        // gap. It has none to FINALE, so its tag plays first, then silence ("-+#"), then F1.
        // Ending CALM changes nothing, as its sections have no tag to leave by.
        int nSongAfter;
    } aCases[] = {
        { "calm loops", 0, -1, sCalm, 0 },
        { "battle ends", 1, -1, "B1@0+280000 B2@0+280000 B3@0+280000 -+# idle", -1 },
        { "battle to calm", 1, 0, "B1@0+280000 C2@0+280000 C1@0+300000 C2@0+123040", 0 },
        { "battle to finale", 1, 2, "B1@0+280000 TAG@0+280000 -+# F1@0+280000 -+# idle", -1 },
        { "battle ended", 1, -2, "B1@0+280000 TAG@0+280000 -+# idle", -1 },
        { "calm has no tags", 0, -2, sCalm, 0 },
    };
    for (const auto& c : aCases) {
        ASSERT_EQ(MusicPlaySong(c.nSong, 0, 0), MUSIC_OK) << c.szName;
        EXPECT_EQ(MusicGetCurrentSong(), c.nSong);
        if (c.nQueue >= 0) {
            EXPECT_EQ(MusicQueueSong(c.nQueue, 0, 0), MUSIC_OK);
        } else if (c.nQueue == -2) {
            EXPECT_EQ(MusicEndSong(), MUSIC_OK);
        }
        // Battle to finale plays 840000 bytes of sections and two silences, too much to count on
        // within 30 blocks, so it gets 60.
        const std::string sHeard = Hear(30 + (c.nQueue == 2 ? 30 : 0));
        EXPECT_TRUE(Matches(sHeard, c.sHeard))
            << c.szName << ": " << sHeard;
        EXPECT_EQ(MusicGetCurrentSong(), c.nSongAfter) << c.szName;
        MusicStop();
        EXPECT_FALSE(StreamLives());
    }
}

TEST_F(MusicTest, ResumeBehindATagFadesIn)
{
    Load();
    ASSERT_EQ(MusicPlaySong(1, 0, 0), MUSIC_OK);
    ASSERT_EQ(MusicQueueSong(2, 0, 0), MUSIC_OK);
    const int nFirstStream = StreamBuffer();
    std::string sHeard;
    // One block at a time, to stop as soon as the new stream's buffer appears and before its fade
    // has moved. The limit of 40 keeps a failure from looping forever.
    for (int i = 0; i < 40 && StreamBuffer() == nFirstStream; ++i) {
        sHeard += Hear(1) + " ";
    }
    ASSERT_NE(StreamBuffer(), nFirstStream) << sHeard;
    EXPECT_EQ(MusicGetCurrentSong(), 2);
    // The new stream fades in from silence to the music volume: +163 a tick, ending at 32,763
    // on tick 202.
    const int nBuffer = StreamBuffer();
    EXPECT_EQ(m_pFake->Buffer(nBuffer).lVolume, DSBVOLUME_MIN);
    SoundLibTestRunFadeTick();
    EXPECT_EQ(m_pFake->Buffer(nBuffer).lVolume, SoundVolumeToAttenuation(163));
    // 201 ticks of 163 make 32763. Another full step would pass 32767, so tick 202 only ends the
    // fade and leaves the volume as it is.
    for (int nTick = 2; nTick <= 201; ++nTick) {
        SoundLibTestRunFadeTick();
    }
    EXPECT_EQ(m_pFake->Buffer(nBuffer).lVolume, SoundVolumeToAttenuation(32763));
    EXPECT_TRUE(SoundIsAnyFading());
    SoundLibTestRunFadeTick();
    EXPECT_FALSE(SoundIsAnyFading());
    EXPECT_EQ(m_pFake->Buffer(nBuffer).lVolume, SoundVolumeToAttenuation(32763));
}

TEST_F(MusicTest, SongsThatCannotPlay)
{
    Load();
    EXPECT_EQ(MusicPlaySong(3, 0, 0), MUSIC_ERR_FAILED);
    // The empty song fails before a stream buffer is made.
    EXPECT_EQ(m_pFake->BufferCount(), 0u);
    EXPECT_EQ(MusicSectionExists(3, 0), 0);
    EXPECT_EQ(MusicPlaySong(9, 0, 0), MUSIC_ERR_FAILED);
    EXPECT_EQ(MusicPlaySong(0, 5, 0), MUSIC_ERR_FAILED);
    EXPECT_EQ(MusicStop(), MUSIC_ERR_NOT_PLAYING);

    ASSERT_EQ(MusicPlaySong(0, 0, 0), MUSIC_OK);
    EXPECT_EQ(MusicQueueSong(9, 0, 0), MUSIC_OK);
    // A number past the end is stored as the song count, 4, which no section has a transition for;
    // CALM just goes on from C1 to C2.
    EXPECT_EQ(MusicGetQueuedSong(), 4);
    EXPECT_EQ(Hear(12), "C1@0+300000 C2@0+93216");
    MusicStop();

    // C2's file removed: C1, then silence, then idle.
    CMemFiles::Instance().Remove(SECTION_FILES[1]);
    ASSERT_EQ(MusicPlaySong(0, 0, 0), MUSIC_OK);
    const std::string sHeard = Hear(40);
    EXPECT_TRUE(Matches(sHeard, "C1@0+300000 -+# idle")) << sHeard;
    EXPECT_EQ(MusicGetCurrentSong(), -1);

    // Music disabled, or before the song list: nothing starts.
    MusicEnable(FALSE);
    // Three states give three codes: disabled fails, shut down is not initialized, and a fresh
    // init has no songs because the table has to be loaded again.
    EXPECT_EQ(MusicPlaySong(0, 0, 0), MUSIC_ERR_FAILED);
    MusicShutdown();
    EXPECT_EQ(MusicPlaySong(0, 0, 0), MUSIC_ERR_NOT_INITIALIZED);
    MusicInit(nullptr);
    EXPECT_EQ(MusicPlaySong(0, 0, 0), MUSIC_ERR_NO_SONGS);
}

TEST_F(MusicTest, FadeToSongAndPlayingPosition)
{
    Load();
    ASSERT_EQ(MusicPlaySong(0, 0, 0), MUSIC_OK);
    // 400,000 bytes heard: in C2 at 100,000 bytes... of whole blocks: 12 blocks = 393,216.
    Hear(12);
    EXPECT_EQ(MusicGetPlayingSong(), 0);
    EXPECT_EQ(MusicGetPlayingSection(), 1);
    // 393216 - 300000 = 93216 bytes into C2.
    EXPECT_EQ(MusicGetPlayingOffset(), 12 * 32768 - 300000);

    // A fade to FINALE over 200 ms: -4,095 a tick, paused on tick 9, then FINALE starts.
    ASSERT_EQ(MusicFadeToSong(2, 0, 0, 200), MUSIC_OK);
    EXPECT_TRUE(MusicIsFading());
    const int nOld = StreamBuffer();
    // Eight steps of 4095 take off 32760 and leave 7, so the old song still counts as current; the
    // ninth tick makes the switch.
    for (int nTick = 1; nTick <= 8; ++nTick) {
        SoundLibTestRunFadeTick();
    }
    EXPECT_EQ(MusicGetCurrentSong(), 0);
    EXPECT_EQ(m_pFake->Buffer(nOld).lVolume, SoundVolumeToAttenuation(32767 - 8 * 4095));
    SoundLibTestRunFadeTick();
    EXPECT_EQ(MusicGetCurrentSong(), 2);
    EXPECT_NE(StreamBuffer(), nOld);
    EXPECT_FALSE(MusicIsFading());
    EXPECT_EQ(Hear(2), "F1@0+65536");

    // A fade to -1 stops the music.
    ASSERT_EQ(MusicFadeToSong(-1, 0, -1, 10), MUSIC_OK);
    SoundLibTestRunFadeTick();
    EXPECT_EQ(MusicGetCurrentSong(), -1);
    EXPECT_FALSE(StreamLives());

    // A start at a stored offset begins at the block that holds it.
    ASSERT_EQ(MusicPlaySong(0, 1, 100000), MUSIC_OK);
    // 100000 lies in block 3, which starts at 3 * 32768 = 98304.
    EXPECT_EQ(Hear(1), "C2@98304+32768");
    EXPECT_EQ(MusicGetPlayingSection(), 1);
}

TEST_F(MusicTest, LoopbackPlaysTheSectionsExactly)
{
    // The library's own device on the loopback: 8 s of CALM with MusicService 30 times a second.
    MusicShutdown();
    // The fixture's fake device has to be let go before the library can make its own, so the setup
    // steps this test needs are repeated here.
    SoundShutdown();
    PlDSoundUseLoopback(TRUE);
    ASSERT_EQ(SoundInit(nullptr, nullptr, 16, 8192, 22050), SOUND_OK);
    ASSERT_EQ(MusicInit(nullptr), MUSIC_OK);
    MusicSetFileCallbacks(CMemFiles::Open, CMemFiles::Read, CMemFiles::Gets, CMemFiles::Seek, CMemFiles::Close);
    MusicSetDirectory("music", "acm");
    Load();
    ASSERT_EQ(MusicPlaySong(0, 0, 0), MUSIC_OK);
    AlFrames heard;
    constexpr UINT FRAMES = 22050 * 8;
    while (heard.Frames() < FRAMES) {
        // 735 frames are 1/30 s at 22050 Hz; 240 rounds give exactly 176400 frames.
        heard.Append(AlRender(735));
        MusicService();
    }
    ASSERT_EQ(heard.Frames(), FRAMES);
    std::vector<BYTE> aExpected = PcmCounterFile(1, 300000);
    const std::vector<BYTE> aC2 = PcmCounterFile(2, 280000);
    aExpected.insert(aExpected.end(), aC2.begin(), aC2.end());
    const std::vector<BYTE> aC1 = PcmCounterFile(1, 300000);
    // 176400 frames of 4 bytes are 705600 bytes, so the third section is needed: the first two
    // hold 580000.
    aExpected.insert(aExpected.end(), aC1.begin(), aC1.end());
    for (int nChannel = 0; nChannel < 2; ++nChannel) {
        std::vector<float> afExpected;
        // The first 64 frames are left out of the comparison. Frame 64 of channel 1 starts at byte
        // 64 * 4 + 2 = 258. The low byte comes first, and the cast to SHORT restores the sign
        // before scaling.
        for (size_t f = 64; f < FRAMES; ++f) {
            const size_t i = f * 4 + static_cast<size_t>(nChannel) * 2;
            afExpected.push_back(static_cast<SHORT>(aExpected[i] | (aExpected[i + 1] << 8)) / 32768.0f);
        }
        // No difference is reported as the frame count, hence the comparison with Frames().
        EXPECT_EQ(heard.FirstDifference(nChannel, afExpected, 64), heard.Frames()) << nChannel;
    }
    MusicStop();
    const AlFrames after = AlRender(4096);
    for (int nChannel = 0; nChannel < 2; ++nChannel) {
        // After the stop, silence is required from frame 64 on.
        EXPECT_EQ(after.FirstNotEqual(nChannel, 0.0f, 64), after.Frames());
    }
}
