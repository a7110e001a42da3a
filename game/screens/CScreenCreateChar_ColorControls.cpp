// The character generation screen's colour buttons (panel 13's part buttons, panel 14's colour
// choices) and its paper doll (panel 13 control 1); see CScreenCreateCharControls.h.
//
// Threads: the clicks run on the game-loop thread under the UI manager's render lock, which also
// covers the screen's m_nColorBeingEdited (written by a part click, read by the choice buttons'
// renders); the renders run on the main thread and read the creature with shared access
// (THREAD_SYNCH). The game object's paper-doll cache is read and written only by the renders.
#include "CScreenCreateCharControls.h"

#include "CAnimationBase.h"
#include "CCreatureFileHeader.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CScreenCreateChar.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidBitmap.h"
#include "CVidCell.h"
#include "CVidPalette.h"
#include "ColorSwatch.h"
#include "CreateUIControl.h"
#include "PaperDollBitmaps.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

namespace {

constexpr int DOLL_WIDTH = 128;
constexpr int DOLL_HEIGHT = 160;
// The cell path draws the doll's lower half this far below its upper half.
constexpr int DOLL_LOWER_OFFSET = 80;
constexpr DWORD DOLL_BITMAP_FLAGS = 5;
constexpr DWORD DOLL_CELL_FLAGS = 4;
constexpr BYTE DOLL_PART_BODY = 0;
// Export is given this name and the CVidBitmap in Render opens the same name. If one of them
// changed alone, the doll would be exported under one name and looked up under another.
const char* const DOLL_BITMAP = "PpDollBo";

CScreenCreateChar* CreateCharScreen()
{
    // The result is null both before the engine object exists and while it has no character
    // generation screen. The assertion only reports this; the null still goes back to the caller,
    // so the callers here test for it before they take a lock or touch the creature.
    CScreenCreateChar* pCreateChar
        = g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pEngineCreateChar : nullptr;
    if (pCreateChar == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "pCreateChar != NULL", nullptr);
    }
    return pCreateChar;
}

COmnGame* Game()
{
    // Unlike CreateCharScreen this reports nothing when the engine object is missing. LoadPart
    // does the assertion and the test for its callers.
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// Makes the range palette of a swatch at its first render.
void EnsurePalette(CVidPalette*& pPalette)
{
    // The parameter is a reference to the control's own pointer, so the palette made here is kept
    // for later renders and freed by the control's destructor. A second call finds the pointer set
    // and does nothing.
    if (pPalette == nullptr) {
        pPalette = new CVidPalette(CVidPalette::TYPE_RANGE);
        TESSEL_ASSERT(pPalette != NULL);
    }
}

// The colour tables of the choice buttons: the skin and hair slots' lists by button id.
const BYTE SKIN_COLORS[] = { 83, 107, 8, 114, 9, 10, 85, 84, 12, 16, 15, 17, 108, 106, 113, 14, 13, 105 };
// Both tables hold single bytes, so sizeof gives the number of entries: 18 skin colours for ids 0
// to 17 and 12 hair colours for ids 0 to 11. GetSlotColor uses this as its bound, so an added
// entry needs no other change there.
const BYTE HAIR_COLORS[] = { 79, 6, 0, 2, 1, 4, 111, 80, 3, 81, 7, 82 };

} // namespace

// ---- panel 13: the part buttons -------------------------------------------------------------------

CUIControlButtonCharGenColorPart::CUIControlButtonCharGenColorPart(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
    , m_pDecal(nullptr)
    , m_pPalette(nullptr)
{
    m_pDecal = ColorSwatch::MakeDecal(this);
    if (GetColorSlot(m_nID) != 0xFF) {
        SetToolTipStrRef(static_cast<STRREF>(-1));
    } else {
        TESSEL_ASSERT(FALSE);
    }
}

CUIControlButtonCharGenColorPart::~CUIControlButtonCharGenColorPart()
{
    // The control owns both objects. The palette is still null if the button was never rendered,
    // which delete accepts.
    delete m_pDecal;
    delete m_pPalette;
}

// Maps a button id on panel 13 to an index into the creature's m_colors: button 2 edits slot 6,
// button 3 slot 3, button 4 slot 2 and button 5 slot 1. Any other id gives 0xFF, which is a marker
// and not an index, so callers must test for it before they use the result. GetSlotColor must have
// a case for each slot returned here.
BYTE CUIControlButtonCharGenColorPart::GetColorSlot(DWORD nId)
{
    switch (nId) {
    case 2:
        return 6;
    case 3:
        return 3;
    case 4:
        return 2;
    case 5:
        return 1;
    default:
        return 0xFF;
    }
}

void CUIControlButtonCharGenColorPart::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenCreateChar* pCreateChar = CreateCharScreen();
    const BYTE nSlot = GetColorSlot(m_nID);
    if (pCreateChar == nullptr || nSlot == 0xFF) {
        return;
    }
    // The slot is written under the render lock: the choice buttons' renders read it.
    CSingleLock lock(&pCreateChar->GetRenderLock(), TRUE);
    // This comes before SummonPopup because the choice buttons on the popup work out their colours
    // from this slot. It stays set even if the creature cannot be reached and no popup opens.
    pCreateChar->m_nColorBeingEdited = nSlot;
    const LONG nId = pCreateChar->GetSpriteId();
    CGameSprite* pSprite = CScreenCreateChar::GetCharacterAccess(nId, FALSE, CGameObjectArray::THREAD_ASYNCH);
    if (pSprite == nullptr) {
        return;
    }
    pCreateChar->SummonPopup(CScreenCreateChar::PANEL_COLOR_PICKER, pSprite);
    // The arguments must match those of GetCharacterAccess above. The release is skipped on the
    // null path, where no access was obtained.
    CScreenCreateChar::ReleaseCharacterAccess(nId, FALSE, CGameObjectArray::THREAD_ASYNCH);
}

