// The effect messages: CMessageAddEffect, CMessageRemoveEffects, CMessageApplyDeath,
// CMessageSetPetrification, CMessageSetImmunities, CMessageSetImmunityList and
// CMessageSetSoundSetEntry. Every one needs its target; all but CMessageAddEffect act on creatures
// only.
#include "CMessageAddEffect.h"
#include "CMessageApplyDeath.h"
#include "CMessageRemoveEffects.h"
#include "CMessageSetImmunities.h"
#include "CMessageSetImmunityList.h"
#include "CMessageSetPetrification.h"
#include "CMessageSetSoundSetEntry.h"

#include <cstring>
#include <memory>

#include "CAIObjectType.h"
#include "CGameAIBase.h"
#include "CGameEffect.h"
#include "CGameEffectDeath.h"
#include "CGameEffectOpcodes.h"
#include "CGameObject.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "MessageFamilyWire.h"

using namespace MessageFamilyWire;

namespace {

// Offsets in the effect's saved record of the fields that travel as they are.
constexpr DWORD REC_SCHOOL = 0x44;
// The two level limits share their wire slots with the dice: they are sent only for an effect that
// does not use dice.
constexpr DWORD REC_MIN_LEVEL = 0x4C;
constexpr DWORD REC_MAX_LEVEL = 0x50;
constexpr DWORD REC_FLAGS = 0x54;
constexpr DWORD REC_PARAM3 = 0x58;
// The record holds this and the next two as 32-bit values, but the message carries 16, 8 and 8
// bits of them. A caster level of 20 arrives as 20; anything above 255 would keep its low byte
// only.
constexpr DWORD REC_PROJECTILE = 0x98;
constexpr DWORD REC_CASTER_LEVEL = 0xC0;
constexpr DWORD REC_SECONDARY_TYPE = 0xC8;

// Effect ids of the two effects CMessageSetPetrification replays.
constexpr DWORD EFFECT_PETRIFICATION = 134;
constexpr DWORD EFFECT_STONE_TO_FLESH = 43;

// Sound-set entries whose change refreshes the creature's cached texts.
BOOL RefreshesSoundTexts(BYTE nIndex)
{
    // True for 18 and for 26 to 31 inclusive; 25 and 32 are outside.
    return nIndex == 18 || (nIndex >= 26 && nIndex <= 31);
}

// Applies a local effect of the kind directly to the creature, past its lists and immunities.
void ApplyDirect(CGameEffect& effect, CGameSprite* pSprite)
{
    // Callers pass an effect on their own stack, which is gone when their lambda ends, so it must
    // not be put into a list that deletes its entries.
    effect.ApplyEffect(pSprite);
}

} // namespace

// ---- CMessageAddEffect ----

CMessageAddEffect::CMessageAddEffect(LONG caller, LONG target, CGameEffect* pEffect, BYTE bForce)
    : CMessage(caller, target)
    , m_pEffect(pEffect)
    , m_bForce(bForce)
{
}

// The message owns the effect until Run hands it over. Run leaves NULL behind, and deleting NULL
// does nothing.
CMessageAddEffect::~CMessageAddEffect()
{
    delete m_pEffect;
}

