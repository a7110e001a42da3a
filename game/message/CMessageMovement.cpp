// The movement, facing and party-location messages: CMessageStopMoving, CMessageSetPath,
// CMessageStopAndAct, CMessageFacePoint, CMessageSetDirection, CMessageSetFormationMove,
// CMessageClearFormationMove and CMessageSetPartyLocations. All but the last act on a creature
// only and need their target; the party locations act on the game object.
#include "CMessageClearFormationMove.h"
#include "CMessageFacePoint.h"
#include "CMessageSetDirection.h"
#include "CMessageSetFormationMove.h"
#include "CMessageSetPartyLocations.h"
#include "CMessageSetPath.h"
#include "CMessageStopAndAct.h"
#include "CMessageStopMoving.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "CDerivedStats.h"
#include "CGameArea.h"
#include "CGameObject.h"
#include "CGamePartyLocation.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "MessageFamilyWire.h"
#include "TsLog.h"

using namespace MessageFamilyWire;

namespace {

// Turns creature movement orders and party positions into message bodies, reads them back and
// applies them to the local game. A marshal method and its unmarshal method must keep the same
// field order, and a body is checked as it is read, before Run acts on it. The creature messages
// reach their target through RunOnCreature, which hands the creature to a lambda. Path nodes stand
// for cells of the search map, and the two sizes below turn a cell into area coordinates. Path and
// party-location messages own heap data, which running them hands over to the creature or the
// game.
constexpr LONG CELL_X = CSearchBitmap::GRID_SQUARE_SIZEX;
constexpr LONG CELL_Y = CSearchBitmap::GRID_SQUARE_SIZEY;

// The body is the target reference, then x and y in 32 bits each. When the target cannot be
// written, the outputs stay NULL and 0, so no body results.
void MarshalPoint(LONG target, const CPoint& pt, BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    if (WriteTarget(out, target)) {
        out.WriteInt32LE(pt.x);
        out.WriteInt32LE(pt.y);
        Emit(out, pData, dwSize);
    }
}

// Reads what MarshalPoint wrote. The two reads are not checked one by one; Finish gives the
// verdict. By then target and point are already stored, so on FALSE their values must not be used.
BOOL UnmarshalPoint(const char* szClass, BYTE* pData, DWORD dwSize, LONG& target, CPoint& pt)
{
    CReadStream in(pData, dwSize);
    if (!ReadTarget(in, szClass, target)) {
        return FALSE;
    }
    pt.x = in.ReadInt32LE();
    pt.y = in.ReadInt32LE();
    return Finish(in, szClass);
}

// A point outside the creature's area is refused by the point messages (one log line).
BOOL PointFitsCreature(const char* szClass, const CGameSprite* pSprite, const CPoint& pt)
{
    if (PointInArea(pSprite->GetArea(), pt.x, pt.y)) {
        return TRUE;
    }
    // Only the log line depends on the logging switch; the point is refused either way.
    if (g_bLoggingOn) {
        g_logLine.Format("%s::Run: point (%ld, %ld) lies outside the area of id %ld\n", szClass,
            static_cast<long>(pt.x), static_cast<long>(pt.y), static_cast<long>(pSprite->m_id));
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
    return FALSE;
}

// A creature that walks and is controlled here sends its state with its next update.
void FlagUpdate(CGameSprite* pSprite)
{
    if (IsControlledHere(pSprite)) {
        pSprite->m_bSpriteUpdatePending = 1;
    }
}

} // namespace

// ---- CMessageStopMoving ----

void CMessageStopMoving::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalTargetOnly(m_targetId, pData, dwSize);
}

BOOL CMessageStopMoving::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalTargetOnly("CMessageStopMoving", pData, dwSize, m_targetId);
}

BOOL CMessageStopMoving::Run()
{
    return RunOnCreature(m_targetId, [](CGameSprite* pSprite) {
        // The path and the search request are dropped together, since a request left open could
        // still lead to a new path after the stop.
        pSprite->ClearPath();
        pSprite->DropSearchRequest();
        // Only the walk sequence is ended; a creature playing any other sequence keeps it.
        if (pSprite->m_nSequence == CGameSprite::SEQ_WALK) {
            pSprite->SetSequence(CGameSprite::SEQ_READY);
        }
        FlagUpdate(pSprite);
    });
}

// ---- CMessageSetPath ----

CMessageSetPath::CMessageSetPath()
    : CMessage()
{
}

