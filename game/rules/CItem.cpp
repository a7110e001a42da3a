// CItem: construction, the random-treasure resolution, the header accessors, charges and wear.
// Ability effects and equipping are in CItem_Equip.cpp.
#include "CItem.h"

#include <cstdlib>
#include <cstring>

#include "COmnGame.h"
#include "CRuleTables.h"
#include "CTessel.h"
#include "CWeaponIdentification.h"
#include "RuleNumbers.h"
#include "CTavrelTessel.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "afx/CPoint.h"

namespace {

// The game object of the application (none without one).
COmnGame* ObjectGame()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

// FALSE when ResolveRandomItem would hand the name back as it is: no random-table prefix ("RND"),
// no gold amount (a leading digit), no count after a '*'. Most items of a record are plain, and
// their names then skip the text work.
BOOL MayResolve(const CResRef& cResRef)
{
    // The bytes are walked up to CResRef::SIZE because a name that fills the field has no closing
    // zero. TRUE only means that the text work must run: "RNDXYZ" passes here, yet matches none of
    // the prefixes and comes back unchanged.
    const BYTE* p = cResRef.GetBuffer();
    if ((p[0] >= '0' && p[0] <= '9') || (p[0] == 'R' && p[1] == 'N' && p[2] == 'D')) {
        return TRUE;
    }
    for (int i = 0; i < CResRef::SIZE && p[i] != 0; i++) {
        if (p[i] == '*') {
            return TRUE;
        }
    }
    return FALSE;
}

} // namespace


// ---- CCreatureFileItem -----------------------------------------------------------------------

CCreatureFileItem::CCreatureFileItem()
    : m_wear(0)
    , m_usageCount { 0, 0, 0 }
    , m_dynamicFlags(0)
{
}

// The record takes 20 bytes (0x10 plus the four-byte flags), and p must reach that far, as no
// length is checked here. Write uses the same offsets, so both have to change together.
void CCreatureFileItem::Read(const BYTE* p)
{
    // 0x00 name (8), 0x08 u16 wear, 0x0A/0x0C/0x0E u16 use counts, 0x10 u32 flags.
    m_itemId = CResRef(p);
    m_wear = ReadUint16LE(p + 0x08);
    m_usageCount[0] = ReadUint16LE(p + 0x0A);
    m_usageCount[1] = ReadUint16LE(p + 0x0C);
    m_usageCount[2] = ReadUint16LE(p + 0x0E);
    m_dynamicFlags = ReadUint32LE(p + 0x10);
}

void CCreatureFileItem::Write(BYTE* p) const
{
    m_itemId.CopyToBytes(p);
    WriteUint16LE(p + 0x08, m_wear);
    WriteUint16LE(p + 0x0A, m_usageCount[0]);
    WriteUint16LE(p + 0x0C, m_usageCount[1]);
    WriteUint16LE(p + 0x0E, m_usageCount[2]);
    WriteUint32LE(p + 0x10, m_dynamicFlags);
}

// ---- construction ----------------------------------------------------------------------------

CItem::CItem()
    : m_nAbilities(0)
    , m_useCount1(1)
    , m_useCount2(1)
    , m_useCount3(1)
    , m_wear(0)
    , m_flags(0)
    , m_aHeader {}
    , m_bHeaderKept(FALSE)
{
}

// Copying can change an item: a random-treasure name in the source is resolved here, so two copies
// of one such item may turn out as different treasure. Delegating to the plain constructor gives
// the fields a known state before SetResRef works on them.
CItem::CItem(const CItem& other)
    : CItem()
{
    m_useCount1 = other.m_useCount1;
    m_useCount2 = other.m_useCount2;
    m_useCount3 = other.m_useCount3;
    SetWear(other.m_wear);
    m_flags = other.m_flags;
    if (MayResolve(other.GetResRef())) {
        WORD nCount0 = m_useCount1;
        const CString sName = ResolveRandomItem(other.GetResRef().GetResRefStr(), nCount0);
        m_useCount1 = nCount0;
        SetResRef(CResRef(sName), TRUE);
    } else {
        SetResRef(other.GetResRef(), TRUE);
    }
    Finish();
}

CItem::CItem(const CCreatureFileItem& record)
    : CItem(record.m_itemId, record.m_usageCount[0], record.m_usageCount[1], record.m_usageCount[2],
        record.m_wear, record.m_dynamicFlags)
{
}

