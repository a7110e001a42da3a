// CGameSprite: what announces a cast: the chant by the caster's voice, the kind of spell and its
// casting graphics; the glow or sparkle around the caster for the casting time; the spell's
// casting effects, which act as the casting starts; and, when it ends, the completion sound.
//
// Threads: game-loop thread, inside the caster's action. The glow and the caster's own casting
// effects reach it through CMessageAddEffect, so they are added by the message run, under the
// hold the message handler takes, never while the main thread draws the creature.
#include "CAnimationBase.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameSprite.h"
#include "CMessageAddEffect.h"
#include "CMessageHandler.h"
#include "CMessagePlaySound.h"
#include "COmnGame.h"
#include "CSpell.h"
#include "CTavrelTessel.h"
#include "TsLog.h"

namespace {

constexpr WORD VOICE_SPELL_PRIEST = 2;
constexpr INT VOICE_SOUND_CHANNEL = 4;
constexpr BYTE VOICE_SOUND_FLAG = 1;
// The caster's invisible state bit: no glow.
constexpr DWORD VOICE_STATE_INVISIBLE = 0x10;
// The glow's effects, its timing word (a running timed effect) and its length per casting unit.
constexpr WORD VOICE_EFFECT_CASTING_GLOW = 140;
constexpr WORD VOICE_EFFECT_SPARKLE = 41;
constexpr WORD VOICE_TIMING_RUNNING = 0x1000;
constexpr DWORD VOICE_TICKS_PER_UNIT = 10;
constexpr DWORD VOICE_TICKS_EXTRA = 4;
constexpr LONG VOICE_SPARKLE_KIND = 3;
// Bit 2 of m_effectFlags: copies skip every check by effect level.
constexpr DWORD VOICE_FLAG_NO_LEVEL_CHECK = 4;
// The automatic speed adjustment's "Diable Casting Glows" switch.
constexpr INT VOICE_AUTOMATED_CASTING_GLOWS = 5;

// The chant's digits by casting graphics 9 to 16.
const char* const VOICE_DIGITS[8] = { "07", "08", "05", "02", "01", "03", "06", "04" };
// The sparkle colours by casting graphics 17 to 25 (26 to 34 repeat them).
const LONG VOICE_SPARKLE_COLOURS[9] = { 2, 1, 2, 4, 5, 11, 6, 7, 8 };

void VoiceQueue(CMessage* pMessage)
{
    g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
}

COmnGame* VoiceGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// One line in the error log.
void VoiceLogLine(const CString& sLine)
{
    LogLineEndedWhenOn(&g_errFile, sLine);
}

// Casting glows are switched off by the player or by the automatic speed adjustment.
BOOL VoiceGlowsOff()
{
    COmnGame* pGame = VoiceGame();
    return pGame != nullptr
        && (pGame->m_cOptions.m_bDisableCastingGlows != 0
            || pGame->m_cOptions.m_aAutomatedState[VOICE_AUTOMATED_CASTING_GLOWS] != 0);
}

// The chant's name, or empty for none.
CString VoiceChantName(CGameSprite& caster, WORD nSpellType, WORD nGraphics, WORD nSpeed)
{
    if (nSpeed == 0 || nGraphics < 9 || nGraphics > 16) {
        return CString();
    }
    char cVoice = 'M';
    if (nSpeed < 3) {
        cVoice = 'S';
    } else {
        const BYTE nGender = caster.GetAIType().GetGender();
        if (nGender == 2) {
            cVoice = 'F';
        } else if (nGender == 3 || nGender == 4) {
            cVoice = 'S';
        }
    }
    CAnimationBase* pAnimation = caster.GetAnimation();
    if (pAnimation != nullptr && (pAnimation->m_animationID & 1) != 0) {
        cVoice = 'S';
    }
    CString sName;
    sName.Format(
        "CHA_%c%c%s", cVoice, nSpellType == VOICE_SPELL_PRIEST ? 'P' : 'M', VOICE_DIGITS[nGraphics - 9]);
    return sName;
}

// The glow's record by casting graphics; FALSE for graphics without one.
BOOL VoiceGlowRecord(WORD nGraphics, ITEM_EFFECT& record)
{
    if (nGraphics >= 9 && nGraphics <= 16) {
        CGameEffect::ClearItemEffect(&record, VOICE_EFFECT_CASTING_GLOW);
        record.param2 = nGraphics;
        return TRUE;
    }
    if (nGraphics >= 17 && nGraphics <= 34) {
        CGameEffect::ClearItemEffect(&record, VOICE_EFFECT_SPARKLE);
        record.param1 = VOICE_SPARKLE_COLOURS[(nGraphics - 17) % 9];
        record.param2 = VOICE_SPARKLE_KIND;
        return TRUE;
    }
    return FALSE;
}

// The sound on m_sndSpell at the creature, on channel 4, and the same to the other machines.
void VoicePlay(CGameSprite& caster, const CResRef& sound)
{
    caster.m_sndSpell.SetChannel(VOICE_SOUND_CHANNEL, caster.GetArea());
    caster.m_sndSpell.m_cResRef.SetResRef(sound, TRUE, FALSE);
    caster.m_sndSpell.PlayAt(caster.m_pos.x, caster.m_pos.y, caster.m_posZ, FALSE);
    VoiceQueue(
        new CMessagePlaySound(sound, caster.m_id, caster.m_id, VOICE_SOUND_CHANNEL, VOICE_SOUND_FLAG, FALSE));
}

} // namespace

