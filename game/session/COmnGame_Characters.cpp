// COmnGame: a character leaves a game as a character file (CHR) with its biography (BIO) and
// enters another from one.
//
// The CHR file: the signature (8 bytes), the header record (name, the offset and size of the
// creature data, the quick-slot buttons; 92 bytes) and the creature's file image at offset 100.
// Reading checks every offset and size against the file before anything is built.
#include "COmnGame.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "CGameSprite.h"
#include "CItem.h"
#include "CResBIO.h"
#include "CResCHR.h"
#include "CResHelper.h"
#include "COmnGameObjectAccess.h"
#include "CScreenCharacter.h"
#include "CTavrelMessage.h"
#include "CTlkTable.h"
#include "CUIPanel.h"
#include "SessionServices.h"
#include "afx/CSingleLock.h"
#include "CTavrelTessel.h"
#include "STR_RES.h"
#include "SpriteShare.h"
#include "TsLog.h"
#include "stream/ByteOrder.h"

namespace {

constexpr DWORD CHR_HEADER_SIZE = 100;
constexpr size_t CHR_NAME = 0x08;
constexpr size_t CHR_NAME_SIZE = 32;
constexpr size_t CHR_CREATURE_OFFSET = 0x28;
constexpr size_t CHR_CREATURE_SIZE = 0x2C;
constexpr size_t CHR_QUICK_WEAPON_SLOTS = 0x30;
constexpr size_t CHR_QUICK_WEAPON_ABILITIES = 0x38;
constexpr size_t CHR_QUICK_SPELLS = 0x40;
constexpr size_t CHR_QUICK_ITEM_SLOTS = 0x58;
constexpr size_t CHR_QUICK_ITEM_ABILITIES = 0x5E;
constexpr INT NUM_QUICK_WEAPONS = 4;
constexpr INT NUM_QUICK_SPELLS = 3;
constexpr INT NUM_QUICK_ITEMS = 3;
// The highest inventory slot a quick button may name.
constexpr INT LAST_QUICK_SLOT = 38;
// Experience above which an export is marked as a character of the expansion's levels.
constexpr ULONGLONG EXPANSION_EXPERIENCE = 2950000;
// The biography of the character slot n is kept under this string reference + n.
constexpr STRREF BIOGRAPHY_STRREF_BASE = 62016;
// The standard biographies: the first character slot's and every other slot's.
constexpr STRREF BIOGRAPHY_DEFAULT_FIRST = 33347;
constexpr STRREF BIOGRAPHY_DEFAULT_OTHERS = 15882;
// The creature's sound-set entry that holds its biography.
constexpr INT SOUND_ENTRY_BIOGRAPHY = 74;
// The longest character file name (a resource name).
constexpr int MAX_NAME_LENGTH = 8;

using CCharacterResHelper = CResHelper<CResCHR, CResCHR::RES_TYPE>;
using CBiographyResHelper = CResHelper<CResBIO, CResBIO::RES_TYPE>;

void LogCharacter(const CString& sName, const char* szWhat)
{
    if (g_bLoggingOn) {
        g_logLine.Format("COmnGame: character file %s: %s\n", static_cast<const char*>(sName), szWhat);
        LogWrite(&g_errFile, &g_logLine);
        LogFlush(&g_errFile);
    }
}

// A character file name is one plain resource name: 1 to 8 characters, no folder separator,
// drive mark, dot, wildcard or control character.
BOOL IsCharacterName(const CString& sName)
{
    const int nLength = sName.GetLength();
    if (nLength == 0 || nLength > MAX_NAME_LENGTH) {
        return FALSE;
    }
    for (int i = 0; i < nLength; i++) {
        const unsigned char ch = static_cast<unsigned char>(sName[i]);
        if (ch < 0x20 || ch == 0x7F || ch == '\\' || ch == '/' || ch == ':' || ch == '.' || ch == '*'
            || ch == '?') {
            return FALSE;
        }
    }
    return TRUE;
}

// The experience the signature is chosen by: the creature's own, plus the share of its second
// class when its class splits into two different ones.
ULONGLONG SignatureExperience(CGameSprite& sprite)
{
    ULONGLONG nExperience = sprite.m_baseStats.m_xp;
    const CAIObjectType& type = sprite.GetAIType();
    BYTE nFirst = 0;
    BYTE nSecond = 0;
    type.GetClasses(nFirst, nSecond);
    if (nFirst != nSecond) {
        nExperience += sprite.m_derivedStats.GetClassXP(type.GetClass(), nSecond, nFirst, nSecond);
    }
    return nExperience;
}

// Writes the bytes as the resource (name, type) into the folder, with a key entry for the time of
// the write when the resource manager has none.
BOOL WriteResource(const CString& sFolder, const CResRef& name, WORD nType, const BYTE* pData, DWORD nSize)
{
    if (g_pTessel == nullptr) {
        return FALSE;
    }
    CDimm& dimm = g_pTessel->cDimm;
    const BOOL bTemporaryKey = dimm.GetKeyTable()->FindKey(name, nType) == nullptr;
    if (bTemporaryKey) {
        dimm.AddTemporaryKey(sFolder, name, nType);
    }
    CRes* pRes = dimm.GetResObject(name, nType);
    const BOOL bWritten = pRes != nullptr && pRes->WriteToFile(sFolder, pData, nSize);
    if (pRes != nullptr) {
        dimm.ReleaseResObject(pRes);
    }
    if (bTemporaryKey) {
        dimm.RemoveTemporaryKey(sFolder, name, nType);
    }
    return bWritten;
}

// The button of an item slot stored in the file: empty for a slot above the inventory's or an
// ability the item there lacks.
void FillItemButton(CGameSprite& sprite, WORD nSlot, WORD nAbility, CButtonData* pButton)
{
    if (nSlot > LAST_QUICK_SLOT) {
        *pButton = CButtonData();
        return;
    }
    CItem* pItem = sprite.m_equipment.m_items[nSlot];
    if (pItem == nullptr || static_cast<int>(nAbility) >= pItem->GetAbilityCount()) {
        *pButton = CButtonData();
        return;
    }
    sprite.FillItemButtonData(nSlot, nAbility, pButton);
}

} // namespace

