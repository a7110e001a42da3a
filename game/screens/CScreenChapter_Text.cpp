// CScreenChapter: the text tables (loading, stopping, the scrolling text), the panels, the start
// functions and the dreams (see the header), and the services the screen's files share
// (ScreenChapterSupport.h).
#include "CScreenChapter.h"

#include <cstdio>

#include "C2DArray.h"
#include "CDWordList.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CScreenPopupStack.h"
#include "CSoundChannel.h"
#include "CSoundMixer.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "CUIControlButton.h"
#include "CUIControlLabel.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVariable.h"
#include "ScreenChapterSupport.h"
#include "ScreenStoreSupport.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "TsUtil.h"
#include "UIControlsChapter.h"
#include "afx/CSingleLock.h"

namespace {

// The resource types the screen looks up.
constexpr WORD RES_TYPE_MOS = 1004;
constexpr WORD RES_TYPE_2DA = 1012;
// The sound mixer's channels silenced by a picture text outside the credits.
const INT PICTURE_SILENT_CHANNELS[] = { 1, 17, 16 };
// The party leader's race and class when there is none.
constexpr BYTE DEFAULT_RACE = 1;
constexpr BYTE DEFAULT_CLASS = 2;

COmnGame* Game()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

// Only looks the name up in the key table and does not load the resource. An empty name counts as
// missing.
BOOL ResourceExists(const CResRef& name, WORD nType)
{
    return g_pTessel != NULL && !name.IsEmpty() && g_pTessel->cDimm.GetKeyTable()->FindKey(name, nType) != nullptr;
}

void LogChapter(const CString& sLine)
{
    LogLineEndedWhenOn(&g_logFile, sLine);
}

} // namespace

// ---- shared services ----------------------------------------------------------------------------

void ChapterScreenInit(CScreenChapter* pScreen, const CResRef& cResChu)
{
    CScreenPopupStack::InitCentred(pScreen, cResChu);
}

// The relaxed atomic load gives an untorn value even if another thread changes the mode, but it
// orders no other data. The result without a game matches none of the modes that EngineDeactivated
// tests.
DWORD ChapterInputMode()
{
    COmnGame* pGame = Game();
    return pGame != NULL ? std::atomic_ref<DWORD>(pGame->m_gameSave.m_mode).load(std::memory_order_relaxed)
                         : 0xFFFFFFFFu;
}

BOOL ChapterSessionOpen()
{
    return g_pTavrelTessel != NULL && g_pTavrelTessel->m_cTavrelMessage.Network().GetSessionOpen();
}

// FALSE also when no session is open, so "not host" alone does not mean "client"; callers that
// signal the host test ChapterSessionOpen as well.
BOOL ChapterSessionHost()
{
    return ChapterSessionOpen() && g_pTavrelTessel->m_cTavrelMessage.Network().GetSessionHosting();
}

void ChapterCursorPressed(BOOL bPressed)
{
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->m_bPressed = bPressed;
    }
}

// Only prepares the sound; TimerAsynchronousUpdate plays it. Without a talk table the sound name
// comes from a default STR_RES.
void ChapterLoadNarration(CSound& cSound, STRREF strText)
{
    STR_RES str;
    if (g_pTavrelTessel != NULL) {
        g_pTavrelTessel->m_cTlkTable.Fetch(strText, str);
    }
    const CResRef cName = str.GetSoundName();
    cSound.m_cResRef.SetResRef(cName, TRUE, FALSE);
    cSound.SetChannel(0, NULL);
}

// Asks for a line only while lines remain below the display: with 60 lines and 12 visible,
// requests stop once the top line is 48.
void ChapterRequestScroll(CUIControlTextDisplay* pText)
{
    if (pText->m_nTopString < pText->GetLineCount() - pText->m_nVisibleLines) {
        pText->m_nScrollDown = 1;
    }
}

// The picture is shown by control 4 of the panel. A missing panel, or a control of another type,
// makes this do nothing.
void ChapterShowPicture(CUIPanel* pPanel, const CResRef& cPicture)
{
    auto* pButton
        = pPanel != NULL ? dynamic_cast<CUIControlButtonChapterPicture*>(pPanel->GetControl(4)) : NULL;
    if (pButton != NULL) {
        pButton->SetPicture(cPicture);
    }
}

