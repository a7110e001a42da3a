// CGameEffectDamage: applying damage to a creature (the hit points, the impact, the hurt voice and
// the death it may bring), the triggers it raises and the protections that absorb it. The texts
// are in CGameEffectDamage_Text.cpp.
//
// Amounts come from data (item and spell records, scripts, saved effects): every sum and product
// is worked out in 64 bits and held within the range of the field it is stored in, so that a huge
// amount neither wraps around nor leaves a creature with positive hit points after a lethal hit.
#include "CGameEffectDamage.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "../creature/SwingRules.h"
#include "CAITrigger.h"
#include "CAnimationBase.h"
#include "CDerivedStats.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CMessageDialogInterrupt.h"
#include "CMessageHandler.h"
#include "CMessagePlaySoundSet.h"
#include "CMessageSetPortraitState.h"
#include "CMessageSetTrigger.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "EffectOpcodeSupport.h"
#include "TsLog.h"
#include "TsUtil.h"

using EffectOpcodeSupport::GameIsEnding;
using EffectOpcodeSupport::ReleaseObject;
using EffectOpcodeSupport::ShareObject;

namespace {

// What a damage type shows when it lands.
enum EDamageImpact : BYTE {
    IMPACT_NONE,
    IMPACT_BLOOD, // blood facing the source
    IMPACT_SOUND, // the impact sound
    IMPACT_SOUND_SPLASH, // the impact sound and a splash on the creature
};

// One damage type: its resistance statistic, its hit sound (with the armour letter after it for
// the weapon types), its impact, and the death kind it gives: nDeepKind when the hit points end
// below nDeepBelow, else 4.
struct SDamageType {
    DWORD nType;
    SHORT nResistStat;
    const char* szHitSound;
    BOOL bArmourLetter;
    EDamageImpact eImpact;
    const char* szImpactSound;
    BYTE nSplash;
    LONG nDeepKind;
    LONG nDeepBelow;
};

constexpr LONG DAMAGE_DEATH_ORDINARY = 4;
constexpr LONG DAMAGE_NO_DEEP_KIND = INT32_MIN;

const SDamageType DAMAGE_TYPES[] = {
    { CGameEffectDamage::DAMAGE_CRUSHING, 22, "HIT_03", TRUE, IMPACT_BLOOD, nullptr, 0, 8, -8 },
    { CGameEffectDamage::DAMAGE_ACID, 17, nullptr, FALSE, IMPACT_NONE, nullptr, 0, 0, -5 },
    { CGameEffectDamage::DAMAGE_COLD, 15, "HIT_06", FALSE, IMPACT_SOUND_SPLASH, "HIT_O6", 3, 32, -5 },
    { CGameEffectDamage::DAMAGE_ELECTRICITY, 16, "HIT_05", FALSE, IMPACT_SOUND_SPLASH, "HIT_05", 2, 256, -5 },
    { CGameEffectDamage::DAMAGE_FIRE, 14, nullptr, FALSE, IMPACT_SOUND_SPLASH, "FIRE", 1, 1, -5 },
    { CGameEffectDamage::DAMAGE_PIERCING, 23, "HIT_01", TRUE, IMPACT_BLOOD, nullptr, 0, 8, -8 },
    { CGameEffectDamage::DAMAGE_POISON, 74, nullptr, FALSE, IMPACT_NONE, nullptr, 0, 0, DAMAGE_NO_DEEP_KIND },
    { CGameEffectDamage::DAMAGE_MAGIC, 73, "HIT_07", FALSE, IMPACT_SOUND, "HIT_07", 0, 0, DAMAGE_NO_DEEP_KIND },
    { CGameEffectDamage::DAMAGE_MISSILE, 24, "HIT_04", TRUE, IMPACT_BLOOD, nullptr, 0, 0, DAMAGE_NO_DEEP_KIND },
    { CGameEffectDamage::DAMAGE_SLASHING, 21, "HIT_02", TRUE, IMPACT_BLOOD, nullptr, 0, 8, -8 },
    { CGameEffectDamage::DAMAGE_MAGIC_FIRE, 19, nullptr, FALSE, IMPACT_SOUND_SPLASH, "FIRE", 1, 1, -5 },
    { CGameEffectDamage::DAMAGE_MAGIC_COLD, 20, "HIT_06", FALSE, IMPACT_NONE, nullptr, 0, 32, -5 },
    { CGameEffectDamage::DAMAGE_NON_LETHAL, 22, "HIT_03A", FALSE, IMPACT_NONE, nullptr, 0, 0,
        DAMAGE_NO_DEEP_KIND },
};

// Effect ids this class makes or changes.
constexpr DWORD DAMAGE_EFFECT_DEATH = 13;
constexpr DWORD DAMAGE_EFFECT_SLEEP = 39;
constexpr WORD DAMAGE_EFFECT_MIRROR_IMAGE = 159;
constexpr WORD DAMAGE_EFFECT_STONESKIN = 218;
constexpr WORD DAMAGE_EFFECT_IRONSKIN = 314;
// Death kinds of petrified and frozen creatures: the body shatters.
constexpr LONG DAMAGE_DEATH_STONE_SHATTER = 64;
constexpr LONG DAMAGE_DEATH_FROZEN_SHATTER = 128;
// Statistics read.
constexpr SHORT DAMAGE_STAT_LUCK = 32;
constexpr SHORT DAMAGE_STAT_MINIMUM_HP = 83;
constexpr SHORT DAMAGE_STAT_STONESKIN = 88;
constexpr SHORT DAMAGE_STAT_IRONSKIN = 199;
// Hit points at or below which a creature ignores damage, and above which a party member driven
// below 0 stays at 0.
constexpr LONG DAMAGE_IGNORED_BELOW = -9;
constexpr LONG DAMAGE_PARTY_FLOOR = -20;
// The cap on one hit for party members with fewer maximum hit points than this.
constexpr LONG DAMAGE_WEAK_PARTY_MAXIMUM = 14;
// Trigger ids.
constexpr SHORT DAMAGE_TRIGGER_HIT = 2;
constexpr SHORT DAMAGE_TRIGGER_ATTACKED_BY = 32;
constexpr SHORT DAMAGE_TRIGGER_DAMAGED = 204;
// Sound-set lines: hurt (for poison with its delay, and any other damage), badly hurt.
constexpr BYTE DAMAGE_SOUND_HURT = 12;
constexpr BYTE DAMAGE_SOUND_BADLY_HURT = 14;
constexpr DWORD DAMAGE_HURT_SOUND_DELAY = 100;
// The auto-pause reason of a badly wounded party member, and the share of the maximum hit points
// below which a creature counts as badly wounded.
constexpr DWORD DAMAGE_AUTO_PAUSE_WOUNDED = 8;
constexpr LONG DAMAGE_BADLY_HURT_PERCENT = 30;
// The sequences of a creature already reeling, down or asleep, and the one a hit starts.
constexpr SHORT DAMAGE_SEQ_HIT = 4;
constexpr SHORT DAMAGE_SEQ_DIE = 5;
constexpr SHORT DAMAGE_SEQ_SLEEP = 9;
constexpr SHORT DAMAGE_SEQ_TWITCH = 16;
// Blood kinds: small and large.
constexpr WORD DAMAGE_BLOOD_SMALL = 5;
constexpr WORD DAMAGE_BLOOD_LARGE = 4;
constexpr LONG DAMAGE_BLOOD_LARGE_FROM = 6;
// The one spell that spares the party in a cut scene or at the game's end.
const char* const DAMAGE_CUT_SCENE_SPELL = "SPIN823";
// The most dice rolled for one effect.
constexpr LONG DAMAGE_MAX_DICE = 255;

const SDamageType* DamageTypeOf(DWORD nType)
{
    for (const SDamageType& t : DAMAGE_TYPES) {
        if (t.nType == nType) {
            return &t;
        }
    }
    return nullptr;
}

LONG ClampLong(LONGLONG n)
{
    return static_cast<LONG>(std::clamp<LONGLONG>(n, INT32_MIN, INT32_MAX));
}

SHORT ClampShort(LONGLONG n)
{
    return static_cast<SHORT>(std::clamp<LONGLONG>(n, SHRT_MIN, SHRT_MAX));
}

COmnGame* DamageGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

void DamageSend(CMessage* pMessage)
{
    if (g_pTavrelTessel == nullptr) {
        delete pMessage;
        return;
    }
    g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
}

// The letter after the weapon hit sounds: B, C or D for armour whose animation code is "2A", "3A"
// or "4A", A for any other armour or none.
char ArmourLetter(CGameSprite* pSprite)
{
    CItem* pArmour = pSprite->m_equipment.m_items[CGameSprite::SLOT_ARMOR];
    if (pArmour == nullptr) {
        return 'A';
    }
    const WORD nCode = pArmour->GetAnimationType();
    const char cFirst = static_cast<char>(nCode >> 8);
    const char cSecond = static_cast<char>(nCode & 0xFF);
    if (cSecond == 'A' && cFirst >= '2' && cFirst <= '4') {
        return static_cast<char>('B' + (cFirst - '2'));
    }
    return 'A';
}

// The facing from the creature toward the effect's source: its source point when it names no
// object, the object's position while it is there, else 0.
SHORT FacingToSource(CGameSprite* pSprite, const CGameEffect& effect)
{
    if (effect.m_sourceId == CGameObjectArray::INVALID_INDEX) {
        return pSprite->GetDirectionTo(CPoint(effect.m_sourceX, effect.m_sourceY));
    }
    COmnGame* pGame = DamageGame();
    if (pGame == nullptr) {
        return 0;
    }
    CGameObject* pSource = ShareObject(pGame, effect.m_sourceId);
    if (pSource == nullptr) {
        return 0;
    }
    const SHORT nFacing = pSprite->GetDirectionTo(pSource->GetPos());
    ReleaseObject(pGame, effect.m_sourceId);
    return nFacing;
}

// A new death effect of the kind from the same source, for the same creature.
CGameEffect* NewDeath(const CGameEffect& effect, LONG nKind)
{
    ITEM_EFFECT record;
    CGameEffect::ClearItemEffect(&record, static_cast<WORD>(DAMAGE_EFFECT_DEATH));
    record.param2 = nKind;
    return CGameEffect::CreateEffect(&record, CPoint(effect.m_sourceX, effect.m_sourceY), effect.m_sourceId,
        CPoint(-1, -1), effect.m_sourceTarget);
}

// The creature's share of its maximum hit points, in percent.
LONG HitPointPercent(LONG nHitPoints, LONG nMaximum)
{
    return static_cast<LONG>(static_cast<LONGLONG>(nHitPoints) * 100 / std::max<LONG>(nMaximum, 1));
}

// Every effect of the id in both of the creature's lists gets the amount.
void SetAmountOfEffects(CGameSprite* pSprite, WORD nEffectId, LONG nAmount)
{
    pSprite->m_equipedEffects.ModifyEffects(nEffectId, nAmount, FALSE, 0, FALSE, FALSE);
    pSprite->m_timedEffects.ModifyEffects(nEffectId, nAmount, FALSE, 0, FALSE, FALSE);
}

} // namespace

