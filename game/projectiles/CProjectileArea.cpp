// CProjectileArea: construction, arming, the periodic checks, the explosion and the area record.
#include "CProjectileArea.h"
#include "CProjectileFamily.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "CDerivedStats.h"
#include "CGameAIBase.h"
#include "CGameArea.h"
#include "CGameBouncingAnimation.h"
#include "CGameEffect.h"
#include "CGameEffectList.h"
#include "CGameFireball3d.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageAddEffect.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CSound.h"
#include "CTavrelTessel.h"
#include "CVidPoly.h"
#include "CVisualEffect.h"
#include "ProjectileAccess.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "stream/ByteOrder.h"

namespace {

using ProjectileAccess::Game;
using ProjectileAccess::ShareRetry;
using ProjectileAccess::Unshare;

// The debris pieces' colour ranges.
constexpr BYTE DEBRIS_COLOR = 71;
constexpr BYTE DEBRIS_LIE_TICKS = 128;
constexpr BYTE DEBRIS_FADE_BELOW = 32;
// The explosion's visual effect's height.
constexpr LONG EXPLOSION_EFFECT_HEIGHT = 32;

void LogLine(const CString& sLine)
{
    LogLineWhenOn(&g_errFile, sLine);
}

// Compares the number kept in memory, which is one below the number in the area record: a record
// with type 214 gives 213 here and is counted.
BOOL IsCountedType(WORD nType)
{
    return nType == 213 || nType == 244 || nType == 266 || nType == 267 || nType == 268;
}

// rand() scaled to 0 .. n - 1.
LONG RandBelow(LONG n)
{
    // The shift by 15 matches a rand() that ends at 32767. With n = 11 the largest draw gives
    // 32767 * 11 >> 15 = 10, so n itself is not reached.
    return static_cast<LONG>((static_cast<LONGLONG>(rand()) * n) >> 15);
}

// Moves the effects of one list to the end of the other (no ownership change).
void MoveEffects(CPtrList& from, CPtrList& to)
{
    while (!from.IsEmpty()) {
        // Taking from the head and adding at the tail keeps the effects in their order.
        to.AddTail(from.RemoveHead());
    }
}

} // namespace

// Fills the fields from the little-endian bytes of one area record. The bytes hold just the offset
// and size of the effect data, so m_pEffects starts as null and the caller has to locate the
// block.
void CProjectileAreaRecord::Read(const BYTE* p)
{
    m_proResRef = CResRef(p);
    m_nEffectsOffset = ReadUint32LE(p + 0x08);
    m_nEffectsSize = ReadUint16LE(p + 0x0C);
    m_nProjectileType = ReadUint16LE(p + 0x0E);
    m_nCheckCountdown = ReadUint16LE(p + 0x10);
    m_nTriggerCount = ReadUint16LE(p + 0x12);
    m_x = ReadUint16LE(p + 0x14);
    m_y = ReadUint16LE(p + 0x16);
    m_z = ReadUint16LE(p + 0x18);
    m_nAllegiance = p[0x1A];
    m_nOwnerSlot = p[0x1B];
    m_pEffects = nullptr;
}

void CProjectileAreaRecord::Write(BYTE* p) const
{
    // Clears the whole record first, so bytes that no field covers are written as zero and not as
    // leftovers of the buffer. The effect data is not copied here; the record carries its offset
    // and size.
    memset(p, 0, SIZE);
    m_proResRef.CopyToBytes(p);
    WriteUint32LE(p + 0x08, m_nEffectsOffset);
    WriteUint16LE(p + 0x0C, m_nEffectsSize);
    WriteUint16LE(p + 0x0E, m_nProjectileType);
    WriteUint16LE(p + 0x10, m_nCheckCountdown);
    WriteUint16LE(p + 0x12, m_nTriggerCount);
    WriteUint16LE(p + 0x14, m_x);
    WriteUint16LE(p + 0x16, m_y);
    WriteUint16LE(p + 0x18, m_z);
    p[0x1A] = m_nAllegiance;
    p[0x1B] = m_nOwnerSlot;
}

// Maps the source's allegiance to the one the target filter looks for, in three bands: below 31,
// 31 to 199, and 200 up. A source of 2 gives 200, or 30 when inverted; 128 gives 198, or 128
// inverted; 255 gives 30, or 200 inverted.
BYTE CProjectileArea::FilterAllegiance(BYTE nEA, BOOL bInvert)
{
    if (!bInvert) {
        return nEA < 31 ? 200 : (nEA < 200 ? 198 : 30);
    }
    return nEA < 31 ? 30 : (nEA < 200 ? 128 : 200);
}