CItem::CItem(
    const CResRef& cResRef, WORD nUseCount0, WORD nUseCount1, WORD nUseCount2, WORD nWear, DWORD dwFlags)
    : CItem()
{
    m_useCount1 = nUseCount0;
    m_useCount2 = nUseCount1;
    m_useCount3 = nUseCount2;
    // The record and value forms: name, stack clamp, then wear and flags.
    if (MayResolve(cResRef)) {
        WORD nCount0 = m_useCount1;
        const CString sName = ResolveRandomItem(cResRef.GetResRefStr(), nCount0);
        m_useCount1 = nCount0;
        SetResRef(CResRef(sName), TRUE);
    } else {
        SetResRef(cResRef, TRUE);
    }
    // The stack size comes from the header, so the name must be set before this test. In a
    // stackable item the counts 0, 20, 0 become 1, 20, 1; other items keep their zeros.
    if (GetMaxStackAmount() > 1) {
        for (WORD* pCount : { &m_useCount1, &m_useCount2, &m_useCount3 }) {
            if (*pCount == 0) {
                *pCount = 1;
            }
        }
    }
    SetWear(nWear);
    m_flags = dwFlags;
    Finish();
}

// Runs last in the constructors: both calls need the new name, and the identified flag would be
// lost if m_flags were assigned afterwards. GetAbilityCount is called to fill m_nAbilities. A lore
// of 0 needs no identifying, and 0 is also the fallback that GetLore passes.
void CItem::Finish()
{
    GetAbilityCount();
    if (GetLore() == 0) {
        m_flags |= FLAG_IDENTIFIED;
    }
}

CItem::~CItem() = default;

// The wear goes out in its stored form, possibly already converted by SetWear. Building an item
// from the record again leaves values above 255 as they are.
void CItem::GetCreatureFileItem(CCreatureFileItem* pRecord) const
{
    pRecord->m_itemId = GetResRef();
    pRecord->m_wear = m_wear;
    pRecord->m_usageCount[0] = m_useCount1;
    pRecord->m_usageCount[1] = m_useCount2;
    pRecord->m_usageCount[2] = m_useCount3;
    pRecord->m_dynamicFlags = m_flags;
}

// ---- random treasure -------------------------------------------------------------------------

namespace {

// The cell (column, row) of a rule table, or the empty text without rule tables.
CString RandomCell(const CRuleTables* pRules, C2DArray CRuleTables::*pTable, int nColumn, int nRow)
{
    if (pRules == nullptr) {
        return CString();
    }
    return (pRules->*pTable).GetAtPoint(CPoint(nColumn, nRow));
}

// A draw of 0..k-1 from the C run-time generator (0..32767).
int Draw(int k)
{
    // Scales the raw number instead of taking a remainder: with k = 20, a raw 16384 gives 16384 x
    // 20 / 32768 = 10 and the largest, 32767, gives 19. The mask keeps the result below k even
    // where rand() has a wider range.
    return static_cast<int>((static_cast<LONG>(rand() & 0x7FFF) * k) >> 15);
}

} // namespace

CString CItem::ResolveRandomItem(const CString& sText, WORD& nUseCount0, const CRuleTables* pRules)
{
    // Null stands for the tables of the running game. Without a game pRules stays null, and a
    // random name then resolves to the empty text.
    if (pRules == nullptr && ObjectGame() != nullptr) {
        pRules = &ObjectGame()->GetRuleTables();
    }
    CString s = sText;
    s.MakeUpper();
    struct SPrefix {
        const char* szPrefix;
        C2DArray CRuleTables::*pTable;
        BOOL bTwoDraws;
    };
    static const SPrefix PREFIXES[] = {
        { "RNDEQU", &CRuleTables::m_tRNDEQUIP, TRUE },
        { "RNDTRE", &CRuleTables::m_tRNDTREAS, TRUE },
        { "RNDMAG", &CRuleTables::m_tRNDMAGIC, TRUE },
        { "RNDWEP", &CRuleTables::m_tRNDWEP, FALSE },
        { "RNDSCR", &CRuleTables::m_tRNDSCROL, FALSE },
    };
    // A match does not end the loop: the drawn cell replaces the text and is tested against the
    // remaining prefixes. A RNDEQU cell holding "RNDMAG03" is drawn again from m_tRNDMAGIC at row
    // 2, so the order of PREFIXES decides which tables can lead on to others.
    for (const SPrefix& prefix : PREFIXES) {
        // The text's first six characters against the prefix, without a copy of them.
        if (s.GetLength() < 6 || memcmp(static_cast<const char*>(s), prefix.szPrefix, 6) != 0) {
            continue;
        }
        nUseCount0 = 1;
        // The eighth character names the row ('1' is row 0); a shorter text has no eighth
        // character and takes the table's default value.
        const int nRow = s.GetLength() >= 8 ? static_cast<BYTE>(s[7]) - '1' : -1 - '1';
        int nColumn;
        if (prefix.bTwoDraws) {
            // Two draws of 0..9 add up to 0..18 and favour the middle: column 9 has about 10
            // chances in 100, columns 0 and 18 about one each. The single draw below spreads about
            // evenly over 0..19.
            nColumn = Draw(10);
            nColumn += Draw(10);
        } else {
            nColumn = Draw(20);
        }
        s = RandomCell(pRules, prefix.pTable, nColumn, nRow);
        s.MakeUpper();
    }
    // A lone star means no item. It has to be caught before the search for a star below, which
    // would take the count from an empty text.
    if (s == "*") {
        return CString();
    }
    // Text such as "50" is an amount of gold and gives the gold item with a count of 50. The cast
    // keeps the low eight bits, so the count lies in 0..255.
    if (!s.IsEmpty() && s[0] >= '0' && s[0] <= '9') {
        nUseCount0 = static_cast<BYTE>(RuleAtoi(s));
        return CString(GOLD_ITEM);
    }
    // A star splits name and count: "ARROW*20" gives the name "ARROW" and a count of 20.
    const int nStar = s.Find('*');
    if (nStar >= 0) {
        nUseCount0 = static_cast<BYTE>(RuleAtoi(s.Mid(nStar + 1)));
        s = s.Left(nStar);
    }
    return s;
}