CMessageSetPath::CMessageSetPath(DWORD nStartNode, const DWORD* pPath, SHORT nPath, SHORT nPathIndex,
    LONG destX, LONG destY, LONG caller, LONG target)
    : CMessage(caller, target)
    , m_nPathIndex(nPathIndex)
    , m_ptDestination(destX, destY)
    , m_nStartNode(nStartNode)
    , m_sArea("NO_AREA")
{
    if (pPath != NULL && nPath > 0) {
        // The nodes are copied, so the caller's array stays its own and the destructor frees only
        // this copy.
        m_pPath = new DWORD[nPath];
        std::copy(pPath, pPath + nPath, m_pPath);
        m_nPath = nPath;
    } else {
        // Without nodes the index given has nothing to count into, and 0 is the one index
        // UnmarshalMessage accepts for an empty path.
        m_nPathIndex = 0;
    }
    // The caller's area as it stands when the message is made (game-loop thread).
    CGameObject* pCaller = NULL;
    // The share is held only while the name is copied. If the caller is gone or has no area, the
    // name stays NO_AREA, and RunOn goes on only if looking up that name gives the creature's own
    // area.
    if (GetShare(caller, &pCaller)) {
        if (pCaller->GetArea() != NULL) {
            m_sArea = pCaller->GetArea()->m_resRef.GetResRefStr();
        }
        ReleaseShare(caller);
    }
}

CMessageSetPath::~CMessageSetPath()
{
    delete[] m_pPath;
}

void CMessageSetPath::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    if (!WriteTarget(out, m_targetId)) {
        return;
    }
    // Cut to the length the reader accepts, since it refuses a longer name. The length byte goes
    // first and no closing zero is sent.
    const INT nName = std::min(m_sArea.GetLength(), MAX_AREA_NAME);
    out.WriteUint8(static_cast<BYTE>(nName));
    out.WriteBytes(static_cast<LPCTSTR>(m_sArea), static_cast<DWORD>(nName));
    out.WriteUint32LE(m_nStartNode);
    out.WriteInt16LE(m_nPath);
    out.WriteInt16LE(m_nPathIndex);
    out.WriteInt32LE(m_ptDestination.x);
    out.WriteInt32LE(m_ptDestination.y);
    // The nodes come last, so the reader can compare the count with the bytes left before it
    // allocates anything.
    for (SHORT n = 0; n < m_nPath; n++) {
        out.WriteUint32LE(m_pPath[n]);
    }
    Emit(out, pData, dwSize);
}

BOOL CMessageSetPath::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageSetPath";
    CReadStream in(pData, dwSize);
    if (!ReadTarget(in, CLASS, m_targetId)) {
        return FALSE;
    }
    const BYTE nName = in.ReadUint8();
    if (nName > MAX_AREA_NAME) {
        return Refuse(CLASS, "area name over 8 characters");
    }
    // The span is not looked at until the Good check below has passed, as the body may end before
    // the name does.
    const BYTE* pName = in.ReadSpan(nName);
    m_nStartNode = in.ReadUint32LE();
    const SHORT nPath = in.ReadInt16LE();
    m_nPathIndex = in.ReadInt16LE();
    m_ptDestination.x = in.ReadInt32LE();
    m_ptDestination.y = in.ReadInt32LE();
    if (!in.Good()) {
        return Refuse(CLASS, "read past the end");
    }
    if (nPath < 0) {
        return Refuse(CLASS, "negative node count");
    }
    // The walking code reads the node at the path index: it must lie within the path.
    if (m_nPathIndex < 0 || m_nPathIndex > nPath) {
        return Refuse(CLASS, "path index outside the path");
    }
    // This only bounds the node number. Whether the cell lies on the area's own map is left to
    // RunOn, where the creature and its area are known.
    if (m_nStartNode >= MAX_NODE) {
        return Refuse(CLASS, "path node outside the search grid");
    }
    // The characters up to a zero byte, as a resource name is held.
    const BYTE* pEnd = std::find(pName, pName + nName, 0);
    m_sArea = CString(reinterpret_cast<LPCSTR>(pName), static_cast<int>(pEnd - pName));
    // The size must match exactly: 3 nodes need 12 bytes left, no more and no fewer. Because this
    // comes before the allocation, a false count cannot ask for an array larger than the body. The
    // count is known not to be negative here, so the cast keeps its value.
    if (static_cast<DWORD>(nPath) * 4 != in.Remaining()) {
        return Refuse(
            CLASS, static_cast<DWORD>(nPath) * 4 > in.Remaining() ? "read past the end" : "trailing bytes");
    }
    // Nodes from an earlier use are freed and the count zeroed first. The new array becomes a
    // member only once every node has passed, so a refusal inside the loop leaves an empty path,
    // not half of one.
    delete[] m_pPath;
    m_pPath = NULL;
    m_nPath = 0;
    if (nPath > 0) {
        DWORD* pPath = new DWORD[nPath];
        for (SHORT n = 0; n < nPath; n++) {
            pPath[n] = in.ReadUint32LE();
            if (pPath[n] >= MAX_NODE) {
                delete[] pPath;
                return Refuse(CLASS, "path node outside the search grid");
            }
        }
        m_pPath = pPath;
        m_nPath = nPath;
    }
    return Finish(in, CLASS);
}

