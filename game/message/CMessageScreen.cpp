// The screen and visual-effect messages: cut-scene mode, scripted scrolls, fades, shakes, dreams,
// and the visual effects created in an area, attached to a creature or taken off it.
//
// Bodies from a peer go through the bounded reader: a name above 8 characters, a value the
// class does not carry, a short body or trailing bytes refuse the body with one log line and
// nothing changes.
#include "CMessageAttachVisualEffect.h"
#include "CMessageCreateVisualEffect.h"
#include "CMessageCutSceneMode.h"
#include "CMessageScreenFade.h"
#include "CMessageScreenShake.h"
#include "CMessageStartDream.h"
#include "CMessageStartScroll.h"
#include "CMessageUpdateVisualEffect.h"

#include "CDimm.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSave.h"
#include "CGameSprite.h"
#include "CKeyTable.h"
#include "CMessageWire.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenChapter.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CVidMode.h"
#include "CVisualEffect.h"
#include "MessageFamilyWire.h"
#include "TsLog.h"

using namespace MessageFamilyWire;

namespace {

// The body of the classes that carry an optional target and one name.
void MarshalTargetAndName(LONG target, const CResRef& name, BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    // The outcome is not tested, so a message without a target still gets a body. That fits
    // ReadOptionalTarget in the reader below.
    CMessageWire::WriteTarget(out, target, FALSE);
    CMessageWire::WriteResRefText(out, name);
    Emit(out, pData, dwSize);
}

BOOL UnmarshalTargetAndName(const char* szClass, BYTE* pData, DWORD dwSize, LONG& target, CResRef& name)
{
    CReadStream in(pData, dwSize);
    // The chain stops at the first reader that fails, so target can be written already when the
    // name is refused. Only a TRUE result means that both values are good.
    return ReadOptionalTarget(in, szClass, target) && ReadName(in, szClass, name) && Finish(in, szClass);
}

CScreenWorld* World()
{
    // Null when the application object does not exist yet, so callers test the result before they
    // use it.
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetScreenWorld() : NULL;
}

CEngine* ActiveScreen()
{
    // This reads g_pTessel, not the g_pTavrelTessel that World tests, so each helper needs its own
    // null test.
    return g_pTessel != NULL ? g_pTessel->m_pActiveEngine : NULL;
}

// Makes pScreen the active screen through the active one.
void SelectScreen(CEngine* pScreen)
{
    CEngine* pActive = ActiveScreen();
    // A null screen and the screen already up are both left alone, so a caller may pass World()
    // untested, as the cut-scene message does.
    if (pScreen != NULL && pActive != pScreen) {
        if (pActive != NULL) {
            pActive->SelectEngine(pScreen);
        } else {
            g_pTessel->SelectEngine(pScreen);
        }
    }
}

void LogScreenLine(const char* szLine)
{
    LogLineEndedWhenOn(&g_logFile, CString(szLine));
}

} // namespace

// ---- CMessageCutSceneMode ----

void CMessageCutSceneMode::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    // A target that cannot be written ends the call with the NULL and 0 set above, which means no
    // body.
    if (!WriteTarget(out, m_targetId)) {
        return;
    }
    out.WriteUint8(m_bEnter);
    Emit(out, pData, dwSize);
}

BOOL CMessageCutSceneMode::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageCutSceneMode";
    CReadStream in(pData, dwSize);
    // The mode is the whole game's: the target is not mapped.
    if (!in.Seek(CMessage::HEADER_LENGTH) || !in.Skip(REFERENCE_SIZE)) {
        return Refuse(CLASS, "read past the end");
    }
    // The reference in the body was skipped over, so the id is set to none. Run works on the game
    // as a whole and does not read it.
    m_targetId = CGameObjectArray::INVALID_INDEX;
    m_bEnter = in.ReadUint8();
    return Finish(in, CLASS);
}