LONG CGameEffectDamage::DeathKindOf(DWORD damageType, LONG nHitPoints)
{
    if (damageType == DAMAGE_NON_LETHAL) {
        return -1;
    }
    const SDamageType* pType = DamageTypeOf(damageType);
    if (pType == nullptr) {
        if (g_bLoggingOn) {
            g_logLine.Format("Tavrel: damage of type 0x%08X left %d hit points: an ordinary death\n",
                static_cast<unsigned>(damageType), static_cast<int>(nHitPoints));
            LogWrite(&g_errFile, &g_logLine);
            LogFlush(&g_errFile);
        }
        return DAMAGE_DEATH_ORDINARY;
    }
    if (pType->nDeepBelow != DAMAGE_NO_DEEP_KIND && nHitPoints < pType->nDeepBelow) {
        return pType->nDeepKind;
    }
    return DAMAGE_DEATH_ORDINARY;
}

BOOL CGameEffectDamage::ApplyEffect(CGameSprite* pSprite)
{
    // 1. A creature still being built from its record takes the hit at a later pass.
    if (pSprite->m_bLoadingCreatureData) {
        return TRUE;
    }
    COmnGame* pGame = DamageGame();
    const DWORD nType = static_cast<DWORD>(m_param2) & 0xFFFF0000u;
    const DWORD nMode = static_cast<DWORD>(m_param2) & 0xFFFFu;
    const SDamageType* pType = DamageTypeOf(nType);
    CDerivedStats& stats = *pSprite->GetActiveStats();
    const LONG nMaximum = stats.GetAtOffset(1);

    // 2. The hurt look replaces the colour effects.
    pSprite->m_bColorEffectsDirty = TRUE;
    const LONG nOldHitPoints = pSprite->m_baseStats.m_hitPoints;

    // 3. Some figures take no damage at all.
    CAnimationBase* pAnimation = pSprite->GetAnimation();
    if (pAnimation != nullptr && pAnimation->IsInvulnerable()) {
        m_done = TRUE;
        return TRUE;
    }
    // 4. While the party's death is shown, or the game ends, one spell harms nobody.
    if (GameIsEnding(pGame) && m_sourceResource == DAMAGE_CUT_SCENE_SPELL) {
        m_done = TRUE;
        return TRUE;
    }
    // 5. Where the source stands.
    const SHORT nFacing = FacingToSource(pSprite, *this);

    // 6. A statue or a frozen body shatters; the dead feel nothing.
    const DWORD nState = pSprite->m_baseStats.m_generalState;
    if ((nState & CGameSprite::STATE_STONE_DEATH) != 0 || (nState & CGameSprite::STATE_FROZEN_DEATH) != 0) {
        const LONG nKind = (nState & CGameSprite::STATE_STONE_DEATH) != 0 ? DAMAGE_DEATH_STONE_SHATTER
                                                                            : DAMAGE_DEATH_FROZEN_SHATTER;
        CGameEffect* pDeath = NewDeath(*this, nKind);
        if (pDeath != nullptr) {
            pSprite->AddEffect(pDeath, 1, TRUE, TRUE);
        }
        m_done = TRUE;
        return TRUE;
    }
    if (nOldHitPoints <= DAMAGE_IGNORED_BELOW || (nState & CGameSprite::STATE_DEAD) != 0) {
        m_done = TRUE;
        return TRUE;
    }

    // 7. The dice, biased against a lucky creature. A count outside 0-255 is held to it.
    const LONG nDice = std::clamp<LONG>(m_diceCount, 0, DAMAGE_MAX_DICE);
    const int nLuck = static_cast<int>(stats.GetAtOffset(DAMAGE_STAT_LUCK));
    LONGLONG nAmount = m_param1;
    for (LONG n = 0; n < nDice; n++) {
        nAmount += RandomWithBias(static_cast<int>(m_diceSides), -nLuck) + 1;
    }
    m_param1 = ClampLong(nAmount);
    const BOOL bNonZero = m_param1 != 0;
    const SHORT nSequenceBefore = pSprite->m_nSequence;

    if (nMode == MODE_DAMAGE) {
        // 8. The creature's resistance to the type.
        if (pType != nullptr) {
            const LONGLONG nResistance = stats.GetAtOffset(pType->nResistStat);
            m_param1 = ClampLong(static_cast<LONGLONG>(m_param1) - static_cast<LONGLONG>(m_param1) * nResistance / 100);
        }
        // 9. The difficulty for party members, and no single hit kills a weak one from full health.
        if (pGame != nullptr && pGame->GetCharacterPortraitNum(pSprite->m_id) != -1) {
            const BOOL bSession = g_pTessel != nullptr && g_pTessel->cNetwork.GetSessionOpen();
            const LONGLONG nPercent
                = bSession ? pGame->m_cOptions.m_nMPDifficultyMultiplier : pGame->m_cOptions.m_nDifficultyMultiplier;
            m_param1 = ClampLong(static_cast<LONGLONG>(m_param1) + static_cast<LONGLONG>(m_param1) * nPercent / 100);
            if (nMaximum < m_param1 && nMaximum < DAMAGE_WEAK_PARTY_MAXIMUM) {
                m_param1 = nMaximum - 1;
            }
        }
    }

    // 10. A spell being cast is disrupted.
    pSprite->m_bHitThisPass = TRUE;

    // 11. A puppet's hurt ends its master's link: the master leaves its area.
    const LONG nMasterId = stats.m_nStat138;
    if (nMasterId != CGameObjectArray::INVALID_INDEX && pGame != nullptr) {
        CGameObject* pMaster = nullptr;
        if (pGame->GetObjectArray().GetDeny(nMasterId, CGameObjectArray::THREAD_ASYNCH, &pMaster, -1)
            == CGameObjectArray::SUCCESS) {
            if (pMaster->GetObjectType() == CGameObject::TYPE_SPRITE) {
                static_cast<CGameSprite*>(pMaster)->SetRemoveFromArea(TRUE);
            }
            pSprite->m_derivedStats.m_nStat138 = CGameObjectArray::INVALID_INDEX;
            pGame->GetObjectArray().ReleaseDeny(nMasterId, CGameObjectArray::THREAD_ASYNCH, -1);
        }
        pSprite->m_bRefreshStats = TRUE;
    }

    // 12. The hurt voice; poison only once per delay.
    if (nType == DAMAGE_POISON) {
        if (!pSprite->HurtSoundDelayRunning()) {
            pSprite->StartHurtSoundDelay(DAMAGE_HURT_SOUND_DELAY);
            DamageSend(new CMessagePlaySoundSet(DAMAGE_SOUND_HURT, TRUE, TRUE, pSprite->m_id, pSprite->m_id));
        }
    } else if (bNonZero) {
        DamageSend(new CMessagePlaySoundSet(DAMAGE_SOUND_HURT, TRUE, TRUE, pSprite->m_id, pSprite->m_id));
    }

    // 13. The hit points by mode.
    LONGLONG nHitPoints = nOldHitPoints;
    switch (nMode) {
    case MODE_DAMAGE:
        if (bNonZero) {
            DisplayDamageText(pSprite);
        }
        if (m_param1 > 0) {
            DamageSend(new CMessageSetTrigger(
                CAITrigger(DAMAGE_TRIGGER_DAMAGED, m_param1), pSprite->m_id, pSprite->m_id));
        }
        nHitPoints -= m_param1;
        break;
    case MODE_SET:
        nHitPoints = std::min(m_param1, nMaximum);
        break;
    case MODE_PERCENT_CURRENT:
        nHitPoints = nHitPoints * m_param1 / 100;
        break;
    case MODE_PERCENT_MAXIMUM:
        nHitPoints -= static_cast<LONGLONG>(nMaximum) * m_param1 / 100;
        break;
    default:
        break;
    }
    pSprite->m_baseStats.m_hitPoints = ClampShort(nHitPoints);

    // 14. The hurt flash.
    pSprite->m_bDamageFlash = TRUE;
    pSprite->m_nDamageFlash = 128;
    pSprite->m_nDamageFlashTicks = 128;

    // 15. A party member's tooltip under the pointer shows the new hit points.
    CGameArea* pArea = pSprite->GetArea();
    if (pGame != nullptr && pGame->m_nIconIndex.load(std::memory_order_relaxed) == COmnCursor::CURSOR_TOOLTIP
        && pArea != nullptr && pArea->m_iPicked == pSprite->m_id
        && pGame->GetCharacterPortraitNum(pSprite->m_id) != -1) {
        pSprite->GetTooltip(nullptr);
    }

    // 16, 17. The hit sound and the impact.
    PlayHitSound(nType, pSprite);
    const LONG nDealt = nOldHitPoints - pSprite->m_baseStats.m_hitPoints;
    if (pType != nullptr) {
        switch (pType->eImpact) {
        case IMPACT_BLOOD:
            pSprite->StartBloodEffect(nFacing, static_cast<WORD>(std::clamp<LONG>(nDealt, 0, 0xFFFF)),
                nDealt < DAMAGE_BLOOD_LARGE_FROM ? DAMAGE_BLOOD_SMALL : DAMAGE_BLOOD_LARGE);
            break;
        case IMPACT_SOUND:
        case IMPACT_SOUND_SPLASH:
            PlaySound(CResRef(pType->szImpactSound), pSprite);
            if (pType->eImpact == IMPACT_SOUND_SPLASH) {
                // The splash lasts longer the more was dealt (in ticks, at most 255).
                pSprite->StartSpriteEffect(
                    pType->nSplash, 0, static_cast<BYTE>(std::clamp<LONGLONG>(static_cast<LONGLONG>(nDealt) * 3, 0, 255)));
            }
            break;
        case IMPACT_NONE:
            break;
        }
    }

    // 18. The creature reels, unless it reels already, is down or asleep.
    if (nSequenceBefore != DAMAGE_SEQ_HIT && nSequenceBefore != DAMAGE_SEQ_DIE && nSequenceBefore != DAMAGE_SEQ_SLEEP
        && nSequenceBefore != DAMAGE_SEQ_TWITCH) {
        pSprite->SetSequence(DAMAGE_SEQ_HIT);
    }

    // 19. Some protections leave a least number of hit points.
    const LONG nLeast = stats.GetAtOffset(DAMAGE_STAT_MINIMUM_HP);
    if (nLeast > 0 && pSprite->m_baseStats.m_hitPoints <= 0) {
        pSprite->m_baseStats.m_hitPoints = ClampShort(nLeast);
    }

    // 20. Death, or sleep after non-lethal damage.
    if (pSprite->m_baseStats.m_hitPoints <= 0) {
        if (pGame != nullptr && pGame->GetCharacterPortraitNum(pSprite->m_id) != -1
            && pSprite->m_baseStats.m_hitPoints > DAMAGE_PARTY_FLOOR) {
            pSprite->m_baseStats.m_hitPoints = 0;
        }
        const LONG nHitPointsLeft = pSprite->m_baseStats.m_hitPoints;
        CGameEffect* pNew = nullptr;
        if (nType == DAMAGE_NON_LETHAL) {
            ITEM_EFFECT record;
            CGameEffect::ClearItemEffect(&record, static_cast<WORD>(DAMAGE_EFFECT_SLEEP));
            record.timing = static_cast<WORD>(TIMING_DURATION);
            record.duration = static_cast<DWORD>((1 - static_cast<LONGLONG>(nHitPointsLeft)) * 15);
            pNew = CreateEffect(&record, pSprite->GetPos(), pSprite->m_id, CPoint(m_targetX, m_targetY), -1);
            pSprite->m_baseStats.m_hitPoints = 1;
        } else {
            pNew = NewDeath(*this, DeathKindOf(nType, nHitPointsLeft));
        }
        if (pNew != nullptr) {
            pSprite->AddEffect(pNew, 1, TRUE, TRUE);
        }
    }

    // 21. A badly wounded creature cries out: always when this hit wounded it badly, else one
    // time in ten.
    const LONG nPercentBefore = HitPointPercent(nOldHitPoints, nMaximum);
    const LONG nPercentNow = HitPointPercent(pSprite->m_baseStats.m_hitPoints, nMaximum);
    const BOOL bBadlyHurt = nPercentNow > 0 && nPercentNow < DAMAGE_BADLY_HURT_PERCENT;
    if (bBadlyHurt && (nPercentBefore > DAMAGE_BADLY_HURT_PERCENT || (rand() * 10 >> 15) == 0)) {
        DamageSend(new CMessagePlaySoundSet(DAMAGE_SOUND_BADLY_HURT, TRUE, FALSE, pSprite->m_id, pSprite->m_id));
        pSprite->AutoPause(DAMAGE_AUTO_PAUSE_WOUNDED);
    }

    // 22. Done.
    m_done = TRUE;
    return TRUE;
}

