/*
 * Plays music as one endless sound stream whose data comes from many small section files, chosen
 * one after the other while the stream runs. Playlists are parsed into a song table with a
 * transition matrix per song. A play call opens the first section and creates the stream, and the
 * stream's read function then follows that matrix and the queued song from section to section.
 * Fades and resumes are completed in the stream's notification callback. The state is file-wide
 * and guarded by CSoundLibLock, which must be re-entrant because functions holding it call each
 * other. MusicInit comes first, then a playlist load, then playing.
 */
#include "Music.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "CSongSectionList.h"
#include "SoundLibLock.h"
#include "TsUtil.h"

namespace {

// The longest playlist line read, and the longest index-file line.
constexpr int MUSIC_LINE_SIZE = 255;
constexpr int MUSIC_INDEX_LINE_SIZE = 80;
// The size includes the terminator, so a debug text keeps at most 511 characters.
constexpr int MUSIC_DEBUG_SIZE = 512;
// The handle the stream's open function answers (the stream has one source: the sequencer).
constexpr int MUSIC_STREAM_HANDLE = 1;

// What follows when the running fade-out is done: nothing, a stop, or the start of the song in the
// g_nPending values.
enum EPending { PENDING_NONE, PENDING_STOP, PENDING_SONG };

BOOL g_bMusicInitialized = FALSE;
BOOL g_bMusicEnabled = FALSE;
// After a load the table holds one record more than g_nSongs. The extra empty record at index
// g_nSongs is the "end" song: queueing it asks the music to end.
std::vector<MUSICSONG> g_aSongs;
int g_nSongs = 0;
// Set by a load even if it yields no songs, which keeps "never loaded" apart from "loaded but
// empty".
BOOL g_bSongTable = FALSE;

// -1 means no song and g_nSongs means the music was led to its end. While a tag plays, this
// already names the song that comes after it.
int g_nCurrentSong = -1;
// A section index, or one of the markers MUSIC_SECTION_TAG and MUSIC_SECTION_FINISHED, so it must
// be checked before it is used as an index.
int g_nCurrentSection = 0;
// Equal to the current song while the music should stay in it. The sequencer reads it when a
// section ends, not before.
int g_nQueuedSong = 0;
// The sequencer uses the queued section only behind a tag, where a negative value means section 0.
int g_nQueuedSection = -1;
// A value of 0 or more makes the sequencer resume at that offset with a fade-in once a tag has
// ended.
int g_nQueuedOffset = -1;
EPending g_ePending = PENDING_NONE;
int g_nPendingSong = -1;
int g_nPendingSection = 0;
int g_nPendingOffset = 0;
int g_nMusicVolume = 32767;
SOUNDSAMPLE* g_pStream = nullptr;
// The handle of the section being read, 0 for none. This module owns it, whichever function opened
// it.
int g_nSectionFile = 0;
int g_nPauseCount = 0;
// How many bytes of the last delivered block came from a section that began within it; 0 when no
// new section began.
int g_nNewSectionBytes = 0;
// Points into g_aSongs and goes stale when that vector is rebuilt, so a load and the shutdown
// reset it.
const MUSICSONG* g_pCurrentSongRecord = nullptr;
CString g_sCurrentSectionName;
CString g_sMusicDirectory;
CString g_sMusicExtension = "acm";
MUSIC_DEBUG_FUNC g_pfnMusicDebug = nullptr;

// Keeps at most seven characters and zero-fills the rest, so the result is terminated: "Battle01"
// is stored as "Battle0".
void CopyName(char (&szOut)[8], const CString& sName)
{
    memset(szOut, 0, sizeof(szOut));
    strncpy(szOut, sName.Left(7), 7);
}

// A name that may become part of a file name: no separators, no drive or alias colon, no "..",
// no control bytes.
BOOL IsSafeMusicName(const char* szName)
{
    // Two dots are refused anywhere in the name, so "a..b" fails as well. An empty name passes.
    if (strstr(szName, "..") != nullptr) {
        return FALSE;
    }
    for (const char* p = szName; *p != '\0'; ++p) {
        // Without the unsigned type, bytes from 0x80 up could be negative and would be refused as
        // control bytes.
        const unsigned char ch = static_cast<unsigned char>(*p);
        if (ch < 0x20 || ch == '/' || ch == '\\' || ch == ':') {
            return FALSE;
        }
    }
    return TRUE;
}

// Reads one playlist line: at most 254 characters up to and including a line feed, cut at the
// first line feed and carriage return, leading white space removed. FALSE at the end of the file.
BOOL ReadRawLine(FILE* pFile, CString& sLine, int nSize = MUSIC_LINE_SIZE)
{
    char szBuffer[MUSIC_LINE_SIZE + 1];
    // A larger request is cut to 255, which keeps the read and the terminator below inside the
    // 256-byte buffer.
    nSize = std::min(nSize, MUSIC_LINE_SIZE);
    if (MusicFileFuncs().pfnGets(szBuffer, nSize, pFile) == nullptr) {
        return FALSE;
    }
    // pfnGets can be replaced by the caller, so the end of the string is enforced here and not
    // left to that function.
    szBuffer[nSize - 1] = '\0';
    szBuffer[strcspn(szBuffer, "\n")] = '\0';
    szBuffer[strcspn(szBuffer, "\r")] = '\0';
    const char* p = szBuffer;
    while (*p == ' ' || *p == '\t') {
        ++p;
    }
    sLine = p;
    return TRUE;
}

// The next line that is not a comment.
BOOL ReadLine(FILE* pFile, CString& sLine, int nSize = MUSIC_LINE_SIZE)
{
    while (ReadRawLine(pFile, sLine, nSize)) {
        // Blank lines are returned, because some callers take them as the end of a list. The empty
        // test comes first so that character 0 exists when it is read. An indented # also starts a
        // comment, as leading blanks are already gone.
        if (sLine.IsEmpty() || sLine[0] != '#') {
            return TRUE;
        }
    }
    return FALSE;
}

// Splits at a space: the token before the first space, and the rest after the run of spaces.
CString NextToken(CString& sRest)
{
    // "A1  Boss B2" gives "A1" and leaves "Boss B2"; without a space the whole text is the token
    // and the rest becomes empty. Tabs do not separate tokens.
    const int nSpace = sRest.Find(' ');
    if (nSpace < 0) {
        CString sToken = sRest;
        sRest.Empty();
        return sToken;
    }
    CString sToken = sRest.Left(nSpace);
    int nNext = nSpace;
    // Skipping the whole run keeps the next token from being empty, and a trailing space leaves an
    // empty rest, which ends the callers' loops.
    while (nNext < sRest.GetLength() && sRest[nNext] == ' ') {
        ++nNext;
    }
    sRest = sRest.Mid(nNext);
    return sToken;
}

// The path hook is applied before the replaceable open function sees the name. The caller closes
// the file with the matching pfnClose.
FILE* OpenPlaylistFile(const CString& sPath)
{
    const CString sName = SoundApplyPathHook(sPath);
    return MusicFileFuncs().pfnOpen(sName, "r");
}

// The extra "end" record at index g_nSongs does not count as a song, although it exists in the
// vector.
BOOL IsSong(int nSong)
{
    return nSong >= 0 && nSong < g_nSongs;
}

// Ignores case and returns the first match when a name occurs twice; -1 when there is none.
int FindSectionIn(const MUSICSONG& song, const char* szName)
{
    for (int i = 0; i < song.nSections; ++i) {
        if (CString(song.aSectionNames[static_cast<size_t>(i)].szName).CompareNoCase(szName) == 0) {
            return i;
        }
    }
    return -1;
}

// The test to make before indexing the section names. It also demands the transition table, so a
// song whose playlist could not be read in both passes cannot be played.
BOOL SectionInSong(int nSong, int nSection)
{
    return IsSong(nSong) && g_aSongs[static_cast<size_t>(nSong)].bHasTransitions && nSection >= 0
        && nSection < g_aSongs[static_cast<size_t>(nSong)].nSections;
}

// The file of a section (or tag) name of a song; FALSE, with one log line, when a name is not fit
// to be part of a file name.
BOOL SectionPath(int nSong, const char* szSection, CString& sPath)
{
    // An index that is no song gives an empty song name, not a read outside the table.
    const char* szSong = IsSong(nSong) ? g_aSongs[static_cast<size_t>(nSong)].szName : "";
    if (!IsSafeMusicName(szSong) || !IsSafeMusicName(szSection)) {
        MusicDebugPrint("Music: refused section name \"%s\" of song \"%s\"", szSection, szSong);
        return FALSE;
    }
    sPath = MusicSectionPath(szSong, szSection);
    return TRUE;
}

// Opens a section (or tag) file of a song: the stream file handle, 0 when it does not open.
int OpenSectionFile(int nSong, const char* szSection)
{
    CString sPath;
    if (!SectionPath(nSong, szSection, sPath)) {
        return 0;
    }
    const int nHandle = StreamFileOpen(sPath, SOUND_OPEN_BINARY);
    // Every failure becomes 0, the value that g_nSectionFile uses for "no file".
    if (nHandle <= 0) {
        MusicDebugPrint("Music: cannot open section file %s", static_cast<LPCSTR>(sPath));
        return 0;
    }
    return nHandle;
}

// Setting the handle to 0 makes a repeated call harmless and tells the sequencer that no section
// is open.
void CloseSectionFile()
{
    if (g_nSectionFile != 0) {
        StreamFileClose(g_nSectionFile);
        g_nSectionFile = 0;
    }
}

// The indices are stored as given, but the record and the name change only for a real section.
// They otherwise keep the last section that was valid.
void SetCurrent(int nSong, int nSection)
{
    g_nCurrentSong = nSong;
    g_nCurrentSection = nSection;
    if (IsSong(nSong) && nSection >= 0 && nSection < g_aSongs[static_cast<size_t>(nSong)].nSections) {
        g_pCurrentSongRecord = &g_aSongs[static_cast<size_t>(nSong)];
        g_sCurrentSectionName = g_pCurrentSongRecord->aSectionNames[static_cast<size_t>(nSection)].szName;
    }
}

// The finished state: only silence from here on.
int Finish(BYTE* pOut, unsigned int nDone, unsigned int nBytes)
{
    // The block is completed with silence and reported as full. The read after it sees
    // MUSIC_SECTION_FINISHED and gives the answer that marks the end.
    CloseSectionFile();
    g_nCurrentSection = MUSIC_SECTION_FINISHED;
    if (nDone < nBytes) {
        memset(pOut + nDone, 0, nBytes - nDone);
    }
    return static_cast<int>(nBytes);
}

// Fills the rest of the block from the open section file; the bytes are the new section's.
int FillFromNewFile(BYTE* pOut, unsigned int nDone, unsigned int nBytes)
{
    // A failed read counts as 0 bytes, so the sum below stays within the block. With a 4096-byte
    // block, 1000 bytes done and 3000 read, the new section gets 3000 and the last 96 bytes are
    // silence. A section too short for the block is not followed by another in the same call; the
    // next read moves on.
    const int nGot = std::clamp(StreamFileRead(g_nSectionFile, pOut + nDone, nBytes - nDone), 0,
        static_cast<int>(nBytes - nDone));
    g_nNewSectionBytes = nGot;
    const unsigned int nFilled = nDone + static_cast<unsigned int>(nGot);
    if (nFilled < nBytes) {
        memset(pOut + nFilled, 0, nBytes - nFilled);
    }
    return static_cast<int>(nBytes);
}

// ---- the stream's file functions ----

int MusicStreamOpen(const char*, int)
{
    // The name is ignored, because the sequencer opens the section files itself.
    return MUSIC_STREAM_HANDLE;
}

// The section file stays open here; CloseSectionFile is called where the music stops or moves on.
int MusicStreamClose(int)
{
    return 0;
}

int MusicStreamWrite(int, const void*, unsigned int)
{
    return 0;
}

// Positions count within the open section file, not from the start of the song.
LONG MusicStreamSeek(int, LONG nOffset, int nOrigin)
{
    if (g_nSectionFile == 0) {
        return 0;
    }
    return StreamFileSeek(g_nSectionFile, nOffset, nOrigin);
}

LONG MusicStreamTell(int)
{
    return 0;
}

// The music has no length known in advance, since the next section is chosen only when one ends,
// so a very large value stands in.
LONG MusicStreamLength(int)
{
    return INT32_MAX;
}

// The sequencer: delivers the next nBytes of music, walking from section to section.
int MusicStreamRead(int, void* pBuffer, unsigned int nBytes)
{
    CSoundLibLock lock;
    // Cleared first so that a block taken from a single section reports no new bytes.
    g_nNewSectionBytes = 0;
    BYTE* pOut = static_cast<BYTE*>(pBuffer);
    if (g_nCurrentSection == MUSIC_SECTION_FINISHED) {
        memset(pOut, 0, nBytes);
        // One more than was asked for, an answer no other path gives: the others return at most
        // nBytes.
        return static_cast<int>(nBytes) + 1;
    }
    // MusicPlaySong normally leaves the first section open. If the handle is 0, the current
    // section is opened here, and the music finishes if that fails.
    if (g_nSectionFile == 0) {
        if (!SectionInSong(g_nCurrentSong, g_nCurrentSection)) {
            return Finish(pOut, 0, nBytes);
        }
        const MUSICSONG& song = g_aSongs[static_cast<size_t>(g_nCurrentSong)];
        g_nSectionFile
            = OpenSectionFile(g_nCurrentSong, song.aSectionNames[static_cast<size_t>(g_nCurrentSection)].szName);
        if (g_nSectionFile == 0) {
            return Finish(pOut, 0, nBytes);
        }
        SetCurrent(g_nCurrentSong, g_nCurrentSection);
    }
    // The clamp turns an error result into "nothing read", which is handled like the end of the
    // section.
    const int nRead = std::clamp(StreamFileRead(g_nSectionFile, pOut, nBytes), 0, static_cast<int>(nBytes));
    if (static_cast<unsigned int>(nRead) == nBytes) {
        // A section that ends exactly with the block is noticed on the next read, which gets 0
        // bytes and then chooses the successor.
        return nRead;
    }
    const unsigned int nDone = static_cast<unsigned int>(nRead);

    // The section ended: choose what follows.
    CloseSectionFile();
    const int s = g_nCurrentSong;
    const int c = g_nCurrentSection;
    const int q = g_nQueuedSong;
    int nNextSong = s;
    int nNextSection = 0;
    const BOOL bFromTag = c == MUSIC_SECTION_TAG;
    // A tag leads to the queued song without a look at the transition matrix, since the way there
    // was decided when the tag began.
    if (bFromTag) {
        nNextSong = q;
        nNextSection = g_nQueuedSection >= 0 ? g_nQueuedSection : 0;
        if (q == g_nSongs) {
            // "end" after a tag: the end song has no sections.
            g_nCurrentSong = g_nSongs;
            return Finish(pOut, nDone, nBytes);
        }
    } else {
        // The current song may no longer be valid, for example after a new playlist load while the
        // old section was still being read.
        if (!SectionInSong(s, c)) {
            return Finish(pOut, nDone, nBytes);
        }
        const MUSICSONG& song = g_aSongs[static_cast<size_t>(s)];
        // Row c, column q says where this section leads for the queued song. If q is the current
        // song, this is the section that continues it. The "end" song has no column, so it takes
        // the tag route.
        const BYTE e = IsSong(q) ? song.GetTransition(c, q) : MUSIC_TRANSITION_TAG;
        if (e != MUSIC_TRANSITION_TAG) {
            nNextSong = q;
            nNextSection = e;
        } else {
            const char* szTag = song.aTagNames[static_cast<size_t>(c)].szName;
            // Without a tag there is no way out at this section. The current song goes on, and the
            // queued song is considered again at the next section's end.
            if (szTag[0] == '\0') {
                nNextSong = s;
                // "none" means no tag is played: the queued song starts at once with its section
                // 0.
                nNextSection = song.GetTransition(c, s);
            } else if (CString(szTag).CompareNoCase("none") == 0) {
                nNextSong = q;
                nNextSection = 0;
            } else if (CString(szTag).CompareNoCase("end") == 0) {
                g_nCurrentSong = g_nSongs;
                return Finish(pOut, nDone, nBytes);
            } else {
                // The tag file belongs to the song being left, so it is opened with s, before the
                // current song changes.
                g_nSectionFile = OpenSectionFile(s, szTag);
                if (g_nSectionFile == 0) {
                    return Finish(pOut, nDone, nBytes);
                }
                // SetCurrent is not used here because a tag is no section index. The song record
                // therefore stays that of the song being left, while g_nCurrentSong already names
                // the queued one.
                g_nCurrentSection = MUSIC_SECTION_TAG;
                g_nCurrentSong = q;
                g_sCurrentSectionName = szTag;
                return FillFromNewFile(pOut, nDone, nBytes);
            }
        }
    }

    // Ends the music when the target cannot be played, including the "end" song reached through a
    // "none" tag.
    if (!SectionInSong(nNextSong, nNextSection)) {
        g_nCurrentSong = nNextSong;
        return Finish(pOut, nDone, nBytes);
    }
    const MUSICSONG& next = g_aSongs[static_cast<size_t>(nNextSong)];
    g_nSectionFile = OpenSectionFile(nNextSong, next.aSectionNames[static_cast<size_t>(nNextSection)].szName);
    if (g_nSectionFile == 0) {
        g_nCurrentSong = nNextSong;
        return Finish(pOut, nDone, nBytes);
    }
    SetCurrent(nNextSong, nNextSection);
    // The seek rounds the offset down to a whole block: with 4096-byte blocks, 10000 would become
    // 8192. The queued values are left set, because the notification callback still needs them.
    if (bFromTag && g_nQueuedOffset >= 0) {
        // Resume behind a tag: run dry now; the ran-dry notification starts the song at the
        // offset with a fade-in.
        StreamFileSeek(g_nSectionFile, g_nQueuedOffset - g_nQueuedOffset % MUSIC_STREAM_BLOCK_SIZE, SEEK_SET);
        memset(pOut + nDone, 0, nBytes - nDone);
        g_nCurrentSection = MUSIC_SECTION_FINISHED;
        return static_cast<int>(nBytes);
    }
    return FillFromNewFile(pOut, nDone, nBytes);
}

// Replaces the stream from within that stream's own callback, so afterwards only g_pStream may be
// used, which is null if the start failed.
void StartPendingSong(int nSong, int nSection, int nOffset)
{
    MusicPlaySong(nSong, nSection, nOffset);
    if (g_pStream != nullptr) {
        SoundSetVolume(g_pStream, g_nMusicVolume);
    }
}

void MusicStreamCallback(SOUNDSAMPLE* pSample, int nCode, DWORD_PTR)
{
    CSoundLibLock lock;
    // Notifications from a stream that has been replaced must not change the state of the new one.
    if (pSample != g_pStream) {
        return;
    }
    // The pending request is copied first, as the cases below clear it before they act on it.
    const EPending ePending = g_ePending;
    const int nPendingSong = g_nPendingSong;
    const int nPendingSection = g_nPendingSection;
    const int nPendingOffset = g_nPendingOffset;
    switch (nCode) {
    case SOUND_NOTIFY_FADE_DONE:
        g_ePending = PENDING_NONE;
        if (ePending == PENDING_SONG) {
            StartPendingSong(nPendingSong, nPendingSection, nPendingOffset);
        } else if (ePending == PENDING_STOP) {
            MusicStop();
        }
        g_ePending = PENDING_NONE;
        break;
    case SOUND_NOTIFY_FINISHED:
        // The stream was created to be destroyed when finished, so the pointer is only dropped
        // here and not passed to SoundDestroy.
        g_pStream = nullptr;
        CloseSectionFile();
        g_nCurrentSong = -1;
        g_pCurrentSongRecord = nullptr;
        g_sCurrentSectionName.Empty();
        g_ePending = PENDING_NONE;
        break;
    case SOUND_NOTIFY_RAN_DRY:
        g_ePending = PENDING_NONE;
        // A song waiting for the end of a fade takes precedence over a queued resume.
        if (ePending == PENDING_SONG) {
            StartPendingSong(nPendingSong, nPendingSection, nPendingOffset);
        } else if (g_nQueuedSong >= 0 && g_nQueuedSection >= 0 && g_nQueuedOffset >= 0) {
            const int nSong = g_nQueuedSong;
            const int nSection = g_nQueuedSection;
            const int nOffset = g_nQueuedOffset;
            StartPendingSong(nSong, nSection, nOffset);
            // The fade-in comes after the start because it works on the new stream.
            MusicFadeIn(MUSIC_RESUME_FADE_MS);
            // Cleared here too, since MusicPlaySong returns before its own reset if the section
            // cannot be played. A later notification would otherwise repeat the resume.
            g_nQueuedSection = -1;
            g_nQueuedOffset = -1;
        } else {
            g_nCurrentSong = -1;
        }
        g_ePending = PENDING_NONE;
        break;
    default:
        break;
    }
}

// Builds the song table from the paths; bRefused[i] marks a path that must not be opened.
void LoadPlaylists(const std::vector<CString>& aPaths, const std::vector<BOOL>& aRefused)
{
    // Works in two passes over the files. The first collects song and section names, and the
    // second resolves transitions, which may refer to songs later in the list.
    const int nCount = static_cast<int>(aPaths.size());
    g_aSongs.clear();
    // One record more than there are paths, for the "end" song.
    g_aSongs.resize(static_cast<size_t>(nCount) + 1);
    g_pCurrentSongRecord = nullptr;
    // A stream still playing is not stopped. It reads its open section to the end, then finds no
    // valid song and finishes.
    g_nCurrentSong = -1;
    g_nCurrentSection = 0;
    g_nQueuedSong = 0;
    g_nQueuedSection = -1;
    g_nQueuedOffset = -1;

    std::vector<BOOL> aReadable(static_cast<size_t>(nCount), FALSE);
    for (int i = 0; i < nCount; ++i) {
        MUSICSONG& song = g_aSongs[static_cast<size_t>(i)];
        song = MUSICSONG();
        song.sPath = aPaths[static_cast<size_t>(i)];
        if (song.sPath.IsEmpty()) {
            continue; // a slot without a song: nothing to open or report
        }
        if (aRefused[static_cast<size_t>(i)]) {
            MusicDebugPrint("Music: refused playlist name %s", static_cast<LPCSTR>(song.sPath));
            continue;
        }
        FILE* pFile = OpenPlaylistFile(song.sPath);
        if (pFile == nullptr) {
            MusicDebugPrint("Music: cannot open playlist %s", static_cast<LPCSTR>(song.sPath));
            continue;
        }
        CString sLine;
        CString sName;
        CString sCount;
        if (ReadLine(pFile, sName) && ReadLine(pFile, sCount)) {
            sName.TrimRight();
            // Text without digits gives 0, which is accepted as a song without sections and is not
            // playable.
            const long nSections = strtol(sCount, nullptr, 10);
            // With at most 255 sections the highest index is 254, so every index fits into one
            // transition byte.
            if (nSections < 0 || nSections > 255 || sCount.IsEmpty()) {
                MusicDebugPrint("Music: %s line 2: section count \"%s\" out of range", static_cast<LPCSTR>(song.sPath),
                    static_cast<LPCSTR>(sCount));
            } else {
                CopyName(song.szName, sName);
                song.nSections = static_cast<int>(nSections);
                // All names start empty, so sections missing from a file that ends early keep
                // empty names while the count stays as declared.
                song.aSectionNames.assign(static_cast<size_t>(nSections), MUSICNAME {});
                song.aTagNames.assign(static_cast<size_t>(nSections), MUSICNAME {});
                for (int j = 0; j < song.nSections; ++j) {
                    if (!ReadLine(pFile, sLine) || sLine.IsEmpty()) {
                        break;
                    }
                    // Only the first token is used now; the transitions behind it are read in the
                    // second pass.
                    CopyName(song.aSectionNames[static_cast<size_t>(j)].szName, NextToken(sLine));
                }
                aReadable[static_cast<size_t>(i)] = TRUE;
            }
        } else {
            MusicDebugPrint("Music: %s: no song name and section count", static_cast<LPCSTR>(song.sPath));
        }
        MusicFileFuncs().pfnClose(pFile);
    }
    // The count must be set before the second pass, because MusicFindSong searches only up to
    // g_nSongs.
    g_nSongs = nCount;
    g_bSongTable = TRUE;

    for (int i = 0; i < nCount; ++i) {
        MUSICSONG& song = g_aSongs[static_cast<size_t>(i)];
        if (!aReadable[static_cast<size_t>(i)] || song.nSections == 0) {
            continue;
        }
        FILE* pFile = OpenPlaylistFile(song.sPath);
        if (pFile == nullptr) {
            continue;
        }
        CString sLine;
        // Skips the song name and the section count, which the first pass has already taken.
        ReadLine(pFile, sLine);
        ReadLine(pFile, sLine);
        // One row per section and one column per song. Entries that are not set below send the
        // sequencer to the section's tag.
        song.aTransitions.assign(static_cast<size_t>(song.nSections) * static_cast<size_t>(nCount), MUSIC_TRANSITION_TAG);
        song.bHasTransitions = TRUE;
        for (int j = 0; j < song.nSections; ++j) {
            if (!ReadLine(pFile, sLine) || sLine.IsEmpty()) {
                break;
            }
            BYTE* pRow = &song.aTransitions[static_cast<size_t>(j) * static_cast<size_t>(nCount)];
            // By default a section leads to the next one and the last leads back to the first:
            // three sections give 1, 2, 0.
            pRow[i] = static_cast<BYTE>(j + 1 < song.nSections ? j + 1 : 0);
            NextToken(sLine);
            // The rest of the line is pairs of key and value. In "A1 @tag t1 Boss B2", section A1
            // gets the tag t1, and from it the song Boss is entered at its section B2.
            while (!sLine.IsEmpty()) {
                const CString sKey = NextToken(sLine);
                if (sLine.IsEmpty()) {
                    break; // a last key without a value
                }
                const CString sValue = NextToken(sLine);
                if (sKey.CompareNoCase("@tag") == 0) {
                    CopyName(song.aTagNames[static_cast<size_t>(j)].szName, sValue);
                    if (sValue.CompareNoCase("end") == 0) {
                        // The column of the song itself also takes the tag route, so the music
                        // ends after this section even when nothing else is queued.
                        pRow[i] = MUSIC_TRANSITION_TAG;
                    }
                    continue;
                }
                // The key may be the song's own name, which replaces the default successor.
                // Unknown songs are ignored.
                const int nSong = MusicFindSong(sKey);
                if (nSong < 0) {
                    continue;
                }
                int nSection = -1;
                // "none", "end" and an unknown section name leave nSection at -1, which is stored
                // as the tag marker.
                if (sValue.CompareNoCase("none") != 0 && sValue.CompareNoCase("end") != 0) {
                    nSection = FindSectionIn(g_aSongs[static_cast<size_t>(nSong)], sValue);
                }
                pRow[nSong] = static_cast<BYTE>(nSection >= 0 && nSection < 255 ? nSection : MUSIC_TRANSITION_TAG);
            }
        }
        MusicFileFuncs().pfnClose(pFile);
    }
}

// Creates, fills and plays the stream for the current song. A result code.
int StartStream(LONGLONG nOffset)
{
    // Expects the section file to be open and the current song to be set; on failure the caller
    // has to close that file.
    if (g_pStream != nullptr) {
        SOUNDSAMPLE* pOld = g_pStream;
        SoundDestroy(pOld);
        g_pStream = nullptr;
    }
    SOUNDSAMPLE* pStream = SoundCreate(SOUND_SAMPLE_STREAMED | SOUND_SAMPLE_DESTROY_WHEN_FINISHED | SOUND_SAMPLE_ENDLESS,
        SOUND_FORMAT_16BIT | SOUND_FORMAT_VOLUME);
    if (pStream == nullptr) {
        return MUSIC_ERR_FAILED;
    }
    SoundSetChannels(pStream, 3);
    SoundSetBuffering(pStream, MUSIC_STREAM_BLOCKS, MUSIC_STREAM_BLOCK_SIZE);
    SoundSetFileCallbacks(pStream, MusicStreamOpen, MusicStreamClose, MusicStreamRead, MusicStreamWrite,
        MusicStreamSeek, MusicStreamTell, MusicStreamLength);
    SoundSetCallback(pStream, MusicStreamCallback, 0);
    // Set before opening and starting, since the callback drops notifications for any stream other
    // than g_pStream.
    g_pStream = pStream;
    // The name is only a placeholder, because MusicStreamOpen ignores it.
    if (SoundOpen(pStream, "empty") != SOUND_OK) {
        // Cleared before the destruction, so that a notification sent during it would be ignored.
        g_pStream = nullptr;
        SoundDestroy(pStream);
        return MUSIC_ERR_FAILED;
    }
    SoundSetVolume(pStream, g_nMusicVolume);
    if (SoundPlayFrom(pStream, std::max<LONGLONG>(nOffset, 0)) != SOUND_OK) {
        g_pStream = nullptr;
        SoundDestroy(pStream);
        return MUSIC_ERR_FAILED;
    }
    return MUSIC_OK;
}

// The checks every play operation makes first.
int CheckPlayable()
{
    // The order decides which error is reported: before MusicInit the answer is "not initialized",
    // whatever else is absent.
    if (!g_bMusicInitialized) {
        return MUSIC_ERR_NOT_INITIALIZED;
    }
    if (!g_bSongTable) {
        return MUSIC_ERR_NO_SONGS;
    }
    if (!g_bMusicEnabled) {
        return MUSIC_ERR_FAILED;
    }
    return MUSIC_OK;
}

} // namespace