// Works through the checks in order: area, walk already under way, nodes on the map, start cell.
// The node array is handed over only after all of them, so a path that fails one is never
// installed.
void CMessageSetPath::RunOn(CGameSprite* pSprite)
{
    CGameArea* pArea = pSprite->GetArea();
    if (pArea == NULL) {
        return;
    }
    COmnGame* pGame = Game();
    // The name is looked up here and the result compared by pointer, so a path made for one area
    // is dropped if the creature is now in another.
    if (pGame == NULL || pGame->GetArea(m_sArea) != pArea) {
        return;
    }
    const BOOL bHere = IsControlledHere(pSprite);
    // A copy that already walks toward a cell next to this path's end keeps its walk.
    if (!bHere && pSprite->m_nSequence == CGameSprite::SEQ_WALK) {
        // The current goal is the last node of the creature's path, or the cell of its destination
        // point when it has no path. The message's end is found in the same way.
        const CPoint own = (pSprite->m_pPath != NULL && pSprite->m_nPath > 0)
            ? NodeCell(pSprite->m_pPath[pSprite->m_nPath - 1])
            : PointCell(pSprite->m_posDest);
        const CPoint end = m_nPath > 0 ? NodeCell(m_pPath[m_nPath - 1]) : PointCell(m_ptDestination);
        // The larger of the two axis distances counts, so diagonal neighbours are near: ends (10,
        // 7) and (11, 8) give 1 and the walk is kept, while (10, 7) and (12, 7) give 2 and the new
        // path goes on.
        if (std::max(std::labs(static_cast<long>(own.x - end.x)), std::labs(static_cast<long>(own.y - end.y)))
            <= 1) {
            return;
        }
    }
    // Every node must lie on the area's search map.
    for (SHORT n = 0; n < m_nPath; n++) {
        const CPoint cell = NodeCell(m_pPath[n]);
        if (!pArea->m_search.IsInside(cell.x, cell.y)) {
            if (g_bLoggingOn) {
                g_logLine.Format("CMessageSetPath::Run: node %lu lies outside the search map of id %ld\n",
                    static_cast<unsigned long>(m_pPath[n]), static_cast<long>(pSprite->m_id));
                LogWrite(&g_logFile, &g_logLine);
                LogFlush(&g_logFile);
            }
            return;
        }
    }
    const CPoint start = NodeCell(m_nStartNode);
    if (start != pSprite->GetSearchCell()) {
        if (!IsSessionOpen()) {
            // Pushed off the start cell between the search result and this run: the path no
            // longer fits. A creature left with neither a path nor a search would walk in place
            // for good, so it plans again, from where it stands, to the centre of the path's last
            // cell.
            if (m_nPath > 0 && pSprite->m_pPath == NULL && pSprite->m_currentSearchRequest == NULL
                && pSprite->m_nSequence == CGameSprite::SEQ_WALK) {
                const CPoint last = NodeCell(m_pPath[m_nPath - 1]);
                // Half a cell is added to reach the centre: column 3 becomes 3 * CELL_X + CELL_X /
                // 2.
                pSprite->StartWalking(
                    CPoint(last.x * CELL_X + CELL_X / 2, last.y * CELL_Y + CELL_Y / 2), FALSE);
            }
            return;
        }
        // With a session open the creature is put on the path's start cell instead of planning
        // again, so that the nodes received fit where it stands. The point is the cell's origin,
        // not its centre.
        pSprite->JumpToPoint(start.x * CELL_X, start.y * CELL_Y, FALSE, FALSE, FALSE);
    }
    // Ownership moves with the pointer: clearing the member keeps the destructor from deleting
    // nodes the creature now uses. m_nPath is not cleared, so the message is not to be run again.
    // An empty path hands over NULL and 0.
    DWORD* pPath = m_pPath;
    m_pPath = NULL;
    pSprite->SetPath(pPath, m_nPath);
    pSprite->m_nPathIndex = m_nPathIndex;
    pSprite->UpdateTerrainSound();
    FlagUpdate(pSprite);
}

