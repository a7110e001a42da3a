// CScreenChapter: The chapter screen.
//
// TEMPORARY stand-in (the multiplayer session services and chapter screen issue): selects video mode 0 and,
// with logging on, writes one log line when activated; it draws a plain background and Escape goes back
// (CScreenStandIn). StopSoundSequence and StartChapter are recorded in CStandInLog
// ("CScreenChapter::StartChapter <text>").
#pragma once

#include "CResRef.h"
#include "CScreenStandIn.h"
#include "afx/CString.h"

class CScreenChapter : public CScreenStandIn {
public:
    CScreenChapter();
    ~CScreenChapter() override;

    void EngineActivated() override;
    // Ends the narration's current sound sequence (asked after the sound device was re-created).
    void StopSoundSequence();
    // Shows the chapter text screen for the game's current chapter with that text resource.
    void StartChapter(const CResRef& text);
    // Shows a text resource (the end credits): recorded ("CScreenChapter::StartText <text>").
    void StartText(const CResRef& text);
    // The host's forms: the chapter (a byte) and the text's 8-byte name announced to every
    // machine and shown. TEMPORARY (the chapter-screen issue): recorded
    // ("CScreenChapter::StartChapterMultiplayerHost <chapter> <text>", "...StartTextMultiplayerHost
    // <text>").
    void StartChapterMultiplayerHost(BYTE nChapter, const BYTE* pText);
    void StartTextMultiplayerHost(const BYTE* pText);
    // TEMPORARY (the chapter-screen issue): the dream of the rest. GetNextDream turns nDream (the
    // last dream) into the smallest n above it and not above the "CHAPTER" variable (0 when
    // absent) for which a 2DA resource "DRMTXT<n>" exists; -1 when none. StartDream is recorded
    // ("CScreenChapter::StartDream <renting>") and answers FALSE.
    void GetNextDream(INT& nDream);
    BOOL StartDream(BYTE bRenting, const CString& sText);
};
