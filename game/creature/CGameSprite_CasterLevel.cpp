// CGameSprite: the caster level of a spell and the spell's reach. Every cast leans on both: the
// level picks the spell's ability and scales its effects; the reach tells the casting actions
// whether to walk closer first.
#include "C2DArray.h"
#include "CDerivedStats.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CSpell.h"
#include "CTavrelTessel.h"

namespace {

constexpr WORD LEVEL_SPELL_MAGE = 1;
constexpr WORD LEVEL_SPELL_PRIEST = 2;
// The kit bit of the wild mage.
constexpr DWORD LEVEL_KIT_WILDMAGE = 0x80000000u;
// An ability's unlimited range.
constexpr WORD LEVEL_RANGE_UNLIMITED = 0xFFFF;
// Search-map cells in pixels.
constexpr LONG LEVEL_CELL_X = 16;
constexpr LONG LEVEL_CELL_Y = 12;

// The largest level a SHORT holds.
constexpr LONGLONG LEVEL_MAX = 32767;

// The "LVLModWM" cell at (column, row) read as a decimal number (saturating at 32 bits): the
// table's default value outside the table, 0 without rule tables or for a cell that holds no
// number.
INT LevelWildMageModifier(INT nColumn, INT nRow)
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame == nullptr) {
        return 0;
    }
    return pGame->GetRuleTables().m_tLVLModWM.GetIntAtPoint(CPoint(nColumn, nRow));
}

} // namespace

SHORT CGameSprite::GetCasterLevel(CSpell* pSpell, BOOL bWildMagic)
{
    if (pSpell == nullptr) {
        return 1;
    }
    CDerivedStats* pStats = GetActiveStats();
    const BYTE nClass = m_typeAI.GetClass();
    switch (pSpell->GetSpellType()) {
    case LEVEL_SPELL_PRIEST: {
        const BYTE nLevel = pStats->GetPriestCastingLevel(nClass);
        return static_cast<SHORT>(nLevel > 1 ? nLevel : 1);
    }
    case LEVEL_SPELL_MAGE: {
        LONGLONG nLevel = pStats->GetMageCastingLevel(nClass);
        if (nLevel < 2) {
            nLevel = 1;
        }
        if (bWildMagic && (GetKit() & LEVEL_KIT_WILDMAGE) != 0) {
            // Column: the round's roll 0 to 19; row: the level less one.
            nLevel += LevelWildMageModifier(m_nRoll20A, static_cast<INT>(nLevel - 1));
            // A wild mage never drops below the lowest level that can cast the spell at all. The
            // table's number may be anything: the level stays within a SHORT.
            const LONGLONG nMinimum = GetMinCasterLevel(pSpell->GetLevel(), LEVEL_SPELL_MAGE);
            if (nLevel < nMinimum) {
                nLevel = nMinimum;
            }
            if (nLevel > LEVEL_MAX) {
                nLevel = LEVEL_MAX;
            }
        }
        return static_cast<SHORT>(nLevel);
    }
    default: {
        const BYTE nLevel = pStats->GetAverageLevel(nClass);
        return static_cast<SHORT>(nLevel > 1 ? nLevel : 1);
    }
    }
}

BOOL CGameSprite::IsSpellTargetInRange(CSpell* pSpell, const CPoint& target)
{
    if (pSpell == nullptr || !pSpell->Demand()) {
        return FALSE;
    }
    const INT nAbility = pSpell->GetAbilityForCasterLevel(GetCasterLevel(pSpell, TRUE));
    BOOL bInRange = FALSE;
    CSpellAbilityView ability = nAbility >= 0 ? pSpell->GetAbility(nAbility) : CSpellAbilityView();
    if (ability) {
        const WORD nRange = ability.GetRange();
        const LONGLONG dx = target.x / LEVEL_CELL_X - m_pos.x / LEVEL_CELL_X;
        const LONGLONG dy = target.y / LEVEL_CELL_Y - m_pos.y / LEVEL_CELL_Y;
        const LONGLONG reach = static_cast<LONGLONG>(nRange) + 2;
        bInRange = nRange == LEVEL_RANGE_UNLIMITED || reach * reach >= dx * dx + dy * dy;
    }
    pSpell->Release();
    return bInRange;
}
