// CGameContainer: the area object that holds items: chests, drawers, tables, bodies, bags, ground
// piles (type 4) and the rest. A scripted object (its trap script runs at level 0) of type 0x11
// on its area's back list, with an outline for hit tests and drawing, a lock, a trap and an
// ordered list of item slots (a null entry is a blank slot).
//
// Made through the static Create... functions, which answer null when the object table refused
// the container (nothing is then left behind). Built from the area record's container records,
// from a peer's announcement, from carried pile records and, for new ground piles, empty.
//
// Sources: CGameContainer.cpp (records, slots, lock and trap, announcement, dump),
// CGameContainer_Piles.cpp (ground piles: icons, time skips, the daily clean-up),
// CGameContainer_Interaction.cpp (pointer, cursor, outline, effects).
//
// Threads: built, updated, changed and deleted on the game loop under the object table's deny;
// the render pass reads it under a THREAD_SYNCH share. The trap outline countdown is read by the
// render pass and kept as a relaxed atomic.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "CAreaFile.h"
#include "CAreaFileContainer.h"
#include "CGameAIBase.h"
#include "CItem.h"
#include "CTypedPtrList.h"
#include "CVidCell.h"
#include "afx/CRect.h"

class CGameArea;
class CGameEffect;
class CPendingPile;
class CVidMode;

class CGameContainer : public CGameAIBase {
public:
    // Container types (m_containerType).
    static constexpr WORD TYPE_BAG = 1;
    static constexpr WORD TYPE_CHEST = 2;
    static constexpr WORD TYPE_DRAWER = 3;
    static constexpr WORD TYPE_PILE = 4;
    static constexpr WORD TYPE_TABLE = 5;
    static constexpr WORD TYPE_SHELF = 6;
    static constexpr WORD TYPE_ALTAR = 7;
    static constexpr WORD TYPE_NONVISIBLE = 8;
    static constexpr WORD TYPE_SPELLBOOK = 9;
    static constexpr WORD TYPE_BODY = 10;
    static constexpr WORD TYPE_BARREL = 11;
    static constexpr WORD TYPE_CRATE = 12;
    // Flags (m_dwFlags); the other bits are kept and written back.
    static constexpr DWORD FLAG_LOCKED = 0x01;
    static constexpr DWORD FLAG_RESET_TRAP = 0x08;
    static constexpr DWORD FLAG_DISABLED = 0x20;
    // The item flag of items that survive the daily clean-up of a pile.
    static constexpr DWORD ITEMFLAG_KEEP_ON_GROUND = 0x01;
    // Item type of a bag.
    static constexpr WORD ITEM_TYPE_BAG = 36;
    // Ticks of a game day and of an hour.
    static constexpr DWORD TICKS_PER_DAY = 108000;
    // The trap outline's length after detect traps.
    static constexpr SHORT TRAP_HIGHLIGHT_TICKS = 400;
    // The append slot of PlaceItemInBlankSlot and of the container-item message.
    static constexpr SHORT SLOT_APPEND = 0x7FFF;
    // The fixed part of the announcement payload (length byte, two counts and the record).
    static constexpr DWORD ANNOUNCEMENT_FIXED = 1 + 2 + 2 + CAreaFileContainer::SIZE;

    // ---- making ----
    // A container from a record (the record may be changed: a pile's empty box is filled in);
    // its outline and items are read out of pPoints (nPoints vertices of 4 bytes) and pItems
    // (nItems records of 20 bytes). A range that leaves its section is dropped with one log
    // line. Null when the object table refused it.
    static CGameContainer* Create(CGameArea* pArea, CAreaFileContainer& record, const BYTE* pPoints,
        DWORD nPoints, const BYTE* pItems, DWORD nItems);
    // An empty ground pile in box (right and bottom exclusive), standing at the box's centre.
    static CGameContainer* CreatePile(CGameArea* pArea, const CRect& box);
    // A pile from a carried record with its own arrays.
    static CGameContainer* CreatePile(CGameArea* pArea, const CPendingPile& pile);

    ~CGameContainer() override;

    // ---- object operations ----
    void AIUpdate() override;
    BOOL CanSaveGame(STRREF* pStrError, BOOL bArg) override;
    BOOL CompressTime(DWORD deltaTime) override;
    void DebugDump(const CString& sHeading, BOOL bShow) override;
    BOOL IsOver(const CPoint& pt) override;
    void OnLeftClick(const CPoint& pt) override;
    void RemoveFromArea() override;
    void Render(CGameArea* pArea, CVidMode* pVidMode, INT nSurface) override;
    void SetCursor(LONG nPickedTime) override;
    void AddEffect(CGameEffect* pEffect, BYTE list, BOOL bFlag, BOOL bImmediate) override;

