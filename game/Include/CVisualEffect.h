// CVisualEffect: a visual effect object in an area: a VEF, VVC or BAM resource drawn at a point,
// possibly travelling to a target object and staying with it.
//
// TEMPORARY stand-in (the message-families-II issue): no VEF is loaded. CreateVisualEffect records
// its call and its answer in CStandInLog ("CVisualEffect::CreateVisualEffect <resref> <area> <x>
// <y> <target id> <target x> <target y> <argument> <follow> <speed> = <id>") and, when the name
// makes an effect, puts a new effect object into the game's object table (into the area's lists
// only with a cell, below) and answers its id. Whether a name makes an effect is settable per name
// for tests; a name without a setting makes one when the key table holds a VVC or a BAM of that
// name. The object keeps what its creator writes into it: target id, follow flag, speed, flags
// word and the BAM list. The object table deletes it with the game's other objects.
//
// TEMPORARY (the message-families-II issue): the least owner of a visual-effect cell. A name that
// is a VVC (type 1019), else a BAM (type 1000), builds one cell (a VVC cell, or a bare-BAM cell)
// placed at the point; the effect then enters the area too, and its AIUpdate moves the cell,
// updates it with the effect's update count and deletes the cell and itself when the cell is done
// (not while the game is frozen for another object).
#pragma once

#include "CGameObject.h"
#include "CResRef.h"
#include "PlTypes.h"
#include "afx/CPoint.h"
#include "afx/CString.h"

class CGameArea;
class CPtrList;

class CVisualEffect : public CGameObject {
public:
    // Bit 0 of the flags word: show the BAMs of the BAM list one after another.
    static constexpr DWORD FLAG_BAM_LIST = 0x1;

    CVisualEffect();
    // Frees the BAM list.
    ~CVisualEffect() override;

    // A new effect object of the named resource (a VEF, else a VVC, else a BAM) in the area at pos,
    // with its target, target point, follow flag and speed; its id, or
    // CGameObjectArray::INVALID_INDEX when none was made.
    static LONG CreateVisualEffect(CString sResRef, CGameArea* pArea, const CPoint& pos, LONG nTargetId,
        const CPoint& ptTarget, LONG nArgument, BOOL bFollow, LONG nSpeed);

    // The cell's update (see the header comment); nothing without a cell.
    void AIUpdate() override;

    // Every component takes the object's component counter. TEMPORARY (VEF visual effects, the
    // falling projectile, and the door, world-state, screen, dialog, sound, appearance and
    // global-list messages): the object has no components yet; the call is recorded in
    // CStandInLog ("CVisualEffect::UpdateComponents <id>").
    void UpdateComponents();

    // Removes and deletes the first cell whose own VVC name (nMatch 1) or BAM name (nMatch 2) is
    // the name; any other match kind removes nothing. TEMPORARY (VEF visual effects, the falling
    // projectile, and the door, world-state, screen, dialog, sound, appearance and global-list
    // messages): the least form over this object's one cell.
    void RemoveVidCell(const CResRef& name, BYTE nMatch);

    // Stand-in control: whether CreateVisualEffect of this name (any case) makes an effect; and
    // the forgetting of every setting.
    static void SetStandInResult(const CString& sResRef, BOOL bMakesEffect);
    static void ResetStandInResults();

    CResRef m_resRef;
    LONG m_targetId;
    CPoint m_ptTarget;
    // 1: travel to the target and stay with it.
    BOOL m_bFollow;
    LONG m_nSpeed;
    DWORD m_dwFlags;
    // The key-table entries (CKeyTableEntry*) of the BAMs to show in turn; owned, NULL when none.
    CPtrList* m_pBAMList;
    // The cell this effect owns (CGameObjectArray::INVALID_INDEX: none) and the effect's count of
    // its own updates, with its position at the previous one.
    LONG m_cellId;
    LONG m_nUpdateCount;
    CPoint m_posPrevious;

private:
    // Builds and places the cell of the name at pos (a VVC, else a BAM); FALSE when none is made.
    BOOL PlaceCell(const CResRef& name, CGameArea* pArea, const CPoint& pos);
    static LONG MakeEffect(const CString& sResRef, CGameArea* pArea, const CPoint& pos, LONG nTargetId,
        const CPoint& ptTarget, BOOL bFollow, LONG nSpeed);
};
