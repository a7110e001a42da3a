// CGameTiledObject: a switchable tile group of the area with its two cell lists.
#include "CGameTiledObject.h"

#include <cstring>

#include "AreaRecordFields.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "CVariable.h"
#include "stream/ByteOrder.h"

// Loads, switches, saves and removes a group of area tiles that has two states, each with its own
// list of search-map cells. CreateTiledObject builds the object from a record and the area's
// vertices, registers it, then shows the tiles and marks the cells of the state chosen by
// FLAG_SECONDARY. Toggle flips that flag together with the tile state and the marked cells, so the
// three must change as one. Marshal turns the object back into a record and two point lists, while
// Read and Write move a record between memory and its fixed byte layout.
const SCarriedListField CGameTiledObject::LIST_FIELDS[2] = { { 0x2C, 0x30 }, { 0x34, 0x32 } };

namespace {

// The tiled-object record's fields by offset, for reading and writing alike.
template <class Record, class Io> void TiledFields(Record& r, const Io& io)
{
    io.Bytes(0x00, r.m_scriptName, 32);
    io.Bytes(0x20, r.m_resId, 8);
    io.Dword(0x28, r.m_dwFlags);
    io.Dword(0x2C, r.m_primarySearchSquaresStart);
    io.Word(0x30, r.m_primarySearchSquaresCount);
    // Both counts lie between the two starts, so the secondary count at 0x32 comes before its
    // start at 0x34. LIST_FIELDS repeats these offsets as start and count pairs and has to change
    // with them.
    io.Word(0x32, r.m_secondarySearchSquaresCount);
    io.Dword(0x34, r.m_secondarySearchSquaresStart);
    io.Bytes(0x38, r.m_kept, CAreaFileTiledObject::KEPT_SIZE);
}

} // namespace

void CAreaFileTiledObject::Read(const BYTE* p)
{
    TiledFields(*this, CAreaFieldReader { p });
}

void CAreaFileTiledObject::Write(BYTE* p) const
{
    // Cleared first, so that a byte no field covers is written as zero and not as whatever the
    // buffer held.
    memset(p, 0, AREA_FILE_TILED_SIZE);
    TiledFields(*this, CAreaFieldWriter { p });
}

CGameTiledObject::CGameTiledObject()
    : m_dwFlags(0)
{
    m_objectType = CGameObject::TYPE_TILED_OBJECT;
    memset(m_kept, 0, sizeof(m_kept));
}

CGameTiledObject* CGameTiledObject::CreateTiledObject(
    CGameArea* pArea, CAreaFileTiledObject* pRecord, const BYTE* pVertices, DWORD nVertices)
{
    COmnGame* pGame = pArea != nullptr ? pArea->GetGame() : nullptr;
    if (pGame == nullptr || pRecord == nullptr) {
        return nullptr;
    }
    CGameTiledObject* pTiled = new CGameTiledObject();
    pTiled->m_resId = CResRef(pRecord->m_resId);
    pTiled->m_dwFlags = pRecord->m_dwFlags;
    // A name of the full 32 characters has no terminator in the record, so strnlen bounds the
    // length.
    pTiled->m_scriptName = CString(reinterpret_cast<const char*>(pRecord->m_scriptName),
        static_cast<int>(strnlen(reinterpret_cast<const char*>(pRecord->m_scriptName), 32)));
    memcpy(pTiled->m_kept, pRecord->m_kept, sizeof(pTiled->m_kept));
    const CString sArea = pArea->m_resRef.GetResRefStr();
    pTiled->m_primarySearchSquares = CTiledObject::ReadCells(sArea, pTiled->m_scriptName, pVertices,
        nVertices, pRecord->m_primarySearchSquaresStart, pRecord->m_primarySearchSquaresCount);
    pTiled->m_secondarySearchSquares = CTiledObject::ReadCells(sArea, pTiled->m_scriptName, pVertices,
        nVertices, pRecord->m_secondarySearchSquaresStart, pRecord->m_secondarySearchSquaresCount);
    // A list that yielded no cells also loses its start and count in the caller's record, which is
    // why the record is not const.
    if (pTiled->m_primarySearchSquares.empty()) {
        pRecord->m_primarySearchSquaresStart = 0;
        pRecord->m_primarySearchSquaresCount = 0;
    }
    if (pTiled->m_secondarySearchSquares.empty()) {
        pRecord->m_secondarySearchSquaresStart = 0;
        pRecord->m_secondarySearchSquaresCount = 0;
    }

    // Registered first, so that a refused object leaves nothing in the area.
    if (pGame->m_cObjectArray.Add(&pTiled->m_id, pTiled, static_cast<INT>(INFINITE))
        != CGameObjectArray::SUCCESS) {
        delete pTiled;
        return nullptr;
    }
    const BOOL bSecondary = (pTiled->m_dwFlags & FLAG_SECONDARY) != 0;
    const BOOL bSeeThrough = (pTiled->m_dwFlags & FLAG_SEE_THROUGH) != 0;
    pTiled->m_tiledObject.AddToArea(
        pArea, pTiled->m_resId, bSecondary ? CTiledObject::STATE_SECONDARY : CTiledObject::STATE_PRIMARY);
    // Only the cells of the state being shown are marked; the other list waits for Toggle.
    const std::vector<CPoint>& marked
        = bSecondary ? pTiled->m_secondarySearchSquares : pTiled->m_primarySearchSquares;
    if (!marked.empty()) {
        pArea->m_search.MarkDoorCells(marked.data(), static_cast<WORD>(marked.size()), bSeeThrough);
    }
    pTiled->AddToArea(pArea, CPoint(0, 0), 0, CGameObject::LIST_FRONT);
    pTiled->m_typeAI.SetName(pTiled->m_scriptName);
    CVariable named;
    // The length is capped at the size of m_name, so a longer name is cut and cannot run past the
    // field.
    memcpy(named.m_name, static_cast<const char*>(pTiled->m_scriptName),
        strnlen(static_cast<const char*>(pTiled->m_scriptName), sizeof(named.m_name)));
    named.m_nValue = pTiled->m_id;
    pArea->m_namedObjects.AddKey(named);
    return pTiled;
}

