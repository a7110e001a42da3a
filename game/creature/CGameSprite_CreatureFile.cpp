// CGameSprite: the creature file's reader and writer.
//
// TEMPORARY placeholder, written so that the creature core builds before the reader is done:
// Unmarshal keeps the bytes, takes the kept header, the identity, the script name and the dialog
// from data of at least 724 bytes that begins "CRE V1.0" (other data only keeps its bytes and
// makes a creature of 1 hit point) and makes the animation; Marshal writes the kept bytes back with the kept header, the identity and
// the dialog over them. The
// creature-file aspect replaces this file.
#include "CGameSprite.h"

#include <cstring>

#include "CAnimationBase.h"
#include "CCreatureFileKnownSpell.h"
#include "CCreatureFileMemorizedSpell.h"
#include "CGameEffect.h"
#include "CItem.h"
#include "stream/ByteOrder.h"

namespace {

constexpr DWORD CRE_IDENTITY = 0x270; // EA, general, race, class, specific, gender
constexpr DWORD CRE_ALIGNMENT = 0x27B;
constexpr DWORD CRE_SCRIPT_NAME = 0x280;
constexpr DWORD CRE_SLOT_TABLE_OFFSET = 0x2B8;
constexpr DWORD CRE_DIALOG = 0x2CC;
constexpr DWORD CRE_SLOT_TABLE_SIZE = 80;
const char CRE_SIGNATURE[] = "CRE V1.0";

} // namespace

BOOL CGameSprite::IsCreatureFile(const BYTE* pData, DWORD nSize)
{
    return pData != nullptr && nSize >= static_cast<DWORD>(CRE_HEADER_SIZE) && memcmp(pData, CRE_SIGNATURE, 8) == 0;
}

BOOL CGameSprite::Unmarshal(const BYTE* pCreature, LONG creatureSize, WORD facing)
{
    if (pCreature != nullptr && creatureSize > 0) {
        m_aCreatureData.assign(pCreature, pCreature + creatureSize);
    }
    if (IsCreatureFile(pCreature, creatureSize)) {
        const BYTE* p = pCreature;
        memcpy(m_baseStats.GetBytes(), p + CCreatureFileHeader::FILE_OFFSET, CCreatureFileHeader::SIZE);
        const BYTE* id = p + CRE_IDENTITY;
        CAIObjectType type(id[0], id[1], id[2], id[3], id[4], id[5], p[CRE_ALIGNMENT], m_id);
        type.m_sName = CString(reinterpret_cast<const char*>(p + CRE_SCRIPT_NAME),
            static_cast<int>(strnlen(reinterpret_cast<const char*>(p + CRE_SCRIPT_NAME), 32)));
        m_typeAI = type;
        m_typeAIOriginal = type;
        m_typeAIPersistent = type;
        m_dialog = CResRef(p + CRE_DIALOG);
        m_derivedStats.Reload(m_baseStats.GetBytes(), CCreatureFileHeader::SIZE, m_memorizedSpellsLevelMage,
            m_memorizedSpellsLevelPriest);
    } else {
        // Data that is no creature file makes a living creature of 1 hit point (earlier tests build
        // their creatures so).
        m_baseStats.m_hitPoints = 1;
        m_baseStats.m_maxHitPoints = 1;
    }
    m_animation.SetAnimation(CAnimationBase::Create(
        static_cast<WORD>(m_baseStats.m_animationType), m_baseStats.m_colors, facing));
    return TRUE;
}