BOOL CUIControlButtonCharGenColorPart::Render(BOOL bForce)
{
    // Tested ahead of the base class's Render so that a hidden button, or one with no redraw
    // pending, does not create its palette.
    if (!IsVisible() || (m_nRenderCount <= 0 && !bForce)) {
        return FALSE;
    }
    EnsurePalette(m_pPalette);
    if (!CUIControlButton::Render(bForce)) {
        return FALSE;
    }
    // Part buttons use decal frames 0 and 1 for released and pressed, while the choice buttons use
    // frames 2 and 3 of theirs.
    m_pDecal->SetFrame(m_bPressed ? 1 : 0);
    CScreenCreateChar* pCreateChar = CreateCharScreen();
    const BYTE nSlot = GetColorSlot(m_nID);
    if (pCreateChar == nullptr || nSlot == 0xFF) {
        // The button itself has been drawn by now, so TRUE is returned although the swatch is left
        // out. The same holds when the creature cannot be reached.
        return TRUE;
    }
    const LONG nId = pCreateChar->GetSpriteId();
    CGameSprite* pSprite = CScreenCreateChar::GetCharacterAccess(nId, FALSE, CGameObjectArray::THREAD_SYNCH);
    if (pSprite == nullptr) {
        return TRUE;
    }
    // The colour byte is copied out so that the creature can be released before the drawing
    // starts.
    const BYTE nColor = pSprite->m_baseStats.m_colors[nSlot];
    CScreenCreateChar::ReleaseCharacterAccess(nId, FALSE, CGameObjectArray::THREAD_SYNCH);
    return ColorSwatch::Draw(this, m_pDecal, m_pPalette, nColor);
}

// ---- panel 14: the colour choices -----------------------------------------------------------------

