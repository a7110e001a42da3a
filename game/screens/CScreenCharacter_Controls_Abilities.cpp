// The record screen's level-up abilities (see CScreenCharacterControls.h): the button that opens
// the choice of high-level abilities and the sound-set list of the sound popup.
#include "CScreenCharacterControls.h"

#include "CGameSprite.h"
#include "COmnGame.h"
#include "CScreenCharacter.h"
#include "CTavrelTessel.h"
#include "TsAssert.h"

namespace {

constexpr STRREF STRREF_ABILITIES = 13955;
// The popup's ability mode.
constexpr INT SPELL_PANEL_ABILITIES = 1;

} // namespace

// ---- the abilities button ----

CUIControlButtonCharacterLevelUpAbilities::CUIControlButtonCharacterLevelUpAbilities(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
    SetText(CTavrelEngine::FetchString(STRREF_ABILITIES));
}

CUIControlButtonCharacterLevelUpAbilities::~CUIControlButtonCharacterLevelUpAbilities() = default;

void CUIControlButtonCharacterLevelUpAbilities::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenCharacter* pCharacter = GetRecordScreen();
    // In creation mode the abilities come with the level-up of a party member, not here.
    if (pCharacter == nullptr || pCharacter->m_bCreationMode) {
        return;
    }
    if (g_pTavrelTessel->GetObjectGame() == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "pGame != NULL", nullptr);
        return;
    }
    // The popup opens under the render lock; the lock is taken before the character, as by every
    // other change of the popups.
    CScreenCharacter::CCharacterAccess access(
        *pCharacter, CScreenCharacter::GetCharacterId(pCharacter->m_nSelectedCharacter));
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == nullptr) {
        return;
    }
    pCharacter->m_nSpellPanelMode = SPELL_PANEL_ABILITIES;
    pCharacter->SummonPopup(CScreenCharacter::PANEL_SPELLS, pSprite);
}

// ---- the sound-set list ----

CUIControlTextDisplayCharacterSoundList::CUIControlTextDisplayCharacterSoundList(
    CUIPanel* pPanel, const CHU_CONTROL_TEXTDISPLAY* pControlInfo)
    : CUIControlTextDisplay(pPanel, pControlInfo, TRUE)
{
    // A list: the lines follow the pointer and a click picks one.
    SetNeedMouseMove();
    SetReceiveMouseMove();
}

CUIControlTextDisplayCharacterSoundList::~CUIControlTextDisplayCharacterSoundList() = default;

void CUIControlTextDisplayCharacterSoundList::OnItemSelected(LONG nItemData)
{
    if (CScreenCharacter* pCharacter = GetRecordScreen()) {
        pCharacter->OnSoundItemSelect(nItemData);
    }
}
