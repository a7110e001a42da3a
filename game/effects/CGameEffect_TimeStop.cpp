// The opcodes 231 (time stop), 273 (area update), 304 (party raise) and 307 (tracking): effects
// that act beyond the creature that carries them. Each runs once and ends.
//
// Threads: the game-loop thread, inside the creature's effect pass. The time stop and the area
// update reach every machine as messages; tracking takes each object it marks exclusively through
// the object table, one at a time (the creature's own exclusive hold nests).
#include "CGameEffect_TimeStop.h"

#include <cstdint>
#include <cstdio>

#include "../creature/SwingRules.h"
#include "C2DArray.h"
#include "CAIObjectType.h"
#include "CDerivedStats.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSpawning.h"
#include "CGameSprite.h"
#include "CMessageAddEffect.h"
#include "CMessageAreaUpdate.h"
#include "CMessageDisplayText.h"
#include "CMessageDisplayTextRef.h"
#include "CMessageSetGameAreaValue.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "EffectOpcodeSupport.h"
#include "EffectTiming.h"

namespace {

// The raise-dead effect of opcode 304.
constexpr WORD TIME_STOP_OPCODE_RAISE = 32;
// The live statistic that keeps a creature from being tracked.
constexpr SHORT TIME_STOP_STAT_UNTRACKABLE = 195;
// The text that wraps a tracking text given by reference, with the token it fills.
constexpr STRREF TIME_STOP_TRACKING_WRAPPER = 67807;
constexpr const char* TIME_STOP_TRACKING_TOKEN = "CREATURE";
constexpr COLORREF TIME_STOP_TEXT_COLOUR = 0xBED7D7;

COmnGame* TimeStopGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// The ticks left until the effect's end tick at the present game tick.
DWORD TimeStopRemaining(const CGameEffect& effect)
{
    return EffectTiming::RemainingTicks(effect.m_duration, EffectTiming::Now());
}

LONG TimeStopId(void* p)
{
    return static_cast<LONG>(reinterpret_cast<intptr_t>(p));
}

} // namespace

// ---- CGameEffectOp231 (231) ----