// The matrix is stored row by row. With 3 sections and 4 songs, section 2 and song 1 give entry 2
// * 4 + 1 = 9. Anything outside the matrix answers the tag marker, so callers need no range check
// of their own.
BYTE MUSICSONG::GetTransition(INT nSection, INT nSong) const
{
    if (!bHasTransitions || nSection < 0 || nSection >= nSections || nSong < 0) {
        return MUSIC_TRANSITION_TAG;
    }
    const size_t nColumns = static_cast<size_t>(nSections) == 0 ? 0 : aTransitions.size() / static_cast<size_t>(nSections);
    if (static_cast<size_t>(nSong) >= nColumns) {
        return MUSIC_TRANSITION_TAG;
    }
    return aTransitions[static_cast<size_t>(nSection) * nColumns + static_cast<size_t>(nSong)];
}

// ---- Set-up ----

int MusicInit(STREAM_COMPRESSED_FUNC pfnIsCompressed)
{
    CSoundLibLock lock;
    StreamFilesInit(pfnIsCompressed);
    g_bMusicInitialized = TRUE;
    g_bMusicEnabled = TRUE;
    g_nCurrentSong = -1;
    g_nPauseCount = 0;
    return MUSIC_OK;
}

int MusicReinit()
{
    CSoundLibLock lock;
    // Remembered before MusicStop sets it to -1. The song restarts at its first section, not where
    // it was; music that had reached the "end" song stays silent.
    const int nSong = g_nCurrentSong;
    MusicStop();
    g_bMusicInitialized = TRUE;
    g_bMusicEnabled = TRUE;
    g_nPauseCount = 0;
    if (IsSong(nSong)) {
        return MusicPlaySong(nSong, 0, 0);
    }
    return MUSIC_OK;
}

