// CProjectile: the projectile base: construction, the carried effects, launch points, sounds,
// arrival and delivery.
#include "CProjectile.h"

#include <cstring>

#include "CAnimationBase.h"
#include "CDerivedStats.h"
#include "CGameArea.h"
#include "CGameContainer.h"
#include "CGameDoor.h"
#include "CGameEffect.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CGameTrigger.h"
#include "CMessageAddEffect.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "TsAssert.h"
#include "stream/ByteOrder.h"
#include "ProjectileAccess.h"

namespace {

using ProjectileAccess::Game;
using ProjectileAccess::Unshare;
using ProjectileAccess::ISqrt;

// Shared access, retried while another holder has it; the object or null.
CGameObject* Share(LONG id)
{
    // The pointer is preset to null and any failure comes back as null, so callers test only the
    // pointer. A non-null result is a held share that the caller must give back with Unshare on
    // the same id.
    CGameObject* pObject = nullptr;
    return ProjectileAccess::ShareRetry(id, &pObject) == CGameObjectArray::SUCCESS ? pObject : nullptr;
}

// Exclusive access, retried the same way.
CGameObject* Deny(LONG id)
{
    // Works like Share, but the hold is exclusive and must be ended with Undeny.
    CGameObject* pObject = nullptr;
    return ProjectileAccess::DenyRetry(id, &pObject) == CGameObjectArray::SUCCESS ? pObject : nullptr;
}

using ProjectileAccess::Undeny;

// An 8-byte resource name at p, upper-cased.
CResRef NameAt(const BYTE* p)
{
    CResRef r(p);
    r.MakeUpper();
    return r;
}

} // namespace

// Ids start at INVALID_INDEX, which later steps read as "none": ArrivalPresentation then skips the
// attached object and the travel effect.
CProjectile::CProjectile()
    : m_nProjectileType(0)
    , m_listType(CGameObject::LIST_FRONT)
    , m_nSpeed(10)
    , m_sourceId(CGameObjectArray::INVALID_INDEX)
    , m_targetId(CGameObjectArray::INVALID_INDEX)
    , m_attachedObjectId(CGameObjectArray::INVALID_INDEX)
    , m_wParticleKind(0)
    , m_posExact(0, 0)
    , m_velocity(0, 0)
    , m_drift(0, 0)
    , m_jitterMin(0, 0)
    , m_jitterMax(0, 0)
    , m_bHomingHeight(FALSE)
    , m_ptTarget(0, 0)
    , m_nDriftDecay(0)
    , m_bEmitParticles(FALSE)
    , m_dwRenderFlags(0)
    , m_bArrivalFlag16(FALSE)
    , m_bLoopFireSound(FALSE)
    , m_bLoopArrivalSound(FALSE)
    , m_bUseTargetHeight(FALSE)
    , m_nStartHeight(0)
    , m_nCurrentHeight(0)
    , m_nStartDistance(0)
    , m_ptSpecial(0, 0)
    , m_bSpecial(1)
    , m_travelEffectId(CGameObjectArray::INVALID_INDEX)
{
    // The type code is what other projectiles test before they cast an attached object to
    // CProjectile.
    m_objectType = TYPE_PROJECTILE;
    SetDefaultTerrainTable();
}

// Builds from a raw little-endian record that must be readable up to offset 0x029. It delegates
// first, so that whatever the record leaves alone keeps its default. A flag word of 0x24, for
// example, loops the fire sound (0x4) and selects LIST_BACK (0x20).
CProjectile::CProjectile(const BYTE* pData)
    : CProjectile()
{
    const DWORD dwFlags = ReadUint32LE(pData + 0x00C);
    // The particle kind is read only when its bit is set; otherwise it stays 0.
    if ((dwFlags & 0x1) != 0) {
        m_bEmitParticles = TRUE;
        m_wParticleKind = ReadUint16LE(pData + 0x028);
    }
    m_bUseTargetHeight = (dwFlags & 0x2) != 0 ? 1 : 0;
    m_bLoopFireSound = (dwFlags & 0x4) != 0;
    m_fireSound = NameAt(pData + 0x010);
    m_bLoopArrivalSound = (dwFlags & 0x8) != 0;
    m_arrivalSound = NameAt(pData + 0x018);
    m_bArrivalFlag16 = (dwFlags & 0x10) != 0;
    const CResRef travel = NameAt(pData + 0x020);
    m_travelEffect = travel.IsEmpty() ? CString() : travel.GetResRefStr();
    // The 16 bits are taken as signed, so a stored 0xFFFF becomes a speed of -1.
    m_nSpeed = static_cast<SHORT>(ReadUint16LE(pData + 0x00A));
    m_listType = (dwFlags & 0x20) != 0 ? CGameObject::LIST_BACK : CGameObject::LIST_FRONT;
}