// ---- the text list ------------------------------------------------------------------------------

BOOL CScreenChapter::LoadTextList(const CResRef& name)
{
    // Holds back narration and scrolling until the new text has been drawn for the first time.
    m_bFirstFrameDrawn = FALSE;
    m_bScrollDone = FALSE;
    m_resText = name;
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return FALSE;
    }
    // Integer division drops the remainder, so a stored 125 is looked up as 12.
    const WORD nReputation = static_cast<WORD>(pGame->m_nReputation / 10);
    BYTE nRace = DEFAULT_RACE;
    BYTE nClass = DEFAULT_CLASS;
    {
        // The inner block ends the access to the leader's object before the tables are resolved;
        // race and class have been copied out by then.
        ScreenStoreSupport::CObjectAccess leader(pGame->GetCharacterId(0), CGameObjectArray::THREAD_ASYNCH, FALSE);
        if (CGameObject* pLeader = leader.Object()) {
            nRace = pLeader->GetAIType().GetRace();
            nClass = pLeader->GetAIType().GetClass();
        }
    }
    // Callers run StopText first, so no list should be left here. One that is left is reported and
    // freed, because the assignment below would otherwise leak it.
    if (m_pTextList != NULL) {
        AssertionFailed(__LINE__, __FILE__, "m_pTextList == NULL", NULL);
        delete m_pTextList;
    }
    const CRuleTables& rules = pGame->GetRuleTables();
    // The returned list belongs to this screen, which deletes it in StopText, RefuseText or the
    // destructor.
    m_pTextList = rules.ResolveSwitchTable(name, nRace, nClass, nReputation, NULL);
    DeletePictures();
    m_nPictureTimer = 0;
    m_nPictureIndex = 0;
    // Refills the picture list emptied above and sets the ability that EndDream gives to the first
    // character.
    rules.ResolveSwitchBitmaps(name, nRace, nClass, nReputation, &m_resDreamAbility, &m_lPictures);
    // An empty list is turned into no list, so after a successful load entry 0 can be read without
    // a further check.
    if (m_pTextList != NULL && m_pTextList->GetCount() == 0) {
        delete m_pTextList;
        m_pTextList = NULL;
    }
    return m_pTextList != NULL;
}

// bSignal is TRUE when the player has finished with a text and FALSE when a start function merely
// clears the way for a new one; signalling then would tell the host that this client is done
// before it has read anything.
void CScreenChapter::StopText(BOOL bSignal)
{
    m_bTextShown = FALSE;
    // The list marks a text as open. Since it is deleted before the signal is sent, a second call
    // finds none and does not signal again.
    if (m_pTextList != NULL) {
        delete m_pTextList;
        m_pTextList = NULL;
        if (bSignal && ChapterSessionOpen() && !ChapterSessionHost() && g_pTavrelTessel != NULL) {
            g_pTavrelTessel->m_cTavrelMessage.SendSignal(CTavrelMessage::SIGNAL_SERVER, '1');
        }
        if (m_cNarration.IsSoundPlaying(FALSE)) {
            m_cNarration.Stop();
        }
        m_nNarrationIndex = -1;
        m_bFirstFrameDrawn = FALSE;
    }
    DeletePictures();
    m_nPictureTimer = 0;
    m_nPictureIndex = 0;
}

// Unlike StopText, this signals the host even when no list was loaded, because a text can be
// refused before or during its loading.
void CScreenChapter::RefuseText(const char* szWhy)
{
    CString sLine;
    sLine.Format("TKMain: chapter screen %s cannot be shown: %s", static_cast<const char*>(m_resText.GetResRefStr()),
        szWhy);
    LogChapter(sLine);
    m_bTextShown = FALSE;
    delete m_pTextList;
    m_pTextList = NULL;
    DeletePictures();
    // A client answers at once, so that the host's wait for this player ends.
    if (ChapterSessionOpen() && !ChapterSessionHost() && g_pTavrelTessel != NULL) {
        g_pTavrelTessel->m_cTavrelMessage.SendSignal(CTavrelMessage::SIGNAL_SERVER, '1');
    }
}

// ---- panels -------------------------------------------------------------------------------------

