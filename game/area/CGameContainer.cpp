// CGameContainer: construction from records, the item slots, the lock and trap state, the
// announcement payload, the update and the debug dump.
#include "CGameContainer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "AreaObjectEffects.h"
#include "AreaPolygon.h"
#include "C2DArray.h"
#include "CAIScript.h"
#include "CAITrigger.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CMessageContainerItems.h"
#include "CMessageContainerStatus.h"
#include "CMessageSetContainerItem.h"
#include "CMessageSetTrigger.h"
#include "COmnGame.h"
#include "CPendingPile.h"
#include "CScreenWorld.h"
#include "CTavrelEngine.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "SessionServices.h"
#include "TsLog.h"
#include "stream/ByteOrder.h"

namespace {

// Builds a container from an area record, a pending pile, a peer's announcement or a bare box, and
// leads them all through Register, which gets it an id, places it in the area and announces it
// where needed. Marshal is the way back: it turns the live state into a record with points and
// items, for announcements and for the rebuild in AIUpdate. SetItem and CompressContents refresh
// the pile icons and the active screen, and in a session the controlling machine then sends the
// contents. Slots are positions in m_lstItems, and an entry may be null.
COmnGame* ContainerGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

CString AreaName(const CGameArea* pArea)
{
    return pArea != nullptr ? pArea->m_resRef.GetResRefStr() : CString();
}

// Whether anything but white space is left once the leading white space is trimmed. A name
// that starts with a visible character is not trimmed at all.
BOOL HasName(const CString& sName)
{
    // The cast to BYTE lets characters above 127 count as visible; as signed values they would
    // compare below the space. An empty name yields its terminator here and goes on to the
    // trimming.
    if (static_cast<BYTE>(static_cast<const char*>(sName)[0]) > ' ') {
        return TRUE;
    }
    CString sTrimmed = sName;
    sTrimmed.TrimLeft();
    return !sTrimmed.IsEmpty();
}

CString ScriptNameOf(const char* p)
{
    // The name field may fill all 32 bytes without a terminator, so the buffer has one more byte
    // that stays zero.
    char sz[33] = {};
    memcpy(sz, p, 32);
    return CString(sz);
}

const char* TypeName(WORD nType)
{
    static const char* const s_aNames[] = { "BAG", "CHEST", "DRAWER", "PILE", "TABLE", "SHELF", "ALTAR",
        "NONVISIBLE", "SPELLBOOK", "BODY", "BARREL", "CRATE" };
    // Types count from 1 and the array from 0, so type 4 reads entry 3, PILE.
    return nType >= 1 && nType <= 12 ? s_aNames[nType - 1] : "UNKNOWN";
}

// The 64-bit range check of an item list against the area's item section, with its log line.
DWORD CheckItemRange(
    const CGameArea* pArea, const CString& sObject, DWORD dwStart, DWORD nCount, DWORD nSection)
{
    // A list is taken whole or not at all: start 8 with 3 items in a section of 10 ends at 11, so
    // the result is 0 and not 2.
    if (static_cast<uint64_t>(dwStart) + nCount <= nSection) {
        return nCount;
    }
    if (g_bLoggingOn) {
        g_logLine.Format("Area %s: object %s: items %lu + %lu leave the item section (%lu); items dropped\n",
            static_cast<const char*>(AreaName(pArea)), static_cast<const char*>(sObject),
            static_cast<unsigned long>(dwStart), static_cast<unsigned long>(nCount),
            static_cast<unsigned long>(nSection));
        LogWrite(&g_errFile, &g_logLine);
        LogFlush(&g_errFile);
    }
    return 0;
}

void UpdateActiveScreen(LONG id, LONG nSlot)
{
    if (g_pTavrelTessel == nullptr) {
        return;
    }
    CTavrelEngine* pActive = dynamic_cast<CTavrelEngine*>(g_pTavrelTessel->m_pActiveEngine);
    // An active engine of another class makes the cast yield null and gets no update.
    // CompressContents passes -1 as the slot, since its removals can shift several slots at once.
    if (pActive != nullptr) {
        pActive->UpdateContainerStatus(id, nSlot);
    }
}

// This machine may change the container's contents: outside a session, or as its controller.
BOOL ControlsContents(const CGameObject& o)
{
    if (!SessionServices::InSession()) {
        return TRUE;
    }
    return o.m_remotePlayerId == static_cast<LONG>(g_pTessel->cNetwork.GetLocalPlayerID());
}

} // namespace

// Gives each container built in this process its own rising number through the constructor's
// fetch_add. The atomic step keeps two threads from drawing the same number; relaxed order is
// enough, as no other data is published through the counter.
std::atomic<ULONGLONG> CGameContainer::s_nNextCreationOrder { 0 };