// pData must hold the area part right behind the PRO_SIZE_KIND2 bytes. pSource may be null, as in
// Unmarshal; the trigger count then comes from the record and the filter keeps its default
// allegiance.
CProjectileArea::CProjectileArea(const BYTE* pData, CGameAIBase* pSource, const CResRef& resRef)
    : CProjectileBAM(pData)
    , m_proResRef(resRef)
    , m_nExplosionRadius(0)
    , m_nTriggerRadius(0)
    , m_nSubProjectile(0)
    , m_nTriggerCount(0)
    , m_bArmed(FALSE)
    , m_nCheckPeriod(0)
    , m_nCheckCountdown(0)
    , m_nFireballType(NO_FIREBALL)
    , m_dwAreaFlags(0)
    , m_nSecondaryProjectile(0)
    , m_wDebrisAnimation(0)
    , m_nFireballColor(0)
    , m_nConeAngle(1)
    , m_nOwnerSlot(NO_SLOT)
    , m_bRelinkOwner(FALSE)
{
    m_objectType = TYPE_PROJECTILE;
    const BYTE* a = pData + PRO_SIZE_KIND2;
    // Read before the other area fields because the Has() tests below depend on it.
    m_dwAreaFlags = ReadUint32LE(a + 0x00);
    // The explosions: the caster's level when asked and there is one, else the record's count.
    SHORT nCount = 0;
    if (pSource != nullptr && pSource->GetObjectType() == TYPE_SPRITE
        && Has(FLAG_MAGE_LEVEL | FLAG_PRIEST_LEVEL)) {
        auto* pSprite = static_cast<CGameSprite*>(pSource);
        const BYTE nClass = pSprite->GetAIType().GetClass();
        CDerivedStats* pStats = pSprite->GetActiveStats();
        // With both level flags set the priest level is used.
        nCount = Has(FLAG_PRIEST_LEVEL) ? pStats->GetPriestLevel(nClass) : pStats->GetMageLevel(nClass);
    }
    // Also reached when the level lookup gave 0, so such a caster gets the record's count.
    if (nCount == 0) {
        nCount = a[0x16];
    }
    m_nTriggerCount = nCount;
    m_nTriggerRadius = static_cast<SHORT>(ReadUint16LE(a + 0x04));
    m_nExplosionRadius = static_cast<SHORT>(ReadUint16LE(a + 0x06));
    m_explosionSound = CResRef(a + 0x08);
    m_nCheckPeriod = static_cast<SHORT>(ReadUint16LE(a + 0x10));
    m_wDebrisAnimation = ReadUint16LE(a + 0x12);
    m_nSecondaryProjectile = ReadUint16LE(a + 0x14);
    m_nFireballType = a[0x17];
    m_nFireballColor = a[0x18];
    // Kept one below the record's number, and CheckTrigger adds the one back: 5 is kept as 4 and
    // created as 5. A record value of 0 wraps to 65535 and comes back as 0 through the WORD cast.
    m_nSubProjectile = static_cast<WORD>(ReadUint16LE(a + 0x1A) - 1);
    m_explosionEffect = CResRef(a + 0x1C);
    // Without this flag the countdown stays 0 and the first armed update checks at once.
    if (Has(FLAG_FIRST_CHECK_WAITS)) {
        m_nCheckCountdown = m_nCheckPeriod;
    }
    const WORD nCone = ReadUint16LE(a + 0x24);
    // Held within 1 to 359, so 0 becomes 1 and 400 becomes 359. IsInCone relies on this when it
    // takes 360 minus the angle.
    m_nConeAngle = nCone < 1 ? 1 : (nCone > 359 ? 359 : nCone);
    m_targetFilter = CAIObjectType();
    if (Has(FLAG_ALLEGIANCE) && pSource != nullptr) {
        m_targetFilter.SetEA(FilterAllegiance(pSource->GetAIType().GetEA(), Has(FLAG_ALLEGIANCE_INVERT)));
    }
}

