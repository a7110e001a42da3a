// The world screen's clock, continue, party-choice, death-panel and error-popup controls (see
// CUIControlButtonWorldPopups.h).
#include "CUIControlButtonWorldPopups.h"

#include <algorithm>

#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenLoad.h"
#include "CScreenStart.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CTimerWorld.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidBitmap.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "CVidPoly.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

namespace {

// Callers must test the result: it is NULL before g_pTavrelTessel is set, and otherwise it is
// whatever GetObjectGame returns.
COmnGame* Game() { return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL; }

// A non-null result also proves that g_pTavrelTessel is set. The two death panel handlers rely on
// this when they later use that global without testing it again.
CScreenWorld* World() { return g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineWorld : NULL; }

// With no g_pTessel the answer is FALSE, so the death panel buttons then take their path for a
// game without an open session.
BOOL SessionOpen() { return g_pTessel != NULL && g_pTessel->cNetwork.GetSessionOpen(); }

// Both lengths are in the units of the world timer's m_gameTime. They must stay in step: 108000 /
// 4500 = 24, which gives the dial exactly one frame per hour of the day.
constexpr ULONG DAY_LENGTH = 108000;
constexpr ULONG HOUR_LENGTH = 4500;
// The same grey marks a stopped clock and a dead character's portrait; the two differ in their
// render flags. DEAD_FLAGS is the stopped bit 0x20000 plus 0x80000.
constexpr COLORREF STOPPED_TINT = 0xB4B4B4;
constexpr DWORD STOPPED_FLAGS = 0x20000;
constexpr DWORD DEAD_FLAGS = 0xA0000;
constexpr STRREF STRREF_TIME_FORMAT = 16410;
constexpr COLORREF SELECTED_FRAME = 0x00FF00;

// A label strref fetched and set as the button's text at construction.
void SetLabel(CUIControlButton& button, STRREF strref)
{
    button.SetText(CTavrelEngine::FetchString(strref));
}

} // namespace

// ---- clock ----

CUIControlButtonWorldClock::CUIControlButtonWorldClock(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton3State(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    // Setting a name does not prove that the cell has a resource, so the tick and Render both test
    // GetRes on a cell before they use it.
    m_vcGear.SetResRef(CResRef("CGEAR"), IsDoubleSize());
    m_vcDial.SetResRef(CResRef("CDIAL"), IsDoubleSize());
    m_vcPen.SetResRef(CResRef("CPEN"), IsDoubleSize());
    SetNeedMouseMove();
    // Here m_bSelected means "the clock was running at the last tick". Starting it as TRUE makes
    // the first tick of a stopped clock look like a change, so the clock is redrawn once in grey.
    m_bSelected = TRUE;
}

CUIControlButtonWorldClock::~CUIControlButtonWorldClock() = default;

// Turns game time into an hour from 0 to 23. For example 112500 % 108000 = 4500, and 4500 / 4500 =
// frame 1; a time of 107999 gives frame 23, and 108000 wraps back to 0.
SHORT CUIControlButtonWorldClock::DialFrame(DWORD nGameTime)
{
    return static_cast<SHORT>(((nGameTime % DAY_LENGTH) / HOUR_LENGTH) % 24);
}

// Besides the tooltip, this call drives the clock's animation, whether or not the pointer is over
// the button. It picks the cells' frames from the game time and asks for a redraw; Render then
// draws whatever frames were left here. An inactive button gets neither.
void CUIControlButtonWorldClock::ActivateToolTip(BOOL bOver)
{
    if (!m_bActive) {
        return;
    }
    CUIManager* pManager = GetManager();
    // 1.
    if (bOver && !m_bToolTipShown && pManager != NULL) {
        // A delay of 0x7FFFFFFF turns the timed tooltip off, whatever the counter says.
        // m_bForceToolTip overrides that and also skips the wait.
        const LONG nDelay = CUIManager::GetToolTipDelay();
        if (pManager->m_bForceToolTip || (nDelay != 0x7FFFFFFF && nDelay <= pManager->m_nToolTipCounter)) {
            DisplayToolTip();
            m_bToolTipShown = TRUE;
        }
    }
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return;
    }
    CTimerWorld& clock = pGame->GetWorldTimer();
    const BOOL bRunning = clock.m_active != 0;
    if (bRunning) {
        // 2. The cells' frames change under the render lock: the main thread draws them.
        const DWORD t = clock.m_gameTime;
        if (pManager != NULL) {
            pManager->m_csRender.Lock();
        }
        // A cell without a resource counts as zero frames, and the tests below then leave its
        // frame alone. They also keep the modulo from dividing by zero.
        const BYTE nGearFrames = m_vcGear.m_cResCell.GetRes() != NULL ? m_vcGear.GetSequenceLength(0, FALSE) : 0;
        const BYTE nPenFrames = m_vcPen.m_cResCell.GetRes() != NULL ? m_vcPen.GetSequenceLength(0, FALSE) : 0;
        if (nGearFrames > 0) {
            // The cell moves one frame per time unit and wraps at its own length. With 8 frames, t
            // = 65546 keeps 10 in its low 16 bits and shows frame 10 % 8 = 2.
            m_vcGear.SetFrame(static_cast<SHORT>((t & 0xFFFF) % nGearFrames));
        }
        if (m_vcDial.m_cResCell.GetRes() != NULL) {
            // Unlike the other two cells, the dial is not wrapped to its sequence length, so its
            // sequence has to provide frames 0 to 23.
            m_vcDial.SetFrame(DialFrame(t));
        }
        if (nPenFrames > 0) {
            m_vcPen.SetFrame(static_cast<SHORT>((t & 0xFFFF) % nPenFrames));
        }
        if (pManager != NULL) {
            pManager->m_csRender.Unlock();
        }
        InvalidateRect();
    } else if (m_bSelected) {
        // 3. Once more, to draw it grey.
        InvalidateRect();
    }
    // 4.
    m_bSelected = bRunning;
}

