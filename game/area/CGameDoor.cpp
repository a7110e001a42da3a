// CGameDoor: the door record, construction, opening and closing, status, writing back, the dump.
#include "CGameDoor.h"

#include <cstring>

#include "AreaPolygon.h"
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
#include "CMessageSetTrapHighlightTime.h"
#include "CMessageSetTrigger.h"
#include "CMessageUseItemCharge.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "SessionServices.h"
#include "TsLog.h"
#include "afx/CSingleLock.h"
#include "stream/ByteOrder.h"

namespace {

// The region trigger's flag that switches it off while its door is closed.
constexpr DWORD TRIGGER_FLAG_INACTIVE = 0x800;
constexpr COLORREF RGB_LOCKED_FEEDBACK = 0xBED7D7;
constexpr INT DOOR_SOUND_CHANNEL = 2;

COmnGame* DoorGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

void Queue(CMessage* pMessage)
{
    SessionServices::SendGameMessage(pMessage);
}

CString FixedString(const BYTE* p, size_t n)
{
    return CString(
        reinterpret_cast<const char*>(p), static_cast<int>(strnlen(reinterpret_cast<const char*>(p), n)));
}

void CopyFixedString(BYTE* p, size_t n, const CString& s)
{
    const size_t nLength = static_cast<size_t>(s.GetLength()) < n ? static_cast<size_t>(s.GetLength()) : n;
    memcpy(p, static_cast<const char*>(s), nLength);
}

// One outline of the record, simplified; empty when the count is 0.
std::vector<CPoint> ReadOutline(const BYTE* pVertices, DWORD dwStart, WORD nCount)
{
    std::vector<CPoint16> in(nCount);
    for (WORD i = 0; i < nCount; i++) {
        const BYTE* p = pVertices + (static_cast<size_t>(dwStart) + i) * AREA_FILE_VERTEX_SIZE;
        in[i] = { ReadUint16LE(p), ReadUint16LE(p + 2) };
    }
    std::vector<CPoint> out(nCount);
    out.resize(nCount != 0 ? SimplifyAreaPolygon(in.data(), nCount, out.data()) : 0);
    return out;
}

} // namespace

const SCarriedListField CGameDoor::LIST_FIELDS[4]
    = { { 0x2C, 0x30 }, { 0x34, 0x32 }, { 0x48, 0x4C }, { 0x50, 0x4E } };

void CAreaFileDoor::Read(const BYTE* p)
{
    memcpy(m_scriptName, p, 32);
    memcpy(m_resId, p + 0x20, 8);
    m_dwFlags = ReadUint32LE(p + 0x28);
    m_openSelectionPointStart = ReadUint32LE(p + 0x2C);
    m_openSelectionPointCount = ReadUint16LE(p + 0x30);
    m_closedSelectionPointCount = ReadUint16LE(p + 0x32);
    m_closedSelectionPointStart = ReadUint32LE(p + 0x34);
    m_openLeft = ReadUint16LE(p + 0x38);
    m_openTop = ReadUint16LE(p + 0x3A);
    m_openRight = ReadUint16LE(p + 0x3C);
    m_openBottom = ReadUint16LE(p + 0x3E);
    m_closedLeft = ReadUint16LE(p + 0x40);
    m_closedTop = ReadUint16LE(p + 0x42);
    m_closedRight = ReadUint16LE(p + 0x44);
    m_closedBottom = ReadUint16LE(p + 0x46);
    m_openSearchSquaresStart = ReadUint32LE(p + 0x48);
    m_openSearchSquaresCount = ReadUint16LE(p + 0x4C);
    m_closedSearchSquaresCount = ReadUint16LE(p + 0x4E);
    m_closedSearchSquaresStart = ReadUint32LE(p + 0x50);
    m_stored54 = ReadUint16LE(p + 0x54);
    m_stored56 = ReadUint16LE(p + 0x56);
    memcpy(m_openSound, p + 0x58, 8);
    memcpy(m_closeSound, p + 0x60, 8);
    m_cursor = ReadUint32LE(p + 0x68);
    m_trapDetectionDifficulty = ReadUint16LE(p + 0x6C);
    m_trapRemovalDifficulty = ReadUint16LE(p + 0x6E);
    m_trapped = ReadUint16LE(p + 0x70);
    m_trapDetected = ReadUint16LE(p + 0x72);
    m_trapLaunchX = ReadUint16LE(p + 0x74);
    m_trapLaunchY = ReadUint16LE(p + 0x76);
    memcpy(m_keyType, p + 0x78, 8);
    memcpy(m_trapScript, p + 0x80, 8);
    m_secretDetectionDifficulty = ReadUint32LE(p + 0x88);
    m_lockDifficulty = ReadUint32LE(p + 0x8C);
    m_use1X = ReadUint16LE(p + 0x90);
    m_use1Y = ReadUint16LE(p + 0x92);
    m_use2X = ReadUint16LE(p + 0x94);
    m_use2Y = ReadUint16LE(p + 0x96);
    m_lockedText = ReadUint32LE(p + 0x98);
    memcpy(m_linkedTriggerName, p + 0x9C, 32);
}

