// The spell-casting opcodes 145, 146, 148, 214, 252 and 311.
//
// Threads: the game-loop thread, inside the creature's effect pass, with the creature held for
// exclusive access by its area. Opcode 146 never casts itself: it hands the cast to a message,
// which runs at the start of an update with both objects held through the object table.
#include "CGameEffect_SpellCasting.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "C2DArray.h"
#include "CAIAction.h"
#include "CButtonData.h"
#include "CDerivedStats.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "CKeyTable.h"
#include "CMessageAppendAction.h"
#include "CMessageFireSpell.h"
#include "COmnGame.h"
#include "CResSpell.h"
#include "CScreenInventory.h"
#include "CSpell.h"
#include "CTavrelTessel.h"
#include "EffectOpcodeSupport.h"
#include "TsAssert.h"
#include "TsUtil.h"

namespace {

constexpr SHORT ACTION_SPELL_AT_OBJECT = 113;
constexpr SHORT ACTION_SPELL_AT_POINT = 114;
constexpr WORD FEEDBACK_MAGE_DISABLED = 11;
constexpr WORD FEEDBACK_PRIEST_DISABLED = 12;
// The target-count byte of a spell ability record.
constexpr DWORD ABILITY_TARGET_COUNT = 0x0D;

COmnGame* Game()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// Whether the key table knows the spell's SPL resource (no log line for a missing one).
BOOL SpellExists(const CResRef& spell)
{
    CKeyTable* pKeys = g_pTessel != nullptr ? g_pTessel->cDimm.GetKeyTable() : nullptr;
    return pKeys != nullptr && !spell.IsEmpty() && pKeys->FindKey(spell, CResSpell::RES_TYPE) != nullptr;
}

// A party caster of the type: mage classes 1, 19, 5 for type 0, priest classes 3, 11, 6, 12 for
// type 1 (a class contained in a multi-class counts).
BOOL CastsType(CGameSprite& sprite, LONG nType)
{
    static const BYTE MAGES[] = { 1, 19, 5 };
    static const BYTE PRIESTS[] = { 3, 11, 6, 12 };
    const CAIObjectType& type = sprite.GetAIType();
    if (nType == CGameEffectDisableSpellType::TYPE_MAGE) {
        for (BYTE n : MAGES) {
            if (type.IsClass(n, TRUE)) {
                return TRUE;
            }
        }
    } else if (nType == CGameEffectDisableSpellType::TYPE_PRIEST) {
        for (BYTE n : PRIESTS) {
            if (type.IsClass(n, TRUE)) {
                return TRUE;
            }
        }
    }
    return FALSE;
}

// Hands a new list to the creature as its spell choices (the old one deleted) and switches the
// action bar to the choice state.
void OfferChoices(CGameSprite& sprite, CButtonDataList* pList)
{
    delete sprite.m_plstSelectSpell;
    sprite.m_plstSelectSpell = pList;
    if (COmnGame* pGame = Game()) {
        pGame->m_cButtonArray.SetState(COmnButtonArray::STATE_EFFECT_SPELL_CHOICE);
    }
}

} // namespace

// ---- CGameEffectDisableSpellType (145) ----

