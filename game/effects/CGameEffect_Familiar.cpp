// The familiar opcodes 192, 195 and 196 (see the header).
#include "CGameEffect_Familiar.h"

#include <cstdlib>
#include <cstring>

#include "CGameArea.h"
#include "CGameEffectList.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageAddEffect.h"
#include "CMessageCreateVisualEffect.h"
#include "CMessageDisplayTextRef.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "CVisualEffect.h"
#include "EffectOpcodeSupport.h"

using namespace EffectOpcodeSupport;

namespace {

// Texts: the caster is not the protagonist; a familiar is already there; the familiar died.
constexpr STRREF FAMILIAR_TEXT_NOT_PROTAGONIST = 8538;
constexpr STRREF FAMILIAR_TEXT_ALREADY_THERE = 8537;
constexpr STRREF FAMILIAR_TEXT_DIED = 8536;
constexpr COLORREF FAMILIAR_REFUSAL_COLOUR = 255;
constexpr COLORREF FAMILIAR_DEATH_COLOUR = 12507095;
// The familiar's allegiance, its arrival visual and the expansion form's suffix.
constexpr BYTE FAMILIAR_EA = 3;
constexpr const char* FAMILIAR_VISUAL = "SPANISUM";
constexpr const char* FAMILIAR_EXPANSION_SUFFIX = "25";
constexpr int FAMILIAR_EXPANSION_STEM = 6;
// The effects the familiar gives and takes: hit points, constitution, damage, the death watch,
// the flag watch (with the expansion swap done or not), and the stat-148 marker.
constexpr WORD FAMILIAR_OP_HIT_POINTS = 18;
constexpr WORD FAMILIAR_OP_CON = 10;
constexpr WORD FAMILIAR_OP_DAMAGE = 12;
constexpr WORD FAMILIAR_OP_DEATH_WATCH = 195;
constexpr WORD FAMILIAR_OP_FLAG_WATCH = 196;
constexpr WORD FAMILIAR_OP_MARKER = 268;
constexpr LONG FAMILIAR_DEATH_WATCH_FLAGS = 0x400000;
constexpr LONG FAMILIAR_SWAP_DONE = 2;

COmnGame* FamiliarGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// One effect of an item-effect record with the defaults, sent to the target with the caller.
void SendEffect(WORD nId, LONG nParam1, LONG nParam2, DWORD nTiming, const CPoint& source, LONG sourceId,
    LONG caller, LONG target)
{
    ITEM_EFFECT record;
    CGameEffect::ClearItemEffect(&record, nId);
    record.param1 = nParam1;
    record.param2 = nParam2;
    record.timing = static_cast<WORD>(nTiming);
    CGameEffect* pEffect = CGameEffect::CreateEffect(&record, source, sourceId, CPoint(-1, -1), -1);
    if (pEffect != nullptr) {
        Send(new CMessageAddEffect(caller, target, pEffect, 0));
    }
}

// A new familiar: on the familiars list, global, of the familiar's allegiance.
void MakeFamiliar(COmnGame& game, CGameSprite& familiar)
{
    game.AddCharacterToFamiliars(familiar.m_id);
    familiar.MakeGlobal();
    SetNewCreatureEA(familiar, FAMILIAR_EA);
}

} // namespace

// ---- CGameEffectOp192 (192) ----

