// CMessageSpriteUpdate: the delta snapshot of a creature, its packing against the creature's
// last-update record, its bounded reading and its application to the copy on another machine.
#include "CMessageSpriteUpdate.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "AIStrings.h"
#include "CAIAction.h"
#include "CDerivedStats.h"
#include "CGameArea.h"
#include "CGameObject.h"
#include "CGameSprite.h"
#include "CResRef.h"
#include "COmnGame.h"
#include "CTavrelEngine.h"
#include "CTavrelTessel.h"
#include "MessageFamilyWire.h"
#include "SessionStandLog.h"
#include "TsAssert.h"
#include "stream/ByteOrder.h"
#include "win32/Random.h"

using namespace MessageFamilyWire;

namespace {

// The class name that goes with each refusal while a body is read, so one spelling serves the
// calls to ReadTarget, Refuse and Finish.
const char CLASS[] = "CMessageSpriteUpdate";
// The resource type under which MoveBetweenAreas looks an area name up in the key table before it
// moves anything.
constexpr WORD RES_TYPE_AREA = 1010;
// The one sequence in which ApplyCondition still marks a dead creature for a pending remote
// update.
constexpr SHORT SEQ_DEAD_LYING = 5;
// Either of these state bits (together 0xC0) keeps ApplyCondition from setting the pending remote
// update.
constexpr DWORD STATE_HELD_BITS = 0x80 | 0x40;

// The low byte of a 32-bit field, as the condition and allegiance groups carry them.
BYTE LowByte(LONG n)
{
    // Bits above the lowest eight are dropped, so 1 stays 1 and -1 becomes 255.
    return static_cast<BYTE>(n & 0xFF);
}

// The stats of the current statistics whose low bytes travel in the condition group, in wire order.
void GetConditionStats(const CDerivedStats& stats, BYTE aBytes[5])
{
    // The index is the wire position and also the index in the last-update record: ChangedGroups
    // tests index 1 (stat 75) and ApplyCondition index 4 (stat 58) by number, so a new order here
    // must be followed there and in SetConditionStats.
    aBytes[0] = static_cast<BYTE>(stats.m_nStat150);
    aBytes[1] = static_cast<BYTE>(stats.m_nStat75);
    aBytes[2] = static_cast<BYTE>(stats.m_nStat63);
    aBytes[3] = static_cast<BYTE>(stats.m_nStat169);
    aBytes[4] = static_cast<BYTE>(stats.m_nStat58);
}

// The mirror of GetConditionStats, index for index. The byte replaces the whole stat, so a stat of
// 200 arrives as 200, while one of 300 arrives as its low byte, 44.
void SetConditionStats(CDerivedStats& stats, const BYTE aBytes[5])
{
    stats.m_nStat150 = aBytes[0];
    stats.m_nStat75 = aBytes[1];
    stats.m_nStat63 = aBytes[2];
    stats.m_nStat169 = aBytes[3];
    stats.m_nStat58 = aBytes[4];
}

// A new copy of n values (NULL for none).
template <class T> DWORD* CopyOf(const T* p, INT n)
{
    // No array is made for an empty list, so the callers can treat NULL and a count of 0 alike.
    if (p == NULL || n <= 0) {
        return NULL;
    }
    DWORD* pCopy = new DWORD[n];
    for (INT i = 0; i < n; i++) {
        // Widening a negative SHORT extends its sign: an icon of -1 becomes 0xFFFFFFFF. ApplyIcons
        // compares with the same conversion and narrows back to SHORT, which gives -1 again.
        pCopy[i] = static_cast<DWORD>(p[i]);
    }
    return pCopy;
}

// The record's copy of n values, its array kept when it already holds n.
void ReplaceCopy(DWORD*& pCopy, WORD& nCopy, const DWORD* p, SHORT n)
{
    // A negative count is taken as 0 before it becomes unsigned; otherwise -1 would be recorded as
    // 65535 values.
    const WORD nNew = static_cast<WORD>(std::max<SHORT>(n, 0));
    if (nNew != nCopy || pCopy == NULL || p == NULL) {
        delete[] pCopy;
        pCopy = CopyOf(p, nNew);
    } else {
        std::copy(p, p + nNew, pCopy);
    }
    nCopy = nNew;
}

// An empty range is equal whatever the pointers are. With values expected, one missing array
// counts as a difference and two missing ones as equal, so std::equal never reads through NULL.
BOOL SameValues(const DWORD* a, const DWORD* b, INT n)
{
    if (n <= 0) {
        return TRUE;
    }
    if (a == NULL || b == NULL) {
        return a == b;
    }
    return std::equal(a, a + n, b);
}

// The end cell of a path: its last node, or the cell of the destination without one.
CPoint EndCell(const DWORD* pPath, SHORT nPath, const CPoint& ptDestination)
{
    // Falling back to the destination lets BringMotionInStep compare where two walks end even when
    // one of them has no node list.
    return pPath != NULL && nPath > 0 ? NodeCell(pPath[nPath - 1]) : PointCell(ptDestination);
}

// Makes the given area the visible one: the old visible area forgets its hover state first.
void ShowArea(COmnGame& game, CGameArea* pArea)
{
    // The order matters: the selection is dropped and the old area is deactivated while it is
    // still the visible one, and only then is the new area set and activated. With pArea NULL just
    // the first half happens, which LeaveArea uses before it looks for another area to show.
    game.UnselectAll();
    if (CGameArea* pVisible = game.GetVisibleArea()) {
        pVisible->m_iPicked = CGameObjectArray::INVALID_INDEX;
        pVisible->m_nScrollState = 0;
        pVisible->m_nScrollStateOnce = 0;
        pVisible->OnDeactivate();
    }
    if (pArea != NULL) {
        game.SetVisibleArea(pArea->m_nAreaId);
        pArea->OnActivate();
    }
}

} // namespace