void CAreaFileDoor::Write(BYTE* p) const
{
    memset(p, 0, AREA_FILE_DOOR_SIZE);
    memcpy(p, m_scriptName, 32);
    memcpy(p + 0x20, m_resId, 8);
    WriteUint32LE(p + 0x28, m_dwFlags);
    WriteUint32LE(p + 0x2C, m_openSelectionPointStart);
    WriteUint16LE(p + 0x30, m_openSelectionPointCount);
    WriteUint16LE(p + 0x32, m_closedSelectionPointCount);
    WriteUint32LE(p + 0x34, m_closedSelectionPointStart);
    WriteUint16LE(p + 0x38, m_openLeft);
    WriteUint16LE(p + 0x3A, m_openTop);
    WriteUint16LE(p + 0x3C, m_openRight);
    WriteUint16LE(p + 0x3E, m_openBottom);
    WriteUint16LE(p + 0x40, m_closedLeft);
    WriteUint16LE(p + 0x42, m_closedTop);
    WriteUint16LE(p + 0x44, m_closedRight);
    WriteUint16LE(p + 0x46, m_closedBottom);
    WriteUint32LE(p + 0x48, m_openSearchSquaresStart);
    WriteUint16LE(p + 0x4C, m_openSearchSquaresCount);
    WriteUint16LE(p + 0x4E, m_closedSearchSquaresCount);
    WriteUint32LE(p + 0x50, m_closedSearchSquaresStart);
    WriteUint16LE(p + 0x54, m_stored54);
    WriteUint16LE(p + 0x56, m_stored56);
    memcpy(p + 0x58, m_openSound, 8);
    memcpy(p + 0x60, m_closeSound, 8);
    WriteUint32LE(p + 0x68, m_cursor);
    WriteUint16LE(p + 0x6C, m_trapDetectionDifficulty);
    WriteUint16LE(p + 0x6E, m_trapRemovalDifficulty);
    WriteUint16LE(p + 0x70, m_trapped);
    WriteUint16LE(p + 0x72, m_trapDetected);
    WriteUint16LE(p + 0x74, m_trapLaunchX);
    WriteUint16LE(p + 0x76, m_trapLaunchY);
    memcpy(p + 0x78, m_keyType, 8);
    memcpy(p + 0x80, m_trapScript, 8);
    WriteUint32LE(p + 0x88, m_secretDetectionDifficulty);
    WriteUint32LE(p + 0x8C, m_lockDifficulty);
    WriteUint16LE(p + 0x90, m_use1X);
    WriteUint16LE(p + 0x92, m_use1Y);
    WriteUint16LE(p + 0x94, m_use2X);
    WriteUint16LE(p + 0x96, m_use2Y);
    WriteUint32LE(p + 0x98, m_lockedText);
    memcpy(p + 0x9C, m_linkedTriggerName, 32);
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
    m_objectType = CGameObject::TYPE_DOOR;
}

