// CGameSprite: the creature file's modelled fields and the creature's side of the saved-game
// record (TEMPORARY stand-in, replaced by issue 23; see the header).
#include "CGameSprite.h"

#include <algorithm>
#include <cstring>

#include "CGameArea.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "stream/ByteOrder.h"

namespace {

// Creature-file offsets of the modelled fields.
constexpr DWORD CRE_NAME = 0x008;
constexpr DWORD CRE_FLAGS = 0x010;
constexpr DWORD CRE_XP = 0x018;
constexpr DWORD CRE_GOLD = 0x01C;
constexpr DWORD CRE_STATE = 0x020;
constexpr DWORD CRE_HIT_POINTS = 0x024;
constexpr DWORD CRE_MAX_HIT_POINTS = 0x026;
constexpr DWORD CRE_ANIMATION = 0x028;
constexpr DWORD CRE_COLORS = 0x02C;
constexpr DWORD CRE_PORTRAIT_SMALL = 0x034;
constexpr DWORD CRE_PORTRAIT_LARGE = 0x03C;
constexpr DWORD CRE_LEVELS = 0x234;
constexpr DWORD CRE_KIT = 0x244;
constexpr DWORD CRE_IDENTITY = 0x270; // EA, general, race, class, specific, gender
constexpr DWORD CRE_ALIGNMENT = 0x27B;
constexpr DWORD CRE_SCRIPT_NAME = 0x280;
constexpr DWORD CRE_SLOT_TABLE_OFFSET = 0x2B8;
constexpr DWORD CRE_DIALOG = 0x2CC;
const char CRE_SIGNATURE[] = "CRE V1.0";

COmnGame* Game() { return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr; }

// The portrait position of id in the game's party, -1 outside it.
INT PortraitOf(COmnGame* pGame, LONG id)
{
    for (INT n = 0; pGame != nullptr && n < COMNGAME_MAXCHARACTERS; n++) {
        if (pGame->m_characterPortraits[n] == id) {
            return n;
        }
    }
    return -1;
}

BOOL InCharacterSlot(COmnGame* pGame, LONG id)
{
    for (INT n = 0; pGame != nullptr && n < COMNGAME_MAXCHARACTERS; n++) {
        if (pGame->m_characters[n] == id) {
            return TRUE;
        }
    }
    return FALSE;
}

void PutResRef(BYTE* p, const CResRef& r) { r.CopyToBytes(p); }

} // namespace

BOOL CGameSprite::IsCreatureFile(const BYTE* pData, DWORD nSize)
{
    return pData != nullptr && nSize >= CRE_HEADER_SIZE && memcmp(pData, CRE_SIGNATURE, 8) == 0;
}

void CGameSprite::ReadCreatureFile()
{
    const BYTE* p = m_aCreatureData.data();
    m_bCreatureFile = TRUE;
    m_nNameRef = ReadUint32LE(p + CRE_NAME);
    m_dwCreatureFlags = ReadUint32LE(p + CRE_FLAGS);
    m_nXP = ReadUint32LE(p + CRE_XP);
    m_nGold = ReadUint32LE(p + CRE_GOLD);
    m_dwState = ReadUint32LE(p + CRE_STATE);
    // The state in use answers IsAlive and the other state tests.
    m_baseStats.m_generalState = m_dwState;
    m_derivedStats.m_generalState = m_dwState;
    m_nHitPoints = ReadInt16LE(p + CRE_HIT_POINTS);
    m_nMaxHitPoints = ReadInt16LE(p + CRE_MAX_HIT_POINTS);
    m_animationId = ReadUint32LE(p + CRE_ANIMATION);
    memcpy(m_aColors, p + CRE_COLORS, COLOR_COUNT);
    m_portraitSmall = CResRef(p + CRE_PORTRAIT_SMALL);
    m_portraitLarge = CResRef(p + CRE_PORTRAIT_LARGE);
    memcpy(m_aLevels, p + CRE_LEVELS, 3);
    m_nKit = (static_cast<DWORD>(ReadUint16LE(p + CRE_KIT)) << 16) | ReadUint16LE(p + CRE_KIT + 2);
    const BYTE* id = p + CRE_IDENTITY;
    CAIObjectType type(id[0], id[1], id[2], id[3], id[4], id[5], p[CRE_ALIGNMENT], m_id);
    type.m_sName = CString(reinterpret_cast<const char*>(p + CRE_SCRIPT_NAME),
        static_cast<int>(strnlen(reinterpret_cast<const char*>(p + CRE_SCRIPT_NAME), 32)));
    m_typeAI = type;
    m_dialog = CResRef(p + CRE_DIALOG);
}