void CGameEffectDamage::PlayHitSound(DWORD damageType, CGameSprite* pSprite)
{
    const SDamageType* pType = DamageTypeOf(damageType);
    if (pType == nullptr || pType->szHitSound == nullptr) {
        return;
    }
    CString sName(pType->szHitSound);
    if (pType->bArmourLetter) {
        sName += ArmourLetter(pSprite);
    }
    pSprite->PlaySoundResRef(CResRef(static_cast<const char*>(sName)));
}

void CGameEffectDamage::OnAddSpecific(CGameSprite* pSprite)
{
    COmnGame* pGame = DamageGame();
    if (m_sourceId == CGameObjectArray::INVALID_INDEX || pGame == nullptr) {
        return;
    }
    CGameObject* pSource = ShareObject(pGame, m_sourceId);
    if (pSource == nullptr) {
        return;
    }
    const CAIObjectType& type = pSource->GetAIType();
    DamageSend(new CMessageSetTrigger(CAITrigger(DAMAGE_TRIGGER_ATTACKED_BY, type,
                                          static_cast<LONG>(static_cast<DWORD>(m_param2) >> 16)),
        m_sourceId, pSprite->m_id));
    DamageSend(new CMessageSetTrigger(CAITrigger(DAMAGE_TRIGGER_HIT, type, 0), m_sourceId, pSprite->m_id));
    if (type.GetEA() <= 30 && (pSprite->InDialog() || pSprite->m_nDialogStateA != 0)) {
        DamageSend(new CMessageDialogInterrupt(0, m_sourceId, pSprite->m_id));
    }
    ReleaseObject(pGame, m_sourceId);
}