// ---- resource --------------------------------------------------------------------------------

void CItem::Set(const CItem& other)
{
    // Unlike the copy constructor, this takes the name and the wear exactly as they stand, without
    // drawing treasure or going through SetWear.
    SetResRef(other.GetResRef(), TRUE);
    m_useCount1 = other.m_useCount1;
    m_useCount2 = other.m_useCount2;
    m_useCount3 = other.m_useCount3;
    m_wear = other.m_wear;
    m_flags = other.m_flags;
}

void CItem::SetResRef(const CResRef& cResRef, BOOL bRequest)
{
    // The comparison needs the old name, so it comes before m_res takes the new one. Only a
    // different name makes the header copy in m_aHeader stale.
    if (cResRef != m_res.GetResRef()) {
        m_bHeaderKept = FALSE;
    }
    m_res.SetResRef(cResRef, bRequest, FALSE);
}

BOOL CItem::Demand()
{
    if (GetResRef().IsEmpty() || m_res.GetRes() == nullptr) {
        return FALSE;
    }
    m_res.GetRes()->Demand();
    return TRUE;
}

BOOL CItem::Release()
{
    if (m_res.GetRes() == nullptr) {
        return FALSE;
    }
    m_res.GetRes()->Release();
    return TRUE;
}

// On success the resource stays demanded, and the caller must call Release on it once it has
// finished with the header and ability views. On null nothing is left to release, so callers can
// simply return.
CResItem* CItem::DemandHeader()
{
    CResItem* pRes = m_res.GetRes();
    if (GetResRef().IsEmpty() || pRes == nullptr) {
        return nullptr;
    }
    if (pRes->Demand() == nullptr) {
        // A held ITM that does not parse (wrong version, damaged tables): the "none" answer.
        pRes->Release();
        if (g_bLoggingOn) {
            g_logLine.Format("Tavrel: CItem: %s.ITM cannot be read\n", GetResRef().GetTerminated().c_str());
            LogWrite(&g_errFile, &g_logLine);
            LogFlush(&g_errFile);
        }
        return nullptr;
    }
    if (!m_bHeaderKept) {
        memcpy(m_aHeader, pRes->GetHeader().GetBytes(), CItemHeaderView::SIZE);
        m_bHeaderKept = TRUE;
    }
    return pRes;
}

// ---- header accessors ------------------------------------------------------------------------

int CItem::GetAbilityCount()
{
    if (GetResRef().IsEmpty()) {
        return 0;
    }
    // The earlier count is passed as the fallback, so a header that cannot be read does not reset
    // m_nAbilities to 0.
    m_nAbilities = ReadHeader(
        m_nAbilities, [](const CItemHeaderView& h) { return static_cast<int>(h.GetAbilityCount()); });
    return m_nAbilities;
}

WORD CItem::GetItemType()
{
    return ReadHeader<WORD>(0, [](const CItemHeaderView& h) { return h.GetItemType(); });
}

DWORD CItem::GetFlagsFile()
{
    return ReadHeader<DWORD>(0, [](const CItemHeaderView& h) { return h.GetFlags(); });
}

DWORD CItem::GetUsability()
{
    return ReadHeader<DWORD>(0, [](const CItemHeaderView& h) { return h.GetUsability(); });
}