void MusicShutdown()
{
    CSoundLibLock lock;
    if (!g_bMusicInitialized) {
        return;
    }
    // The stream goes first, because its read function uses the section file and the song table
    // that are released next.
    if (g_pStream != nullptr) {
        SOUNDSAMPLE* pStream = g_pStream;
        SoundDestroy(pStream);
        g_pStream = nullptr;
    }
    CloseSectionFile();
    g_aSongs.clear();
    g_nSongs = 0;
    g_bSongTable = FALSE;
    g_pCurrentSongRecord = nullptr;
    g_sCurrentSectionName.Empty();
    g_nCurrentSong = -1;
    g_nCurrentSection = 0;
    g_nQueuedSong = 0;
    g_nQueuedSection = -1;
    g_nQueuedOffset = -1;
    g_ePending = PENDING_NONE;
    g_nPauseCount = 0;
    // Comes after the last section file has been closed.
    StreamFilesFree();
    g_bMusicInitialized = FALSE;
}

// Disabling stops the music and drops the queue; enabling again only permits playing and starts
// nothing.
void MusicEnable(BOOL bEnable)
{
    CSoundLibLock lock;
    g_bMusicEnabled = bEnable;
    if (!bEnable) {
        MusicStop();
    }
}

void MusicSetDirectory(const char* szDirectory, const char* szExtension)
{
    CSoundLibLock lock;
    g_sMusicDirectory = szDirectory != nullptr ? szDirectory : "";
    const int nLength = g_sMusicDirectory.GetLength();
    // MusicSectionPath puts names directly behind the directory, so it has to end with a
    // separator. A null extension keeps the one already set.
    if (nLength == 0 || (g_sMusicDirectory[nLength - 1] != '/' && g_sMusicDirectory[nLength - 1] != '\\')) {
        g_sMusicDirectory += "/";
    }
    if (szExtension != nullptr) {
        g_sMusicExtension = szExtension;
    }
}

