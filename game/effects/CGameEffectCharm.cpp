// CGameEffectCharm: effects 5 and 241 (see the header).
#include "CGameEffectCharm.h"

#include "CAIObjectType.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "EffectOpcodeSupport.h"
#include "EffectStates.h"

namespace {

constexpr DWORD CHARM_STATE_CHARMED = 0x2000;
// m_param2 at or above this: the same kind without its text.
constexpr LONG CHARM_SILENT = 1000;
// The kinds.
constexpr LONG CHARM_KIND_LAST = 5;
constexpr LONG CHARM_KIND_DIRE = 5;
// The EA a charm chooses from its charmer, and those it gives.
constexpr BYTE CHARM_EA_NONE = 0;
constexpr BYTE CHARM_EA_ENEMY = 255;
constexpr BYTE CHARM_EA_ALLY = 7;
constexpr BYTE CHARM_EA_FAMILIAR_ENEMY = 254;
constexpr BYTE CHARM_EA_CONTROLLED = 5;
// The texts of the kinds, shown when effect texts are on.
constexpr DWORD CHARM_TEXTS_SHOWN = 8;
constexpr STRREF CHARM_TEXT_CHARMED = 14672;
constexpr STRREF CHARM_TEXT_DOMINATED = 14780;
constexpr STRREF CHARM_TEXT_CONTROLLED = 61394;

COmnGame* CharmGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

LONG KindOf(LONG nParam2)
{
    return nParam2 >= CHARM_SILENT ? nParam2 - CHARM_SILENT : nParam2;
}

BOOL IsPartyMember(COmnGame* pGame, LONG nId)
{
    return pGame != nullptr && pGame->GetCharacterPortraitNum(nId) != -1;
}

// The EA the kind gives for the EA chosen from the charmer (255 for a charmer of the evil side,
// else 0). Kinds 0 and 1 make an ally (254 against the evil side), 2 to 4 a controlled creature
// (255 against it), 5 always 255.
BYTE NewEA(LONG nKind, BYTE nChosen)
{
    const BOOL bEvil = nChosen == CHARM_EA_ENEMY;
    if (nKind <= 1) {
        return bEvil ? CHARM_EA_FAMILIAR_ENEMY : CHARM_EA_ALLY;
    }
    if (nKind < CHARM_KIND_DIRE) {
        return bEvil ? CHARM_EA_ENEMY : CHARM_EA_CONTROLLED;
    }
    return CHARM_EA_ENEMY;
}

// The kinds whose timed charm leaves the creature hostile to the charmer's side afterwards.
BOOL StaysHostile(LONG nKind)
{
    return nKind == 1 || nKind == 3 || nKind == 4;
}

} // namespace

CGameEffectCharm::CGameEffectCharm(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectCharm::Copy()
{
    return CopyAs<CGameEffectCharm>();
}

BOOL CGameEffectCharm::Affects(CGameSprite& sprite) const
{
    return m_param1 == 0 || sprite.m_typeAI.GetGeneral() == m_param1;
}

// Nothing is chosen yet: the first application takes the EA from the charmer.
void CGameEffectCharm::OnAddSpecific(CGameSprite* /*pSprite*/)
{
    m_diceCount = -1;
    m_diceSides = -1;
}

BOOL CGameEffectCharm::ApplyEffect(CGameSprite* pSprite)
{
    CGameSprite& sprite = *pSprite;
    if (!Affects(sprite)) {
        return TRUE;
    }
    if (m_firstCall) {
        sprite.ClearActions(TRUE);
        m_firstCall = FALSE;
    }
    COmnGame* pGame = CharmGame();
    // The EA chosen and the side the charmer is against: kept from an earlier application (a
    // loaded game among them), else read from the charmer while it is there.
    BYTE nChosen = CHARM_EA_NONE;
    LONG nBothMembers = 0;
    CAIObjectType enemy(CAIObjectType::ANYONE);
    if (m_diceCount != -1) {
        nChosen = static_cast<BYTE>(m_diceCount & 0xFF);
        nBothMembers = m_diceSides;
        CAIObjectType chosen(CAIObjectType::ANYONE);
        chosen.m_ea = nChosen;
        enemy = chosen.GetEnemyFilter();
    } else {
        CGameObject* pSource = (pGame != nullptr && m_sourceId != -1)
            ? EffectOpcodeSupport::ShareObject(pGame, m_sourceId)
            : nullptr;
        if (pSource != nullptr) {
            const CAIObjectType& source = pSource->GetAIType();
            nChosen = source.GetEA() > CAIObjectType::EA_GOODCUTOFF ? CHARM_EA_ENEMY : CHARM_EA_NONE;
            enemy = source.GetEnemyFilter();
            nBothMembers = IsPartyMember(pGame, sprite.m_id) && IsPartyMember(pGame, m_sourceId) ? 1 : 0;
            EffectOpcodeSupport::ReleaseObject(pGame, m_sourceId);
        } else {
            CAIObjectType none(CAIObjectType::ANYONE);
            none.m_ea = CHARM_EA_NONE;
            enemy = none.GetEnemyFilter();
        }
    }
    m_diceCount = nChosen;
    m_diceSides = nBothMembers;

    const LONG nKind = KindOf(m_param2);
    if (nKind >= 0 && nKind <= CHARM_KIND_LAST) {
        const BYTE nEA = NewEA(nKind, nChosen);
        if (nKind == CHARM_KIND_DIRE) {
            sprite.m_derivedStats.m_nStat149 = 1;
        }
        if (m_timing == TIMING_PERMANENT) {
            sprite.m_typeAIPersistent.m_ea = nEA;
            m_done = TRUE;
        } else {
            m_done = FALSE;
            if (StaysHostile(nKind) && nBothMembers == 0 && !IsPartyMember(pGame, sprite.m_id)) {
                sprite.m_typeAIPersistent.m_ea = enemy.GetEA();
            }
        }
        CAIObjectType type = sprite.m_typeAI;
        type.m_ea = nEA;
        sprite.SetAllAITypes(type, FALSE, FALSE);
        sprite.m_typeAIOriginal.m_ea = nEA;
    }
    EffectStates::SetState(sprite, CHARM_STATE_CHARMED, m_timing == TIMING_PERMANENT);
    return TRUE;
}

// The kind's line about the creature, when effect texts are on; none for a silent charm, for a
// creature the charm passes over, or for a kind without a text.
void CGameEffectCharm::DisplayFeedback(CGameSprite* pSprite)
{
    if (!Affects(*pSprite) || m_param2 >= CHARM_SILENT) {
        return;
    }
    STRREF nText = 0;
    switch (m_param2) {
    case 0:
    case 1:
    case CHARM_KIND_DIRE:
        nText = CHARM_TEXT_CHARMED;
        break;
    case 2:
    case 3:
        nText = CHARM_TEXT_DOMINATED;
        break;
    case 4:
        nText = CHARM_TEXT_CONTROLLED;
        break;
    default:
        return;
    }
    COmnGame* pGame = CharmGame();
    if (pGame == nullptr || (pGame->m_cOptions.m_nEffectTextLevel & CHARM_TEXTS_SHOWN) == 0) {
        return;
    }
    EffectStates::SendFeedbackText(*pSprite, nText);
}
