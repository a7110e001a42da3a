// The record screen's colour controls (see CScreenCharacterControls.h): the swatches of the
// colours popup (panel 21), the colour grid (panel 22) and the popup's paper doll.
//
// Threads: the clicks run on the game-loop thread under the UI manager's render lock, which also
// covers the screen's m_nColorRange (written by a swatch click, read by the grid's renders); the
// renders run on the main thread and read the character with shared access (THREAD_SYNCH). The
// game object's paper-doll cache is read and written only by the renders.
#include "CScreenCharacterControls.h"

#include "CAnimationBase.h"
#include "CCreatureFileHeader.h"
#include "CDerivedStats.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CScreenCharacter.h"
#include "CTavrelTessel.h"
#include "CUIPanel.h"
#include "CVidCell.h"
#include "CVidPalette.h"
#include "ColorSwatch.h"
#include "PaperDollBitmaps.h"
#include "ScreenStoreSupport.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

using ScreenStoreSupport::CObjectAccess;

namespace {

constexpr DWORD CRESUI_CONTROLBUTTONID_CHARACTER_COLOR_FIRSTCOLOR = 1;
constexpr DWORD CRESUI_CONTROLBUTTONID_CHARACTER_COLOR_LASTCOLOR = 34;
// The animation part code of the body.
constexpr BYTE DOLL_PART_BODY = 0;
constexpr BYTE NO_COLOR_RANGE = 0xFF;
// A colour range no effect holds gives this derived value.
constexpr BYTE COLOR_NOT_OVERRIDDEN = 0xFF;

// The colour byte of range nRange of the character the record's popups work on, read for the
// render thread; FALSE when the character cannot be reached.
BOOL ReadCharacterColor(CScreenCharacter& screen, BYTE nRange, BYTE& nColor)
{
    CObjectAccess access(screen.GetActionCharacterId(), CGameObjectArray::THREAD_SYNCH, FALSE);
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == nullptr || nRange >= CCreatureFileHeader::COLOR_COUNT) {
        return FALSE;
    }
    nColor = pSprite->m_baseStats.m_colors[nRange];
    return TRUE;
}

} // namespace

// ---- panel 21: the swatches ----

CUIControlButtonCharacterColor::CUIControlButtonCharacterColor(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
    , m_pDecal(nullptr)
    , m_pPalette(nullptr)
{
    m_pDecal = ColorSwatch::MakeDecal(this);
    TESSEL_ASSERT(m_pDecal != NULL);
    m_pPalette = ColorSwatch::MakePalette();
    TESSEL_ASSERT(m_pPalette != NULL);
    SetToolTipStrRef(static_cast<STRREF>(-1));
}

CUIControlButtonCharacterColor::~CUIControlButtonCharacterColor()
{
    delete m_pDecal;
    delete m_pPalette;
}

BYTE CUIControlButtonCharacterColor::GetColorRange(DWORD nId)
{
    switch (nId) {
    case 3:
        return 6;
    case 4:
        return 3;
    case 5:
        return 2;
    case 6:
        return 1;
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        return NO_COLOR_RANGE;
    }
}

void CUIControlButtonCharacterColor::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenCharacter* pCharacter = GetRecordScreen();
    const BYTE nRange = GetColorRange(m_nID);
    if (pCharacter == nullptr || nRange == NO_COLOR_RANGE) {
        return;
    }
    // The range is written under the render lock: the grid's renders read it.
    CSingleLock lock(&pCharacter->GetRenderLock(), TRUE);
    pCharacter->m_nColorRange = nRange;
    CObjectAccess access(pCharacter->GetActionCharacterId(), CGameObjectArray::THREAD_ASYNCH, FALSE);
    if (CGameSprite* pSprite = access.Sprite()) {
        pCharacter->SummonPopup(CScreenCharacter::PANEL_COLOR_PICKER, pSprite);
    }
}

BOOL CUIControlButtonCharacterColor::Render(BOOL bForce)
{
    if (!IsVisible() || (m_nRenderCount <= 0 && !bForce)) {
        return FALSE;
    }
    if (!CUIControlButton::Render(bForce)) {
        return FALSE;
    }
    m_pDecal->SetFrame(m_bPressed ? 1 : 0);
    CScreenCharacter* pCharacter = GetRecordScreen();
    const BYTE nRange = GetColorRange(m_nID);
    BYTE nColor = 0;
    if (pCharacter == nullptr || nRange == NO_COLOR_RANGE
        || !ReadCharacterColor(*pCharacter, nRange, nColor)) {
        return TRUE;
    }
    return ColorSwatch::Draw(this, m_pDecal, m_pPalette, nColor);
}

// ---- panel 22: the colour grid ----