void CMessageAddEffect::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    // With no effect there is nothing to describe, and the cleared outputs tell the caller so.
    if (m_pEffect == NULL) {
        return;
    }
    CWriteStream out;
    if (!WriteTarget(out, m_targetId)) {
        return;
    }
    CGameEffect& e = *m_pEffect;
    CString sResource;
    e.m_resource.CopyToString(sResource);
    // Decides what the two dice slots below carry. The flag itself is not sent.
    const BOOL bDice = e.UsesDice();
    out.WriteUint16LE(static_cast<WORD>(e.m_effectId));
    out.WriteUint8(static_cast<BYTE>(e.m_targetType));
    out.WriteUint8(static_cast<BYTE>(e.m_power));
    out.WriteInt32LE(e.m_param1);
    out.WriteInt32LE(e.m_param2);
    out.WriteUint16LE(static_cast<WORD>(e.m_timing));
    out.WriteUint32LE(e.m_duration);
    out.WriteUint8(static_cast<BYTE>(e.m_probabilityHigh));
    out.WriteUint8(static_cast<BYTE>(e.m_probabilityLow));
    // A length byte followed by the characters without a terminator: a five-letter name takes six
    // bytes.
    out.WriteUint8(static_cast<BYTE>(sResource.GetLength()));
    out.WriteBytes(static_cast<LPCTSTR>(sResource), static_cast<DWORD>(sResource.GetLength()));
    // The maximum goes first. An effect of 3 dice with 6 sides sends 3, 6; one limited to levels 1
    // to 5 sends 5, 1. The receiver puts them into diceCountMaxLevel and diceSidesMinLevel without
    // needing to know which pair it got.
    out.WriteUint32LE(bDice ? static_cast<DWORD>(e.m_diceCount) : e.GetBlockDword(REC_MAX_LEVEL));
    out.WriteUint32LE(bDice ? static_cast<DWORD>(e.m_diceSides) : e.GetBlockDword(REC_MIN_LEVEL));
    out.WriteUint32LE(e.m_saveType);
    out.WriteInt32LE(e.m_saveBonus);
    out.WriteInt32LE(e.m_special);
    out.WriteUint32LE(e.GetBlockDword(REC_SCHOOL));
    out.WriteUint32LE(e.GetBlockDword(REC_FLAGS));
    out.WriteUint32LE(e.GetBlockDword(REC_PARAM3));
    out.WriteUint16LE(static_cast<WORD>(e.GetBlockDword(REC_PROJECTILE)));
    out.WriteUint8(static_cast<BYTE>(e.GetBlockDword(REC_CASTER_LEVEL)));
    out.WriteUint8(static_cast<BYTE>(e.GetBlockDword(REC_SECONDARY_TYPE)));
    out.WriteUint8(m_bForce);
    out.WriteInt32LE(e.m_sourceX);
    out.WriteInt32LE(e.m_sourceY);
    WriteReference(out, e.m_sourceId);
    out.WriteInt32LE(e.m_targetX);
    out.WriteInt32LE(e.m_targetY);
    Emit(out, pData, dwSize);
}

// Reads the whole body into locals, checks it, and only then builds an effect. On any refusal the
// effect held before stays in place, though m_targetId and m_bForce may have changed.
BOOL CMessageAddEffect::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageAddEffect";
    CReadStream in(pData, dwSize);
    if (!ReadTarget(in, CLASS, m_targetId)) {
        return FALSE;
    }
    ITEM_EFFECT item;
    // Clearing the record pads a resource name shorter than eight characters with zeros, since the
    // wire carries no padding.
    std::memset(&item, 0, sizeof(item));
    item.effectId = in.ReadUint16LE();
    item.target = in.ReadUint8();
    item.power = in.ReadUint8();
    item.param1 = in.ReadInt32LE();
    item.param2 = in.ReadInt32LE();
    item.timing = in.ReadUint16LE();
    item.duration = in.ReadUint32LE();
    item.probabilityHigh = in.ReadUint8();
    item.probabilityLow = in.ReadUint8();
    const BYTE nResource = in.ReadUint8();
    // The length is tested only once it is known to have been read, so short data is reported as
    // such.
    if (!in.Good()) {
        return Refuse(CLASS, "read past the end");
    }
    // Must come before ReadBytes, which copies nResource bytes into the fixed array.
    if (nResource > sizeof(item.resource)) {
        return Refuse(CLASS, "resource name over 8 characters");
    }
    in.ReadBytes(item.resource, nResource);
    item.diceCountMaxLevel = in.ReadInt32LE();
    item.diceSidesMinLevel = in.ReadInt32LE();
    item.saveType = in.ReadUint32LE();
    item.saveBonus = in.ReadInt32LE();
    item.special = in.ReadInt32LE();
    // This value and the five others of the saved record wait in locals until the effect exists
    // and SetBlockDword can store them.
    const DWORD nSchool = in.ReadUint32LE();
    const DWORD nFlags = in.ReadUint32LE();
    const DWORD nParam3 = in.ReadUint32LE();
    const WORD nProjectile = in.ReadUint16LE();
    const BYTE nCasterLevel = in.ReadUint8();
    const BYTE nSecondaryType = in.ReadUint8();
    m_bForce = in.ReadUint8();
    CPoint source;
    source.x = in.ReadInt32LE();
    source.y = in.ReadInt32LE();
    // The source pair is read raw, so that resolving it can wait until the complete body has been
    // accepted.
    const LONG nSourcePlayer = in.ReadInt32LE();
    const LONG nSourceObject = in.ReadInt32LE();
    CPoint target;
    target.x = in.ReadInt32LE();
    target.y = in.ReadInt32LE();
    // Nothing has been allocated up to here, so every refusal above and just below can simply
    // return.
    if (!Finish(in, CLASS)) {
        return FALSE;
    }
    if (!CGameEffect::HasClass(item.effectId)) {
        return Refuse(CLASS, "effect id without a class");
    }
    LONG nSource = CGameObjectArray::INVALID_INDEX;
    // The null pair means the effect has no source, and nSource stays INVALID_INDEX. Any other
    // pair must resolve to an object on this machine.
    if (!(nSourcePlayer == NULL_PLAYER && nSourceObject == NULL_OBJECT)
        && !FindLocal(nSourcePlayer, nSourceObject, nSource)) {
        return Refuse(CLASS, "Bogus Instance object.");
    }
    CGameEffect* pEffect = CGameEffect::CreateEffect(&item, source, nSource, target, -1);
    if (pEffect == NULL) {
        return Refuse(CLASS, "effect id without a class");
    }
    // CreateEffect was given only the item record, the points and the source, so these fields have
    // to be written afterwards.
    pEffect->SetBlockDword(REC_SCHOOL, nSchool);
    pEffect->SetBlockDword(REC_FLAGS, nFlags);
    pEffect->SetBlockDword(REC_PARAM3, nParam3);
    pEffect->SetBlockDword(REC_PROJECTILE, nProjectile);
    pEffect->SetBlockDword(REC_CASTER_LEVEL, nCasterLevel);
    pEffect->SetBlockDword(REC_SECONDARY_TYPE, nSecondaryType);
    // The old effect is freed only now that its replacement is ready, so unmarshalling twice into
    // one message does not leak.
    delete m_pEffect;
    m_pEffect = pEffect;
    return TRUE;
}

