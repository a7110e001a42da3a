// The game-level opcodes 115, 117, 187, 225, 253, 254, 265, 274, 298, 309 and 316: effects that
// reach beyond the creature into the game. They set game variables, write and erase area-map
// notes, reveal an area, show an alignment or magic with a pulse and a sound, move the creature
// next to an enemy, start a cut scene or make the creature rest.
//
// Threads: the game-loop thread, inside the creature's effect pass. Every change that the other
// machines must see leaves as a message; another object is reached through the object table and
// given back before the call returns.
#include "CGameEffect_GameLevel.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "../creature/SwingRules.h"
#include "CAIAction.h"
#include "CAIObjectType.h"
#include "CGameArea.h"
#include "CGameEffectList.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageAddAction.h"
#include "CMessageCutSceneMode.h"
#include "CMessageDisplayTextRef.h"
#include "CMessageExploreArea.h"
#include "CMessagePlaySound.h"
#include "CMessageSetVariable.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "EffectOpcodeSupport.h"

namespace {

// The pulse these effects put on the creature (effect 50) and its two lengths.
constexpr WORD GAME_LEVEL_OPCODE_PULSE = 50;
constexpr LONG GAME_LEVEL_PULSE_LONG = 0x1E0000;
constexpr LONG GAME_LEVEL_PULSE_SHORT = 0x50000;
constexpr LONG GAME_LEVEL_COLOUR_GREEN = 0xFF00;
constexpr LONG GAME_LEVEL_COLOUR_JUMP = static_cast<LONG>(0xFFFFFF00u);
constexpr const char* GAME_LEVEL_SOUND_MAGIC = "EFF_M35A";
constexpr COLORREF GAME_LEVEL_TEXT_COLOUR = 0xBED7D7;
// The effect-text option bit that shows the alignment texts.
constexpr DWORD GAME_LEVEL_ALIGNMENT_TEXTS = 8;
// The base record's dead bit.
constexpr DWORD GAME_LEVEL_STATE_DEAD = 0x800;
// The cut-scene input modes, the action that starts a cut-scene script, and the script.
constexpr DWORD GAME_LEVEL_MODE_CUTSCENE = 0x1016E;
constexpr DWORD GAME_LEVEL_MODE_SPECIAL = 0x3016E;
constexpr SHORT GAME_LEVEL_ACTION_START_CUTSCENE = 120;
constexpr const char* GAME_LEVEL_CUTSCENE_SCRIPT = "cut250a";

// Opcode 115 by its second parameter: the ALIGN values it detects, the pulse colour, the sound
// and the text.
struct SGameLevelAlignment {
    BYTE aAlign[3];
    LONG rgbPulse;
    const char* szSound;
    STRREF strText;
};
constexpr SGameLevelAlignment GAME_LEVEL_ALIGNMENTS[3] = {
    { { 0x13, 0x23, 0x33 }, 0xFF00, "EFF_M35A", 16505 },
    { { 0x12, 0x22, 0x32 }, static_cast<LONG>(0xFF800000u), "EFF_M37", 16504 },
    { { 0x11, 0x21, 0x31 }, 0xFF0000, "ACT_08", 16503 },
};

COmnGame* GameLevelGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// A name field of up to nSize bytes, up to its first zero byte.
CString GameLevelName(const BYTE* pField, size_t nSize = 32)
{
    size_t n = 0;
    while (n < nSize && pField[n] != 0) {
        n++;
    }
    return CString(reinterpret_cast<const char*>(pField), static_cast<int>(n));
}

// The three resource names of the effect joined (each up to 8 characters).
CString GameLevelJoined(const CGameEffect& effect)
{
    return GameLevelName(effect.m_resource.GetBuffer(), 8) + GameLevelName(effect.m_resource2.GetBuffer(), 8)
        + GameLevelName(effect.m_resource3.GetBuffer(), 8);
}

// The pulse of the colour on the creature; bFromCreature gives it the creature's position as its
// source point, the creature as source and the target point.
void GameLevelPulse(
    CGameSprite& sprite, LONG rgbColour, LONG nLength, BOOL bFromCreature, const CPoint& ptTarget)
{
    ITEM_EFFECT item;
    CGameEffect::ClearItemEffect(&item, GAME_LEVEL_OPCODE_PULSE);
    item.param1 = rgbColour;
    item.param2 = nLength;
    CGameEffect* pPulse = bFromCreature
        ? CGameEffect::CreateEffect(&item, sprite.m_pos, sprite.m_id, ptTarget, -1)
        : CGameEffect::CreateEffect(&item, CPoint(-1, -1), -1, CPoint(-1, -1), -1);
    if (pPulse != nullptr) {
        sprite.AddEffect(pPulse, TRUE, FALSE, TRUE);
    }
}

// Opcodes 265 and 309: the variable of the joined name set, or added to with the second
// parameter's low byte 1, through a message of the scope; a new one is stored first. A table
// that cannot be had (a creature without locals) still sends the message.
void GameLevelSetVariable(
    const CGameEffect& effect, CGameSprite& sprite, CVariableHash* pTable, const char* szScope)
{
    const CString sName = GameLevelJoined(effect);
    BYTE nMode = 0;
    if (pTable != nullptr && pTable->FindKey(sName) != nullptr) {
        nMode = static_cast<BYTE>(effect.m_param2 & 0xFF);
    } else if (pTable != nullptr) {
        CVariable var;
        var.Clear();
        var.SetName(sName);
        var.m_nValue = effect.m_param1;
        pTable->AddKey(var);
    }
    EffectOpcodeSupport::Send(
        new CMessageSetVariable(CString(szScope), sName, effect.m_param1, nMode, sprite.m_id, sprite.m_id));
}

} // namespace

