// The image copies (236) and the puppet link (237) (see the header).
#include "CGameEffectCreateImage.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "CAIScript.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "EffectOpcodeSupport.h"
#include "EffectTiming.h"

using namespace EffectOpcodeSupport;

namespace {

constexpr const char* IMAGE_SCRIPT_NAME = "COPY";
constexpr BYTE IMAGE_GENDER = 7;
// The image rule's bounds (the party's side up to 15 here) and the EAs it gives.
constexpr BYTE IMAGE_EA_PARTY_SIDE = 15;
constexpr BYTE IMAGE_EA_HOSTILE_SIDE = 200;
constexpr BYTE IMAGE_EA_ALLY = 4;
constexpr BYTE IMAGE_EA_ENEMY = 255;
// A source of this EA or more gives its misleading image the "M" script of level 4.
constexpr BYTE IMAGE_EA_OWN_SCRIPT = 31;
constexpr SHORT IMAGE_SCRIPT_LEVEL = 4;
constexpr DWORD IMAGE_FLAG_CLEARED = 0x800;
constexpr DWORD IMAGE_INVISIBILITY_SCHOOL = 5;
// The effects an image and its source receive.
constexpr WORD IMAGE_OP_UNSUMMON = 68;
constexpr WORD IMAGE_OP_LINK = 237;
constexpr WORD IMAGE_OP_ATTACK_NO = 1;
constexpr WORD IMAGE_OP_DISABLE_SPELL_TYPE = 145;
constexpr WORD IMAGE_OP_DISABLE_BUTTON = 144;
constexpr WORD IMAGE_OP_LEVEL_DRAIN = 216;
constexpr WORD IMAGE_OP_INVISIBLE = 20;
// Party slots a puppet master can be named by.
constexpr LONG PUPPET_PARTY_SLOTS = 6;

COmnGame* ImageGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// The spell the copy of a named kind casts at itself.
const char* KindSpell(LONG nKind)
{
    switch (nKind) {
    case CGameEffectCreateImage::KIND_MISLEADING:
        return "MISLEAD";
    case CGameEffectCreateImage::KIND_PROJECTED:
        return "PROJIMAG";
    default:
        return "SIMULACR";
    }
}

// The level 4 script's name ending in "M": the eighth character of a full name, else appended.
CResRef ScriptNameWithM(const CGameSprite& copy)
{
    CAIScript* pScript = copy.GetScript(IMAGE_SCRIPT_LEVEL);
    if (pScript == nullptr || pScript->GetResRef().IsEmpty()) {
        return CResRef();
    }
    CString sName = pScript->GetResRef().GetResRefStr();
    if (sName.GetLength() >= 8) {
        sName = sName.Left(7);
    }
    return CResRef(sName + "M");
}

// The copy's three object types, kept apart while the kind changes them, and written back.
struct SKeptTypes {
    CAIObjectType current;
    CAIObjectType start;
    CAIObjectType live;

    void SetGender(BYTE n)
    {
        current.m_gender = n;
        start.m_gender = n;
        live.m_gender = n;
    }
    void SetEA(BYTE n)
    {
        current.SetEA(n);
        start.SetEA(n);
        live.SetEA(n);
    }
    void WriteInto(CGameSprite& copy) const
    {
        copy.m_typeAIPersistent = start;
        copy.SetAllAITypes(current, FALSE, FALSE);
        copy.m_typeAIOriginal = live;
    }
};

// One effect for the image: permanent, with the seconds left where it lasts, from the source.
class CImageEffects {
public:
    CImageEffects(CGameEffect& effect, CGameSprite& source, CGameSprite& copy, LONG nSlot)
        : m_effect(effect)
        , m_source(source)
        , m_copy(copy)
        , m_nSlot(nSlot)
        , m_nSeconds(EffectTiming::RemainingSeconds(effect.m_duration, EffectTiming::Now()))
    {
    }
    CGameEffect* Give(WORD nId, LONG nParam1, LONG nParam2, BOOL bLasts)
    {
        ITEM_EFFECT record;
        CGameEffect::ClearItemEffect(&record, nId);
        record.param1 = nParam1;
        record.param2 = nParam2;
        record.timing = static_cast<WORD>(CGameEffect::TIMING_PERMANENT);
        record.duration = bLasts ? static_cast<DWORD>(m_nSeconds) : 0;
        CGameEffect* pEffect = CGameEffect::CreateEffect(
            &record, m_source.GetPos(), m_source.m_id, CPoint(m_effect.m_targetX, m_effect.m_targetY), -1);
        if (pEffect != nullptr) {
            m_copy.AddEffect(pEffect, 1, TRUE, TRUE);
        }
        return pEffect;
    }
    void Link(LONG nKind) { Give(IMAGE_OP_LINK, m_nSlot, nKind, FALSE); }

