// CGameDoor: the door record, construction, opening and closing, status, writing back, the dump.
#include "CGameDoor.h"

#include <cstring>

#include "AreaObjectEffects.h"
#include "AreaPolygon.h"
#include "AreaRecordFields.h"
#include "CAIScript.h"
#include "CAITrigger.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CGameTrigger.h"
#include "CItem.h"
#include "CMessageDisplayFeedbackRef.h"
#include "CMessageDoorStatus.h"
#include "CMessageHandler.h"
#include "CMessagePlaySound.h"
#include "CMessageSetTrigger.h"
#include "CMessageUseItemCharge.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "SessionServices.h"
#include "TsLog.h"
#include "stream/ByteOrder.h"

namespace {

// The region trigger's flag that switches it off while its door is closed.
constexpr DWORD TRIGGER_FLAG_INACTIVE = 0x800;
// COLORREF keeps red in the low byte, so this is red 0xD7, green 0xD7 and blue 0xBE, a pale
// yellowish grey.
constexpr COLORREF RGB_LOCKED_FEEDBACK = 0xBED7D7;
constexpr INT DOOR_SOUND_CHANNEL = 2;

// Returns null while the global object does not exist, so each caller tests the result before it
// touches the object table.
COmnGame* DoorGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// Messages are created with new at the call and handed over here. The door keeps no pointer to
// them and does not delete them.
void Queue(CMessage* pMessage)
{
    SessionServices::SendGameMessage(pMessage);
}

// The field needs no terminating zero: strnlen stops at n, so a name that fills all 32 bytes is
// read whole and nothing past the field is touched.
CString FixedString(const BYTE* p, size_t n)
{
    return CString(
        reinterpret_cast<const char*>(p), static_cast<int>(strnlen(reinterpret_cast<const char*>(p), n)));
}

// Copies at most n bytes and adds neither a terminator nor padding, so the destination must
// already be zeroed. Marshal does that with its memset. A 40-character name in a 32-byte field
// keeps its first 32 characters.
void CopyFixedString(BYTE* p, size_t n, const CString& s)
{
    const size_t nLength = static_cast<size_t>(s.GetLength()) < n ? static_cast<size_t>(s.GetLength()) : n;
    memcpy(p, static_cast<const char*>(s), nLength);
}

// One outline of the record, simplified; empty when the count is 0.
std::vector<CPoint> ReadOutline(const BYTE* pVertices, DWORD dwStart, WORD nCount)
{
    std::vector<CPoint> out(nCount);
    // The argument is worked out before resize runs, so the simplifier writes into a buffer of the
    // full nCount points, and the vector is then cut to the number of points it returned.
    out.resize(nCount != 0 ? SimplifyAreaVertices(pVertices, dwStart, nCount, out.data()) : 0);
    return out;
}

} // namespace

// Each pair holds the record offsets of one list's start and count, in the order open outline,
// closed outline, open cells, closed cells. Marshal fills its lists in the same order, so the two
// must change together.
const SCarriedListField CGameDoor::LIST_FIELDS[4]
    = { { 0x2C, 0x30 }, { 0x34, 0x32 }, { 0x48, 0x4C }, { 0x50, 0x4E } };

namespace {

// The door record's fields by offset, for reading and writing alike.
template <class Record, class Io> void DoorFields(Record& r, const Io& io)
{
    // The offsets run without a gap from 0x00 up to 0xBC, which is 0x9C plus 32. A wrong offset or
    // size here breaks reading and writing in the same way, so a round trip through both would not
    // show it.
    io.Bytes(0x00, r.m_scriptName, 32);
    io.Bytes(0x20, r.m_resId, 8);
    io.Dword(0x28, r.m_dwFlags);
    io.Dword(0x2C, r.m_openSelectionPointStart);
    io.Word(0x30, r.m_openSelectionPointCount);
    // The closed outline stores its count before its start, the reverse of the open outline. The
    // closed cell list at 0x4E and 0x50 does the same.
    io.Word(0x32, r.m_closedSelectionPointCount);
    io.Dword(0x34, r.m_closedSelectionPointStart);
    io.Word(0x38, r.m_openLeft);
    io.Word(0x3A, r.m_openTop);
    io.Word(0x3C, r.m_openRight);
    io.Word(0x3E, r.m_openBottom);
    io.Word(0x40, r.m_closedLeft);
    io.Word(0x42, r.m_closedTop);
    io.Word(0x44, r.m_closedRight);
    io.Word(0x46, r.m_closedBottom);
    io.Dword(0x48, r.m_openSearchSquaresStart);
    io.Word(0x4C, r.m_openSearchSquaresCount);
    io.Word(0x4E, r.m_closedSearchSquaresCount);
    io.Dword(0x50, r.m_closedSearchSquaresStart);
    io.Word(0x54, r.m_stored54);
    io.Word(0x56, r.m_stored56);
    io.Bytes(0x58, r.m_openSound, 8);
    io.Bytes(0x60, r.m_closeSound, 8);
    io.Dword(0x68, r.m_cursor);
    io.Word(0x6C, r.m_trapDetectionDifficulty);
    io.Word(0x6E, r.m_trapRemovalDifficulty);
    io.Word(0x70, r.m_trapped);
    io.Word(0x72, r.m_trapDetected);
    io.Word(0x74, r.m_trapLaunchX);
    io.Word(0x76, r.m_trapLaunchY);
    io.Bytes(0x78, r.m_keyType, 8);
    io.Bytes(0x80, r.m_trapScript, 8);
    io.Dword(0x88, r.m_secretDetectionDifficulty);
    io.Dword(0x8C, r.m_lockDifficulty);
    io.Word(0x90, r.m_use1X);
    io.Word(0x92, r.m_use1Y);
    io.Word(0x94, r.m_use2X);
    io.Word(0x96, r.m_use2Y);
    io.Dword(0x98, r.m_lockedText);
    io.Bytes(0x9C, r.m_linkedTriggerName, 32);
}

} // namespace

