// CGameTrigger: the region's record, construction, writing back, the per-tick creature check,
// the update, time compression and the debug dump.
#include "CGameTrigger.h"

#include <cstring>
#include <utility>
#include <vector>

#include "AreaObjectEffects.h"
#include "AreaPolygon.h"
#include "CAIScript.h"
#include "CAITrigger.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageSetTrigger.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "SessionServices.h"
#include "TsAssert.h"
#include "TsLog.h"

// Runs an area region that can be a proximity trap, an info point or a travel exit. CreateTrigger
// constructs it from a record, and the constructor registers it in the object table, places it in
// the area and publishes its name. On its share of the frames IsProcessed lets an armed proximity
// region look for creatures that have just entered, and CheckCreatures answers an entry with
// trigger messages. Marshal writes the current state back to a new record, and RemoveFromArea ends
// the object's life.
const LONG CGameTrigger::TRAVEL_RANGE_SQUARED_NEAR = (4 * 16) * (4 * 16);
// Twelve times 16 gives 192, so this limit is 36864; the near one is 64 squared, 4096. A distance
// has to be squared before it is compared with either.
const LONG CGameTrigger::TRAVEL_RANGE_SQUARED_FAR = ((2 + 10) * 16) * ((2 + 10) * 16);

namespace {

COmnGame* TriggerGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// The answers under which GetDeny is worth repeating.
BOOL Busy(BYTE rc)
{
    return rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED;
}

} // namespace

CGameTrigger* CGameTrigger::CreateTrigger(
    CGameArea* pArea, const CAreaFileTrigger& record, const BYTE* pVertices, DWORD nVertices)
{
    if (pArea == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "pArea != NULL", nullptr);
        return nullptr;
    }
    CGameTrigger* pTrigger = new CGameTrigger(pArea, record, pVertices, nVertices);
    // A constructor cannot return a failure, so it leaves m_bRegistered false when the object
    // table refuses the region, and the half-built object is deleted here before it has entered
    // the area.
    if (!pTrigger->m_bRegistered) {
        delete pTrigger;
        return nullptr;
    }
    return pTrigger;
}