void MusicSetFileCallbacks(MUSIC_OPEN_FUNC pfnOpen, MUSIC_READ_FUNC pfnRead, MUSIC_GETS_FUNC pfnGets,
    MUSIC_SEEK_FUNC pfnSeek, MUSIC_CLOSE_FUNC pfnClose)
{
    CSoundLibLock lock;
    MusicFileFuncsSet(pfnOpen, pfnRead, pfnGets, pfnSeek, pfnClose);
}

int MusicLoadPlaylists(const char* const* apszPaths, int nCount)
{
    CSoundLibLock lock;
    if (!g_bMusicInitialized) {
        return MUSIC_ERR_NOT_INITIALIZED;
    }
    std::vector<CString> aPaths;
    // A negative count loads an empty table. An empty path keeps its slot, so song numbers match
    // the positions in the array.
    for (int i = 0; i < std::max(nCount, 0); ++i) {
        aPaths.emplace_back(apszPaths != nullptr ? apszPaths[i] : nullptr);
    }
    LoadPlaylists(aPaths, std::vector<BOOL>(aPaths.size(), FALSE));
    return MUSIC_OK;
}

// Each argument after the count must be a const char*, and there must be at least nCount of them.
int MusicLoadPlaylistList(int nCount, ...)
{
    std::vector<CString> aPaths;
    va_list args;
    va_start(args, nCount);
    for (int i = 0; i < nCount; ++i) {
        aPaths.emplace_back(va_arg(args, const char*));
    }
    va_end(args);
    std::vector<const char*> apsz;
    // The pointers are collected only when aPaths is complete, since adding to it could move the
    // strings.
    for (const CString& s : aPaths) {
        apsz.push_back(s);
    }
    return MusicLoadPlaylists(apsz.data(), static_cast<int>(apsz.size()));
}