BOOL CMessageSetPath::Run()
{
    return RunOnCreature(m_targetId, [&](CGameSprite* pSprite) { RunOn(pSprite); });
}

// ---- CMessageStopAndAct ----

void CMessageStopAndAct::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalPoint(m_targetId, m_point, pData, dwSize);
}

BOOL CMessageStopAndAct::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalPoint("CMessageStopAndAct", pData, dwSize, m_targetId, m_point);
}

BOOL CMessageStopAndAct::Run()
{
    return RunOnCreature(m_targetId, [&](CGameSprite* pSprite) {
        // Checked before anything is cleared, so a refused point leaves the creature's walk as it
        // was.
        if (!PointFitsCreature("CMessageStopAndAct", pSprite, m_point)) {
            return;
        }
        pSprite->ClearPath();
        pSprite->DropSearchRequest();
        if (pSprite->m_nSequence == CGameSprite::SEQ_WALK) {
            pSprite->SetSequence(CGameSprite::SEQ_READY);
        }
        // Statistic 75 lets the jump ignore what would hold the creature; it is put back after.
        CDerivedStats* pStats = pSprite->GetActiveStats();
        // The old value is saved, not assumed to be 0, so a creature that already had the
        // statistic set keeps it after the jump.
        const LONG nSaved = pStats->m_nStat75;
        pStats->m_nStat75 = 1;
        pSprite->JumpToPoint(m_point.x, m_point.y, TRUE, FALSE, FALSE);
        pStats->m_nStat75 = nSaved;
        FlagUpdate(pSprite);
    });
}

// ---- CMessageFacePoint ----

void CMessageFacePoint::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalPoint(m_targetId, m_point, pData, dwSize);
}

BOOL CMessageFacePoint::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalPoint("CMessageFacePoint", pData, dwSize, m_targetId, m_point);
}

BOOL CMessageFacePoint::Run()
{
    return RunOnCreature(m_targetId, [&](CGameSprite* pSprite) {
        if (PointFitsCreature("CMessageFacePoint", pSprite, m_point)) {
            // Only the facing is set; unlike CMessageStopAndAct, this leaves the path, the search
            // request and the sequence alone.
            pSprite->SetDirection(pSprite->GetDirectionTo(m_point));
        }
    });
}

// ---- CMessageSetDirection ----

void CMessageSetDirection::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    if (WriteTarget(out, m_targetId)) {
        out.WriteInt16LE(m_nDirection);
        Emit(out, pData, dwSize);
    }
}

BOOL CMessageSetDirection::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageSetDirection";
    CReadStream in(pData, dwSize);
    if (!ReadTarget(in, CLASS, m_targetId)) {
        return FALSE;
    }
    m_nDirection = in.ReadInt16LE();
    // Finish comes before the range check, so a body of the wrong size is reported as that and not
    // as a bad facing. The member already holds the value when it is refused.
    if (!Finish(in, CLASS)) {
        return FALSE;
    }
    if (m_nDirection < 0 || m_nDirection >= NUM_DIRECTIONS) {
        return Refuse(CLASS, "facing outside 0-15");
    }
    return TRUE;
}

BOOL CMessageSetDirection::Run()
{
    return RunOnCreature(m_targetId, [&](CGameSprite* pSprite) { pSprite->SetDirection(m_nDirection); });
}

// ---- CMessageSetFormationMove, CMessageClearFormationMove ----

void CMessageSetFormationMove::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalTargetOnly(m_targetId, pData, dwSize);
}

BOOL CMessageSetFormationMove::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalTargetOnly("CMessageSetFormationMove", pData, dwSize, m_targetId);
}

BOOL CMessageSetFormationMove::Run()
{
    // Raises the flag that CMessageClearFormationMove lowers. Both store a fixed value, so running
    // either twice changes nothing more.
    return RunOnCreature(m_targetId, [](CGameSprite* pSprite) { pSprite->m_bFormationMoveSignal = TRUE; });
}

void CMessageClearFormationMove::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalTargetOnly(m_targetId, pData, dwSize);
}

BOOL CMessageClearFormationMove::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalTargetOnly("CMessageClearFormationMove", pData, dwSize, m_targetId);
}

BOOL CMessageClearFormationMove::Run()
{
    return RunOnCreature(m_targetId, [](CGameSprite* pSprite) { pSprite->m_bFormationMoveSignal = FALSE; });
}

