// CVisualEffect: an invisible area object that owns and drives visual-effect cells (CVEFVidCell).
//
// It is either a timed composition read from a VEF resource (components that start at given
// update counts, may repeat, and play a VVC or BAM cell, a sound or a further visual effect), or
// the holder of the animations attached to a creature (CGameSprite::AttachVisualEffect adds,
// revives, ends and removes them). CreateVisualEffect puts one into an area by name: a VEF when the
// key table has one, else a VVC, else a BAM.
//
// Each update (AIUpdate) follows the target, moves towards the target point, updates every cell
// with the effect's own update count and deletes the cells that are done, runs the components
// that are due, and ends the effect by its duration, by the loss of its target (flag bit 2), or
// when it has nothing left to show (unless persistent). Ending means: out of the area, out of the
// object table, deleted; the destructor deletes the cells still listed.
//
// Nested effects carry their depth: the effect made by a kind-2 component is one deeper than its
// maker, and at depth MAX_NESTING a kind-2 component makes nothing (one log line per effect) and is
// dropped; a nested effect runs its own kind-2 components once, whatever their repeat period. So a
// VEF that names itself, with a repeat period, makes at most four objects per period of its
// top-level effect instead of multiplying them at every depth. Movement computes in 64
// bits.
//
// Ownership: the effect owns its pending components, its kept records and its BAM chain list; it
// reaches its cells only by object id through the object table (exclusive access for every
// change). Threads: everything runs on the game-loop thread (the area's update, which holds the
// effect exclusively, or the creature code's attach operations); the effect draws nothing, its
// cells draw themselves on the main thread under the world screen's lock.
#pragma once

#include <list>
#include <memory>

#include "CGameObject.h"
#include "CResRef.h"
#include "CResVEF.h"
#include "PlTypes.h"
#include "afx/CPoint.h"
#include "afx/CString.h"

class CGameArea;
class CPtrList;
class CVEFVidCell;

class CVisualEffect : public CGameObject {
public:
    // Flags word.
    static constexpr DWORD FLAG_PERSISTENT = 0x1;
    static constexpr DWORD FLAG_ADD_HEIGHT = 0x2;
    static constexpr DWORD FLAG_DIES_WITH_TARGET = 0x4;
    // The console's name for bit 0 when it hands an effect the BAM chain: a chain keeps the
    // effect alive between its cells.
    static constexpr DWORD FLAG_BAM_LIST = FLAG_PERSISTENT;
    static constexpr DWORD INITIAL_FLAGS = FLAG_ADD_HEIGHT;
    // Attach mode 1: follow the target and, on a creature, become its attached visual effect.
    static constexpr BOOL ATTACH_FOLLOW = 1;
    // A kind-2 component of an effect this deep makes nothing.
    static constexpr BYTE MAX_NESTING = 4;
    static constexpr WORD RESTYPE_BAM = 1000;
    static constexpr WORD RESTYPE_WAV = 4;
    static constexpr STRREF STRREF_SAVE = 16502;
    // Match kinds of RemoveVidCell.
    static constexpr BYTE MATCH_VVC = 1;
    static constexpr BYTE MATCH_BAM = 2;

    // An empty effect: object type 0, updated on every frame, settings at their initial values.
    CVisualEffect();
    // Deletes every cell still listed (exclusive access through the object table), then frees the
    // pending components, the kept records and the BAM chain list.
    ~CVisualEffect() override;

    // A new visual effect of the named resource (a VEF, else a VVC, else a BAM) in the area at
    // pos, with its target id, target point ((-1, -1): pos), height, attach flag and speed; its
    // id, or CGameObjectArray::INVALID_INDEX when none was made.
    static LONG CreateVisualEffect(CString sResRef, CGameArea* pArea, const CPoint& pos, LONG nTargetId,
        const CPoint& ptTarget, LONG nHeight, BOOL bAttach, LONG nSpeed);

    // ---- operations of CGameObject ----
    // Enters the object table when not yet in it (a failed entry deletes the object), then the
    // area; the precise position is set from pos.
    void AddToArea(CGameArea* pArea, const CPoint& pos, LONG posZ, BYTE listType) override;
    void AIUpdate() override;
    // Draws nothing: the cells draw themselves.
    void Render(CGameArea* pArea, CVidMode* pVidMode, INT nSurface) override;
    void RemoveFromArea() override;
    // Saving is allowed: *pStrError 16502, TRUE.
    BOOL CanSaveGame(STRREF* pStrError, BOOL bArg) override;
    // An effect that is not persistent destroys itself; FALSE.
    BOOL CompressTime(DWORD deltaTime) override;

