// CGameEffectUnsummon: effect 68 (see the header).
#include "CGameEffectUnsummon.h"

#include "CGameArea.h"
#include "CGameSprite.h"
#include "CMessageCreateVisualEffect.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CVisualEffect.h"
#include "EffectOpcodeSupport.h"
#include "SummonSequence.h"

namespace {

constexpr const char* DEFAULT_FLASH = "SPGFLSH1";
constexpr WORD FLASH_HEIGHT = 32;
// m_param1 of an effect that shows its text.
constexpr LONG SHOWS_FEEDBACK = 1;

} // namespace

CGameEffectUnsummon::CGameEffectUnsummon(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectUnsummon::Copy()
{
    return CopyAs<CGameEffectUnsummon>();
}

// Takes a creature out of its area with a flash. The flash is created before the removal is asked
// for, while the area and position are at hand.
BOOL CGameEffectUnsummon::ApplyEffect(CGameSprite* pSprite)
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    CGameArea* pArea = pSprite->GetArea();
    if (pArea == nullptr) {
        // Between areas: applied again once the creature is in an area.
        m_done = FALSE;
        return TRUE;
    }
    // A party member is neither flashed nor removed, yet the effect still ends below, so it does
    // not linger on that character.
    if (!SummonSequence::IsPartyMember(pGame, pSprite->m_id)) {
        // The effect's own resource replaces the default flash when it names one.
        const CResRef flash = m_resource.IsEmpty() ? CResRef(DEFAULT_FLASH) : m_resource;
        const CPoint pos = pSprite->m_pos;
        CVisualEffect::CreateVisualEffect(flash.GetResRefStr(), pArea, pos, pSprite->m_id, pos, FLASH_HEIGHT, FALSE, -1);
        // Carries the same resource, position and height as the visual just created, so that both
        // show the same flash.
        EffectOpcodeSupport::Send(new CMessageCreateVisualEffect(
            flash, pArea->m_resRef, pos, pos, FLASH_HEIGHT, pSprite->m_id, pSprite->m_id));
        pSprite->SetRemoveFromArea(TRUE);
    }
    m_done = TRUE;
    return TRUE;
}

// The base class shows the text only when parameter 1 is exactly 1; with any other value the
// effect is silent.
void CGameEffectUnsummon::DisplayFeedback(CGameSprite* pSprite)
{
    if (m_param1 == SHOWS_FEEDBACK) {
        CGameEffect::DisplayFeedback(pSprite);
    }
}