// Copies the creature's values as they stand now, so later changes to it do not alter the message.
// The area name, the icons and the group flags are not taken here: MarshalMessage fills them in
// when the body is packed. A NULL creature leaves the members at their defaults, as for a message
// about to be read from a body.
CMessageSpriteUpdate::CMessageSpriteUpdate(CGameSprite* pSprite, LONG caller, LONG target)
    : CMessage(caller, target)
{
    if (pSprite == NULL) {
        return;
    }
    // Nodes are meaningful only inside an area, so a creature without one is sent with no path.
    // The array is copied because the creature may replace its own before the message is packed.
    if (pSprite->GetArea() != NULL && pSprite->m_pPath != NULL) {
        m_nPath = pSprite->m_nPath;
        m_nPathIndex = pSprite->m_nPathIndex;
        if (m_nPath > 0) {
            m_pPath = CopyOf(pSprite->m_pPath, m_nPath);
        }
    }
    m_ptDestination = pSprite->m_posDest;
    m_nSequence = pSprite->m_nSequence;
    m_ptPos = pSprite->m_pos;
    m_nDirection = pSprite->m_nDirection;
    CDerivedStats* pStats = pSprite->GetActiveStats();
    m_dwState = pStats->m_generalState;
    m_nHitPoints = pSprite->m_baseStats.m_hitPoints;
    // Stats 1 to 6.
    const SHORT aStats[6] = { pStats->m_nMaxHitPoints, pStats->m_nArmorClass, pStats->m_nACModifier1,
        pStats->m_nACModifier2, pStats->m_nACModifier3, pStats->m_nACModifier4 };
    // Index 0 is the maximum of hit points and travels with the hit point group; 1 to 5 make up
    // the statistics group. That is why the packing code reads m_nStat[n + 1] for the record's
    // m_aStats[n].
    std::copy(aStats, aStats + 6, m_nStat);
    // m_nEA and m_nGeneral come from the current type, the two "Live" fields from
    // m_typeAIOriginal. ApplyAllegiance writes them back to the same two places, so the pairs must
    // not be swapped on one side alone.
    m_nEA = pSprite->m_typeAI.m_ea;
    m_nLiveEA = pSprite->m_typeAIOriginal.m_ea;
    m_nGeneral = pSprite->m_typeAI.m_general;
    m_nLiveGeneral = pSprite->m_typeAIOriginal.m_general;
    m_bNotControllable = LowByte(pSprite->m_bMoraleBroken);
    m_nMoveSpeed = pSprite->GetMovementRate();
    m_nConHitPointBonus = pSprite->m_nConHPBonus;
    m_bLevelUpNoticed = LowByte(pSprite->m_bLevelUpNotice);
    GetConditionStats(*pStats, m_nStatByte);
    m_bActive = LowByte(pSprite->m_bActive);
}

// Both arrays belong to the message. A path handed to the creature in BringMotionInStep is set to
// NULL there, so it is not freed a second time here.
CMessageSpriteUpdate::~CMessageSpriteUpdate()
{
    delete[] m_pPath;
    delete[] m_pPortraitIcons;
}

// A message without an area matches every area; otherwise the names are compared without regard to
// case.
BOOL CMessageSpriteUpdate::IsForArea(CString sArea) const
{
    return m_sArea == NO_AREA || m_sArea.CompareNoCase(sArea) == 0;
}

// ---- packing ----

WORD CMessageSpriteUpdate::ChangedGroups(const CGameSprite* pSprite) const
{
    // Compares the message with what was last sent and returns the groups that differ, changing
    // nothing itself: WriteGroups brings the record up to date. A result of 0 means that the other
    // machines already have everything.
    const CGameSpriteLastUpdate& last = pSprite->m_lastUpdate;
    WORD w = 0;
    // 1. The path.
    if (last.m_nPath != static_cast<WORD>(m_nPath) || (m_nPath > 0 && !SameValues(last.m_pPath, m_pPath, m_nPath))
        || last.m_posDestX != m_ptDestination.x || last.m_posDestY != m_ptDestination.y
        || last.m_nMoveRate != m_nMoveSpeed) {
        w |= GROUPS_WALK;
    }
    // 2 to 4. A walking creature is described by its path alone.
    if (last.m_nSequence != static_cast<WORD>(m_nSequence)) {
        w |= GROUP_SEQUENCE;
        if (m_nSequence == SEQ_WALK) {
            w |= GROUPS_WALK;
        }
    }
    // The record keeps the last position that was sent, not the last one walked through. When the
    // walk ends the difference is therefore still there, and the final position goes out with the
    // new sequence.
    if ((last.m_posX != m_ptPos.x || last.m_posY != m_ptPos.y) && m_nSequence != SEQ_WALK) {
        w |= GROUP_POSITION;
    }
    if (last.m_nDirection != static_cast<WORD>(m_nDirection) && m_nSequence != SEQ_WALK) {
        w |= GROUP_FACING;
    }
    // 5 to 7.
    if (last.m_dwState != m_dwState) {
        w |= GROUP_STATE;
    }
    // The maximum is compared here and not with the other statistics, because the two numbers
    // share one group on the wire.
    if (last.m_nHitPoints != m_nHitPoints || last.m_nStat1 != static_cast<WORD>(m_nStat[0])) {
        w |= GROUP_HIT_POINTS;
    }
    for (INT n = 0; n < 5; n++) {
        if (last.m_aStats[n] != static_cast<WORD>(m_nStat[n + 1])) {
            w |= GROUP_STATISTICS;
        }
    }
    // 8. Icons.
    if (last.m_nIcons != static_cast<WORD>(m_nPortraitIcons)
        || (m_nPortraitIcons > 0 && !SameValues(last.m_pIcons, m_pPortraitIcons, m_nPortraitIcons))) {
        w |= GROUP_ICONS;
    }
    // 9. Allegiance, in wire order.
    const BYTE aAllegiance[5] = { m_nEA, m_nLiveEA, m_bNotControllable, m_nGeneral, m_nLiveGeneral };
    // The five bytes must stand in the order in which WriteGroups stores them in the record, or
    // equal values would look changed on each send.
    if (!std::equal(aAllegiance, aAllegiance + 5, last.m_aAllegiance)) {
        w |= GROUP_ALLEGIANCE;
    }
    // 10. Condition; a change of stat 75 moves the creature as a new walk does.
    if (last.m_nLevelUpNotice != m_bLevelUpNoticed || last.m_nConHPBonus != m_nConHitPointBonus
        || !std::equal(m_nStatByte, m_nStatByte + 5, last.m_aBytes) || last.m_aBytes[5] != m_bActive) {
        w |= GROUP_CONDITION;
        if (last.m_aBytes[1] != m_nStatByte[1]) {
            w |= GROUPS_WALK;
        }
    }
    // 11. The area travels with every other group.
    if (last.m_sAreaName != m_sArea || w != 0) {
        w |= GROUP_AREA;
    }
    return w;
}

