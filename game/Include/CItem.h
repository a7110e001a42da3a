// CItem: one item instance: an item kind (an ITM resource, CResItem) with the state of this one
// object: three use counts, its wear (expiry) and its flags (bit 0: identified).
//
// Items live in creature inventories, containers, stores and on the cursor. They are built from
// creature-file records, from values and by copying; each of these forms resolves the
// random-treasure placeholders (RNDEQUxx, RNDTRExx, RNDMAGxx, RNDWEPxx, RNDSCRxx, gold amounts
// and "NAME*count") against the rule tables of the game object at that moment.
//
// The item holds its ITM object (and one request on it) from the moment its name is set until it
// is destroyed or re-pointed; every header accessor demands the resource, reads one field and
// releases it. A held ITM whose demand yields nothing (wrong version, refused by the parse)
// answers each accessor's "none" value and logs one line naming the resource; Equip and
// Unequip then do nothing.
//
// Threads: none of its own. An item is used by whichever thread holds its owner, under the
// owner's access rules; loading and parsing the ITM run under the resource's own lock.
#pragma once

#include "CResHelper.h"
#include "CResItem.h"
#include "CResRef.h"
#include "PlTypes.h"
#include "STR_RES.h"
#include "afx/CString.h"

class CGameAIBase;
class CGameEffect;
class CGameSprite;
class CRuleTables;
class CWeaponIdentification;

// The 20-byte item record of creature files, game files and messages (little-endian):
//   0x00  8    resource name
//   0x08  u16  wear
//   0x0A  u16  use count 0
//   0x0C  u16  use count 1
//   0x0E  u16  use count 2
//   0x10  u32  flags
class CCreatureFileItem {
public:
    static constexpr DWORD SIZE = 20;

    CCreatureFileItem();

    // Reads / writes the SIZE bytes at p, field by field.
    void Read(const BYTE* p);
    void Write(BYTE* p) const;

    CResRef m_itemId;
    WORD m_wear;
    WORD m_usageCount[3];
    DWORD m_dynamicFlags;
};
static_assert(sizeof(CResRef) + sizeof(WORD) * 4 + sizeof(DWORD) == CCreatureFileItem::SIZE,
    "the fields of a creature-file item fill its 20 bytes");

class CItem {
public:
    static constexpr DWORD FLAG_IDENTIFIED = 0x1;
    // The ground icon of an item whose ITM names none.
    static constexpr const char* DEFAULT_GROUND_ICON = "GSACK01";
    // The item that a gold placeholder becomes.
    static constexpr const char* GOLD_ITEM = "MISC07";

    // Animation part kinds (GetAnimationPart).
    enum {
        PART_NONE = 0,
        PART_ARMOR = 1,
        PART_HELMET = 2,
        PART_SHIELD = 3,
        PART_WEAPON = 4,
    };

    // Empty name, no resource, use counts 1, 1, 1, wear 0, flags 0, ability count 0.
    CItem();
    // Use counts, SetWear(other's wear), flags; then other's name resolved and set.
    CItem(const CItem& other);
    // Use counts from the record, name resolved and set, stackable counts of 0 become 1, then
    // SetWear(record's wear) and the record's flags.
    explicit CItem(const CCreatureFileItem& record);
    // The same from separate values.
    CItem(
        const CResRef& cResRef, WORD nUseCount0, WORD nUseCount1, WORD nUseCount2, WORD nWear, DWORD dwFlags);
    // Cancels the request and gives the ITM object back.
    virtual ~CItem();

    CItem& operator=(const CItem&) = delete;
    // Makes this item a copy of the other: its name (SetResRef with a background request, which
    // keeps the held resource for an equal name), then the three use counts, the wear and the
    // flags, copied as they stand.
    void Set(const CItem& other);

    // Writes the 20-byte record from name, wear, use counts and flags.
    void GetCreatureFileItem(CCreatureFileItem* pRecord) const;

    // ---- resource ----------------------------------------------------------------------------
    // Nothing when the name is unchanged; otherwise the old request is cancelled and the shared
    // ITM object of the new name is held (none, and an empty name, when it does not exist), with
    // bRequest requested for asynchronous loading.
    void SetResRef(const CResRef& cResRef, BOOL bRequest = TRUE);
    CResRef GetResRef() const { return m_res.GetResRef(); }
    CResItem* GetRes() const { return m_res.GetRes(); }
    // FALSE for an empty name or no object; else CResItem::Demand and TRUE.
    BOOL Demand();
    // FALSE without an object; else CResItem::Release and TRUE.
    BOOL Release();