// Effects still in the list belong to the projectile and are freed here. Those already sent by
// DeliverEffects have left the list, so they are not freed twice.
CProjectile::~CProjectile()
{
    ClearEffects();
    m_sound.Stop();
}

void CProjectile::SetDefaultTerrainTable()
{
    // memset writes bytes, so an entry reads as 5 only while the table's entries are one byte
    // wide. The fill has to come before the three exceptions, or it would overwrite them.
    memset(m_terrainTable, 5, sizeof(m_terrainTable));
    m_terrainTable[0] = 0xFF;
    m_terrainTable[10] = 0xFF;
    m_terrainTable[13] = 0xFF;
}

// Saving is refused while the projectile still carries undelivered effects. pStrError may be null;
// otherwise it is written on both outcomes, with -1 standing for no error.
BOOL CProjectile::CanSaveGame(STRREF* pStrError, BOOL /*bArg*/)
{
    if (!m_effectList.IsEmpty()) {
        if (pStrError != nullptr) {
            *pStrError = STRREF_CANNOT_SAVE;
        }
        return FALSE;
    }
    if (pStrError != nullptr) {
        *pStrError = static_cast<STRREF>(-1);
    }
    return TRUE;
}

// The object must have been created with new, and the caller must not use it after this call.
void CProjectile::Fire(CGameArea* /*pArea*/, LONG /*sourceId*/, LONG /*targetId*/, LONG /*targetX*/,
    LONG /*targetY*/, LONG /*extra1*/, WORD /*extra2*/)
{
    // A plain projectile is never placed: it and its effects go here, undelivered.
    delete this;
}

// Takes ownership of the effect; a null pointer is ignored.
void CProjectile::AddEffect(CGameEffect* pEffect)
{
    if (pEffect == nullptr) {
        return;
    }
    // The type is stamped at this moment, so m_nProjectileType has to be set before effects are
    // added; a later change does not reach them.
    pEffect->m_projectileType = m_nProjectileType;
    m_effectList.AddTail(pEffect);
}

void CProjectile::ClearEffects()
{
    // Each effect is unlinked before it is deleted, so the list never holds a dead pointer. An
    // empty list is fine.
    while (!m_effectList.IsEmpty()) {
        delete static_cast<CGameEffect*>(m_effectList.RemoveHead());
    }
}

// OBJECT_HEIGHT is the fallback for null, for anything but a sprite, and for a sprite without an
// animation.
LONG CProjectile::GetObjectHeight(CGameObject* pObject)
{
    if (pObject == nullptr || pObject->GetObjectType() != CGameObject::TYPE_SPRITE) {
        return OBJECT_HEIGHT;
    }
    CAnimationBase* pAnimation = static_cast<CGameSprite*>(pObject)->GetAnimation();
    return pAnimation != nullptr ? pAnimation->GetCreatureHeight() : OBJECT_HEIGHT;
}

LONG CProjectile::GetTargetHeight(CGameObject* pObject)
{
    if (!m_bUseTargetHeight) {
        return 0;
    }
    return GetObjectHeight(pObject);
}

SHORT CProjectile::GetDirection(LONG x, LONG y)
{
    // Both y values are stretched by 4/3 before the angle is taken, so a vertical step of 30
    // counts as 40. Multiplying first keeps the precision: 10 * 4 / 3 is 13, while 4 / 3 on its
    // own would be 1.
    const CPoint from(m_pos.x, m_pos.y * 4 / 3);
    const CPoint to(x, y * 4 / 3);
    return ComputeDirection(from, to);
}

void CProjectile::PlaySound(const CResRef& sound, BOOL bLoop, BOOL bFireForget)
{
    // An empty name returns before Stop, so a sound that is already playing goes on.
    if (sound.IsEmpty()) {
        return;
    }
    // One sound object serves both the launch and the arrival, so starting the second ends the
    // first.
    m_sound.Stop();
    m_sound.m_cResRef.SetResRef(sound, TRUE, FALSE);
    if (bLoop) {
        m_sound.SetLoopingFlag(TRUE);
    }
    if (bFireForget) {
        m_sound.SetFireForget(TRUE);
    }
    // The channel takes m_pArea, so the projectile should be in its area before a sound is
    // started; the Fire methods place it first.
    m_sound.SetChannel(15, m_pArea);
    m_sound.PlayAt(m_pos.x, m_pos.y, 0, FALSE);
}

