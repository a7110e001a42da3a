// CLUAConsole: the commands that reach the world screen, the message queue, visual effects and
// dialogs (MoveToArea, CreateEngine, StartStore, ExploreArea, SetWeather, AddSpell,
// CreateVEFVidCell, DisplayAllBAMFiles, TestAllDialog, PlayMovie).
//
// Every command may run before a game exists (from "luaAuto.cfg") or after the game's threads
// have ended (from "luaAutoS.cfg"): without a visible area there is no view centre and no picked
// object, and the commands that need a place in an area do nothing.
#include "CLUAConsole.h"

#include "CAIObjectType.h"
#include "CDimm.h"
#include "CGameArea.h"
#include "CGameDialog.h"
#include "CGameEffect.h"
#include "CGameObjectArray.h"
#include "CKeyTable.h"
#include "CKeyTableEntry.h"
#include "CMessageAddEffect.h"
#include "CMessageExploreArea.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CResRef.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CVisualEffect.h"
#include "TsLog.h"
#include "afx/CPtrList.h"
#include "lua/CPlLua.h"
#include "win32/Kernel.h"

namespace {
// Resource type codes the commands look up.
constexpr WORD RESTYPE_BAM = 1000;
constexpr WORD RESTYPE_SPL = 1006;
constexpr WORD RESTYPE_ARE = 1010;
constexpr WORD RESTYPE_DLG = 1011;
constexpr WORD RESTYPE_STO = 1014;
// The learn-spell effect.
constexpr WORD EFFECT_LEARN_SPELL = 147;
// The pause after each dialog of TestAllDialog, so that the main thread can draw a frame.
constexpr DWORD DIALOG_FRAME_SLEEP = 25;

COmnGame* Game()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

CScreenWorld* World()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetScreenWorld() : NULL;
}

CGameArea* VisibleArea()
{
    COmnGame* pGame = Game();
    return pGame != NULL ? pGame->GetVisibleArea() : NULL;
}

// The object under the pointer in the visible area; INVALID_INDEX without one or without a
// visible area.
LONG PickedObject()
{
    CGameArea* pArea = VisibleArea();
    return pArea != NULL ? pArea->m_iPicked.load() : CGameObjectArray::INVALID_INDEX;
}

// The visible area's view position plus half its viewport.
CPoint ViewCentre(CGameArea* pArea)
{
    INT x = 0;
    INT y = 0;
    pArea->m_cOmnara.GetViewPosition(x, y);
    const CRect& r = pArea->m_cOmnara.rViewPort;
    return CPoint(x + (r.right - r.left) / 2, y + (r.bottom - r.top) / 2);
}

BOOL ResourceExists(const char* szName, WORD nType)
{
    return g_pTessel->cDimm.GetKeyTable()->FindKey(CResRef(szName), nType, TRUE) != NULL;
}

CString EntryName(const CKeyTableEntry* pEntry)
{
    return CString(pEntry->m_resRef.GetTerminated().c_str());
}

// Takes the object for writing, retrying while it is shared or denied; NULL (nothing taken) for
// any other answer.
CGameObject* TakeForWriting(CGameObjectArray& objects, LONG id)
{
    CGameObject* pObject = NULL;
    BYTE result;
    do {
        result = objects.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
    } while (result == CGameObjectArray::SHARED || result == CGameObjectArray::DENIED);
    return result == CGameObjectArray::SUCCESS ? pObject : NULL;
}

void GiveBack(CGameObjectArray& objects, LONG id)
{
    objects.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
}
}

void CLUAConsole::MoveToArea(const char* szArea)
{
    if (!ResourceExists(szArea, RESTYPE_ARE)) {
        ShowMissingResource(szArea);
        return;
    }
    if (CScreenWorld* pWorld = World()) {
        pWorld->MoveToArea(CString(szArea));
    }
}

void CLUAConsole::CreateEngine(int nEngine)
{
    if (CScreenWorld* pWorld = World()) {
        pWorld->CreateEngine(nEngine);
    }
}

void CLUAConsole::StartStore(const char* szStore)
{
    if (!ResourceExists(szStore, RESTYPE_STO)) {
        ShowMissingResource(szStore);
        return;
    }
    if (CScreenWorld* pWorld = World()) {
        pWorld->StartStore(CAIObjectType(), CAIObjectType(), CResRef(szStore), TRUE, TRUE, TRUE);
    }
}

void CLUAConsole::ExploreArea()
{
    if (g_pTavrelTessel == NULL) {
        return;
    }
    CGameArea* pArea = VisibleArea();
    const CString sArea = pArea != NULL ? CString(pArea->m_resRef.GetTerminated().c_str()) : CString();
    g_pTavrelTessel->m_cMessageHandler.AddMessage(
        new CMessageExploreArea(sArea, CGameObjectArray::INVALID_INDEX, CGameObjectArray::INVALID_INDEX),
        FALSE);
}

void CLUAConsole::SetWeather(char nType)
{
    COmnGame* pGame = Game();
    CScreenWorld* pWorld = World();
    if (pGame == NULL || pWorld == NULL || pGame->m_pGameAreaMaster == NULL) {
        return;
    }
    pWorld->m_weather.SetWeather(
        pGame->m_pGameAreaMaster, pGame->GetWorldTimer().m_gameTime.load(), static_cast<BYTE>(nType));
}