int MusicLoadPlaylistIndex(const char* szIndexPath)
{
    CSoundLibLock lock;
    if (!g_bMusicInitialized) {
        return MUSIC_ERR_NOT_INITIALIZED;
    }
    FILE* pFile = OpenPlaylistFile(szIndexPath);
    if (pFile == nullptr) {
        MusicDebugPrint("Music: cannot open playlist index %s", szIndexPath);
        return MUSIC_ERR_FAILED;
    }
    std::vector<CString> aPaths;
    std::vector<BOOL> aRefused;
    CString sLine;
    if (ReadRawLine(pFile, sLine, MUSIC_INDEX_LINE_SIZE)) {
        // The first line holds the number of paths. A larger count is cut to 255, and a file with
        // fewer lines simply ends the list.
        const long nCount = std::clamp(strtol(sLine, nullptr, 10), 0L, 255L);
        for (long i = 0; i < nCount; ++i) {
            // Read as raw lines, so a leading # is part of a path here and not a comment. A line
            // holds at most 79 characters.
            if (!ReadRawLine(pFile, sLine, MUSIC_INDEX_LINE_SIZE) || sLine.IsEmpty()) {
                break;
            }
            const BOOL bConfined = IsConfinedName(sLine);
            if (!bConfined) {
                MusicDebugPrint("Music: %s line %ld: refused path %s", szIndexPath, i + 2, static_cast<LPCSTR>(sLine));
                // A refused path gets no slot, so the songs after it move down by one, unlike in
                // MusicLoadPlaylistFile.
                continue;
            }
            aPaths.push_back(sLine);
            aRefused.push_back(FALSE);
        }
    }
    MusicFileFuncs().pfnClose(pFile);
    LoadPlaylists(aPaths, aRefused);
    return MUSIC_OK;
}

