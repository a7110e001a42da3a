// CGameTiledObject: a stand-alone switchable group of tiles and wall polygons of the area (a
// scripted object of type 0x51 that stands at (0, 0) on the front list), built from the area's
// tiled-object records. Scripts switch it between its primary and secondary state, each with its
// own list of blocked search cells.
//
// The area writer writes it back from the area's objects of type 0x51, with its current flags and
// the 48 bytes at 0x38 that it does not read kept as they came.
//
// Made only through CreateTiledObject, which answers NULL when the object table refuses it; a
// refused object leaves nothing behind (no cell marks, tiled-object node or name).
#pragma once

#include <vector>

#include "CAreaFile.h"
#include "CGameAIBase.h"
#include "CResRef.h"
#include "CTiledObject.h"
#include "afx/CPoint.h"
#include "afx/CString.h"

class CGameArea;

// The tiled-object record of the area record (104 bytes, little-endian), field by field.
struct CAreaFileTiledObject {
    static constexpr DWORD KEPT_SIZE = 48;

    BYTE m_scriptName[32]; // 0x00
    BYTE m_resId[8]; // 0x20
    DWORD m_dwFlags; // 0x28
    DWORD m_primarySearchSquaresStart; // 0x2C
    WORD m_primarySearchSquaresCount; // 0x30
    WORD m_secondarySearchSquaresCount; // 0x32
    DWORD m_secondarySearchSquaresStart; // 0x34
    BYTE m_kept[KEPT_SIZE]; // 0x38: not read, written back as it came

    void Read(const BYTE* p);
    void Write(BYTE* p) const;
};

class CGameTiledObject : public CGameAIBase {
public:
    static constexpr DWORD FLAG_SECONDARY = 0x1;
    static constexpr DWORD FLAG_SEE_THROUGH = 0x2;

    // Builds the object from the record and the area's vertex section (nVertices points of 4
    // bytes), registers and places it. A cell range that leaves the section is dropped with one
    // log line. NULL when pArea or pRecord is missing or the object table refused it.
    static CGameTiledObject* CreateTiledObject(
        CGameArea* pArea, CAreaFileTiledObject* pRecord, const BYTE* pVertices, DWORD nVertices);
    ~CGameTiledObject() override;

    void RemoveFromArea() override;
    // Switches between the primary and the secondary state: flag, requested tile state and cells.
    void Toggle();
    // The record with the current flags, and its two cell lists (primary, secondary); the
    // record's list starts are left 0 for the writer.
    void Marshal(CAreaFileTiledObject* pRecord, std::vector<std::vector<CPoint16>>& lists) const;
    static const SCarriedListField LIST_FIELDS[2];

    CResRef m_resId;
    DWORD m_dwFlags;
    std::vector<CPoint> m_primarySearchSquares;
    std::vector<CPoint> m_secondarySearchSquares;
    CTiledObject m_tiledObject;
    CString m_scriptName;
    BYTE m_kept[CAreaFileTiledObject::KEPT_SIZE];

private:
    CGameTiledObject();
};