void CProjectileArea::Fire(CGameArea* pArea, LONG sourceId, LONG targetId, LONG targetX, LONG targetY,
    LONG /*extra1*/, WORD /*extra2*/)
{
    if (pArea == nullptr) {
        // Never placed: it goes with its effects, as every unplaced projectile does.
        delete this;
        return;
    }
    // Launch has already deleted the object when it returns FALSE, so the flag test must stay
    // behind the &&. A cone does not fly: it arrives at its launch point straight away, while
    // m_ptTarget still gives its direction.
    if (Launch(pArea, sourceId, targetId, targetX, targetY) && Has(FLAG_CONE)) {
        OnArrival();
    }
}

// Switches the projectile from flight to periodic checks: once m_bArmed is set, AIUpdate no longer
// calls the base class's update.
void CProjectileArea::Arm()
{
    m_bArmed = TRUE;
    if (!Has(FLAG_STAY_VISIBLE)) {
        m_bVisible = FALSE;
    }
}

void CProjectileArea::OnArrival()
{
    // While ArrivalPresentation returns FALSE the projectile stays unarmed, and a later AIUpdate
    // goes through the flight code again.
    if (ArrivalPresentation()) {
        Arm();
    }
}

// Returns TRUE when the projectile stays in the area and FALSE when it has been taken out. After a
// long absence just the kind that IsSavedWithArea accepts is kept, the same rule Unmarshal applies
// to a stored record.
BOOL CProjectileArea::CompressTime(DWORD deltaTime)
{
    if (deltaTime <= TICKS_KEPT_AWAY) {
        return TRUE;
    }
    if (Has(FLAG_PROXIMITY) && GetObjectType() == TYPE_PROJECTILE) {
        // The rest of the flight is skipped: the projectile is put on its target and armed there.
        // m_posExact has to change along with m_pos, since the two hold the same place in
        // different units; y = 300 becomes 300 * 4096 / 3 = 409600.
        if (!m_bArmed) {
            m_pos = m_ptTarget;
            m_posExact = CPoint(
                m_ptTarget.x * 1024, static_cast<LONG>(static_cast<LONGLONG>(m_ptTarget.y) * 4096 / 3));
            Arm();
        }
        return TRUE;
    }
    RemoveFromArea();
    return FALSE;
}

BOOL CProjectileArea::CanSaveGame(STRREF* pStrError, BOOL /*bArg*/)
{
    // A projectile still in flight blocks saving, even one of the saved kind, until it has arrived
    // and is armed.
    if (m_bArmed && IsSavedWithArea()) {
        *pStrError = static_cast<STRREF>(-1);
        return TRUE;
    }
    *pStrError = STRREF_CANNOT_SAVE;
    return FALSE;
}

BOOL CProjectileArea::IsSavedWithArea()
{
    return Has(FLAG_PROXIMITY) && GetObjectType() == TYPE_PROJECTILE;
}

// Finds the source again from its party slot after Unmarshal, which leaves m_sourceId invalid. The
// carried effects get the same id, because CheckTrigger hands out copies of them.
void CProjectileArea::RelinkOwner()
{
    // Cleared before the slot is tested, so the search is made once, also when the slot is beyond
    // the present party.
    m_bRelinkOwner = FALSE;
    COmnGame* pGame = Game();
    if (pGame == nullptr || m_nOwnerSlot >= pGame->m_nCharacters) {
        return;
    }
    const LONG id = pGame->GetCharacterId(m_nOwnerSlot);
    m_sourceId = id;
    POSITION pos = m_effectList.GetHeadPosition();
    while (pos != nullptr) {
        static_cast<CGameEffect*>(m_effectList.GetNext(pos))->m_sourceId = id;
    }
}