// The bounding box gets 1 added to its right and bottom because PtInRect leaves those edges out: a
// record with right 100 is held as 101, so x = 100 still counts as inside. Marshal takes the 1 off
// again. Cursor 30 is replaced by 42, and a later save writes 42.
CGameTrigger::CGameTrigger(
    CGameArea* pArea, const CAreaFileTrigger& record, const BYTE* pVertices, DWORD nVertices)
    : m_triggerType(record.m_triggerType)
    , m_rBounding(record.m_boundingLeft, record.m_boundingTop, LONG(record.m_boundingRight) + 1,
          LONG(record.m_boundingBottom) + 1)
    , m_cursor(record.m_cursor == 30 ? 42 : record.m_cursor)
    , m_destArea(record.m_destArea)
    , m_destEntryPoint {}
    , m_dwFlags(record.m_dwFlags)
    , m_infoText(record.m_infoText)
    , m_pPolygon(nullptr)
    , m_nPolygon(0)
    , m_nRadius(0)
    , m_trapScript(record.m_trapScript)
    , m_scriptName {}
    , m_trapDetectionDifficulty(record.m_trapDetectionDifficulty)
    , m_trapRemovalDifficulty(record.m_trapRemovalDifficulty)
    , m_trapped(record.m_trapped)
    , m_trapDetected(record.m_trapDetected)
    , m_ptTrapLaunch(record.m_trapLaunchX, record.m_trapLaunchY)
    , m_keyType(record.m_keyType)
    , m_nTrapHighlightTime(0)
    , m_floatingTextId(CGameObjectArray::INVALID_INDEX)
    , m_ptUse(0, 0)
    , m_bRegistered(FALSE)
{
    m_objectType = TYPE_TRIGGER;
    std::memcpy(m_destEntryPoint, record.m_destEntryPoint, sizeof(m_destEntryPoint));
    std::memcpy(m_scriptName, record.m_scriptName, sizeof(m_scriptName));

    // The region's script, level 0. Every machine loads the area itself, so the script is put in
    // place without an announcement.
    const INT nEntry = ScriptEntry(0);
    // The slot owns its script, so the one already there is deleted before the new one takes its
    // place.
    delete m_scripts[nEntry];
    m_scripts[nEntry] = new CAIScript(m_trapScript);

    // The outline: a vertex list that leaves the section is dropped (one log line).
    CString sName = GetScriptName();
    // A null vertex list is passed as zero vertices, so the range check never admits an index into
    // it. With a result of 0 the region has no outline and its bounding box alone decides what is
    // inside.
    const WORD nCount
        = CheckAreaVertexRange(pArea->m_resRef.GetTerminated().c_str(), static_cast<const char*>(sName),
            record.m_pickPointStart, record.m_pickPointCount, pVertices != nullptr ? nVertices : 0);
    if (nCount != 0) {
        m_pPolygon = new CPoint[nCount];
        // The array has room for all nCount vertices, while m_nPolygon holds the number that
        // simplifying returns; later code must go by m_nPolygon.
        m_nPolygon = SimplifyAreaVertices(pVertices, record.m_pickPointStart, nCount, m_pPolygon);
    }

    // Registration comes before the area is touched, since m_id is needed for the name entry below
    // and a refused region must leave nothing behind.
    COmnGame* pGame = TriggerGame();
    if (pGame == nullptr
        || pGame->m_cObjectArray.Add(&m_id, this, static_cast<INT>(INFINITE)) != CGameObjectArray::SUCCESS) {
        m_id = CGameObjectArray::INVALID_INDEX;
        return;
    }
    m_bRegistered = TRUE;

    // Uses the record's own edges and not the widened box: left 100 and right 201 give x = 150.
    const CPoint centre((LONG(record.m_boundingLeft) + record.m_boundingRight) / 2,
        (LONG(record.m_boundingTop) + record.m_boundingBottom) / 2);
    const CPoint use(record.m_useX, record.m_useY);
    // Proximity regions go to the front list, the others to the back. A use point becomes the
    // position of a travel region, but an info region stays at its centre and keeps the point in
    // m_ptUse, so that its floating text and its walking target can differ.
    if (m_triggerType == PROXIMITY) {
        AddToArea(pArea, centre, 0, LIST_FRONT);
    } else if ((m_dwFlags & FLAG_USE_POINT) == 0) {
        AddToArea(pArea, centre, 0, LIST_BACK);
    } else if (m_triggerType == INFO) {
        AddToArea(pArea, centre, 0, LIST_BACK);
        m_ptUse = use;
    } else {
        AddToArea(pArea, use, 0, LIST_BACK);
    }

    // The larger of the half width and the half height scaled by 4/3; a box whose right or
    // bottom lies before its left or top gives no reach that way.
    const LONG nHalfWidth = record.m_boundingRight >= record.m_boundingLeft
        ? (LONG(record.m_boundingRight) - record.m_boundingLeft) / 2
        : 0;
    const LONG nHalfHeight = record.m_boundingBottom >= record.m_boundingTop
        ? (LONG(record.m_boundingBottom) - record.m_boundingTop) * 2 / 3
        : 0;
    // For a box 300 wide and 240 high the half width is 150 and the scaled half height 160, so the
    // radius is 160. CheckCreatures gathers candidates with it before the exact outline test.
    m_nRadius = static_cast<WORD>(nHalfWidth > nHalfHeight ? nHalfWidth : nHalfHeight);

    m_typeAI.m_name = std::move(sName); // the name made above, handed over rather than copied
    CVariable named;
    std::memcpy(named.m_name, m_scriptName, sizeof(m_scriptName));
    named.m_nValue = m_id;
    pArea->m_namedObjects.AddKey(named);
    m_floatingTextId = CGameObjectArray::INVALID_INDEX;
}

