// The text, sound, movie, screen-shake, spell-book and area-map opcodes 139, 174, 152, 269, 234,
// 257 and 239.
//
// Threads: the game-loop thread, inside the creature's effect pass. The texts and shakes travel as
// messages; the movie, the spell book and the area map are asked of their screens, which switch on
// the main thread's next frame.
#include "CGameEffect_Screen.h"

#include <algorithm>
#include <cstdint>

#include "C2DArray.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "CKeyTable.h"
#include "CMessageScreenShake.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CScreenWizSpell.h"
#include "CScreenWorld.h"
#include "CTavrelProjector.h"
#include "CTavrelTessel.h"
#include "EffectOpcodeSupport.h"
#include "EffectStates.h"

namespace {

// The game modes in which no spell book opens: the cut scene and the second special mode.
constexpr DWORD MODE_CUTSCENE = 0x1016E;
constexpr DWORD MODE_SPECIAL = 0x3016E;
// The source type of an effect made by a spell.
constexpr DWORD SOURCE_SPELL = 1;

COmnGame* Game()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// The ticks until the effect's end tick, never below 0.
LONG RemainingTicks(const CGameEffect& effect)
{
    COmnGame* pGame = Game();
    const int64_t nNow = pGame != nullptr ? pGame->m_worldTime.m_gameTime.load() : 0;
    return static_cast<LONG>(std::clamp<int64_t>(static_cast<int64_t>(effect.m_duration) - nNow, 0, INT32_MAX));
}

// The selection start of opcodes 234 and 257: TRUE when the effect is over.
BOOL StartSpellSelection(CGameSprite& sprite, BYTE nMaxLevel, BYTE nSpells, SHORT nMode, const CString& sSource)
{
    COmnGame* pGame = Game();
    if (pGame == nullptr) {
        return TRUE;
    }
    const DWORD nGameMode = pGame->m_gameSave.m_mode;
    if (nGameMode == MODE_CUTSCENE || nGameMode == MODE_SPECIAL) {
        return TRUE;
    }
    CScreenWizSpell* pBook = g_pTavrelTessel->m_pEngineWizSpell;
    if (pBook == nullptr) {
        return TRUE;
    }
    if (g_pTavrelTessel->m_pActiveEngine == pBook) {
        // Another pass is due; the effect tries again then.
        sprite.m_bRefreshStats = TRUE;
        return FALSE;
    }
    pBook->SelectCharacter(pGame->GetCharacterPortraitNum(sprite.m_id));
    pBook->StartContingency(nMaxLevel, nSpells, nMode, sSource);
    return TRUE;
}

} // namespace

// ---- CGameEffectDisplayString (139) ----

CGameEffectDisplayString::CGameEffectDisplayString(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectDisplayString::Copy()
{
    return CopyAs<CGameEffectDisplayString>();
}

BOOL CGameEffectDisplayString::ApplyEffect(CGameSprite* pSprite)
{
    COmnGame* pGame = Game();
    if (m_param1 != -1 && pGame != nullptr && (pGame->m_cOptions.m_nEffectTextLevel & TEXT_LEVEL_EFFECTS) != 0) {
        EffectStates::SendFeedbackText(*pSprite, static_cast<STRREF>(m_param1));
    }
    m_done = TRUE;
    return TRUE;
}

// ---- CGameEffectPlaySound (174) ----

CGameEffectPlaySound::CGameEffectPlaySound(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectPlaySound::Copy()
{
    return CopyAs<CGameEffectPlaySound>();
}

BOOL CGameEffectPlaySound::ApplyEffect(CGameSprite* pSprite)
{
    PlaySound(m_resource, pSprite);
    m_done = TRUE;
    return TRUE;
}

// ---- CGameEffectPlayMovie (152) ----

CGameEffectPlayMovie::CGameEffectPlayMovie(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectPlayMovie::Copy()
{
    return CopyAs<CGameEffectPlayMovie>();
}

BOOL CGameEffectPlayMovie::ApplyEffect(CGameSprite* /*pSprite*/)
{
    m_done = TRUE;
    CKeyTable* pKeys = g_pTessel != nullptr ? g_pTessel->cDimm.GetKeyTable() : nullptr;
    BOOL bPlay = pKeys != nullptr && pKeys->FindKey(m_resource, CTavrelProjector::RES_TYPE_MOVIE) != nullptr;
    COmnGame* pGame = Game();
    if (!bPlay && pGame != nullptr) {
        const C2DArray& table = pGame->GetRuleTables().m_tMVESND;
        bPlay = table.GetAt(CString("OVERRIDE"), m_resource.GetResRefStr()) != table.GetDefault();
    }
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    if (bPlay && pWorld != nullptr) {
        pWorld->PlayMovie(m_resource, 0, 1);
    }
    return TRUE;
}

// ---- CGameEffectOp269 (269) ----

CGameEffectOp269::CGameEffectOp269(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp269::Copy()
{
    return CopyAs<CGameEffectOp269>();
}

BOOL CGameEffectOp269::ApplyEffect(CGameSprite* pSprite)
{
    // The shake lasts the ticks left, held within the message's 16 bits: an end tick already past
    // shakes for none rather than wrapping into a long shake.
    const WORD nDuration = static_cast<WORD>(std::min<LONG>(RemainingTicks(*this), 0xFFFF));
    const CHAR nAmount = static_cast<CHAR>(m_param1 & 0xFF);
    const CHAR nSecond = m_param2 == 1 ? static_cast<CHAR>(-nAmount) : nAmount;
    EffectOpcodeSupport::Send(new CMessageScreenShake(nDuration, nAmount, nSecond, 1, pSprite->m_id, pSprite->m_id));
    m_done = TRUE;
    return TRUE;
}

// ---- CGameEffectOp234 (234) ----

CGameEffectOp234::CGameEffectOp234(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp234::Copy()
{
    return CopyAs<CGameEffectOp234>();
}

BOOL CGameEffectOp234::ApplyEffect(CGameSprite* pSprite)
{
    const CString sSource = m_sourceType == SOURCE_SPELL ? m_sourceResource.GetResRefStr() : CString();
    if (StartSpellSelection(*pSprite, static_cast<BYTE>(m_param1 & 0xFF), static_cast<BYTE>(m_param2 & 0xFF),
            static_cast<SHORT>((static_cast<DWORD>(m_param2) >> 16) & 0xFFFF), sSource)) {
        m_done = TRUE;
    }
    return TRUE;
}

// ---- CGameEffectOp257 (257) ----

CGameEffectOp257::CGameEffectOp257(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp257::Copy()
{
    return CopyAs<CGameEffectOp257>();
}

BOOL CGameEffectOp257::ApplyEffect(CGameSprite* pSprite)
{
    if (StartSpellSelection(*pSprite, static_cast<BYTE>(m_param1 & 0xFF), static_cast<BYTE>(m_param2 & 0xFF),
            SELECTION_MODE, m_sourceResource.GetResRefStr())) {
        m_done = TRUE;
    }
    return TRUE;
}

// ---- CGameEffectOp239 (239) ----

CGameEffectOp239::CGameEffectOp239(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp239::Copy()
{
    return CopyAs<CGameEffectOp239>();
}

BOOL CGameEffectOp239::ApplyEffect(CGameSprite* pSprite)
{
    CGameArea* pArea = pSprite->GetArea();
    if (pArea == nullptr) {
        return TRUE;
    }
    pArea->RequestRevealPick(pSprite, RemainingTicks(*this), static_cast<BYTE>(m_param2 & 0xFF));
    m_done = TRUE;
    return TRUE;
}