CUIControlButtonCharGenColorChoice::CUIControlButtonCharGenColorChoice(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton3State(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
    , m_pDecal(nullptr)
    , m_pPalette(nullptr)
{
    TESSEL_ASSERT(CRESUI_CONTROLBUTTONID_CHARGEN_COLOR_FIRSTCOLOR <= m_nID);
    TESSEL_ASSERT(m_nID <= CRESUI_CONTROLBUTTONID_CHARGEN_COLOR_LASTCOLOR);
    m_pDecal = ColorSwatch::MakeDecal(this);
}

CUIControlButtonCharGenColorChoice::~CUIControlButtonCharGenColorChoice()
{
    delete m_pDecal;
    delete m_pPalette;
}

// Turns a choice button's id into a colour number for the slot being edited. FALSE means that this
// button has no colour for the slot; nColor is then left as it was, the render draws no swatch and
// a click changes nothing.
BOOL CUIControlButtonCharGenColorChoice::GetSlotColor(BYTE nSlot, DWORD nId, BYTE& nColor)
{
    switch (nSlot) {
    case 1:
    case 2:
        if (nId > CRESUI_CONTROLBUTTONID_CHARGEN_COLOR_LASTCOLOR) {
            return FALSE;
        }
        // Slots 1 and 2 share a computed range made of two runs. Ids 0 to 30 give colours 36 to
        // 66, and from id 31 the numbers restart at 21, so id 32 gives 22.
        nColor = static_cast<BYTE>(nId <= 30 ? nId + 36 : nId - 10);
        return TRUE;
    case 3:
        if (nId >= sizeof(SKIN_COLORS)) {
            return FALSE;
        }
        nColor = SKIN_COLORS[nId];
        return TRUE;
    case 6:
        // The hair list is shorter than the row of buttons it is shown on. With slot 6, id 11
        // gives colour 82, while id 12 is refused and its button stays without a swatch.
        if (nId >= sizeof(HAIR_COLORS)) {
            return FALSE;
        }
        nColor = HAIR_COLORS[nId];
        return TRUE;
    default:
        // Only the part buttons set the slot, and none of them sets another.
        TESSEL_ASSERT(FALSE);
        return FALSE;
    }
}

// Reads m_nColorBeingEdited afresh on each call, so the same button shows another colour once a
// different part is being edited. The caller is expected to hold the render lock, as
// OnLButtonClick does.
BOOL CUIControlButtonCharGenColorChoice::GetColor(BYTE& nColor)
{
    CScreenCreateChar* pCreateChar = CreateCharScreen();
    return pCreateChar != nullptr && GetSlotColor(pCreateChar->m_nColorBeingEdited, m_nID, nColor);
}

void CUIControlButtonCharGenColorChoice::OnLButtonClick(int x, int y)
{
    CUIControlButton3State::OnLButtonClick(x, y);
    CScreenCreateChar* pCreateChar = CreateCharScreen();
    if (pCreateChar == nullptr) {
        return;
    }
    // The render lock is taken first and the creature second, the same order as in the part
    // button's click. The creature is released explicitly below, and the lock goes when the method
    // returns.
    CSingleLock lock(&pCreateChar->GetRenderLock(), TRUE);
    const LONG nId = pCreateChar->GetSpriteId();
    // TRUE asks for exclusive access because the creature's colours are changed here; the part
    // button passes FALSE since it only opens the popup.
    CGameSprite* pSprite = CScreenCreateChar::GetCharacterAccess(nId, TRUE, CGameObjectArray::THREAD_ASYNCH);
    if (pSprite == nullptr) {
        return;
    }
    BYTE nColor = 0;
    const BYTE nSlot = pCreateChar->m_nColorBeingEdited;
    // GetColor fails for a button without a colour in this slot, and the second test keeps the
    // index inside m_colors. If either fails, the creature stays unchanged and the popup stays
    // open.
    if (GetColor(nColor) && nSlot < CCreatureFileHeader::COLOR_COUNT) {
        pSprite->m_baseStats.m_colors[nSlot] = nColor;
        CAnimationBase* pAnimation = pSprite->GetAnimation();
        TESSEL_ASSERT(pAnimation != NULL);
        if (pAnimation != nullptr) {
            // The colour is kept in two places. The part buttons render from m_colors, whereas
            // LoadPart takes the doll's palette from the animation, so both have to be updated
            // together.
            pAnimation->SetColorRange(nSlot, nColor);
        }
        pCreateChar->DismissPopup(pSprite);
    }
    CScreenCreateChar::ReleaseCharacterAccess(nId, TRUE, CGameObjectArray::THREAD_ASYNCH);
}

BOOL CUIControlButtonCharGenColorChoice::Render(BOOL bForce)
{
    if (!IsVisible() || (m_nRenderCount <= 0 && !bForce)) {
        return FALSE;
    }
    EnsurePalette(m_pPalette);
    if (!CUIControlButton3State::Render(bForce)) {
        return FALSE;
    }
    m_pDecal->SetFrame(m_bPressed ? 3 : 2);
    BYTE nColor = 0;
    if (!GetColor(nColor)) {
        // With no colour for this id the plain button remains on screen, which still counts as
        // rendered.
        return TRUE;
    }
    return ColorSwatch::Draw(this, m_pDecal, m_pPalette, nColor);
}

// ---- panel 13: the paper doll ---------------------------------------------------------------------

CUIControlButtonCharGenPaperDoll::CUIControlButtonCharGenPaperDoll(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
}

CUIControlButtonCharGenPaperDoll::~CUIControlButtonCharGenPaperDoll() = default;

// Fills the cell with the resource and palette of one part of the creature's animation and hands
// the part's name back in sName. FALSE means there is nothing to draw: no game, screen, creature
// or animation, an empty part name or no palette. On TRUE the game object is known to exist, and
// Render relies on that.
BOOL CUIControlButtonCharGenPaperDoll::LoadPart(CVidCell& cell, CString& sName, BYTE nPart)
{
    COmnGame* pGame = Game();
    CScreenCreateChar* pCreateChar = CreateCharScreen();
    TESSEL_ASSERT(pGame != NULL && pCreateChar != NULL);
    if (pGame == nullptr || pCreateChar == nullptr) {
        return FALSE;
    }
    const LONG nId = pCreateChar->GetSpriteId();
    CGameSprite* pSprite = CScreenCreateChar::GetCharacterAccess(nId, FALSE, CGameObjectArray::THREAD_SYNCH);
    if (pSprite == nullptr) {
        return FALSE;
    }
    CAnimationBase* pAnimation = pSprite->GetAnimation();
    TESSEL_ASSERT(pAnimation != NULL);
    CVidPalette* pPalette = nullptr;
    if (pAnimation != nullptr) {
        sName = pAnimation->GetPartResRef(nPart);
        pPalette = pAnimation->GetPartPalette(nPart);
    }
    CScreenCreateChar::ReleaseCharacterAccess(nId, FALSE, CGameObjectArray::THREAD_SYNCH);
    if (sName.IsEmpty() || pPalette == nullptr) {
        return FALSE;
    }
    // The inventory picture's name is the part name with INV added. sName itself stays without the
    // suffix, and Render passes it in that form to the paper-doll cache.
    const CResRef cResInventory(sName + "INV");
    cell.SetResRef(cResInventory, IsDoubleSize());
    cell.SetPalette(*pPalette);
    return TRUE;
}

BOOL CUIControlButtonCharGenPaperDoll::Render(BOOL bForce)
{
    if (!BeginRender(bForce)) {
        return FALSE;
    }
    CVidCell cell;
    CString sName;
    if (!LoadPart(cell, sName, DOLL_PART_BODY)) {
        return FALSE;
    }
    COmnGame* pGame = Game();
    const CVidPalette& palette = cell.m_cPalette;
    const INT nBody = COmnGame::PAPER_DOLL_BODY;
    // The export runs only if the cached bitmap does not match the current part name and palette,
    // so an unchanged doll is not exported again at each render. If the export fails too, bBitmap
    // is FALSE and the doll is drawn straight from the cell.
    const BOOL bBitmap = PaperDollBitmaps::IsCurrent(*pGame, nBody, sName, palette)
        || PaperDollBitmaps::Export(*pGame, nBody, sName, palette, DOLL_BITMAP, TRUE);

    CVidMode* pVidMode = g_pTessel->GetCurrentVideoMode();
    TESSEL_ASSERT(pVidMode != NULL && m_pPanel != NULL);
    const BOOL bDouble = IsDoubleSize();
    const RECT rScreen = GetScreenRect();
    // The doll's rectangle starts at the control's top left corner and has its own size, not the
    // control's: 128 by 160, or 256 by 320 when double size is on.
    const RECT rDoll = { rScreen.left, rScreen.top, rScreen.left + (bDouble ? 2 * DOLL_WIDTH : DOLL_WIDTH),
        rScreen.top + (bDouble ? 2 * DOLL_HEIGHT : DOLL_HEIGHT) };
    RECT rClip;
    // An empty intersection means that no part of the doll lies in the clip rectangle. That is a
    // finished render and not a failure, hence TRUE.
    if (!IntersectRect(&rClip, &rDoll, &m_rClip)) {
        return TRUE;
    }
    if (bBitmap) {
        CVidBitmap bitmap(CResRef(DOLL_BITMAP), bDouble);
        bitmap.Render(0, rDoll.left, rDoll.top, CRect(rClip), DOLL_BITMAP_FLAGS, FALSE);
    } else {
        cell.SetSequence(0);
        cell.SetFrame(0);
        cell.Render(0, rDoll.left, rDoll.top, rClip, nullptr, 0, DOLL_CELL_FLAGS, -1);
        // The doll is split over two frames of sequence 0: frame 0 is the upper half and frame 2
        // the lower. The lower one starts 80 pixels down, or 160 at double size, which is half the
        // doll's height in both cases.
        cell.SetFrame(2);
        const int nLower = bDouble ? 2 * DOLL_LOWER_OFFSET : DOLL_LOWER_OFFSET;
        cell.Render(0, rDoll.left, rDoll.top + nLower, rClip, nullptr, 0, DOLL_CELL_FLAGS, -1);
    }
    return TRUE;
}

// ---- the factory's creators ----------------------------------------------------------------------------

void RegisterCreateCharColorUIControls()
{
    // In each call the string and the template argument name the same class. The compiler cannot
    // check that they agree, so a mismatch would register the creator of one control under the
    // name of another.
    RegisterUIControlCreator(
        "CUIControlButtonCharGenColorPart", &CreateUIControlFromRecord<CUIControlButtonCharGenColorPart>);
    RegisterUIControlCreator(
        "CUIControlButtonCharGenColorChoice", &CreateUIControlFromRecord<CUIControlButtonCharGenColorChoice>);
    RegisterUIControlCreator(
        "CUIControlButtonCharGenPaperDoll", &CreateUIControlFromRecord<CUIControlButtonCharGenPaperDoll>);
}