// Must give exactly the number of bytes that WriteGroups writes for the same flags, as the buffer
// is allocated from it. The path group, for example, has 2 bytes of count, 2 of index, 8 of
// destination and 1 of speed, which makes 13, plus 4 for each node: 3 nodes take 25. Negative
// counts add nothing, just as the write loops then run zero times.
DWORD CMessageSpriteUpdate::BodySize() const
{
    const WORD w = m_wFlags;
    DWORD n = FIXED_SIZE;
    n += (w & GROUP_PATH) != 0 ? 13 + 4 * static_cast<DWORD>(std::max<SHORT>(m_nPath, 0)) : 0;
    n += (w & GROUP_POSITION) != 0 ? 8 : 0;
    n += (w & GROUP_SEQUENCE) != 0 ? 2 : 0;
    n += (w & GROUP_FACING) != 0 ? 2 : 0;
    n += (w & GROUP_STATE) != 0 ? 4 : 0;
    n += (w & GROUP_HIT_POINTS) != 0 ? 4 : 0;
    n += (w & GROUP_STATISTICS) != 0 ? 10 : 0;
    n += (w & GROUP_ICONS) != 0 ? 2 + 4 * static_cast<DWORD>(std::max<SHORT>(m_nPortraitIcons, 0)) : 0;
    n += (w & GROUP_ALLEGIANCE) != 0 ? 5 : 0;
    n += (w & GROUP_CONDITION) != 0 ? 11 : 0;
    n += (w & GROUP_AREA) != 0 ? 1 + static_cast<DWORD>(std::min(m_sArea.GetLength(), MAX_AREA_NAME)) : 0;
    return n;
}

// Writes the flagged groups in the fixed order that UnmarshalMessage reads and returns the
// position after the last byte. Each group is also stored in the creature's last-update record as
// it is written, so the next delta is taken against what was really packed. Groups that are not
// flagged keep their old record. No bounds are checked here: the buffer must have the size given
// by BodySize.
BYTE* CMessageSpriteUpdate::WriteGroups(BYTE* p, CGameSprite* pSprite) const
{
    CGameSpriteLastUpdate& last = pSprite->m_lastUpdate;
    if ((m_wFlags & GROUP_PATH) != 0) {
        WriteUint16LE(p, static_cast<WORD>(m_nPath));
        p += 2;
        for (SHORT n = 0; n < m_nPath; n++, p += 4) {
            WriteUint32LE(p, m_pPath[n]);
        }
        WriteUint16LE(p, static_cast<WORD>(m_nPathIndex));
        WriteUint32LE(p + 2, static_cast<DWORD>(m_ptDestination.x));
        WriteUint32LE(p + 6, static_cast<DWORD>(m_ptDestination.y));
        p[10] = m_nMoveSpeed;
        p += 11;
        // The record gets its own copy, because the message frees its array when it goes away.
        ReplaceCopy(last.m_pPath, last.m_nPath, m_pPath, m_nPath);
        last.m_nPathIndex = static_cast<WORD>(m_nPathIndex);
        last.m_posDestX = m_ptDestination.x;
        last.m_posDestY = m_ptDestination.y;
        last.m_nMoveRate = m_nMoveSpeed;
    }
    if ((m_wFlags & GROUP_POSITION) != 0) {
        WriteUint32LE(p, static_cast<DWORD>(m_ptPos.x));
        WriteUint32LE(p + 4, static_cast<DWORD>(m_ptPos.y));
        p += 8;
        last.m_posX = m_ptPos.x;
        last.m_posY = m_ptPos.y;
    }
    if ((m_wFlags & GROUP_SEQUENCE) != 0) {
        WriteUint16LE(p, static_cast<WORD>(m_nSequence));
        p += 2;
        last.m_nSequence = static_cast<WORD>(m_nSequence);
    }
    if ((m_wFlags & GROUP_FACING) != 0) {
        WriteUint16LE(p, static_cast<WORD>(m_nDirection));
        p += 2;
        last.m_nDirection = static_cast<WORD>(m_nDirection);
    }
    if ((m_wFlags & GROUP_STATE) != 0) {
        WriteUint32LE(p, m_dwState);
        p += 4;
        last.m_dwState = m_dwState;
    }
    if ((m_wFlags & GROUP_HIT_POINTS) != 0) {
        WriteUint16LE(p, static_cast<WORD>(m_nHitPoints));
        WriteUint16LE(p + 2, static_cast<WORD>(m_nStat[0]));
        p += 4;
        last.m_nHitPoints = m_nHitPoints;
        last.m_nStat1 = static_cast<WORD>(m_nStat[0]);
    }
    if ((m_wFlags & GROUP_STATISTICS) != 0) {
        for (INT n = 0; n < 5; n++, p += 2) {
            WriteUint16LE(p, static_cast<WORD>(m_nStat[n + 1]));
            last.m_aStats[n] = static_cast<WORD>(m_nStat[n + 1]);
        }
    }
    if ((m_wFlags & GROUP_ICONS) != 0) {
        WriteUint16LE(p, static_cast<WORD>(m_nPortraitIcons));
        p += 2;
        for (SHORT n = 0; n < m_nPortraitIcons; n++, p += 4) {
            WriteUint32LE(p, m_pPortraitIcons[n]);
        }
        ReplaceCopy(last.m_pIcons, last.m_nIcons, m_pPortraitIcons, m_nPortraitIcons);
    }
    if ((m_wFlags & GROUP_ALLEGIANCE) != 0) {
        const BYTE aAllegiance[5] = { m_nEA, m_nLiveEA, m_bNotControllable, m_nGeneral, m_nLiveGeneral };
        std::copy(aAllegiance, aAllegiance + 5, p);
        p += 5;
        std::copy(aAllegiance, aAllegiance + 5, last.m_aAllegiance);
    }
    if ((m_wFlags & GROUP_CONDITION) != 0) {
        p[0] = m_bLevelUpNoticed;
        WriteUint32LE(p + 1, static_cast<DWORD>(m_nConHitPointBonus));
        std::copy(m_nStatByte, m_nStatByte + 5, p + 5);
        p[10] = m_bActive;
        p += 11;
        last.m_nLevelUpNotice = m_bLevelUpNoticed;
        last.m_nConHPBonus = m_nConHitPointBonus;
        std::copy(m_nStatByte, m_nStatByte + 5, last.m_aBytes);
        last.m_aBytes[5] = m_bActive;
    }
    if ((m_wFlags & GROUP_AREA) != 0) {
        // The same limit as in BodySize. A longer name is cut on the wire, since the reader
        // refuses a longer one, while the record keeps the full text for the next comparison.
        const INT nName = std::min(m_sArea.GetLength(), MAX_AREA_NAME);
        p[0] = static_cast<BYTE>(nName);
        std::copy(static_cast<LPCTSTR>(m_sArea), static_cast<LPCTSTR>(m_sArea) + nName, p + 1);
        p += 1 + nName;
        last.m_sAreaName = m_sArea;
    }
    return p;
}