void CAreaFileDoor::Read(const BYTE* p)
{
    DoorFields(*this, CAreaFieldReader { p });
}

void CAreaFileDoor::Write(BYTE* p) const
{
    // Bytes that no field covers are written as 0 instead of whatever the caller's buffer held.
    memset(p, 0, AREA_FILE_DOOR_SIZE);
    DoorFields(*this, CAreaFieldWriter { p });
}

CGameDoor::CGameDoor()
    : m_rOpenBounding(0, 0, 0, 0)
    , m_rClosedBounding(0, 0, 0, 0)
    , m_cursor(0)
    , m_dwFlags(0)
    , m_ptUse1(0, 0)
    , m_ptUse2(0, 0)
    , m_stored54(20)
    , m_stored56(0)
    , m_trapDetectionDifficulty(0)
    , m_trapRemovalDifficulty(0)
    , m_trapped(0)
    , m_trapDetected(0)
    , m_trapLaunchX(0)
    , m_trapLaunchY(0)
    , m_secretDetectionDifficulty(0)
    , m_lockDifficulty(0)
    , m_nTrapHighlightTime(0)
    , m_ptOpen(0, 0)
    , m_ptClosed(0, 0)
    , m_lockedText(static_cast<STRREF>(-1))
{
    // Code that gets an object by id compares this type before it casts the pointer, so it is set
    // as soon as the door exists.
    m_objectType = CGameObject::TYPE_DOOR;
}