// ---- CGameEffectDetectAlignment (115) ----

CGameEffectDetectAlignment::CGameEffectDetectAlignment(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectDetectAlignment::Copy()
{
    return CopyAs<CGameEffectDetectAlignment>();
}

BOOL CGameEffectDetectAlignment::ApplyEffect(CGameSprite* pSprite)
{
    m_done = TRUE;
    if (m_param2 < 0 || m_param2 > 2) {
        return TRUE;
    }
    const SGameLevelAlignment& row = GAME_LEVEL_ALIGNMENTS[m_param2];
    const BYTE nAlign = pSprite->GetAIType().GetAlignment();
    if (nAlign != row.aAlign[0] && nAlign != row.aAlign[1] && nAlign != row.aAlign[2]) {
        return TRUE;
    }
    GameLevelPulse(*pSprite, row.rgbPulse, GAME_LEVEL_PULSE_LONG, FALSE, CPoint(-1, -1));
    EffectOpcodeSupport::Send(
        new CMessagePlaySound(CResRef(row.szSound), TRUE, pSprite->m_id, pSprite->m_id));
    COmnGame* pGame = GameLevelGame();
    if (pGame != nullptr && (pGame->m_cOptions.m_nEffectTextLevel & GAME_LEVEL_ALIGNMENT_TEXTS) != 0) {
        EffectOpcodeSupport::Send(new CMessageDisplayTextRef(static_cast<STRREF>(pSprite->GetNameRef()),
            row.strText, SwingRules::FeedbackNameColor(*pSprite), GAME_LEVEL_TEXT_COLOUR, -1, pSprite->m_id,
            pSprite->m_id));
    }
    return TRUE;
}

// ---- CGameEffectShowArea (117) ----

CGameEffectShowArea::CGameEffectShowArea(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectShowArea::Copy()
{
    return CopyAs<CGameEffectShowArea>();
}

BOOL CGameEffectShowArea::ApplyEffect(CGameSprite* pSprite)
{
    if (pSprite->m_pArea != nullptr) {
        EffectOpcodeSupport::Send(
            new CMessageExploreArea(pSprite->m_pArea->m_resRef.GetResRefStr(), pSprite->m_id, pSprite->m_id));
    }
    m_done = TRUE;
    return TRUE;
}

// ---- CGameEffectSetLocalVariable (187) ----

CGameEffectSetLocalVariable::CGameEffectSetLocalVariable(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectSetLocalVariable::Copy()
{
    return CopyAs<CGameEffectSetLocalVariable>();
}

BOOL CGameEffectSetLocalVariable::ApplyEffect(CGameSprite* pSprite)
{
    CVariableHash* pLocals = pSprite->m_pLocalVariables;
    if (pLocals == nullptr) {
        return TRUE;
    }
    CVariable var;
    var.Clear();
    const CString sName = GameLevelName(m_variableName);
    var.SetName(sName);
    var.m_wData1 = static_cast<WORD>(m_effectFlags & 0xFFFF);
    var.m_wData2 = static_cast<WORD>(m_param3 & 0xFFFF);
    var.m_dwData = static_cast<DWORD>(m_param2);
    var.m_nValue = m_param1;
    var.m_dValue = static_cast<double>(m_param4);
    const CString sString = GameLevelJoined(*this).Left(static_cast<int>(sizeof(var.m_string)));
    std::memcpy(var.m_string, static_cast<const char*>(sString), static_cast<size_t>(sString.GetLength()));
    if (m_special != 0 && pLocals->FindKey(sName) != nullptr) {
        return TRUE;
    }
    pLocals->AddKey(var);
    EffectOpcodeSupport::Send(
        new CMessageSetVariable(CString("LOCALS"), sName, m_param1, 0, pSprite->m_id, pSprite->m_id));
    if (m_special == 0) {
        m_done = TRUE;
    }
    return TRUE;
}

// ---- CGameEffectOp225 (225) ----

CGameEffectOp225::CGameEffectOp225(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp225::Copy()
{
    return CopyAs<CGameEffectOp225>();
}

BOOL CGameEffectOp225::ApplyEffect(CGameSprite* pSprite)
{
    m_done = TRUE;
    BOOL bFound = FALSE;
    for (CGameEffectList* pList : { &pSprite->m_timedEffects, &pSprite->m_equipedEffects }) {
        for (POSITION pos = pList->GetHeadPosition(); pos != nullptr && !bFound;) {
            const CGameEffect* pEffect = static_cast<const CGameEffect*>(pList->GetNext(pos));
            bFound = (pEffect->m_effectFlags & 1) != 0;
        }
        if (bFound) {
            break;
        }
    }
    if (bFound) {
        GameLevelPulse(
            *pSprite, GAME_LEVEL_COLOUR_GREEN, GAME_LEVEL_PULSE_LONG, TRUE, CPoint(m_targetX, m_targetY));
        EffectOpcodeSupport::Send(
            new CMessagePlaySound(CResRef(GAME_LEVEL_SOUND_MAGIC), TRUE, pSprite->m_id, pSprite->m_id));
    }
    return TRUE;
}

// ---- CGameEffectAddAreaNote (253) ----

CGameEffectAddAreaNote::CGameEffectAddAreaNote(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectAddAreaNote::Copy()
{
    return CopyAs<CGameEffectAddAreaNote>();
}

BOOL CGameEffectAddAreaNote::ApplyEffect(CGameSprite* pSprite)
{
    if (pSprite->m_pArea == nullptr) {
        return TRUE;
    }
    pSprite->m_pArea->m_notes.AddNoteStrRef(
        static_cast<STRREF>(m_param1), static_cast<WORD>(m_targetX), static_cast<WORD>(m_targetY));
    m_done = TRUE;
    return TRUE;
}

// ---- CGameEffectRemoveAreaNote (254) ----

CGameEffectRemoveAreaNote::CGameEffectRemoveAreaNote(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectRemoveAreaNote::Copy()
{
    return CopyAs<CGameEffectRemoveAreaNote>();
}

BOOL CGameEffectRemoveAreaNote::ApplyEffect(CGameSprite* pSprite)
{
    if (pSprite->m_pArea == nullptr) {
        return TRUE;
    }
    pSprite->m_pArea->m_notes.RemoveNoteStrRef(
        static_cast<STRREF>(m_param1), static_cast<WORD>(m_targetX), static_cast<WORD>(m_targetY));
    m_done = TRUE;
    return TRUE;
}

// ---- CGameEffectSetGlobalVariable (265) ----

CGameEffectSetGlobalVariable::CGameEffectSetGlobalVariable(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectSetGlobalVariable::Copy()
{
    return CopyAs<CGameEffectSetGlobalVariable>();
}

BOOL CGameEffectSetGlobalVariable::ApplyEffect(CGameSprite* pSprite)
{
    COmnGame* pGame = GameLevelGame();
    GameLevelSetVariable(*this, *pSprite, pGame != nullptr ? &pGame->GetVariables() : nullptr, "GLOBAL");
    m_done = TRUE;
    return TRUE;
}

// ---- CGameEffectOp274 (274) ----

CGameEffectOp274::CGameEffectOp274(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp274::Copy()
{
    return CopyAs<CGameEffectOp274>();
}

BOOL CGameEffectOp274::ApplyEffect(CGameSprite* pSprite)
{
    CGameArea* pArea = pSprite->m_pArea;
    if (pArea == nullptr || (pSprite->m_baseStats.m_generalState & GAME_LEVEL_STATE_DEAD) != 0) {
        m_done = TRUE;
        return TRUE;
    }
    // 2. The enemies in sight.
    CPtrList ids;
    const CAIObjectType enemies = pSprite->GetAIType().GetEnemyFilter();
    if (pSprite->GetVertListPos() != nullptr) {
        pArea->GetAllInRangeFromObject(pSprite->GetVertListPos(), pSprite->m_pos, enemies,
            pSprite->GetVisualRange(), pSprite->GetTerrainTable(), ids, TRUE, FALSE);
    } else {
        pArea->GetAllInRange(
            pSprite->m_pos, enemies, pSprite->GetVisualRange(), pSprite->GetTerrainTable(), ids, TRUE, FALSE);
    }
    // 3. One of them; of two or more, never the first found.
    const INT nCount = static_cast<INT>(ids.GetCount());
    if (nCount == 0) {
        m_done = TRUE;
        return TRUE;
    }
    INT nPick = 0;
    if (nCount >= 2) {
        nPick = 1 + static_cast<INT>((static_cast<LONGLONG>(nCount - 1) * std::rand()) / 32768);
    }
    POSITION pos = ids.FindIndex(nPick);
    const LONG idEnemy = static_cast<LONG>(reinterpret_cast<intptr_t>(ids.GetAt(pos)));
    // 4. - 5. Moved to it at once; an enemy that cannot be reached is tried again next pass.
    COmnGame* pGame = GameLevelGame();
    CGameObject* pEnemy = EffectOpcodeSupport::ShareObject(pGame, idEnemy);
    if (pEnemy == nullptr) {
        m_done = FALSE;
        return TRUE;
    }
    const CPoint ptEnemy = pEnemy->m_pos;
    EffectOpcodeSupport::ReleaseObject(pGame, idEnemy);
    pSprite->JumpToPoint(ptEnemy.x, ptEnemy.y, TRUE, FALSE, FALSE);
    // 6.
    GameLevelPulse(
        *pSprite, GAME_LEVEL_COLOUR_JUMP, GAME_LEVEL_PULSE_SHORT, TRUE, CPoint(m_targetX, m_targetY));
    m_done = TRUE;
    return TRUE;
}

// ---- CGameEffectOp298 (298) ----

CGameEffectOp298::CGameEffectOp298(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp298::Copy()
{
    return CopyAs<CGameEffectOp298>();
}

BOOL CGameEffectOp298::ApplyEffect(CGameSprite* pSprite)
{
    m_done = TRUE;
    COmnGame* pGame = GameLevelGame();
    if (pGame == nullptr) {
        return TRUE;
    }
    const DWORD nMode = pGame->m_gameSave.m_mode;
    if (nMode == GAME_LEVEL_MODE_CUTSCENE || nMode == GAME_LEVEL_MODE_SPECIAL) {
        return TRUE;
    }
    pGame->StorePartyLocations(TRUE);
    const LONG idFirst = pGame->GetCharacterId(0);
    EffectOpcodeSupport::Send(new CMessageCutSceneMode(1, pSprite->m_id, pSprite->m_id));
    // The first party member runs the cut scene's script; an empty party has nobody to run it.
    if (idFirst != CGameObjectArray::INVALID_INDEX) {
        CAIAction action(GAME_LEVEL_ACTION_START_CUTSCENE);
        action.SetString1(CString(GAME_LEVEL_CUTSCENE_SCRIPT));
        EffectOpcodeSupport::Send(new CMessageAddAction(action, pSprite->m_id, idFirst));
    }
    return TRUE;
}

// ---- CGameEffectOp309 (309) ----

CGameEffectOp309::CGameEffectOp309(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp309::Copy()
{
    return CopyAs<CGameEffectOp309>();
}

BOOL CGameEffectOp309::ApplyEffect(CGameSprite* pSprite)
{
    GameLevelSetVariable(*this, *pSprite, pSprite->m_pLocalVariables, "LOCALS");
    m_done = TRUE;
    return TRUE;
}

// ---- CGameEffectOp316 (316) ----

CGameEffectOp316::CGameEffectOp316(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp316::Copy()
{
    return CopyAs<CGameEffectOp316>();
}

BOOL CGameEffectOp316::ApplyEffect(CGameSprite* pSprite)
{
    pSprite->Rest(TRUE);
    m_done = TRUE;
    return TRUE;
}