// Packs the message against the creature's record. The result stays NULL with size 0 when the
// creature cannot be had, is not a sprite, has no changes, or the buffer cannot be allocated. Each
// path after a successful GetShare must reach a ReleaseShare.
void CMessageSpriteUpdate::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CGameObject* pObject = NULL;
    if (!GetShare(m_targetId, &pObject)) {
        return;
    }
    if (pObject->GetObjectType() != CGameObject::TYPE_SPRITE) {
        ReleaseShare(m_targetId);
        return;
    }
    CGameSprite* pSprite = static_cast<CGameSprite*>(pObject);
    CGameSpriteLastUpdate& last = pSprite->m_lastUpdate;
    // The area's name; the record's text is shared when it is the same name.
    const char* szArea = NO_AREA;
    CResRef::Terminated name {};
    if (pSprite->GetArea() != NULL) {
        name = pSprite->GetArea()->m_resRef.GetTerminated();
        szArea = name.c_str();
    }
    m_sArea = last.m_sAreaName == szArea ? last.m_sAreaName : CString(szArea);
    // Frees the list of an earlier packing of the same message before a new one is copied.
    delete[] m_pPortraitIcons;
    // The count travels as a signed 16-bit number, so the list is cut at 32767 icons; a larger
    // count would turn negative and be read as no icons.
    m_nPortraitIcons = static_cast<SHORT>(std::min<size_t>(pSprite->m_lstPortraitIcons.size(), 0x7FFF));
    m_pPortraitIcons = CopyOf(pSprite->m_lstPortraitIcons.data(), m_nPortraitIcons);

    // About one send in twenty, and the first after a reset of the record, carry everything.
    m_wFlags = 0;
    // With a random number from 0 to 32767 the product shifted by 15 lies between 0 and 19. For
    // example 1638 * 20 = 32760 gives 0 and a full update, while 1639 * 20 = 32780 gives 1 and
    // does not.
    if ((static_cast<LONG>(std::rand()) * 20) >> 15 == 0) {
        m_wFlags = FULL_UPDATE;
    }
    if (last.m_bForceFull == 1) {
        m_wFlags = FULL_UPDATE;
        last.m_bForceFull = 0;
    } else {
        // Added to the flags rather than assigned, so a full update chosen by chance just above is
        // kept.
        m_wFlags |= ChangedGroups(pSprite);
    }
    if (m_wFlags != 0) {
        const DWORD nSize = BodySize();
        // The non-throwing form lets a failed allocation end with no body, and the share is still
        // released below.
        BYTE* pBody = new (std::nothrow) BYTE[nSize];
        if (pBody != NULL) {
            WriteUint32LE(pBody, static_cast<DWORD>(pSprite->m_remotePlayerId));
            WriteUint32LE(pBody + 4, static_cast<DWORD>(pSprite->m_remoteObjectId));
            WriteUint16LE(pBody + 8, m_wFlags);
            const BYTE* pEnd = WriteGroups(pBody + FIXED_SIZE, pSprite);
            // Checks BodySize against WriteGroups: a group changed in only one of the two shows up
            // here.
            if (pEnd != pBody + nSize) {
                WarningFailed(__LINE__, __FILE__, "cnt == dwSize", NULL);
            }
            *pData = pBody;
            *dwSize = nSize;
        }
    }
    // The record is written under the share: the game loop alone touches it, and the creature
    // cannot go away meanwhile.
    ReleaseShare(m_targetId);
}

// ---- reading ----

BOOL CMessageSpriteUpdate::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    // Reads the groups in the order of WriteGroups. Only the members of flagged groups are set;
    // FillMissing supplies most of the others later from the creature. A refusal can leave the
    // message half filled, but its arrays are members by then, so the destructor frees them.
    CReadStream in(pData, dwSize);
    if (!ReadTarget(in, CLASS, m_targetId)) {
        return FALSE;
    }
    m_wFlags = in.ReadUint16LE();
    if ((m_wFlags & GROUP_PATH) != 0) {
        const SHORT nPath = in.ReadInt16LE();
        if (nPath > 0) {
            // Checked before the allocation, so a count cannot ask for more memory than the body
            // could fill. With 100 nodes announced, 400 bytes must remain. The largest count,
            // 32767, gives 131068 and does not overflow.
            if (!in.Good() || static_cast<DWORD>(nPath) * 4 > in.Remaining()) {
                return Refuse(CLASS, "path runs past the body");
            }
            m_pPath = new DWORD[nPath];
            m_nPath = nPath;
            for (SHORT n = 0; n < nPath; n++) {
                m_pPath[n] = in.ReadUint32LE();
                // Nodes are later turned into cells and walked by the creature, so each one must
                // lie within the grid.
                if (m_pPath[n] >= MAX_NODE) {
                    return Refuse(CLASS, "path node outside the search grid");
                }
            }
        }
        m_nPathIndex = in.ReadInt16LE();
        m_ptDestination.x = in.ReadInt32LE();
        m_ptDestination.y = in.ReadInt32LE();
        m_nMoveSpeed = in.ReadUint8();
        // An index equal to the count is accepted: it stands just past the last node, as 5 does
        // for a path of 5 nodes. Without nodes only 0 passes. If the stream has already run out,
        // the value means nothing and the verdict is left to Finish.
        if (in.Good() && (m_nPathIndex < 0 || m_nPathIndex > m_nPath)) {
            return Refuse(CLASS, "path index outside the path");
        }
    }
    if ((m_wFlags & GROUP_POSITION) != 0) {
        m_ptPos.x = in.ReadInt32LE();
        m_ptPos.y = in.ReadInt32LE();
    }
    if ((m_wFlags & GROUP_SEQUENCE) != 0) {
        m_nSequence = in.ReadInt16LE();
    }
    if ((m_wFlags & GROUP_FACING) != 0) {
        m_nDirection = in.ReadInt16LE();
        if (in.Good() && (m_nDirection < 0 || m_nDirection > 15)) {
            return Refuse(CLASS, "facing outside 0 to 15");
        }
    }
    if ((m_wFlags & GROUP_STATE) != 0) {
        m_dwState = in.ReadUint32LE();
    }
    if ((m_wFlags & GROUP_HIT_POINTS) != 0) {
        m_nHitPoints = in.ReadInt16LE();
        m_nStat[0] = in.ReadInt16LE();
    }
    if ((m_wFlags & GROUP_STATISTICS) != 0) {
        for (INT n = 1; n < 6; n++) {
            m_nStat[n] = in.ReadInt16LE();
        }
    }
    if ((m_wFlags & GROUP_ICONS) != 0) {
        const SHORT nIcons = in.ReadInt16LE();
        if (nIcons > 0) {
            // The same test as for the path: the bytes must be there before the array is made.
            if (!in.Good() || static_cast<DWORD>(nIcons) * 4 > in.Remaining()) {
                return Refuse(CLASS, "portrait icons run past the body");
            }
            m_pPortraitIcons = new DWORD[nIcons];
            m_nPortraitIcons = nIcons;
            for (SHORT n = 0; n < nIcons; n++) {
                m_pPortraitIcons[n] = in.ReadUint32LE();
            }
        }
    }
    if ((m_wFlags & GROUP_ALLEGIANCE) != 0) {
        m_nEA = in.ReadUint8();
        m_nLiveEA = in.ReadUint8();
        m_bNotControllable = in.ReadUint8();
        m_nGeneral = in.ReadUint8();
        m_nLiveGeneral = in.ReadUint8();
    }
    if ((m_wFlags & GROUP_CONDITION) != 0) {
        m_bLevelUpNoticed = in.ReadUint8();
        m_nConHitPointBonus = in.ReadInt32LE();
        for (INT n = 0; n < 5; n++) {
            m_nStatByte[n] = in.ReadUint8();
        }
        m_bActive = in.ReadUint8();
    }
    if ((m_wFlags & GROUP_AREA) != 0) {
        const BYTE nName = in.ReadUint8();
        // The length is checked before the characters are read, and only if the length byte itself
        // was there.
        if (in.Good() && nName > MAX_AREA_NAME) {
            return Refuse(CLASS, "area name over 8 characters");
        }
        const BYTE* pName = in.ReadSpan(nName);
        if (pName != NULL && in.Good()) {
            // The characters up to a zero byte, as a resource name is held.
            const BYTE* pEnd = std::find(pName, pName + nName, 0);
            m_sArea = CString(reinterpret_cast<LPCSTR>(pName), static_cast<int>(pEnd - pName));
        }
    }
    return Finish(in, CLASS);
}