// Takes the target for exclusive use, gives it the effect and releases it. A target of another
// kind gets nothing, yet the result is still TRUE, and the destructor then frees the effect.
BOOL CMessageAddEffect::Run()
{
    CGameObject* pObject = NULL;
    if (!GetDeny(m_targetId, &pObject)) {
        return FALSE;
    }
    // A bit test, not an equality, so every object type that includes the TYPE_AIBASE bit
    // qualifies and not creatures alone.
    if ((pObject->GetObjectType() & CGameObject::TYPE_AIBASE) != 0 && m_pEffect != NULL) {
        // The effect now belongs to the target.
        CGameEffect* pEffect = m_pEffect;
        // Cleared before the hand-over so the destructor cannot delete an effect the target now
        // owns. A second Run would find NULL and add nothing.
        m_pEffect = NULL;
        static_cast<CGameAIBase*>(pObject)->AddEffect(pEffect, 1, m_bForce, TRUE);
    }
    // Reached on both branches; each successful GetDeny needs exactly one release.
    ReleaseDeny(m_targetId);
    return TRUE;
}

// ---- CMessageRemoveEffects ----

void CMessageRemoveEffects::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    if (WriteTarget(out, m_targetId)) {
        out.WriteInt32LE(m_nTimeSpan);
        Emit(out, pData, dwSize);
    }
}

BOOL CMessageRemoveEffects::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageRemoveEffects";
    CReadStream in(pData, dwSize);
    if (!ReadTarget(in, CLASS, m_targetId)) {
        return FALSE;
    }
    m_nTimeSpan = in.ReadInt32LE();
    return Finish(in, CLASS);
}

// Removes the effects that would run out within the time span, from both the equipped and the
// timed list.
BOOL CMessageRemoveEffects::Run()
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return FALSE;
    }
    // With a game time of 1000 and a span of 300, nUntil is 1300: an effect ending at 1300 goes,
    // one ending at 1301 stays. A negative span works through unsigned wrap-around, so -200 gives
    // 800.
    const DWORD nUntil = pGame->GetWorldTimer().m_gameTime.load() + static_cast<DWORD>(m_nTimeSpan);
    return RunOnCreature(m_targetId, [&](CGameSprite* pSprite) {
        for (CGameEffectList* pList : { &pSprite->m_equipedEffects, &pSprite->m_timedEffects }) {
            POSITION pos = pList->GetHeadPosition();
            while (pos != NULL) {
                // GetNext moves pos on before the entry is removed, so the position of the current
                // entry is kept here for RemoveAt and the walk goes on from a valid one.
                const POSITION posEffect = pos;
                auto* pEffect = static_cast<CGameEffect*>(pList->GetNext(pos));
                const DWORD nTiming = pEffect->m_timing;
                // Only these two timings are compared with nUntil; effects with another timing
                // stay, whatever their m_duration holds.
                if ((nTiming == CGameEffect::TIMING_WAIT_DURATION || nTiming == CGameEffect::TIMING_ABSOLUTE)
                    && pEffect->m_duration <= nUntil) {
                    // The order matters: the effect leaves the list first, so OnRemove no longer
                    // finds it there, and is deleted last because OnRemove still uses it.
                    pList->RemoveAt(posEffect);
                    pEffect->OnRemove(pSprite);
                    delete pEffect;
                }
            }
        }
        // Morale is reset even when no effect was removed.
        pSprite->m_baseStats.m_morale = MORALE_RESET;
    });
}