CGameTiledObject::~CGameTiledObject()
{
    // An object deleted without leaving its area (the area's teardown, a test) takes its tiled part
    // off the area's list.
    m_tiledObject.RemoveFromArea(m_pArea);
}

// Switches to the other state. Without an area the flag and the tile state still change, and only
// the search cells are left alone.
void CGameTiledObject::Toggle()
{
    CGameArea* pArea = GetArea();
    const BOOL bSeeThrough = (m_dwFlags & FLAG_SEE_THROUGH) != 0;
    const BOOL bToSecondary = (m_dwFlags & FLAG_SECONDARY) == 0;
    if (bToSecondary) {
        m_dwFlags |= FLAG_SECONDARY;
    } else {
        m_dwFlags &= ~FLAG_SECONDARY;
    }
    m_tiledObject.SetState(bToSecondary ? CTiledObject::STATE_SECONDARY : CTiledObject::STATE_PRIMARY);
    if (pArea == nullptr) {
        return;
    }
    const std::vector<CPoint>& cleared = bToSecondary ? m_primarySearchSquares : m_secondarySearchSquares;
    const std::vector<CPoint>& marked = bToSecondary ? m_secondarySearchSquares : m_primarySearchSquares;
    // The old cells are cleared before the new ones are marked, because a cell in both lists must
    // end up marked; the opposite order would clear it again.
    if (!cleared.empty()) {
        pArea->m_search.ClearDoorCells(cleared.data(), static_cast<WORD>(cleared.size()), bSeeThrough);
    }
    if (!marked.empty()) {
        pArea->m_search.MarkDoorCells(marked.data(), static_cast<WORD>(marked.size()), bSeeThrough);
    }
}

void CGameTiledObject::RemoveFromArea()
{
    // The tiled part goes first, while the object still has its area. The base call frees the
    // object, so no member may be used after it.
    m_tiledObject.RemoveFromArea(GetArea());
    // Leaves the area, the object table and memory.
    CGameAIBase::RemoveFromArea();
}

void CGameTiledObject::Marshal(CAreaFileTiledObject* pRecord, std::vector<std::vector<CPoint16>>& lists) const
{
    // Both start fields stay zero here. The caller gets the cells in lists, primary at index 0 and
    // secondary at index 1, the same order as LIST_FIELDS.
    memset(pRecord, 0, sizeof(*pRecord));
    const int nName = m_scriptName.GetLength() < 32 ? m_scriptName.GetLength() : 32;
    memcpy(pRecord->m_scriptName, static_cast<const char*>(m_scriptName), static_cast<size_t>(nName));
    m_resId.CopyToBytes(pRecord->m_resId);
    pRecord->m_dwFlags = m_dwFlags;
    pRecord->m_primarySearchSquaresCount = static_cast<WORD>(m_primarySearchSquares.size());
    pRecord->m_secondarySearchSquaresCount = static_cast<WORD>(m_secondarySearchSquares.size());
    memcpy(pRecord->m_kept, m_kept, sizeof(m_kept));
    lists = { CTiledObject::ToPoints(m_primarySearchSquares),
        CTiledObject::ToPoints(m_secondarySearchSquares) };
}
