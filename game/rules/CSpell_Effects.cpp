// CSpell: the effects made from a spell's ability and casting feature blocks.
#include "CSpell.h"

#include "CGameAIBase.h"
#include "CGameEffect.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CTavrelTessel.h"
#include "afx/CPoint.h"

namespace {

// The game object of the application (none without one).
COmnGame* ObjectGame()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

} // namespace


namespace {

// An empty view gives no effect. Otherwise the raw bytes are first decoded into a record, and the
// effect is created from that record.
CGameEffect* EffectFromBlock(const CItemEffectView& block)
{
    if (!block) {
        return nullptr;
    }
    ITEM_EFFECT record;
    ReadItemEffect(block.GetBytes(), CItemEffectView::SIZE, record);
    return CGameEffect::CreateEffect(&record, CPoint(-1, -1), -1, CPoint(-1, -1), -1);
}

} // namespace

CGameEffect* CSpell::GetAbilityEffect(int n, int m, CGameAIBase* pCaster)
{
    CResSpell* pRes = DemandHeader();
    if (pRes == nullptr) {
        return nullptr;
    }
    // The header view and the effect block are both taken from the demanded resource, so every
    // read from them comes before the Release at the end.
    const CSpellHeaderView h = pRes->GetHeader();
    CGameEffect* pEffect = EffectFromBlock(pRes->GetAbilityEffect(n, m));
    if (pEffect != nullptr) {
        pEffect->m_school = h.GetSchool();
        pEffect->m_secondaryType = h.GetSecondaryType();
        pEffect->m_sourceType = 1;
        pEffect->m_sourceResource = GetResRef();
        pEffect->m_sourceFlags = h.GetFlags();
        if (pCaster != nullptr) {
            // A sprite supplies its own caster level and any other object counts as level 1.
            // Without a caster the level stays as CreateEffect left it.
            if (pCaster->GetObjectType() == CGameObject::TYPE_SPRITE) {
                CGameSprite* pSprite = static_cast<CGameSprite*>(pCaster);
                pEffect->m_casterLevel = pSprite->GetCasterLevel(this, FALSE);
                if (ObjectGame() != nullptr
                    && ObjectGame()->GetRuleTables().GetKitSchool(static_cast<WORD>(pSprite->GetKit()))
                        == pEffect->m_school) {
                    // A caster whose kit school equals the spell's school takes 2 off whatever
                    // bonus the block gave: 0 becomes -2 and 1 becomes -1.
                    pEffect->m_saveBonus -= 2;
                }
            } else {
                pEffect->m_casterLevel = 1;
            }
        }
    }
    pRes->Release();
    return pEffect;
}

// Unlike GetAbilityEffect, this sets no school, source or caster level on the effect.
CGameEffect* CSpell::GetCastingEffect(int n)
{
    CResSpell* pRes = DemandHeader();
    if (pRes == nullptr) {
        return nullptr;
    }
    CGameEffect* pEffect = EffectFromBlock(pRes->GetCastingEffect(n));
    pRes->Release();
    return pEffect;
}