// Builds a door from its record and registers it in the object table. With an area it also places
// the tiled part, the trap script, the blocked cells and the name entry; with a null area it stops
// after registration. Returns null when there is no game, no record or no room in the table. The
// record is not const: rejected point ranges are zeroed in the caller's copy.
CGameDoor* CGameDoor::CreateDoor(
    CGameArea* pArea, CAreaFileDoor* pRecord, const BYTE* pVertices, DWORD nVertices)
{
    // Without an area the game comes from the global object, so a door can be registered before it
    // has a place.
    COmnGame* pGame = pArea != nullptr ? pArea->GetGame() : DoorGame();
    if (pGame == nullptr || pRecord == nullptr) {
        return nullptr;
    }
    CAreaFileDoor& r = *pRecord;
    CGameDoor* pDoor = new CGameDoor();
    pDoor->m_scriptName = FixedString(r.m_scriptName, 32);
    // The area's name for the log lines, without a string of its own.
    const CResRef::Terminated sArea = (pArea != nullptr ? pArea->m_resRef : CResRef()).GetTerminated();

    // Point ranges that leave the vertex section are dropped (64-bit sums, one log line each).
    struct SRange {
        DWORD* pStart;
        WORD* pCount;
    } aRanges[] = { { &r.m_openSelectionPointStart, &r.m_openSelectionPointCount },
        { &r.m_closedSelectionPointStart, &r.m_closedSelectionPointCount },
        { &r.m_openSearchSquaresStart, &r.m_openSearchSquaresCount },
        { &r.m_closedSearchSquaresStart, &r.m_closedSearchSquaresCount } };
    // All four ranges are checked before any is read. The outline code below looks only at the
    // counts, so a zeroed count is what keeps it away from a bad start.
    for (SRange& range : aRanges) {
        // A null vertex block or an empty list gives 0 without calling the check, so neither of
        // them causes a log line.
        const WORD nKept = pVertices != nullptr && *range.pCount != 0
            ? CheckAreaVertexRange(sArea, pDoor->m_scriptName, *range.pStart, *range.pCount, nVertices)
            : 0;
        if (nKept == 0) {
            *range.pStart = 0;
            *range.pCount = 0;
        }
    }

    pDoor->m_resId = CResRef(r.m_resId);
    // The record's right and bottom are the last pixels inside the door, while CRect excludes
    // those edges. Adding 1 converts them: a stored right of 140 becomes 141, so x = 140 still
    // hits in PtInRect. Marshal takes the 1 off again.
    pDoor->m_rOpenBounding = CRect(r.m_openLeft, r.m_openTop, r.m_openRight + 1, r.m_openBottom + 1);
    pDoor->m_rClosedBounding
        = CRect(r.m_closedLeft, r.m_closedTop, r.m_closedRight + 1, r.m_closedBottom + 1);
    pDoor->m_cursor = r.m_cursor;
    pDoor->m_dwFlags = r.m_dwFlags;
    pDoor->m_ptUse1 = CPoint(r.m_use1X, r.m_use1Y);
    pDoor->m_ptUse2 = CPoint(r.m_use2X, r.m_use2Y);
    pDoor->m_lockedText = static_cast<STRREF>(r.m_lockedText);
    pDoor->m_trapScript = CResRef(r.m_trapScript);
    pDoor->m_linkedTriggerName = FixedString(r.m_linkedTriggerName, 32);
    // A stored 0 is replaced by 20, the constructor's default, so a door read with 0 is written
    // back by Marshal with 20.
    pDoor->m_stored54 = r.m_stored54 == 0 ? 20 : r.m_stored54;
    pDoor->m_stored56 = r.m_stored56;
    pDoor->m_openSound = CResRef(r.m_openSound);
    pDoor->m_closeSound = CResRef(r.m_closeSound);
    pDoor->m_trapDetectionDifficulty = r.m_trapDetectionDifficulty;
    pDoor->m_trapRemovalDifficulty = r.m_trapRemovalDifficulty;
    pDoor->m_trapped = r.m_trapped;
    pDoor->m_trapDetected = r.m_trapDetected;
    pDoor->m_trapLaunchX = r.m_trapLaunchX;
    pDoor->m_trapLaunchY = r.m_trapLaunchY;
    pDoor->m_keyType = CResRef(r.m_keyType);
    pDoor->m_secretDetectionDifficulty = r.m_secretDetectionDifficulty;
    pDoor->m_lockDifficulty = r.m_lockDifficulty;
    if (r.m_openSelectionPointCount > 0) {
        pDoor->m_openPolygon
            = ReadOutline(pVertices, r.m_openSelectionPointStart, r.m_openSelectionPointCount);
        // The anchor is the middle of the bounding box's bottom edge: left 100, right 140 and
        // bottom 300 give (120, 300). Without an outline the anchor stays at (0, 0).
        pDoor->m_ptOpen = CPoint((r.m_openLeft + r.m_openRight) / 2, r.m_openBottom);
    }
    if (r.m_closedSelectionPointCount > 0) {
        pDoor->m_closedPolygon
            = ReadOutline(pVertices, r.m_closedSelectionPointStart, r.m_closedSelectionPointCount);
        pDoor->m_ptClosed = CPoint((r.m_closedLeft + r.m_closedRight) / 2, r.m_closedBottom);
    }
    pDoor->m_openSearchSquares = CTiledObject::ReadCells(sArea, pDoor->m_scriptName, pVertices, nVertices,
        r.m_openSearchSquaresStart, r.m_openSearchSquaresCount);
    pDoor->m_closedSearchSquares = CTiledObject::ReadCells(sArea, pDoor->m_scriptName, pVertices, nVertices,
        r.m_closedSearchSquaresStart, r.m_closedSearchSquaresCount);

    // Registered before anything reaches the area, so that a refused door leaves nothing behind.
    if (pGame->m_cObjectArray.Add(&pDoor->m_id, pDoor, static_cast<INT>(INFINITE))
        != CGameObjectArray::SUCCESS) {
        delete pDoor;
        return nullptr;
    }
    pDoor->m_typeAI.SetName(pDoor->m_scriptName);
    if (pArea == nullptr) {
        // Registered only: the caller places the door itself.
        return pDoor;
    }
    // Tiled state, marked cells and anchor are all chosen from this one value, so they start out
    // agreeing with the open flag.
    const BOOL bOpen = pDoor->IsOpen();
    pDoor->m_tiledObject.AddToArea(
        pArea, pDoor->m_resId, bOpen ? CTiledObject::STATE_PRIMARY : CTiledObject::STATE_SECONDARY);
    if (!pDoor->m_trapScript.IsEmpty()) {
        const INT nEntry = CGameAIBase::ScriptEntry(0);
        // The slot owns its script, so whatever the base constructor left there is deleted before
        // the pointer is replaced.
        delete pDoor->m_scripts[nEntry];
        pDoor->m_scripts[nEntry] = new CAIScript(pDoor->m_trapScript);
    }
    // The same flag has to be passed when these cells are cleared later, which SwitchShape does by
    // reading it from m_dwFlags again.
    const BOOL bSeeThrough = (pDoor->m_dwFlags & FLAG_SEE_THROUGH) != 0;
    const std::vector<CPoint>& marked = bOpen ? pDoor->m_openSearchSquares : pDoor->m_closedSearchSquares;
    if (!marked.empty()) {
        // Only the current shape's cells are marked. The other list waits until SwitchShape swaps
        // them.
        pArea->m_search.MarkDoorCells(marked.data(), static_cast<WORD>(marked.size()), bSeeThrough);
    }
    pDoor->AddToArea(pArea, bOpen ? pDoor->m_ptOpen : pDoor->m_ptClosed, 0, CGameObject::LIST_FRONT);
    CVariable named;
    // Copies the name without a terminator and cuts it at the size of m_name, so a long name
    // cannot run past the field.
    memcpy(named.m_name, static_cast<const char*>(pDoor->m_scriptName),
        static_cast<size_t>(pDoor->m_scriptName.GetLength()) < sizeof(named.m_name)
            ? static_cast<size_t>(pDoor->m_scriptName.GetLength())
            : sizeof(named.m_name));
    // The entry maps the script name to the object id, not to a pointer. UpdateLinkedTrigger finds
    // its trigger through the same table and then gets the object by id.
    named.m_nValue = pDoor->m_id;
    pArea->m_namedObjects.AddKey(named);
    return pDoor;
}