void CGameSprite::Marshal(BYTE** ppData, DWORD* pnSize, WORD* pFacing)
{
    std::vector<BYTE> a;
    if (m_bCreatureFile) {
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
    WriteUint32LE(p + CRE_NAME, m_nNameRef);
    WriteUint32LE(p + CRE_FLAGS, m_dwCreatureFlags);
    WriteUint32LE(p + CRE_XP, m_nXP);
    WriteUint32LE(p + CRE_GOLD, m_nGold);
    WriteUint32LE(p + CRE_STATE, m_dwState);
    WriteUint16LE(p + CRE_HIT_POINTS, static_cast<WORD>(m_nHitPoints));
    WriteUint16LE(p + CRE_MAX_HIT_POINTS, static_cast<WORD>(m_nMaxHitPoints));
    WriteUint32LE(p + CRE_ANIMATION, m_animationId);
    memcpy(p + CRE_COLORS, m_aColors, COLOR_COUNT);
    PutResRef(p + CRE_PORTRAIT_SMALL, m_portraitSmall);
    PutResRef(p + CRE_PORTRAIT_LARGE, m_portraitLarge);
    memcpy(p + CRE_LEVELS, m_aLevels, 3);
    WriteUint16LE(p + CRE_KIT, static_cast<WORD>(m_nKit >> 16));
    WriteUint16LE(p + CRE_KIT + 2, static_cast<WORD>(m_nKit));
    BYTE* id = p + CRE_IDENTITY;
    id[0] = m_typeAI.m_nEnemyAlly;
    id[1] = m_typeAI.m_nGeneral;
    id[2] = m_typeAI.m_nRace;
    id[3] = m_typeAI.m_nClass;
    id[4] = m_typeAI.m_nSpecifics;
    id[5] = m_typeAI.m_nGender;
    p[CRE_ALIGNMENT] = m_typeAI.m_nAlignment;
    memset(p + CRE_SCRIPT_NAME, 0, 32);
    const char* szScript = static_cast<const char*>(m_typeAI.m_sName);
    memcpy(p + CRE_SCRIPT_NAME, szScript, strnlen(szScript, 32));
    PutResRef(p + CRE_DIALOG, m_dialog);

    *pnSize = static_cast<DWORD>(a.size());
    *ppData = new BYTE[a.size()];
    memcpy(*ppData, a.data(), a.size());
    if (pFacing != nullptr) {
        *pFacing = m_nFacing;
    }
}

void CGameSprite::MarshalSaveCharacter(CGameSaveCharacter* pRecord, BOOL bNotPlaced)
{
    COmnGame* pGame = Game();
    CGameSaveCharacter& r = *pRecord;
    r = m_savedCharacter;
    r.m_aCreatureData.clear();
    r.m_nCreatureOffset = 0;

    BYTE* pData = nullptr;
    DWORD nData = 0;
    WORD nFacing = 0;
    Marshal(&pData, &nData, &nFacing);
    r.m_aCreatureData.assign(pData, pData + nData);
    delete[] pData;
    r.m_nCreatureSize = nData;
    r.m_nFacing = nFacing;

    const BOOL bInSlot = InCharacterSlot(pGame, m_id);
    r.m_wFlags = 0;
    if (m_bSelected) {
        r.m_wFlags |= CGameSaveCharacter::FLAG_SELECTED;
    }
    if (bNotPlaced || (bInSlot && m_pArea == nullptr)) {
        r.m_wFlags |= CGameSaveCharacter::FLAG_NOT_PLACED;
    }
    const INT nPortrait = PortraitOf(pGame, m_id);
    r.m_wPartyPosition = nPortrait >= 0 ? static_cast<WORD>(nPortrait) : CGameSaveCharacter::NOT_IN_PARTY;

    BYTE raw[8];
    m_resRef.CopyToBytes(raw);
    r.m_nResRefFirstChar = raw[0] == '*' ? m_nResRefFirstChar : raw[0];
    raw[0] = '*';
    memcpy(r.m_creatureResRef, raw, 8);

    r.m_viewX = 0;
    r.m_viewY = 0;
    if (m_pArea != nullptr) {
        m_pArea->m_resRef.CopyToBytes(r.m_areaName);
        LONG x = 0;
        LONG y = 0;
        m_pArea->m_cOmnara.GetViewPosition(x, y);
        r.m_viewX = static_cast<WORD>(x);
        r.m_viewY = static_cast<WORD>(y);
    } else if (bInSlot) {
        CResRef("NO_AREA").CopyToBytes(r.m_areaName);
    } else {
        m_rememberedArea.CopyToBytes(r.m_areaName);
    }
    r.m_posX = static_cast<WORD>(m_pos.x);
    r.m_posY = static_cast<WORD>(m_pos.y);

    for (INT i = 0; i < CGameSaveCharacter::NUM_QUICK_WEAPONS; i++) {
        r.m_quickWeaponSlots[i] = static_cast<WORD>(m_aQuickWeapons[i].m_nSlot);
        r.m_quickWeaponAbilities[i] = static_cast<WORD>(m_aQuickWeapons[i].m_nAbility);
    }
    for (INT i = 0; i < CGameSaveCharacter::NUM_QUICK_SPELLS; i++) {
        m_aQuickSpells[i].m_resRef.CopyToBytes(r.m_quickSpells[i]);
    }
    for (INT i = 0; i < CGameSaveCharacter::NUM_QUICK_ITEMS; i++) {
        r.m_quickItemSlots[i] = static_cast<WORD>(m_aQuickItems[i].m_nSlot);
        r.m_quickItemAbilities[i] = static_cast<WORD>(m_aQuickItems[i].m_nAbility);
    }
    memset(r.m_name, 0, sizeof(r.m_name));
    if (m_nNameRef == static_cast<STRREF>(-1)) {
        const char* szName = static_cast<const char*>(m_sName);
        memcpy(r.m_name, szName, strnlen(szName, sizeof(r.m_name)));
    }
}

void CGameSprite::UnmarshalSaveCharacter(const CGameSaveCharacter* pRecord, BOOL bParty, BOOL bProgress)
{
    (void)bProgress;
    COmnGame* pGame = Game();
    const CGameSaveCharacter& r = *pRecord;
    m_savedCharacter = r;
    m_savedCharacter.m_aCreatureData.clear();
    if (m_savedCharacter.m_strStrongestKillName == 0) {
        m_savedCharacter.m_strStrongestKillName = static_cast<DWORD>(-1);
    }
    m_nFacing = static_cast<WORD>(r.m_nFacing);
    m_pos.x = r.m_posX == 0xFFFF ? -1 : static_cast<LONG>(r.m_posX);
    m_pos.y = r.m_posY == 0xFFFF ? -1 : static_cast<LONG>(r.m_posY);
    for (INT i = 0; i < CGameSaveCharacter::NUM_QUICK_WEAPONS; i++) {
        m_aQuickWeapons[i].m_nSlot = static_cast<SHORT>(r.m_quickWeaponSlots[i]);
        m_aQuickWeapons[i].m_nAbility = static_cast<SHORT>(r.m_quickWeaponAbilities[i]);
    }
    for (INT i = 0; i < CGameSaveCharacter::NUM_QUICK_SPELLS; i++) {
        m_aQuickSpells[i].m_resRef = CResRef(r.m_quickSpells[i]);
    }
    for (INT i = 0; i < CGameSaveCharacter::NUM_QUICK_ITEMS; i++) {
        m_aQuickItems[i].m_nSlot = static_cast<SHORT>(r.m_quickItemSlots[i]);
        m_aQuickItems[i].m_nAbility = static_cast<SHORT>(r.m_quickItemAbilities[i]);
    }
    if (m_nNameRef == static_cast<STRREF>(-1)) {
        m_sName = CString(reinterpret_cast<const char*>(r.m_name),
            static_cast<int>(strnlen(reinterpret_cast<const char*>(r.m_name), sizeof(r.m_name))));
    }
    m_rememberedArea = CResRef(r.m_areaName);
    if (!bParty || pGame == nullptr) {
        return;
    }
    const BOOL bPlace = (r.m_wFlags & CGameSaveCharacter::FLAG_NOT_PLACED) == 0 && !m_rememberedArea.IsEmpty()
        && m_rememberedArea != "NO_AREA";
    if (bPlace) {
        CGameArea* pArea = pGame->LoadArea(m_rememberedArea.GetResRefStr());
        if (pArea != nullptr) {
            AddToArea(pArea, m_pos, 0, LIST_FRONT);
            pArea->m_cOmnara.SetViewPosition(r.m_viewX, r.m_viewY, TRUE);
        }
    }
    pGame->AddCharacterToParty(m_id, r.m_wPartyPosition == CGameSaveCharacter::NOT_IN_PARTY
            ? static_cast<SHORT>(-1)
            : static_cast<SHORT>(r.m_wPartyPosition));
    if ((r.m_wFlags & CGameSaveCharacter::FLAG_SELECTED) != 0) {
        Select();
    }
}

void CGameSprite::Select()
{
    m_bSelected = TRUE;
    COmnGame* pGame = Game();
    if (pGame == nullptr) {
        return;
    }
    CAIGroup& group = pGame->m_group;
    group.Add(m_id);
    // Party members by portrait order first, the others after them in the order they came.
    std::stable_sort(group.m_aMembers.begin(), group.m_aMembers.end(), [pGame](LONG a, LONG b) {
        const INT pa = PortraitOf(pGame, a);
        const INT pb = PortraitOf(pGame, b);
        return (pa < 0 ? COMNGAME_MAXCHARACTERS : pa) < (pb < 0 ? COMNGAME_MAXCHARACTERS : pb);
    });
}

void CGameSprite::Unselect()
{
    m_bSelected = FALSE;
    if (COmnGame* pGame = Game()) {
        pGame->m_group.Remove(m_id);
    }
}