BOOL CMessageCutSceneMode::Run()
{
    COmnGame* pGame = Game();
    CScreenWorld* pWorld = World();
    if (pGame == NULL) {
        return FALSE;
    }
    CGameSave& save = pGame->m_gameSave;
    if (!m_bEnter) {
        // Only the cut-scene input mode goes back to normal. If another mode has been set in the
        // meantime it is kept, while the cut-scene flag below is cleared in either case.
        if (save.m_mode == CGameSave::INPUT_MODE_CUTSCENE) {
            save.SetInputMode(CGameSave::INPUT_MODE_NORMAL);
        }
        save.m_cutScene = 0;
        if (pWorld != NULL) {
            pWorld->m_nAreaChangeDelay = AREA_CHANGE_DELAY;
        }
        return TRUE;
    }

    // 1. Only the host, or a game without a session, may unpause. Where the unpause is refused
    // the pause stays as the session has it and the cut scene still starts.
    if (pWorld != NULL && pWorld->m_bPaused) {
        // World() tests g_pTavrelTessel and pWorld is not null here, so the pointer needs no test
        // of its own.
        CMessageHandler::INetwork& network = g_pTavrelTessel->m_cMessageHandler.Network();
        if (!network.GetSessionOpen() || network.GetSessionHosting()) {
            pWorld->TogglePauseGame(0, 1, 0);
        }
        // The pause is read again instead of being assumed gone: a client in an open session skips
        // the toggle, and the toggle itself may leave the pause in place.
        if (pWorld->m_bPaused) {
            LogScreenLine("CMessageCutSceneMode: the unpause was refused; the pause stays");
        }
    }
    // 2.
    if (pWorld != NULL && ActiveScreen() == pWorld) {
        // The popup belongs to the world screen, so it is dismissed only when that screen is up.
        // This comes before the input mode changes.
        pWorld->DismissPopup();
    }
    // 3, 4.
    save.SetInputMode(CGameSave::INPUT_MODE_CUTSCENE);
    save.m_cutScene = 1;
    // Each entry starts the countdown afresh, also when a cut scene is already running.
    save.m_nCutSceneCountdown = GRACE_TICKS;
    // 5, 6.
    if (g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->SetCursor(0, FALSE, -1);
    }
    // The relaxed store makes this one write atomic but orders nothing around it, so other threads
    // may not take the new value as a sign that the fields set above are visible to them.
    pGame->m_nIconIndex.store(CURSOR_STATE, std::memory_order_relaxed);
    // 7. The visible area stops its edge scroll.
    if (CGameArea* pVisible = pGame->GetVisibleArea()) {
        pVisible->m_nScrollState = 0;
    }
    // 8.
    SelectScreen(pWorld);
    return TRUE;
}

// ---- CMessageStartScroll ----

void CMessageStartScroll::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    if (!WriteTarget(out, m_targetId)) {
        return;
    }
    // The other end reads this with ReadName, which takes at most 8 characters, so a longer area
    // name would have its body refused there.
    CMessageWire::WriteText8(out, m_sArea);
    out.WriteInt32LE(m_ptCentre.x);
    out.WriteInt32LE(m_ptCentre.y);
    out.WriteInt32LE(m_ptDest.x);
    out.WriteInt32LE(m_ptDest.y);
    out.WriteUint8(m_nSpeed);
    Emit(out, pData, dwSize);
}

BOOL CMessageStartScroll::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageStartScroll";
    CReadStream in(pData, dwSize);
    // The target has to be known here although Run does not use it.
    if (!ReadTarget(in, CLASS, m_targetId)) {
        return FALSE;
    }
    // ReadName fills a CResRef, while the member is text, so the name passes through this local. A
    // refused name leaves m_sArea as it was.
    CResRef area;
    if (!ReadName(in, CLASS, area)) {
        return FALSE;
    }
    m_sArea = area.GetResRefStr();
    m_ptCentre.x = in.ReadInt32LE();
    m_ptCentre.y = in.ReadInt32LE();
    m_ptDest.x = in.ReadInt32LE();
    m_ptDest.y = in.ReadInt32LE();
    m_nSpeed = in.ReadUint8();
    return Finish(in, CLASS);
}