BOOL CGameEffectDamage::CheckSave(CGameSprite* pSprite, BYTE* pSaveRolls, BYTE* pResistRoll)
{
    // 1. A mirror image takes the hit (the more images, the likelier).
    const LONG nImages = pSprite->m_nMirrorImages;
    if (nImages > 0
        && RandomWithBias(nImages + 1, static_cast<int>(pSprite->GetActiveStats()->GetAtOffset(DAMAGE_STAT_LUCK)))
            != 0) {
        DamageSend(new CMessageSetPortraitState(pSprite->m_id, pSprite->m_id, 3, static_cast<BYTE>(nImages - 1)));
        SetAmountOfEffects(pSprite, DAMAGE_EFFECT_MIRROR_IMAGE, nImages - 1);
        pSprite->m_bRefreshStats = TRUE;
        return FALSE;
    }
    // 2. A skin takes a physical hit and loses a layer.
    const DWORD nType = static_cast<DWORD>(m_param2) & 0xFFFF0000u;
    if (nType == DAMAGE_CRUSHING || nType == DAMAGE_PIERCING || nType == DAMAGE_MISSILE || nType == DAMAGE_SLASHING
        || nType == DAMAGE_NON_LETHAL) {
        const LONG nStoneskin = pSprite->m_derivedStats.GetAtOffset(DAMAGE_STAT_STONESKIN);
        if (nStoneskin > 0) {
            SetAmountOfEffects(pSprite, DAMAGE_EFFECT_STONESKIN, nStoneskin - 1);
            pSprite->m_bRefreshStats = TRUE;
            return FALSE;
        }
        if (pSprite->GetActiveStats()->GetAtOffset(DAMAGE_STAT_IRONSKIN) > 0) {
            SetAmountOfEffects(
                pSprite, DAMAGE_EFFECT_IRONSKIN, pSprite->m_derivedStats.GetAtOffset(DAMAGE_STAT_IRONSKIN) - 1);
            pSprite->m_bRefreshStats = TRUE;
            return FALSE;
        }
    }
    // 3. The saving throw.
    return CGameEffect::CheckSave(pSprite, pSaveRolls, pResistRoll);
}

// Construction and copy.

CGameEffectDamage::CGameEffectDamage(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, TRUE, -1)
{
}

CGameEffect* CGameEffectDamage::Copy()
{
    return CopyAs<CGameEffectDamage>();
}

BOOL CGameEffectDamage::UsesDice()
{
    return TRUE;
}