// ---- CMessageApplyDeath ----

void CMessageApplyDeath::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    if (WriteTarget(out, m_targetId)) {
        out.WriteUint32LE(m_dwDeathType);
        Emit(out, pData, dwSize);
    }
}

BOOL CMessageApplyDeath::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageApplyDeath";
    CReadStream in(pData, dwSize);
    if (!ReadTarget(in, CLASS, m_targetId)) {
        return FALSE;
    }
    m_dwDeathType = in.ReadUint32LE();
    return Finish(in, CLASS);
}

BOOL CMessageApplyDeath::Run()
{
    return RunOnCreature(m_targetId, [&](CGameSprite* pSprite) {
        CGameEffectDeath death;
        // The effect is built without an item record, so the id and the death type, carried in
        // m_param2, are filled in by hand.
        death.m_effectId = CGameEffectDeath::EFFECT_ID;
        death.m_param2 = static_cast<LONG>(m_dwDeathType);
        ApplyDirect(death, pSprite);
    });
}

// ---- CMessageSetPetrification ----

void CMessageSetPetrification::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    if (WriteTarget(out, m_targetId)) {
        out.WriteUint8(m_bPetrify);
        Emit(out, pData, dwSize);
    }
}

BOOL CMessageSetPetrification::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageSetPetrification";
    CReadStream in(pData, dwSize);
    if (!ReadTarget(in, CLASS, m_targetId)) {
        return FALSE;
    }
    m_bPetrify = in.ReadUint8();
    return Finish(in, CLASS);
}

BOOL CMessageSetPetrification::Run()
{
    return RunOnCreature(m_targetId, [&](CGameSprite* pSprite) {
        // Only exactly 1 petrifies; 0 and every other value run the reverse effect.
        if (m_bPetrify == 1) {
            CGameEffectPetrification stone;
            stone.m_effectId = EFFECT_PETRIFICATION;
            ApplyDirect(stone, pSprite);
        } else {
            CGameEffectStoneToFlesh flesh;
            flesh.m_effectId = EFFECT_STONE_TO_FLESH;
            ApplyDirect(flesh, pSprite);
        }
    });
}

// ---- CMessageSetImmunities ----

CMessageSetImmunities::CMessageSetImmunities(CGameSprite* pSprite, LONG caller, LONG target)
    : CMessage(caller, target)
{
    // Without a creature the list stays as constructed.
    if (pSprite != NULL) {
        m_weaponImmunities = pSprite->m_derivedStats.m_weaponImmunities;
    }
}

void CMessageSetImmunities::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    if (!WriteTarget(out, m_targetId)) {
        return;
    }
    BYTE* pList = NULL;
    // Marshal hands back an array that this method must free with delete[], after WriteBytes has
    // used it. The size goes first so the receiver can check it.
    const DWORD nSize = m_weaponImmunities.Marshal(&pList);
    out.WriteUint32LE(nSize);
    out.WriteBytes(pList, nSize);
    delete[] pList;
    Emit(out, pData, dwSize);
}

BOOL CMessageSetImmunities::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageSetImmunities";
    CReadStream in(pData, dwSize);
    if (!ReadTarget(in, CLASS, m_targetId)) {
        return FALSE;
    }
    const DWORD nSize = in.ReadUint32LE();
    if (!in.Good()) {
        return Refuse(CLASS, "read past the end");
    }
    // The list is the last part of the body, so its size must equal the bytes left. With 24 left,
    // a stated 20 means trailing bytes and 28 means missing data.
    if (nSize != in.Remaining()) {
        return Refuse(CLASS, nSize > in.Remaining() ? "read past the end" : "trailing bytes");
    }
    m_weaponImmunities.ClearAll();
    // A size of 0 skips Unmarshal and leaves the list empty, which is valid: Run then clears the
    // creature's list.
    if (nSize > 0 && !m_weaponImmunities.Unmarshal(in.ReadSpan(nSize), nSize)) {
        return Refuse(CLASS, "list size not a whole number of entries");
    }
    return Finish(in, CLASS);
}

BOOL CMessageSetImmunities::Run()
{
    // Replaces the creature's list as a whole; entries it had before are not merged.
    return RunOnCreature(m_targetId,
        [&](CGameSprite* pSprite) { pSprite->m_derivedStats.m_weaponImmunities = m_weaponImmunities; });
}