// Runs in two phases. Until it is armed the base class flies the projectile; afterwards the
// countdown decides between a full check, which can use up a trigger, and a check in between,
// which cannot.
void CProjectileArea::AIUpdate()
{
    if (m_pArea == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "m_pArea != NULL", nullptr);
        return;
    }
    // Counted before the armed and held tests, so a projectile of these types adds to the area's
    // count in flight and while its updates are held.
    if (IsCountedType(m_nProjectileType)) {
        m_pArea->m_nAreaProjectileCount++;
    }
    if (m_bRelinkOwner && m_nOwnerSlot != NO_SLOT) {
        RelinkOwner();
    }
    if (!m_bArmed) {
        CProjectileBAM::AIUpdate();
        return;
    }
    // The flight code makes this test itself, so here it covers the armed phase.
    if (ProjectileFamily::IsUpdateHeld(m_id)) {
        return;
    }
    if (Has(FLAG_STAY_VISIBLE)) {
        if (m_pAnimation != nullptr) {
            m_pAnimation->FrameAdvance();
        }
        if (m_pShadow != nullptr) {
            m_pShadow->FrameAdvance();
        }
        // Until the animation reaches WAIT_FRAME neither a check is made nor the countdown moved.
        if (Has(FLAG_WAIT_FRAME_29) && m_pAnimation != nullptr
            && m_pAnimation->m_nCurrentFrame < WAIT_FRAME) {
            return;
        }
    }
    // Checks at 0, reloads, then counts down one per update, so full checks are one more than the
    // period apart: with a period of 3 the updates after a check leave 2, 1 and 0, and the fourth
    // checks again. A period of 0 checks on every update.
    if (m_nCheckCountdown == 0) {
        m_nCheckCountdown = m_nCheckPeriod;
        if (CheckTrigger(FALSE)) {
            // A proximity check that finds nobody does not use up a trigger. With a count of 1 the
            // first triggered check brings it to 0 and the projectile goes; a count of 0 ends the
            // same way after one.
            m_nTriggerCount--;
            if (m_nTriggerCount < 1) {
                RemoveAndDelete();
            }
        }
        // Nothing may touch the members after RemoveAndDelete, so this path leaves at once.
        return;
    }
    if (!Has(FLAG_NO_BETWEEN_CHECKS)) {
        CheckTrigger(TRUE);
    }
    m_nCheckCountdown--;
}

// Gathers the ids in range through two searches that fill the same list. The list is not emptied
// here, which is why CheckTrigger clears it between its trigger search and its explosion search.
void CProjectileArea::Collect(SHORT nRange, BOOL bSixth, CPtrList& ids)
{
    const BOOL bLast = Has(FLAG_SEARCH_LAST_ARG);
    if (m_listType == LIST_FRONT && m_posVertList != nullptr) {
        m_pArea->GetAllInRangeFromObject(
            m_posVertList, m_pos, m_targetFilter, nRange, m_terrainTable, ids, bSixth, bLast);
    } else {
        m_pArea->GetAllInRange(m_pos, m_targetFilter, nRange, m_terrainTable, ids, bSixth, bLast);
    }
    // Dead creatures on the back list neither trigger nor are hit.
    m_pArea->GetAllInRangeByType(m_pos, m_targetFilter, nRange, m_terrainTable, ids, bSixth, FALSE, bLast);
}

// Tests whether a point lies in the cone that opens from m_pos towards m_ptTarget.
BOOL CProjectileArea::IsInCone(const CPoint& pt) const
{
    const CPoint dir(m_ptTarget.x - m_pos.x, m_ptTarget.y - m_pos.y);
    const CPoint v(pt.x - m_pos.x, pt.y - m_pos.y);
    if (m_nConeAngle <= 180) {
        return IsWithinConeAngle(dir, m_nConeAngle, v);
    }
    // A wide cone is tested through the gap it leaves: for 270 degrees the point is inside unless
    // it falls in the 90 degree cone pointing the other way.
    return !IsWithinConeAngle(CPoint(-dir.x, -dir.y), static_cast<WORD>(360 - m_nConeAngle), v);
}