BOOL COmnGame::ExportCharacter(LONG id, const CString& sName)
{
    if (!IsCharacterName(sName)) {
        LogCharacter(sName, "the name is no plain resource name; nothing written");
        return FALSE;
    }
    CGameSprite* pSprite = ShareSprite(m_cObjectArray, id);
    if (pSprite == nullptr) {
        return FALSE;
    }
    BYTE* pImage = nullptr;
    DWORD nImageSize = 0;
    WORD nFacing = 0;
    pSprite->Marshal(&pImage, &nImageSize, &nFacing, FALSE);
    if (pImage == nullptr || nImageSize == 0) {
        delete[] pImage;
        m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        LogCharacter(sName, "the creature gave no creature data; nothing written");
        return FALSE;
    }
    std::vector<BYTE> aFile(CHR_HEADER_SIZE + static_cast<size_t>(nImageSize), 0);
    BYTE* p = aFile.data();
    const BOOL bExpansionFile = m_bExpansion || SignatureExperience(*pSprite) > EXPANSION_EXPERIENCE;
    memcpy(p, bExpansionFile ? "CHR V2.1" : "CHR V2.0", 8);
    const CString sShown = pSprite->GetName();
    memcpy(p + CHR_NAME, static_cast<const char*>(sShown),
        std::min<size_t>(static_cast<size_t>(sShown.GetLength()), CHR_NAME_SIZE));
    for (INT i = 0; i < NUM_QUICK_WEAPONS; i++) {
        WriteUint16LE(
            p + CHR_QUICK_WEAPON_SLOTS + 2 * i, static_cast<WORD>(pSprite->m_quickWeapons[i].m_abilityId.m_slot));
        WriteUint16LE(
            p + CHR_QUICK_WEAPON_ABILITIES + 2 * i, static_cast<WORD>(pSprite->m_quickWeapons[i].m_abilityId.m_ability));
    }
    for (INT i = 0; i < NUM_QUICK_SPELLS; i++) {
        pSprite->m_quickSpells[i].m_abilityId.m_spellResRef.CopyToBytes(p + CHR_QUICK_SPELLS + CResRef::SIZE * i);
    }
    for (INT i = 0; i < NUM_QUICK_ITEMS; i++) {
        WriteUint16LE(p + CHR_QUICK_ITEM_SLOTS + 2 * i, static_cast<WORD>(pSprite->m_quickItems[i].m_abilityId.m_slot));
        WriteUint16LE(
            p + CHR_QUICK_ITEM_ABILITIES + 2 * i, static_cast<WORD>(pSprite->m_quickItems[i].m_abilityId.m_ability));
    }
    WriteUint32LE(p + CHR_CREATURE_OFFSET, CHR_HEADER_SIZE);
    WriteUint32LE(p + CHR_CREATURE_SIZE, nImageSize);
    memcpy(p + CHR_HEADER_SIZE, pImage, nImageSize);
    delete[] pImage;

    const CResRef name(static_cast<const char*>(sName));
    BOOL bWritten = WriteResource(
        m_sCharactersDir, name, CResCHR::RES_TYPE, aFile.data(), static_cast<DWORD>(aFile.size()));
    if (bWritten) {
        STR_RES biography;
        if (g_pTavrelTessel != nullptr) {
            g_pTavrelTessel->m_cTlkTable.Fetch(
                pSprite->m_baseStats.m_soundSet[SOUND_ENTRY_BIOGRAPHY], biography);
        }
        const CString& sText = biography.szText;
        // A biography whose text is empty is written as one zero byte: an empty file reads back
        // as no biography at all, so a character exported, imported and exported again would
        // lose its reference. A character without a biography (-1) gets the empty file.
        static const BYTE s_emptyText[1] = { 0 };
        const BOOL bEmptyBiography = sText.GetLength() == 0
            && pSprite->m_baseStats.m_soundSet[SOUND_ENTRY_BIOGRAPHY] != static_cast<STRREF>(-1);
        bWritten = WriteResource(m_sCharactersDir, name, CResBIO::RES_TYPE,
            bEmptyBiography ? s_emptyText : reinterpret_cast<const BYTE*>(static_cast<const char*>(sText)),
            bEmptyBiography ? 1u : static_cast<DWORD>(sText.GetLength()));
    }
    m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    if (!bWritten) {
        LogCharacter(sName, "the file could not be written");
    } else {
        // One line in the game's log for each file written, under its resource name.
        CString sLine;
        sLine.Format("COmnGame: character file %s written\n", static_cast<const char*>(name.GetResRefStr()));
        LogLineWhenOn(&g_logFile, sLine);
    }
    return bWritten;
}

