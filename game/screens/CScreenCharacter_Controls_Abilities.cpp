// The record screen's level-up abilities (see CScreenCharacterControls.h): the button that opens
// the choice of high-level abilities, the sound-set list of the sound popup, and the grant of the
// abilities picked once the level-up is done.
#include "CScreenCharacterControls.h"

#include <algorithm>
#include <cstring>

#include "CGameEffect.h"
#include "CGameSprite.h"
#include "CLevelUpAbilityList.h"
#include "COmnGame.h"
#include "CScreenCharacter.h"
#include "CTavrelTessel.h"
#include "TsAssert.h"

namespace {

constexpr STRREF STRREF_ABILITIES = 13955;
// The popup's ability mode.
constexpr INT SPELL_PANEL_ABILITIES = 1;
// The marker of a learned ability: it lasts and is saved with the creature.
constexpr WORD EFFECT_LEARNED_ABILITY = 313;
constexpr WORD TIMING_PERMANENT_SAVED = 9;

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

// ---- the grant of the picked abilities ----

void CScreenCharacter::AddChosenAbilities(CGameSprite* pSprite)
{
    if (m_pAbilities == NULL) {
        return;
    }
    // Never more picks than the popup has buttons, and only entries the table has.
    const INT nCount = std::min<INT>(m_nSelectedAbilityInd, CSCREENCHARACTER_MAX_ABILITIES_PER_LEVEL);
    for (INT n = 0; n < nCount; n++) {
        const INT nIndex = m_nSelectedAbilities[n];
        if (nIndex >= m_pAbilities->GetSize()) {
            TESSEL_WARNING(nIndex < m_pAbilities->GetSize());
            continue;
        }
        // "GA_name" teaches the innate ability, "AP_name" casts it on the creature.
        const CString& sAbility = m_pAbilities->GetEntry(nIndex)->m_sLabel;
        const CString sKind = sAbility.Left(2);
        const CResRef cResAbility(sAbility.GetLength() > 3 ? sAbility.Mid(3) : CString());
        if (sKind == "GA") {
            pSprite->AddSpell(cResAbility, FALSE);
        } else if (sKind == "AP") {
            pSprite->FireSpell(cResAbility, pSprite, FALSE, -1, nullptr, FALSE, FALSE);
        } else {
            AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
            continue;
        }
        // The marker by which the popup knows the ability is learned.
        ITEM_EFFECT item;
        CGameEffect::ClearItemEffect(&item, EFFECT_LEARNED_ABILITY);
        item.timing = TIMING_PERMANENT_SAVED;
        memcpy(item.resource, cResAbility.GetBuffer(), sizeof(item.resource));
        if (CGameEffect* pEffect = CGameEffect::CreateEffect(&item, CPoint(-1, -1), -1, CPoint(-1, -1), -1)) {
            pSprite->AddEffect(pEffect, 1, TRUE, TRUE);
        }
    }
}
