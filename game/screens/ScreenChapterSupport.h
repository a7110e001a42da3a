// ScreenChapterSupport: the small services the chapter screen's source files share (defined in
// CScreenChapter_Text.cpp): the panel set's load, the session and input-mode tests, the pointer's
// pressed mark, the narration sound, the text control's scroll request and the picture button.
#pragma once

#include "CResRef.h"
#include "CSound.h"
#include "STR_RES.h"

class CScreenChapter;
class CUIControlTextDisplay;
class CUIPanel;

// Loads the panel set with the double-size flag, centres it as every screen and adds the
// application's border panels.
void ChapterScreenInit(CScreenChapter* pScreen, const CResRef& cResChu);
// The game's input-mode word (0xFFFFFFFF without a game).
DWORD ChapterInputMode();
BOOL ChapterSessionOpen();
BOOL ChapterSessionHost();
void ChapterCursorPressed(BOOL bPressed);
// The talk-table sound of the text as the narration (demanded as a WAV; none for an empty name).
void ChapterLoadNarration(CSound& cSound, STRREF strText);
// One more smooth-scroll step is asked of the text (pending only while the top line lies above
// the last full page).
void ChapterRequestScroll(CUIControlTextDisplay* pText);
// Control 4 of the panel shows the picture.
void ChapterShowPicture(CUIPanel* pPanel, const CResRef& cPicture);
