// CRuleTables: single rule values of a creature (reputation, experience cap, lore, store prices,
// raising the dead, intoxication, spell learning, quick-weapon slots, item exclusion, mage schools,
// dual-classing), and the arithmetic helpers the value, level and hit-point queries share.
#include "CRuleTables.h"

#include <array>
#include <climits>
#include <cmath>

#include "CAIObjectType.h"
#include "CDerivedStats.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "COmnGame.h"
#include "RuleNumbers.h"
#include "RuleRowLabels.h"
#include "CTavrelTessel.h"

namespace {

// The game object of the application (none without one).
COmnGame* ObjectGame()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

} // namespace


namespace {

// The kit of a bard whose lore is halved ("BLADE").
constexpr DWORD KIT_BLADE = 0x200000;
// The highest lore a creature can have.
constexpr LONGLONG LORE_MAX = 250;

} // namespace

// ---- shared helpers -----------------------------------------------------------------------------

INT CRuleTables::SaturateToInt(LONGLONG nValue)
{
    // Both bounds are tested in 64 bits before the cast, so 3,000,000,000 gives 2,147,483,647
    // instead of a wrapped negative number.
    if (nValue > INT_MAX) {
        return INT_MAX;
    }
    if (nValue < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<INT>(nValue);
}

INT CRuleTables::SaturateFloatToInt(float fValue)
{
    // NaN has to go first: it compares false with both limits below and would reach the cast,
    // whose result is undefined for it.
    if (std::isnan(fValue)) {
        return 0;
    }
    // 2^31 is exactly representable; anything at or beyond it (either sign) saturates.
    if (fValue >= 2147483648.0f) {
        return INT_MAX;
    }
    if (fValue <= -2147483648.0f) {
        return INT_MIN;
    }
    return static_cast<INT>(fValue); // truncates toward zero
}

CString CRuleTables::DecimalLabel(INT nValue)
{
    // The digits are written here rather than through a format: the statistics refresh makes
    // these labels every time it runs.
    char szDigits[12];
    // The digits are written backward from the end of the buffer. The twelve bytes are exactly
    // enough for the longest case, -2147483648: a sign, ten digits and the terminator.
    char* p = szDigits + sizeof(szDigits);
    *--p = '\0';
    // The negation is done in unsigned arithmetic because INT_MIN has no positive counterpart in
    // an INT; it becomes 2147483648 here.
    unsigned int nLeft = nValue < 0 ? 0u - static_cast<unsigned int>(nValue) : static_cast<unsigned int>(nValue);
    // The body runs at least once, so zero yields "0" and not an empty label.
    do {
        *--p = static_cast<char>('0' + nLeft % 10);
        nLeft /= 10;
    } while (nLeft != 0);
    if (nValue < 0) {
        *--p = '-';
    }
    return CString(p);
}

// Gives the decimal label of a byte from a table built once, on the first call. The BYTE index
// cannot leave the 256 entries, and the returned reference refers to static storage, so callers
// need not copy it.
const CString& RuleByteLabel(BYTE n)
{
    static const std::array<CString, 256> LABELS = [] {
        std::array<CString, 256> asLabels;
        for (unsigned int i = 0; i < asLabels.size(); i++) {
            asLabels[i].Format("%u", i);
        }
        return asLabels;
    }();
    return LABELS[n];
}

// ---- values -------------------------------------------------------------------------------------

BYTE CRuleTables::GetStartingReputation(BYTE nAlignment) const
{
    const INT nValue = CellInt(m_trepstart.GetAt(VALUE, GetAlignmentString(nAlignment)));
    return static_cast<BYTE>(nValue);
}

// Looks up the cap by the current class alone, with the kit left out. A class outside 1 to 20 gets
// -1 without a table lookup.
INT CRuleTables::GetXPCap(const CAIObjectType& type) const
{
    const BYTE nClass = type.GetClass();
    if (nClass < 1 || nClass > 20) {
        return -1;
    }
    BYTE nCurrent;
    BYTE nFormer;
    type.GetClasses(nCurrent, nFormer);
    return CellInt(m_txpcap.GetAt(VALUE, GetClassString(nCurrent, KIT_NONE)));
}

// Lore is the best single product of rate and level among the creature's classes, not their sum.
// With rates 3 and 10 at levels 12 and 2 the products are 36 and 20, so the result is 36 before
// the blade rule and the limits.
BYTE CRuleTables::GetLore(const CAIObjectType& type, CDerivedStats& stats) const
{
    const BYTE nClass = type.GetClass();
    BYTE nCurrent;
    BYTE nFormer;
    type.GetClasses(nCurrent, nFormer);

    // Rate x level of one base class, in 64 bits (both come from data).
    auto product = [&](BYTE nBaseClass) -> LONGLONG {
        const INT nRate = CellInt(m_tLore.GetAt(CString("RATE"), GetClassString(nBaseClass, KIT_NONE)));
        return static_cast<LONGLONG>(nRate) * stats.GetClassLevel(nClass, nBaseClass);
    };

    LONGLONG nLore = 0;
    // Equal ids mean the creature is not dual-classed, so its class is split into at most three
    // base classes and each one competes.
    if (nCurrent == nFormer) {
        BYTE aComponents[3];
        const int nComponents = GetClassComponents(nClass, aComponents);
        for (int i = 0; i < nComponents; i++) {
            const LONGLONG nProduct = product(aComponents[i]);
            if (nProduct > nLore) {
                nLore = nProduct;
            }
        }
    } else {
        nLore = product(nCurrent);
        // The former class of a dual-classed creature competes only when IsClass accepts it;
        // otherwise the current class alone decides.
        if (type.IsClass(nFormer, TRUE)) {
            const LONGLONG nProduct = product(nFormer);
            if (nProduct > nLore) {
                nLore = nProduct;
            }
        }
    }

    // The type object carries no kit here, so the creature is fetched from the object array by its
    // instance id. If there is no game or the fetch fails, the lore stays unhalved.
    if (nClass == 5) {
        // A blade bard knows half as much: find the creature and look at its kit.
        COmnGame* pGame = ObjectGame();
        if (pGame != nullptr) {
            CGameObjectArray& objects = pGame->m_cObjectArray;
            const LONG nId = type.GetInstance();
            CGameObject* pObject = nullptr;
            BYTE nResult;
            // SHARED and DENIED are retried until the array gives another answer. Only SUCCESS
            // grants a share, which is why the release below sits inside that branch.
            do {
                nResult = objects.GetShare(
                    nId, CGameObjectArray::THREAD_ASYNCH, &pObject, static_cast<INT>(INFINITE));
            } while (nResult == CGameObjectArray::SHARED || nResult == CGameObjectArray::DENIED);
            if (nResult == CGameObjectArray::SUCCESS) {
                // The object type is checked before the cast, since the id may belong to something
                // other than a sprite. The release below must run whether or not the kit matches.
                if (pObject != nullptr && pObject->GetObjectType() == CGameObject::TYPE_SPRITE
                    && (static_cast<CGameSprite*>(pObject)->GetKit() & KIT_BLADE) != 0) {
                    // Halving comes before the cap: 400 becomes 200, whereas capping first would
                    // leave 125.
                    nLore /= 2;
                }
                objects.ReleaseShare(nId, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
            }
        }
    }

    // The record holds lore as a byte: 0 to 250.
    if (nLore > LORE_MAX) {
        nLore = LORE_MAX;
    }
    if (nLore < 0) {
        nLore = 0;
    }
    return static_cast<BYTE>(nLore);
}

// Adds the table bonuses of two ability scores. The sum is formed in 64 bits so that large cells
// saturate instead of overflowing.
INT CRuleTables::GetLoreBonus(BYTE nAbilityA, BYTE nAbilityB) const
{
    const LONGLONG nSum = static_cast<LONGLONG>(CellInt(m_tLoreBon.GetAt(VALUE, RuleByteLabel(nAbilityA))))
        + CellInt(m_tLoreBon.GetAt(VALUE, RuleByteLabel(nAbilityB)));
    return SaturateToInt(nSum);
}

void CRuleTables::AdjustStorePrice(BYTE nCharisma, SHORT nReputation, DWORD* pPrice) const
{
    if (pPrice == nullptr) {
        return;
    }
    // The two cells add up to one percentage of the price. Scores count from 1 and columns from 0,
    // hence the subtraction. Cells of 100 and -20 make 80 percent, turning a price of 99 into 79
    // because the division drops the fraction.
    const LONGLONG nPercent
        = static_cast<LONGLONG>(CellInt(m_tREPMODST.GetAtPoint(CPoint(static_cast<INT>(nReputation) - 1, 0))))
        + CellInt(m_tCHRMODST.GetAtPoint(CPoint(static_cast<INT>(nCharisma) - 1, 0)));
    // This must precede the unsigned cast below, where a negative percentage would turn into a
    // huge factor.
    if (nPercent <= 0) {
        *pPrice = 0;
        return;
    }
    // At most (2^32 - 1) x (2^32 - 2): fits in 64 unsigned bits.
    const ULONGLONG nPrice = static_cast<ULONGLONG>(*pPrice) * static_cast<ULONGLONG>(nPercent) / 100;
    *pPrice = nPrice > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<DWORD>(nPrice);
}

INT CRuleTables::GetRaiseDeadCost(const CAIObjectType& type, CDerivedStats& stats) const
{
    BYTE nClass = type.GetClass();
    if (nClass < 1 || nClass > 20) {
        // An unknown class is priced as a fighter, and the level query below uses the replaced id
        // too.
        nClass = CAIObjectType::C_FIGHTER;
    }
    BYTE aComponents[3];
    const int nComponents = GetClassComponents(nClass, aComponents);
    // Only the highest level among the component classes sets the cost; levels 7 and 9 read row 8,
    // as level 1 is row 0.
    INT nHighest = 0;
    for (int i = 0; i < nComponents; i++) {
        const INT nLevel = stats.GetClassLevel(nClass, aComponents[i]);
        if (nLevel > nHighest) {
            nHighest = nLevel;
        }
    }
    return CellInt(m_tRaisDead.GetAtPoint(CPoint(0, nHighest - 1)));
}

// Fills up to three results from columns 0 to 2 of one row, with constitution 1 at row 0. A caller
// may pass null for a value it does not want.
void CRuleTables::GetIntoxicationModifiers(BYTE nConstitution, INT* pFirst, INT* pSecond, INT* pThird) const
{
    INT* aOutputs[3] = { pFirst, pSecond, pThird };
    for (INT nColumn = 0; nColumn < 3; nColumn++) {
        if (aOutputs[nColumn] != nullptr) {
            *aOutputs[nColumn]
                = CellInt(m_tIntoxCON.GetAtPoint(CPoint(nColumn, static_cast<INT>(nConstitution) - 1)));
        }
    }
}

INT CRuleTables::GetLearnSpellChance(const CDerivedStats& stats) const
{
    // Intelligence is the row index itself, without the subtraction used for constitution above.
    // Column 1 holds this value and column 2 the one for GetMaxKnownSpells.
    return CellInt(m_tINTMOD.GetAtPoint(CPoint(1, stats.m_nINT)));
}

INT CRuleTables::GetMaxKnownSpells(const CDerivedStats& stats) const
{
    return CellInt(m_tINTMOD.GetAtPoint(CPoint(2, stats.m_nINT)));
}

BYTE CRuleTables::GetNumQuickWeaponSlots(
    BYTE nClass, BYTE nFirstClass, BYTE nSecondClass, BOOL bIgnoreDual) const
{
    // Differing class ids mark a dual-classed creature, whose first class then replaces nClass
    // unless the caller asks to ignore that.
    if (nFirstClass != nSecondClass && !bIgnoreDual) {
        nClass = nFirstClass;
    }
    switch (nClass) {
    case 0:
    case 2:
        return 4;
    case 6:
    case 12:
    case 20:
        return 3;
    default:
        // Ids above 20 get four slots like class 0; the remaining known classes get two.
        return nClass > 20 ? 4 : 2;
    }
}

INT CRuleTables::GetItemExclusion(const CItem* pItem) const
{
    if (pItem == nullptr) {
        return 0;
    }
    return CellInt(m_titemexcl.GetAt(VALUE, pItem->GetResRef().GetResRefStr()));
}

BYTE CRuleTables::GetKitSchool(WORD nKit) const
{
    // The match is on the whole value, not on single bits, so 0x40 gives 1 but 0xC0 gives 0. The
    // WORD parameter has already dropped the upper half of a wider kit word.
    switch (nKit) {
    case 0x40:
        return 1;
    case 0x80:
        return 2;
    case 0x100:
        return 3;
    case 0x200:
        return 4;
    case 0x400:
        return 5;
    case 0x800:
        return 6;
    case 0x1000:
        return 7;
    case 0x2000:
        return 8;
    case 0x4000:
        return 9;
    default:
        return 0;
    }
}

BOOL CRuleTables::IsDualClassAllowed(BYTE nFromClass, BYTE nToClass, DWORD nKit) const
{
    // The row is the class being left, including its kit; the column is the target class without a
    // kit.
    const CString sRow = GetClassString(nFromClass, nKit);
    if (nToClass != 0) {
        const INT nValue = CellInt(m_tDualClas.GetAt(GetClassString(nToClass, KIT_NONE), sRow));
        return static_cast<BYTE>(nValue) != 0;
    }
    // Target class 0 asks whether any change is open. Only these eight classes are tried, and the
    // first nonzero cell settles it.
    static const BYTE TARGETS[] = { 2, 3, 1, 4, 11, 12, 19, 20 };
    for (BYTE nTarget : TARGETS) {
        if (CellInt(m_tDualClas.GetAt(GetClassString(nTarget, KIT_NONE), sRow)) != 0) {
            return TRUE;
        }
    }
    return FALSE;
}