CGameContainer::CGameContainer()
    : m_rBounding(0, 0, 0, 0)
    , m_pPolygon(nullptr)
    , m_nPolygon(0)
    , m_containerType(0)
    , m_nPileIcons(0)
    , m_bDeleteMe(0)
    , m_lockDifficulty(0)
    , m_dwFlags(0)
    , m_trapDetectionDifficulty(0)
    , m_trapRemovalDifficulty(0)
    , m_trapped(0)
    , m_trapDetected(0)
    , m_ptTrapLaunch(0, 0)
    , m_wKept56(0)
    , m_aKept58 {}
    , m_dwKept80(0)
    , m_nTrapHighlightTime(0)
    , m_lockedText(0xFFFFFFFF)
    , m_bNewPile(0)
    , m_bRebuild(0)
    , m_nCreationOrder(s_nNextCreationOrder.fetch_add(1, std::memory_order_relaxed))
{
    m_objectType = TYPE_CONTAINER;
}

// The container owns the items in its list, so an item that is to live on must leave the list
// first, as GetItem does before it disposes of one. Null slots need no test because delete accepts
// null.
CGameContainer::~CGameContainer()
{
    while (!m_lstItems.IsEmpty()) {
        delete m_lstItems.RemoveHead();
    }
    delete[] m_pPolygon;
}

// Fills the container completely and registers it last, so that the object table and the area do
// not see it half built. nPoints and nItems are the sizes of the whole sections, into which the
// record's start indexes point; a null section counts as size 0. The caller's record is changed
// when a pile comes without a box.
CGameContainer* CGameContainer::Create(CGameArea* pArea, CAreaFileContainer& record, const BYTE* pPoints,
    DWORD nPoints, const BYTE* pItems, DWORD nItems)
{
    if (pArea == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "pArea != NULL", nullptr);
        return nullptr;
    }
    CGameContainer* p = new CGameContainer();
    p->m_scriptName = ScriptNameOf(record.m_scriptName);
    const CString& sName = p->m_scriptName;

    // A pile without a box takes the search cell of its position.
    if (record.m_containerType == TYPE_PILE && record.m_boundLeft == 0 && record.m_boundTop == 0
        && record.m_boundRight == 0 && record.m_boundBottom == 0) {
        // Cells are 16 wide and 12 high, and the integer division drops the remainder: position
        // (100, 50) gives left 96, right 111, top 48 and bottom 59.
        record.m_boundLeft = static_cast<WORD>(record.m_posX / 16 * 16);
        record.m_boundRight = static_cast<WORD>(record.m_boundLeft + 15);
        record.m_boundTop = static_cast<WORD>(record.m_posY / 12 * 12);
        record.m_boundBottom = static_cast<WORD>(record.m_boundTop + 11);
    }
    // The record's right and bottom edges are inclusive and those of CRect are exclusive, hence
    // the + 1, which Marshal takes off again. Edges 96 to 111 become 96 to 112, a width of 16.
    p->m_rBounding
        = CRect(record.m_boundLeft, record.m_boundTop, record.m_boundRight + 1, record.m_boundBottom + 1);
    p->m_trapScript = record.m_trapScript;
    // The trap script at level 0, put in place without an announcement: every machine builds
    // the container from the same record.
    p->m_scripts[ScriptEntry(0)] = new CAIScript(record.m_trapScript);
    p->m_lockDifficulty = record.m_lockDifficulty;
    p->m_dwFlags = record.m_dwFlags;
    p->m_trapDetectionDifficulty = record.m_trapDetectionDifficulty;
    p->m_trapRemovalDifficulty = record.m_trapRemovalDifficulty;
    p->m_trapped = record.m_trapped;
    p->m_trapDetected = record.m_trapDetected;
    p->m_ptTrapLaunch = CPoint(record.m_trapLaunchX, record.m_trapLaunchY);
    p->m_wKept56 = record.m_wKept56;
    memcpy(p->m_aKept58, record.m_aKept58, sizeof(p->m_aKept58));
    p->m_keyType = record.m_keyType;
    p->m_dwKept80 = record.m_dwKept80;
    p->m_lockedText = record.m_lockedText;

    // The outline, out of the vertex section.
    const WORD nPoly = CheckAreaVertexRange(pArea->m_resRef.GetTerminated(), sName, record.m_pickPointStart,
        record.m_pickPointCount, pPoints != nullptr ? nPoints : 0);
    if (nPoly > 0) {
        p->m_pPolygon = new CPoint[nPoly];
        // The array has room for all nPoly points, but m_nPolygon takes the count the
        // simplification returns, so loops over the outline must end at m_nPolygon.
        p->m_nPolygon = SimplifyAreaVertices(pPoints, record.m_pickPointStart, nPoly, p->m_pPolygon);
    }

    // The items, out of the item section.
    BOOL bRandomised = FALSE;
    const DWORD nCount = CheckItemRange(
        pArea, sName, record.m_startingItem, record.m_itemCount, pItems != nullptr ? nItems : 0);
    for (DWORD n = 0; n < nCount; n++) {
        CCreatureFileItem item;
        item.Read(pItems + (static_cast<size_t>(record.m_startingItem) + n) * AREA_FILE_ITEM_SIZE);
        // With |= the call runs for each item. A short-circuit || would stop adding items after
        // the first one that reported a change.
        bRandomised |= p->AddRecordItems(item);
    }

    p->m_containerType = record.m_containerType;
    if (p->IsPile()) {
        // A pile sits at the middle of its box and ignores the record's own position: edges 96 to
        // 111 and 48 to 59 give (103, 53).
        p->m_pos = CPoint(
            (record.m_boundLeft + record.m_boundRight) / 2, (record.m_boundTop + record.m_boundBottom) / 2);
        p->RefreshPileIcons();
    } else {
        p->m_pos = CPoint(record.m_posX, record.m_posY);
    }
    // On FALSE, Register has already deleted the container, so p must not be used or deleted
    // again.
    if (!p->Register(pArea, bRandomised)) {
        return nullptr;
    }
    return p;
}

