// CGameEffect: the classes that the factory makes by effect id.
#include "CGameEffect.h"

#include "CGameEffectAnimationChange.h"
#include "CGameEffectDamage.h"
#include "CGameEffectForceVisible.h"
#include "CGameEffectHeal.h"
#include "CGameEffectMorale.h"
#include "CGameEffectRemoveSanctuary.h"
#include "CGameEffectStat143.h"

namespace {

// A new effect of class T: at its constructed values without a record, else built from it.
template <class T>
CGameEffect* NewEffectOfClass(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX,
    LONG targetY, BOOL bDiceInDiceFields)
{
    // Without a record the other arguments are ignored, so source, target and dice flag have no
    // influence on the object.
    if (pEffect == nullptr) {
        return new T();
    }
    return new T(pEffect, source, sourceId, targetX, targetY, bDiceInDiceFields, -1);
}

} // namespace

CGameEffect* CGameEffect::NewOfId(DWORD effectId)
{
    // Goes through the same switch as the full form, so an id gives the same class with or without
    // a record. The -1 values only fill the parameter list, since a null record leads to the
    // default constructor.
    return NewOfId(effectId, nullptr, CPoint(-1, -1), -1, -1, -1, FALSE);
}

CGameEffect* CGameEffect::NewOfId(DWORD effectId, const ITEM_EFFECT* pEffect, const CPoint& source,
    LONG sourceId, LONG targetX, LONG targetY, BOOL bDiceInDiceFields)
{
    // The class follows from effectId alone; the record's contents are not looked at here. The id
    // is not handed on to the new object either. A class of its own needs a case in this switch,
    // or its id yields a plain CGameEffect.
    switch (effectId) {
    case CGameEffectDamage::EFFECT_ID:
        return NewEffectOfClass<CGameEffectDamage>(
            pEffect, source, sourceId, targetX, targetY, bDiceInDiceFields);
    case CGameEffectHeal::EFFECT_ID:
        return NewEffectOfClass<CGameEffectHeal>(
            pEffect, source, sourceId, targetX, targetY, bDiceInDiceFields);
    case CGameEffectMorale::EFFECT_ID:
        return NewEffectOfClass<CGameEffectMorale>(
            pEffect, source, sourceId, targetX, targetY, bDiceInDiceFields);
    case CGameEffectAnimationChange::EFFECT_ID:
        return NewEffectOfClass<CGameEffectAnimationChange>(
            pEffect, source, sourceId, targetX, targetY, bDiceInDiceFields);
    case CGameEffectForceVisible::EFFECT_ID:
        return NewEffectOfClass<CGameEffectForceVisible>(
            pEffect, source, sourceId, targetX, targetY, bDiceInDiceFields);
    case CGameEffectRemoveSanctuary::EFFECT_ID:
        return NewEffectOfClass<CGameEffectRemoveSanctuary>(
            pEffect, source, sourceId, targetX, targetY, bDiceInDiceFields);
    case CGameEffectStat143::EFFECT_ID:
        return NewEffectOfClass<CGameEffectStat143>(
            pEffect, source, sourceId, targetX, targetY, bDiceInDiceFields);
    default:
        // An id without a case is no failure: the caller still gets an object, of the base class,
        // and owns it like the others.
        return NewEffectOfClass<CGameEffect>(pEffect, source, sourceId, targetX, targetY, bDiceInDiceFields);
    }
}
