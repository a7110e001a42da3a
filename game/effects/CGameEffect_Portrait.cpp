// The portrait, name, icon, button and sequence opcodes 103, 107, 121, 138, 142, 144 and 314.
//
// Threads: the game-loop thread, inside the creature's effect pass, with the creature held for
// exclusive access by its area (the sequence change reaches the animation that the render draws
// under the creature's share).
#include "CGameEffect_Portrait.h"

#include "CDerivedStats.h"
#include "CGameSprite.h"
#include "CMessageSetSpriteResRefA.h"
#include "CMessageSetSpriteResRefB.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "EffectOpcodeSupport.h"
#include "EffectStates.h"
#include "TsLog.h"

namespace {

// The creature flag that keeps the stone skin away.
constexpr DWORD STONE_SKIN_REFUSED = 0x800;

} // namespace

// ---- CGameEffectSetSequence (138) ----

CGameEffectSetSequence::CGameEffectSetSequence(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectSetSequence::Copy()
{
    // CopyAs is given the class by name so that the copy is built as this opcode's own class and
    // keeps its ApplyEffect. Naming another class here would produce a copy that acts as a
    // different opcode.
    return CopyAs<CGameEffectSetSequence>();
}

BOOL CGameEffectSetSequence::ApplyEffect(CGameSprite* pSprite)
{
    // A dead creature keeps the sequence it is in. This return comes before m_done is set, so the
    // branch does not use the effect up.
    if ((pSprite->GetActiveStats()->m_generalState & CDerivedStats::STATE_DEAD) != 0) {
        return TRUE;
    }
    // A number the creature has no sequence for is logged by SetSequence, which changes nothing;
    // the effect ends either way.
    pSprite->SetSequence(static_cast<SHORT>(m_param2 & 0xFF));
    // The sequence is a single request, so the effect is finished once it has been passed on. Left
    // unfinished, it would restart the sequence at each pass.
    m_done = TRUE;
    return TRUE;
}

// ---- CGameEffectPortraitIcon (142) ----

CGameEffectPortraitIcon::CGameEffectPortraitIcon(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectPortraitIcon::Copy()
{
    return CopyAs<CGameEffectPortraitIcon>();
}

BOOL CGameEffectPortraitIcon::ApplyEffect(CGameSprite* pSprite)
{
    // This test stands before the range check: the reserved number adds no icon, logs nothing and
    // does not end the effect.
    if (m_param2 == ICON_RESERVED) {
        return TRUE;
    }
    // The icon list holds 16-bit numbers: a number from data beyond them would show another icon.
    if (m_param2 < 0 || m_param2 > 0x7FFF) {
        if (g_bLoggingOn) {
            g_logLine.Format(
                "Tavrel: effect 142 with icon %ld ends: no such icon\n", static_cast<long>(m_param2));
            LogWrite(&g_errFile, &g_logLine);
            LogFlush(&g_errFile);
        }
        // The effect ends whether or not logging is on. Ending it also keeps the same line from
        // being logged at every pass.
        m_done = TRUE;
        return TRUE;
    }
    // The range check above makes this cast exact. Without it 0x10001 would be cut to icon 1, and
    // 0x8000 would turn negative.
    EffectStates::AddPortraitIcon(*pSprite, static_cast<SHORT>(m_param2));
    // The icon is already on the creature by now, so a missing game object costs only the portrait
    // refresh. The refresh has to follow AddPortraitIcon, or it would be asked for before the list
    // holds the new icon.
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame != nullptr) {
        pGame->UpdatePortrait(pGame->GetCharacterPortraitNum(pSprite->m_id), 1);
    }
    return TRUE;
}

// ---- CGameEffectName (103) ----

CGameEffectName::CGameEffectName(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectName::Copy()
{
    return CopyAs<CGameEffectName>();
}

BOOL CGameEffectName::ApplyEffect(CGameSprite* pSprite)
{
    // The name goes into the base statistics and not the derived ones, which are rebuilt at each
    // pass. That is why one application is enough and the effect can end at once.
    pSprite->m_baseStats.m_name = static_cast<STRREF>(m_param1);
    m_done = TRUE;
    return TRUE;
}

// ---- CGameEffectPortrait (107) ----

CGameEffectPortrait::CGameEffectPortrait(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectPortrait::Copy()
{
    return CopyAs<CGameEffectPortrait>();
}

BOOL CGameEffectPortrait::ApplyEffect(CGameSprite* pSprite)
{
    if (m_param2 == PORTRAIT_SMALL) {
        // The bytes are stored on the creature first, then a message with the same resource is
        // sent, so the local record is already up to date when Send is called.
        m_resource.CopyToBytes(pSprite->m_baseStats.m_portraitSmall);
        EffectOpcodeSupport::Send(new CMessageSetSpriteResRefA(m_resource, pSprite->m_id, pSprite->m_id));
    } else if (m_param2 == PORTRAIT_LARGE) {
        m_resource.CopyToBytes(pSprite->m_baseStats.m_portraitLarge);
        EffectOpcodeSupport::Send(new CMessageSetSpriteResRefB(m_resource, pSprite->m_id, pSprite->m_id));
    }
    // A selector that is neither small nor large changes nothing and sends nothing, but the effect
    // still ends.
    m_done = TRUE;
    return TRUE;
}

// ---- CGameEffectVisualAnimationEffect (121) ----

CGameEffectVisualAnimationEffect::CGameEffectVisualAnimationEffect(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectVisualAnimationEffect::Copy()
{
    return CopyAs<CGameEffectVisualAnimationEffect>();
}

BOOL CGameEffectVisualAnimationEffect::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectDisableButton (144) ----

CGameEffectDisableButton::CGameEffectDisableButton(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectDisableButton::Copy()
{
    return CopyAs<CGameEffectDisableButton>();
}

BOOL CGameEffectDisableButton::ApplyEffect(CGameSprite* pSprite)
{
    // Comparing as unsigned covers both ends of the array in one test: -1 becomes 0xFFFFFFFF and
    // is refused like any number from DISABLED_BUTTONS upward. The mark goes into the derived
    // statistics, so the effect stays unfinished and sets it again at each pass.
    if (static_cast<DWORD>(m_param2) < static_cast<DWORD>(CDerivedStats::DISABLED_BUTTONS)) {
        pSprite->m_derivedStats.m_disabledButtons[m_param2] = 1;
    }
    return TRUE;
}

// ---- CGameEffectOp314 (314) ----

CGameEffectOp314::CGameEffectOp314(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp314::Copy()
{
    return CopyAs<CGameEffectOp314>();
}

BOOL CGameEffectOp314::ApplyEffect(CGameSprite* pSprite)
{
    // A creature with the refusal flag ends the effect before the statistic is written or the skin
    // is shown.
    if ((pSprite->m_baseStats.m_flags & STONE_SKIN_REFUSED) != 0) {
        m_done = TRUE;
        return TRUE;
    }
    // The value is stored before the test for zero, so the pass that ends the effect also leaves 0
    // in the statistic.
    pSprite->m_derivedStats.m_nStat199 = m_param1;
    if (m_param1 == 0) {
        m_done = TRUE;
        return TRUE;
    }
    EffectOpcodeSupport::ShowStoneSkin(*pSprite);
    return TRUE;
}

void CGameEffectOp314::OnRemove(CGameSprite* pSprite)
{
    EffectOpcodeSupport::EndStoneSkin(*pSprite);
}
