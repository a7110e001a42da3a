// The inventory's colour choice: the main panel's two swatches and the colour grid's buttons (see
// CScreenInventoryControls.h).
//
// Threads: the clicks run on the game-loop thread and change the screen's colour members under
// the UI manager's render lock; the renders run on the main thread and read the shown character
// with shared access (THREAD_SYNCH).
#include "CScreenInventory.h"
#include "CScreenInventoryControls.h"

#include "CGameSprite.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CVidPalette.h"
#include "ColorSwatch.h"
#include "CreateUIControl.h"
#include "ScreenStoreSupport.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

using ScreenStoreSupport::CObjectAccess;

namespace {

constexpr DWORD CONTROL_SWATCH_RANGE_2 = 62;
constexpr DWORD CONTROL_SWATCH_RANGE_1 = 63;
// GetColorRange returns this for an id that is not a swatch. Test for it before using the result,
// because the range otherwise goes straight into m_colors as an index.
constexpr BYTE NO_RANGE = 0xFF;

// Gives NULL while the engine object is missing or has no inventory screen, so callers in this
// file test the result before touching a member.
CScreenInventory* Inventory()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineInventory : NULL;
}

// The caller owns the result: each button makes its own palette in its constructor and deletes it
// in its destructor.
CVidPalette* MakeRangePalette()
{
    CVidPalette* pPalette = new CVidPalette(CVidPalette::TYPE_RANGE);
    TESSEL_ASSERT(pPalette != NULL);
    return pPalette;
}

} // namespace

// ---- the main panel's swatches ----

CUIControlButtonInventoryColor::CUIControlButtonInventoryColor(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
    , m_pDecal(ColorSwatch::MakeDecal(this))
    , m_pPalette(MakeRangePalette())
{
    // Ids handled here must agree with GetColorRange, which decides what the same button edits and
    // shows.
    switch (m_nID) {
    case CONTROL_SWATCH_RANGE_2:
        SetToolTipStrRef(12007);
        break;
    case CONTROL_SWATCH_RANGE_1:
        SetToolTipStrRef(12008);
        break;
    default:
        TESSEL_ASSERT(FALSE);
        break;
    }
}

CUIControlButtonInventoryColor::~CUIControlButtonInventoryColor()
{
    delete m_pDecal;
    delete m_pPalette;
}

// The ids run against the ranges: control 62 gives range 2 and control 63 gives range 1. The
// result indexes the character's m_colors and is also stored as the screen's m_nColorIndex.
BYTE CUIControlButtonInventoryColor::GetColorRange(DWORD nId)
{
    switch (nId) {
    case CONTROL_SWATCH_RANGE_2:
        return 2;
    case CONTROL_SWATCH_RANGE_1:
        return 1;
    default:
        return NO_RANGE;
    }
}

void CUIControlButtonInventoryColor::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenInventory* pInventory = Inventory();
    const BYTE nRange = GetColorRange(m_nID);
    if (nRange == NO_RANGE) {
        TESSEL_ASSERT(FALSE);
        return;
    }
    if (pInventory == NULL) {
        return;
    }
    // One hold of the render lock covers both the range and the popup, so a render that takes this
    // lock cannot find the colour panel open with the previous range still set.
    CSingleLock lock(&pInventory->m_cUIManager.m_csRender, TRUE);
    pInventory->m_nColorIndex = nRange;
    pInventory->SummonPopup(CScreenInventory::PANEL_COLOR);
}