CGameDoor* CGameDoor::CreateDoor(
    CGameArea* pArea, CAreaFileDoor* pRecord, const BYTE* pVertices, DWORD nVertices)
{
    COmnGame* pGame = pArea != nullptr ? pArea->GetGame() : DoorGame();
    if (pGame == nullptr || pRecord == nullptr) {
        return nullptr;
    }
    CAreaFileDoor& r = *pRecord;
    CGameDoor* pDoor = new CGameDoor();
    pDoor->m_scriptName = FixedString(r.m_scriptName, 32);
    const CString sArea = pArea != nullptr ? pArea->m_resRef.GetResRefStr() : CString();

    // Point ranges that leave the vertex section are dropped (64-bit sums, one log line each).
    struct SRange {
        DWORD* pStart;
        WORD* pCount;
    } aRanges[] = { { &r.m_openSelectionPointStart, &r.m_openSelectionPointCount },
        { &r.m_closedSelectionPointStart, &r.m_closedSelectionPointCount },
        { &r.m_openSearchSquaresStart, &r.m_openSearchSquaresCount },
        { &r.m_closedSearchSquaresStart, &r.m_closedSearchSquaresCount } };
    for (SRange& range : aRanges) {
        const WORD nKept = pVertices != nullptr && *range.pCount != 0
            ? CheckAreaVertexRange(sArea, pDoor->m_scriptName, *range.pStart, *range.pCount, nVertices)
            : 0;
        if (nKept == 0) {
            *range.pStart = 0;
            *range.pCount = 0;
        }
    }

    pDoor->m_resId = CResRef(r.m_resId);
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
    const BOOL bOpen = pDoor->IsOpen();
    {
        CSingleLock lock(&pArea->m_critSect, TRUE);
        const POSITION pos = pArea->m_lTiledObjects.AddTail(&pDoor->m_tiledObject);
        pDoor->m_tiledObject.Init(pArea->m_pResWED, pDoor->m_resId, pos,
            bOpen ? CTiledObject::STATE_PRIMARY : CTiledObject::STATE_SECONDARY);
    }
    if (!pDoor->m_trapScript.IsEmpty()) {
        const INT nEntry = CGameAIBase::ScriptEntry(0);
        delete pDoor->m_scripts[nEntry];
        pDoor->m_scripts[nEntry] = new CAIScript(pDoor->m_trapScript);
    }
    const BOOL bSeeThrough = (pDoor->m_dwFlags & FLAG_SEE_THROUGH) != 0;
    const std::vector<CPoint>& marked = bOpen ? pDoor->m_openSearchSquares : pDoor->m_closedSearchSquares;
    if (!marked.empty()) {
        pArea->m_search.MarkDoorCells(marked.data(), static_cast<WORD>(marked.size()), bSeeThrough);
    }
    pDoor->AddToArea(pArea, bOpen ? pDoor->m_ptOpen : pDoor->m_ptClosed, 0, CGameObject::LIST_FRONT);
    CVariable named;
    memcpy(named.m_name, static_cast<const char*>(pDoor->m_scriptName),
        static_cast<size_t>(pDoor->m_scriptName.GetLength()) < sizeof(named.m_name)
            ? static_cast<size_t>(pDoor->m_scriptName.GetLength())
            : sizeof(named.m_name));
    named.m_nValue = pDoor->m_id;
    pArea->m_namedObjects.AddKey(named);
    return pDoor;
}

CGameDoor::~CGameDoor()
{
    // An object deleted without leaving its area (the area's teardown, a test) takes its tiled part
    // off the area's list.
    if (m_pArea != nullptr && m_tiledObject.m_posList != nullptr) {
        CSingleLock lock(&m_pArea->m_critSect, TRUE);
        m_pArea->m_lTiledObjects.RemoveAt(m_tiledObject.m_posList);
        m_tiledObject.m_posList = nullptr;
    }
}

LONGLONG CGameDoor::UseDistance(const CPoint& a, const CPoint& b)
{
    const LONGLONG dx = static_cast<LONGLONG>(a.x) - b.x;
    const LONGLONG dy = static_cast<LONGLONG>(a.y) - b.y;
    return dx * dx + dy * dy * 16 / 9;
}