DWORD CItem::GetKitUsability()
{
    return ReadHeader<DWORD>(0, [](const CItemHeaderView& h) {
        // Byte 1 ends up highest: the bytes 0x01, 0x02, 0x03, 0x04 give 0x01020304. The casts come
        // before the shifts so that the top byte is shifted as an unsigned value.
        return static_cast<DWORD>(h.GetKitUsabilityByte(1)) << 24
            | static_cast<DWORD>(h.GetKitUsabilityByte(2)) << 16
            | static_cast<DWORD>(h.GetKitUsabilityByte(3)) << 8 | h.GetKitUsabilityByte(4);
    });
}

BYTE CItem::GetMinLevel()
{
    return ReadHeader<BYTE>(0, [](const CItemHeaderView& h) { return h.GetMinLevel(); });
}

BYTE CItem::GetMinSTR()
{
    return ReadHeader<BYTE>(0, [](const CItemHeaderView& h) { return h.GetMinSTR(); });
}

BYTE CItem::GetMinSTRExtra()
{
    return ReadHeader<BYTE>(0, [](const CItemHeaderView& h) { return h.GetMinSTRExtra(); });
}

BYTE CItem::GetMinINT()
{
    return ReadHeader<BYTE>(0, [](const CItemHeaderView& h) { return h.GetMinINT(); });
}

BYTE CItem::GetMinDEX()
{
    return ReadHeader<BYTE>(0, [](const CItemHeaderView& h) { return h.GetMinDEX(); });
}

BYTE CItem::GetMinWIS()
{
    return ReadHeader<BYTE>(0, [](const CItemHeaderView& h) { return h.GetMinWIS(); });
}

BYTE CItem::GetMinCON()
{
    return ReadHeader<BYTE>(0, [](const CItemHeaderView& h) { return h.GetMinCON(); });
}

BYTE CItem::GetMinCHR()
{
    return ReadHeader<BYTE>(0, [](const CItemHeaderView& h) { return h.GetMinCHR(); });
}

BYTE CItem::GetProficiencyType()
{
    return ReadHeader<BYTE>(0, [](const CItemHeaderView& h) { return h.GetProficiencyType(); });
}

DWORD CItem::GetPrice()
{
    return ReadHeader<DWORD>(0, [](const CItemHeaderView& h) { return h.GetPrice(); });
}

WORD CItem::GetMaxStackAmount()
{
    return ReadHeader<WORD>(0, [](const CItemHeaderView& h) { return h.GetMaxStackAmount(); });
}

CResRef CItem::GetInventoryIcon()
{
    return ReadHeader<CResRef>(CResRef(), [](const CItemHeaderView& h) { return h.GetInventoryIcon(); });
}

WORD CItem::GetLore()
{
    return ReadHeader<WORD>(0, [](const CItemHeaderView& h) { return h.GetLore(); });
}

CResRef CItem::GetGroundIcon()
{
    const CResRef icon
        = ReadHeader<CResRef>(CResRef(), [](const CItemHeaderView& h) { return h.GetGroundIcon(); });
    return icon.IsEmpty() ? CResRef(DEFAULT_GROUND_ICON) : icon;
}

DWORD CItem::GetWeight()
{
    const WORD nCount0 = m_useCount1;
    return ReadHeader<DWORD>(0, [nCount0](const CItemHeaderView& h) {
        // A stack weighs its count times the single weight, so 20 pieces of weight 2 make 40. A
        // stack with a count of 0 still weighs as one piece.
        return h.GetMaxStackAmount() > 1 && nCount0 != 0 ? h.GetWeight() * nCount0 : h.GetWeight();
    });
}

CResRef CItem::GetReplacementItem()
{
    return ReadHeader<CResRef>(CResRef(), [](const CItemHeaderView& h) { return h.GetReplacementItem(); });
}

STRREF CItem::GetNameStrRef()
{
    const BOOL bIdentified = (m_flags & FLAG_IDENTIFIED) != 0;
    return ReadHeader<STRREF>(0, [bIdentified](const CItemHeaderView& h) {
        return bIdentified ? h.GetIdentifiedName() : h.GetGenericName();
    });
}

STRREF CItem::GetDescriptionStrRef()
{
    const BOOL bIdentified = (m_flags & FLAG_IDENTIFIED) != 0;
    return ReadHeader<STRREF>(static_cast<STRREF>(-1), [bIdentified](const CItemHeaderView& h) {
        // An identified item whose header has no identified description (-1) shows the generic one
        // instead of nothing.
        return bIdentified && h.GetIdentifiedDescription() != static_cast<STRREF>(-1)
            ? h.GetIdentifiedDescription()
            : h.GetGenericDescription();
    });
}

