/*
 * Writes songs, a playlist and an index with CMusWriter, puts the text into CMemFiles and has the
 * music code load it. What was loaded is printed as a song table and compared with the expected
 * one, so writer and reader are checked against each other. The fixture points the music code's
 * file callbacks at memory before a test loads anything. A second test gives the writer names,
 * counts and paths that it must refuse.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CMusWriter.h"
#include "MemFiles.h"
#include "Music.h"
#include "SongTablePrint.h"
#include "SoundLib.h"
#include "stream/CWriteStream.h"

namespace {

std::string MusWriterText(const CWriteStream& out)
{
    // Keeps the bytes as they are, so the comparisons also see the difference between LF and CRLF.
    return std::string(out.Buffer().begin(), out.Buffer().end());
}

class CMusWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CMemFiles::Instance().Reset();
        MusicShutdown();
        ASSERT_EQ(MusicInit(nullptr), MUSIC_OK);
        MusicSetFileCallbacks(CMemFiles::Open, CMemFiles::Read, CMemFiles::Gets, CMemFiles::Seek, CMemFiles::Close);
        MusicSetDirectory("music", "acm");
    }
    void TearDown() override
    {
        MusicShutdown();
        // The callbacks set in SetUp point into CMemFiles and must not stay in use after the
        // fixture's tests.
        MusicFileFuncsReset();
        SoundResetDefaultFileCallbacks();
        CMemFiles::Instance().Reset();
    }

    // Writes the three songs of the fixture set (CRLF for the second) into the memory files.
    void WriteSongs()
    {
        std::string sError;
        CMusWriter calm;
        // Added first, yet written after the name and the section count. A comment added between
        // two sections, as in the battle song, keeps its place between their lines.
        calm.AddComment("calm music");
        calm.SetSongName("CALM");
        calm.AddSection("C1");
        calm.AddSection("C2");
        CWriteStream calmOut;
        ASSERT_TRUE(calm.Write(calmOut, sError)) << sError;
        EXPECT_EQ(MusWriterText(calmOut), "CALM\n2\n# calm music\nC1\nC2\n");
        CMemFiles::Instance().PutText("music/calm.mus", MusWriterText(calmOut));

        CMusWriter battle;
        battle.SetCrLf(TRUE);
        battle.SetSongName("BATTLE");
        // Each pair is a target song and a section in it; the last argument is the section's tag.
        battle.AddSection("B1", { { "CALM", "C2" } }, "SPCBTAG");
        battle.AddComment("between section lines");
        battle.AddSection("B2", { { "FINALE", "none" } });
        battle.AddSection("B3", {}, "end");
        CWriteStream battleOut;
        ASSERT_TRUE(battle.Write(battleOut, sError)) << sError;
        EXPECT_EQ(MusWriterText(battleOut),
            "BATTLE\r\n3\r\nB1 CALM C2 @tag SPCBTAG\r\n# between section lines\r\nB2 FINALE none\r\nB3 @tag "
            "end\r\n");
        CMemFiles::Instance().PutText("music/battle.mus", MusWriterText(battleOut));

        CMusWriter finale;
        finale.SetSongName("FINALE");
        finale.AddSection("F1", { { "BATTLE", "B3" } }, "end");
        CWriteStream finaleOut;
        ASSERT_TRUE(finale.Write(finaleOut, sError)) << sError;
        CMemFiles::Instance().PutText("music/finale.mus", MusWriterText(finaleOut));
    }
};

// The brackets hold one column per song, in table order, with the number of the section to go to
// in that song. B1's 1 1 - means C2 in CALM, B2 in its own song and nothing for FINALE. C2 is the
// last of its song and goes back to 0, while B3 and F1, tagged end, have no section to follow in
// their own song. The target none in B2 also gives a dash.
const char* const SONG_TABLE = "0 CALM (music/calm.mus)\n"
                               "  C1 [1 - -]\n"
                               "  C2 [0 - -]\n"
                               "1 BATTLE (music/battle.mus)\n"
                               "  B1 [1 1 -] tag SPCBTAG\n"
                               "  B2 [- 2 -]\n"
                               "  B3 [- - -] tag end\n"
                               "2 FINALE (music/finale.mus)\n"
                               "  F1 [- 2 -] tag end\n";

} // namespace

TEST_F(CMusWriterTest, PlaylistsListAndIndexReadBackAsTheSongTable)
{
    WriteSongs();
    std::string sError;
    CWriteStream list;
    // The second list runs parallel to the file names; the text given for battle.mus does not show
    // in the song table.
    ASSERT_TRUE(CMusWriter::WriteList({ "calm.mus", "battle.mus", "finale.mus" }, { "", "fights", "" }, list, sError))
        << sError;
    CMemFiles::Instance().PutText("music/songs.lst", MusWriterText(list));
    EXPECT_EQ(MusicLoadPlaylistFile("songs.lst", "music"), 3);
    EXPECT_EQ(MusicSongTableText(), SONG_TABLE);

    CWriteStream index;
    ASSERT_TRUE(CMusWriter::WriteIndex({ "music/calm.mus", "music/battle.mus", "music/finale.mus" }, index, sError, TRUE))
        << sError;
    EXPECT_EQ(MusWriterText(index), "3\r\nmusic/calm.mus\r\nmusic/battle.mus\r\nmusic/finale.mus\r\n");
    CMemFiles::Instance().PutText("music/index.txt", MusWriterText(index));
    ASSERT_EQ(MusicLoadPlaylistIndex("music/index.txt"), MUSIC_OK);
    // Still three songs numbered from 0, so the index load does not add to the songs of the
    // playlist.
    EXPECT_EQ(MusicSongTableText(), SONG_TABLE);
}

TEST_F(CMusWriterTest, RefusesWhatTheReaderCannotKeep)
{
    std::string sError;
    // Each name is tried both as a section name and as a song name.
    const char* const aBadNames[] = { "", "LONGNAME", "a b", "#x", "../x", "a/b", "c:d", "a\nb" };
    for (const char* szName : aBadNames) {
        CMusWriter song;
        song.SetSongName("OK");
        song.AddSection(szName);
        CWriteStream out;
        EXPECT_FALSE(song.Write(out, sError)) << szName;
        CMusWriter named;
        named.SetSongName(szName);
        CWriteStream out2;
        EXPECT_FALSE(named.Write(out2, sError)) << szName;
    }
    CMusWriter many;
    many.SetSongName("MANY");
    // S0 to S255 are distinct and at most four characters long, so the refusal comes from their
    // number, not from a name.
    for (int i = 0; i < 256; ++i) {
        many.AddSection("S" + std::to_string(i));
    }
    CWriteStream out;
    EXPECT_FALSE(many.Write(out, sError));
    CWriteStream list;
    // The name a.mus is accepted in no other way here than repeated: 76 entries are refused as a
    // list, while ../a.mus is refused as a single entry.
    EXPECT_FALSE(CMusWriter::WriteList(std::vector<std::string>(76, "a.mus"), {}, list, sError));
    EXPECT_FALSE(CMusWriter::WriteList({ "../a.mus" }, {}, list, sError));
    EXPECT_FALSE(CMusWriter::WriteIndex({ std::string(79, 'x') }, list, sError));
}