CUIControlButtonCharacterColorChoice::CUIControlButtonCharacterColorChoice(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton3State(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
    , m_pDecal(nullptr)
    , m_pPalette(nullptr)
{
    TESSEL_ASSERT(CRESUI_CONTROLBUTTONID_CHARACTER_COLOR_FIRSTCOLOR <= m_nID);
    TESSEL_ASSERT(m_nID <= CRESUI_CONTROLBUTTONID_CHARACTER_COLOR_LASTCOLOR);
    m_pDecal = ColorSwatch::MakeDecal(this);
    TESSEL_ASSERT(m_pDecal != NULL);
    m_pPalette = ColorSwatch::MakePalette();
    TESSEL_ASSERT(m_pPalette != NULL);
}

CUIControlButtonCharacterColorChoice::~CUIControlButtonCharacterColorChoice()
{
    delete m_pDecal;
    delete m_pPalette;
}

BOOL CUIControlButtonCharacterColorChoice::GetColor(BYTE& nColor)
{
    CScreenCharacter* pCharacter = GetRecordScreen();
    if (pCharacter == nullptr || m_nID < CRESUI_CONTROLBUTTONID_CHARACTER_COLOR_FIRSTCOLOR
        || m_nID > CRESUI_CONTROLBUTTONID_CHARACTER_COLOR_LASTCOLOR) {
        return FALSE;
    }
    // The generation screen's grid holds the same colours from position 0.
    return CUIControlButtonCharGenColorChoice::GetSlotColor(
        pCharacter->m_nColorRange, m_nID - CRESUI_CONTROLBUTTONID_CHARACTER_COLOR_FIRSTCOLOR, nColor);
}

void CUIControlButtonCharacterColorChoice::OnLButtonClick(int x, int y)
{
    CUIControlButton3State::OnLButtonClick(x, y);
    CScreenCharacter* pCharacter = GetRecordScreen();
    if (pCharacter == nullptr) {
        return;
    }
    CScreenCharacter::CCharacterAccess access(*pCharacter, pCharacter->GetActionCharacterId());
    CGameSprite* pSprite = access.Sprite();
    BYTE nColor = 0;
    const BYTE nRange = pCharacter->m_nColorRange;
    if (pSprite == nullptr || !GetColor(nColor) || nRange >= CCreatureFileHeader::COLOR_COUNT) {
        return;
    }
    pSprite->m_baseStats.m_colors[nRange] = nColor;
    // A range an effect holds keeps the effect's colour on the figure; the record keeps the pick.
    if (pSprite->GetActiveStats()->GetColorRangeValue(nRange) == COLOR_NOT_OVERRIDDEN) {
        CAnimationBase* pAnimation = pSprite->GetAnimation();
        if (pAnimation == nullptr) {
            AssertionFailed(__LINE__, __FILE__, "m_animation != NULL", nullptr);
        } else {
            pAnimation->SetColorRange(nRange, nColor);
        }
    }
    pCharacter->DismissPopup(pSprite);
}

BOOL CUIControlButtonCharacterColorChoice::Render(BOOL bForce)
{
    if (!IsVisible() || (m_nRenderCount <= 0 && !bForce)) {
        return FALSE;
    }
    if (!CUIControlButton3State::Render(bForce)) {
        return FALSE;
    }
    m_pDecal->SetFrame(m_bPressed ? 3 : 2);
    BYTE nColor = 0;
    if (!GetColor(nColor)) {
        return TRUE;
    }
    return ColorSwatch::Draw(this, m_pDecal, m_pPalette, nColor);
}

// ---- panel 21: the paper doll ----

CUIControlButtonCharacterPaperDoll::CUIControlButtonCharacterPaperDoll(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
}

CUIControlButtonCharacterPaperDoll::~CUIControlButtonCharacterPaperDoll() = default;

BOOL CUIControlButtonCharacterPaperDoll::LoadPart(CVidCell& cell, CString& sName, BYTE nPart)
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    CScreenCharacter* pCharacter = g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pEngineCharacter : nullptr;
    if (pGame == nullptr || pCharacter == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "pGame != NULL && pCharacter != NULL", nullptr);
        return FALSE;
    }
    // The part's palette belongs to the animation: the cell takes its copy while the access holds.
    CObjectAccess access(pCharacter->GetActionCharacterId(), CGameObjectArray::THREAD_SYNCH, FALSE);
    CGameSprite* pSprite = access.Sprite();
    CAnimationBase* pAnimation = pSprite != nullptr ? pSprite->GetAnimation() : nullptr;
    if (pAnimation == nullptr) {
        return FALSE;
    }
    sName = pAnimation->GetPartResRef(nPart);
    CVidPalette* pPalette = pAnimation->GetPartPalette(nPart);
    if (sName.IsEmpty() || pPalette == nullptr) {
        return FALSE;
    }
    cell.SetResRef(CResRef(sName + "INV"), IsDoubleSize());
    cell.SetPalette(*pPalette);
    return TRUE;
}

BOOL CUIControlButtonCharacterPaperDoll::Render(BOOL bForce)
{
    if (!BeginRender(bForce)) {
        return FALSE;
    }
    CVidCell cell;
    CString sName;
    if (!LoadPart(cell, sName, DOLL_PART_BODY)) {
        return FALSE;
    }
    return PaperDollBitmaps::DrawBody(*this, cell, sName);
}