void CLUAConsole::AddSpell(const char* szSpell)
{
    if (!ResourceExists(szSpell, RESTYPE_SPL)) {
        ShowMissingResource(szSpell);
        return;
    }
    if (g_pTavrelTessel == NULL) {
        return;
    }
    // Without a picked object the effect is addressed to INVALID_INDEX, which names no object.
    const LONG nPicked = PickedObject();
    ITEM_EFFECT itemEffect;
    CGameEffect::ClearItemEffect(&itemEffect, EFFECT_LEARN_SPELL);
    itemEffect.timing = 1;
    CGameEffect* pEffect = CGameEffect::CreateEffect(&itemEffect, CPoint(0, 0), nPicked, CPoint(-1, -1), -1);
    if (pEffect == NULL) {
        return;
    }
    pEffect->m_resource = CResRef(szSpell);
    g_pTavrelTessel->m_cMessageHandler.AddMessage(new CMessageAddEffect(nPicked, nPicked, pEffect, 0), FALSE);
}

void CLUAConsole::CreateVEFVidCell(const char* szEffect)
{
    COmnGame* pGame = Game();
    CGameArea* pArea = VisibleArea();
    if (pArea == NULL) {
        return;
    }
    const LONG id = CVisualEffect::CreateVisualEffect(CString(szEffect), pArea, ViewCentre(pArea),
        CGameObjectArray::INVALID_INDEX, CPoint(-1, -1), 0, FALSE, -1);
    if (id == CGameObjectArray::INVALID_INDEX) {
        return;
    }
    const LONG nPicked = pArea->m_iPicked.load();
    CGameObjectArray& objects = pGame->GetObjectArray();
    if (CGameObject* pObject = TakeForWriting(objects, id)) {
        // The effect travels to the picked object and stays with it.
        CVisualEffect* pVisualEffect = static_cast<CVisualEffect*>(pObject);
        pVisualEffect->m_targetId = nPicked;
        pVisualEffect->m_bFollow = 1;
        pVisualEffect->m_nSpeed = 6;
        GiveBack(objects, id);
    }
}

void CLUAConsole::DisplayAllBAMFiles()
{
    COmnGame* pGame = Game();
    CGameArea* pArea = VisibleArea();
    if (pArea == NULL) {
        return;
    }
    CPtrList* pList = g_pTessel->cDimm.GetKeyTable()->GetEntriesOfType(RESTYPE_BAM);
    if (pList == NULL) {
        return;
    }
    const CPoint ptCentre = ViewCentre(pArea);
    CGameObjectArray& objects = pGame->GetObjectArray();
    BOOL bListTaken = FALSE;
    // The first entry that makes an effect gets the whole list to show in turn.
    POSITION pos = pList->GetHeadPosition();
    while (pos != NULL) {
        const CKeyTableEntry* pEntry = static_cast<const CKeyTableEntry*>(pList->GetNext(pos));
        const LONG id = CVisualEffect::CreateVisualEffect(EntryName(pEntry), pArea, ptCentre,
            CGameObjectArray::INVALID_INDEX, CPoint(-1, -1), 0, FALSE, -1);
        if (id == CGameObjectArray::INVALID_INDEX) {
            continue;
        }
        if (CGameObject* pObject = TakeForWriting(objects, id)) {
            CVisualEffect* pVisualEffect = static_cast<CVisualEffect*>(pObject);
            pVisualEffect->m_dwFlags |= CVisualEffect::FLAG_BAM_LIST;
            delete pVisualEffect->m_pBAMList;
            pVisualEffect->m_pBAMList = pList;
            bListTaken = TRUE;
            GiveBack(objects, id);
        }
        break;
    }
    if (!bListTaken) {
        delete pList;
    }
}

void CLUAConsole::TestAllDialog()
{
    CGameDialog dialog;
    dialog.Reset();
    const LONG nPicked = PickedObject();
    CScreenWorld* pWorld = World();
    if (nPicked == CGameObjectArray::INVALID_INDEX || pWorld == NULL) {
        dialog.Reset();
        return;
    }
    CPtrList* pList = g_pTessel->cDimm.GetKeyTable()->GetEntriesOfType(RESTYPE_DLG);
    if (pList != NULL) {
        POSITION pos = pList->GetHeadPosition();
        while (pos != NULL) {
            // A quitting program stops the walk between two dialogs.
            if (CPlLua::IsInterruptRequested()) {
                break;
            }
            const CKeyTableEntry* pEntry = static_cast<const CKeyTableEntry*>(pList->GetNext(pos));
            const CString sName = EntryName(pEntry);
            pWorld->DisplayText(CString(), sName, -1, FALSE);
            if (g_bLoggingOn) {
                g_logLine.Format("%s\n", static_cast<const char*>(sName));
                LogWrite(&g_logFile, &g_logLine);
            }
            dialog.LoadDialog(pEntry->m_resRef, nPicked, nPicked, 0);
            // The walk holds the game-loop thread: the main thread draws a frame meanwhile.
            g_pTavrelTessel->RequestFrame();
            Sleep(DIALOG_FRAME_SLEEP);
        }
        delete pList;
    }
    dialog.Reset();
}

void CLUAConsole::PlayMovie(const char* szMovie)
{
    if (CScreenWorld* pWorld = World()) {
        pWorld->PlayMovie(CResRef(szMovie), 0, TRUE);
    }
}
