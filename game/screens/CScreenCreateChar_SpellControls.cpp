// The spell choice buttons of the character generation screen (see CScreenCreateCharControls.h).
#include "CScreenCreateCharControls.h"

#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CIcon.h"
#include "CScreenCreateChar.h"
#include "CSpell.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CreateUIControl.h"
#include "afx/CSingleLock.h"

namespace {

constexpr DWORD PANEL_LEARN = CScreenCreateChar::PANEL_LEARN_MAGE_SPELLS;
constexpr DWORD CONTROL_HELP = 27;
// A kit value with this bit set is treated as having no school; the learn button then counts every
// spell as its own.
constexpr DWORD EXCLUSION_NO_KIT = 0x4000;
constexpr STRREF STRREF_PANEL_HELP = 17250;
constexpr STRREF STRREF_OWN_SCHOOL_FIRST = 33381;
constexpr STRREF STRREF_AUTO_PICK = 34210;

// For handlers that cannot work without the screen: a missing one is reported and the caller
// returns. OnMouseMove reads the pointer itself, since there a missing screen is no error.
CScreenCreateChar* Screen()
{
    CScreenCreateChar* pCreateChar
        = g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pEngineCreateChar : nullptr;
    if (pCreateChar == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "pCreateChar != NULL", nullptr);
    }
    return pCreateChar;
}

} // namespace

// ---- what the spell buttons of the generation and record screens share ------------------------

STRREF SpellButtonSupport::LoadSpellButton(const CResRef& cResSpell, CResRef& cResIcon)
{
    // Emptied first, so that each early return leaves no icon of an earlier spell behind.
    cResIcon = CResRef();
    if (cResSpell.IsEmpty()) {
        return static_cast<STRREF>(-1);
    }
    CSpell spell(cResSpell);
    // -1 stands for an empty name as well as for a spell that cannot be loaded; SetSpell tells the
    // two apart by the resource name.
    if (!spell.Demand()) {
        return static_cast<STRREF>(-1);
    }
    CResRef cResSpellIcon;
    spell.GetIcon(&cResSpellIcon);
    CString sIcon = cResSpellIcon.GetResRefStr();
    // Without this test an empty name would make SetAt write at index -1.
    if (!sIcon.IsEmpty()) {
        // The button's picture has the same name as the spell's icon except for the last letter:
        // SPWI112C becomes SPWI112B.
        sIcon.SetAt(sIcon.GetLength() - 1, 'B');
        cResIcon = CResRef(sIcon);
    }
    // Read before Release, while the spell's data is still held.
    const STRREF strName = spell.GetNameStrRef();
    spell.Release();
    return strName;
}

void SpellButtonSupport::RenderSpellIcon(CUIControlButton* pButton, const CResRef& cResIcon, DWORD dwFlags)
{
    RECT rIcon = pButton->GetScreenRect();
    // The icon moves with the pressed button, so the shift comes before the clipping.
    if (pButton->m_bPressed) {
        OffsetRect(&rIcon, pButton->m_ptPressedShift.x, pButton->m_ptPressedShift.y);
    }
    RECT rClip;
    // Nothing is drawn when the button lies wholly outside its clip rectangle.
    if (!IntersectRect(&rClip, &rIcon, &pButton->m_rClip)) {
        return;
    }
    CIcon::RenderIcon(CPoint(rIcon.left, rIcon.top), CSize(pButton->m_nWidth, pButton->m_nHeight), CRect(rClip),
        cResIcon, pButton->IsDoubleSize(), dwFlags, 0, FALSE, 0, FALSE);
}

// ---- learn buttons -------------------------------------------------------------------------------