CGameEffectOp192::CGameEffectOp192(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp192::Copy()
{
    return CopyAs<CGameEffectOp192>();
}

BOOL CGameEffectOp192::ApplyEffect(CGameSprite* pSprite)
{
    COmnGame* pGame = FamiliarGame();
    CGameArea* pArea = pSprite->GetArea();
    // 1. A caster in no area tries again at its next pass.
    if (pArea == nullptr || pGame == nullptr) {
        return TRUE;
    }
    // 2, 3. Only the protagonist, and only one familiar at a time.
    if (pSprite->m_id != pGame->GetCharacterId(0) || pGame->m_bFamiliarSummoned) {
        const STRREF strText = pSprite->m_id != pGame->GetCharacterId(0) ? FAMILIAR_TEXT_NOT_PROTAGONIST
                                                                         : FAMILIAR_TEXT_ALREADY_THERE;
        pSprite->DisplayTextRef(-1, strText, FAMILIAR_REFUSAL_COLOUR, FAMILIAR_REFUSAL_COLOUR);
        m_done = TRUE;
        return TRUE;
    }
    // 4. The familiar of the caster's mage level and alignment; the expansion's stronger form.
    const CAIObjectType& type = pSprite->GetAIType();
    const BYTE nLevel = pSprite->GetActiveStats()->GetMageLevel(type.GetClass());
    CString sName;
    pGame->DrawFamiliarResRef(nLevel, type.GetAlignment(), sName);
    // An alignment outside the nine has no familiar: nothing is made.
    if (sName.IsEmpty()) {
        CString sWhy;
        sWhy.Format("no familiar for the alignment 0x%02X", static_cast<unsigned>(type.GetAlignment()));
        LogEnds(*this, sWhy);
        m_done = TRUE;
        return TRUE;
    }
    if (pGame->m_bExpansion) {
        sName = sName.Left(FAMILIAR_EXPANSION_STEM) + FAMILIAR_EXPANSION_SUFFIX;
    }
    // 5. The familiar, built from its creature file (not locked: no one else knows it yet).
    CGameSprite* pFamiliar = NewCreatureFromResource(CResRef(sName));
    if (pFamiliar == nullptr) {
        LogEnds(*this, "the familiar " + sName + " cannot be made");
        m_done = TRUE;
        return TRUE;
    }
    const SHORT nHitPoints = pFamiliar->m_baseStats.m_hitPoints;
    // 6, 7.
    MakeFamiliar(*pGame, *pFamiliar);
    // 8, 9. On the open cell nearest the target point, which the effect keeps.
    const CPoint pos = NearestOpenPoint(*pArea, CPoint(m_targetX, m_targetY), *pSprite);
    m_targetX = pos.x;
    m_targetY = pos.y;
    EnterAreaOnItsList(*pFamiliar, pArea, pos);
    // 10.
    pFamiliar->SetFacing(static_cast<SHORT>(rand() * 16 >> 15));
    // 11. Its arrival, here and on the other machines.
    CVisualEffect::CreateVisualEffect(FAMILIAR_VISUAL, pArea, pos, -1, CPoint(-1, -1), 0, FALSE, -1);
    Send(new CMessageCreateVisualEffect(
        CResRef(FAMILIAR_VISUAL), pArea->m_resRef, pos, pos, 0, pSprite->m_id, pSprite->m_id));
    // 12. The master's bonus, the familiar's two watches and its marker.
    const CPoint casterPos = pSprite->GetPos();
    const CPoint familiarPos = pFamiliar->GetPos();
    const LONG idCaster = pSprite->m_id;
    const LONG idFamiliar = pFamiliar->m_id;
    SendEffect(
        FAMILIAR_OP_HIT_POINTS, nHitPoints / 2, 0, TIMING_PERMANENT, casterPos, idCaster, idCaster, idCaster);
    SendEffect(FAMILIAR_OP_DEATH_WATCH, -nHitPoints / 2, FAMILIAR_DEATH_WATCH_FLAGS, TIMING_PERMANENT_SAVED,
        familiarPos, idCaster, idCaster, idFamiliar);
    SendEffect(FAMILIAR_OP_MARKER, 0, 0, TIMING_PERMANENT, familiarPos, idCaster, idCaster, idFamiliar);
    SendEffect(FAMILIAR_OP_FLAG_WATCH, pGame->m_bExpansion ? FAMILIAR_SWAP_DONE : 0, 0,
        TIMING_PERMANENT_SAVED, familiarPos, idCaster, idCaster, idFamiliar);
    // 13.
    m_done = TRUE;
    return TRUE;
}

// ---- CGameEffectOp195 (195) ----

CGameEffectOp195::CGameEffectOp195(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp195::Copy()
{
    return CopyAs<CGameEffectOp195>();
}

BOOL CGameEffectOp195::ApplyEffect(CGameSprite* pSprite)
{
    // 1. The watch goes on while the familiar lives.
    if (pSprite->IsAlive()) {
        m_done = FALSE;
        return TRUE;
    }
    // 2-4. The protagonist pays for its death: the hit-point bonus taken back, as damage too, and
    // a point of constitution. A protagonist out of reach loses nothing.
    COmnGame* pGame = FamiliarGame();
    const LONG idMaster = pGame != nullptr ? pGame->GetCharacterId(0) : CGameObjectArray::INVALID_INDEX;
    CGameObject* pObject = pGame != nullptr ? ShareObject(pGame, idMaster) : nullptr;
    if (pObject != nullptr) {
        if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
            auto* pMaster = static_cast<CGameSprite*>(pObject);
            Send(new CMessageDisplayTextRef(static_cast<STRREF>(pMaster->GetNameRef()), FAMILIAR_TEXT_DIED,
                FAMILIAR_DEATH_COLOUR, FAMILIAR_DEATH_COLOUR, -1, idMaster, idMaster));
            const CPoint pos = pSprite->GetPos();
            SendEffect(FAMILIAR_OP_CON, -1, 0, m_timing, pos, pSprite->m_id, pSprite->m_id, idMaster);
            SendEffect(
                FAMILIAR_OP_HIT_POINTS, m_param1, 0, m_timing, pos, pSprite->m_id, pSprite->m_id, idMaster);
            SendEffect(
                FAMILIAR_OP_DAMAGE, -m_param1, 0, m_timing, pos, pSprite->m_id, pSprite->m_id, idMaster);
        }
        ReleaseObject(pGame, idMaster);
    }
    // 5.
    m_done = TRUE;
    return TRUE;
}

// ---- CGameEffectOp196 (196) ----

CGameEffectOp196::CGameEffectOp196(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp196::Copy()
{
    return CopyAs<CGameEffectOp196>();
}

BOOL CGameEffectOp196::ApplyEffect(CGameSprite* pSprite)
{
    COmnGame* pGame = FamiliarGame();
    if (pGame == nullptr) {
        return TRUE;
    }
    // 1. The expansion swap, once: the familiar's stronger form takes its place and its effects.
    CString sName = pSprite->GetResRef().GetResRefStr();
    if (pGame->m_bExpansion && m_param1 != FAMILIAR_SWAP_DONE && !sName.IsEmpty()) {
        m_param1 = FAMILIAR_SWAP_DONE;
        if (sName[0] == '*') {
            sName.SetAt(0, 'f');
        }
        sName = sName.Left(FAMILIAR_EXPANSION_STEM) + FAMILIAR_EXPANSION_SUFFIX;
        CGameSprite* pNew = NewCreatureFromResource(CResRef(sName));
        if (pNew == nullptr) {
            LogEnds(*this, "the expansion swap skipped: the familiar " + sName + " cannot be made");
        } else {
            const LONG idNew = pNew->m_id;
            CGameObject* pObject = nullptr;
            BYTE nResult = 0;
            do {
                nResult
                    = pGame->GetObjectArray().GetDeny(idNew, CGameObjectArray::THREAD_ASYNCH, &pObject, -1);
            } while (nResult == CGameObjectArray::SHARED || nResult == CGameObjectArray::DENIED);
            if (nResult != CGameObjectArray::SUCCESS) {
                // The old familiar stays where it is; the new one never enters the game.
                LogEnds(*this, "the expansion swap skipped: the familiar " + sName + " cannot be locked");
                delete pNew;
            } else {
                MakeFamiliar(*pGame, *pNew);
                EnterAreaOnItsList(*pNew, pSprite->GetArea(), pSprite->GetPos());
                POSITION pos = pSprite->m_timedEffects.GetHeadPosition();
                while (pos != nullptr) {
                    auto* pEffect = static_cast<CGameEffect*>(pSprite->m_timedEffects.GetNext(pos));
                    pNew->m_timedEffects.AddTail(pEffect->Copy());
                }
                CVariable named;
                const CString sScript = pNew->GetScriptName();
                memcpy(named.m_name, static_cast<LPCTSTR>(sScript),
                    strnlen(static_cast<LPCTSTR>(sScript), sizeof(named.m_name)));
                named.m_nValue = idNew;
                pGame->m_namedCreatures.AddKey(named);
                pGame->GetObjectArray().ReleaseDeny(idNew, CGameObjectArray::THREAD_ASYNCH, -1);
                pSprite->SetRemoveFromArea(TRUE);
            }
        }
    }
    // 2.
    const BOOL bAlive = pSprite->IsAlive();
    pGame->m_bFamiliarSummoned = bAlive;
    m_done = !bAlive;
    return TRUE;
}

BOOL CGameEffectOp196::OnLoad(CGameSprite* pSprite)
{
    return ApplyEffect(pSprite);
}