CGameTrigger::~CGameTrigger()
{
    delete[] m_pPolygon;
}

// The field may be filled to its last byte without a terminator, so the length is bounded by its
// size.
CString CGameTrigger::GetScriptName() const
{
    return CString(m_scriptName, static_cast<int>(strnlen(m_scriptName, sizeof(m_scriptName))));
}

// Hands the caller a newly allocated record, which the caller then owns. The points written are
// those of the simplified outline, and the count matches them.
void CGameTrigger::Marshal(CAreaFileTrigger** pTriggerObject)
{
    if (pTriggerObject == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "pTriggerObject != NULL", nullptr);
        return;
    }
    CAreaFileTrigger* p = new CAreaFileTrigger();
    for (WORD i = 0; i < m_nPolygon; i++) {
        p->m_points.push_back({ static_cast<WORD>(m_pPolygon[i].x), static_cast<WORD>(m_pPolygon[i].y) });
    }
    p->m_pickPointCount = m_nPolygon;
    p->m_boundingLeft = static_cast<WORD>(m_rBounding.left);
    p->m_boundingTop = static_cast<WORD>(m_rBounding.top);
    p->m_boundingRight = static_cast<WORD>(m_rBounding.right - 1);
    p->m_boundingBottom = static_cast<WORD>(m_rBounding.bottom - 1);
    // Reverses the placement made in the constructor: an info region with a use point saves
    // m_ptUse, and the others save their position.
    const CPoint use = m_triggerType == INFO && (m_dwFlags & FLAG_USE_POINT) != 0 ? m_ptUse : m_pos;
    p->m_useX = static_cast<WORD>(use.x);
    p->m_useY = static_cast<WORD>(use.y);
    p->m_triggerType = m_triggerType;
    p->m_cursor = m_cursor;
    m_destArea.CopyToBytes(p->m_destArea);
    std::memcpy(p->m_destEntryPoint, m_destEntryPoint, sizeof(m_destEntryPoint));
    p->m_dwFlags = m_dwFlags;
    p->m_infoText = m_infoText;
    m_trapScript.CopyToBytes(p->m_trapScript);
    std::memcpy(p->m_scriptName, m_scriptName, sizeof(m_scriptName));
    p->m_trapDetectionDifficulty = m_trapDetectionDifficulty;
    p->m_trapRemovalDifficulty = m_trapRemovalDifficulty;
    p->m_trapped = m_trapped;
    p->m_trapDetected = m_trapDetected;
    p->m_trapLaunchX = static_cast<WORD>(m_ptTrapLaunch.x);
    p->m_trapLaunchY = static_cast<WORD>(m_ptTrapLaunch.y);
    m_keyType.CopyToBytes(p->m_keyType);
    *pTriggerObject = p;
}

// Besides answering whether AIUpdate is wanted, this call does the creature check itself, so
// calling it has side effects.
BOOL CGameTrigger::IsProcessed(BOOL bActive, DWORD nFrameCount)
{
    // Spreads the regions over the frames by id. With a mask of 3, region 6 gets its turn when the
    // low two bits of the frame count are 2, as in frames 2, 6 and 10.
    if (!bActive || (nFrameCount & m_nUpdateMask) != (static_cast<DWORD>(m_id) & m_nUpdateMask)) {
        return FALSE;
    }
    if (IsSwitchedOff()) {
        return FALSE;
    }
    if (m_triggerType == PROXIMITY) {
        // In a session only the machine whose player id equals m_remotePlayerId checks for
        // creatures, so one entry is not reported by several machines. The others fall through to
        // the script test.
        const BOOL bChecker = !SessionServices::InSession()
            || static_cast<LONG>(g_pTessel->cNetwork.GetLocalPlayerID()) == m_remotePlayerId;
        if (bChecker) {
            COmnGame* pGame = TriggerGame();
            // A tutorial region does nothing while the tutorial state is 0, even when it has a
            // script.
            if ((m_dwFlags & FLAG_TUTORIAL) != 0
                && (pGame == nullptr || pGame->m_cOptions.m_nTutorialState == 0)) {
                return FALSE;
            }
            if (m_trapped != 0) {
                CheckCreatures();
                return TRUE;
            }
        }
    }
    return !m_trapScript.IsEmpty();
}