INT CGameDoor::SoundPriority(LONGLONG dx, LONGLONG dy)
{
    const LONGLONG p = 99 - (dx * dx / 256 + dy * dy / 144) * 99 / 6400;
    return p < 0 ? 0 : static_cast<INT>(p);
}

const CPoint& CGameDoor::GetNearestUsePoint(const CPoint& pt) const
{
    return UseDistance(pt, m_ptUse1) < UseDistance(pt, m_ptUse2) ? m_ptUse1 : m_ptUse2;
}

BOOL CGameDoor::CanSaveGame(STRREF* pStrError, BOOL /*bArg*/)
{
    if (pStrError != nullptr) {
        *pStrError = static_cast<STRREF>(-1);
    }
    return TRUE;
}

void CGameDoor::AIUpdate()
{
    const SHORT nTime = m_nTrapHighlightTime.load(std::memory_order_relaxed);
    if (nTime > 0) {
        m_nTrapHighlightTime.store(static_cast<SHORT>(nTime - 1), std::memory_order_relaxed);
    }
    ProcessAI();
}

BOOL CGameDoor::CompressTime(DWORD deltaTime)
{
    const WORD nTime = static_cast<WORD>(m_nTrapHighlightTime.load(std::memory_order_relaxed));
    m_nTrapHighlightTime.store(
        nTime < deltaTime ? SHORT(0) : static_cast<SHORT>(nTime - deltaTime), std::memory_order_relaxed);
    return TRUE;
}

void CGameDoor::SetTrapHighlightTime(WORD ticks)
{
    const SHORT nTicks = static_cast<SHORT>(ticks);
    if (nTicks != m_nTrapHighlightTime.load(std::memory_order_relaxed) && !CMessageSetTrapHighlightTime::s_bApplying) {
        SessionServices::SendGameMessage(new CMessageSetTrapHighlightTime(ticks, m_id, m_id));
    }
    m_nTrapHighlightTime.store(nTicks, std::memory_order_relaxed);
}

void CGameDoor::AnnounceStatus()
{
    Queue(new CMessageDoorStatus(*this, m_id, m_id));
}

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
            rc = pGame->m_cObjectArray.GetShare(
                idUser, CGameObjectArray::THREAD_ASYNCH, &pUser, static_cast<INT>(INFINITE));
        } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
        if (rc == CGameObjectArray::SUCCESS) {
            if (pUser->GetObjectType() == CGameObject::TYPE_SPRITE) {
                CGameSprite* pSprite = static_cast<CGameSprite*>(pUser);
                bCarries = pSprite->FindItem(m_keyType) != -1 || pSprite->FindItemInBags(m_keyType) != -1;
            }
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
    if (nSlot != -1) {
        Queue(new CMessageUseItemCharge(m_id, idUser, static_cast<SHORT>(nSlot), 1, 0));
    }
}

void CGameDoor::PlayDoorSound(BOOL bOpening)
{
    if (m_doorSound.IsSoundPlaying(FALSE)) {
        return;
    }
    const BOOL bSecret = (m_dwFlags & FLAG_SECRET) != 0;
    CResRef sound = bOpening ? m_openSound : m_closeSound;
    if (sound.IsEmpty()) {
        sound = bOpening ? CResRef(bSecret ? "AMB_D04A" : "AMB_D03A")
                         : CResRef(bSecret ? "AMB_D04B" : "AMB_D03B");
    }
    m_doorSound.m_cResRef.SetResRef(sound, TRUE, FALSE);
    m_doorSound.SetChannel(DOOR_SOUND_CHANNEL, m_pArea);
    CPoint ptListener(0, 0);
    INT nListenerZ = 0;
    if (g_pTessel != nullptr) {
        g_pTessel->cSoundMixer.GetListenerPosition(ptListener, nListenerZ);
    }
    m_doorSound.SetPriority(SoundPriority(
        static_cast<LONGLONG>(ptListener.x) - m_pos.x, static_cast<LONGLONG>(ptListener.y) - m_pos.y));
    m_doorSound.PlayAt(m_pos.x, m_pos.y, m_posZ, FALSE);
    Queue(new CMessagePlaySound(sound, m_id, m_id));
}