// Works in two stages: an optional change of area with the view centred on m_ptCentre, then a
// scroll to m_ptDest in whatever area is visible by then. An empty area name skips the first
// stage. An area that cannot be had logs a warning, and the scroll still runs in the area already
// shown.
BOOL CMessageStartScroll::Run()
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return FALSE;
    }
    if (!m_sArea.IsEmpty()) {
        CGameArea* pArea = pGame->GetArea(m_sArea);
        if (pArea == NULL) {
            CKeyTable* pKeys = g_pTessel->cDimm.GetKeyTable();
            // An area not in memory is loaded only when the key table lists its name as an area
            // resource. Otherwise pArea stays null and the warning below is given.
            if (pKeys != NULL && pKeys->FindKey(CResRef(m_sArea), RESTYPE_AREA, FALSE) != NULL) {
                pArea = pGame->LoadArea(m_sArea, 0xFF, 0, 0);
            }
        }
        CGameArea* pVisible = pGame->GetVisibleArea();
        if (pArea == NULL) {
            WarningFailed(__LINE__, __FILE__, "pArea != NULL", "Null area in Start Scroll.");
        } else {
            if (pArea != pVisible) {
                if (pVisible != NULL) {
                    // The old area drops its pick and is deactivated before the new one becomes
                    // visible and is activated. When the area is already the visible one, this
                    // whole change is skipped and only the view moves.
                    pVisible->m_iPicked = CGameObjectArray::INVALID_INDEX;
                    pVisible->m_bPickDone = 0;
                    pVisible->m_nPickedTime = 0;
                    pVisible->OnDeactivate();
                }
                pGame->SetVisibleArea(pArea->m_nAreaId);
                pArea->OnActivate();
            }
            COmnara& view = pArea->m_cOmnara;
            // SetViewPosition takes the top left corner, so half the view port comes off the
            // centre: a centre x of 1000 in a view 640 wide gives 1000 - 320 = 680.
            view.SetViewPosition(m_ptCentre.x - (view.rViewPort.Width() >> 1),
                m_ptCentre.y - (view.rViewPort.Height() >> 1), TRUE);
        }
    }
    // Asked for again because the stage above may have changed the visible area; the size of the
    // view port must come from the area that will scroll.
    CGameArea* pVisible = pGame->GetVisibleArea();
    CScreenWorld* pWorld = World();
    if (pVisible != NULL && pWorld != NULL) {
        const COmnara& view = pVisible->m_cOmnara;
        // The destination is a centre as well. Close to the area's edge the corner can be
        // negative, for example 100 - 320 = -220, and it is passed on like that.
        pWorld->StartScroll(m_ptDest.x - (view.rViewPort.Width() >> 1),
            m_ptDest.y - (view.rViewPort.Height() >> 1), m_nSpeed);
    }
    return TRUE;
}

// ---- CMessageScreenFade ----

void CMessageScreenFade::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    // No target travels with a fade: four single bytes follow the header, and the reader seeks
    // straight to them.
    out.WriteUint8(m_bFade);
    out.WriteUint8(m_nSteps);
    out.WriteUint8(m_nSecond);
    out.WriteUint8(m_nThird);
    Emit(out, pData, dwSize);
}

BOOL CMessageScreenFade::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageScreenFade";
    CReadStream in(pData, dwSize);
    if (!in.Seek(CMessage::HEADER_LENGTH)) {
        return Refuse(CLASS, "read past the end");
    }
    m_bFade = in.ReadUint8();
    m_nSteps = in.ReadUint8();
    m_nSecond = in.ReadUint8();
    m_nThird = in.ReadUint8();
    // The body's size is tested before the value, so a short body is reported as short and not by
    // whatever the failed read left in m_bFade.
    if (!Finish(in, CLASS)) {
        return FALSE;
    }
    if (m_bFade > 1) {
        return Refuse(CLASS, "fade neither to nor from the colour");
    }
    return TRUE;
}