CGameEffectDisableSpellType::CGameEffectDisableSpellType(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectDisableSpellType::Copy()
{
    return CopyAs<CGameEffectDisableSpellType>();
}

BOOL CGameEffectDisableSpellType::ApplyEffect(CGameSprite* pSprite)
{
    // The flags are an array of three: any other type would write past it.
    if (m_param2 < TYPE_MAGE || m_param2 > TYPE_INNATE) {
        EndOnUnhandledValue(m_param2);
        return TRUE;
    }
    pSprite->m_derivedStats.m_bSpellTypeDisabled[m_param2] = TRUE;
    if (m_firstCall) {
        m_firstCall = FALSE;
        COmnGame* pGame = Game();
        if (pGame != nullptr && CastsType(*pSprite, m_param2) && pGame->GetCharacterPortraitNum(pSprite->m_id) != -1) {
            const BOOL bMage = m_param2 == TYPE_MAGE;
            pGame->FeedBack(bMage ? FEEDBACK_MAGE_DISABLED : FEEDBACK_PRIEST_DISABLED, pSprite->m_id);
            CScreenInventory* pInventory = g_pTavrelTessel->m_pEngineInventory;
            if (pInventory != nullptr && g_pTessel != nullptr
                && g_pTessel->m_pActiveEngine == pInventory) {
                pInventory->m_nPendingMessage = bMage ? MAGE_MESSAGE : PRIEST_MESSAGE;
            }
        }
    }
    static const char* const PREFIXES[] = { "SPWI", "SPPR", "SPIN" };
    pSprite->ClearQuickSpell(CString(PREFIXES[m_param2]), TRUE);
    return TRUE;
}

// ---- CGameEffectCastSpell (146) ----

CGameEffectCastSpell::CGameEffectCastSpell(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectCastSpell::Copy()
{
    return CopyAs<CGameEffectCastSpell>();
}

BOOL CGameEffectCastSpell::ApplyEffect(CGameSprite* pSprite)
{
    if (m_sourceId == -1) {
        m_sourceId = pSprite->m_id;
    }
    if (m_param2 != 0) {
        // At once: a creature in no area waits and tries again at the next pass.
        if (pSprite->m_pArea == nullptr) {
            m_done = FALSE;
            return TRUE;
        }
        EffectOpcodeSupport::Send(
            new CMessageFireSpell(m_resource.GetResRefStr(), pSprite->m_id, m_sourceId, m_sourceId));
    } else {
        CAIAction action(ACTION_SPELL_AT_OBJECT);
        action.m_target = pSprite->GetAIType();
        action.SetString1(m_resource.GetResRefStr());
        action.m_specificID = m_param1;
        EffectOpcodeSupport::Send(new CMessageAppendAction(action, m_sourceId, pSprite->m_id));
    }
    m_done = TRUE;
    return TRUE;
}

// ---- CGameEffectCastSpellPoint (148) ----

CGameEffectCastSpellPoint::CGameEffectCastSpellPoint(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectCastSpellPoint::Copy()
{
    return CopyAs<CGameEffectCastSpellPoint>();
}

BOOL CGameEffectCastSpellPoint::ApplyEffect(CGameSprite* pSprite)
{
    const CPoint target(m_targetX, m_targetY);
    if (m_param2 != 0) {
        // A point beyond the spell's range casts nothing (-2).
        pSprite->FireSpellPoint(m_resource, target, TRUE, -1, nullptr, TRUE, TRUE);
    } else {
        CAIAction action(ACTION_SPELL_AT_POINT, target, m_param1, -1);
        action.SetString1(m_resource.GetResRefStr());
        EffectOpcodeSupport::Send(new CMessageAppendAction(action, m_sourceId, pSprite->m_id));
    }
    m_done = TRUE;
    return TRUE;
}

// ---- CGameEffectSelectSpell (214) ----

CGameEffectSelectSpell::CGameEffectSelectSpell(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectSelectSpell::Copy()
{
    return CopyAs<CGameEffectSelectSpell>();
}

BOOL CGameEffectSelectSpell::FillChoice(
    CGameSprite& sprite, CSpell& spell, const CResRef& name, SHORT nKind, CButtonData& out)
{
    const INT nLevel = std::max<INT>(1, sprite.GetCasterLevel(&spell, TRUE));
    // The last ability, in ability order, whose minimum level the caster reaches.
    CSpellAbilityView chosen;
    const INT nCount = spell.GetAbilityCount();
    for (INT n = 0; n < nCount; n++) {
        const CSpellAbilityView ability = spell.GetAbility(n);
        if (ability && ability.GetMinCasterLevel() <= nLevel) {
            chosen = ability;
        }
    }
    if (!chosen) {
        return FALSE;
    }
    const STRREF strName = spell.GetNameStrRef();
    out = CButtonData();
    out.m_icon = chosen.GetIcon();
    out.m_name = strName;
    out.m_abilityId.m_kind = nKind;
    out.m_abilityId.m_slot = -1;
    out.m_abilityId.m_ability = -1;
    out.m_abilityId.m_spellResRef = name;
    out.m_abilityId.m_targetType = chosen.GetTargetType();
    out.m_abilityId.m_targetCount = chosen.GetBytes()[ABILITY_TARGET_COUNT];
    out.m_count = 1;
    out.m_abilityId.m_tooltip = strName;
    out.m_bDisabled = 0;
    out.m_bUsableWithoutCount = 0;
    return TRUE;
}

BOOL CGameEffectSelectSpell::ApplyEffect(CGameSprite* pSprite)
{
    m_done = TRUE;
    // Appends the choice of one spell, when it has an ability for the creature.
    auto addChoice = [pSprite](CButtonDataList& list, const CResRef& name, SHORT nKind) {
        CSpell spell(name);
        if (!spell.Demand()) {
            return;
        }
        CButtonData record;
        if (FillChoice(*pSprite, spell, name, nKind, record)) {
            list.AddTail(new CButtonData(record));
        }
        spell.Release();
    };

    if (m_param2 != 0) {
        CDerivedStats* pStats = pSprite->GetActiveStats();
        const LONG nCaster = std::max<LONG>(1, pStats->GetMageCastingLevel(pSprite->GetAIType().GetClass()));
        pSprite->m_derivedStats.m_nStat154 += nCaster;
        auto* pList = new CButtonDataList();
        for (INT nLevel = 0; nLevel < CGameSprite::MAGE_LEVELS; nLevel++) {
            for (INT n = 0;; n++) {
                const CCreatureFileKnownSpell* pKnown = pSprite->GetKnownSpellMage(nLevel, n);
                if (pKnown == nullptr) {
                    break;
                }
                const CResRef name = pKnown->m_knownSpellId;
                // Names are kept upper-cased, so these compare without regard to case.
                if (name == CResRef("SPWI124") || name == CResRef("SPWI110")) {
                    continue;
                }
                if (!SpellExists(name)) {
                    WarningFailed(__LINE__, __FILE__, "CSpell", "I know a spell that doesn't exist?");
                    continue;
                }
                addChoice(*pList, name, KIND_KNOWN);
            }
        }
        OfferChoices(*pSprite, pList);
        return TRUE;
    }

    if (m_resource.IsEmpty()) {
        return TRUE;
    }
    C2DArray table;
    table.Load(m_resource);
    auto* pList = new CButtonDataList();
    for (SHORT nRow = 0; nRow < table.GetHeight(); nRow++) {
        CString sSpell = table.GetAtPoint(CPoint(0, nRow));
        sSpell.MakeUpper();
        const CResRef name(sSpell);
        int nKind = 0;
        std::sscanf(static_cast<const char*>(table.GetAtPoint(CPoint(1, nRow))), "%d", &nKind);
        if (!SpellExists(name)) {
            WarningFailed(__LINE__, __FILE__, "CSpell", "Spell missing in 2DA");
            continue;
        }
        addChoice(*pList, name, static_cast<SHORT>(nKind));
    }
    OfferChoices(*pSprite, pList);
    return TRUE;
}

// ---- CGameEffectOp252 (252) ----

CGameEffectOp252::CGameEffectOp252(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp252::Copy()
{
    return CopyAs<CGameEffectOp252>();
}

CResRef CGameEffectOp252::FailureSpell(const CResRef& spell)
{
    CString sName = spell.GetResRefStr();
    if (sName.GetLength() < CResRef::SIZE) {
        sName += 'F';
    } else {
        sName.SetAt(CResRef::SIZE - 1, 'F');
    }
    return CResRef(sName);
}

BOOL CGameEffectOp252::ApplyEffect(CGameSprite* pSprite)
{
    CGameArea* pArea = pSprite->m_pArea;
    if (pArea == nullptr) {
        return TRUE;
    }
    CDerivedStats* pStats = pSprite->GetActiveStats();
    const LONG nLuck = pStats->GetAtOffset(32);
    const int nRoll = RandomWithBias(100, -nLuck);
    m_done = TRUE;
    // The armed counts of the two periods before this one.
    if (pArea->m_tickHistoryC[1] + pArea->m_tickHistoryC[2] >= ARMED_LIMIT) {
        return TRUE;
    }
    const LONG nEnemy = pArea->GetNearest(pSprite->m_id, pSprite->GetAIType().GetEnemyFilter(),
        pSprite->GetVisualRange(), pSprite->GetVisibleTerrainTable(), TRUE, FALSE, FALSE, 0);
    if (nEnemy != -1) {
        return TRUE;
    }
    if (nRoll < pStats->GetAtOffset(137)) {
        pSprite->FireSpellPoint(m_resource, CPoint(m_targetX, m_targetY), FALSE, -1, nullptr, FALSE, TRUE);
    } else if (RandomWithBias(100, nLuck) < 25) {
        pSprite->FireSpell(FailureSpell(m_resource), pSprite, FALSE, -1, nullptr, FALSE, FALSE);
    }
    return TRUE;
}

// ---- CGameEffectCastWishSpell (311) ----

CGameEffectCastWishSpell::CGameEffectCastWishSpell(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectCastWishSpell::Copy()
{
    return CopyAs<CGameEffectCastWishSpell>();
}

void CGameEffectCastWishSpell::WishRange(INT n, LONG& nLow, LONG& nHigh)
{
    nLow = 0;
    nHigh = 25;
    switch (n + 1) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
        nLow = 10;
        break;
    case 8:
    case 15:
        nLow = 15;
        break;
    case 18:
    case 20:
    case 21:
        nHigh = 17;
        break;
    case 19:
    case 22:
    case 23:
    case 24:
        nHigh = 9;
        break;
    default:
        break;
    }
}

BOOL CGameEffectCastWishSpell::ApplyEffect(CGameSprite* pSprite)
{
    // Stat 39 is held within 0-25 by the statistics' limits, so a draw of a spell without limits
    // always ends the loop; a value outside them is taken at the nearer bound, so that no
    // record can make the draws go on for ever.
    const LONG nWisdom = std::clamp<LONG>(pSprite->GetActiveStats()->GetAtOffset(39), 0, 25);
    INT n = 0;
    LONG nLow = 0;
    LONG nHigh = 0;
    do {
        n = (std::rand() * WISH_COUNT) >> 15;
        WishRange(n, nLow, nHigh);
    } while (nWisdom < nLow || nWisdom > nHigh);
    char szSpell[CResRef::SIZE + 1];
    std::snprintf(szSpell, sizeof(szSpell), "SPWISH%02d", n + 1);
    pSprite->FireSpell(CResRef(szSpell), pSprite, FALSE, -1, nullptr, TRUE, FALSE);
    m_done = TRUE;
    return TRUE;
}