// Makes a pile with no items, outline or script name, so Register adds no named-object entry for
// it. As with Create, null comes back for a null area or a refused registration.
CGameContainer* CGameContainer::CreatePile(CGameArea* pArea, const CRect& box)
{
    if (pArea == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "pArea != NULL", nullptr);
        return nullptr;
    }
    CGameContainer* p = new CGameContainer();
    p->m_rBounding = box;
    p->m_containerType = TYPE_PILE;
    p->m_pos = CPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    if (!p->Register(pArea, FALSE)) {
        return nullptr;
    }
    // This has to follow Register, which clears the flag. The first AIUpdate that does not remove
    // the pile clears it again.
    p->m_bNewPile = 1;
    return p;
}

CGameContainer* CGameContainer::CreatePile(CGameArea* pArea, const CPendingPile& pile)
{
    CAreaFileContainer record;
    record.Read(pile.m_record);
    // The points and items are handed to Create as blocks of their own, so both start indexes
    // become 0 and both counts come from the pile, whatever the stored record says.
    record.m_startingItem = 0;
    record.m_itemCount = pile.GetItemCount();
    record.m_pickPointStart = 0;
    record.m_pickPointCount = static_cast<WORD>(pile.m_vertices.size());
    std::vector<BYTE> vertices(pile.m_vertices.size() * AREA_FILE_VERTEX_SIZE);
    for (size_t i = 0; i < pile.m_vertices.size(); i++) {
        // Create reads its points as a vertex section: two little-endian WORDs each, x first.
        // Point 3 fills bytes 12 to 15.
        WriteUint16LE(vertices.data() + 4 * i, pile.m_vertices[i].x);
        WriteUint16LE(vertices.data() + 4 * i + 2, pile.m_vertices[i].y);
    }
    return Create(pArea, record, vertices.data(), static_cast<DWORD>(pile.m_vertices.size()),
        pile.m_items.data(), pile.GetItemCount());
}

// Enters a finished container into the object table, the area and, if it has a name, the area's
// named objects. Add must come first, because the announcement, the contents list and the named
// entry all use the id it assigns. The items, outline and position must be final before the call,
// since the announcement takes a snapshot of them. On failure the method deletes the object it
// runs on, so it works only for containers made with new.
BOOL CGameContainer::Register(CGameArea* pArea, BOOL bRandomised)
{
    COmnGame* pGame = ContainerGame();
    if (pGame == nullptr
        || pGame->m_cObjectArray.Add(&m_id, this, static_cast<INT>(INFINITE)) != CGameObjectArray::SUCCESS) {
        // Refused: nothing of the container stays behind.
        delete this;
        return FALSE;
    }
    AddToArea(pArea, m_pos, 0, LIST_BACK);
    m_bDeleteMe = 0;
    m_bNewPile = 0;
    // In a session the peers learn of a container made in play from its announcement payload
    // (those of a load are built from the record on every machine, and one built from a peer's
    // announcement is not announced back).
    if (SessionServices::InSession() && g_pTavrelTessel != nullptr && !pGame->m_bInLoadGame
        && !pGame->m_bInLoadArea && !pGame->m_bInAreaTransition
        && !g_pTavrelTessel->m_cTavrelMessage.m_bCreatingRemoteObject) {
        const std::vector<BYTE> aData = MarshalObject();
        g_pTavrelTessel->m_cTavrelMessage.SendObjectAdd(
            m_id, TYPE_CONTAINER, aData.data(), static_cast<DWORD>(aData.size()));
    }
    // An item came out with another resource than its record names, so the record alone no longer
    // tells a peer what is inside. The host queues the container's id, not a pointer, for the
    // contents to be announced.
    if (bRandomised && SessionServices::IsHost()) {
        pArea->m_lstAnnounceContents.AddTail(CGameArea::IdNode(m_id));
    }
    // The script name, and the named-object entry unless it is blank.
    m_typeAI.SetName(m_scriptName);
    if (HasName(m_scriptName)) {
        CVariable named;
        // The copy takes no terminator and stops at the size of m_name, so a longer script name is
        // entered only with its first part.
        memcpy(named.m_name, static_cast<const char*>(m_scriptName),
            std::min<size_t>(static_cast<size_t>(m_scriptName.GetLength()), sizeof(named.m_name)));
        named.m_nValue = m_id;
        pArea->m_namedObjects.AddKey(named);
    }
    return TRUE;
}