BOOL CMessageScreenFade::Run()
{
    CScreenWorld* pWorld = World();
    if (pWorld != NULL) {
        pWorld->m_nFadeInDelay = 0;
    }
    if (m_nSteps != 0) {
        // The maximum is static, so it is shared by all video modes and stays in force after this
        // fade. A step count of 0 keeps the one set before.
        CVidMode::FADE_MAXIMUM = m_nSteps;
    }
    CEngine* pActive = ActiveScreen();
    CVidMode* pMode = pActive != NULL ? pActive->pVidMode : NULL;
    if (pMode == NULL) {
        return FALSE;
    }
    const BYTE nMaximum = CVidMode::FADE_MAXIMUM;
    pMode->m_nFadeDirection = m_bFade;
    // With m_bFade set the value starts at the maximum and counts down; otherwise it starts at 0
    // and counts up.
    pMode->m_nFade = m_bFade ? nMaximum : 0;
    // A short fade is stepped right here and holds up the calling thread for STEPS_HERE sleeps.
    // For a longer one only the direction and the start value are set, and the stepping is left to
    // others.
    if (m_nSteps < STEPPED_HERE_BELOW) {
        for (INT n = 0; n < STEPS_HERE; n++) {
            // The number of turns does not depend on the maximum, so the tests below hold the
            // value at its end. From 3 it goes 2, 1, 0 and then stays at 0; without the test the
            // BYTE would wrap to 255.
            const BYTE nFade = pMode->m_nFade;
            if (m_bFade) {
                if (nFade > 0) {
                    pMode->m_nFade = static_cast<BYTE>(nFade - 1);
                }
            } else if (nFade < nMaximum) {
                pMode->m_nFade = static_cast<BYTE>(nFade + 1);
            }
            g_pTessel->RequestFrame();
            CScreenWorld::s_pfnTickSleep(STEP_MILLISECONDS);
        }
    }
    return TRUE;
}

// ---- CMessageScreenShake ----

void CMessageScreenShake::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    out.WriteUint16LE(m_nDuration);
    out.WriteInt8(m_nAmplitudeX);
    out.WriteInt8(m_nAmplitudeY);
    out.WriteUint8(m_bForced);
    Emit(out, pData, dwSize);
}

BOOL CMessageScreenShake::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageScreenShake";
    CReadStream in(pData, dwSize);
    if (!in.Seek(CMessage::HEADER_LENGTH)) {
        return Refuse(CLASS, "read past the end");
    }
    // The sender writes the duration unsigned and it is read signed here, so anything above 32767
    // shows up as negative: 40000 arrives as -25536 and is refused below. The local keeps
    // m_nDuration unchanged until the body has passed both tests.
    const SHORT nDuration = in.ReadInt16LE();
    m_nAmplitudeX = static_cast<CHAR>(in.ReadInt8());
    m_nAmplitudeY = static_cast<CHAR>(in.ReadInt8());
    m_bForced = in.ReadUint8();
    if (!Finish(in, CLASS)) {
        return FALSE;
    }
    if (nDuration < 0) {
        return Refuse(CLASS, "duration above 32767 ticks");
    }
    m_nDuration = static_cast<WORD>(nDuration);
    return TRUE;
}

BOOL CMessageScreenShake::Run()
{
    COmnGame* pGame = Game();
    CGameArea* pVisible = pGame != NULL ? pGame->GetVisibleArea() : NULL;
    if (pVisible == NULL) {
        return FALSE;
    }
    // A forced shake overrides the area's own bar on shaking. A shake that is barred counts as
    // handled, so the result is TRUE, unlike the case without a visible area.
    if (!m_bForced && pVisible->m_bNoShake != 0) {
        return TRUE;
    }
    pVisible->m_cOmnara.SetScreenShake(TRUE, m_nDuration, CPoint(m_nAmplitudeX, m_nAmplitudeY));
    return TRUE;
}

// ---- CMessageStartDream ----

void CMessageStartDream::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalTargetAndName(m_targetId, m_dream, pData, dwSize);
}

BOOL CMessageStartDream::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalTargetAndName("CMessageStartDream", pData, dwSize, m_targetId, m_dream);
}

BOOL CMessageStartDream::Run()
{
    CScreenChapter* pChapter = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineChapter : NULL;
    if (pChapter == NULL) {
        return FALSE;
    }
    // The chapter screen is brought up before the dream starts on it. The target carried in the
    // body plays no part here.
    SelectScreen(pChapter);
    pChapter->StartDream(0, m_dream.GetResRefStr());
    return TRUE;
}

// ---- CMessageAttachVisualEffect ----

void CMessageAttachVisualEffect::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalTargetAndName(m_targetId, m_animation, pData, dwSize);
}

BOOL CMessageAttachVisualEffect::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalTargetAndName("CMessageAttachVisualEffect", pData, dwSize, m_targetId, m_animation);
}

BOOL CMessageAttachVisualEffect::Run()
{
    const CString sName = m_animation.GetResRefStr();
    // The lambda takes sName by reference, so it has to run before this method returns.
    return RunOnCreature(m_targetId, [&](CGameSprite* pSprite) { pSprite->AttachVisualEffect(sName); });
}