CUIControlButtonCharGenSpellLearn::CUIControlButtonCharGenSpellLearn(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton3State(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
    m_nSelectedFrame = SELECTED_FRAME;
    // Needed for OnMouseMove, which shows the spell's description while the mouse is over the
    // button.
    SetReceiveMouseMove();
}

CUIControlButtonCharGenSpellLearn::~CUIControlButtonCharGenSpellLearn() = default;

void CUIControlButtonCharGenSpellLearn::SetSpell(const CResRef& cResSpell)
{
    // Rendering holds the same lock, so a frame cannot see the new spell together with the old
    // icon.
    CSingleLock lock(&GetManager()->m_csRender, TRUE);
    // Setting the same spell again neither reloads it nor causes a redraw, so panel updates can
    // call this freely.
    if (cResSpell == m_cResSpell) {
        return;
    }
    m_cResSpell = cResSpell;
    const STRREF strName = SpellButtonSupport::LoadSpellButton(cResSpell, m_cResIcon);
    // An empty button gets -1 as its tooltip; a spell that is named but fails to load leaves the
    // tooltip unchanged.
    if (cResSpell.IsEmpty() || strName != static_cast<STRREF>(-1)) {
        SetToolTipStrRef(strName);
    }
    InvalidateRect();
}

void CUIControlButtonCharGenSpellLearn::SetOwnSchool(BOOL bOwnSchool)
{
    CSingleLock lock(&GetManager()->m_csRender, TRUE);
    // Reduced to TRUE or FALSE, so that another nonzero value does not look like a change in the
    // comparison below.
    bOwnSchool = bOwnSchool ? TRUE : FALSE;
    if (m_bOwnSchool != bOwnSchool) {
        m_bOwnSchool = bOwnSchool;
        InvalidateRect();
    }
}

void CUIControlButtonCharGenSpellLearn::OnMouseMove(int x, int y)
{
    CUIControlButton3State::OnMouseMove(x, y);
    // No spell, or no generation screen (a layout shown elsewhere: hovering is no action): the
    // popup's own help stays.
    CScreenCreateChar* pCreateChar
        = g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pEngineCreateChar : nullptr;
    if (pCreateChar == nullptr || m_cResSpell.IsEmpty()) {
        return;
    }
    CSingleLock lock(&GetManager()->m_csRender, TRUE);
    CSpell spell(m_cResSpell);
    spell.Demand();
    const STRREF strDescription = spell.GetDescriptionStrRef();
    spell.Release();
    // Set before the comparison, so the hover counts as handled even when the text is already on
    // show.
    pCreateChar->m_bHoverHandled = 1;
    // Mouse moves arrive in quick succession; the help is rewritten only when the description
    // differs from the one last shown.
    if (strDescription == pCreateChar->m_nShownHelpStrRef) {
        return;
    }
    pCreateChar->m_nShownHelpStrRef = strDescription;
    pCreateChar->UpdateHelp(PANEL_LEARN, CONTROL_HELP, strDescription);
    const LONG nId = pCreateChar->GetSpriteId();
    // The render lock is taken before the creature here and in OnLButtonClick. Keep that order in
    // both, as opposite orders could deadlock.
    if (CScreenCreateChar::GetCharacterAccess(nId, TRUE, CGameObjectArray::THREAD_ASYNCH) != NULL) {
        if (CUIControlBase* pHelp = m_pPanel->GetControl(CONTROL_HELP)) {
            pHelp->InvalidateRect();
        }
        CScreenCreateChar::ReleaseCharacterAccess(nId, TRUE, CGameObjectArray::THREAD_ASYNCH);
    }
}

// Switches the spell between learned and not learned. The button's selection, the two counters and
// the creature's known spells have to change together, and the panel is refreshed after every
// outcome.
void CUIControlButtonCharGenSpellLearn::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenCreateChar* pCreateChar = Screen();
    if (pCreateChar == nullptr) {
        return;
    }
    CSingleLock lock(&GetManager()->m_csRender, TRUE);
    const LONG nId = pCreateChar->GetSpriteId();
    CGameSprite* pSprite = CScreenCreateChar::GetCharacterAccess(nId, TRUE, CGameObjectArray::THREAD_ASYNCH);
    // The only early return after the request for access. From here on every path must reach the
    // release at the end.
    if (pSprite == NULL) {
        return;
    }
    CScreenCreateChar& screen = *pCreateChar;
    const BYTE nLevel = screen.m_nCurrentSpellLevel;
    // The screen counts spell levels from 1, the known-spell lists from 0.
    const INT nLevelIndex = static_cast<INT>(nLevel) - 1;
    CSpell spell(m_cResSpell);
    const BOOL bLoaded = spell.Demand();
    STRREF strHelp = spell.GetDescriptionStrRef();
    const DWORD nKit = pSprite->GetKit();
    // Without a school every spell counts as its own; a level without a spell of the school owes
    // none.
    const BOOL bOwnSchool = (nKit & EXCLUSION_NO_KIT) != 0 || m_bOwnSchool
        || !screen.HasSchoolSpell(nLevel, pSprite);
    if (GetSelected()) {
        // Uses the same test as the choice did, so taking a spell back undoes exactly what was
        // counted for it.
        if (bOwnSchool) {
            screen.m_nSchoolSpellsLearned--;
        }
        SetSelected(FALSE);
        screen.m_nSpellsToLearn++;
        pSprite->RemoveKnownSpellMage(m_cResSpell, nLevelIndex);
        screen.m_nPanelHelpStrRef = STRREF_PANEL_HELP;
    } else if (screen.m_nSpellsToLearn > 0 && bLoaded && (spell.GetExclusionFlags() & nKit) == 0) {
        // A spell of another school only while a pick is left over after the owed ones.
        const INT nOwed = CScreenCreateChar::GetOwnSchoolMinimum(nLevel) - screen.m_nSchoolSpellsLearned;
        // Example with a minimum of 1, none learned and 2 picks left: 1 owed is less than 2, so a
        // spell of another school is allowed. With 1 pick left, 1 is not less than 1 and it is
        // refused.
        if (bOwnSchool || nOwed < screen.m_nSpellsToLearn) {
            if (bOwnSchool) {
                screen.m_nSchoolSpellsLearned++;
            }
            SetSelected(TRUE);
            screen.m_nSpellsToLearn--;
            pSprite->AddKnownSpellMage(m_cResSpell, nLevelIndex);
            // Recorded as shown, so that moving the mouse on over this button does not write the
            // same help again.
            screen.m_nShownHelpStrRef = strHelp;
            screen.m_nPanelHelpStrRef = strHelp;
        } else {
            // Only the text changes here; selection, counters and known spells stay as they were.
            // The other refusals, such as no picks left or a school the kit excludes, show the
            // spell's description.
            strHelp = STRREF_OWN_SCHOOL_FIRST;
        }
    }
    screen.UpdateHelp(PANEL_LEARN, CONTROL_HELP, strHelp);
    screen.UpdatePopupPanel(PANEL_LEARN, pSprite);
    spell.Release();
    CScreenCreateChar::ReleaseCharacterAccess(nId, TRUE, CGameObjectArray::THREAD_ASYNCH);
}