void CUIControlButtonWorldClock::DisplayToolTip()
{
    COmnGame* pGame = Game();
    COmnCursor* pCursor = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pObjectCursor : NULL;
    if (pGame == NULL || pCursor == NULL) {
        return;
    }
    CString sText;
    CTimerWorld::GetCurrentTimeString(pGame->GetWorldTimer().m_gameTime, STRREF_TIME_FORMAT, sText);
    // The text is already built, so the strref is set to -1 and the string is passed beside it.
    STRREF strNone = static_cast<STRREF>(-1);
    pCursor->ShowToolTipText(&strNone, this, &sText);
}

BOOL CUIControlButtonWorldClock::Render(BOOL bForce)
{
    if (!BeginRender(bForce)) {
        return FALSE;
    }
    RECT rDraw;
    // With no area to draw the call still returns TRUE, since BeginRender had already accepted
    // this frame.
    if (!GetDrawRect(rDraw)) {
        return TRUE;
    }
    const RECT rControl = GetScreenRect();
    // Uses the state saved by the last tick instead of asking the timer again, so the tint matches
    // the frames that the same tick chose.
    const BOOL bStopped = !m_bSelected;
    const COLORREF rgbTint = bStopped ? STOPPED_TINT : 0xFFFFFF;
    const DWORD dwFlags = bStopped ? STOPPED_FLAGS : 0;
    m_vcGear.SetTintColor(rgbTint);
    m_vcDial.SetTintColor(rgbTint);
    m_vcPen.SetTintColor(rgbTint);
    CVidCell* aCells[3] = { &m_vcGear, &m_vcDial, &m_vcPen };
    // The gear takes the grey tint but keeps flags of 0 when stopped; the dial and the pen get
    // both the tint and the flags.
    const DWORD aFlags[3] = { 0, dwFlags, dwFlags };
    // The cells share one origin, so the array order is the stacking order: gear first, then the
    // dial over it, then the pen on top.
    for (INT n = 0; n < 3; n++) {
        if (aCells[n]->m_cResCell.GetRes() != NULL) {
            aCells[n]->Render(CVIDOMN_SURFACE_BACK, rControl.left, rControl.top, rDraw, nullptr, 0, aFlags[n], -1);
        }
    }
    return TRUE;
}

// Only the pause is toggled here. The button's own look follows when the next ActivateToolTip call
// sees that the timer's m_active has changed.
void CUIControlButtonWorldClock::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenWorld* pWorld = World();
    TESSEL_ASSERT_MSG(pWorld != NULL, "pWorld != NULL");
    if (pWorld != NULL) {
        pWorld->TogglePauseGame(TRUE, TRUE, 0);
    }
}

// ---- continue ----

CUIControlButtonWorldContinue::CUIControlButtonWorldContinue(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
}

CUIControlButtonWorldContinue::~CUIControlButtonWorldContinue() = default;

// The button switches itself off after passing the click on, even when there is no world screen.
// The whole panel is then invalidated, not just the button's own area.
void CUIControlButtonWorldContinue::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenWorld* pWorld = World()) {
        pWorld->ContinueDialog();
    }
    SetActive(FALSE);
    if (m_pPanel != NULL) {
        m_pPanel->InvalidateRect(NULL);
    }
}