BOOL CUIControlButtonInventoryColor::Render(BOOL bForce)
{
    // Without bForce, a button with no repaint pending draws nothing and reports FALSE.
    if (!IsVisible() || (m_nRenderCount <= 0 && !bForce)) {
        return FALSE;
    }
    if (!CUIControlButton::Render(bForce)) {
        return FALSE;
    }
    // The swatch uses decal frames 0 and 1, the grid's buttons frames 2 and 3; the higher of each
    // pair is the pressed look.
    m_pDecal->SetFrame(m_bPressed ? 1 : 0);
    CScreenInventory* pInventory = Inventory();
    const BYTE nRange = GetColorRange(m_nID);
    if (pInventory == NULL || nRange == NO_RANGE) {
        // TRUE although no colour was drawn, because the base class has already painted the
        // button.
        return TRUE;
    }
    BYTE nColor = 0;
    {
        // Shared access lasts only for this block. The colour is copied out to nColor so the
        // character is no longer held while the swatch is drawn.
        CObjectAccess access(pInventory->GetShownCharacterId(), CGameObjectArray::THREAD_SYNCH, FALSE);
        CGameSprite* pSprite = access.Sprite();
        if (pSprite == NULL) {
            // Only the button's frame shows.
            return TRUE;
        }
        nColor = pSprite->m_baseStats.m_colors[nRange];
    }
    return ColorSwatch::Draw(this, m_pDecal, m_pPalette, nColor);
}

// ---- the colour grid ----

CUIControlButtonInventoryColorChoice::CUIControlButtonInventoryColorChoice(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton3State(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
    , m_pDecal(ColorSwatch::MakeDecal(this))
    , m_pPalette(MakeRangePalette())
{
    TESSEL_ASSERT(m_nID <= CRESUI_CONTROLBUTTONID_INVENTORYCOLOR_LASTCOLOR);
}

CUIControlButtonInventoryColorChoice::~CUIControlButtonInventoryColorChoice()
{
    delete m_pDecal;
    delete m_pPalette;
}

// Turns a grid button's id into a colour number in two runs. Ids 0 to 30 give 36 to 66, so id 4 is
// colour 40; from id 31 on the colours restart at 21, so id 35 is colour 25. Rendering and
// clicking both go through this mapping, which keeps the colour shown and the colour chosen the
// same.
BYTE CUIControlButtonInventoryColorChoice::GetColor(DWORD nId)
{
    if (nId <= 30) {
        return static_cast<BYTE>(nId + 36);
    }
    if (nId <= CRESUI_CONTROLBUTTONID_INVENTORYCOLOR_LASTCOLOR) {
        return static_cast<BYTE>(nId - 10);
    }
    TESSEL_ASSERT(FALSE);
    return 0;
}

BYTE CUIControlButtonInventoryColorChoice::GetColor() const
{
    return GetColor(m_nID);
}

void CUIControlButtonInventoryColorChoice::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenInventory* pInventory = Inventory();
    if (pInventory == NULL) {
        return;
    }
    {
        // The choice has to be stored before OnDoneButtonClick runs. The lock covers only the
        // store and is released at the end of this block.
        CSingleLock lock(&pInventory->m_cUIManager.m_csRender, TRUE);
        pInventory->m_nColorChoice = GetColor();
    }
    pInventory->OnDoneButtonClick();
}

BOOL CUIControlButtonInventoryColorChoice::Render(BOOL bForce)
{
    if (!IsVisible() || (m_nRenderCount <= 0 && !bForce)) {
        return FALSE;
    }
    if (!CUIControlButton3State::Render(bForce)) {
        return FALSE;
    }
    // Unlike the main panel's swatch, the colour comes from the button's own id, so no character
    // access is needed here.
    m_pDecal->SetFrame(m_bPressed ? 3 : 2);
    return ColorSwatch::Draw(this, m_pDecal, m_pPalette, GetColor());
}

// ---- the factory's creators ----

void RegisterInventoryColorUIControls()
{
    RegisterUIControlCreator(
        "CUIControlButtonInventoryColor", &CreateUIControlFromRecord<CUIControlButtonInventoryColor>);
    RegisterUIControlCreator("CUIControlButtonInventoryColorChoice",
        &CreateUIControlFromRecord<CUIControlButtonInventoryColorChoice>);
}