// ---- CMessageSetImmunityList ----

CMessageSetImmunityList::CMessageSetImmunityList(const CImmunitiesAIType& list, LONG caller, LONG target)
    : CMessage(caller, target)
{
    m_typeImmunities = list;
}

void CMessageSetImmunityList::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    if (m_typeImmunities.GetCount() > 0x7FFF) {
        // The count is 16-bit signed.
        return;
    }
    CWriteStream out;
    if (!WriteTarget(out, m_targetId)) {
        return;
    }
    out.WriteInt16LE(static_cast<SHORT>(m_typeImmunities.GetCount()));
    POSITION pos = m_typeImmunities.GetHeadPosition();
    while (pos != NULL) {
        const auto* pType = static_cast<const CAIObjectType*>(m_typeImmunities.GetNext(pos));
        // These seven bytes follow the argument order of the CAIObjectType constructor that the
        // receiver calls; a swap on one side alone would mix up the fields.
        out.WriteUint8(pType->GetEA());
        out.WriteUint8(pType->GetGeneral());
        out.WriteUint8(pType->GetRace());
        out.WriteUint8(pType->GetClass());
        out.WriteUint8(pType->GetSpecifics());
        out.WriteUint8(pType->GetGender());
        out.WriteUint8(pType->GetAlignment());
    }
    Emit(out, pData, dwSize);
}

BOOL CMessageSetImmunityList::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageSetImmunityList";
    // Must match the number of bytes MarshalMessage writes for each entry.
    constexpr DWORD ENTRY_SIZE = 7;
    CReadStream in(pData, dwSize);
    if (!ReadTarget(in, CLASS, m_targetId)) {
        return FALSE;
    }
    const SHORT nEntries = in.ReadInt16LE();
    if (!in.Good()) {
        return Refuse(CLASS, "read past the end");
    }
    // Tested before the cast below, which would turn -1 into a huge unsigned count.
    if (nEntries < 0) {
        return Refuse(CLASS, "negative entry count");
    }
    // Three entries need exactly 21 bytes: 20 left is too short, 22 is too many. Once this holds,
    // the loop cannot run past the end, so it has no checks of its own.
    if (static_cast<DWORD>(nEntries) * ENTRY_SIZE != in.Remaining()) {
        return Refuse(CLASS,
            static_cast<DWORD>(nEntries) * ENTRY_SIZE > in.Remaining() ? "read past the end"
                                                                       : "trailing bytes");
    }
    // The old list is dropped only after the count has been accepted, so a refusal above leaves it
    // untouched.
    m_typeImmunities.ClearAll();
    for (SHORT n = 0; n < nEntries; n++) {
        BYTE b[ENTRY_SIZE];
        in.ReadBytes(b, ENTRY_SIZE);
        m_typeImmunities.AddType(CAIObjectType(b[0], b[1], b[2], b[3], b[4], b[5], b[6]));
    }
    return Finish(in, CLASS);
}

BOOL CMessageSetImmunityList::Run()
{
    // Overwrites m_creatureTypeProtections, while CMessageSetImmunities sets the separate weapon
    // list.
    return RunOnCreature(m_targetId,
        [&](CGameSprite* pSprite) { pSprite->m_derivedStats.m_creatureTypeProtections = m_typeImmunities; });
}

// ---- CMessageSetSoundSetEntry ----

void CMessageSetSoundSetEntry::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    if (WriteTarget(out, m_targetId)) {
        out.WriteUint8(m_nIndex);
        out.WriteUint32LE(m_strRef);
        Emit(out, pData, dwSize);
    }
}

BOOL CMessageSetSoundSetEntry::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageSetSoundSetEntry";
    CReadStream in(pData, dwSize);
    if (!ReadTarget(in, CLASS, m_targetId)) {
        return FALSE;
    }
    m_nIndex = in.ReadUint8();
    m_strRef = in.ReadUint32LE();
    return Finish(in, CLASS);
}

BOOL CMessageSetSoundSetEntry::Run()
{
    return RunOnCreature(m_targetId, [&](CGameSprite* pSprite) {
        // The index is a byte from the wire and is used directly as an array subscript, so the
        // range is checked here. Entry 0 is never written by this message.
        if (m_nIndex == 0 || m_nIndex >= CGameSprite::NUM_SOUND_SET) {
            return;
        }
        pSprite->m_baseStats.m_soundSet[m_nIndex] = m_strRef;
        // Comes after the store, so the texts are cached again from the new reference.
        if (RefreshesSoundTexts(m_nIndex)) {
            pSprite->CacheSoundSetTexts();
        }
    });
}