// ---- party choice ----

CUIControlButtonWorldChoicePortrait::CUIControlButtonWorldChoicePortrait(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton3State(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
}

CUIControlButtonWorldChoicePortrait::~CUIControlButtonWorldChoicePortrait() = default;

// Draws the portrait of the character in the choice slot numbered by m_nID. FALSE means that the
// frame was skipped or the world or game is missing; TRUE is also returned when the slot is empty
// or its object could not be shared.
BOOL CUIControlButtonWorldChoicePortrait::Render(BOOL bForce)
{
    if (!IsVisible() || (m_nRenderCount <= 0 && !bForce)) {
        return FALSE;
    }
    CScreenWorld* pWorld = World();
    COmnGame* pGame = Game();
    TESSEL_ASSERT_MSG(pWorld != NULL, "pWorld != NULL");
    TESSEL_ASSERT_MSG(pGame != NULL, "pGame != NULL");
    // One pending redraw is used up before the lookups below, so a frame that finds no character
    // still counts against the total.
    if (m_nRenderCount > 0 && GetManager() != NULL) {
        GetManager()->DecrementRenderCount(m_nRenderCount);
    }
    // These four fields record what this pass drew. They are cleared first so that the early
    // returns below leave "nothing drawn" and not the previous frame's result.
    m_drawnPortrait = CResRef();
    m_bDrawnGrey = FALSE;
    m_bDrawnFrame = FALSE;
    m_bDrawnShade = FALSE;
    if (pWorld == NULL || pGame == NULL) {
        return FALSE;
    }
    // 1.
    const BOOL bDouble = IsDoubleSize();
    // The picture is 38 by 60 with a 3 pixel border, so the box is 44 by 66; double size doubles
    // each figure to give 88 by 132.
    const INT nWidth = bDouble ? 76 : 38;
    const INT nHeight = bDouble ? 120 : 60;
    const INT nBorder = bDouble ? 6 : 3;
    // 2.
    const LONG id = pWorld->GetChoiceId(static_cast<INT>(m_nID));
    if (id == -1) {
        return TRUE;
    }
    CGameObject* pObject = NULL;
    // One attempt: the frame never waits on the game loop's deny; the portrait comes with a later frame.
    const BYTE rc = pGame->GetObjectArray().GetShare(id, CGameObjectArray::THREAD_SYNCH, &pObject, INFINITE);
    // A failed GetShare leaves nothing to release, so this return skips ReleaseShare. After a
    // success the code must reach the release at the end, so add no return in between.
    if (rc != CGameObjectArray::SUCCESS) {
        return TRUE;
    }
    if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
        CGameSprite* pSprite = static_cast<CGameSprite*>(pObject);
        // 3.
        const RECT rControl = GetScreenRect();
        RECT rBox;
        // Centres the box in the control. A control 50 wide gives (50 - 38) / 2 - 3 = 3 pixels on
        // the left; one narrower than the box would go negative, and is held at 0.
        rBox.left = rControl.left + std::max(0, (m_nWidth - nWidth) / 2 - nBorder);
        rBox.top = rControl.top + std::max(0, (m_nHeight - nHeight) / 2 - nBorder);
        rBox.right = rBox.left + nWidth + 2 * nBorder;
        rBox.bottom = rBox.top + nHeight + 2 * nBorder;
        RECT rPicture = { rBox.left + nBorder, rBox.top + nBorder, rBox.right - nBorder, rBox.bottom - nBorder };
        RECT rClip;
        IntersectRect(&rClip, &rPicture, &m_rClip);
        // 4.
        CResRef portrait(pSprite->m_baseStats.m_portraitSmall);
        WORD nBits = 0;
        {
            CVidBitmap probe(portrait, bDouble);
            if (probe.m_resBitmap.GetRes() != NULL) {
                // The probe holds no demand of its own: the query demands the bitmap around it.
                nBits = probe.GetBitCount(FALSE);
            }
        }
        // Portraits of 8 or 24 bits are used as they are. Another depth, or the 0 left by a bitmap
        // without a resource, falls back to the stock picture.
        if (nBits != 24 && nBits != 8) {
            portrait = CResRef("noportsm");
        }
        CVidBitmap bitmap(portrait, bDouble);
        // 5.
        const BOOL bDead = pSprite->m_baseStats.m_hitPoints < 1;
        bitmap.SetTintColor(bDead ? STOPPED_TINT : 0xFFFFFF);
        CVidMode* pVidMode = g_pTessel != NULL ? g_pTessel->GetCurrentVideoMode() : NULL;
        if (pVidMode != NULL && bitmap.m_resBitmap.GetRes() != NULL && !IsRectEmpty(&rClip)) {
            bitmap.Render(CVIDOMN_SURFACE_BACK, rPicture.left, rPicture.top, CRect(rClip), bDead ? DEAD_FLAGS : 0, FALSE);
        }
        // The name is recorded even if the bitmap could not be drawn, so it tells which portrait
        // was chosen and not that its pixels reached the surface.
        m_drawnPortrait = portrait;
        m_bDrawnGrey = bDead;
        // 6.
        if (m_bSelected) {
            m_bDrawnFrame = TRUE;
            if (pVidMode != NULL) {
                // The box's right and bottom edges are exclusive, so the lines run one pixel
                // inside them: a box from 10 to 54 has its right line at 53.
                const RECT rFrame = { rBox.left, rBox.top, rBox.right - 1, rBox.bottom - 1 };
                pVidMode->DrawLine(rFrame.left, rFrame.top, rFrame.right, rFrame.top, CVIDOMN_SURFACE_BACK, m_rClip, SELECTED_FRAME);
                pVidMode->DrawLine(rFrame.right, rFrame.top, rFrame.right, rFrame.bottom, CVIDOMN_SURFACE_BACK, m_rClip, SELECTED_FRAME);
                pVidMode->DrawLine(rFrame.right, rFrame.bottom, rFrame.left, rFrame.bottom, CVIDOMN_SURFACE_BACK, m_rClip, SELECTED_FRAME);
                pVidMode->DrawLine(rFrame.left, rFrame.bottom, rFrame.left, rFrame.top, CVIDOMN_SURFACE_BACK, m_rClip, SELECTED_FRAME);
            }
        }
        // 7. A disabled portrait is shaded over.
        if (!m_bEnabled && !IsRectEmpty(&rClip)) {
            m_bDrawnShade = TRUE;
            if (pVidMode != NULL && pVidMode->BKLock(rClip)) {
                const LONG w = rClip.right - rClip.left;
                const LONG h = rClip.bottom - rClip.top;
                // The polygon is described relative to the clip rectangle's corner, from (0, 0) to
                // (w, h). The POINT passed to BKRenderPolygon carries the clip's real position.
                CVIDPOLY_VERTEX aVertices[4] = {
                    { 0, 0 },
                    { static_cast<WORD>(w), 0 },
                    { static_cast<WORD>(w), static_cast<WORD>(h) },
                    { 0, static_cast<WORD>(h) },
                };
                CVidPoly poly;
                poly.SetPoly(aVertices, static_cast<SHORT>(4));
                const RECT rLocal { 0, 0, w, h };
                pVidMode->BKRenderPolygon(&poly, rLocal, 0, 2, POINT { rClip.left, rClip.top });
                pVidMode->BKUnlock();
            }
        }
    }
    // 8.
    pGame->GetObjectArray().ReleaseShare(id, CGameObjectArray::THREAD_SYNCH, INFINITE);
    return TRUE;
}