// ---- CMessageUpdateVisualEffect ----

void CMessageUpdateVisualEffect::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    CMessageWire::WriteTarget(out, m_targetId, FALSE);
    // The match kind travels between the name's length and its characters.
    const CString sName = m_animation.GetResRefStr();
    const DWORD nLength = static_cast<DWORD>(sName.GetLength());
    // A name of 4 characters with match kind 2 travels as 4, 2 and then the characters. This order
    // is why the shared name helpers are not used for this class.
    out.WriteUint8(static_cast<BYTE>(nLength));
    out.WriteUint8(m_nMatch);
    out.WriteBytes(static_cast<const char*>(sName), nLength);
    Emit(out, pData, dwSize);
}

BOOL CMessageUpdateVisualEffect::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageUpdateVisualEffect";
    CReadStream in(pData, dwSize);
    if (!ReadOptionalTarget(in, CLASS, m_targetId)) {
        return FALSE;
    }
    const DWORD nLength = in.ReadUint8();
    m_nMatch = in.ReadUint8();
    if (!in.Good()) {
        return Refuse(CLASS, "read past the end");
    }
    // The length is tested before the characters are read, because aName has room for just 8 of
    // them and an end zero.
    if (nLength > CMessageWire::RESREF_LENGTH) {
        return Refuse(CLASS, "name longer than 8 characters");
    }
    // The array starts out all zero and is one longer than the longest accepted name, so the text
    // always has its end for the assignment below.
    char aName[CMessageWire::RESREF_LENGTH + 1] = {};
    in.ReadBytes(aName, nLength);
    m_animation = aName;
    return Finish(in, CLASS);
}

BOOL CMessageUpdateVisualEffect::Run()
{
    // The message takes effects off: the creature removes the attached ones that fit the name
    // under the match kind.
    return RunOnCreature(
        m_targetId, [&](CGameSprite* pSprite) { pSprite->RemoveAttachedVidCell(m_animation, m_nMatch); });
}

// ---- CMessageCreateVisualEffect ----

void CMessageCreateVisualEffect::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    CMessageWire::WriteTarget(out, m_targetId, FALSE);
    CMessageWire::WriteResRefText(out, m_visual);
    CMessageWire::WriteResRefText(out, m_area);
    out.WriteInt32LE(m_pos.x);
    out.WriteInt32LE(m_pos.y);
    out.WriteInt32LE(m_ptTarget.x);
    out.WriteInt32LE(m_ptTarget.y);
    out.WriteUint16LE(m_nHeight);
    Emit(out, pData, dwSize);
}

BOOL CMessageCreateVisualEffect::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageCreateVisualEffect";
    CReadStream in(pData, dwSize);
    // Both names have the same form, so a swapped order would go unnoticed here. The visual comes
    // first, then the area, as in the writer.
    if (!ReadOptionalTarget(in, CLASS, m_targetId) || !ReadName(in, CLASS, m_visual)
        || !ReadName(in, CLASS, m_area)) {
        return FALSE;
    }
    m_pos.x = in.ReadInt32LE();
    m_pos.y = in.ReadInt32LE();
    m_ptTarget.x = in.ReadInt32LE();
    m_ptTarget.y = in.ReadInt32LE();
    m_nHeight = in.ReadUint16LE();
    return Finish(in, CLASS);
}

BOOL CMessageCreateVisualEffect::Run()
{
    COmnGame* pGame = Game();
    // An area that is not in memory is not loaded for the effect, as a scroll would do; the
    // message then gives FALSE.
    CGameArea* pArea = pGame != NULL ? pGame->GetArea(m_area.GetResRefStr()) : NULL;
    if (pArea == NULL) {
        return FALSE;
    }
    // The target may be -1 here, because the reader lets an unknown object through. The height
    // travels unsigned and becomes signed in this call, so a height of -10 is sent as 65526 and
    // turns back into -10.
    CVisualEffect::CreateVisualEffect(m_visual.GetResRefStr(), pArea, m_pos, m_targetId, m_ptTarget,
        static_cast<SHORT>(m_nHeight), FALSE, -1);
    return TRUE;
}