// ---- running on the copy ----

BOOL CMessageSpriteUpdate::Run()
{
    // Takes the creature for exclusive use while the snapshot is applied. FALSE is returned only
    // when that fails; a target of another type, a closed session or a creature controlled here
    // drops the snapshot and still answers TRUE.
    CGameObject* pObject = NULL;
    if (!GetDeny(m_targetId, &pObject)) {
        return FALSE;
    }
    // A snapshot is applied only to a creature that another machine controls.
    if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE && IsSessionOpen() && !IsControlledHere(pObject)) {
        RunOn(static_cast<CGameSprite*>(pObject));
    }
    ReleaseDeny(m_targetId);
    return TRUE;
}

void CMessageSpriteUpdate::RunOn(CGameSprite* pSprite)
{
    // Must come first: the steps below read the area, position, sequence, facing, state, path and
    // hit points without asking whether they were sent.
    FillMissing(pSprite);
    if (m_sArea != NO_AREA) {
        ApplyArea(pSprite);
    } else {
        LeaveArea(pSprite);
    }
    CTavrelEngine* pActive = g_pTavrelTessel != NULL ? dynamic_cast<CTavrelEngine*>(g_pTavrelTessel->m_pActiveEngine)
                                                     : NULL;
    // The active engine is told last, so that it shows the values just applied. When there is
    // none, or it is of another kind, this is skipped.
    if (pActive != NULL) {
        pActive->SelectCharacterById(pSprite->m_id);
        pActive->UpdateCharacterStatus(pSprite->m_id);
    }
}

// Completes a delta with the creature's own present values, so a group that was not sent leads to
// no change when it is applied. The remaining statistics, condition, allegiance and icons are not
// filled in; those are applied only when their flag is set.
void CMessageSpriteUpdate::FillMissing(CGameSprite* pSprite)
{
    CGameArea* pArea = pSprite->GetArea();
    if ((m_wFlags & GROUP_AREA) == 0) {
        m_sArea = pArea != NULL ? pArea->m_resRef.GetResRefStr() : CString(NO_AREA);
    }
    if ((m_wFlags & GROUP_POSITION) == 0) {
        m_ptPos = pSprite->m_pos;
    }
    if ((m_wFlags & GROUP_SEQUENCE) == 0) {
        m_nSequence = pSprite->m_nSequence;
    }
    if ((m_wFlags & GROUP_FACING) == 0) {
        m_nDirection = pSprite->m_nDirection;
    }
    if ((m_wFlags & GROUP_STATE) == 0) {
        m_dwState = pSprite->GetActiveStats()->m_generalState;
    }
    if ((m_wFlags & GROUP_PATH) == 0) {
        m_nMoveSpeed = pSprite->GetMovementRate();
        m_ptDestination = pSprite->m_posDest;
        // The message gets a copy and not the creature's pointer, because BringMotionInStep may
        // hand the message's path over to the creature and the destructor frees what is left.
        delete[] m_pPath;
        m_pPath = NULL;
        m_nPath = 0;
        m_nPathIndex = 0;
        if (pArea != NULL && pSprite->m_pPath != NULL && pSprite->m_nPath > 0) {
            m_nPath = pSprite->m_nPath;
            m_nPathIndex = pSprite->m_nPathIndex;
            m_pPath = CopyOf(pSprite->m_pPath, m_nPath);
        }
    }
    if ((m_wFlags & GROUP_HIT_POINTS) == 0) {
        m_nHitPoints = pSprite->m_baseStats.m_hitPoints;
        m_nStat[0] = pSprite->GetActiveStats()->m_nMaxHitPoints;
    }
}