void CGameContainer::SetPolygon(const CPoint16* pPoints, WORD nPoints)
{
    delete[] m_pPolygon;
    // Pointer and count are reset before the early return, so a call with no points leaves an
    // empty outline and not a pointer to freed memory.
    m_pPolygon = nullptr;
    m_nPolygon = 0;
    if (nPoints == 0) {
        return;
    }
    m_pPolygon = new CPoint[nPoints];
    m_nPolygon = SimplifyAreaPolygon(pPoints, nPoints, m_pPolygon);
}

// Appends what one item record stands for. TRUE means that the item built has another resource
// than the record asked for, which Register uses to queue the contents for announcement. A table
// record returns FALSE, however many rows it added.
BOOL CGameContainer::AddRecordItems(const CCreatureFileItem& record)
{
    if (record.m_itemId.MatchesPrefix("T2")) {
        // An item table: one item per row.
        C2DArray table;
        table.Load(record.m_itemId);
        for (SHORT y = 0; y < table.GetHeight(); y++) {
            WORD a[5] = {};
            for (INT x = 0; x < 5; x++) {
                // Column 0 names the item, so the five numbers come from columns 1 to 5. Text that
                // does not start with a number becomes 0, and values are cut to 16 bits: 65537
                // becomes 1.
                a[x] = static_cast<WORD>(atoi(table.GetAtPoint(CPoint(x + 1, y))));
            }
            CItem* pItem = new CItem(CResRef(table.GetAtPoint(CPoint(0, y))), a[0], a[1], a[2], a[3], a[4]);
            m_lstItems.AddTail(pItem);
        }
        return FALSE;
    }
    CItem* pItem = new CItem(record);
    m_lstItems.AddTail(pItem);
    return pItem->GetResRef() != record.m_itemId;
}

// Writes the live state into a fresh record and two blocks, emptying whatever the caller passed
// in. The container itself stays unchanged. The start indexes are not set here, so a caller that
// appends the blocks to larger sections has to fill them in.
void CGameContainer::Marshal(
    CAreaFileContainer& record, std::vector<CPoint16>& vertices, std::vector<CCreatureFileItem>& items)
{
    record = CAreaFileContainer();
    vertices.clear();
    items.clear();
    for (WORD n = 0; n < m_nPolygon; n++) {
        vertices.push_back({ static_cast<WORD>(m_pPolygon[n].x), static_cast<WORD>(m_pPolygon[n].y) });
    }
    for (POSITION pos = m_lstItems.GetHeadPosition(); pos != nullptr;) {
        CItem* pItem = m_lstItems.GetNext(pos);
        // Blank slots are left out and the rest closes up: A, null, B is written as A, B, and a
        // container built from it has B in slot 1 instead of 2.
        if (pItem == nullptr) {
            continue;
        }
        CCreatureFileItem item;
        item.m_itemId = pItem->GetResRef();
        item.m_wear = pItem->GetWear();
        for (INT k = 0; k < 3; k++) {
            item.m_usageCount[k] = pItem->GetUsageCount(k);
        }
        item.m_dynamicFlags = pItem->GetFlags();
        items.push_back(item);
    }
    // A name of 32 or more characters fills the field with no terminator, which ScriptNameOf
    // allows for when it reads the field back.
    const size_t nName = std::min<size_t>(static_cast<size_t>(m_scriptName.GetLength()), 32);
    memcpy(record.m_scriptName, static_cast<const char*>(m_scriptName), nName);
    record.m_posX = static_cast<WORD>(m_pos.x);
    record.m_posY = static_cast<WORD>(m_pos.y);
    record.m_containerType = m_containerType;
    record.m_lockDifficulty = m_lockDifficulty;
    record.m_dwFlags = m_dwFlags;
    record.m_trapDetectionDifficulty = m_trapDetectionDifficulty;
    record.m_trapRemovalDifficulty = m_trapRemovalDifficulty;
    record.m_trapped = m_trapped;
    record.m_trapDetected = m_trapDetected;
    record.m_trapLaunchX = static_cast<WORD>(m_ptTrapLaunch.x);
    record.m_trapLaunchY = static_cast<WORD>(m_ptTrapLaunch.y);
    record.m_boundLeft = static_cast<WORD>(m_rBounding.left);
    record.m_boundTop = static_cast<WORD>(m_rBounding.top);
    record.m_boundRight = static_cast<WORD>(m_rBounding.right - 1);
    record.m_boundBottom = static_cast<WORD>(m_rBounding.bottom - 1);
    record.m_itemCount = static_cast<DWORD>(items.size());
    record.m_trapScript = m_trapScript;
    record.m_pickPointCount = static_cast<WORD>(vertices.size());
    record.m_wKept56 = m_wKept56;
    memcpy(record.m_aKept58, m_aKept58, sizeof(m_aKept58));
    record.m_keyType = m_keyType;
    record.m_dwKept80 = m_dwKept80;
    record.m_lockedText = m_lockedText;
}

