// Any bytes as music playlists: up to four playlist images, a list file and an index file are
// loaded by the music player; then its song table, the look-ups and 64 sequencer reads over tiny
// ACM section files (every section name a playlist gives finds one) on the fake sound device.
// What must hold:
//   - the table has one song per path, in order; a song with a table has nSections rows of
//     song-count entries, each 255 or a section of the song its column names; names are at most
//     7 characters;
//   - every song name finds a song with that name, and every section name a section;
//   - playing each song and reading 64 blocks never crashes, hangs or touches freed memory, and
//     the current song stays -1, a song, or the song count ("end");
//   - the player shuts down cleanly.
//
// Input: six parts, each a 16-bit little-endian length and that many bytes (missing parts are
// empty files): playlists p0-p3, the list file, the index file.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds written by the
// playlist writer: the songs of the music tests, a list and an index.
#include "CAcmWriter.h"
#include "CMusWriter.h"
#include "FakeDirectSound.h"
#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "MemFiles.h"
#include "Music.h"
#include "SoundLib.h"
#include "SoundLibTestHooks.h"
#include "stream/CWriteStream.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// A broken promise ends the run, naming the line of the check.
#define MUSIC_CHECK(b) ((b) ? (void)0 : (fprintf(stderr, "check failed at line %d\n", __LINE__), Check(false)))