CGameDoor::~CGameDoor()
{
    // An object deleted without leaving its area (the area's teardown, a test) takes its tiled part
    // off the area's list.
    m_tiledObject.RemoveFromArea(m_pArea);
}

// Squared distance with y stretched by 4/3, since 16/9 is its square. A gap of 30 down gives 900 *
// 16 / 9 = 1600, the same as 40 across. The 64-bit type keeps the squares from overflowing, and
// callers must compare with a squared range.
LONGLONG CGameDoor::UseDistance(const CPoint& a, const CPoint& b)
{
    const LONGLONG dx = static_cast<LONGLONG>(a.x) - b.x;
    const LONGLONG dy = static_cast<LONGLONG>(a.y) - b.y;
    return dx * dx + dy * dy * 16 / 9;
}

// Falls from 99 at the listener to 0 on an ellipse 1280 wide and 960 high in half-axes. With dx =
// 640 and dy = 0: 409600 / 256 = 1600, 1600 * 99 / 6400 = 24, so the priority is 75. Farther out
// the value would turn negative and is held at 0.
INT CGameDoor::SoundPriority(LONGLONG dx, LONGLONG dy)
{
    const LONGLONG p = 99 - (dx * dx / 256 + dy * dy / 144) * 99 / 6400;
    return p < 0 ? 0 : static_cast<INT>(p);
}

// When both points are equally far the second one wins, because the test is a strict less-than.
// The result refers to a member and is valid only as long as the door.
const CPoint& CGameDoor::GetNearestUsePoint(const CPoint& pt) const
{
    return UseDistance(pt, m_ptUse1) < UseDistance(pt, m_ptUse2) ? m_ptUse1 : m_ptUse2;
}

BOOL CGameDoor::CanSaveGame(STRREF* pStrError, BOOL /*bArg*/)
{
    // The reference is set to -1, the value this class also uses for no text, since a door never
    // holds up a save.
    if (pStrError != nullptr) {
        *pStrError = static_cast<STRREF>(-1);
    }
    return TRUE;
}

void CGameDoor::AIUpdate()
{
    const SHORT nTime = m_nTrapHighlightTime.load(std::memory_order_relaxed);
    // The countdown stops at 0. OutlineColour treats a value above 0 as a running highlight.
    if (nTime > 0) {
        m_nTrapHighlightTime.store(static_cast<SHORT>(nTime - 1), std::memory_order_relaxed);
    }
    // The scripts run on each update, whether or not a highlight is counting down.
    ProcessAI();
}

BOOL CGameDoor::CompressTime(DWORD deltaTime)
{
    const WORD nTime = static_cast<WORD>(m_nTrapHighlightTime.load(std::memory_order_relaxed));
    // Takes many ticks off at once and stops at 0: 10 left and 25 skipped gives 0, while 40 left
    // gives 15. Comparing first keeps the subtraction from wrapping below zero.
    m_nTrapHighlightTime.store(
        nTime < deltaTime ? SHORT(0) : static_cast<SHORT>(nTime - deltaTime), std::memory_order_relaxed);
    return TRUE;
}