// Fires once per entry and not once per pass. The last checked position is kept in the creature:
// one that walks in has an outside point stored and sets the region off, then its inside point is
// stored, and it is passed over until a check finds it outside again.
void CGameTrigger::CheckCreatures()
{
    COmnGame* pGame = TriggerGame();
    if (pGame == nullptr || m_pArea == nullptr) {
        return;
    }
    CGameObjectArray& objects = pGame->m_cObjectArray;
    CPtrList ids;
    // The circle is only a coarse filter around the position; IsPointInside settles each candidate
    // below.
    m_pArea->GetAllInRangeFromObject(m_posVertList, m_pos, CAIObjectType::ANYONE,
        static_cast<SHORT>(m_nRadius), m_visibleTerrainTable, ids, FALSE, TRUE);
    for (POSITION pos = ids.GetHeadPosition(); pos != nullptr;) {
        const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(ids.GetNext(pos)));
        CGameObject* pObject = nullptr;
        if (objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, static_cast<INT>(INFINITE))
            != CGameObjectArray::SUCCESS) {
            continue;
        }
        // Each way out of the loop body after a successful GetShare has to call this exactly once,
        // or the creature stays shared.
        auto release = [&]() {
            objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
        };
        if (pObject->GetObjectType() != TYPE_SPRITE) {
            release();
            continue;
        }
        CGameSprite* pSprite = static_cast<CGameSprite*>(pObject);
        // Without FLAG_ANY_CREATURE only party characters, found by their portrait number, and
        // familiars count.
        if ((m_dwFlags & FLAG_ANY_CREATURE) == 0 && pGame->GetCharacterPortraitNum(id) == -1) {
            BOOL bFamiliar = FALSE;
            for (POSITION f = pGame->m_lstFamiliars.GetHeadPosition(); f != nullptr && !bFamiliar;) {
                bFamiliar
                    = static_cast<LONG>(reinterpret_cast<intptr_t>(pGame->m_lstFamiliars.GetNext(f))) == id;
            }
            if (!bFamiliar) {
                release();
                continue;
            }
        }
        const BOOL bInside = IsPointInside(pSprite->m_pos);
        const BOOL bWasInside = IsPointInside(pSprite->m_posLastTriggerCheck);
        if (!bInside && bWasInside) {
            // The creature left the region it last set off: it may set it off again.
            pSprite->m_posLastTriggerCheck = pSprite->m_pos;
        }
        if (!bInside || bWasInside) {
            release();
            continue;
        }
        // The skip comes before the position is stored, so the entry is not used up and a later
        // pass can still see it. OnLeftClick gives the group an action with this same number 28
        // for a found trap.
        if (SessionServices::InSession() && pSprite->m_nMessageActionId == 28) {
            release();
            continue;
        }
        // Stored before the messages go out, which makes the next pass treat the creature as
        // already inside.
        pSprite->m_posLastTriggerCheck = pSprite->m_pos;
        const CAIObjectType cause = pSprite->GetAIType();
        CGameObject* pDenied = nullptr;
        BYTE rc;
        do {
            rc = objects.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, &pDenied, static_cast<INT>(INFINITE));
        } while (Busy(rc));
        if (rc == CGameObjectArray::SUCCESS) {
            SessionServices::SendGameMessage(new CMessageSetTrigger(CAITrigger(76, cause, 0), m_id, m_id));
            objects.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
        }
        // Without FLAG_RESET_TRAP the trap is spent. IsProcessed reads m_trapped on its next turn
        // and then no longer comes here.
        if ((m_dwFlags & FLAG_RESET_TRAP) == 0) {
            m_trapped = 0;
        }
        // Everything within visual range of the region, not only its target, gets trigger 135 with
        // the same creature as the cause.
        if (m_pArea != nullptr) {
            CPtrList onlookers;
            m_pArea->GetAllInRange(m_pos, CAIObjectType::ANYONE, GetVisualRangeLong(), GetTerrainTable(),
                onlookers, FALSE, TRUE);
            for (POSITION o = onlookers.GetHeadPosition(); o != nullptr;) {
                const LONG target = static_cast<LONG>(reinterpret_cast<intptr_t>(onlookers.GetNext(o)));
                SessionServices::SendGameMessage(
                    new CMessageSetTrigger(CAITrigger(135, cause, 0), m_id, target));
            }
        }
        release();
    }
}