// Looks for something in the trigger radius, then sends a sub-projectile with copies of the
// effects to each object accepted in the explosion radius. Returns whether it was triggered, not
// whether anything was hit; AIUpdate counts triggers by that.
BOOL CProjectileArea::CheckTrigger(BYTE bBetweenChecks)
{
    CPtrList ids;
    BOOL bTriggered = TRUE;
    if (Has(FLAG_PROXIMITY)) {
        Collect(m_nTriggerRadius, TRUE, ids);
        bTriggered = !ids.IsEmpty();
    }
    if (!bTriggered) {
        return FALSE;
    }
    // Without the proximity flag the explosion is shown even if no object is hit. With it, at
    // least one object must get past the tests in the loop.
    BOOL bHit = !Has(FLAG_PROXIMITY);
    ids.RemoveAll();
    Collect(m_nExplosionRadius, !Has(FLAG_EXPLOSION_NO_CHECK), ids);
    COmnGame* pGame = Game();
    BOOL bFirst = TRUE;
    const LONGLONG nTrigger2 = static_cast<LONGLONG>(m_nTriggerRadius) * m_nTriggerRadius;
    POSITION pos = ids.GetHeadPosition();
    while (pos != nullptr) {
        const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(ids.GetNext(pos)));
        // A cone opens at its launch point near the caster, who is left out of it.
        if (Has(FLAG_CONE) && id == m_sourceId) {
            continue;
        }
        CGameObject* pObject = nullptr;
        if (ShareRetry(id, &pObject) != CGameObjectArray::SUCCESS) {
            // The table failed: the check ends here, without the presentation.
            return bTriggered;
        }
        // The object is shared from here on, so every way out of this pass has to go through
        // Unshare(id).
        if ((pObject->GetObjectType() & 0x1) == 0) {
            Unshare(id);
            continue;
        }
        CGameSprite* pSprite
            = pObject->GetObjectType() == TYPE_SPRITE ? static_cast<CGameSprite*>(pObject) : nullptr;
        // A creature counts where it stood when last hit (its position before a first hit).
        CPoint pt = pObject->GetPos();
        if (pSprite != nullptr && pSprite->m_posLastHit != CPoint(-1, -1)) {
            pt = pSprite->m_posLastHit;
        }
        // Between full checks an object is passed over when its reference point was already within
        // the trigger radius and in sight. With a radius of 100, a point 60 to the side gives 3600
        // against 10000 and is skipped; one at 120 gives 14400 and goes on.
        if (bBetweenChecks && Distance2(m_pos, pt) <= nTrigger2
            && m_pArea->CheckLOS(m_pos, pt, m_terrainTable, FALSE, 0)) {
            Unshare(id);
            continue;
        }
        if (Has(FLAG_CONE) && !IsInCone(pt)) {
            Unshare(id);
            continue;
        }
        if (pSprite != nullptr) {
            // Set after the tests above have used the old value, so that later checks measure from
            // this hit.
            pSprite->m_posLastHit = pSprite->GetPos();
        }
        CProjectile* pSub = CreateProjectile(
            static_cast<WORD>(m_nSubProjectile + 1), nullptr, static_cast<BYTE>(m_nGeneration + 1));
        // One sub-projectile is made for each object hit; without this their fire sounds would all
        // play together.
        pSub->m_fireSound = CResRef();
        POSITION posEffect = m_effectList.GetHeadPosition();
        while (posEffect != nullptr) {
            // The originals stay in m_effectList for the next trigger and for Marshal; each object
            // gets its own copies.
            CGameEffect* pCopy = static_cast<CGameEffect*>(m_effectList.GetNext(posEffect))->Copy();
            if (pCopy == nullptr) {
                continue;
            }
            // Effects meant for the source go to it once per check, with the first object hit. The
            // copies made for later objects are deleted, or the source would get the effect once
            // per victim.
            if (pCopy->m_targetType == TARGET_TYPE_SOURCE) {
                if (bFirst && pGame != nullptr) {
                    g_pTavrelTessel->m_cMessageHandler.AddMessage(
                        new CMessageAddEffect(m_sourceId, m_sourceId, pCopy, 0), FALSE);
                } else {
                    delete pCopy;
                }
            } else {
                pCopy->m_effectFlags |= 0x4;
                pSub->AddEffect(pCopy);
            }
        }
        bFirst = FALSE;
        bHit = TRUE;
        const CPoint ptObject = pObject->GetPos();
        // With this flag the projectile's own target gets no sub-projectile. The object still
        // counts as hit, so the explosion follows.
        if (m_bArrivalFlag16 && id == m_targetId) {
            delete pSub;
        } else {
            // The source passed on is this projectile and not the caster, so the sub-projectile
            // sets out from the burst.
            pSub->Fire(m_pArea, m_id, id, ptObject.x, ptObject.y, SUB_PROJECTILE_HEIGHT, 0);
        }
        Unshare(id);
        if (Has(FLAG_ONE_HIT)) {
            break;
        }
    }
    // Placed after the loop so that sound and visuals come once per check, however many objects
    // were hit.
    if (bHit) {
        Explode();
    }
    return bTriggered;
}