// Shares the character under THREAD_ASYNCH, where Render uses THREAD_SYNCH. An empty slot, a
// failed share or an object that is not a sprite shows no tooltip.
void CUIControlButtonWorldChoicePortrait::DisplayToolTip()
{
    CScreenWorld* pWorld = World();
    COmnGame* pGame = Game();
    if (pWorld == NULL || pGame == NULL) {
        return;
    }
    const LONG id = pWorld->GetChoiceId(static_cast<INT>(m_nID));
    if (id == -1) {
        return;
    }
    CGameObject* pObject = NULL;
    // One attempt: only the game loop denies, so a deny never clears while this waits.
    const BYTE rc = pGame->GetObjectArray().GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
    if (rc != CGameObjectArray::SUCCESS) {
        return;
    }
    if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
        static_cast<CGameSprite*>(pObject)->GetTooltip(this);
    }
    pGame->GetObjectArray().ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
}

void CUIControlButtonWorldChoicePortrait::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenWorld* pWorld = World()) {
        pWorld->OnChoicePortraitClick(static_cast<INT>(m_nID));
    }
}

CUIControlButtonWorldChoiceDone::CUIControlButtonWorldChoiceDone(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    SetLabel(*this, 11973);
}

CUIControlButtonWorldChoiceDone::~CUIControlButtonWorldChoiceDone() = default;

void CUIControlButtonWorldChoiceDone::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenWorld* pWorld = World()) {
        pWorld->OnChoiceDoneClick();
    }
}

CUIControlButtonWorldChoiceRemove::CUIControlButtonWorldChoiceRemove(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    SetLabel(*this, 17507);
}