// Sixteen facings are handled in pairs, giving eight directions. The sizes a and b act as the
// half-axes of an ellipse, and r is the x and y distance of its diagonal point.
CPoint CProjectile::LaunchOffsetForFacing(SHORT nFacing, LONG a, LONG b)
{
    // The squares and their sum are 16-bit signed values, as the animation sizes are small.
    const SHORT a2 = static_cast<SHORT>(a * a);
    // The squares and their sum have to stay within 32767 to keep their value; 181 is the largest
    // size whose square fits.
    const SHORT b2 = static_cast<SHORT>(b * b);
    SHORT s = static_cast<SHORT>(a2 + b2);
    // With both sizes 0 the sum is 0; raising it to 1 keeps the division below defined, and r
    // comes out as 0.
    if (s < 2) {
        s = 1;
    }
    // With a = 30 and b = 40 this is 900 * 1600 / 2500 = 576, so r is 24 and facing 2 gives (-48,
    // 48).
    const LONG r = ISqrt(static_cast<LONGLONG>(a2) * b2 / s);
    switch (nFacing) {
    case 0:
    case 1:
        return CPoint(0, b >> 1);
    case 2:
    case 3:
        return CPoint(-2 * r, 2 * r);
    case 4:
    case 5:
        return CPoint(-2 * a, 1);
    case 6:
    case 7:
        return CPoint(-2 * r, -2 * r);
    case 8:
    case 9:
        return CPoint(0, -2 * b);
    case 10:
    case 11:
        return CPoint(2 * r, -2 * r);
    case 12:
    case 13:
        return CPoint(2 * a, 1);
    case 14:
    case 15:
        return CPoint(2 * r, 2 * r);
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        return CPoint(0, 0);
    }
}

// When the object cannot be shared, *pPoint is left as it was. Callers rely on this and load a
// fallback point before the call.
void CProjectile::GetLaunchPoint(LONG objectId, CPoint* pPoint, BYTE bUseAnimation)
{
    CGameObject* pObject = Share(objectId);
    if (pObject == nullptr) {
        return;
    }
    const BYTE nType = pObject->GetObjectType();
    switch (nType) {
    case 0x00:
    case 0x01:
    case 0x10:
    case 0x20:
    case 0x30:
    case 0x31:
    case 0x40:
    case 0x50:
    case 0x60:
    case 0x61:
    case 0x71:
        *pPoint = pObject->GetPos();
        break;
    case 0x11:
    case 0x21:
    case 0x41:
        // A container's, door's or region's launch point; an object that only carries the type
        // code launches from its position.
        if (const CGameContainer* pContainer = dynamic_cast<const CGameContainer*>(pObject)) {
            *pPoint = pContainer->m_ptTrapLaunch;
        } else if (const CGameDoor* pDoor = dynamic_cast<const CGameDoor*>(pObject)) {
            *pPoint = CPoint(pDoor->m_trapLaunchX, pDoor->m_trapLaunchY);
        } else if (const CGameTrigger* pRegion = dynamic_cast<const CGameTrigger*>(pObject)) {
            *pPoint = pRegion->m_ptTrapLaunch;
        } else {
            *pPoint = pObject->GetPos();
        }
        break;
    default:
        // The share is released on this early exit too; each path after a successful Share has to
        // do so.
        Unshare(objectId);
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        return;
    }
    if (bUseAnimation && nType == CGameObject::TYPE_SPRITE) {
        auto* pSprite = static_cast<CGameSprite*>(pObject);
        CAnimationBase* pAnimation = pSprite->GetAnimation();
        if (pAnimation != nullptr) {
            POINT offset = { 0, 0 };
            pAnimation->GetLaunchOffset(offset);
            // An offset of (0, 0) is read as "none given", and the point is then derived from the
            // bounding rectangle and the facing.
            if (offset.x != 0 || offset.y != 0) {
                pPoint->x += offset.x;
                pPoint->y += offset.y;
            } else {
                const RECT* pRect = pAnimation->GetBoundingRect();
                // Without a rectangle both sizes are 0, which leaves the point in place except for
                // facings 4, 5, 12 and 13, where y still moves by 1.
                const LONG a = pRect != nullptr ? pRect->right : 0;
                const LONG b = pRect != nullptr ? pRect->bottom : 0;
                const CPoint move = LaunchOffsetForFacing(pSprite->m_nDirection, a, b);
                pPoint->x += move.x;
                pPoint->y += move.y;
            }
        }
    }
    Unshare(objectId);
}