    // ---- the effect ----
    // Out of the area and the object table; deleted when the table gave the entry up.
    void Destroy();
    // One step of the movement towards ptTarget.
    void Move(const CPoint& ptTarget);
    // Adds or revives the animation of the name (see the source): TRUE when a listed cell had it
    // (its ending is cancelled) or the effect is in no area; FALSE when a new cell was built.
    BOOL AddVidCell(const CResRef& name);
    // Removes and deletes the first cell whose own VVC name (MATCH_VVC) or BAM name (MATCH_BAM)
    // is the name; other kinds remove nothing.
    void RemoveVidCell(const CResRef& name, BYTE nMatchKind);
    // Every cell starts ending (sequence flag 0x020); the flag mask is cleared.
    void EndVidCells();
    // Every cell's owner mask becomes the flag mask.
    void SetVidCellFlags();
    // The creature code's names for the last two: the reset of the creature's statistics ends
    // the attached cells, their rebuild hands the flag mask down again.
    void ResetComponents() { EndVidCells(); }
    void UpdateComponents() { SetVidCellFlags(); }

    // The cells' ids, in order.
    const std::list<LONG>& GetCells() const { return m_lstCells; }
    // The components still to run, in order.
    const std::list<std::unique_ptr<SVEFComponent>>& GetPendingComponents() const { return m_lstPending; }
    void AddPendingComponent(std::unique_ptr<SVEFComponent> pComponent)
    {
        m_lstPending.push_back(std::move(pComponent));
    }

    CResRef m_resRef;
    // The settings block.
    BOOL m_bFollow; // attach mode
    LONG m_nSpeed;
    LONG m_nDuration;
    LONG m_nCurveX;
    LONG m_nCurveY;
    LONG m_nCurveDecay;
    LONG m_nSetting18;
    DWORD m_dwFlags;

    CPoint m_ptTarget;
    LONG m_targetId;
    // The precise position: x x 1024 and (y x 4 / 3) x 1024.
    LONGLONG m_nPreciseX;
    LONGLONG m_nPreciseY;
    CPoint m_posPrevious;
    LONG m_nUpdateCount;
    SHORT m_nFacing;
    LONGLONG m_nVelocityX;
    LONGLONG m_nVelocityY;
    // The BAM chain: the key-table entries (CKeyTableEntry*) of the BAMs shown one after another,
    // owned, NULL when none; the next entry, and whether the chain has started.
    CPtrList* m_pBAMList;
    POSITION m_posChain;
    BOOL m_bChainStarted;
    // The or of the second flag words of the VVC cells the effect has made.
    DWORD m_dwFlagMask;
    // How deep in nested effects this one is (0 for one made by anything but a component).
    BYTE m_nDepth;

    // The building blocks that the creature code uses for its attached effect as well:
    // the effect enters the table and the area (list 0) at pos with the height; its id, or
    // INVALID_INDEX (the effect was deleted).
    static LONG Place(CVisualEffect* pEffect, CGameArea* pArea, const CPoint& pos, LONG nHeight);
    // A new cell of the name, not placed: a VVC (source kind 1, its second flag word into the
    // mask), else a bare BAM (source kind 2); null when the key table has neither.
    CVEFVidCell* BuildCell(const CResRef& name);
    // The cell enters the area at pos plus its offsets, with its height and nTickBase, and goes on
    // the cell list; FALSE when it deleted itself.
    BOOL PlaceCell(CVEFVidCell* pCell, CGameArea* pArea, const CPoint& pos, LONG nTickBase);

private:
    // A cell this effect holds exclusively leaves the table, is released and deleted.
    static void DeleteHeldCell(LONG cellId, CVEFVidCell* pCell);
    // A new effect of the name (VEF, else VVC, else BAM) at the given depth; see CreateVisualEffect.
    static LONG CreateAtDepth(const CString& sResRef, CGameArea* pArea, const CPoint& pos, LONG nTargetId,
        const CPoint& ptTarget, LONG nHeight, BOOL bAttach, LONG nSpeed, BYTE nDepth);
    // Follows the target (steps 2 and 3 of the update); FALSE when the effect is gone.
    BOOL FollowTarget(CPoint& ptTarget, SHORT& nFacing);
    // Moves, updates and ends the cells (step 5).
    void UpdateCells(const CPoint& ptTarget, SHORT nFacing);
    // The next BAM of the chain as a new cell.
    void StartNextChainCell();
    // Runs the components that are due (step 6).
    void RunComponents();
    // FALSE when the component is refused (a nested effect too deep): it is dropped.
    BOOL RunComponent(const SVEFComponent& component);

    std::list<LONG> m_lstCells;
    std::list<std::unique_ptr<SVEFComponent>> m_lstPending;
    // Records nothing fills; while it is not empty the effect stays alive.
    std::list<std::unique_ptr<SVEFComponent>> m_lstKept;
    BOOL m_bNestingLogged;
};