CGameEffectOp231::CGameEffectOp231(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp231::Copy()
{
    return CopyAs<CGameEffectOp231>();
}

// An effect whose end has come (or a permanent one, whose end tick is 0) stops nothing: the
// message is sent only for ticks that remain.
BOOL CGameEffectOp231::ApplyEffect(CGameSprite* pSprite)
{
    const DWORD nTicks = TimeStopRemaining(*this);
    if (nTicks > 0) {
        EffectOpcodeSupport::Send(
            new CMessageSetGameAreaValue(static_cast<LONG>(nTicks), pSprite->m_id, pSprite->m_id));
    }
    m_done = TRUE;
    return TRUE;
}

// ---- CGameEffectOp273 (273) ----

CGameEffectOp273::CGameEffectOp273(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp273::Copy()
{
    return CopyAs<CGameEffectOp273>();
}

BOOL CGameEffectOp273::ApplyEffect(CGameSprite* pSprite)
{
    if (pSprite->m_pArea == nullptr) {
        return TRUE; // waits until the creature is in an area
    }
    EffectOpcodeSupport::Send(new CMessageAreaUpdate(pSprite->m_pArea->m_resRef, -1, -1));
    m_done = TRUE;
    return TRUE;
}

// ---- CGameEffectOp304 (304) ----

CGameEffectOp304::CGameEffectOp304(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp304::Copy()
{
    return CopyAs<CGameEffectOp304>();
}

BOOL CGameEffectOp304::ApplyEffect(CGameSprite* pSprite)
{
    m_done = TRUE;
    COmnGame* pGame = TimeStopGame();
    if (pGame == nullptr) {
        return TRUE;
    }
    for (SHORT nSlot = 0; nSlot < pGame->m_nCharacters; nSlot++) {
        const LONG idMember = pGame->GetCharacterId(nSlot);
        if (idMember == CGameObjectArray::INVALID_INDEX) {
            continue;
        }
        ITEM_EFFECT item;
        CGameEffect::ClearItemEffect(&item, TIME_STOP_OPCODE_RAISE);
        CGameEffect* pRaise = CGameEffect::CreateEffect(&item, CPoint(-1, -1), -1, CPoint(-1, -1), -1);
        if (pRaise != nullptr) {
            EffectOpcodeSupport::Send(new CMessageAddEffect(pSprite->m_id, idMember, pRaise, 0));
        }
    }
    return TRUE;
}

// ---- CGameEffectOp307 (307) ----

CGameEffectOp307::CGameEffectOp307(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp307::Copy()
{
    return CopyAs<CGameEffectOp307>();
}

// A creature in no area has nothing around it to track: the effect ends without marking or text.
BOOL CGameEffectOp307::ApplyEffect(CGameSprite* pSprite)
{
    m_done = TRUE;
    CGameArea* pArea = pSprite->m_pArea;
    COmnGame* pGame = TimeStopGame();
    if (pArea == nullptr || pGame == nullptr) {
        return TRUE;
    }
    const DWORD nTicks = TimeStopRemaining(*this);
    const SHORT nRange = static_cast<SHORT>(m_param1 & 0xFFFF);
    const CAIObjectType& anyone = CAIObjectType::ANYONE;
    CGameObjectArray& objects = pGame->m_cObjectArray;

    // 1. - 2. The creatures around.
    CPtrList ids;
    if (pSprite->GetVertListPos() != nullptr) {
        pArea->GetAllInRangeFromObject(pSprite->GetVertListPos(), pSprite->m_pos, anyone, nRange,
            pSprite->GetTerrainTable(), ids, FALSE, FALSE);
    } else {
        pArea->GetAllInRange(pSprite->m_pos, anyone, nRange, pSprite->GetTerrainTable(), ids, FALSE, FALSE);
    }
    for (POSITION pos = ids.GetHeadPosition(); pos != nullptr;) {
        const LONG id = TimeStopId(ids.GetNext(pos));
        CGameObject* pObject = nullptr;
        if (objects.GetDenyWhileBusy(id, CGameObjectArray::THREAD_ASYNCH, &pObject)
            != CGameObjectArray::SUCCESS) {
            continue;
        }
        if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
            CGameSprite* pCreature = static_cast<CGameSprite*>(pObject);
            if (pCreature->GetActiveStats()->GetAtOffset(TIME_STOP_STAT_UNTRACKABLE) == 0) {
                pCreature->m_nTrackedTicks = nTicks;
            }
        }
        objects.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, -1);
    }

    // 3. The spawn points among everything around: they carry no object type of their own, so
    // the search takes untyped objects too.
    pArea->GetAllInRangeByType(
        pSprite->m_pos, anyone, nRange, pSprite->GetTerrainTable(), ids, FALSE, FALSE, TRUE);
    for (POSITION pos = ids.GetHeadPosition(); pos != nullptr;) {
        const LONG id = TimeStopId(ids.GetNext(pos));
        CGameObject* pObject = nullptr;
        if (objects.GetDenyWhileBusy(id, CGameObjectArray::THREAD_ASYNCH, &pObject)
            != CGameObjectArray::SUCCESS) {
            continue;
        }
        if (pObject->GetObjectType() == CGameObject::TYPE_SPAWNING) {
            static_cast<CGameSpawning*>(pObject)->m_nTrackedTicks = nTicks;
        }
        objects.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, -1);
    }

    // 4. The area's tracking text: "O_" names a text shown as it is, else it fills the wrapper.
    const C2DArray& table = pGame->GetRuleTables().m_tTRACKING;
    CString sCell = table.GetAt(CString("STRREF"), pArea->m_resRef.GetResRefStr());
    BOOL bDirect = FALSE;
    if (sCell.GetLength() >= 2 && sCell.Left(2) == "O_") {
        sCell = sCell.Mid(2);
        bDirect = TRUE;
    }
    int nText = -1;
    if (std::sscanf(static_cast<const char*>(sCell), "%d", &nText) != 1) {
        nText = -1;
    }
    const STRREF strText = static_cast<STRREF>(nText);
    if (strText == static_cast<STRREF>(-1)) {
        return TRUE;
    }
    // 5.
    const COLORREF rgbName = SwingRules::FeedbackNameColor(*pSprite);
    if (bDirect) {
        auto* pMessage = new CMessageDisplayTextRef(static_cast<STRREF>(pSprite->GetNameRef()), strText,
            rgbName, TIME_STOP_TEXT_COLOUR, -1, pSprite->m_id, pSprite->m_id);
        pMessage->m_bShowInMode502 = 1;
        EffectOpcodeSupport::Send(pMessage);
    } else {
        CString sTracked;
        CRuleTables::FetchText(strText, sTracked);
        CRuleTables::SetToken(TIME_STOP_TRACKING_TOKEN, sTracked);
        CString sLine;
        CRuleTables::FetchText(TIME_STOP_TRACKING_WRAPPER, sLine);
        EffectOpcodeSupport::Send(new CMessageDisplayText(
            pSprite->GetName(), sLine, rgbName, TIME_STOP_TEXT_COLOUR, -1, pSprite->m_id, pSprite->m_id));
    }
    return TRUE;
}
