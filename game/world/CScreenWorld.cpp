// CScreenWorld (TEMPORARY stand-in, replaced by issue 22; see the header).
#include "CScreenWorld.h"

#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "StandInScreen.h"

namespace {

// The message window's own colours.
const COLORREF MESSAGE_NAME_COLOR = 0xFFFFFF;
const COLORREF MESSAGE_TEXT_COLOR = 0xFFFFFF;

// The message window takes paragraphs only while a game is set up and the game's options let
// it show text.
BOOL MessagesShown()
{
    COmnGame* pGame = (g_pTavrelTessel != NULL) ? g_pTavrelTessel->GetObjectGame() : NULL;
    return pGame != NULL && pGame->m_bGameLoaded && pGame->GetOptions().m_bDisableDisplayText == 0;
}

} // namespace

CScreenWorld::CScreenWorld()
    : m_bDebugMode(FALSE)
    , m_nChatLinesShown(0)
{
    SelectVideoMode(0);
}

CScreenWorld::~CScreenWorld() = default;

void CScreenWorld::EngineActivated()
{
    StandInScreenActivated("CScreenWorld");
}

void CScreenWorld::DisplayText(const CString& sName, const CString& sText, LONG nItemData, BOOL bScrollToItem)
{
    CStandInLog::Add("CScreenWorld::DisplayText %s|%s|%d|%d", static_cast<const char*>(sName),
        static_cast<const char*>(sText), static_cast<int>(nItemData), bScrollToItem ? 1 : 0);
    if (MessagesShown()) {
        m_aMessages.push_back(SMessage { sName, sText, MESSAGE_NAME_COLOR, MESSAGE_TEXT_COLOR, nItemData });
    }
}

void CScreenWorld::DisplayTextColored(const CString& sName, const CString& sText, COLORREF rgbNameColor,
    COLORREF rgbTextColor, LONG nItemData, BOOL bScrollToItem)
{
    CStandInLog::Add("CScreenWorld::DisplayTextColored %s|%s|%06X|%06X|%d|%d", static_cast<const char*>(sName),
        static_cast<const char*>(sText), static_cast<unsigned>(rgbNameColor), static_cast<unsigned>(rgbTextColor),
        static_cast<int>(nItemData), bScrollToItem ? 1 : 0);
    if (MessagesShown()) {
        m_aMessages.push_back(SMessage { sName, sText, rgbNameColor, rgbTextColor, nItemData });
    }
}
