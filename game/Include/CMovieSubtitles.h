// CMovieSubtitles: the subtitle track of the movie now playing.
//
// A track is built on the entry array that CTavrelProjector::LoadSubtitles makes from the movie's
// subtitle table: each entry names the decoder step at which its text appears. The movie screen
// advances the track once per decoder step and draws the current text under the picture.
//
// Threads: the track is advanced and drawn inside the movie screen's decoder step (under its
// movie lock) and made, reset and deleted by the movie screen under the same lock.
#pragma once

#include "PlTypes.h"
#include "afx/CString.h"

// One subtitle: the decoder step at which it appears (an entry with 0 or less ends the track) and
// its text.
struct SUBTITLE_ENTRY {
    LONG nCount;
    CString sText;
};

class CMovieSubtitles {
public:
    // Takes over the array (may be NULL); empty text, counter 0, first entry next.
    explicit CMovieSubtitles(SUBTITLE_ENTRY* pEntries);
    // Deletes the array.
    ~CMovieSubtitles();

    CMovieSubtitles(const CMovieSubtitles&) = delete;
    CMovieSubtitles& operator=(const CMovieSubtitles&) = delete;

    // One decoder step: counts it, and when the next entry's step has come its text becomes
    // current and the movie screen clears the screen on the coming frames (the old text goes).
    void Advance();
    // Back to the start of the track (the movie starts again from its beginning).
    void Reset();
    // Draws the current text, word-wrapped into at most 8 lines of at most 640 pixels, with its
    // first line's base line at y (moved up to bottom - 50 when it would lie lower), each further
    // line one font height lower, starting at x. nWidth is not used.
    void Render(LONG x, LONG y, LONG nWidth, LONG nBottom);

    const CString& GetCurrentText() const { return m_sCurrentText; }
    LONG GetCounter() const { return m_nCounter; }

    CString m_sCurrentText;
    LONG m_nCounter;
    SUBTITLE_ENTRY* m_pEntries;
    LONG m_nNextEntry;
};

// The track of the movie now playing; NULL when there is none.
extern CMovieSubtitles* g_pMovieSubtitles;