    // The misleading image: it cannot attack, cast or use the buttons of its source.
    void Misleading()
    {
        Link(CGameEffectCreateImage::KIND_MISLEADING);
        Give(IMAGE_OP_ATTACK_NO, 0, 1, TRUE);
        for (LONG nType : { 0, 1, 2 }) {
            Give(IMAGE_OP_DISABLE_SPELL_TYPE, 0, nType, TRUE);
        }
        for (LONG nButton : { 8, 9, 11, 12, 13 }) {
            Give(IMAGE_OP_DISABLE_BUTTON, 0, nButton, TRUE);
        }
    }
    // The projected image: it cannot attack; its link keeps the source's hit points.
    void Projected()
    {
        Give(IMAGE_OP_ATTACK_NO, 0, 1, TRUE);
        CGameEffect* pLink = Give(IMAGE_OP_LINK, m_nSlot, CGameEffectCreateImage::KIND_PROJECTED, FALSE);
        if (pLink != nullptr) {
            pLink->m_param3 = m_source.m_baseStats.m_hitPoints;
        }
    }
    // The simulacrum: drained by half the source's level.
    void Simulacrum()
    {
        const BYTE nLevel = m_source.GetActiveStats()->GetAverageLevel(m_source.GetAIType().GetClass());
        Give(IMAGE_OP_LEVEL_DRAIN, nLevel >> 1, 0, FALSE);
        Link(CGameEffectCreateImage::KIND_SIMULACRUM);
    }

private:
    CGameEffect& m_effect;
    CGameSprite& m_source;
    CGameSprite& m_copy;
    LONG m_nSlot;
    LONG m_nSeconds;
};

} // namespace

// ---- CGameEffectCreateImage (236) ----