void CMessageSpriteUpdate::ApplyArea(CGameSprite* pSprite)
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return;
    }
    // 1. Familiars follow the character in slot 0. The creature itself is held here exclusively and
    // is never asked for again.
    FollowLeaderIfFamiliar(pSprite->m_id, m_sArea, m_ptPos);
    // 2, 3.
    CGameArea* pArea = pGame->GetArea(m_sArea);
    // The state is settled before the move, because MoveBetweenAreas reads the dead bit of the
    // base statistics to choose the list for the creature. A revived creature would otherwise be
    // placed as a body.
    pSprite->m_derivedStats.m_generalState = m_dwState;
    if ((pSprite->m_baseStats.m_generalState & CDerivedStats::STATE_DEAD) != 0
        && (m_dwState & CDerivedStats::STATE_DEAD) == 0) {
        pSprite->m_baseStats.m_generalState &= ~CDerivedStats::STATE_DEAD;
    }
    // 4. The transition.
    const CGameArea* pAreaBefore = pSprite->GetArea();
    // Area, cell and walking state are noted before anything moves; the test for a stand line
    // further down compares against them.
    const CPoint cellBefore = PointCell(pSprite->m_pos);
    const BOOL bWalkedBefore = pSprite->m_nSequence == CGameSprite::SEQ_WALK;
    // GetArea by name can find nothing; the move is then still tried, since MoveBetweenAreas may
    // load the area for a global creature.
    if (pArea == NULL || pSprite->GetArea() != pArea) {
        MoveBetweenAreas(pSprite, pArea);
    }
    // 5, 6.
    if (pSprite->GetArea() != NULL) {
        BringMotionInStep(pSprite);
        ApplyMoveSpeed(pSprite);
        // A standing copy that the update sets down elsewhere without a walk of its own (into
        // another area, or by a jump to where its controller stands) tells where it stands now, as
        // a walk's end does: its last such line is where its controller stopped.
        if (!bWalkedBefore && pSprite->m_nSequence != CGameSprite::SEQ_WALK
            && (pSprite->GetArea() != pAreaBefore || PointCell(pSprite->m_pos) != cellBefore)) {
            LogSessionStand(*pSprite);
        }
    } else {
        WarningFailed(__LINE__, __FILE__,
            "Trying to set sequence/position/direction for sprite that should be in an area.", NULL);
    }
    // 7 to 10.
    ApplyStatistics(pSprite);
    if ((m_wFlags & GROUP_CONDITION) != 0) {
        ApplyCondition(pSprite);
    }
    if ((m_wFlags & GROUP_ALLEGIANCE) != 0) {
        ApplyAllegiance(pSprite);
    }
    if ((m_wFlags & GROUP_ICONS) != 0) {
        ApplyIcons(pSprite);
    }
}

// Takes one of three ways. A global creature that stands in an area leaves it through an action
// executed at once; a global creature without an area is placed directly, the area being loaded if
// needed; a creature that is not global jumps. On failure the creature stays where it was, and the
// caller checks its area afterwards.
void CMessageSpriteUpdate::MoveBetweenAreas(CGameSprite* pSprite, CGameArea* pArea)
{
    COmnGame* pGame = Game();
    // A name without an area resource ends the move before any action or loading is started.
    if (g_pTessel == NULL || g_pTessel->cDimm.GetKeyTable()->FindKey(CResRef(m_sArea), RES_TYPE_AREA) == NULL) {
        return;
    }
    if (pSprite->m_bGlobal && pSprite->GetArea() != NULL) {
        CAIAction action(CAIACTION_LEAVEAREALUA);
        action.SetString1(m_sArea);
        action.m_dest = m_ptPos;
        action.m_specificID2 = 1;
        // The old actions are cleared first, so that nothing queued before the move is carried on
        // in the new area.
        pSprite->ClearActions(FALSE);
        pSprite->m_bInterruptPending = TRUE;
        pSprite->SetCurrAction(action);
        pSprite->ExecuteAction();
        CGameArea* pVisible = pGame->GetVisibleArea();
        // If the creature was the last character in the area on view, the view goes with it,
        // provided that it did arrive somewhere.
        if (pVisible != NULL && pVisible->m_nCharacters.load() == 0 && pSprite->GetArea() != NULL) {
            ShowArea(*pGame, pSprite->GetArea());
        }
        return;
    }
    if (pSprite->m_bGlobal) {
        if (pArea == NULL) {
            pArea = pGame->LoadArea(m_sArea, 0xFF, 0, 0);
        }
        if (pArea == NULL) {
            const CString sWarning = "CMessageSpriteUpdate: LoadArea for " + m_sArea + " failed.";
            WarningFailed(__LINE__, __FILE__, static_cast<LPCTSTR>(sWarning), NULL);
            return;
        }
        // A point from a peer is brought into the area first: where no open cell is found the
        // search answers the cell it started from.
        m_ptPos.x = std::clamp<LONG>(m_ptPos.x, 0, std::max<LONG>(static_cast<LONG>(pArea->m_cOmnara.nAreaX) - 1, 0));
        // Both coordinates are held between 0 and the size less one: in an area 1280 wide, 5000
        // becomes 1279 and -7 becomes 0. The inner maximum keeps the upper bound from being -1 for
        // a size of 0, as std::clamp needs its bounds in order.
        m_ptPos.y = std::clamp<LONG>(m_ptPos.y, 0, std::max<LONG>(static_cast<LONG>(pArea->m_cOmnara.nAreaY) - 1, 0));
        CAnimationBase* pAnimation = pSprite->GetAnimation();
        const CPoint cell = pArea->m_search.GetNearestOpenSquare(PointCell(m_ptPos),
            pSprite->GetVisibleTerrainTable(), pSprite->GetFootprintSize(), m_nDirection);
        // Turns the cell back into the pixel at its centre: if squares were 16 wide, cell 10 would
        // give 10 * 16 + 8 = 168.
        const CPoint pt(cell.x * CSearchBitmap::GRID_SQUARE_SIZEX + CSearchBitmap::GRID_SQUARE_SIZEX / 2,
            cell.y * CSearchBitmap::GRID_SQUARE_SIZEY + CSearchBitmap::GRID_SQUARE_SIZEY / 2);
        // Only a dead creature whose animation can lie down goes to the back list; the others go
        // to the front list.
        const BOOL bLying = (pSprite->m_baseStats.m_generalState & CDerivedStats::STATE_DEAD) != 0
            && pAnimation != NULL && pAnimation->CanLieDown();
        // The old value is put back afterwards instead of 0, so a transition already under way
        // around this call keeps its mark.
        const BYTE bWasSuppressed = pGame->m_bInAreaTransition;
        pGame->m_bInAreaTransition = 1;
        pSprite->AddToArea(pArea, pt, 0, bLying ? CGameObject::LIST_BACK : CGameObject::LIST_FRONT);
        pGame->m_bInAreaTransition = bWasSuppressed;
        return;
    }
    pSprite->JumpToArea(m_sArea, m_ptPos, 0, 0, TRUE);
}