CUIControlButtonWorldChoiceRemove::~CUIControlButtonWorldChoiceRemove() = default;

void CUIControlButtonWorldChoiceRemove::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenWorld* pWorld = World()) {
        pWorld->OnChoiceRemoveClick();
    }
}

// ---- party death panel ----

CUIControlButtonWorldDeathLoad::CUIControlButtonWorldDeathLoad(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    SetLabel(*this, 15590);
}

CUIControlButtonWorldDeathLoad::~CUIControlButtonWorldDeathLoad() = default;

// Order matters here. The load screen is prepared and selected first, then control of the party is
// settled, and DestroyGame comes last because the settings and the character ids are read from
// that same game.
void CUIControlButtonWorldDeathLoad::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenWorld* pWorld = World();
    COmnGame* pGame = Game();
    CScreenLoad* pLoad = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineLoad : NULL;
    TESSEL_ASSERT_MSG(pWorld != NULL, "pWorld != NULL");
    TESSEL_ASSERT_MSG(pGame != NULL, "pGame != NULL");
    TESSEL_ASSERT_MSG(pLoad != NULL, "pLoad != NULL");
    if (pWorld == NULL || pGame == NULL || pLoad == NULL) {
        return;
    }
    pWorld->HideDeathPanel();
    // Only the saves of the running campaign.
    pLoad->m_bExpansionGamesOnly = pGame->m_bExpansion != 0;
    pLoad->m_bHideExpansionGames = pGame->m_bExpansion == 0;
    const BOOL bSession = SessionOpen();
    pLoad->StartLoad(bSession ? 3 : 2);
    pWorld->SelectEngine(pLoad);
    CMultiplayerSettings& cSettings = pGame->GetMultiplayerSettings();
    // Skipped when the arbitration lock is already on, so an existing lock is neither set again
    // nor followed by a second round of taking control.
    if (bSession && !cSettings.m_bArbitrationLockStatus) {
        // This machine takes every party member before the load, so that the saved game's party
        // arrives under its control, and locks the settings while it loads.
        CTavrelMessage& cMessage = g_pTavrelTessel->m_cTavrelMessage;
        for (INT nSlot = 0; nSlot < COMNGAME_MAXCHARACTERS; nSlot++) {
            const LONG idMember = pGame->GetCharacterId(static_cast<SHORT>(nSlot));
            // Empty party slots hold INVALID_INDEX and are passed over; control is asked for just
            // the members that exist.
            if (idMember != CGameObjectArray::INVALID_INDEX) {
                cMessage.TakeObjectControl(idMember);
            }
        }
        cMessage.SendObjectUpdates();
        cSettings.SetGameLoadedFlag(FALSE);
        cSettings.SetArbitrationLockStatus(TRUE);
    }
    pGame->DestroyGame(TRUE, FALSE);
}

CUIControlButtonWorldDeathQuit::CUIControlButtonWorldDeathQuit(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    SetLabel(*this, 15417);
}

CUIControlButtonWorldDeathQuit::~CUIControlButtonWorldDeathQuit() = default;

// Leaves for the start screen and destroys the game. DestroyGame runs even if there is no start
// screen to select.
void CUIControlButtonWorldDeathQuit::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenWorld* pWorld = World();
    COmnGame* pGame = Game();
    TESSEL_ASSERT_MSG(pWorld != NULL, "pWorld != NULL");
    TESSEL_ASSERT_MSG(pGame != NULL, "pGame != NULL");
    if (pWorld == NULL || pGame == NULL) {
        return;
    }
    pWorld->HideDeathPanel();
    if (CScreenStart* pStart = g_pTavrelTessel->m_pEngineStart) {
        pStart->m_nEngineState = 0;
        pWorld->SelectEngine(pStart);
        // The start screen is already selected at this point, so the disconnect message is asked
        // for on the screen the player is going to, and before the session closes.
        if (SessionOpen()) {
            pStart->ShowDisconnectMessage();
            g_pTessel->cNetwork.CloseSession(TRUE);
        }
    }
    pGame->DestroyGame(TRUE, FALSE);
}

// ---- error popup ----

CUIControlButtonWorldError::CUIControlButtonWorldError(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
}

CUIControlButtonWorldError::~CUIControlButtonWorldError() = default;

void CUIControlButtonWorldError::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenWorld* pWorld = World()) {
        // Button ids on this popup start at 1 while the handler counts from 0, so the button with
        // id 1 reports 0.
        pWorld->OnErrorButtonClick(static_cast<INT>(m_nID) - 1);
    }
}