// Shows the burst: sound, secondary projectile, fireball, debris and visual effect, each of them
// optional.
void CProjectileArea::Explode()
{
    if (!m_explosionSound.IsEmpty()) {
        CSound sound(m_explosionSound, 0, EXPLOSION_SOUND_CHANNEL, FALSE, 0);
        sound.SetFireForget(TRUE);
        sound.SetChannel(EXPLOSION_SOUND_CHANNEL, m_pArea);
        sound.PlayAt(m_pos.x, m_pos.y, 0, FALSE);
    }
    if (Has(FLAG_SECONDARY)) {
        // Unlike the sub-projectiles this one is fired from the original source at the original
        // target, and again at each explosion.
        CProjectile* pSecondary = CreateProjectile(
            static_cast<WORD>(m_nSecondaryProjectile + 1), nullptr, static_cast<BYTE>(m_nGeneration + 1));
        pSecondary->Fire(
            m_pArea, m_sourceId, m_targetId, m_ptTarget.x, m_ptTarget.y, SECONDARY_HEIGHT, m_wParticleKind);
    }
    if (m_nFireballType != NO_FIREBALL) {
        BYTE aColors[7];
        memset(aColors, m_nFireballColor, sizeof(aColors));
        // The fireball enters the area itself; nothing keeps a pointer to it.
        new CGameFireball3d(m_nFireballType, aColors, m_pArea, m_pos, m_nExplosionRadius,
            static_cast<BYTE>(m_nSpeed & 0xFF), 1, static_cast<LONG>(m_nCheckPeriod) * m_nTriggerCount,
            Has(FLAG_CONE) ? TRUE : FALSE, m_nConeAngle, m_ptTarget);
        // Makes the fireball a one-time thing. It was given the period times the triggers left, 15
        // * 4 = 60 for example, which spans the later explosions as well; AIUpdate lowers the
        // count after this call.
        m_nFireballType = NO_FIREBALL;
    }
    if (Has(FLAG_DEBRIS)) {
        // Gives 10 to 25 pieces, each with an offset of -5 to 5 on both axes and a speed of 3, 6
        // or 9.
        const LONG nPieces = 10 + RandBelow(16);
        BYTE aColors[7];
        memset(aColors, DEBRIS_COLOR, sizeof(aColors));
        for (LONG n = 0; n < nPieces; n++) {
            const LONG dx = RandBelow(11) - 5;
            const LONG dy = RandBelow(11) - 5;
            const LONG nSpeed = 3 * RandBelow(3) + 3;
            // Each piece enters the area itself.
            new CGameBouncingAnimation(m_wDebrisAnimation, aColors, CString(), m_pArea, m_pos, CPoint(dx, dy),
                -m_posZ, nSpeed, DEBRIS_LIE_TICKS, DEBRIS_FADE_BELOW);
        }
    }
    if (Has(FLAG_VISUAL_EFFECT)) {
        CVisualEffect::CreateVisualEffect(m_explosionEffect.GetResRefStr(), m_pArea, m_pos, m_id, m_pos,
            EXPLOSION_EFFECT_HEIGHT, FALSE, CGameObjectArray::INVALID_INDEX);
    }
}

// Builds a new record with a block of effect data, both left to the caller. The projectile itself
// is the same afterwards.
void CProjectileArea::Marshal(CProjectileAreaRecord** ppRecord)
{
    auto* pRecord = new CProjectileAreaRecord();
    pRecord->m_proResRef = m_proResRef;
    // The list writer works on an effect list: the carried effects pass through one and return.
    CGameEffectList effects;
    MoveEffects(m_effectList, effects);
    BYTE* pData = nullptr;
    const LONG nSize = effects.Marshal(&pData, FALSE, FALSE);
    // Must come before the local list ends, so that the projectile has its effects back.
    MoveEffects(effects, m_effectList);
    pRecord->m_pEffects = pData;
    pRecord->m_nEffectsBlockSize = static_cast<DWORD>(nSize);
    pRecord->m_nEffectsSize = static_cast<WORD>(nSize);
    // Stored one higher so that 0 can mean no type; Unmarshal takes the one off again.
    pRecord->m_nProjectileType = static_cast<WORD>(m_nProjectileType + 1);
    pRecord->m_nCheckCountdown = static_cast<WORD>(m_nCheckCountdown);
    pRecord->m_nTriggerCount = static_cast<WORD>(m_nTriggerCount);
    // Unmarshal puts the projectile down already armed, so one still in flight is recorded at its
    // destination.
    const CPoint pt = m_bArmed ? m_pos : m_ptTarget;
    pRecord->m_x = static_cast<WORD>(pt.x);
    pRecord->m_y = static_cast<WORD>(pt.y);
    pRecord->m_z = static_cast<WORD>(m_posZ);
    pRecord->m_nAllegiance = m_targetFilter.GetEA();
    COmnGame* pGame = Game();
    const SHORT nSlot = pGame != nullptr ? pGame->GetCharacterPortraitNum(m_sourceId) : -1;
    // A source outside the party keeps the slot the projectile was read with (none for one laid in
    // play), so a record read and written again is the same.
    pRecord->m_nOwnerSlot = nSlot >= 0 && nSlot < NO_SLOT ? static_cast<BYTE>(nSlot) : m_nOwnerSlot;
    *ppRecord = pRecord;
}