void CMessageSpriteUpdate::BringMotionInStep(CGameSprite* pSprite)
{
    // Chooses among four cases by whether the copy was walking and whether the message says it
    // walks. Small differences, mostly of one cell, are left alone so that the copy does not jerk
    // with each update. The old sequence and both end cells are read first, as setSequence, jump
    // and takePath change what they are based on.
    const SHORT nOld = pSprite->m_nSequence;
    const BOOL bPosition = (m_wFlags & GROUP_POSITION) != 0;
    const BOOL bHasPath = m_pPath != NULL && m_nPath > 0;
    const CPoint own = PointCell(pSprite->m_pos);
    const CPoint end = EndCell(m_pPath, m_nPath, m_ptDestination);
    auto setSequence = [&]() {
        // Passed by address, so the weapon check can put another sequence in place before it is
        // set.
        BYTE nSequence = static_cast<BYTE>(m_nSequence);
        pSprite->CheckWeaponAbility(&nSequence);
        pSprite->SetSequence(nSequence);
    };
    auto jump = [&]() { pSprite->JumpToPoint(m_ptPos.x, m_ptPos.y, FALSE, FALSE, FALSE); };
    // The message's path goes over to the creature.
    auto takePath = [&](BOOL bSetIndex) {
        pSprite->SetPath(m_pPath, m_nPath);
        // Clearing the pointer hands over ownership; otherwise the destructor would free the path
        // the creature is walking.
        m_pPath = NULL;
        if (bSetIndex && pSprite->m_pPath != NULL) {
            pSprite->m_nPathIndex = m_nPathIndex;
        }
        pSprite->UpdateTerrainSound();
    };
    if (m_nSequence != SEQ_WALK && nOld != SEQ_WALK) {
        setSequence();
        // A copy within one cell stays where it is. A creature without hit points is not moved by
        // the distance test, but an exactly full update puts it in place in any case.
        if ((m_nHitPoints >= 1 && GetBoxDistance(PointCell(m_ptPos), own) > 1) || m_wFlags == FULL_UPDATE) {
            jump();
        }
        pSprite->SetDirection(m_nDirection);
    } else if (m_nSequence == SEQ_WALK && nOld != SEQ_WALK) {
        // Starts walking.
        const CPoint start = bHasPath ? NodeCell(m_pPath[0]) : PointCell(m_ptPos);
        // When the copy already stands within one cell of the end, has no hit points or was sent
        // no path, nothing is changed, not even the sequence.
        if (GetBoxDistance(own, end) > 1 && m_nHitPoints > 0 && bHasPath) {
            BOOL bJumped = FALSE;
            // The jump is made when the copy is more than one cell from the first node, or when
            // the whole walk spans at most two cells. In between, the copy walks the path from
            // where it stands.
            if (bPosition && (GetBoxDistance(own, start) > 1 || GetBoxDistance(end, start) <= 2)) {
                jump();
                bJumped = TRUE;
            }
            setSequence();
            // The sender's index fits a copy that has just jumped to the sender's position.
            // Without a jump it is taken only when it is past the last node; otherwise the index
            // that SetPath left is kept.
            takePath(bJumped || m_nPathIndex >= m_nPath);
        }
    } else if (m_nSequence == SEQ_WALK) {
        // Walks on: only a path to another end replaces the creature's own.
        const CPoint ownEnd = EndCell(pSprite->m_pPath, pSprite->m_nPath, pSprite->m_posDest);
        // Two paths that end within one cell of each other count as the same walk, so the copy
        // goes on undisturbed even if the nodes between differ.
        if (GetBoxDistance(ownEnd, end) > 1 && m_nHitPoints > 0 && bHasPath) {
            if (bPosition) {
                jump();
            }
            setSequence();
            takePath(TRUE);
        }
    } else {
        // Stops: where the controller stands first, so that the walk ends there (its path gone).
        const CPoint ownEnd = EndCell(pSprite->m_pPath, pSprite->m_nPath, pSprite->m_posDest);
        // If the copy's own walk ends within one cell of the controller's position, it is left to
        // finish that walk and stops there by itself. Only a walk that leads elsewhere is broken
        // off.
        if (m_nHitPoints > 0 && GetBoxDistance(ownEnd, PointCell(m_ptPos)) > 1) {
            if (bPosition) {
                jump();
            }
            setSequence();
            pSprite->SetDirection(m_nDirection);
        }
    }
}

void CMessageSpriteUpdate::ApplyMoveSpeed(CGameSprite* pSprite)
{
    // Without an animation or a path there is no step to work out, and an unchanged speed leaves
    // the present one valid.
    if (pSprite->GetAnimation() == NULL || pSprite->m_pPath == NULL || m_nMoveSpeed == pSprite->GetMovementRate()) {
        return;
    }
    pSprite->m_animation.SetPersonalSpace(m_nMoveSpeed);
    // The step toward the node walked to, at the new speed (y in 4/3 scale, 1024 per pixel).
    const LONGLONG dx = static_cast<LONGLONG>(pSprite->m_posNodeTarget.x) - pSprite->m_pos.x;
    const LONGLONG dy = static_cast<LONGLONG>(pSprite->m_posNodeTarget.y) - pSprite->m_pos.y;
    // The length counts y at 4/3, hence 16/9 on its square. For dx = 30 and dy = 30 that is 900 +
    // 1600 = 2500, so d = 50.
    const LONGLONG d = std::llround(std::sqrt(static_cast<double>(dx * dx + dy * dy * 16 / 9)));
    // Already at the node: the step is zero, and the divisions by d below are avoided.
    if (d == 0) {
        pSprite->m_posStep = CPoint(0, 0);
        return;
    }
    // Held in 64 bits because the products outgrow 32: dx = 10000 at speed 255 gives 10000 * 1024
    // * 255, over 2.6 thousand million.
    const LONGLONG s = m_nMoveSpeed;
    const LONGLONG dyScaled = dy * 4 / 3 * 1024;
    if (s <= 8) {
        // Up to speed 8 the step has exactly the length s. With dx = dy = 30, d = 50 and s = 5 it
        // is 3072 and 4096, that is 3 and 4 pixels in scale, of length 5. Speed 0 gives a zero
        // step.
        pSprite->m_posStep = CPoint(static_cast<LONG>(dx * 1024 * s / d), static_cast<LONG>(dyScaled * s / d));
    } else {
        // Above 8 the distance is split into a whole number of steps, rounded to the nearest and
        // at least one. With d = 50 and s = 9, c = (50 + 4) / 9 = 6, so x advances 30720 / 6 =
        // 5120 a step.
        const LONGLONG c = d < s ? 1 : (d + s / 2) / s;
        pSprite->m_posStep = CPoint(static_cast<LONG>(dx * 1024 / c), static_cast<LONG>(dyScaled / c));
    }
}