int MusicLoadPlaylistFile(const char* szListName, const char* szDirectory)
{
    CSoundLibLock lock;
    if (!g_bMusicInitialized) {
        return 0;
    }
    CString sListPath;
    sListPath.Format("%s/%s", szDirectory, szListName);
    FILE* pFile = OpenPlaylistFile(sListPath);
    if (pFile == nullptr) {
        MusicDebugPrint("Music: cannot open playlist list %s", static_cast<LPCSTR>(sListPath));
        return 0;
    }
    std::vector<CString> aPaths;
    std::vector<BOOL> aRefused;
    CString sLine;
    int nLine = 0;
    while (static_cast<int>(aPaths.size()) < MUSIC_MAX_LIST_ENTRIES && ReadLine(pFile, sLine)) {
        ++nLine;
        if (sLine.IsEmpty()) {
            continue;
        }
        const CString sToken = NextToken(sLine);
        CString sPath;
        sPath.Format("%s/%s", szDirectory, static_cast<LPCSTR>(sToken));
        // The token is checked without the directory, whose separators would otherwise be refused.
        const BOOL bSafe = IsSafeMusicName(sToken);
        if (!bSafe) {
            MusicDebugPrint("Music: %s line %d: refused name %s", static_cast<LPCSTR>(sListPath), nLine,
                static_cast<LPCSTR>(sToken));
        }
        // A refused name keeps its slot as an empty song, so the numbers of the songs after it do
        // not change. The returned count includes it.
        aPaths.push_back(sPath);
        aRefused.push_back(!bSafe);
    }
    MusicFileFuncs().pfnClose(pFile);
    LoadPlaylists(aPaths, aRefused);
    return static_cast<int>(aPaths.size());
}

// ---- Playing ----

int MusicSectionExists(int nSong, int nSection)
{
    CSoundLibLock lock;
    if (!g_bMusicInitialized || !SectionInSong(nSong, nSection)) {
        return 0;
    }
    // Existence is tested by really opening the file, so the answer also covers names that are
    // refused.
    const int nHandle
        = OpenSectionFile(nSong, g_aSongs[static_cast<size_t>(nSong)].aSectionNames[static_cast<size_t>(nSection)].szName);
    if (nHandle == 0) {
        return 0;
    }
    StreamFileClose(nHandle);
    return 1;
}

int MusicPlaySong(int nSong, int nSection, int nOffset)
{
    CSoundLibLock lock;
    const int nCheck = CheckPlayable();
    if (nCheck != MUSIC_OK) {
        return nCheck;
    }
    if (!SectionInSong(nSong, nSection)) {
        return MUSIC_ERR_FAILED;
    }
    // The new file is opened before the running music is touched, so a missing section leaves that
    // music playing.
    const int nFile
        = OpenSectionFile(nSong, g_aSongs[static_cast<size_t>(nSong)].aSectionNames[static_cast<size_t>(nSection)].szName);
    if (nFile == 0) {
        return MUSIC_ERR_FAILED;
    }
    CloseSectionFile();
    if (g_pStream != nullptr) {
        SOUNDSAMPLE* pOld = g_pStream;
        SoundDestroy(pOld);
        g_pStream = nullptr;
    }
    // Ownership passes to the sequencer, whose first read continues from this handle.
    g_nSectionFile = nFile;
    SetCurrent(nSong, nSection);
    // Queueing the song itself keeps the music in it until another one is queued.
    g_nQueuedSong = nSong;
    g_nQueuedSection = -1;
    g_nQueuedOffset = -1;
    const int nResult = StartStream(nOffset);
    // The former stream is already gone at this point, so a failure leaves silence.
    if (nResult != MUSIC_OK) {
        CloseSectionFile();
        g_nCurrentSong = -1;
    }
    return nResult;
}

int MusicQueueSong(int nSong, int nSection, int nOffset)
{
    CSoundLibLock lock;
    if (!g_bMusicInitialized) {
        return MUSIC_ERR_NOT_INITIALIZED;
    }
    if (!g_bSongTable) {
        return MUSIC_ERR_NO_SONGS;
    }
    // A negative number selects song 0, and one past the last song selects the "end" song. Both
    // drop the section and offset.
    if (nSong < 0) {
        nSong = 0;
        nSection = -1;
        nOffset = -1;
    } else if (nSong >= g_nSongs) {
        nSong = g_nSongs;
        nSection = -1;
        nOffset = -1;
    }
    g_nQueuedSong = nSong;
    g_nQueuedSection = nSection;
    g_nQueuedOffset = nOffset;
    // With no stream there is no section end to wait for, so the song starts at once from its
    // beginning, whatever section and offset were given.
    if (g_pStream == nullptr) {
        return MusicPlaySong(nSong, 0, 0);
    }
    return MUSIC_OK;
}