// Packs the container into one block: a length byte, up to 8 bytes of area name, two WORD counts,
// the record, the points and the items. With a name of 6 bytes the counts lie at 7 and 9 and the
// record at 11. UnmarshalObject reads the same layout, so the two must change together.
std::vector<BYTE> CGameContainer::MarshalObject()
{
    CAreaFileContainer record;
    std::vector<CPoint16> vertices;
    std::vector<CCreatureFileItem> items;
    Marshal(record, vertices, items);
    // Both fields go out as 0, so the container a peer builds from this block holds 0 there and
    // not this machine's values.
    record.m_dwKept80 = 0;
    record.m_lockedText = 0;
    const CString sArea = AreaName(m_pArea);
    const DWORD n = static_cast<DWORD>(std::min(sArea.GetLength(), 8));
    std::vector<BYTE> a(ANNOUNCEMENT_FIXED + n + AREA_FILE_VERTEX_SIZE * vertices.size()
        + AREA_FILE_ITEM_SIZE * items.size());
    BYTE* p = a.data();
    p[0] = static_cast<BYTE>(n);
    memcpy(p + 1, static_cast<const char*>(sArea), n);
    WriteUint16LE(p + 1 + n, static_cast<WORD>(vertices.size()));
    WriteUint16LE(p + 3 + n, static_cast<WORD>(items.size()));
    record.Write(p + 5 + n);
    BYTE* q = p + ANNOUNCEMENT_FIXED + n;
    for (const CPoint16& v : vertices) {
        WriteUint16LE(q, v.x);
        WriteUint16LE(q + 2, v.y);
        q += AREA_FILE_VERTEX_SIZE;
    }
    for (const CCreatureFileItem& item : items) {
        item.Write(q);
        q += AREA_FILE_ITEM_SIZE;
    }
    return a;
}

// Proves that the block's size fits its own counts before it hands out pointers into it. pPoints
// and pItems point into pData and are not copies, so the buffer must live until Create has read
// them. After a refusal some out parameters may already be set and must not be used.
BOOL CGameContainer::UnmarshalObject(const BYTE* pData, DWORD dwSize, CString& sArea,
    CAreaFileContainer& record, const BYTE*& pPoints, WORD& nPoints, const BYTE*& pItems, WORD& nItems)
{
    auto refuse = [&](const char* szWhy) {
        if (g_bLoggingOn) {
            g_logLine.Format("Container announcement refused: %s (%lu bytes)\n", szWhy,
                static_cast<unsigned long>(dwSize));
            LogWrite(&g_errFile, &g_logLine);
            LogFlush(&g_errFile);
        }
        return FALSE;
    };
    if (pData == nullptr || dwSize < ANNOUNCEMENT_FIXED) {
        return refuse("too short");
    }
    const DWORD n = pData[0];
    if (n > 8) {
        return refuse("area name above 8 bytes");
    }
    // The first test covered only the fixed part. The counts lie behind the name, so the name's
    // length has to be included before they are read.
    if (dwSize < ANNOUNCEMENT_FIXED + n) {
        return refuse("too short");
    }
    nPoints = ReadUint16LE(pData + 1 + n);
    nItems = ReadUint16LE(pData + 3 + n);
    const uint64_t nExpected = static_cast<uint64_t>(ANNOUNCEMENT_FIXED) + n
        + static_cast<uint64_t>(AREA_FILE_VERTEX_SIZE) * nPoints
        + static_cast<uint64_t>(AREA_FILE_ITEM_SIZE) * nItems;
    // The size must match exactly, so a block with bytes left over is refused just like one that
    // is cut short.
    if (nExpected != dwSize) {
        return refuse("size does not add up");
    }
    char szArea[9] = {};
    memcpy(szArea, pData + 1, n);
    sArea = szArea;
    record.Read(pData + 5 + n);
    pPoints = pData + ANNOUNCEMENT_FIXED + n;
    pItems = pPoints + static_cast<size_t>(AREA_FILE_VERTEX_SIZE) * nPoints;
    return TRUE;
}

// Returns null for a malformed block, an area not found in this game or a refused registration. It
// does not set m_bCreatingRemoteObject itself; Register goes by that flag to hold back an
// answering announcement, so the caller has to set it beforehand.
CGameContainer* CGameContainer::CreateFromAnnouncement(const BYTE* pData, DWORD dwSize)
{
    CString sArea;
    CAreaFileContainer record;
    const BYTE* pPoints = nullptr;
    const BYTE* pItems = nullptr;
    WORD nPoints = 0;
    WORD nItems = 0;
    if (!UnmarshalObject(pData, dwSize, sArea, record, pPoints, nPoints, pItems, nItems)) {
        return nullptr;
    }
    COmnGame* pGame = ContainerGame();
    CGameArea* pArea = pGame != nullptr ? pGame->GetArea(sArea) : nullptr;
    if (pArea == nullptr) {
        return nullptr;
    }
    return Create(pArea, record, pPoints, nPoints, pItems, nItems);
}