void CGameSprite::Marshal(BYTE** ppData, DWORD* pnSize, WORD* pFacing, BOOL /*bSaveGame*/)
{
    std::vector<BYTE> a;
    if (!m_aCreatureData.empty() && !IsCreatureFile(m_aCreatureData.data(), static_cast<DWORD>(m_aCreatureData.size()))) {
        // Data that is no creature file goes back as it came.
        *pnSize = static_cast<DWORD>(m_aCreatureData.size());
        *ppData = new BYTE[m_aCreatureData.size()];
        memcpy(*ppData, m_aCreatureData.data(), m_aCreatureData.size());
        if (pFacing != nullptr) {
            *pFacing = static_cast<WORD>(m_nDirection);
        }
        return;
    }
    if (IsCreatureFile(m_aCreatureData.data(), static_cast<DWORD>(m_aCreatureData.size()))) {
        a = m_aCreatureData;
    } else {
        // An empty creature: the header, no sections, the item slot table with every slot empty.
        a.assign(CRE_HEADER_SIZE + CRE_SLOT_TABLE_SIZE, 0);
        memcpy(a.data(), CRE_SIGNATURE, 8);
        WriteUint32LE(a.data() + CRE_SLOT_TABLE_OFFSET, CRE_HEADER_SIZE);
        for (DWORD w = 0; w < 38; w++) {
            WriteUint16LE(a.data() + CRE_HEADER_SIZE + 2 * w, 0xFFFF);
        }
        WriteUint16LE(a.data() + CRE_HEADER_SIZE + 2 * 38, 1000);
    }
    BYTE* p = a.data();
    memcpy(p + CCreatureFileHeader::FILE_OFFSET, m_baseStats.GetBytes(), CCreatureFileHeader::SIZE);
    BYTE* id = p + CRE_IDENTITY;
    id[0] = m_typeAI.m_nEnemyAlly;
    id[1] = m_typeAI.m_nGeneral;
    id[2] = m_typeAI.m_nRace;
    id[3] = m_typeAI.m_nClass;
    id[4] = m_typeAI.m_nSpecifics;
    id[5] = m_typeAI.m_nGender;
    p[CRE_ALIGNMENT] = m_typeAI.m_nAlignment;
    m_dialog.CopyToBytes(p + CRE_DIALOG);

    *pnSize = static_cast<DWORD>(a.size());
    *ppData = new BYTE[a.size()];
    memcpy(*ppData, a.data(), a.size());
    if (pFacing != nullptr) {
        *pFacing = static_cast<WORD>(m_nDirection);
    }
}

void CGameSprite::LoadCreatureScripts() { }

void CGameSprite::UpdateNameText() { }

void CGameSprite::ClearCreatureData(BOOL bFull)
{
    for (CPtrList& l : m_knownSpellsPriest) {
        while (!l.IsEmpty()) {
            delete static_cast<CCreatureFileKnownSpell*>(l.RemoveHead());
        }
    }
    for (CPtrList& l : m_knownSpellsMage) {
        while (!l.IsEmpty()) {
            delete static_cast<CCreatureFileKnownSpell*>(l.RemoveHead());
        }
    }
    for (CPtrList& l : m_knownSpellsInnate) {
        while (!l.IsEmpty()) {
            delete static_cast<CCreatureFileKnownSpell*>(l.RemoveHead());
        }
    }
    for (CPtrList& l : m_memorizedSpellsPriest) {
        while (!l.IsEmpty()) {
            delete static_cast<CCreatureFileMemorizedSpell*>(l.RemoveHead());
        }
    }
    for (CPtrList& l : m_memorizedSpellsMage) {
        while (!l.IsEmpty()) {
            delete static_cast<CCreatureFileMemorizedSpell*>(l.RemoveHead());
        }
    }
    for (CPtrList& l : m_memorizedSpellsInnate) {
        while (!l.IsEmpty()) {
            delete static_cast<CCreatureFileMemorizedSpell*>(l.RemoveHead());
        }
    }
    for (CItem*& pItem : m_equipment.m_items) {
        delete pItem;
        pItem = nullptr;
    }
    while (!m_timedEffects.IsEmpty()) {
        delete static_cast<CGameEffect*>(m_timedEffects.RemoveHead());
    }
    while (!m_equipedEffects.IsEmpty()) {
        delete static_cast<CGameEffect*>(m_equipedEffects.RemoveHead());
    }
    if (bFull) {
        m_baseStats.Clear();
    }
}