void CGameSprite::ApplyCastingEffects(CSpell* pSpell, INT nAbility, const CPoint& target)
{
    if (pSpell == nullptr || !pSpell->Demand()) {
        return;
    }
    CSpellAbilityView ability = pSpell->GetAbility(nAbility);
    if (!ability) {
        pSpell->Release();
        return;
    }
    const WORD nSpeed = ability.GetCastingSpeed();
    const WORD nGraphics = pSpell->GetCastingGraphics();

    // The chant.
    const CString sChant = VoiceChantName(*this, pSpell->GetSpellType(), nGraphics, nSpeed);
    if (!sChant.IsEmpty()) {
        VoicePlay(*this, CResRef(sChant));
    }

    // The glow, for the casting time and 4 ticks more.
    ITEM_EFFECT record;
    if ((GetActiveStats()->m_generalState & VOICE_STATE_INVISIBLE) == 0 && !VoiceGlowsOff()
        && VoiceGlowRecord(nGraphics, record)) {
        COmnGame* pGame = VoiceGame();
        const DWORD nNow
            = pGame != nullptr ? pGame->m_worldTime.m_gameTime.load(std::memory_order_relaxed) : 0;
        record.timing = VOICE_TIMING_RUNNING;
        record.duration = nNow + nSpeed * VOICE_TICKS_PER_UNIT + VOICE_TICKS_EXTRA;
        CGameEffect* pGlow = CGameEffect::CreateEffect(&record, target, m_id, CPoint(-1, -1), -1);
        if (pGlow != nullptr) {
            VoiceQueue(new CMessageAddEffect(m_id, m_id, pGlow, 0));
        }
    }

    // The casting effects, in file order.
    const INT nCount = pSpell->GetCastingEffectCount();
    for (INT n = 0; n < nCount; n++) {
        CGameEffect* pEffect = pSpell->GetCastingEffect(n);
        if (pEffect == nullptr) {
            continue;
        }
        pEffect->m_sourceX = m_pos.x;
        pEffect->m_sourceY = m_pos.y;
        pEffect->m_targetX = m_pos.x;
        pEffect->m_targetY = m_pos.y;
        pEffect->m_sourceId = m_id;
        pEffect->m_sourceTarget = m_id;
        CGameArea* pArea = GetArea();
        switch (pEffect->m_targetType) {
        case 1:
        case 9:
            VoiceQueue(new CMessageAddEffect(m_id, m_id, pEffect, 0));
            continue;
        case 3:
            pEffect->m_effectFlags |= VOICE_FLAG_NO_LEVEL_CHECK;
            ApplyEffectToParty(pEffect);
            break;
        case 4:
        case 5:
        case 8:
            pEffect->m_effectFlags |= VOICE_FLAG_NO_LEVEL_CHECK;
            if (pArea != nullptr) {
                pArea->ApplyEffectToObjects(pEffect, pEffect->m_targetType == 5, FALSE, 0,
                    pEffect->m_targetType == 8 ? this : nullptr);
            }
            break;
        case 6:
        case 7: {
            pEffect->m_effectFlags |= VOICE_FLAG_NO_LEVEL_CHECK;
            COmnGame* pGame = VoiceGame();
            const BOOL bMember = pGame != nullptr && pGame->GetCharacterPortraitNum(m_id) != -1;
            if (pEffect->m_targetType == 6 && bMember) {
                ApplyEffectToParty(pEffect);
            } else if (pArea != nullptr) {
                pArea->ApplyEffectToObjects(pEffect, FALSE, TRUE, GetAIType().GetSpecifics(), nullptr);
            }
            break;
        }
        default: {
            // Target type 2 (a preset target) has no meaning for a casting effect; other types name
            // no receiver. Either is dropped, the cast goes on.
            if (pEffect->m_targetType == 2) {
                CString sLine;
                sLine.Format(
                    "CGameSprite::ApplyCastingEffects: %ld drops casting effect %lu of target type 2",
                    static_cast<long>(m_id), static_cast<unsigned long>(pEffect->m_effectId));
                VoiceLogLine(sLine);
            }
            break;
        }
        }
        delete pEffect;
    }
    pSpell->Release();
}

void CGameSprite::PlaySpellCompletionSound(CSpell* pSpell, INT nAbility)
{
    if (pSpell == nullptr || !pSpell->Demand()) {
        return;
    }
    const BOOL bAbility = pSpell->GetAbility(nAbility) ? TRUE : FALSE;
    const CResRef sound = pSpell->GetCompletionSound();
    pSpell->Release();
    if (!bAbility) {
        return;
    }
    m_sndSpell.Stop();
    VoicePlay(*this, sound);
}