// Runs one tick: a pending rebuild first, then removal, then the countdown and the scripts. The
// rebuild comes before the removal test so that the old container goes in the same tick in which
// its copy appears.
void CGameContainer::AIUpdate()
{
    if (m_bRebuild) {
        // The contents added without a message reach the other machines as a new container.
        m_bRebuild = 0;
        CAreaFileContainer record;
        std::vector<CPoint16> vertices;
        std::vector<CCreatureFileItem> items;
        Marshal(record, vertices, items);
        std::vector<BYTE> aPoints(vertices.size() * AREA_FILE_VERTEX_SIZE);
        for (size_t i = 0; i < vertices.size(); i++) {
            WriteUint16LE(aPoints.data() + 4 * i, vertices[i].x);
            WriteUint16LE(aPoints.data() + 4 * i + 2, vertices[i].y);
        }
        std::vector<BYTE> aItems(items.size() * AREA_FILE_ITEM_SIZE);
        for (size_t i = 0; i < items.size(); i++) {
            items[i].Write(aItems.data() + AREA_FILE_ITEM_SIZE * i);
        }
        // The copy gets items of its own made from the written records, because the old ones are
        // deleted with this container. It also gets a new id, so an id kept from before no longer
        // leads to these contents.
        Create(m_pArea, record, aPoints.data(), static_cast<DWORD>(vertices.size()), aItems.data(),
            static_cast<DWORD>(items.size()));
        m_bDeleteMe = 1;
    }
    if (m_bDeleteMe) {
        // The object is deleted by this call, so no member may be touched afterwards; hence the
        // return.
        RemoveFromArea();
        return;
    }
    m_bNewPile = 0;
    if (m_nTrapHighlightTime.load(std::memory_order_relaxed) > 0) {
        m_nTrapHighlightTime.fetch_sub(1, std::memory_order_relaxed);
    }
    ProcessAI();
}

BOOL CGameContainer::CanSaveGame(STRREF* pStrError, BOOL /*bArg*/)
{
    if (pStrError != nullptr) {
        *pStrError = 0xFFFFFFFF;
    }
    return TRUE;
}

void CGameContainer::RemoveFromArea()
{
    // Leaves the area, the object table, and is deleted.
    CGameAIBase::RemoveFromArea();
}

// Reads a slot without applying wear, so unlike GetItem it leaves the list as it is. Null stands
// for a blank slot as well as for one out of range.
CItem* CGameContainer::PeekItem(INT nSlot) const
{
    if (nSlot < 0 || nSlot >= GetSlotCount()) {
        return nullptr;
    }
    POSITION pos = m_lstItems.FindIndex(nSlot);
    return pos != nullptr ? m_lstItems.GetAt(pos) : nullptr;
}

// Applies the item's wear before returning it, so a mere read can change the contents. An expired
// item turns into its replacement or leaves the list, and then the slots behind it move up by one,
// which a loop over slots must allow for.
CItem* CGameContainer::GetItem(SHORT nSlotNum)
{
    if (nSlotNum < 0) {
        AssertionFailed(__LINE__, __FILE__, "nSlotNum >= 0", nullptr);
        return nullptr;
    }
    POSITION pos = m_lstItems.FindIndex(nSlotNum);
    if (pos == nullptr) {
        return nullptr;
    }
    CItem* pItem = m_lstItems.GetAt(pos);
    if (pItem == nullptr || pItem->GetWear() == 0) {
        return pItem;
    }
    if (pItem->GetWear() < 255) {
        // A relative wear the item never stores; it lasts.
        return pItem;
    }
    COmnGame* pGame = ContainerGame();
    const DWORD nTime = pGame != nullptr ? pGame->m_worldTime.m_gameTime.load() : 0;
    // The three divisions make one unit of 4500 ticks of game time, and a wear of 255 or more
    // holds the expiry unit plus 255. A wear of 355 lasts while nHour is below 100, so the item
    // expires at game time 450000.
    const WORD nHour = static_cast<WORD>(nTime / 15 / 60 / 5);
    if (static_cast<LONG>(pItem->GetWear()) - 255 > nHour) {
        return pItem;
    }
    const CResRef replacement = pItem->GetReplacementItem();
    if (!replacement.IsEmpty()) {
        pItem->SetResRef(replacement, TRUE);
        // The same item object stays in its slot under its new resource. With the wear at 0 the
        // next read returns it at the first test, where the old wear would expire it again.
        pItem->SetWear(0);
        return pItem;
    }
    // Once out of the list the item is no longer covered by the destructor, so it has to go to the
    // game's disposal or be deleted here.
    m_lstItems.RemoveAt(pos);
    if (pGame != nullptr) {
        pGame->AddDisposableItem(pItem);
    } else {
        delete pItem;
    }
    RefreshPileIcons();
    return nullptr;
}