BOOL CScreenChapter::SetMainPanel(DWORD nPanel)
{
    // The lock covers the whole change, from hiding the old panel to filling the new one, so a
    // frame drawn under the same lock cannot show it half done. BuildText relies on the list that
    // LoadTextList has already set.
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel);
    CUIControlTextDisplay* pText
        = pPanel != NULL ? dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(CONTROL_TEXT)) : NULL;
    // Tested before the current panel is touched, so a refused panel leaves the old one active.
    if (pText == NULL) {
        CString sWhy;
        sWhy.Format("panel %u %s", static_cast<unsigned>(nPanel), pPanel == NULL ? "missing" : "without a text");
        RefuseText(sWhy);
        return FALSE;
    }
    if (m_pMainPanel != NULL) {
        m_pMainPanel->SetControlsActive(FALSE);
    }
    m_pMainPanel = pPanel;
    m_pMainPanel->SetControlsActive(TRUE);
    m_pMainPanel->InvalidateRect(NULL);
    BuildText();
    UpdateMainPanel();
    // Set only after the text is built, because TimerSynchronousUpdate starts the scroll clock at
    // the first frame that finds this flag set.
    m_bTextShown = TRUE;
    LogShown();
    return TRUE;
}

void CScreenChapter::LogShown()
{
    CString sLine;
    sLine.Format("TKMain: chapter screen %s mode %d panel %u", static_cast<const char*>(m_resText.GetResRefStr()),
        m_nMode, m_pMainPanel != NULL ? static_cast<unsigned>(m_pMainPanel->m_nID) : 0u);
    LogChapter(sLine);
}

// Replay is available only outside a session. Done is enabled again here because ShowWaitMessage
// disables it while the players wait for each other.
void CScreenChapter::UpdateMainPanel()
{
    if (m_pMainPanel == NULL) {
        return;
    }
    if (auto* pReplay = dynamic_cast<CUIControlButton*>(m_pMainPanel->GetControl(CONTROL_REPLAY))) {
        pReplay->SetEnabled(!ChapterSessionOpen());
    }
    if (auto* pDone = dynamic_cast<CUIControlButton*>(m_pMainPanel->GetControl(CONTROL_DONE))) {
        pDone->SetEnabled(TRUE);
        pDone->SetActive(TRUE);
    }
}