LONG COmnGame::ImportCharacter(const CString& sName, BYTE* pVersion, BYTE nSlot)
{
    if (!IsCharacterName(sName)) {
        LogCharacter(sName, "the name is no plain resource name; nothing read");
        return CGameObjectArray::INVALID_INDEX;
    }
    if (g_pTessel == nullptr) {
        return CGameObjectArray::INVALID_INDEX;
    }
    CDimm& dimm = g_pTessel->cDimm;
    const CResRef name(static_cast<const char*>(sName));
    const BOOL bTemporaryKey = dimm.GetKeyTable()->FindKey(name, CResCHR::RES_TYPE) == nullptr;
    if (bTemporaryKey) {
        dimm.AddTemporaryKey(m_sCharactersDir, name, CResCHR::RES_TYPE);
    }
    const char* szRefusal = nullptr;
    CGameSprite* pSprite = nullptr;
    std::vector<BYTE> aHeader;
    {
        CCharacterResHelper chr;
        chr.SetResRef(name, FALSE, FALSE);
        const BYTE* pData = static_cast<const BYTE*>(chr.GetData());
        if (pData == nullptr) {
            szRefusal = "missing, or not a character file";
        } else {
            const ULONGLONG nSize = chr.GetRes()->m_nResSizeActual;
            if (nSize <= CHR_HEADER_SIZE) {
                szRefusal = "100 bytes or shorter";
            } else {
                // Any offset is read; the creature data must lie inside the file and be all that
                // follows the 100 header bytes.
                const ULONGLONG nCreatureOffset = ReadUint32LE(pData + CHR_CREATURE_OFFSET);
                const ULONGLONG nCreatureSize = ReadUint32LE(pData + CHR_CREATURE_SIZE);
                if (nCreatureOffset + nCreatureSize > nSize || nCreatureSize > nSize - CHR_HEADER_SIZE) {
                    szRefusal = "the creature data leave the file";
                } else if (nCreatureSize != nSize - CHR_HEADER_SIZE) {
                    szRefusal = "bytes after the creature data";
                } else {
                    if (pVersion != nullptr) {
                        *pVersion = static_cast<BYTE>((pData[5] - '0') * 16 + (pData[7] - '0'));
                    }
                    aHeader.assign(pData, pData + CHR_HEADER_SIZE);
                    if (!CGameSprite::IsCreatureFile(
                            pData + nCreatureOffset, static_cast<DWORD>(nCreatureSize))) {
                        szRefusal = "the creature data are no creature file";
                    } else {
                        pSprite = new CGameSprite(pData + nCreatureOffset, static_cast<LONG>(nCreatureSize));
                    }
                    if (pSprite != nullptr && !pSprite->IsValid()) {
                        delete pSprite;
                        pSprite = nullptr;
                        szRefusal = "no creature can be built from it";
                    }
                }
            }
            chr.ReleaseData();
        }
    }
    if (pSprite != nullptr) {
        const BYTE* pHeader = aHeader.data();
        pSprite->SetResRef(name);
        const char* szName = reinterpret_cast<const char*>(pHeader + CHR_NAME);
        pSprite->m_sName = CString(szName, static_cast<int>(strnlen(szName, CHR_NAME_SIZE)));
        for (INT i = 0; i < NUM_QUICK_WEAPONS; i++) {
            FillItemButton(*pSprite, ReadUint16LE(pHeader + CHR_QUICK_WEAPON_SLOTS + 2 * i),
                ReadUint16LE(pHeader + CHR_QUICK_WEAPON_ABILITIES + 2 * i), &pSprite->m_quickWeapons[i]);
        }
        for (INT i = 0; i < NUM_QUICK_SPELLS; i++) {
            pSprite->FillSpellButtonData(
                CResRef(pHeader + CHR_QUICK_SPELLS + CResRef::SIZE * i), &pSprite->m_quickSpells[i]);
        }
        for (INT i = 0; i < NUM_QUICK_ITEMS; i++) {
            FillItemButton(*pSprite, ReadUint16LE(pHeader + CHR_QUICK_ITEM_SLOTS + 2 * i),
                ReadUint16LE(pHeader + CHR_QUICK_ITEM_ABILITIES + 2 * i), &pSprite->m_quickItems[i]);
        }
    }
    if (bTemporaryKey) {
        dimm.RemoveTemporaryKey(m_sCharactersDir, name, CResCHR::RES_TYPE);
    }
    if (pSprite == nullptr) {
        LogCharacter(sName, szRefusal != nullptr ? szRefusal : "refused");
        return CGameObjectArray::INVALID_INDEX;
    }

    // The biography, when a BIO file of the same name is found in the resource folders or in the
    // characters folder (a file written since the folders were read has a key entry for the time
    // of the lookup).
    STRREF biography = static_cast<STRREF>(-1);
    const BOOL bBioKey = dimm.GetKeyTable()->FindKey(name, CResBIO::RES_TYPE) == nullptr;
    if (bBioKey) {
        dimm.AddTemporaryKey(m_sCharactersDir, name, CResBIO::RES_TYPE);
    }
    {
        CBiographyResHelper bio;
        bio.SetResRef(name, FALSE, FALSE);
        if (bio.GetData() != nullptr) {
            biography = BIOGRAPHY_STRREF_BASE + nSlot;
            STR_RES text;
            text.szText = bio.GetRes()->GetText();
            if (g_pTavrelTessel != nullptr) {
                g_pTavrelTessel->m_cTlkTable.m_cOverride.Add(biography, text);
            }
            bio.ReleaseData();
        }
    }
    if (bBioKey) {
        dimm.RemoveTemporaryKey(m_sCharactersDir, name, CResBIO::RES_TYPE);
    }
    pSprite->m_baseStats.m_soundSet[SOUND_ENTRY_BIOGRAPHY] = biography;
    return pSprite->m_id;
}

