// CGameSprite: the creature's area creature record (the 272-byte record an area file keeps for
// every creature standing in it, with the creature file behind it) and its part of the object-add
// record that tells the peers of a session about a creature entering an area.
//
// Object-add record (no padding):
//   1 + n  n (1 to 254) and the n characters of the resource name; or 0xFF, the 32-bit remote
//          object id and the 32-bit remote player id of the creature an image copies
//   1 + m  m (1 to 255) and the m characters of the area's resource name
//   8      x, y (32-bit each)
//   1      the allegiance byte of the persistent identity
#include "CGameSprite.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "CAIScript.h"
#include "CGameArea.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "stream/ByteOrder.h"

namespace {

COmnGame* Game()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// The script levels of the record's five script names at 0x50 ... 0x70, and where each keeps its
// name in the creature file's five script names (levels 0, 4, 5, 6, 7).
constexpr SHORT RECORD_SCRIPT_LEVELS[5] = { 0, 6, 4, 5, 7 };
constexpr INT RECORD_SCRIPT_FILE_INDEX[5] = { 0, 3, 1, 2, 4 };
constexpr INT RECORD_SPECIFIC_SCRIPT = 5;
constexpr SHORT SPECIFIC_SCRIPT_LEVEL = 2;
constexpr LONG AREA_MARGIN = 100;
constexpr DWORD CREATURE_FLAG_EXPORTED = 0x80000000u;

LONG Clamp(LONG v, LONG lo, LONG hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

} // namespace

void CGameSprite::MarshalAreaCreature(CAreaFileCreature** ppCreature, BYTE** ppData, DWORD* pnData)
{
    if (ppCreature == nullptr || ppData == nullptr || pnData == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "ppCreature != NULL", nullptr);
    }
    // 1. A creature in no area is written as standing at 0, 0 of the game's visible area, where
    // no clamping moves it; it keeps that position.
    CGameArea* pArea = m_pArea;
    if (pArea == nullptr) {
        m_pos = CPoint(0, 0);
        m_posExact = CPoint(0, 0);
    }
    // 2.
    m_baseStats.m_flags &= ~CREATURE_FLAG_EXPORTED;
    CAreaFileCreature* pRecord = new CAreaFileCreature();
    // 3. The first character of a name that already carries '*' is the one kept from before.
    BYTE raw[CResRef::SIZE];
    m_resRef.CopyToBytes(raw);
    pRecord->m_firstChar = raw[0] == '*' ? m_cFirstResRefChar : raw[0];
    raw[0] = '*';
    pRecord->m_creatureResRef = CResRef(raw);
    // 4. The position stays within 100 pixels of the area; a moved creature's walking starts again
    // from its new exact position.
    if (pArea != nullptr) {
        const CPoint clamped(Clamp(m_pos.x, -AREA_MARGIN, pArea->m_cOmnara.nAreaX + AREA_MARGIN),
            Clamp(m_pos.y, -AREA_MARGIN, pArea->m_cOmnara.nAreaY + AREA_MARGIN));
        if (clamped != m_pos) {
            m_pos = clamped;
            m_posExact = CPoint(m_pos.x * 1024, static_cast<LONG>(static_cast<LONGLONG>(m_pos.y) * 4096 / 3));
        }
    }
    pRecord->m_posX = static_cast<WORD>(m_pos.x);
    pRecord->m_posY = static_cast<WORD>(m_pos.y);
    pRecord->m_posStartX = static_cast<WORD>(m_posStart.x);
    pRecord->m_posStartY = static_cast<WORD>(m_posStart.y);
    pRecord->m_bSpawned = m_bSpawned;
    pRecord->m_expiry = m_nExpiryTime == EXPIRY_NEVER ? CAreaFileCreature::EXPIRY_NEVER : m_nExpiryTime / 15;
    pRecord->m_nMoveRestrictDistance = m_nMoveRestrictDistance;
    pRecord->m_nMoveRestrictDistanceToObject = m_nMoveRestrictDistanceToObject;
    // Hour n is kept in bit n - 1 (hour 0 in bit 23).
    const DWORD dwHours = m_dwSchedule & 0x00FFFFFFu;
    pRecord->m_schedule = ((dwHours >> 1) | ((dwHours & 1u) << 23)) & 0x00FFFFFFu;
    // 5. The data's buffer goes back through ppData (not through m_creatureOffset, four bytes,
    // too narrow for an address here); its size is kept in the record as well.
    BYTE* pData = nullptr;
    DWORD nData = 0;
    WORD nFacing = 0;
    Marshal(&pData, &nData, &nFacing, TRUE);
    pRecord->m_facing = nFacing;
    pRecord->m_creatureSize = nData;
    // 6.
    if (GetScript(SPECIFIC_SCRIPT_LEVEL) != nullptr) {
        pRecord->m_scripts[RECORD_SPECIFIC_SCRIPT] = m_resRefSpecificScript;
    }
    pRecord->m_nTimesTalkedTo = m_nTimesTalkedTo;
    const CString& sName = m_typeAI.m_name;
    memcpy(pRecord->m_name, static_cast<const char*>(sName),
        std::min<size_t>(static_cast<size_t>(sName.GetLength()), sizeof(pRecord->m_name)));
    *ppCreature = pRecord;
    *ppData = pData;
    *pnData = nData;
}

