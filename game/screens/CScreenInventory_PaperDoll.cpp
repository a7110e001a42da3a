// The inventory's paper doll (see CScreenInventoryControls.h).
//
// Threads: the press runs on the game-loop thread; the render runs on the main thread and holds
// shared access to the shown character (THREAD_SYNCH) for the whole drawing, so the game loop
// cannot change the character's animation or colours meanwhile. The game object's paper-doll
// cache is read and written only by the paper-doll renders.
#include "CScreenInventory.h"
#include "CScreenInventoryControls.h"

#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CUIPanel.h"
#include "CVidBitmap.h"
#include "CVidPalette.h"
#include "CreateUIControl.h"
#include "PaperDollBitmaps.h"
#include "ScreenStoreSupport.h"
#include "TsAssert.h"

using ScreenStoreSupport::CObjectAccess;

namespace {

constexpr int DOLL_WIDTH = 128;
constexpr int DOLL_HEIGHT = 160;
// The pictures are stored as an upper and a lower half; the lower one is drawn this far down.
constexpr int DOLL_LOWER_OFFSET = 80;
constexpr DWORD DOLL_BITMAP_FLAGS = 5;
constexpr DWORD DOLL_CELL_FLAGS = 4;
// The drawing order of the parts, as indexes of the load order (body, weapon, helmet, shield).
constexpr INT DRAW_ORDER[CUIControlButtonInventoryPaperDoll::PARTS] = { 1, 0, 3, 2 };

CScreenInventory* Inventory()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineInventory : NULL;
}

COmnGame* Game()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

} // namespace

CUIControlButtonInventoryPaperDoll::CUIControlButtonInventoryPaperDoll(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
}

CUIControlButtonInventoryPaperDoll::~CUIControlButtonInventoryPaperDoll() = default;

void CUIControlButtonInventoryPaperDoll::OnMouseMove(int /*x*/, int /*y*/) { }

BOOL CUIControlButtonInventoryPaperDoll::OnLButtonDown(int /*x*/, int /*y*/)
{
    if (!m_bActive || (m_nMouseButtons & MOUSE_LBUTTON) == 0) {
        return FALSE;
    }
    // No capture and no pressed frame: the item on the cursor goes where its type belongs.
    if (CScreenInventory* pInventory = Inventory()) {
        pInventory->AutoEquip();
    }
    return TRUE;
}

BOOL CUIControlButtonInventoryPaperDoll::LoadPart(CVidCell& cell, CString& sName, BYTE nPart)
{
    COmnGame* pGame = Game();
    CScreenInventory* pInventory = Inventory();
    TESSEL_ASSERT(pGame != NULL && pInventory != NULL);
    if (pGame == NULL || pInventory == NULL) {
        return FALSE;
    }
    const SHORT nPortrait = static_cast<SHORT>(pInventory->m_nSelectedCharacter);
    CResRef resRef;
    pGame->GetAnimationPartResRef(nPortrait, resRef, nPart, CGameObjectArray::THREAD_SYNCH);
    CVidPalette* pPalette = pGame->GetAnimationPartPalette(nPortrait, nPart, CGameObjectArray::THREAD_SYNCH);
    if (resRef.IsEmpty()) {
        return FALSE;
    }
    // The picture name keeps the part's own name: the PLT and the cache go by it; the cell shows
    // its "INV" picture.
    sName = resRef.GetResRefStr();
    cell.SetResRef(CResRef(sName + "INV"), IsDoubleSize());
    if (pPalette != NULL) {
        cell.SetPalette(*pPalette);
    }
    return TRUE;
}

BOOL CUIControlButtonInventoryPaperDoll::Render(BOOL bForce)
{
    if (!BeginRender(bForce)) {
        return FALSE;
    }
    COmnGame* pGame = Game();
    CScreenInventory* pInventory = Inventory();
    TESSEL_ASSERT(pGame != NULL && pInventory != NULL);
    if (pGame == NULL || pInventory == NULL) {
        return FALSE;
    }
    CObjectAccess access(pInventory->GetShownCharacterId(), CGameObjectArray::THREAD_SYNCH, FALSE);
    if (access.Sprite() == NULL) {
        return FALSE;
    }
    CVidCell aCells[PARTS];
    CString asNames[PARTS];
    BOOL abPresent[PARTS] = {};
    BOOL abBitmap[PARTS] = {};
    BOOL bAny = FALSE;
    for (INT n = 0; n < PARTS; n++) {
        abPresent[n] = LoadPart(aCells[n], asNames[n], PART_CODES[n]);
        if (!abPresent[n]) {
            continue;
        }
        bAny = TRUE;
        const CVidPalette& palette = aCells[n].m_cPalette;
        abBitmap[n] = PaperDollBitmaps::IsCurrent(*pGame, n, asNames[n], palette)
            || PaperDollBitmaps::Export(*pGame, n, asNames[n], palette, PART_BITMAPS[n], FALSE);
    }

    CVidMode* pVidMode = g_pTessel != NULL ? g_pTessel->GetCurrentVideoMode() : NULL;
    TESSEL_ASSERT(pVidMode != NULL && m_pPanel != NULL);
    const BOOL bDouble = IsDoubleSize();
    const RECT rScreen = GetScreenRect();
    const RECT rDoll = { rScreen.left, rScreen.top, rScreen.left + (bDouble ? 2 * DOLL_WIDTH : DOLL_WIDTH),
        rScreen.top + (bDouble ? 2 * DOLL_HEIGHT : DOLL_HEIGHT) };
    RECT rClip;
    if (!IntersectRect(&rClip, &rDoll, &m_rClip)) {
        return bAny;
    }
    for (INT n : DRAW_ORDER) {
        if (!abPresent[n]) {
            continue;
        }
        if (abBitmap[n]) {
            CVidBitmap bitmap(CResRef(PART_BITMAPS[n]), bDouble);
            bitmap.Render(0, rDoll.left, rDoll.top, CRect(rClip), DOLL_BITMAP_FLAGS, FALSE);
        } else {
            aCells[n].SetSequence(0);
            aCells[n].SetFrame(0);
            aCells[n].Render(0, rDoll.left, rDoll.top, rClip, NULL, 0, DOLL_CELL_FLAGS, -1);
        }
    }
    const int nLower = bDouble ? 2 * DOLL_LOWER_OFFSET : DOLL_LOWER_OFFSET;
    for (INT n : DRAW_ORDER) {
        if (abPresent[n] && !abBitmap[n]) {
            aCells[n].SetFrame(2);
            aCells[n].Render(0, rDoll.left, rDoll.top + nLower, rClip, NULL, 0, DOLL_CELL_FLAGS, -1);
        }
    }
    return bAny;
}

void RegisterInventoryPaperDollUIControls()
{
    RegisterUIControlCreator(
        "CUIControlButtonInventoryPaperDoll", &CreateUIControlFromRecord<CUIControlButtonInventoryPaperDoll>);
}
