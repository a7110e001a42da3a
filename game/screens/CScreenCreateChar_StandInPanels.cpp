// CScreenCreateChar: the popups' reset and update operations that are still stand-ins, the import
// and the automatic spell choice.
//
// TEMPORARY (the character-generation-completion issue: the spell, appearance, import, export
// and kit panels): the least that lets the eight steps run. A reset leaves the counters the Done
// test reads at 0; the sound-set reset offers the single set "Default", selected; the import and
// export resets offer an empty list. An update enables Done by the Done test. The import and the
// automatic spell choice are recorded in CStandInLog.
#include "CScreenCreateChar.h"

#include <cstring>

#include "CCreatureFileHeader.h"
#include "CDerivedStats.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CScreenCreateCharControls.h"
#include "COmnGame.h"
#include "CStandInLog.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIControlEdit.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "TsAssert.h"
#include "afx/CStringList.h"

// The panel's Done button follows the Done test.
static void EnableDone(CScreenCreateChar* pScreen, CUIPanel* pPanel, CGameSprite* pSprite)
{
    pScreen->UpdateDoneButton(pPanel, pSprite);
}

// ----- Import and automatic spells -----