void CGameSprite::UnmarshalAreaCreature(const CAreaFileCreature* pCreature)
{
    if (pCreature == nullptr) {
        return;
    }
    const CAreaFileCreature& r = *pCreature;
    // 1.
    m_nTimesTalkedTo = r.m_nTimesTalkedTo;
    // 2. Only the names that are set override the creature file's.
    if (!r.m_dialog.IsEmpty()) {
        m_dialog = r.m_dialog;
    }
    for (INT i = 0; i < 5; i++) {
        const CResRef& name = r.m_scripts[i];
        if (name.IsEmpty()) {
            continue;
        }
        SetScript(RECORD_SCRIPT_LEVELS[i], new CAIScript(name));
        name.CopyToBytes(m_baseStats.m_scripts[RECORD_SCRIPT_FILE_INDEX[i]]);
    }
    const CResRef& specific = r.m_scripts[RECORD_SPECIFIC_SCRIPT];
    if (!specific.IsEmpty()) {
        SetScript(SPECIFIC_SCRIPT_LEVEL, new CAIScript(specific));
        m_resRefSpecificScript = specific;
    }
    // 3. The name is read up to its 32 characters or its first zero.
    if ((r.m_flags & CAreaFileCreature::FLAG_TAKE_NAME) != 0) {
        const CString sName(r.m_name, static_cast<int>(strnlen(r.m_name, sizeof(r.m_name))));
        m_typeAI.m_name = sName;
        m_typeAIOriginal.m_name = sName;
        m_typeAIPersistent.m_name = sName;
    }
    // 4.
    m_cFirstResRefChar = r.m_firstChar;
}

void CGameSprite::MarshalObjectAdd(BYTE** ppData, DWORD* pnSize)
{
    if (ppData == nullptr || pnSize == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "pData != NULL", nullptr);
    }
    // 1. Identification.
    std::string sName(static_cast<const char*>(m_resRef.GetResRefStr()));
    BOOL bById = FALSE;
    LONG idRemoteObject = m_remoteObjectId;
    LONG idRemotePlayer = m_remotePlayerId;
    if (m_bIsImage && !sName.empty() && sName[0] == '*') {
        bById = TRUE;
        COmnGame* pGame = Game();
        CGameObject* pSource = nullptr;
        BYTE rc = CGameObjectArray::BAD_INDEX;
        if (pGame != nullptr) {
            do {
                rc = pGame->m_cObjectArray.GetShare(
                    m_idImageSource, CGameObjectArray::THREAD_ASYNCH, &pSource, INFINITE);
            } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
        }
        if (rc == CGameObjectArray::SUCCESS) {
            idRemoteObject = pSource->m_remoteObjectId;
            idRemotePlayer = pSource->m_remotePlayerId;
            pGame->m_cObjectArray.ReleaseShare(m_idImageSource, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        }
    } else if (!sName.empty() && sName[0] == '*') {
        sName[0] = static_cast<char>(m_cFirstResRefChar);
    }
    // 2. The area.
    const std::string sArea = m_pArea != nullptr
        ? std::string(static_cast<const char*>(m_pArea->m_resRef.GetResRefStr()))
        : std::string();
    if (sArea.empty()) {
        AssertionFailed(__LINE__, __FILE__, "nAreaStringLength != 0", nullptr);
    }
    const DWORD nSize = static_cast<DWORD>((bById ? 1 + 8 : 1 + sName.size()) + 1 + sArea.size() + 8 + 1);
    BYTE* p = new BYTE[nSize];
    DWORD cnt = 0;
    if (bById) {
        p[cnt++] = 0xFF;
        WriteUint32LE(p + cnt, static_cast<DWORD>(idRemoteObject));
        WriteUint32LE(p + cnt + 4, static_cast<DWORD>(idRemotePlayer));
        cnt += 8;
    } else {
        p[cnt++] = static_cast<BYTE>(sName.size());
        memcpy(p + cnt, sName.data(), sName.size());
        cnt += static_cast<DWORD>(sName.size());
    }
    p[cnt++] = static_cast<BYTE>(sArea.size());
    memcpy(p + cnt, sArea.data(), sArea.size());
    cnt += static_cast<DWORD>(sArea.size());
    WriteUint32LE(p + cnt, static_cast<DWORD>(m_pos.x));
    WriteUint32LE(p + cnt + 4, static_cast<DWORD>(m_pos.y));
    cnt += 8;
    p[cnt++] = m_typeAIPersistent.m_ea;
    // 3.
    if (cnt != nSize) {
        AssertionFailed(__LINE__, __FILE__, "cnt == *dwSize", nullptr);
    }
    *ppData = p;
    *pnSize = nSize;
}
