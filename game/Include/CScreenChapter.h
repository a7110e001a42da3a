// CScreenChapter: The chapter screen.
//
// TEMPORARY stand-in (a later issue: chapter screen): selects video mode 0 and, with
// logging on, writes one log line when activated. StopSoundSequence and StartChapter are recorded in
// CStandInLog ("CScreenChapter::StartChapter <text>").
#pragma once

#include "CResRef.h"
#include "CTavrelEngine.h"

class CScreenChapter : public CTavrelEngine {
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
};