void CScreenChapter::BuildText()
{
    if (m_pMainPanel == NULL || m_pTextList == NULL || m_pTextList->GetCount() == 0 || g_pTavrelTessel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "m_pTextList != NULL && m_pTextList->GetCount() > 0", NULL);
        return;
    }
    CTlkTable& tlk = g_pTavrelTessel->m_cTlkTable;
    // Entry 0 is shown as the title only in chapter mode; the other modes leave it out, since the
    // paragraphs below start at entry 1.
    if (m_nMode == MODE_CHAPTER) {
        if (auto* pTitle = dynamic_cast<CUIControlLabel*>(m_pMainPanel->GetControl(LABEL_TITLE))) {
            pTitle->SetText(FetchString(m_pTextList->GetAt(0)));
        }
    }
    m_pTextControl = dynamic_cast<CUIControlTextDisplay*>(m_pMainPanel->GetControl(CONTROL_TEXT));
    if (m_pTextControl == NULL) {
        AssertionFailed(__LINE__, __FILE__, "m_pTextControl != NULL", NULL);
        return;
    }
    CUIControlTextDisplay& text = *m_pTextControl;
    const COLORREF rgbName = text.m_rgbNameColor;
    const COLORREF rgbText = text.m_rgbTextColor;
    auto emptyLines = [&](int n) {
        for (int i = 0; i < n; i++) {
            text.DisplayString(CString(""), CString(" "), rgbName, rgbText, -1, FALSE);
        }
    };
    text.RemoveAll();
    const int nVisible = text.m_nVisibleLines;
    emptyLines(nVisible + 1);
    m_nTotalTime = 0;
    m_nCharacters = 0;
    // Keeps the division below from dividing by zero when the display has no line height.
    const int nLineHeight = text.m_nLineHeight > 0 ? text.m_nLineHeight : 1;
    // The drop capital is drawn in the initials font; a display without one has no drop capital.
    const int nInitialHeight = text.m_vfName.GetResRef().IsEmpty() ? 0 : text.m_vfName.GetFontHeight(TRUE);
    // Rounded up, so that the indent covers the whole initial: a height of 40 with lines of 14
    // gives (40 + 13) / 14 = 3 lines.
    text.m_nIndentLines = nInitialHeight > 0 ? (nInitialHeight + nLineHeight - 1) / nLineHeight : 0;
    for (int i = 1; i < m_pTextList->GetCount(); i++) {
        STR_RES str;
        tlk.Fetch(m_pTextList->GetAt(i), str);
        const CString sParagraph = str.szText;
        if (i > 1) {
            emptyLines(1);
            text.DisplayString(CString(""), sParagraph, rgbName, rgbText, -1, FALSE);
        } else {
            if (g_pTavrelTessel->m_bDropCapitals && sParagraph.GetLength() > 0) {
                // In a double-byte text the first character may take two bytes; cutting after one
                // would break it, so both go into the initial.
                const int nInitial = sParagraph.GetLength() > 1 && DBCSIsSplitAt(sParagraph, 1) ? 2 : 1;
                text.DisplayString(sParagraph.Left(nInitial), sParagraph.Mid(nInitial), rgbName, rgbText, -1, FALSE);
            } else {
                text.DisplayString(CString(""), sParagraph, rgbName, rgbText, -1, FALSE);
            }
            // Walks back over the white space that ends the first paragraph and adds a blank line
            // for each newline in it. A paragraph ending in "\r\n\r\n" gets two, plus the one
            // added after the loop; the first other character stops the walk.
            for (int n = sParagraph.GetLength() - 1; n >= 0; n--) {
                const char c = sParagraph[n];
                if (c == '\n') {
                    emptyLines(1);
                } else if (c != ' ' && c != '\t' && c != '\r') {
                    break;
                }
            }
            emptyLines(1);
        }
        m_nTotalTime += str.cSound.GetPlayTime();
        m_nCharacters += static_cast<DWORD>(sParagraph.GetLength());
    }
    // Without any narration the duration is estimated from the number of characters. If even one
    // paragraph has a sound, only the sound lengths count.
    if (m_nTotalTime == 0) {
        m_nTotalTime = MS_PER_CHARACTER * m_nCharacters;
    }
    // A full display of blanks at the end lets the last line of the text scroll out of view before
    // the requests stop.
    emptyLines(nVisible);
    // Spreads the duration over the lines, less one and three quarters of a display. With 12
    // visible lines of 61, 61 - 21 = 40 lines remain, so 120000 ms gives 3000 ms a line, unless
    // MIN_MS_PER_LINE is higher. The divisor is kept at 1 or more, as a zero or negative count
    // could not be used.
    const int nScrollLines = text.GetLineCount() - (nVisible * 7) / 4;
    const DWORD nDivisor = nScrollLines >= 1 ? static_cast<DWORD>(nScrollLines) : 1;
    m_nMsPerLine = nScrollLines >= 0 && m_nTotalTime / nDivisor >= MIN_MS_PER_LINE ? m_nTotalTime / nDivisor
                                                                                   : MIN_MS_PER_LINE;
    if (text.m_plstStrings != NULL) {
        text.SetTopString(text.m_plstStrings->GetHeadPosition());
    }
    text.m_nScrollOffset = 0;
    text.m_nScrollDown = 0;
    m_nNarrationIndex = 1;
    m_nLine = 1;
}