    // ---- header accessors (each: demand, read one field, release) ----------------------------
    // Header 0x68, also stored; 0 for an empty name, the stored count without an object.
    int GetAbilityCount();
    WORD GetItemType();
    DWORD GetFlagsFile();
    DWORD GetUsability();
    // Bytes 0x29, 0x2B, 0x2D, 0x2F as one mask, 0x29 most significant.
    DWORD GetKitUsability();
    BYTE GetMinLevel();
    BYTE GetMinSTR();
    BYTE GetMinSTRExtra();
    BYTE GetMinINT();
    BYTE GetMinDEX();
    BYTE GetMinWIS();
    BYTE GetMinCON();
    BYTE GetMinCHR();
    BYTE GetProficiencyType();
    DWORD GetPrice();
    WORD GetMaxStackAmount();
    CResRef GetInventoryIcon();
    WORD GetLore();
    // "GSACK01" when the ITM names none, and for an empty name.
    CResRef GetGroundIcon();
    // The weight of one item, times use count 0 for a stackable item whose count 0 is not 0.
    DWORD GetWeight();
    CResRef GetReplacementItem();
    // The identified name (0x0C) once flag bit 0 is set, else the generic name (0x08).
    STRREF GetNameStrRef();
    // The identified description (0x54) when flag bit 0 is set and it is not -1, else 0x50; -1
    // for an empty name.
    STRREF GetDescriptionStrRef();
    CResRef GetDescriptionPicture();
    // The two animation characters as one 16-bit value, 0x22 in the high byte.
    WORD GetAnimationType();
    // Type 0x1C, flags 0x18, flag mask 0, enchantment 0x60; unchanged for an empty name.
    void GetWeaponIdentification(CWeaponIdentification* pWeapon);

    // ---- abilities and charges ---------------------------------------------------------------
    // The 56-byte ability record n: empty for an empty name, no object, n out of range or a
    // record of type 0. The caller holds a demand (asserted).
    CItemAbilityView GetAbility(int n);
    // Use count n for 0 <= n < ability count (n > 2: 0); otherwise count 0 (the stack) for n = 0
    // on a stackable item; else 0.
    WORD GetUsageCount(int n);
    void SetUsageCount(int n, WORD nCount);
    // Ability n's maximum charges; 0 when n is out of range, the ability is absent or the item is
    // stackable.
    WORD GetMaxUsageCount(int n);
    // A new effect from feature block m of ability n (the caller owns it), stamped as an item's
    // effect; with a creature user whose mage kit school is the effect's school, the saving-throw
    // bonus is lowered by 2. Null for an empty name, no object, m out of range or an effect id
    // the factory refuses.
    CGameEffect* GetAbilityEffect(int n, int m, CGameAIBase* pUser);

    // ---- equipping ---------------------------------------------------------------------------
    // Sets the creature's animation part for this item and, unless bAnimationOnly, hands it the
    // effects of the equipping blocks (a per-creature guard runs a nested request once more).
    void Equip(CGameSprite* pSprite, int nSlot, BOOL bAnimationOnly);
    // Removes the equipping effects of timing mode 2 from the creature's equipment list and
    // resets its animation part.
    void Unequip(CGameSprite* pSprite, int nSlot, BOOL bUpdateNow, BOOL bAnimationOnly);
    // The animation part of this item's type for the creature (kind PART_*, and its name).
    int GetAnimationPart(const CGameSprite* pSprite, CString& sName);

    // ---- own state ---------------------------------------------------------------------------
    WORD GetWear() const { return m_wear; }
    // Stores w; 1 to 255 days become w x 24 + (game hour) + 255, truncated to 16 bits.
    void SetWear(WORD nWear);
    DWORD GetFlags() const { return m_flags; }
    void SetFlags(DWORD dwFlags) { m_flags = dwFlags; }

    // The random-treasure resolution of the copying constructors: the text upper-cased, the
    // five table prefixes, "*", gold and "NAME*count". nUseCount0 receives the counts the steps
    // set and keeps its value otherwise. Uses rand() and the given rule tables (null: those of
    // the application's game object; none at all: every table lookup reads empty).
    static CString ResolveRandomItem(
        const CString& sText, WORD& nUseCount0, const CRuleTables* pRules = nullptr);

    // ---- fields ------------------------------------------------------------------------------
    CResHelper<CResItem, CResItem::RES_TYPE> m_res;
    int m_nAbilities;
    WORD m_useCount1;
    WORD m_useCount2;
    WORD m_useCount3;
    WORD m_wear;
    DWORD m_flags;

private:
    // The demand of an accessor: the parsed resource, or null (no name, no object, or a held ITM
    // whose demand yields nothing: logged once per call, the demand given back). A successful
    // demand also keeps a copy of the header (m_aHeader).
    CResItem* DemandHeader();
    // One header field: read(header view) on the kept copy, else through DemandHeader; none when
    // the ITM cannot be read.
    template <class T, class F> T ReadHeader(T none, F read)
    {
        if (m_bHeaderKept) {
            return read(CItemHeaderView(m_aHeader));
        }
        CResItem* pRes = DemandHeader();
        if (pRes == nullptr) {
            return none;
        }
        const T value = read(pRes->GetHeader());
        pRes->Release();
        return value;
    }

    // A copy of the ITM header, taken at the first successful demand under the current name and
    // kept while the item holds that resource: the header accessors then read it without a
    // demand. An item's ITM does not change while the item holds it, so the answers are those of
    // a demand.
    BYTE m_aHeader[CItemHeaderView::SIZE];
    BOOL m_bHeaderKept;
    // The last step of the copying forms: the ability count, and the identified flag of an item
    // whose ITM has lore 0.
    void Finish();
};