// When the presentation reports FALSE, the projectile stays alive with its effects, so a later
// update can try again. Otherwise it may be deleted on return, and callers must leave without
// touching members.
void CProjectile::OnArrival()
{
    if (!ArrivalPresentation()) {
        return;
    }
    // Delivery has to come before removal, because the destructor frees whatever is still in the
    // list.
    DeliverEffects();
    RemoveAndDelete();
}

// Fails only when an attached object is set but cannot be locked; that is tested first, so a
// failed try plays no sound and leaves the travel effect alone.
BOOL CProjectile::ArrivalPresentation()
{
    if (m_attachedObjectId != CGameObjectArray::INVALID_INDEX) {
        CGameObject* pAttached = Deny(m_attachedObjectId);
        if (pAttached == nullptr) {
            return FALSE;
        }
        if (pAttached->GetObjectType() == TYPE_PROJECTILE) {
            static_cast<CProjectile*>(pAttached)->OnAttachedArrival();
        }
        Undeny(m_attachedObjectId);
    }
    PlaySound(m_arrivalSound, m_bLoopArrivalSound, TRUE);
    if (m_travelEffectId != CGameObjectArray::INVALID_INDEX) {
        CGameObject* pEffect = Deny(m_travelEffectId);
        if (pEffect != nullptr) {
            // The effect leaves the area under exclusive access, the lock is released, and only
            // then is it taken out of the object table. It is freed only if the table gave it up.
            pEffect->RemoveFromArea();
            Undeny(m_travelEffectId);
            CGameObject* pGone = nullptr;
            if (Game()->m_cObjectArray.Delete(
                    m_travelEffectId, CGameObjectArray::THREAD_ASYNCH, &pGone, static_cast<INT>(INFINITE))
                == CGameObjectArray::SUCCESS) {
                delete pGone;
            }
        }
        // The id is cleared even if the effect could not be reached, so a repeated arrival does
        // not look for it again.
        m_travelEffectId = CGameObjectArray::INVALID_INDEX;
    }
    return TRUE;
}

// The memory is freed only after the object table has dropped the entry, so no id is left pointing
// at a deleted object. Callers must return at once afterwards.
void CProjectile::RemoveAndDelete()
{
    RemoveFromArea();
    COmnGame* pGame = Game();
    CGameObject* pObject = nullptr;
    if (pGame != nullptr
        && pGame->m_cObjectArray.Delete(
               m_id, CGameObjectArray::THREAD_ASYNCH, &pObject, static_cast<INT>(INFINITE))
            == CGameObjectArray::SUCCESS) {
        delete this;
    }
}

void CProjectile::RemoveSelf()
{
    // Does nothing for a projectile that is in no area.
    if (m_pArea != nullptr) {
        RemoveAndDelete();
    }
}

// If the target cannot be shared, nothing is sent, not even effects meant for the source; they
// stay in the list for a later try or for the destructor.
void CProjectile::DeliverEffects()
{
    CGameObject* pTarget = Share(m_targetId);
    if (pTarget == nullptr) {
        return;
    }
    // Only type codes with the lowest bit set receive effects: 0x41 qualifies, 0x40 does not.
    BOOL bToTarget = (pTarget->GetObjectType() & 0x1) != 0;
    if (bToTarget && pTarget->GetObjectType() == CGameObject::TYPE_SPRITE) {
        CDerivedStats* pStats = static_cast<CGameSprite*>(pTarget)->GetActiveStats();
        // Find gives -1 when the type is not listed. An immune target loses only its own effects;
        // those for the source are still sent.
        if (pStats->m_projectileImmunities.Find(static_cast<uintptr_t>(m_nProjectileType)) != -1) {
            bToTarget = FALSE;
        }
    }
    CMessageHandler& handler = g_pTavrelTessel->m_cMessageHandler;
    while (!m_effectList.IsEmpty()) {
        // The effect leaves the list before it is handed to a message or deleted, so the
        // projectile's destructor cannot free it again.
        auto* pEffect = static_cast<CGameEffect*>(m_effectList.RemoveHead());
        if (pEffect->m_targetType == TARGET_TYPE_SOURCE) {
            handler.AddMessage(new CMessageAddEffect(m_sourceId, m_sourceId, pEffect, 0), FALSE);
        } else if (bToTarget) {
            handler.AddMessage(new CMessageAddEffect(m_sourceId, m_targetId, pEffect, 0), FALSE);
        } else {
            delete pEffect;
        }
    }
    Unshare(m_targetId);
}