CResRef CItem::GetDescriptionPicture()
{
    return ReadHeader<CResRef>(CResRef(), [](const CItemHeaderView& h) { return h.GetDescriptionPicture(); });
}

WORD CItem::GetAnimationType()
{
    return ReadHeader<WORD>(0, [](const CItemHeaderView& h) {
        // The first character goes into the high byte: "2W" becomes 0x3257.
        return static_cast<WORD>(h.GetAnimationChar(0) << 8 | h.GetAnimationChar(1));
    });
}

void CItem::GetWeaponIdentification(CWeaponIdentification* pWeapon)
{
    // The fields are filled inside the reader function, and the result of ReadHeader is dropped.
    // The caller is therefore not told whether pWeapon was filled and should set it up beforehand.
    ReadHeader<BOOL>(FALSE, [pWeapon](const CItemHeaderView& h) {
        pWeapon->m_itemType = h.GetItemType();
        pWeapon->m_itemFlags = h.GetFlags();
        pWeapon->m_itemFlagMask = 0;
        pWeapon->m_enchantment = h.GetEnchantment();
        return TRUE;
    });
}

// ---- abilities and charges -------------------------------------------------------------------

CItemAbilityView CItem::GetAbility(int n)
{
    // Takes no demand of its own: the caller must hold one while it calls this and while it uses
    // the returned view, as Equip does. An ability of type 0 counts as none and gives an empty
    // view.
    CResItem* pRes = m_res.GetRes();
    if (GetResRef().IsEmpty() || pRes == nullptr) {
        return CItemAbilityView();
    }
    if (!(pRes->GetDemands() > 0)) {
        AssertionFailed(__LINE__, "CItem", "pRes->GetDemands() > 0", nullptr);
    }
    const CItemAbilityView ability = pRes->GetAbility(n);
    if (!ability || ability.GetType() == 0) {
        return CItemAbilityView();
    }
    return ability;
}

WORD CItem::GetUsageCount(int n)
{
    const int nAbilities = GetAbilityCount();
    if (n >= 0 && n < nAbilities) {
        // There are three counters only; an ability index of 3 or more shares the first one with
        // ability 0.
        return n == 1 ? m_useCount2 : n == 2 ? m_useCount3 : m_useCount1;
    }
    // A stackable item without abilities still has a quantity, kept in the first counter.
    if (n == 0 && GetMaxStackAmount() > 1) {
        return m_useCount1;
    }
    return 0;
}

void CItem::SetUsageCount(int n, WORD nCount)
{
    // Accepts the same indexes as GetUsageCount, so what is set can be read back; for others the
    // call does nothing.
    const int nAbilities = GetAbilityCount();
    if (n >= 0 && n < nAbilities) {
        (n == 1 ? m_useCount2 : n == 2 ? m_useCount3 : m_useCount1) = nCount;
    } else if (n == 0 && GetMaxStackAmount() > 1) {
        m_useCount1 = nCount;
    }
}

WORD CItem::GetMaxUsageCount(int n)
{
    CResItem* pRes = DemandHeader();
    if (pRes == nullptr) {
        return 0;
    }
    WORD nMax = 0;
    // Stackable items answer 0, because their counter holds a quantity and not charges.
    if (n >= 0 && n < pRes->GetAbilityCount() && pRes->GetHeader().GetMaxStackAmount() <= 1) {
        const CItemAbilityView ability = pRes->GetAbility(n);
        nMax = ability.GetType() != 0 ? ability.GetMaxCharges() : 0;
    }
    pRes->Release();
    return nMax;
}

// ---- own state -------------------------------------------------------------------------------

void CItem::SetWear(WORD nWear)
{
    m_wear = nWear;
    // Values of 1 to 255 are turned into a stamp based on the game hour: a wear of 10 at hour 5 is
    // stored as 10 x 24 + 5 + 255 = 500. The added 255 lifts the stamp out of the input range, so
    // passing it in again, as the copy constructor does, does not convert it twice while the sum
    // fits 16 bits. Without a game the hour is 0.
    if (nWear >= 1 && nWear <= 255) {
        const DWORD nTime = ObjectGame() != nullptr ? ObjectGame()->m_worldTime.m_gameTime.load() : 0;
        const WORD nHour = static_cast<WORD>(
            nTime / CTimerWorld::TIMESCALE_MSEC_PER_SEC / CTimerWorld::TIMESCALE_SEC_PER_MIN / CTimerWorld::TIMESCALE_MIN_PER_HOUR);
        m_wear = static_cast<WORD>(nWear * 24 + nHour + 255);
    }
}