// The highlight loses one tick per call and stops at 0, after which OutlineColour no longer shows
// it.
void CGameTrigger::AIUpdate()
{
    const SHORT n = m_nTrapHighlightTime.load(std::memory_order_relaxed);
    if (n > 0) {
        m_nTrapHighlightTime.store(static_cast<SHORT>(n - 1), std::memory_order_relaxed);
    }
    ProcessAI();
}

BOOL CGameTrigger::CompressTime(DWORD deltaTime)
{
    if (m_triggerType == PROXIMITY) {
        const SHORT n = m_nTrapHighlightTime.load(std::memory_order_relaxed);
        // The comparison is made in a wide unsigned type, so a very large deltaTime cannot turn
        // negative, and the subtraction runs only when enough ticks are left. With 100 ticks, a
        // jump of 30 leaves 70 and a jump of 500 leaves 0.
        const LONG nLeft
            = static_cast<ULONGLONG>(n < 0 ? 0 : n) < deltaTime ? 0 : LONG(n) - static_cast<LONG>(deltaTime);
        m_nTrapHighlightTime.store(static_cast<SHORT>(nLeft), std::memory_order_relaxed);
    }
    // The text of an earlier click is not carried across the jump in time; ShowInfoText starts
    // again without a remembered id.
    m_floatingTextId = CGameObjectArray::INVALID_INDEX;
    return TRUE;
}

// The order is area, object table, memory. The object is deleted only after the table has given up
// its id, since a lookup could otherwise return a freed region. After success the caller must not
// touch the object.
void CGameTrigger::RemoveFromArea()
{
    CGameObject::RemoveFromArea();
    COmnGame* pGame = TriggerGame();
    if (pGame == nullptr || m_id == CGameObjectArray::INVALID_INDEX) {
        return;
    }
    if (pGame->m_cObjectArray.Delete(
            m_id, CGameObjectArray::THREAD_ASYNCH, nullptr, static_cast<INT>(INFINITE))
        != CGameObjectArray::SUCCESS) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        return;
    }
    delete this;
}

// A region never prevents saving. The caller must pass a valid pStrError, as it is written without
// a test.
BOOL CGameTrigger::CanSaveGame(STRREF* pStrError, BOOL /*bArg*/)
{
    *pStrError = -1;
    return TRUE;
}

void CGameTrigger::SetTrapHighlightTime(SHORT nTicks)
{
    AreaObjectEffects::SetTrapHighlightTime(*this, m_nTrapHighlightTime, nTicks);
}

