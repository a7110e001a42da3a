// The creature of an object id, held by a share (see the header).
#include "SpriteShare.h"

#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"

// Looks an object id up as a creature, asking again while the array answers SHARED or DENIED. A
// non-null result leaves the share held, so the caller must release it; on null nothing is held,
// as a non-sprite's share is given back first.
CGameSprite* ShareSprite(CGameObjectArray& objects, LONG id)
{
    CGameObject* pObject = nullptr;
    BYTE rc;
    do {
        rc = objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
    } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
    if (rc != CGameObjectArray::SUCCESS) {
        return nullptr;
    }
    if (pObject == nullptr || pObject->GetObjectType() != CGameObject::TYPE_SPRITE) {
        objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        return nullptr;
    }
    return static_cast<CGameSprite*>(pObject);
}