int MusicFadeToSong(int nSong, int nSection, int nOffset, int nMilliseconds)
{
    CSoundLibLock lock;
    const int nCheck = CheckPlayable();
    if (nCheck != MUSIC_OK) {
        return nCheck;
    }
    if (g_pStream == nullptr) {
        return MusicPlaySong(nSong, nSection, nOffset);
    }
    if (nSong >= 0) {
        // Checked before the fade begins, so that a missing file does not silence the current
        // music.
        if (!MusicSectionExists(nSong, nSection)) {
            return MUSIC_ERR_FAILED;
        }
        // The request is stored before the fade starts, because the callback reads it when the
        // fade is done. A negative song number means fade out and stop.
        g_ePending = PENDING_SONG;
        g_nPendingSong = nSong;
        g_nPendingSection = nSection;
        g_nPendingOffset = nOffset;
    } else {
        g_ePending = PENDING_STOP;
    }
    if (SoundFade(g_pStream, nMilliseconds, 0, SOUND_FADE_PAUSE) != SOUND_OK) {
        return MUSIC_ERR_FAILED;
    }
    return MUSIC_OK;
}

int MusicEndSong()
{
    CSoundLibLock lock;
    if (!g_bMusicInitialized) {
        return MUSIC_ERR_NOT_INITIALIZED;
    }
    // The music does not stop at once. The current section plays out and its tag decides; a
    // section without a tag continues the song until one with a tag is reached.
    g_nQueuedSong = g_nSongs;
    g_nQueuedSection = -1;
    g_nQueuedOffset = -1;
    return MUSIC_OK;
}

int MusicNextSong()
{
    CSoundLibLock lock;
    const int nCheck = CheckPlayable();
    if (nCheck != MUSIC_OK) {
        return nCheck;
    }
    if (g_pStream == nullptr) {
        return MusicPlaySong(0, 0, 0);
    }
    // Only the queue moves; the change is heard when the sequencer next leaves the song. With 3
    // songs, going on from song 2 wraps to 0.
    ++g_nQueuedSong;
    if (g_nQueuedSong >= g_nSongs) {
        g_nQueuedSong = 0;
        g_nQueuedSection = -1;
        g_nQueuedOffset = -1;
    }
    return MUSIC_OK;
}

int MusicPreviousSong()
{
    CSoundLibLock lock;
    const int nCheck = CheckPlayable();
    if (nCheck != MUSIC_OK) {
        return nCheck;
    }
    if (g_pStream == nullptr) {
        return MusicPlaySong(std::max(g_nSongs - 1, 0), 0, 0);
    }
    --g_nQueuedSong;
    if (g_nQueuedSong < 0) {
        // Wraps to the last song, 2 of 3 for example; the maximum keeps the index at 0 for an
        // empty table.
        g_nQueuedSong = std::max(g_nSongs - 1, 0);
        g_nQueuedSection = -1;
        g_nQueuedOffset = -1;
    }
    return MUSIC_OK;
}

int MusicStop()
{
    CSoundLibLock lock;
    if (!g_bMusicInitialized) {
        return MUSIC_ERR_NOT_INITIALIZED;
    }
    // Noted before the stream is destroyed. The queue and the pending request are reset even if
    // nothing was playing.
    const BOOL bPlaying = g_pStream != nullptr;
    CloseSectionFile();
    if (g_pStream != nullptr) {
        SOUNDSAMPLE* pStream = g_pStream;
        SoundDestroy(pStream);
        g_pStream = nullptr;
    }
    g_nCurrentSong = -1;
    g_nQueuedSong = 0;
    g_nQueuedSection = -1;
    g_nQueuedOffset = -1;
    g_ePending = PENDING_NONE;
    return bPlaying ? MUSIC_OK : MUSIC_ERR_NOT_PLAYING;
}

int MusicPause()
{
    CSoundLibLock lock;
    if (g_pStream == nullptr) {
        return MUSIC_ERR_NOT_PLAYING;
    }
    // Pauses are counted and only the first one reaches the stream, so two pauses need two
    // resumes.
    if (g_nPauseCount++ == 0) {
        SoundPause(g_pStream);
    }
    return MUSIC_OK;
}

int MusicResume()
{
    CSoundLibLock lock;
    if (g_pStream == nullptr) {
        return MUSIC_ERR_NOT_PLAYING;
    }
    // The test for a positive count keeps surplus resumes from making it negative, which would
    // upset the next pause.
    if (g_nPauseCount > 0 && --g_nPauseCount == 0) {
        SoundResume(g_pStream);
    }
    return MUSIC_OK;
}

BOOL MusicIsPaused()
{
    CSoundLibLock lock;
    return g_nPauseCount > 0;
}

int MusicSetVolume(int nVolume)
{
    CSoundLibLock lock;
    // Kept even without a stream, since StartStream applies it to the next one.
    g_nMusicVolume = std::clamp(nVolume, 0, 32767);
    if (g_pStream != nullptr) {
        SoundSetVolume(g_pStream, g_nMusicVolume);
    }
    return MUSIC_OK;
}

int MusicGetVolume()
{
    CSoundLibLock lock;
    return g_nMusicVolume;
}

int MusicSetPlayPosition(LONGLONG nPosition)
{
    CSoundLibLock lock;
    if (g_pStream == nullptr || SoundSetPosition(g_pStream, nPosition) != SOUND_OK) {
        return MUSIC_ERR_FAILED;
    }
    return MUSIC_OK;
}

int MusicFadeIn(int nMilliseconds)
{
    CSoundLibLock lock;
    if (g_pStream == nullptr) {
        return MUSIC_ERR_NOT_PLAYING;
    }
    // Starts from silence; g_nMusicVolume is left unchanged because it is the target of the fade.
    SoundSetVolume(g_pStream, 0);
    return SoundFade(g_pStream, nMilliseconds, g_nMusicVolume, SOUND_FADE_KEEP) == SOUND_OK ? MUSIC_OK
                                                                                           : MUSIC_ERR_FAILED;
}

int MusicWaitForFade()
{
    // Gives up after 1000 rounds and still answers MUSIC_OK. Only a fade to another song is waited
    // for, not a fade to a stop.
    for (int i = 0; i < 1000; ++i) {
        {
            // The inner block releases the lock before MusicService runs, so other threads can
            // take it between rounds.
            CSoundLibLock lock;
            if (g_ePending != PENDING_SONG) {
                break;
            }
        }
        MusicService();
    }
    return MUSIC_OK;
}