// ---- CMessageSetPartyLocations ----

namespace {

// The list holds plain pointers, so each record is deleted as it is taken out. The list itself
// stays usable and ends empty.
void DeleteRecords(CPtrList& list)
{
    while (!list.IsEmpty()) {
        delete static_cast<CGamePartyLocation*>(list.RemoveHead());
    }
}

} // namespace

CMessageSetPartyLocations::CMessageSetPartyLocations(
    BYTE bSecondList, const CPtrList& source, LONG caller, LONG target)
    : CMessage(caller, target)
    , m_bSecondList(bSecondList)
{
    POSITION pos = source.GetHeadPosition();
    while (pos != NULL) {
        const auto* pRecord = static_cast<const CGamePartyLocation*>(source.GetNext(pos));
        // Each record is copied, in order, so the source list may change or be emptied while the
        // message waits.
        m_records.AddTail(new CGamePartyLocation(*pRecord));
    }
}

CMessageSetPartyLocations::~CMessageSetPartyLocations()
{
    DeleteRecords(m_records);
}

void CMessageSetPartyLocations::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    // Returning here leaves the outputs at NULL and 0 and the records still in the list.
    if (m_records.GetCount() > MAX_RECORDS) {
        // The count is one byte: more records cannot travel.
        return;
    }
    CWriteStream out;
    // Target optional: the null reference when the target is gone.
    WriteReference(out, m_targetId);
    out.WriteUint8(static_cast<BYTE>(m_records.GetCount()));
    out.WriteUint8(m_bSecondList);
    BYTE record[CGamePartyLocation::RECORD_SIZE];
    // Writing uses the records up: each is deleted once its bytes are out, and the list ends
    // empty. A second call would therefore write a count of 0.
    while (!m_records.IsEmpty()) {
        auto* pRecord = static_cast<CGamePartyLocation*>(m_records.RemoveHead());
        pRecord->Write(record);
        out.WriteBytes(record, sizeof(record));
        delete pRecord;
    }
    Emit(out, pData, dwSize);
}

BOOL CMessageSetPartyLocations::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageSetPartyLocations";
    CReadStream in(pData, dwSize);
    // The bytes ahead of the target reference are skipped and the reference is read by hand,
    // because here a target that cannot be found is no reason to refuse the message.
    if (!in.Seek(3)) {
        return Refuse(CLASS, "read past the end");
    }
    const LONG nPlayer = in.ReadInt32LE();
    const LONG nObject = in.ReadInt32LE();
    const BYTE nRecords = in.ReadUint8();
    m_bSecondList = in.ReadUint8();
    if (!in.Good()) {
        return Refuse(CLASS, "read past the end");
    }
    // An unknown target becomes the invalid index and reading goes on, since Run works on the game
    // and never looks at the target.
    if (!FindLocal(nPlayer, nObject, m_targetId)) {
        m_targetId = CGameObjectArray::INVALID_INDEX;
    }
    if (nRecords > COMNGAME_MAXCHARACTERS) {
        // A record holds one place per party member at most.
        return Refuse(CLASS, "more places than party members");
    }
    // Two records, for instance, need exactly 2 * RECORD_SIZE bytes left. With that settled, the
    // spans read in the loop cannot run past the end.
    if (static_cast<DWORD>(nRecords) * CGamePartyLocation::RECORD_SIZE != in.Remaining()) {
        return Refuse(CLASS, "body size differs from the record count");
    }
    // Old records go only after the count and size have passed, so a refusal above keeps the list
    // as it was.
    DeleteRecords(m_records);
    for (BYTE n = 0; n < nRecords; n++) {
        auto* pRecord = new CGamePartyLocation();
        pRecord->Read(in.ReadSpan(CGamePartyLocation::RECORD_SIZE));
        m_records.AddTail(pRecord);
    }
    return Finish(in, CLASS);
}

BOOL CMessageSetPartyLocations::Run()
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return FALSE;
    }
    // Zero chooses the normal party locations, any other value the cut-scene ones. The chosen list
    // is replaced, not added to, so a message without records empties it.
    CPtrList& list = m_bSecondList == 0 ? pGame->m_lstPartyLocations : pGame->m_lstCutScenePartyLocations;
    DeleteRecords(list);
    while (!m_records.IsEmpty()) {
        // The pointers move over without a copy. Taking each one out of m_records keeps the
        // destructor from deleting records the game now owns.
        list.AddTail(m_records.RemoveHead());
    }
    return TRUE;
}