void CMessageSpriteUpdate::ApplyStatistics(CGameSprite* pSprite)
{
    CDerivedStats& working = pSprite->m_derivedStats;
    // Hit points and maximum are written each time, since FillMissing has supplied them when they
    // were not sent. The other five are valid only with their group.
    pSprite->m_baseStats.m_hitPoints = m_nHitPoints;
    working.m_nMaxHitPoints = m_nStat[0];
    if ((m_wFlags & GROUP_STATISTICS) != 0) {
        working.m_nArmorClass = m_nStat[1];
        working.m_nACModifier1 = m_nStat[2];
        working.m_nACModifier2 = m_nStat[3];
        working.m_nACModifier3 = m_nStat[4];
        working.m_nACModifier4 = m_nStat[5];
    }
}

void CMessageSpriteUpdate::ApplyCondition(CGameSprite* pSprite)
{
    pSprite->m_nConHPBonus = m_nConHitPointBonus;
    pSprite->m_bLevelUpNotice = m_bLevelUpNoticed;
    CDerivedStats& stats = *pSprite->GetActiveStats();
    SetConditionStats(stats, m_nStatByte);
    // Index 4 is stat 58. While it is not zero the animation gets 0 and no remote update stays
    // pending.
    if (m_nStatByte[4] != 0) {
        if (pSprite->GetAnimation() != NULL) {
            pSprite->m_animation.SetPersonalSpace(0);
        }
        pSprite->m_bPendingRemoteUpdate = FALSE;
    } else if (stats.m_nStat70 == 0 && (stats.m_generalState & STATE_HELD_BITS) == 0) {
        LONG idExempt = CGameObjectArray::INVALID_INDEX;
        // A freeze counts only if this creature is not the exempt one; a stat 197 other than zero
        // lets it through even then.
        const BOOL bFrozenByOther = CGameSprite::RebuildWorldFreeze(&idExempt) != 0 && idExempt != pSprite->m_id;
        if (!(bFrozenByOther && stats.m_nStat197 == 0)
            && ((stats.m_generalState & CDerivedStats::STATE_DEAD) == 0 || pSprite->m_nSequence == SEQ_DEAD_LYING)) {
            pSprite->m_bPendingRemoteUpdate = TRUE;
        }
    }
    pSprite->SetActive(m_bActive);
}

void CMessageSpriteUpdate::ApplyAllegiance(CGameSprite* pSprite)
{
    // Starts from the creature's present type so that only these two fields change and the rest of
    // it is passed back as it was.
    CAIObjectType type = pSprite->GetAIType();
    type.m_ea = m_nEA;
    type.m_general = m_nGeneral;
    pSprite->SetAllAITypes(type, FALSE, FALSE);
    COmnGame* pGame = Game();
    // A current allegiance of 30 or more takes the creature out of the allies; 29 would leave it
    // there.
    if (m_nEA >= 30 && pGame != NULL) {
        pGame->RemoveCharacterFromAllies(pSprite->m_id);
    }
    // Written after SetAllAITypes, so the values sent for the original type stand whatever that
    // call has set.
    pSprite->m_typeAIOriginal.m_ea = m_nLiveEA;
    pSprite->m_typeAIOriginal.m_general = m_nLiveGeneral;
    pSprite->m_bMoraleBroken = m_bNotControllable;
}

void CMessageSpriteUpdate::ApplyIcons(CGameSprite* pSprite)
{
    std::vector<SHORT>& icons = pSprite->m_lstPortraitIcons;
    // The list is rebuilt only if the count or a value differs. A group sent with a count of 0
    // clears it.
    BOOL bSame = icons.size() == static_cast<size_t>(m_nPortraitIcons);
    for (SHORT n = 0; bSame && n < m_nPortraitIcons; n++) {
        bSame = static_cast<DWORD>(icons[n]) == m_pPortraitIcons[n];
    }
    if (bSame) {
        return;
    }
    icons.clear();
    for (SHORT n = 0; n < m_nPortraitIcons; n++) {
        icons.push_back(static_cast<SHORT>(m_pPortraitIcons[n]));
    }
}

void CMessageSpriteUpdate::LeaveArea(CGameSprite* pSprite)
{
    // Takes the copy out of its area when its controller has it in none, then moves the view if no
    // character is left in the visible area. A creature that already stands nowhere skips the
    // first part.
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return;
    }
    if (pSprite->GetArea() != NULL) {
        const BYTE bWasSuppressed = pGame->m_bInAreaTransition;
        pGame->m_bInAreaTransition = 1;
        // A creature that is not global stays in the object table while it stands in no area.
        const LONG bDelete = pSprite->m_bDeleteOnRemove;
        if (!pSprite->m_bGlobal) {
            pSprite->m_bDeleteOnRemove = 0;
        }
        pSprite->RemoveFromArea();
        if (!pSprite->m_bGlobal) {
            pSprite->m_bDeleteOnRemove = bDelete;
        }
        pGame->m_bInAreaTransition = bWasSuppressed;
    }
    CGameArea* pVisible = pGame->GetVisibleArea();
    // The view stays where it is as long as another character stands in the visible area.
    if (pVisible == NULL || pVisible->m_nCharacters.load() != 0) {
        return;
    }
    ShowArea(*pGame, NULL);
    // The view goes to the character in slot 0 (never the creature held here: it has just left).
    const LONG idLeader = pGame->GetCharacterSlot(0);
    CGameObject* pLeader = NULL;
    // The character in slot 0 is read under a share, released below. If it cannot be had or stands
    // in no area itself, no new area is shown here.
    if (idLeader != pSprite->m_id && GetShare(idLeader, &pLeader)) {
        if (CGameArea* pArea = pLeader->GetArea()) {
            pGame->SetVisibleArea(pArea->m_nAreaId);
            pArea->OnActivate();
        }
        ReleaseShare(idLeader);
    }
}