void CGameDoor::SwitchShape(BOOL bOpen)
{
    if (bOpen) {
        m_dwFlags |= FLAG_OPEN;
        m_pos = m_ptClosed;
    } else {
        m_dwFlags &= ~FLAG_OPEN;
        m_pos = m_ptOpen;
    }
    m_tiledObject.SetState(bOpen ? CTiledObject::STATE_PRIMARY : CTiledObject::STATE_SECONDARY);
    UpdateLinkedTrigger(!bOpen);
    if (m_pArea == nullptr) {
        return;
    }
    const BOOL bSeeThrough = (m_dwFlags & FLAG_SEE_THROUGH) != 0;
    const std::vector<CPoint>& cleared = bOpen ? m_closedSearchSquares : m_openSearchSquares;
    const std::vector<CPoint>& marked = bOpen ? m_openSearchSquares : m_closedSearchSquares;
    if (!cleared.empty()) {
        m_pArea->m_search.ClearDoorCells(cleared.data(), static_cast<WORD>(cleared.size()), bSeeThrough);
    }
    if (!marked.empty()) {
        m_pArea->m_search.MarkDoorCells(marked.data(), static_cast<WORD>(marked.size()), bSeeThrough);
    }
}

void CGameDoor::SetOpenState(const CAIObjectType& user, BOOL bForce)
{
    if (!bForce && (m_dwFlags & FLAG_LOCKED) != 0 && !MayUnlock(user)) {
        return;
    }
    UseKey(user);
    const BOOL bOpening = !IsOpen();
    if (!bForce) {
        m_dwFlags &= ~FLAG_LOCKED;
    }
    if (!bOpening && (m_dwFlags & FLAG_IGNORE_OCCUPANTS) == 0 && m_pArea != nullptr
        && !m_pArea->m_search.AreDoorCellsFree(
            m_closedSearchSquares.data(), static_cast<WORD>(m_closedSearchSquares.size()))) {
        return;
    }
    PlayDoorSound(bOpening);
    SwitchShape(bOpening);
    if (IsControlledHere()) {
        AnnounceStatus();
    }
    if (m_trapped != 0) {
        CAITrigger trigger(bOpening ? TRIGGER_OPENED_TRAPPED : TRIGGER_CLOSED_TRAPPED, user, 0);
        Queue(new CMessageSetTrigger(trigger, m_id, m_id));
        if ((m_dwFlags & FLAG_RESET_TRAP) == 0) {
            m_trapped = 0;
            AnnounceStatus();
        }
    }
}

void CGameDoor::ApplyStatus(BOOL bOpen, DWORD flags, WORD trapped, WORD trapDetected)
{
    if (IsOpen() && !bOpen) {
        SwitchShape(FALSE);
    } else if (!IsOpen() && bOpen) {
        SwitchShape(TRUE);
    }
    m_dwFlags = flags;
    m_trapDetected = trapDetected;
    m_trapped = trapped;
}

void CGameDoor::UpdateLinkedTrigger(BOOL bClosed)
{
    if (m_linkedTriggerName.IsEmpty() || m_pArea == nullptr) {
        return;
    }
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
    CGameArea* pArea = GetArea();
    if (pArea != nullptr && m_tiledObject.m_posList != nullptr) {
        CSingleLock lock(&pArea->m_critSect, TRUE);
        pArea->m_lTiledObjects.RemoveAt(m_tiledObject.m_posList);
        m_tiledObject.m_posList = nullptr;
    }
    // Leaves the area, the object table and memory.
    CGameAIBase::RemoveFromArea();
}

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
    r.m_openSelectionPointCount = static_cast<WORD>(lists[0].size());
    r.m_closedSelectionPointCount = static_cast<WORD>(lists[1].size());
    r.m_openSearchSquaresCount = static_cast<WORD>(lists[2].size());
    r.m_closedSearchSquaresCount = static_cast<WORD>(lists[3].size());
    r.m_openLeft = static_cast<WORD>(m_rOpenBounding.left);
    r.m_openTop = static_cast<WORD>(m_rOpenBounding.top);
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