// Replaces the entry of an existing slot and appends for a slot past the end: with 3 slots, slot 7
// makes the item the fourth entry. The previous item is not deleted, so the caller must already
// have hold of it. A null pItem leaves a blank slot, which CompressContents later removes.
void CGameContainer::SetItem(SHORT nSlotNum, CItem* pItem)
{
    if (nSlotNum < 0) {
        AssertionFailed(__LINE__, __FILE__, "nSlotNum >= 0", nullptr);
        return;
    }
    POSITION pos = m_lstItems.FindIndex(nSlotNum);
    if (pos != nullptr) {
        m_lstItems.SetAt(pos, pItem);
    } else {
        m_lstItems.AddTail(pItem);
    }
    RefreshPileIcons();
    UpdateActiveScreen(m_id, nSlotNum);
    // A machine without control changes its own list but sends nothing, so one machine speaks for
    // the contents.
    if (SessionServices::InSession() && ControlsContents(*this)) {
        SessionServices::SendGameMessage(
            new CMessageContainerItems(this, m_id, m_id));
    }
}

// Drops the blank slots, so slot numbers taken before the call may be stale: in A, null, B the
// last item moves from slot 2 to slot 1. A machine that does not control the contents leaves its
// list alone.
void CGameContainer::CompressContents()
{
    if (!ControlsContents(*this)) {
        return;
    }
    for (POSITION pos = m_lstItems.GetHeadPosition(); pos != nullptr;) {
        const POSITION at = pos;
        // GetNext moves pos on before the node is removed, so the walk does not continue from a
        // freed node; at keeps the position to remove.
        if (m_lstItems.GetNext(pos) == nullptr) {
            m_lstItems.RemoveAt(at);
        }
    }
    RefreshPileIcons();
    UpdateActiveScreen(m_id, -1);
    if (SessionServices::InSession()) {
        SessionServices::SendGameMessage(
            new CMessageContainerItems(this, m_id, m_id));
    }
}

// Takes over pItem once the arguments pass. As a message, a copy of the item travels and the
// original is disposed of, and this method leaves the list alone. Otherwise the item goes to the
// end of the list, whatever slot was recommended, and m_bRebuild makes the next AIUpdate replace
// the container. TRUE comes back on each path, even for refused arguments, where the item stays
// with the caller.
BOOL CGameContainer::PlaceItemInBlankSlot(
    CItem* pItem, BYTE bCompress, SHORT nRecommendedSlotNum, BOOL bAsMessage)
{
    if (pItem == nullptr || nRecommendedSlotNum < 0) {
        AssertionFailed(__LINE__, __FILE__, "pItem != NULL && nRecommendedSlotNum >= 0", nullptr);
        return TRUE;
    }
    if (bAsMessage) {
        CCreatureFileItem copy;
        pItem->GetCreatureFileItem(&copy);
        SessionServices::SendGameMessage(
            new CMessageSetContainerItem(copy, nRecommendedSlotNum, bCompress, m_id, m_id));
        COmnGame* pGame = ContainerGame();
        if (pGame != nullptr) {
            pGame->AddDisposableItem(pItem);
        } else {
            delete pItem;
        }
    } else {
        m_lstItems.AddTail(pItem);
        m_bRebuild = 1;
    }
    return TRUE;
}

// Counts filled slots only, so the result is no bound for a loop over slots: A, null, B gives 2,
// though B sits in slot 2.
WORD CGameContainer::GetNumItems() const
{
    WORD n = 0;
    for (POSITION pos = m_lstItems.GetHeadPosition(); pos != nullptr;) {
        n += m_lstItems.GetNext(pos) != nullptr ? 1 : 0;
    }
    return n;
}

// Blank slots are counted on the way, so the result is a slot number that PeekItem accepts: in
// null, A the answer for A is 1. The first match wins, and -1 means none.
SHORT CGameContainer::FindItem(const CResRef& resRef) const
{
    SHORT n = 0;
    for (POSITION pos = m_lstItems.GetHeadPosition(); pos != nullptr; n++) {
        CItem* pItem = m_lstItems.GetNext(pos);
        if (pItem != nullptr && pItem->GetResRef() == resRef) {
            return n;
        }
    }
    return -1;
}

WORD CGameContainer::CountItems(const CResRef& resRef) const
{
    WORD n = 0;
    for (POSITION pos = m_lstItems.GetHeadPosition(); pos != nullptr;) {
        CItem* pItem = m_lstItems.GetNext(pos);
        if (pItem != nullptr && pItem->GetResRef() == resRef) {
            // A stackable item counts with its first usage count: stacks of 20 and 5 add up to 25,
            // while two items that do not stack add up to 2.
            n = static_cast<WORD>(n + (pItem->GetMaxStackAmount() > 1 ? pItem->GetUsageCount(0) : 1));
        }
    }
    return n;
}

void CGameContainer::SetTrapHighlightTime(WORD nTicks)
{
    AreaObjectEffects::SetTrapHighlightTime(*this, m_nTrapHighlightTime, static_cast<SHORT>(nTicks));
}