CGameEffectCreateImage::CGameEffectCreateImage(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectCreateImage::Copy()
{
    return CopyAs<CGameEffectCreateImage>();
}

BOOL CGameEffectCreateImage::ApplyEffect(CGameSprite* pSprite)
{
    // 1. A source in no area tries again at its next pass.
    CGameArea* pArea = pSprite->GetArea();
    if (pArea == nullptr) {
        return TRUE;
    }
    // 2. Only the first application makes an image (a record read back after it acted does not).
    if (!m_firstCall) {
        m_done = TRUE;
        return TRUE;
    }
    m_firstCall = FALSE;
    // 3.
    CGameSprite* pCopy = pSprite->Copy(TRUE, FALSE);
    if (pCopy == nullptr) {
        LogEnds(*this, "the source cannot be copied");
        m_done = TRUE;
        return TRUE;
    }
    CGameSprite& copy = *pCopy;
    for (CAIObjectType* pType : { &copy.m_typeAI, &copy.m_typeAIOriginal, &copy.m_typeAIPersistent }) {
        pType->SetName(IMAGE_SCRIPT_NAME);
    }
    // 4.
    SKeptTypes kept { copy.m_typeAI, copy.m_typeAIOriginal, copy.m_typeAIOriginal };
    // 5. The image goes when the effect's time is out; a permanent effect's image stays.
    if (m_timing != TIMING_PERMANENT) {
        ITEM_EFFECT record;
        CGameEffect::ClearItemEffect(&record, IMAGE_OP_UNSUMMON);
        record.param1 = 1;
        record.timing = static_cast<WORD>(TIMING_DELAY_PERMANENT);
        record.duration = static_cast<DWORD>(EffectTiming::RemainingSeconds(m_duration, EffectTiming::Now()));
        CGameEffect* pTimer
            = CGameEffect::CreateEffect(&record, copy.GetPos(), copy.m_id, CPoint(m_targetX, m_targetY), -1);
        if (pTimer != nullptr) {
            copy.AddEffect(pTimer, 1, TRUE, TRUE);
        }
    }
    // 6. No scripts but that of level 3.
    for (SHORT nLevel : { 0, 1, 2 }) {
        copy.SetScript(nLevel, nullptr);
    }
    const CResRef scriptM = ScriptNameWithM(copy);
    for (SHORT nLevel : { 4, 5, 6, 7 }) {
        copy.SetScript(nLevel, nullptr);
    }
    // 7. No dialog, no experience for killing it.
    copy.m_dialog = CResRef();
    copy.m_secondDialog = CResRef();
    copy.m_baseStats.m_xpValue = 0;
    copy.m_baseStats.m_flags &= ~IMAGE_FLAG_CLEARED;
    // 8-11. The named kinds.
    const LONG nKind = m_param2;
    if (nKind == KIND_MISLEADING || nKind == KIND_PROJECTED || nKind == KIND_SIMULACRUM) {
        COmnGame* pGame = ImageGame();
        const LONG nSlot = pGame != nullptr ? pGame->FindCharacterSlot(pSprite->m_id) : -1;
        CImageEffects effects(*this, *pSprite, copy, nSlot);
        const BYTE nSourceEA = pSprite->GetAIType().GetEA();
        if (nKind == KIND_MISLEADING) {
            // Twice the source's hit points, computed wide and held within the 16-bit field.
            const LONG nDoubled = static_cast<LONG>(copy.m_baseStats.m_hitPoints) * 100 / 50;
            copy.m_baseStats.m_hitPoints = static_cast<SHORT>(std::clamp<LONG>(nDoubled, SHRT_MIN, SHRT_MAX));
            kept.SetGender(IMAGE_GENDER);
            effects.Misleading();
            if (nSourceEA >= IMAGE_EA_OWN_SCRIPT) {
                copy.SetScript(IMAGE_SCRIPT_LEVEL, new CAIScript(scriptM));
            }
            // 9.
            kept.WriteInto(copy);
        } else if (nKind == KIND_PROJECTED) {
            effects.Projected();
            kept.SetGender(IMAGE_GENDER);
        } else {
            effects.Simulacrum();
        }
        // 10. The image rule.
        if (nSourceEA <= IMAGE_EA_PARTY_SIDE) {
            if (pGame != nullptr) {
                pGame->AddCharacterToAllies(copy.m_id);
            }
            kept.SetEA(IMAGE_EA_ALLY);
            kept.WriteInto(copy);
        } else if (nSourceEA >= IMAGE_EA_HOSTILE_SIDE) {
            kept.SetEA(IMAGE_EA_ENEMY);
            kept.WriteInto(copy);
        }
        // 11. The kind's spell, and the misleading image's source hides until the effect ends.
        copy.FireSpell(CResRef(KindSpell(nKind)), &copy, FALSE, -1, nullptr, FALSE, FALSE);
        if (nKind == KIND_MISLEADING) {
            ITEM_EFFECT record;
            CGameEffect::ClearItemEffect(&record, IMAGE_OP_INVISIBLE);
            CGameEffect* pInvisible = CGameEffect::CreateEffect(
                &record, pSprite->GetPos(), pSprite->m_id, CPoint(m_targetX, m_targetY), -1);
            if (pInvisible != nullptr) {
                pInvisible->m_timing = m_timing;
                pInvisible->m_duration = m_duration;
                pInvisible->m_school = IMAGE_INVISIBILITY_SCHOOL;
                pSprite->AddEffect(pInvisible, 1, TRUE, TRUE);
            }
        }
    }
    // 12, 13. On the open cell nearest its source.
    const CPoint pos = NearestOpenPoint(*pArea, pSprite->GetPos(), *pSprite);
    copy.m_bIsImage = TRUE;
    copy.m_idImageSource = pSprite->m_id;
    EnterAreaOnItsList(copy, pArea, pos);
    // 14.
    m_done = TRUE;
    return TRUE;
}

// ---- CGameEffectOp237 (237) ----

CGameEffectOp237::CGameEffectOp237(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp237::Copy()
{
    return CopyAs<CGameEffectOp237>();
}

BOOL CGameEffectOp237::ApplyEffect(CGameSprite* pSprite)
{
    COmnGame* pGame = ImageGame();
    if (pGame == nullptr) {
        return TRUE;
    }
    // 1. The master: the effect's source (whose party slot the effect keeps), or the party member
    // of the slot.
    LONG idMaster = CGameObjectArray::INVALID_INDEX;
    if (m_param1 == -1) {
        idMaster = m_sourceId;
        m_param1 = pGame->GetCharacterPortraitNum(idMaster);
    } else if (m_param1 >= 0 && m_param1 < PUPPET_PARTY_SLOTS) {
        idMaster = pGame->GetCharacterId(static_cast<SHORT>(m_param1));
    }
    // 2. The puppet's link and kind.
    pSprite->m_derivedStats.m_nStat138 = idMaster;
    pSprite->m_derivedStats.m_nStat139 = m_param2;
    // 3-5. In a session the puppet goes to the player who runs a party member master, and the
    // master learns its puppet.
    CGameObject* pObject = ShareObject(pGame, idMaster);
    if (pObject == nullptr) {
        return TRUE;
    }
    const BOOL bSession = g_pTessel != nullptr && g_pTessel->cNetwork.GetSessionOpen();
    BOOL bTellMaster = FALSE;
    if (bSession && pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
        auto* pMaster = static_cast<CGameSprite*>(pObject);
        if (!pMaster->IsControlledHere() && pGame->GetCharacterPortraitNum(idMaster) != -1) {
            g_pTavrelTessel->GetTavrelMessage()->GiveObjectControl(
                static_cast<DWORD>(pMaster->m_remotePlayerId), pSprite->m_id);
            bTellMaster = TRUE;
        }
    }
    // The share is given back before the exclusive access is asked: the table would refuse the
    // latter for as long as this thread held the former.
    ReleaseObject(pGame, idMaster);
    if (bTellMaster) {
        BYTE nResult = 0;
        do {
            nResult
                = pGame->GetObjectArray().GetDeny(idMaster, CGameObjectArray::THREAD_ASYNCH, &pObject, -1);
        } while (nResult == CGameObjectArray::SHARED || nResult == CGameObjectArray::DENIED);
        if (nResult == CGameObjectArray::SUCCESS) {
            static_cast<CGameSprite*>(pObject)->m_derivedStats.m_nStat141 = pSprite->m_id;
            pGame->GetObjectArray().ReleaseDeny(idMaster, CGameObjectArray::THREAD_ASYNCH, -1);
        }
    }
    return TRUE;
}