BOOL MusicIsFading()
{
    CSoundLibLock lock;
    // A plain fade-in has nothing pending and is not reported. The last test covers any sound, so
    // it counts only together with a pending request.
    return g_pStream != nullptr && g_ePending != PENDING_NONE && SoundIsAnyFading();
}

// ---- State ----

int MusicGetCurrentSong()
{
    CSoundLibLock lock;
    return g_nCurrentSong;
}

int MusicGetQueuedSong()
{
    CSoundLibLock lock;
    return g_nQueuedSong;
}

int MusicGetCurrentSection()
{
    CSoundLibLock lock;
    return g_nCurrentSection;
}

const MUSICSONG* MusicGetCurrentSongRecord()
{
    CSoundLibLock lock;
    // Points into the song table and is valid only until the next load or the shutdown.
    return g_pCurrentSongRecord;
}

const char* MusicGetCurrentSectionName()
{
    CSoundLibLock lock;
    // The text belongs to this module and changes when the sequencer enters another section, so
    // copy it if it is to be kept.
    return g_sCurrentSectionName;
}

char** MusicGetSongNames(int* pnCount)
{
    CSoundLibLock lock;
    if (pnCount != nullptr) {
        *pnCount = 0;
    }
    if (g_nSongs <= 0) {
        return nullptr;
    }
    // The caller owns the array and each 8-byte name in it, and frees them with delete[]. Songs
    // that could not be read have empty names.
    char** apsz = new char*[static_cast<size_t>(g_nSongs)];
    for (int i = 0; i < g_nSongs; ++i) {
        apsz[i] = new char[8];
        memcpy(apsz[i], g_aSongs[static_cast<size_t>(i)].szName, 8);
    }
    if (pnCount != nullptr) {
        *pnCount = g_nSongs;
    }
    return apsz;
}

char** MusicGetSectionNames(int* pnCount)
{
    CSoundLibLock lock;
    if (pnCount != nullptr) {
        *pnCount = 0;
    }
    if (!IsSong(g_nCurrentSong) || g_aSongs[static_cast<size_t>(g_nCurrentSong)].nSections == 0) {
        return nullptr;
    }
    const MUSICSONG& song = g_aSongs[static_cast<size_t>(g_nCurrentSong)];
    // Allocated as in MusicGetSongNames, with the same duties for the caller.
    char** apsz = new char*[static_cast<size_t>(song.nSections)];
    for (int i = 0; i < song.nSections; ++i) {
        apsz[i] = new char[8];
        memcpy(apsz[i], song.aSectionNames[static_cast<size_t>(i)].szName, 8);
    }
    if (pnCount != nullptr) {
        *pnCount = song.nSections;
    }
    return apsz;
}

int MusicFindSong(const char* szName)
{
    CSoundLibLock lock;
    if (szName == nullptr) {
        return -1;
    }
    for (int i = 0; i < g_nSongs; ++i) {
        const MUSICSONG& song = g_aSongs[static_cast<size_t>(i)];
        // Songs without a name are skipped, so an empty name finds nothing. The first of several
        // equal names wins.
        if (song.szName[0] != '\0' && CString(song.szName).CompareNoCase(szName) == 0) {
            return i;
        }
    }
    return -1;
}

int MusicFindSection(int nSong, const char* szName)
{
    CSoundLibLock lock;
    // A negative song number stands for the current song.
    if (nSong < 0) {
        nSong = g_nCurrentSong;
    }
    if (!IsSong(nSong) || szName == nullptr) {
        return -1;
    }
    return FindSectionIn(g_aSongs[static_cast<size_t>(nSong)], szName);
}

int MusicFindSongSection(const char* szSong, const char* szSection)
{
    CSoundLibLock lock;
    const int nSong = MusicFindSong(szSong);
    // The test is needed because MusicFindSection would take -1 for the current song and search
    // the wrong one.
    return nSong < 0 ? -1 : MusicFindSection(nSong, szSection);
}

int MusicGetPlayingSong()
{
    CSoundLibLock lock;
    if (g_pStream == nullptr) {
        return -1;
    }
    // Looks up the song at the stream's buffer position, whereas g_nCurrentSong is the song the
    // sequencer last read from.
    return SongSectionListGetSongAt(SoundGetSectionList(g_pStream), SoundGetBufferPosition(g_pStream));
}

int MusicGetPlayingSection()
{
    CSoundLibLock lock;
    if (g_pStream == nullptr) {
        return -1;
    }
    return SongSectionListGetSectionAt(SoundGetSectionList(g_pStream), SoundGetBufferPosition(g_pStream));
}

int MusicGetPlayingOffset()
{
    CSoundLibLock lock;
    if (g_pStream == nullptr) {
        return 0;
    }
    return SongSectionListGetOffsetAt(SoundGetSectionList(g_pStream), SoundGetBufferPosition(g_pStream));
}

int MusicGetNewSectionBytes()
{
    CSoundLibLock lock;
    return g_nNewSectionBytes;
}

const MUSICSONG* MusicGetSongTable(int* pnCount)
{
    CSoundLibLock lock;
    if (pnCount != nullptr) {
        *pnCount = g_bSongTable ? g_nSongs : 0;
    }
    // The count leaves out the extra "end" record. The pointer becomes invalid with the next load
    // or the shutdown.
    return g_bSongTable ? g_aSongs.data() : nullptr;
}

CString MusicSectionPath(const char* szSong, const char* szSection)
{
    CSoundLibLock lock;
    CString sPath;
    // With directory "music/" and extension "acm", song "BC1" and section "A1" give
    // "music/BC1/BC1A1.acm", while a name starting with SPC, such as "SPC1", is shared by all
    // songs: "music/SPC1.acm". The names are joined unchecked; SectionPath tests them before it
    // calls this.
    if (strncasecmp(szSection, "SPC", 3) == 0) {
        sPath.Format("%s%s.%s", static_cast<LPCSTR>(g_sMusicDirectory), szSection,
            static_cast<LPCSTR>(g_sMusicExtension));
    } else {
        sPath.Format("%s%s/%s%s.%s", static_cast<LPCSTR>(g_sMusicDirectory), szSong, szSong, szSection,
            static_cast<LPCSTR>(g_sMusicExtension));
    }
    return sPath;
}

// ---- Debug ----

void MusicSetDebugCallback(MUSIC_DEBUG_FUNC pfnCallback)
{
    CSoundLibLock lock;
    g_pfnMusicDebug = pfnCallback;
}

int MusicDebugPrint(const char* szFormat, ...)
{
    char szText[MUSIC_DEBUG_SIZE];
    va_list args;
    va_start(args, szFormat);
    const int nLength = vsnprintf(szText, sizeof(szText), szFormat, args);
    va_end(args);
    CSoundLibLock lock;
    if (g_pfnMusicDebug != nullptr) {
        return g_pfnMusicDebug(szText);
    }
    // vsnprintf reports the length before cutting, or a negative value on error. The result is
    // limited to what the buffer holds: 600 characters are reported as 511.
    return std::min(std::max(nLength, 0), MUSIC_DEBUG_SIZE - 1);
}