// Derives the position from the clock and not from the number of calls, so irregular calls do not
// change the overall speed. A call moves on by one line at most; when it is late, the following
// calls catch up.
void CScreenChapter::ScrollStep(CUIControlTextDisplay* pText)
{
    if (pText == NULL || pText->m_plstStrings == NULL || pText->m_posTopString == NULL) {
        return;
    }
    {
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        // The bound keeps the top position on an existing line, and the last test protects the
        // division by m_nMsPerLine below.
        if (pText->m_nScrollDown != 0 && pText->m_nTopString < pText->GetLineCount() - 1 && m_nMsPerLine > 0) {
            const DWORD nLineTime = static_cast<DWORD>(m_nLine - 1) * m_nMsPerLine + m_nStartTime;
            // Unsigned subtraction: the wrap of the tick count is harmless; a line whose time has
            // not come yet (a difference above half the range) does not move.
            DWORD nElapsed = Now() - nLineTime;
            if (nElapsed > 0x7FFFFFFFu) {
                nElapsed = 0;
            }
            const int nHeight = pText->m_nLineHeight;
            // Multiplied in 64 bits, because a long elapsed time times the line height could
            // overflow 32 bits.
            const ULONGLONG nShift = static_cast<ULONGLONG>(nElapsed) * static_cast<ULONGLONG>(nHeight) / m_nMsPerLine;
            if (nShift >= static_cast<ULONGLONG>(nHeight)) {
                pText->m_nScrollOffset = 0;
                // GetNext is called for its effect on the position, which it advances by
                // reference; the line number below must move with it.
                pText->m_plstStrings->GetNext(pText->m_posTopString);
                pText->m_nTopString++;
                pText->m_nScrollDown = 0;
                m_nLine++;
            } else {
                pText->m_nScrollOffset = -static_cast<int>(nShift);
            }
        }
    }
    if (pText->m_pPanel != NULL) {
        pText->m_pPanel->InvalidateRect(NULL);
    }
    pText->InvalidateRect();
}

// ---- start functions ----------------------------------------------------------------------------

void CScreenChapter::StartChapter(const CResRef& text)
{
    m_nMode = MODE_CHAPTER;
    COmnGame* pGame = Game();
    const LONG nChapter = pGame != NULL ? pGame->GetCurrentChapter() : 0;
    // Kept within 0 to LAST_CHAPTER because the chapter is used directly as the panel number
    // below.
    m_nChapter = static_cast<INT>(nChapter < 0 ? 0 : nChapter > LAST_CHAPTER ? LAST_CHAPTER : nChapter);
    // Must come before LoadTextList, which expects no list to be left. An empty text name
    // therefore still closes the previous text.
    StopText(FALSE);
    if (text.IsEmpty()) {
        return;
    }
    if (!LoadTextList(text)) {
        RefuseText("no text");
        return;
    }
    SetMainPanel(static_cast<DWORD>(m_nChapter));
}

// The table's default value names the background. A leading number, as in "12", sets the panel
// number; a leading '*', as in "*NAME", marks a picture text and is stripped. FALSE means that the
// table could not be had, and the caller then refuses the text.
BOOL CScreenChapter::ReadBackground(const CString& sTable, CString& sBackground, BOOL& bPictureText)
{
    C2DArray table;
    table.Load(CResRef(sTable));
    if (table.m_resText.GetRes() == NULL) {
        return FALSE;
    }
    sBackground = table.GetDefault();
    int nNumber = 0;
    if (sscanf(static_cast<const char*>(sBackground), "%d", &nNumber) == 1) {
        m_nPanelNumber = nNumber;
    }
    bPictureText = sBackground.GetLength() > 0 && sBackground[0] == '*';
    if (bPictureText) {
        sBackground = sBackground.Mid(1);
    }
    return TRUE;
}

// Tries the backgrounds in a fixed order: a picture, then an existing mosaic of that name, then
// the numbered panel. A name made of digits therefore still selects a mosaic if one exists.
// bEmptyIsNumbered lets a dream without a background name go to its numbered panel.
BOOL CScreenChapter::ShowBackground(const CString& sBackground, BOOL bPictureText, BOOL bEmptyIsNumbered)
{
    if (sBackground.IsEmpty() && !bEmptyIsNumbered) {
        RefuseText("no background");
        return FALSE;
    }
    if (bPictureText) {
        if (!SetMainPanel(PANEL_PICTURES)) {
            return FALSE;
        }
        // Follows SetMainPanel, since only then is m_pMainPanel the picture panel.
        ChapterShowPicture(m_pMainPanel, CResRef(sBackground));
        return TRUE;
    }
    const CResRef cMosaic(sBackground);
    if (!sBackground.IsEmpty() && ResourceExists(cMosaic, RES_TYPE_MOS)) {
        CUIPanel* pMosaicPanel = m_cUIManager.GetPanel(PANEL_MOSAIC);
        if (pMosaicPanel != NULL) {
            // The mosaic is exchanged under the render lock, so that it does not change during a
            // frame drawn under that lock. If the panel is missing, SetMainPanel below refuses the
            // text.
            CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
            pMosaicPanel->m_mosBackground.m_cResMosaic.SetResRef(cMosaic, TRUE, FALSE);
        }
        return SetMainPanel(PANEL_MOSAIC);
    }
    // Tested before the cast, which would turn a negative number into a huge panel number.
    if (m_nPanelNumber < 0 || m_nPanelNumber > 0xFFFF) {
        RefuseText("panel number out of range");
        return FALSE;
    }
    return SetMainPanel(static_cast<DWORD>(m_nPanelNumber) + PANEL_TEXT_BASE);
}