// ---- record commands ----

void COmnGame::SetCharacterBiography(BYTE nSlot, CString sText)
{
    if (SessionServices::InSession() && g_pTavrelTessel != nullptr) {
        CTavrelMessage& layer = g_pTavrelTessel->m_cTavrelMessage;
        if (SessionServices::IsHost()) {
            layer.SendBiographyAnnouncement(nSlot, sText);
        } else if (!layer.m_bInBiographyAnnouncement) {
            // The host's announcement brings the text back to this machine.
            layer.SendBiographyToServer(nSlot, sText);
            return;
        }
    }
    const LONG id = nSlot < COMNGAME_MAXCHARACTERS ? m_characters[nSlot] : CGameObjectArray::INVALID_INDEX;
    CTlkTable* pTlk = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetTlkTable() : nullptr;
    if (id == CGameObjectArray::INVALID_INDEX || pTlk == nullptr) {
        return;
    }
    // The slot's standard biography keeps its own strref; any other text is the slot's override.
    const STRREF strDefault = nSlot == 0 ? BIOGRAPHY_DEFAULT_FIRST : BIOGRAPHY_DEFAULT_OTHERS;
    const STRREF strOwn = BIOGRAPHY_STRREF_BASE + nSlot;
    {
        COmnGameObjectAccess access(*this, id, CGameObjectArray::THREAD_ASYNCH, TRUE, TRUE);
        CGameSprite* pSprite = access.Sprite();
        if (pSprite == nullptr) {
            return;
        }
        if (sText == CTavrelEngine::FetchString(strDefault)) {
            pSprite->m_baseStats.m_soundSet[SOUND_ENTRY_BIOGRAPHY] = strDefault;
            pTlk->m_cOverride.Remove(strOwn);
        } else {
            pSprite->m_baseStats.m_soundSet[SOUND_ENTRY_BIOGRAPHY] = strOwn;
            STR_RES text;
            text.szText = sText;
            pTlk->m_cOverride.Add(strOwn, text);
        }
    }
    // The record screen's biography popup, when it shows, shows the new text.
    CScreenCharacter* pRecord = g_pTavrelTessel->m_pEngineCharacter;
    if (pRecord == nullptr || g_pTavrelTessel->m_pActiveEngine != pRecord) {
        return;
    }
    CUIPanel* pTop = pRecord->GetTopPopup();
    if (pTop == nullptr || pTop->m_nID != CScreenCharacter::PANEL_BIOGRAPHY) {
        return;
    }
    COmnGameObjectAccess access(*this, id, CGameObjectArray::THREAD_ASYNCH, FALSE, TRUE);
    if (CGameSprite* pSprite = access.Sprite()) {
        CSingleLock lock(&pRecord->GetRenderLock(), TRUE);
        pRecord->ResetBiographyPanel(pSprite);
    }
}