// Both classes of caller, effects and the game's own code, go through the shared helper, which
// gets the counter by reference along with the door.
void CGameDoor::SetTrapHighlightTime(WORD ticks)
{
    AreaObjectEffects::SetTrapHighlightTime(*this, m_nTrapHighlightTime, static_cast<SHORT>(ticks));
}

void CGameDoor::AnnounceStatus()
{
    // The message carries the door itself and names it as both sender and target.
    Queue(new CMessageDoorStatus(*this, m_id, m_id));
}

// Answers whether the lock may be opened with a key. The party's items are searched first, then
// the user's own items and bags. On failure the locked feedback is queued, so a call that returns
// FALSE has a visible effect. A door without a key type always fails here.
BOOL CGameDoor::MayUnlock(const CAIObjectType& user)
{
    if (!m_keyType.IsEmpty() && PartyHasItem(m_keyType)) {
        return TRUE;
    }
    BOOL bCarries = FALSE;
    COmnGame* pGame = DoorGame();
    if (!m_keyType.IsEmpty() && pGame != nullptr) {
        const LONG idUser = user.GetInstance();
        CGameObject* pUser = nullptr;
        BYTE rc;
        do {
            // A share refused because the object is held elsewhere is asked for again. Any other
            // failure, such as an id no longer in the table, ends the loop and counts as not
            // carrying the key.
            rc = pGame->m_cObjectArray.GetShare(
                idUser, CGameObjectArray::THREAD_ASYNCH, &pUser, static_cast<INT>(INFINITE));
        } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
        if (rc == CGameObjectArray::SUCCESS) {
            // The user may be something other than a sprite, and the cast is valid only after this
            // test. Such a user never has the key.
            if (pUser->GetObjectType() == CGameObject::TYPE_SPRITE) {
                CGameSprite* pSprite = static_cast<CGameSprite*>(pUser);
                bCarries = pSprite->FindItem(m_keyType) != -1 || pSprite->FindItemInBags(m_keyType) != -1;
            }
            // Released only after a successful GetShare. Leaving out this call would keep the
            // object shared for good.
            pGame->m_cObjectArray.ReleaseShare(
                idUser, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
        }
    }
    if (!bCarries) {
        Queue(new CMessageDisplayFeedbackRef(
            static_cast<STRREF>(-1), STR_LOCKED, 0, RGB_LOCKED_FEEDBACK, -1, m_id, user.GetInstance()));
    }
    return bCarries;
}

// Uses up one charge of the key when the door's flag asks for it. The party's copy is tried first;
// only if that fails is the user's own inventory searched and a charge message queued.
void CGameDoor::UseKey(const CAIObjectType& user)
{
    if (m_keyType.IsEmpty() || (m_dwFlags & FLAG_KEY_USED_UP) == 0) {
        return;
    }
    if (UsePartyItemCharge(m_keyType, 0, 1)) {
        return;
    }
    COmnGame* pGame = DoorGame();
    if (pGame == nullptr) {
        return;
    }
    const LONG idUser = user.GetInstance();
    CGameObject* pUser = nullptr;
    // Stays -1 when the user cannot be fetched, is no sprite or does not hold the key, and then no
    // message goes out.
    INT nSlot = -1;
    if (pGame->m_cObjectArray.GetShare(
            idUser, CGameObjectArray::THREAD_ASYNCH, &pUser, static_cast<INT>(INFINITE))
        == CGameObjectArray::SUCCESS) {
        if (pUser->GetObjectType() == CGameObject::TYPE_SPRITE) {
            nSlot = static_cast<CGameSprite*>(pUser)->FindItem(m_keyType);
        }
        pGame->m_cObjectArray.ReleaseShare(
            idUser, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
    }
    // Only the slot number leaves the shared section, so the message is queued after the share has
    // been released.
    if (nSlot != -1) {
        Queue(new CMessageUseItemCharge(static_cast<SHORT>(nSlot), 1, 0, m_id, idUser));
    }
}

void CGameDoor::PlayDoorSound(BOOL bOpening)
{
    // While the previous sound still plays, nothing new starts and no sound message is queued
    // either.
    if (m_doorSound.IsSoundPlaying(FALSE)) {
        return;
    }
    const BOOL bSecret = (m_dwFlags & FLAG_SECRET) != 0;
    CResRef sound = bOpening ? m_openSound : m_closeSound;
    // A door without a sound of its own gets a default, chosen by direction and by whether it is a
    // secret door.
    if (sound.IsEmpty()) {
        sound = bOpening ? CResRef(bSecret ? "AMB_D04A" : "AMB_D03A")
                         : CResRef(bSecret ? "AMB_D04B" : "AMB_D03B");
    }
    m_doorSound.m_cResRef.SetResRef(sound, TRUE, FALSE);
    m_doorSound.SetChannel(DOOR_SOUND_CHANNEL, m_pArea);
    CPoint ptListener(0, 0);
    INT nListenerZ = 0;
    // Without the global object the listener counts as standing at (0, 0), and the priority is
    // worked out from there.
    if (g_pTessel != nullptr) {
        g_pTessel->cSoundMixer.GetListenerPosition(ptListener, nListenerZ);
    }
    m_doorSound.SetPriority(SoundPriority(
        static_cast<LONGLONG>(ptListener.x) - m_pos.x, static_cast<LONGLONG>(ptListener.y) - m_pos.y));
    m_doorSound.PlayAt(m_pos.x, m_pos.y, m_posZ, FALSE);
    // The message carries the resolved name, default included, so its receiver does not need to
    // repeat the choice above.
    Queue(new CMessagePlaySound(sound, FALSE, m_id, m_id));
}

// Moves the door to the given state without asking about locks, keys or occupants; callers decide
// that first. It changes the flag, position, tiled part, linked trigger and search cells, but
// plays no sound and announces nothing.
void CGameDoor::SwitchShape(BOOL bOpen)
{
    m_nShapeSwitches++;
    if (bOpen) {
        m_dwFlags |= FLAG_OPEN;
        m_pos = m_ptClosed;
    } else {
        m_dwFlags &= ~FLAG_OPEN;
        m_pos = m_ptOpen;
    }
    m_tiledObject.SetState(bOpen ? CTiledObject::STATE_PRIMARY : CTiledObject::STATE_SECONDARY);
    // The trigger is switched off while the door is closed, hence the inverted argument.
    UpdateLinkedTrigger(!bOpen);
    // A door outside an area has no search map. Its flag, position and tiled state have already
    // changed by this point.
    if (m_pArea == nullptr) {
        return;
    }
    if (SessionServices::InSession()) {
        // Every machine of a session tells the door's change, the controller's and the copies'.
        CString sLine;
        sLine.Format("TKMain: door %s %s", static_cast<const char*>(m_scriptName), bOpen ? "open" : "shut");
        LogLineEndedWhenOn(&g_logFile, sLine);
    }
    const BOOL bSeeThrough = (m_dwFlags & FLAG_SEE_THROUGH) != 0;
    const std::vector<CPoint>& cleared = bOpen ? m_closedSearchSquares : m_openSearchSquares;
    const std::vector<CPoint>& marked = bOpen ? m_openSearchSquares : m_closedSearchSquares;
    // The old shape is cleared before the new one is marked, so a cell that appears in both lists
    // ends up marked.
    if (!cleared.empty()) {
        m_pArea->m_search.ClearDoorCells(cleared.data(), static_cast<WORD>(cleared.size()), bSeeThrough);
    }
    if (!marked.empty()) {
        m_pArea->m_search.MarkDoorCells(marked.data(), static_cast<WORD>(marked.size()), bSeeThrough);
    }
}

// Toggles the door for a user. The steps run in order: lock, key charge, occupants, sound, shape,
// status, trap. A forced call skips the lock test and leaves the locked flag as it is.
void CGameDoor::SetOpenState(const CAIObjectType& user, BOOL bForce)
{
    if (!bForce && (m_dwFlags & FLAG_LOCKED) != 0 && !MayUnlock(user)) {
        return;
    }
    UseKey(user);
    // Read before SwitchShape changes the flag. Sound, shape and trap trigger all use this saved
    // value.
    const BOOL bOpening = !IsOpen();
    if (!bForce) {
        m_dwFlags &= ~FLAG_LOCKED;
    }
    // Only closing can be blocked, and only by something standing in the cells the closed door
    // would fill. The ignore flag turns the test off.
    if (!bOpening && (m_dwFlags & FLAG_IGNORE_OCCUPANTS) == 0 && m_pArea != nullptr
        && !m_pArea->m_search.AreDoorCellsFree(
            m_closedSearchSquares.data(), static_cast<WORD>(m_closedSearchSquares.size()))) {
        return;
    }
    PlayDoorSound(bOpening);
    SwitchShape(bOpening);
    // Only the machine that controls the door announces the new state.
    if (IsControlledHere()) {
        AnnounceStatus();
    }
    if (m_trapped != 0) {
        // The trap's own script reacts to this trigger, which tells it whether the door was opened
        // or closed and by whom.
        CAITrigger trigger(bOpening ? TRIGGER_OPENED_TRAPPED : TRIGGER_CLOSED_TRAPPED, user, 0);
        Queue(new CMessageSetTrigger(trigger, m_id, m_id));
        // A trap without the reset flag works once: it is disarmed after the trigger is queued,
        // and a second status carries the cleared value.
        if ((m_dwFlags & FLAG_RESET_TRAP) == 0) {
            m_trapped = 0;
            AnnounceStatus();
        }
    }
}

// Takes over a complete state from outside, with no lock test, sound, trap trigger or
// announcement. The shape is switched only if the open state differs, so repeating the same status
// does not mark the cells twice.
void CGameDoor::SetDoorStatus(BOOL bOpen, DWORD flags, WORD trapped, WORD trapDetected)
{
    if (IsOpen() && !bOpen) {
        SwitchShape(FALSE);
    } else if (!IsOpen() && bOpen) {
        SwitchShape(TRUE);
    }
    // Assigned after the switch on purpose: SwitchShape must clear the old cells with the
    // see-through flag they were marked with, and its own change to the open flag is then replaced
    // by the received flags.
    m_dwFlags = flags;
    m_trapDetected = trapDetected;
    m_trapped = trapped;
}

// Finds the linked trigger by name in the area's table and sets or clears its inactive flag. No
// link, no area, an unknown name or an object of another type all leave everything unchanged.
void CGameDoor::UpdateLinkedTrigger(BOOL bClosed)
{
    if (m_linkedTriggerName.IsEmpty() || m_pArea == nullptr) {
        return;
    }
    // The lookup key is cut to 32 characters, the width of the record's name field, and put in
    // upper case.
    CString sName = m_linkedTriggerName.Left(32);
    sName.MakeUpper();
    CVariable* pNamed = m_pArea->m_namedObjects.FindKey(sName);
    COmnGame* pGame = DoorGame();
    if (pNamed == nullptr || pGame == nullptr) {
        return;
    }
    const LONG id = pNamed->m_nValue;
    CGameObject* pObject = nullptr;
    BYTE rc;
    do {
        // The trigger is about to be written to, so exclusive access is requested. The loop waits
        // while others share it, and any other failure gives up.
        rc = pGame->m_cObjectArray.GetDeny(
            id, CGameObjectArray::THREAD_ASYNCH, &pObject, static_cast<INT>(INFINITE));
    } while (rc == CGameObjectArray::SHARED);
    if (rc != CGameObjectArray::SUCCESS) {
        return;
    }
    if (pObject->GetObjectType() == CGameObject::TYPE_TRIGGER) {
        CGameTrigger* pTrigger = static_cast<CGameTrigger*>(pObject);
        if (bClosed) {
            pTrigger->m_dwFlags |= TRIGGER_FLAG_INACTIVE;
        } else {
            pTrigger->m_dwFlags &= ~TRIGGER_FLAG_INACTIVE;
        }
    }
    pGame->m_cObjectArray.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
}

void CGameDoor::RemoveFromArea()
{
    // The tiled part goes first, while the door and its members still exist; the base call ends
    // the object.
    m_tiledObject.RemoveFromArea(GetArea());
    // Leaves the area, the object table and memory.
    CGameAIBase::RemoveFromArea();
}

// The reverse of CreateDoor. Scalars go into the record and the four point lists into lists. The
// list starts stay 0 here, because positions in a vertex section are not known at this point.
void CGameDoor::Marshal(CAreaFileDoor* pRecord, std::vector<std::vector<CPoint16>>& lists) const
{
    memset(pRecord, 0, sizeof(*pRecord));
    CAreaFileDoor& r = *pRecord;
    auto outline = [](const std::vector<CPoint>& polygon) {
        std::vector<CPoint16> a;
        for (const CPoint& pt : polygon) {
            a.push_back({ static_cast<WORD>(pt.x), static_cast<WORD>(pt.y) });
        }
        return a;
    };
    lists = { outline(m_openPolygon), outline(m_closedPolygon), CTiledObject::ToPoints(m_openSearchSquares),
        CTiledObject::ToPoints(m_closedSearchSquares) };
    // The counts come from the lists just built, so they always match what the caller receives.
    r.m_openSelectionPointCount = static_cast<WORD>(lists[0].size());
    r.m_closedSelectionPointCount = static_cast<WORD>(lists[1].size());
    r.m_openSearchSquaresCount = static_cast<WORD>(lists[2].size());
    r.m_closedSearchSquaresCount = static_cast<WORD>(lists[3].size());
    r.m_openLeft = static_cast<WORD>(m_rOpenBounding.left);
    r.m_openTop = static_cast<WORD>(m_rOpenBounding.top);
    // Back to the inclusive edge of the record: a CRect right of 141 is stored as 140.
    r.m_openRight = static_cast<WORD>(m_rOpenBounding.right - 1);
    r.m_openBottom = static_cast<WORD>(m_rOpenBounding.bottom - 1);
    r.m_closedLeft = static_cast<WORD>(m_rClosedBounding.left);
    r.m_closedTop = static_cast<WORD>(m_rClosedBounding.top);
    r.m_closedRight = static_cast<WORD>(m_rClosedBounding.right - 1);
    r.m_closedBottom = static_cast<WORD>(m_rClosedBounding.bottom - 1);
    CopyFixedString(r.m_scriptName, 32, m_scriptName);
    m_resId.CopyToBytes(r.m_resId);
    r.m_dwFlags = m_dwFlags;
    r.m_stored54 = m_stored54;
    r.m_stored56 = m_stored56;
    m_openSound.CopyToBytes(r.m_openSound);
    m_closeSound.CopyToBytes(r.m_closeSound);
    r.m_cursor = m_cursor;
    r.m_trapDetectionDifficulty = m_trapDetectionDifficulty;
    r.m_trapRemovalDifficulty = m_trapRemovalDifficulty;
    r.m_trapped = m_trapped;
    r.m_trapDetected = m_trapDetected;
    r.m_trapLaunchX = m_trapLaunchX;
    r.m_trapLaunchY = m_trapLaunchY;
    m_keyType.CopyToBytes(r.m_keyType);
    m_trapScript.CopyToBytes(r.m_trapScript);
    r.m_secretDetectionDifficulty = m_secretDetectionDifficulty;
    r.m_lockDifficulty = m_lockDifficulty;
    r.m_use1X = static_cast<WORD>(m_ptUse1.x);
    r.m_use1Y = static_cast<WORD>(m_ptUse1.y);
    r.m_use2X = static_cast<WORD>(m_ptUse2.x);
    r.m_use2Y = static_cast<WORD>(m_ptUse2.y);
    r.m_lockedText = static_cast<DWORD>(m_lockedText);
    CopyFixedString(r.m_linkedTriggerName, 32, m_linkedTriggerName);
}

// Builds fourteen lines once, then sends them to the log, the screen or both. The log depends on
// the global logging switch and the screen on bShow, independently of each other.
void CGameDoor::DebugDump(const CString& sHeading, BOOL bShow)
{
    auto yesNo = [](BOOL b) { return b ? "TRUE" : "FALSE"; };
    const CResRef area = m_pArea != nullptr ? m_pArea->m_resRef : CResRef();
    const char* szArea = reinterpret_cast<const char*>(area.GetBuffer());
    const BOOL bLocked = (m_dwFlags & FLAG_LOCKED) != 0;
    const BOOL bReset = (m_dwFlags & FLAG_RESET_TRAP) != 0;
    const char* szKey = reinterpret_cast<const char*>(m_keyType.GetBuffer());
    const char* szScript = reinterpret_cast<const char*>(m_trapScript.GetBuffer());
    CString aLines[14];
    aLines[0] = "DEBUG DUMP: CGameDoor";
    aLines[1] = sHeading;
    // A resource name of eight characters has no room for a terminator, so the precision of 8
    // stops the read at the end of the name.
    aLines[2].Format("Current Area: %.*s", 8, szArea);
    aLines[3].Format("Current Position: x=%d y=%d", static_cast<int>(m_pos.x), static_cast<int>(m_pos.y));
    aLines[4].Format("Locked: %s\n", yesNo(bLocked));
    aLines[5].Format("Lock Difficulty: %d%%\n", static_cast<int>(m_lockDifficulty));
    aLines[6].Format("Key Type: %.*s", 8, szKey);
    aLines[7].Format("Trapped: %s", yesNo(m_trapped != 0));
    aLines[8].Format("Trap Detected: %s", yesNo(m_trapDetected != 0));
    aLines[9].Format("Reset Trap: %s", yesNo(bReset));
    aLines[10].Format("Trap Detection Difficulty: %d%%", static_cast<int>(m_trapDetectionDifficulty));
    aLines[11].Format("Trap Removal Difficulty: %d%%", static_cast<int>(m_trapRemovalDifficulty));
    aLines[12].Format("Trap Script: %.*s", 8, szScript);
    aLines[13].Format(
        "Trap Launching Point: x=%d y=%d", static_cast<int>(m_trapLaunchX), static_cast<int>(m_trapLaunchY));
    if (g_bLoggingOn) {
        // The log's lines: the title between blank lines, the area after one, each line ended.
        g_logLine = "\n" + aLines[0] + "\n";
        LogWrite(&g_logFile, &g_logLine);
        g_logLine = aLines[1];
        LogWrite(&g_logFile, &g_logLine);
        g_logLine = "\n" + aLines[2] + "\n";
        LogWrite(&g_logFile, &g_logLine);
        for (INT i = 3; i < 14; i++) {
            g_logLine = aLines[i];
            if (i != 4 && i != 5) {
                g_logLine += "\n";
            }
            LogWrite(&g_logFile, &g_logLine);
        }
        g_logLine = "\n";
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    if (bShow && pWorld != nullptr) {
        for (const CString& sLine : aLines) {
            pWorld->DisplayText(CString(), sLine, -1, FALSE);
        }
    }
}