// Sends the trigger to the container, then disarms the trap and announces the new state, so that a
// later opener finds nothing to spring. With FLAG_RESET_TRAP set the trap stays armed and each
// call sends the trigger again.
void CGameContainer::SpringTrap(const CAIObjectType& opener)
{
    if (m_trapped == 0) {
        return;
    }
    SessionServices::SendGameMessage(new CMessageSetTrigger(CAITrigger(82, opener, 0), m_id, m_id));
    if ((m_dwFlags & FLAG_RESET_TRAP) == 0) {
        SetTrapped(0);
        AnnounceStatus();
    }
}

void CGameContainer::AnnounceStatus()
{
    SessionServices::SendGameMessage(
        new CMessageContainerStatus(m_dwFlags, m_trapDetected, m_trapped, m_id, m_id));
}

// Formats the state once, then writes it to the log if logging is on and to the world screen if
// bShow is set. Blank slots do not show, so the listed position of an item need not be its slot.
void CGameContainer::DebugDump(const CString& sHeading, BOOL bShow)
{
    const CString sArea = AreaName(m_pArea);
    const BOOL bLocked = (m_dwFlags & FLAG_LOCKED) != 0;
    const BOOL bReset = (m_dwFlags & FLAG_RESET_TRAP) != 0;
    auto yes = [](BOOL b) { return b ? "TRUE" : "FALSE"; };
    std::vector<CString> aItems;
    for (POSITION pos = m_lstItems.GetHeadPosition(); pos != nullptr;) {
        CItem* pItem = m_lstItems.GetNext(pos);
        if (pItem == nullptr) {
            continue;
        }
        CString s;
        // The precision of 8 ends the read after eight bytes, so a resource name that fills its
        // field needs no terminator.
        s.Format((pItem->GetFlags() & CItem::FLAG_IDENTIFIED) != 0 ? "    %.*s, %d, %d, %d, IDENTIFIED\n"
                                                                   : "    %.*s, %d, %d, %d\n",
            8, reinterpret_cast<const char*>(pItem->GetResRef().GetBuffer()), pItem->GetUsageCount(0),
            pItem->GetUsageCount(1), pItem->GetUsageCount(2));
        aItems.push_back(s);
    }
    CString aLines[16];
    aLines[0].Format("\nCurrent Area: %.*s\n", 8, static_cast<const char*>(sArea));
    aLines[1].Format("Current Position: x=%d y=%d\n", static_cast<int>(m_pos.x), static_cast<int>(m_pos.y));
    aLines[2].Format("Container Type: %s\n", TypeName(m_containerType));
    aLines[3].Format("Locked: %s\n", yes(bLocked));
    aLines[4].Format("Lock Difficulty: %d%%\n", m_lockDifficulty);
    aLines[5].Format("Key Type: %.*s\n", 8, reinterpret_cast<const char*>(m_keyType.GetBuffer()));
    aLines[6].Format("Trapped: %s\n", yes(m_trapped != 0));
    aLines[7].Format("Trap Detected: %s\n", yes(m_trapDetected != 0));
    aLines[8].Format("Reset Trap: %s\n", yes(bReset));
    aLines[9].Format("Trap Detection Difficulty: %d%%\n", m_trapDetectionDifficulty);
    aLines[10].Format("Trap Removal Difficulty: %d%%\n", m_trapRemovalDifficulty);
    aLines[11].Format("Trap Script: %.*s\n", 8, reinterpret_cast<const char*>(m_trapScript.GetBuffer()));
    aLines[12].Format("Trap Launching Point: x=%d y=%d\n", static_cast<int>(m_ptTrapLaunch.x),
        static_cast<int>(m_ptTrapLaunch.y));
    aLines[13] = "Contents:\n";
    if (g_bLoggingOn) {
        g_logLine = "\nDEBUG DUMP: CGameContainer\n";
        LogWrite(&g_logFile, &g_logLine);
        g_logLine = sHeading;
        LogWrite(&g_logFile, &g_logLine);
        for (INT i = 0; i <= 13; i++) {
            g_logLine = aLines[i];
            LogWrite(&g_logFile, &g_logLine);
        }
        for (const CString& s : aItems) {
            g_logLine = s;
            LogWrite(&g_logFile, &g_logLine);
        }
        g_logLine = "\n";
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    if (bShow && pWorld != nullptr) {
        pWorld->DisplayText(CString(), "DEBUG DUMP: CGameContainer", -1, FALSE);
        pWorld->DisplayText(CString(), sHeading, -1, FALSE);
        for (INT i = 0; i <= 13; i++) {
            CString s = aLines[i];
            // The screen's lines carry no line ends but those of the two lock lines.
            if (i != 3 && i != 4) {
                s.TrimLeft();
                s.TrimRight();
            }
            pWorld->DisplayText(CString(), s, -1, FALSE);
        }
        for (const CString& s : aItems) {
            CString t = s;
            // Only the line end is trimmed; the leading spaces stay and keep the items indented
            // under the contents heading.
            t.TrimRight();
            pWorld->DisplayText(CString(), t, -1, FALSE);
        }
    }
}