// The special frame marks a spell of the character's school only while it is not chosen; once
// selected, the button uses its selected frame.
WORD CUIControlButtonCharGenSpellLearn::GetUnselectedFrameShown() const
{
    return m_bOwnSchool && !GetSelected() ? m_nOwnSchoolFrame : m_nNormalFrame.load();
}

BOOL CUIControlButtonCharGenSpellLearn::Render(BOOL bForce)
{
    // Called by the manager's Render, which holds m_csRender.
    m_nUnselectedFrame = GetUnselectedFrameShown();
    // The frame must be set before this call, which draws it. If the base class draws nothing, the
    // icon is left out too.
    if (!CUIControlButton3State::Render(bForce)) {
        return FALSE;
    }
    if (m_cResSpell.IsEmpty() || m_cResIcon.IsEmpty()) {
        return TRUE;
    }
    // Drawn after the button so that it lies on top of the frame; a disabled button shows its icon
    // tinted.
    SpellButtonSupport::RenderSpellIcon(this, m_cResIcon, m_bEnabled ? 0 : CIcon::FLAG_TINTED_WARM);
    return TRUE;
}

// ---- automatic choice ----------------------------------------------------------------------------

CUIControlButtonCharGenSpellAutoPick::CUIControlButtonCharGenSpellAutoPick(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    SetText(CTavrelEngine::FetchString(STRREF_AUTO_PICK));
}

CUIControlButtonCharGenSpellAutoPick::~CUIControlButtonCharGenSpellAutoPick() = default;

// Takes neither the render lock nor the creature here, unlike the learn button; the whole choice
// is left to the screen.
void CUIControlButtonCharGenSpellAutoPick::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenCreateChar* pCreateChar = Screen()) {
        pCreateChar->AutoPickMageSpells();
    }
}

// ---- memorisation popups -------------------------------------------------------------------------

CUIControlButtonCharGenMemorizeMageSpell::CUIControlButtonCharGenMemorizeMageSpell(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton3State(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
}

CUIControlButtonCharGenMemorizeMageSpell::~CUIControlButtonCharGenMemorizeMageSpell() = default;

CUIControlButtonCharGenMemorizePriestSpell::CUIControlButtonCharGenMemorizePriestSpell(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton3State(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
}

CUIControlButtonCharGenMemorizePriestSpell::~CUIControlButtonCharGenMemorizePriestSpell() = default;

// ---- the factory's creators ----------------------------------------------------------------------

void RegisterCreateCharSpellUIControls()
{
    // Name and template argument are matched by hand in each call. The compiler does not compare
    // them, so a mix-up would register the wrong control type under a name.
    RegisterUIControlCreator(
        "CUIControlButtonCharGenSpellLearn", &CreateUIControlFromRecord<CUIControlButtonCharGenSpellLearn>);
    RegisterUIControlCreator("CUIControlButtonCharGenSpellAutoPick",
        &CreateUIControlFromRecord<CUIControlButtonCharGenSpellAutoPick>);
    RegisterUIControlCreator("CUIControlButtonCharGenMemorizeMageSpell",
        &CreateUIControlFromRecord<CUIControlButtonCharGenMemorizeMageSpell>);
    RegisterUIControlCreator("CUIControlButtonCharGenMemorizePriestSpell",
        &CreateUIControlFromRecord<CUIControlButtonCharGenMemorizePriestSpell>);
}