void CScreenChapter::StartText(const CString& sTextIn)
{
    CString sText = sTextIn;
    m_nMode = MODE_TEXT;
    if (sText.CompareNoCase("25ecred") == 0) {
        m_nMode = MODE_END_CREDITS;
    } else if (sText.CompareNoCase("25ecredNORM") == 0) {
        // Shows the same credits table as "25ecred", but the mode makes Done lead to the movies
        // screen instead of the start screen.
        m_nMode = MODE_MOVIE_CREDITS;
        sText = "25ecred";
    }
    // Set this early because RefuseText logs this name, and two of the refusals below come before
    // LoadTextList would set it.
    m_resText = CResRef(sText);
    StopText(FALSE);
    if (sText.IsEmpty()) {
        RefuseText("no text name");
        return;
    }
    CString sBackground;
    BOOL bPictureText = FALSE;
    if (!ReadBackground(sText, sBackground, bPictureText)) {
        RefuseText("no table");
        return;
    }
    const BOOL bCredits = m_nMode == MODE_END_CREDITS || m_nMode == MODE_MOVIE_CREDITS;
    if (bPictureText && !bCredits && g_pTavrelTessel != NULL) {
        for (INT nChannel : PICTURE_SILENT_CHANNELS) {
            if (CSoundChannel* pChannel = g_pTavrelTessel->cSoundMixer.GetChannel(nChannel)) {
                pChannel->SetVolume(0);
            }
        }
    }
    // The list has to be loaded before ShowBackground, because SetMainPanel builds the text from
    // it.
    if (!LoadTextList(CResRef(sText))) {
        RefuseText("no text");
        return;
    }
    ShowBackground(sBackground, bPictureText, FALSE);
}

// Returns TRUE only when the dream is on screen. The mode chosen here later decides whether Done
// leads back to the store or to the world.
BOOL CScreenChapter::StartDream(BYTE bInStore, const CString& sText)
{
    m_nMode = bInStore ? MODE_DREAM_IN_STORE : MODE_DREAM;
    CString sTable = sText;
    CString sBackground;
    BOOL bPictureText = FALSE;
    if (!sText.IsEmpty()) {
        if (!ReadBackground(sText, sBackground, bPictureText)) {
            m_resText = CResRef(sText);
            RefuseText("no table");
            return FALSE;
        }
    } else {
        COmnGame* pGame = Game();
        // Without a table name the game's dream variable supplies both the table and the panel: a
        // value of 3 loads "DRMTXT3" and leaves the background empty, so ShowBackground uses the
        // panel numbered from 3.
        m_nPanelNumber = pGame != NULL ? static_cast<INT>(pGame->GetGlobalValue(COMNGAME_DREAM)) : 0;
        sTable.Format("DRMTXT%d", m_nPanelNumber);
    }
    StopText(FALSE);
    if (!LoadTextList(CResRef(sTable))) {
        RefuseText("no text");
        return FALSE;
    }
    return ShowBackground(sBackground, bPictureText, TRUE);
}

// nDream is both input and result: the search starts one above it and ends at the current
// chapter's number. From 2 in chapter 5, with no "DRMTXT3" but a "DRMTXT4", the result is 4; if
// nothing is found it is -1.
void CScreenChapter::GetNextDream(INT& nDream)
{
    COmnGame* pGame = Game();
    const LONG nLimit = pGame != NULL ? pGame->GetGlobalValue(COMNGAME_CHAPTER) : 0;
    for (LONG n = static_cast<LONG>(nDream) + 1; n <= nLimit; n++) {
        CString sName;
        sName.Format("DRMTXT%ld", static_cast<long>(n));
        if (ResourceExists(CResRef(sName), RES_TYPE_2DA)) {
            nDream = static_cast<INT>(n);
            return;
        }
    }
    nDream = -1;
}