// Rebuilds an armed projectile from its record and places it in the area. Returns nullptr when the
// PRO record cannot be used, the absence was too long or the object table takes no more; nothing
// is left behind then.
CProjectile* CProjectileArea::Unmarshal(CGameArea* pArea, const CProjectileAreaRecord* pRecord,
    const BYTE* pEffects, DWORD nEffectsSize, DWORD nTicksAway)
{
    std::vector<BYTE> a;
    WORD nKind = 0;
    const CResRef& name = pRecord->m_proResRef;
    BOOL bFound = FALSE;
    if (!ReadRecord(name, a, &nKind, &bFound)) {
        if (!bFound) {
            CString sLine;
            sLine.Format("CProjectileArea: area projectile of PRO %s left out: no such record\n",
                static_cast<const char*>(name.GetResRefStr()));
            LogLine(sLine);
        }
        return nullptr;
    }
    // The constructor reads the area part behind the kind 2 data, so another kind must be turned
    // away before it runs.
    if (nKind != 3) {
        CString sLine;
        sLine.Format("CProjectileArea: area projectile of PRO %s left out: record kind %u\n",
            static_cast<const char*>(name.GetResRefStr()), static_cast<unsigned>(nKind));
        LogLine(sLine);
        return nullptr;
    }
    // The flags are read from the raw bytes, which avoids building a projectile only to drop it.
    if (nTicksAway > TICKS_KEPT_AWAY && (ReadUint32LE(a.data() + PRO_SIZE_KIND2) & FLAG_PROXIMITY) == 0) {
        return nullptr;
    }
    auto* p = new CProjectileArea(a.data(), nullptr, name);
    // No source and no target until the source is found again by its party slot.
    p->m_sourceId = CGameObjectArray::INVALID_INDEX;
    p->m_targetId = CGameObjectArray::INVALID_INDEX;
    // These replace what the constructor took from the PRO record, so the countdown and the
    // remaining triggers go on from where they were saved.
    p->m_nCheckCountdown = static_cast<SHORT>(pRecord->m_nCheckCountdown);
    p->m_nTriggerCount = static_cast<SHORT>(pRecord->m_nTriggerCount);
    p->m_targetFilter.SetEA(pRecord->m_nAllegiance);
    CGameEffectList effects;
    effects.Unmarshal(pEffects, pEffects != nullptr ? nEffectsSize : 0, nullptr, TRUE);
    MoveEffects(effects, p->m_effectList);
    p->m_nOwnerSlot = pRecord->m_nOwnerSlot;
    // AIUpdate does the search on its first run; a slot of NO_SLOT makes it skip that.
    p->m_bRelinkOwner = TRUE;
    if (pRecord->m_nProjectileType != 0) {
        p->m_nProjectileType = static_cast<WORD>(pRecord->m_nProjectileType - 1);
    }
    p->Arm();
    const CPoint pt(pRecord->m_x, pRecord->m_y);
    p->m_ptTarget = pt;
    p->m_posExact = CPoint(pt.x * 1024, static_cast<LONG>(static_cast<LONGLONG>(pt.y) * 4096 / 3));
    COmnGame* pGame = Game();
    // The object needs its id from the table before it enters the area. If that fails it was never
    // placed and can be deleted directly, along with its effects.
    if (pGame == nullptr
        || pGame->m_cObjectArray.Add(&p->m_id, p, static_cast<INT>(INFINITE)) != CGameObjectArray::SUCCESS) {
        delete p;
        return nullptr;
    }
    p->AddToArea(pArea, pt, static_cast<SHORT>(pRecord->m_z), p->m_listType);
    return p;
}
