// The music player: songs made of sections (one compressed audio file each), described by one
// playlist file (.MUS) per song, played through one sound-library stream whose read callback walks
// from section to section. Songs change at section boundaries, through an ending section (tag) of
// the old song, or by a timed fade-out.
//
// Plain functions over one module-wide state (one player per process). Result codes: MUSIC_OK,
// MUSIC_ERR_NOT_INITIALIZED, MUSIC_ERR_NO_SONGS, MUSIC_ERR_NOT_PLAYING, MUSIC_ERR_FAILED.
//
// Threads: every function takes the sound library's lock (SoundLib.h), so they may be called from
// any thread; the mixer takes its music lock around its calls first. The sequencer and the
// notifications run from MusicService (game-loop thread) and from the fade tick (timer thread),
// with the library lock held.
//
// Names from playlists (song, section and tag names, list file entries) become parts of file
// names: a name holding "/", "\", ":", ".." or a byte below 0x20 makes its file unreadable, like a
// file that does not open, with one log line.
#pragma once

#include <vector>

#include "PlTypes.h"
#include "SoundLib.h"
#include "StreamFiles.h"
#include "afx/CString.h"

enum {
    MUSIC_OK = 0,
    MUSIC_ERR_NOT_INITIALIZED = 1,
    MUSIC_ERR_NO_SONGS = 2,
    MUSIC_ERR_NOT_PLAYING = 3,
    MUSIC_ERR_FAILED = 5, // music disabled, stream not created, song out of range, no first section
};

// Current section values besides a section index.
#define MUSIC_SECTION_TAG (-1) // the tag section plays
#define MUSIC_SECTION_FINISHED (-2) // only silence is delivered
// Transition entry "leave through the tag".
#define MUSIC_TRANSITION_TAG 255
// Most entries read from a list file.
#define MUSIC_MAX_LIST_ENTRIES 75
// The stream's buffering.
#define MUSIC_STREAM_BLOCKS 8
#define MUSIC_STREAM_BLOCK_SIZE 32768
// The fade-in after a resume behind a tag.
#define MUSIC_RESUME_FADE_MS 5000

// A name of at most 7 characters, NUL-terminated.
struct MUSICNAME {
    char szName[8];
};

// One song: one playlist, in the order of the list (its number is its index).
struct MUSICSONG {
    char szName[8]; // the song's directory name
    CString sPath; // the playlist's path
    INT nSections; // 0 when the playlist did not open
    std::vector<MUSICNAME> aSectionNames; // nSections
    std::vector<MUSICNAME> aTagNames; // nSections; empty names where a section has no tag
    // nSections rows by song-count columns: entry [s][t] is the section of song t that follows
    // section s when t is the queued song; 255: leave through section s's tag. Present only when
    // bHasTransitions (a song whose playlist opened and that has sections).
    std::vector<BYTE> aTransitions;
    BOOL bHasTransitions;

    BYTE GetTransition(INT nSection, INT nSong) const;
};

// Debug output: the callback receives each formatted text (at most 511 characters).
typedef int (*MUSIC_DEBUG_FUNC)(const char* szText);

// ---- Set-up ----

// Installs the stream file layer (keeping the predicate; null: the default ".raw" predicate),
// marks the player initialised and enabled, current song -1, pause count 0. 0.
int MusicInit(STREAM_COMPRESSED_FUNC pfnIsCompressed);
// Re-initialises and restarts the song that was current, from section 0.
int MusicReinit();
// Destroys the stream, closes the section file, frees the song table and the stream file table.
void MusicShutdown();
// Disabling stops the music at once.
void MusicEnable(BOOL bEnable);
// Copies the directory (a "/" appended when it ends in neither "/" nor "\") and the extension.
void MusicSetDirectory(const char* szDirectory, const char* szExtension);
// Replaces the file functions for playlists and section files (null keeps one).
void MusicSetFileCallbacks(MUSIC_OPEN_FUNC pfnOpen, MUSIC_READ_FUNC pfnRead, MUSIC_GETS_FUNC pfnGets,
    MUSIC_SEEK_FUNC pfnSeek, MUSIC_CLOSE_FUNC pfnClose);
// Builds the song table from the playlists; 1 when not initialised, else 0.
int MusicLoadPlaylists(const char* const* apszPaths, int nCount);
int MusicLoadPlaylistList(int nCount, ...);
// An index file: a decimal count on the first line, then that many playlist paths.
int MusicLoadPlaylistIndex(const char* szIndexPath);
// A list file "%s/%s" (directory, name): the first token of each line names a playlist in the
// directory; at most 75 entries. The number of playlists loaded.
int MusicLoadPlaylistFile(const char* szListName, const char* szDirectory);

// ---- Playing ----

// 1 when the song has section names and the section's file opens for reading; else 0.
int MusicSectionExists(int nSong, int nSection);
// Immediate start at the section and the byte offset in its decoded audio.
int MusicPlaySong(int nSong, int nSection, int nOffset);
// The song the sequence moves to at the next boundary (starts at once when nothing plays).
int MusicQueueSong(int nSong, int nSection, int nOffset);
// Fades the playing music out over nMilliseconds, then starts the song (-1: stops).
int MusicFadeToSong(int nSong, int nSection, int nOffset, int nMilliseconds);
// Queues "end": the song ends through its tags.
int MusicEndSong();
int MusicNextSong();
int MusicPreviousSong();
// 3 when no music plays.
int MusicStop();
int MusicPause();
int MusicResume();
BOOL MusicIsPaused();
int MusicSetVolume(int nVolume);
int MusicGetVolume();
int MusicSetPlayPosition(LONGLONG nPosition);
int MusicFadeIn(int nMilliseconds);
int MusicWaitForFade();
BOOL MusicIsFading();

// ---- State ----

int MusicGetCurrentSong();
int MusicGetQueuedSong();
int MusicGetCurrentSection();
const MUSICSONG* MusicGetCurrentSongRecord();
const char* MusicGetCurrentSectionName();
// Newly allocated arrays of newly allocated names (free each with delete[], then the array with
// delete[]); null and 0 when none.
char** MusicGetSongNames(int* pnCount);
char** MusicGetSectionNames(int* pnCount);
int MusicFindSong(const char* szName);
// nSong < 0: the current song.
int MusicFindSection(int nSong, const char* szName);
int MusicFindSongSection(const char* szSong, const char* szSection);
// Song, section and offset at the stream's play position; -1 (offset 0) when nothing plays.
int MusicGetPlayingSong();
int MusicGetPlayingSection();
int MusicGetPlayingOffset();
// Bytes of the new section delivered by the sequencer's last read.
int MusicGetNewSectionBytes();
// The song table (null when none) and its song count.
const MUSICSONG* MusicGetSongTable(int* pnCount);
// The path of a section file: "%s%s/%s%s.%s", or "%s%s.%s" for names beginning with "SPC".
CString MusicSectionPath(const char* szSong, const char* szSection);

// ---- Debug ----

void MusicSetDebugCallback(MUSIC_DEBUG_FUNC pfnCallback);
int MusicDebugPrint(const char* szFormat, ...);