namespace {

constexpr int PARTS = 6;
const char* const PART_NAMES[PARTS] = { "music/p0.mus", "music/p1.mus", "music/p2.mus", "music/p3.mus",
    "music/list.lst", "music/index.txt" };

FakeDirectSound* g_pFake = nullptr;

BOOL AlwaysCompressed(CString&)
{
    return TRUE;
}

std::vector<BYTE> Text(const CWriteStream& out)
{
    return out.Buffer();
}

void AddSeeds(const std::string& sCorpus)
{
    std::string sError;
    std::vector<std::vector<BYTE>> aParts;
    CMusWriter calm;
    calm.AddComment("calm music");
    calm.SetSongName("CALM");
    calm.AddSection("C1");
    calm.AddSection("C2");
    CWriteStream out0;
    calm.Write(out0, sError);
    aParts.push_back(Text(out0));
    CMusWriter battle;
    battle.SetSongName("BATTLE");
    battle.AddSection("B1", { { "CALM", "C2" } }, "SPCBTAG");
    battle.AddSection("B2", { { "FINALE", "none" } });
    battle.AddSection("B3", {}, "end");
    CWriteStream out1;
    battle.Write(out1, sError);
    aParts.push_back(Text(out1));
    CMusWriter finale;
    finale.SetSongName("FINALE");
    finale.AddSection("F1", { { "BATTLE", "B2" } }, "end");
    CWriteStream out2;
    finale.Write(out2, sError);
    aParts.push_back(Text(out2));
    aParts.push_back({});
    CWriteStream list;
    CMusWriter::WriteList({ "p0.mus", "p1.mus", "p2.mus" }, {}, list, sError);
    aParts.push_back(Text(list));
    CWriteStream index;
    CMusWriter::WriteIndex({ "music/p2.mus", "music/p0.mus" }, index, sError);
    aParts.push_back(Text(index));

    std::vector<BYTE> aSeed;
    for (const std::vector<BYTE>& aPart : aParts) {
        aSeed.push_back(static_cast<BYTE>(aPart.size() & 0xFF));
        aSeed.push_back(static_cast<BYTE>(aPart.size() >> 8));
        aSeed.insert(aSeed.end(), aPart.begin(), aPart.end());
    }
    WriteFuzzSeed(sCorpus, "seed-playlists", aSeed);
}

// A tiny section: 2,000 stereo samples.
std::vector<BYTE> TinySection()
{
    std::vector<SHORT> aSamples(2000);
    for (size_t i = 0; i < aSamples.size(); ++i) {
        aSamples[i] = static_cast<SHORT>(i * 13);
    }
    CAcmWriter writer;
    writer.SetFormat(2, 22050);
    CWriteStream out;
    std::string sError;
    writer.Write(aSamples.data(), static_cast<DWORD>(aSamples.size()), out, sError);
    return out.Buffer();
}

void CheckTable()
{
    int nSongs = 0;
    const MUSICSONG* pSongs = MusicGetSongTable(&nSongs);
    MUSIC_CHECK(nSongs >= 0 && (nSongs == 0 || pSongs != nullptr));
    for (int i = 0; i < nSongs; ++i) {
        const MUSICSONG& song = pSongs[i];
        MUSIC_CHECK(song.szName[7] == '\0' && song.nSections >= 0 && song.nSections <= 255);
        MUSIC_CHECK(song.aSectionNames.size() == static_cast<size_t>(song.nSections));
        if (song.szName[0] != '\0') {
            const int nFound = MusicFindSong(song.szName);
            MUSIC_CHECK(nFound >= 0 && nFound <= i);
        }
        for (int j = 0; j < song.nSections; ++j) {
            MUSIC_CHECK(song.aSectionNames[static_cast<size_t>(j)].szName[7] == '\0');
            MUSIC_CHECK(song.aTagNames[static_cast<size_t>(j)].szName[7] == '\0');
            const int nSection = MusicFindSection(i, song.aSectionNames[static_cast<size_t>(j)].szName);
            MUSIC_CHECK(nSection >= 0 && nSection <= j);
        }
        if (song.bHasTransitions) {
            MUSIC_CHECK(song.aTransitions.size() == static_cast<size_t>(song.nSections) * static_cast<size_t>(nSongs));
            for (int j = 0; j < song.nSections; ++j) {
                for (int t = 0; t < nSongs; ++t) {
                    const BYTE e = song.GetTransition(j, t);
                    MUSIC_CHECK(e == MUSIC_TRANSITION_TAG || e < pSongs[t].nSections || t == i);
                }
            }
        }
    }
}

void PlayEverySong()
{
    int nSongs = 0;
    MusicGetSongTable(&nSongs);
    for (int nSong = -1; nSong <= nSongs; ++nSong) {
        if (MusicPlaySong(nSong, 0, 0) != MUSIC_OK) {
            continue;
        }
        MusicQueueSong((nSong + 1) % (nSongs + 1), 0, (nSong & 1) != 0 ? 0 : -1);
        for (int nRead = 0; nRead < 64; ++nRead) {
            const int nBuffer = static_cast<int>(g_pFake->BufferCount());
            const FakeDSoundBufferInfo info = g_pFake->Buffer(nBuffer);
            if (info.nRefs == 0 || info.dwBytes == 0) {
                break;
            }
            g_pFake->SetPlayCursor(nBuffer, (info.dwPlayCursor + MUSIC_STREAM_BLOCK_SIZE) % info.dwBytes);
            MusicService();
            if (nRead == 20) {
                MusicEndSong();
            }
            const int nCurrent = MusicGetCurrentSong();
            MUSIC_CHECK(nCurrent >= -1 && nCurrent <= nSongs);
        }
        MusicGetPlayingSong();
        MusicGetPlayingOffset();
        MusicStop();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    SoundLibTestUseManualFadeTimer(TRUE);
    g_pFake = new FakeDirectSound();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CMemFiles& files = CMemFiles::Instance();
    files.Reset();
    files.m_aAcmFallback = TinySection();
    size_t nAt = 0;
    for (int i = 0; i < PARTS; ++i) {
        size_t nPart = 0;
        if (nAt + 2 <= nSize) {
            nPart = std::min<size_t>(pData[nAt] | (pData[nAt + 1] << 8), nSize - nAt - 2);
            nAt += 2;
        }
        files.Put(PART_NAMES[i], std::vector<BYTE>(pData + nAt, pData + nAt + nPart));
        nAt += nPart;
    }

    MUSIC_CHECK(SoundInit(nullptr, g_pFake->Device(), 16, 8192, 22050) == SOUND_OK);
    MusicInit(AlwaysCompressed);
    MusicSetFileCallbacks(CMemFiles::Open, CMemFiles::Read, CMemFiles::Gets, CMemFiles::Seek, CMemFiles::Close);
    MusicSetDirectory("music", "acm");

    const char* apszPaths[] = { PART_NAMES[0], PART_NAMES[1], PART_NAMES[2], PART_NAMES[3] };
    MUSIC_CHECK(MusicLoadPlaylists(apszPaths, 4) == MUSIC_OK);
    int nSongs = 0;
    MusicGetSongTable(&nSongs);
    MUSIC_CHECK(nSongs == 4);
    CheckTable();
    PlayEverySong();

    const int nListed = MusicLoadPlaylistFile("list.lst", "music");
    MUSIC_CHECK(nListed >= 0 && nListed <= MUSIC_MAX_LIST_ENTRIES);
    MusicGetSongTable(&nSongs);
    MUSIC_CHECK(nSongs == nListed);
    CheckTable();

    MusicLoadPlaylistIndex("music/index.txt");
    CheckTable();
    PlayEverySong();

    MusicShutdown();
    SoundShutdown();
    g_pFake->ClearCalls();
    return 0;
}