// The lines are collected first and then sent to the log, the world screen or both, so the two
// outputs cannot differ in content. A type other than the three known ones yields just the closing
// blank line.
void CGameTrigger::DebugDump(const CString& sHeading, BOOL bShow)
{
    auto yes = [](WORD w) { return w != 0 ? "TRUE" : "FALSE"; };
    const char* szArea
        = m_pArea != nullptr ? reinterpret_cast<const char*>(m_pArea->m_resRef.GetBuffer()) : "";
    const int nArea = m_pArea != nullptr ? 8 : 0;
    std::vector<CString> aLines;
    CString s;
    auto add = [&](const CString& line) { aLines.push_back(line); };
    const char* szTitle = m_triggerType == PROXIMITY ? "\nDEBUG DUMP: CGameTrigger - Proximity\n"
        : m_triggerType == INFO                      ? "\nDEBUG DUMP: CGameTrigger - Info\n"
        : m_triggerType == TRAVEL                    ? "\nDEBUG DUMP: CGameTrigger - Travel\n"
                                                     : nullptr;
    if (szTitle != nullptr) {
        add(szTitle);
        add(sHeading);
        s.Format("\nCurrent Area: %.*s\n", nArea, szArea);
        add(s);
        s.Format("Current Position: x=%d y=%d\n", static_cast<int>(m_pos.x), static_cast<int>(m_pos.y));
        add(s);
    }
    if (m_triggerType == PROXIMITY) {
        // Resource names fill up to 8 bytes and need not be terminated, so the precision stops the
        // output at 8.
        s.Format("Key Type: %.*s\n", 8, reinterpret_cast<const char*>(m_keyType.GetBuffer()));
        add(s);
        s.Format("Trapped: %s\n", yes(m_trapped));
        add(s);
        s.Format("Trap Detected: %s\n", yes(m_trapDetected));
        add(s);
        s.Format("Reset Trap: %s\n", yes((m_dwFlags & FLAG_RESET_TRAP) != 0 ? 1 : 0));
        add(s);
        s.Format("Trap Detection Difficulty: %d%%\n", static_cast<int>(m_trapDetectionDifficulty));
        add(s);
        s.Format("Trap Removal Difficulty: %d%%\n", static_cast<int>(m_trapRemovalDifficulty));
        add(s);
        s.Format("Trap Script: %.*s\n", 8, reinterpret_cast<const char*>(m_trapScript.GetBuffer()));
        add(s);
        s.Format("Trap Launching Point: x=%d y=%d\n", static_cast<int>(m_ptTrapLaunch.x),
            static_cast<int>(m_ptTrapLaunch.y));
        add(s);
    } else if (m_triggerType == INFO) {
        s.Format("STRREF: %d\n", static_cast<int>(m_infoText));
        add(s);
        STR_RES str;
        if (g_pTavrelTessel != nullptr && g_pTavrelTessel->GetTlkTable() != nullptr) {
            g_pTavrelTessel->GetTlkTable()->Fetch(m_infoText, str);
        }
        s.Format("Description: %s\n", static_cast<const char*>(str.szText));
        add(s);
    } else if (m_triggerType == TRAVEL) {
        s.Format("Target Area: %.*s\n", 8, reinterpret_cast<const char*>(m_destArea.GetBuffer()));
        add(s);
        s.Format("Entry Point Name: %.*s\n", 32, m_destEntryPoint);
        add(s);
        s.Format("Party Required: %s\n", yes((m_dwFlags & FLAG_PARTY_REQUIRED) != 0 ? 1 : 0));
        add(s);
    }
    add("\n");
    if (g_bLoggingOn) {
        for (const CString& sLine : aLines) {
            g_logLine = sLine;
            LogWrite(&g_logFile, &g_logLine);
        }
        LogFlush(&g_logFile);
    }
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    if (bShow && pWorld != nullptr) {
        // The last entry is the lone line break that separates dumps in the log, so the screen
        // leaves it out. Writing the test as i + 1 avoids subtracting from an unsigned size.
        for (size_t i = 0; i + 1 < aLines.size(); i++) {
            CString sText = aLines[i];
            sText.Remove('\n');
            pWorld->DisplayText(CString(), sText, -1, FALSE);
        }
    }
}