    // ---- records ----
    // The record with its outline and items (blank slots skipped); the record's first indices
    // are 0 and its counts those of the two arrays.
    void Marshal(
        CAreaFileContainer& record, std::vector<CPoint16>& vertices, std::vector<CCreatureFileItem>& items);
    // The announcement payload of Part "object add": [n][area name][WORD v][WORD i][record][v
    // vertices][i items], with the first indices, the kept DWORD and the locked text 0.
    std::vector<BYTE> MarshalObject();
    // Parses an announcement payload: FALSE (with one log line) for a size other than
    // 197 + n + 4v + 20i or an area name above 8 bytes. The outputs point into pData.
    static BOOL UnmarshalObject(const BYTE* pData, DWORD dwSize, CString& sArea, CAreaFileContainer& record,
        const BYTE*& pPoints, WORD& nPoints, const BYTE*& pItems, WORD& nItems);
    // The receiver's side: builds the announced container in its loaded area (null when the
    // payload is refused, the area is not loaded or the table refuses).
    static CGameContainer* CreateFromAnnouncement(const BYTE* pData, DWORD dwSize);

    // ---- slots ----
    // Every slot, blank ones included.
    INT GetSlotCount() const { return static_cast<INT>(m_lstItems.GetCount()); }
    // The item of a slot (expired items replaced or removed first), null for a blank slot or one
    // past the end.
    CItem* GetItem(SHORT nSlotNum);
    // Replaces the item of an existing slot (the old item stays the caller's) or appends.
    void SetItem(SHORT nSlotNum, CItem* pItem);
    BOOL PlaceItemInBlankSlot(CItem* pItem, BYTE bCompress, SHORT nRecommendedSlotNum, BOOL bAsMessage);
    void CompressContents();
    WORD GetNumItems() const;
    SHORT FindItem(const CResRef& resRef) const;
    WORD CountItems(const CResRef& resRef) const;
    // The item of a slot as it stands (no expiry), null for a blank slot or one past the end.
    CItem* PeekItem(INT nSlot) const;

    // ---- lock and trap ----
    void SetFlags(DWORD dwFlags) { m_dwFlags = dwFlags; }
    void SetTrapped(WORD nTrapped) { m_trapped = nTrapped; }
    void SetTrapDetected(WORD nDetected) { m_trapDetected = nDetected; }
    void SetTrapHighlightTime(WORD nTicks);
    // Queues CMessageContainerStatus with the flags and the trap state for every machine.
    void AnnounceStatus();
    // Trigger 82 for the trap script; the trap is disarmed unless it resets.
    void SpringTrap(const CAIObjectType& opener);
    BOOL IsPile() const { return m_containerType == TYPE_PILE; }

    // ---- ground piles ----
    void RefreshPileIcons();
    // The daily clean-up of a pile; FALSE when it is left empty.
    BOOL CleanUpPile();

    // ---- fields ----
    CRect m_rBounding; // right and bottom exclusive
    CPoint* m_pPolygon; // owned; null without an outline
    WORD m_nPolygon;
    CTypedPtrList<CPtrList, CItem*> m_lstItems; // owned items; null entries are blank slots
    WORD m_containerType;
    // A pile's three icon cells, made when it first shows an icon (null until then and for the
    // other containers, which never draw them: three cells are a third of the object).
    std::unique_ptr<CVidCell[]> m_aPileIcons;
    BYTE m_nPileIcons;
    BYTE m_bDeleteMe;
    CResRef m_trapScript;
    CString m_scriptName;
    WORD m_lockDifficulty;
    DWORD m_dwFlags;
    WORD m_trapDetectionDifficulty;
    WORD m_trapRemovalDifficulty;
    WORD m_trapped;
    WORD m_trapDetected;
    CPoint m_ptTrapLaunch;
    WORD m_wKept56;
    BYTE m_aKept58[32];
    CResRef m_keyType;
    DWORD m_dwKept80;
    std::atomic<SHORT> m_nTrapHighlightTime;
    STRREF m_lockedText;
    LONG m_bNewPile;
    LONG m_bRebuild;
    // The order in which containers were made (a program-wide count): the area's writer writes its
    // containers in this order, so that an area read and written again keeps its records, items
    // and vertices in the same order (the back list's places do not keep it).
    const ULONGLONG m_nCreationOrder;

    // The colour of the outline Render draws this frame (0: none; 0xFFFF00 under the pointer with
    // a party in mode 0 or highlighted where explored, 0x00FF00 as a target of the lock or trap
    // cursors, 0x0000FF a highlighted trap).
    COLORREF OutlineColour(CGameArea* pArea);

private:
    static std::atomic<ULONGLONG> s_nNextCreationOrder;
    CGameContainer();
    // Registers and places the container (construction steps 10 to 13); FALSE when refused.
    BOOL Register(CGameArea* pArea, BOOL bRandomised);
    // The outline from nPoints stored vertices.
    void SetPolygon(const CPoint16* pPoints, WORD nPoints);
    // The items of one item record (a "T2" table's rows, or the record's own item).
    BOOL AddRecordItems(const CCreatureFileItem& record);
    // The outline branch of Render; the trap outline after it.
    void RenderOutline(CGameArea* pArea);
    void RenderPile(CGameArea* pArea, CVidMode* pVidMode, INT nSurface);
    // How emptying a bag's store into the pile ended: nothing stays, a kept item came out of it
    // (the pile stays), or the store could not be had (a client's fetch from the host failed: the
    // bag stays where it is, and so does the pile).
    enum : BYTE { BAG_EMPTIED = 0, BAG_KEPT_ITEM = 1, BAG_UNREACHABLE = 2 };
    BYTE EmptyBagStore(CItem* pBag);
};
