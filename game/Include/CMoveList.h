// CMoveList: objects waiting to enter an area (object id, area name, point).
//
// TEMPORARY stand-in (a later issue: message families; the effects-and-projectiles issue grows it):
// it keeps its entries and frees them on Clear and destruction; ToEffects and ClearSaveFlags are
// recorded in CStandInLog ("CMoveList::ToEffects <area>", "CMoveList::ClearSaveFlags").
#pragma once

#include <vector>

#include "CResRef.h"
#include "PlTypes.h"
#include "afx/CPoint.h"

class CGameArea;

class CMoveList {
public:
    struct SEntry {
        LONG id;
        CResRef area;
        CPoint pt;
    };

    CMoveList() = default;
    ~CMoveList() { Clear(); }
    CMoveList(const CMoveList&) = delete;
    CMoveList& operator=(const CMoveList&) = delete;

    void Add(LONG id, const CResRef& area, const CPoint& pt) { m_aEntries.push_back(SEntry { id, area, pt }); }
    // Frees every entry.
    void Clear() { m_aEntries.clear(); }
    INT GetCount() const { return static_cast<INT>(m_aEntries.size()); }
    // Before a save: every waiting object gets its move-to-area effect (recorded).
    void ToEffects(CGameArea* pArea);
    // After the save: the objects' save marks are cleared (recorded).
    void ClearSaveFlags();

    std::vector<SEntry> m_aEntries;
};
