// CRuleTables: the dialog and script files of the characters that can join the party, their
// level table, the sound environment of an area and the equipment every party member receives
// when the expansion campaign starts.
#include "CRuleTables.h"

#include "AIStrings.h"
#include "CButtonData.h"
#include "CDimm.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CKeyTable.h"
#include "COmnGame.h"
#include "CTessel.h"
#include "RuleNumbers.h"
#include "CTavrelTessel.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "afx/CPoint.h"
#include "afx/CPtrList.h"

namespace {

// The game object of the application (none without one).
COmnGame* ObjectGame()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

} // namespace


namespace {

// The cell at (sColumn, sRow) of the base column, or of the column with "25" in front of it in the
// expansion. A missing expansion column gives the default value, never the base column.
CString CompanionCell(const C2DArray& table, const char* szColumn, const CString& sRow)
{
    const CString sColumn = CRuleTables::IsExpansion() ? CString("25") + szColumn : CString(szColumn);
    return table.GetAt(sColumn, sRow);
}

template <typename T> T Limit(T value, T lowest, T highest)
{
    return value < lowest ? lowest : (value > highest ? highest : value);
}

// The resource type of items.
constexpr WORD RESTYPE_ITM = 1005;
// The common column of 25StWeap.
constexpr INT START_EQUIPMENT_COMMON_COLUMN = 53;

// The equipment slot of each 25StWeap row; -1 for the rows whose items go to the inventory.
constexpr INT START_EQUIPMENT_SLOTS[] = {
    CGameSprite::SLOT_ARMOR, // 0
    CGameSprite::SLOT_SHIELD, // 1
    CGameSprite::SLOT_HELMET, // 2
    -1, // 3
    CGameSprite::SLOT_RING_LEFT, // 4
    CGameSprite::SLOT_RING_RIGHT, // 5
    CGameSprite::SLOT_CLOAK, // 6
    CGameSprite::SLOT_BOOTS, // 7
    CGameSprite::SLOT_AMULET, // 8
    CGameSprite::SLOT_GAUNTLETS, // 9
    CGameSprite::SLOT_BELT, // 10
    CGameSprite::SLOT_AMMO, // 11
    CGameSprite::SLOT_AMMO + 1, // 12
    CGameSprite::SLOT_AMMO + 2, // 13
    -1, -1, -1, -1, -1, // 14-18
    CGameSprite::SLOT_WEAPON, // 19
};

INT StartEquipmentSlot(INT nRow)
{
    const INT nRows = static_cast<INT>(sizeof(START_EQUIPMENT_SLOTS) / sizeof(START_EQUIPMENT_SLOTS[0]));
    return nRow < nRows ? START_EQUIPMENT_SLOTS[nRow] : -1;
}

// The resource manager's line for a name the index does not know.
void LogMissingItem(const CString& sName)
{
    if (g_bLoggingOn) {
        g_logLine.Format("Could Not Find Resource: %s.ITM\n", static_cast<LPCTSTR>(sName));
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
}

} // namespace

CString CRuleTables::GetPostDialogFile(const CString& sScriptName) const
{
    return CompanionCell(m_tPDIALOG, "POST_DIALOG_FILE", sScriptName);
}

CString CRuleTables::GetJoinDialogFile(const CString& sScriptName) const
{
    return CompanionCell(m_tPDIALOG, "JOIN_DIALOG_FILE", sScriptName);
}

CString CRuleTables::GetDreamScriptFile(const CString& sScriptName) const
{
    return CompanionCell(m_tPDIALOG, "DREAM_SCRIPT_FILE", sScriptName);
}

CString CRuleTables::GetInteractionDialogFile(const CString& sScriptName) const
{
    return CompanionCell(m_tINTERDIA, "FILE", sScriptName);
}

const C2DArray& CRuleTables::GetNPCLevelTable() const
{
    return IsExpansion() ? m_tNPCLvl25 : m_tNPCLevel;
}

BOOL CRuleTables::GetSoundEnvironment(CString sArea, INT* pEnvironment, FLOAT* pDamping, FLOAT* pDecay,
    FLOAT* pVolume, FLOAT* pReverbLevel) const
{
    const CString sEnvironmentColumn("ENVIRONMENT");
    const CString sRow = m_tSndResRf.GetAt(sEnvironmentColumn, sArea);
    if (sRow == m_tSndResRf.GetDefault()) {
        return FALSE;
    }
    if (m_tSndEnvrn.GetAt(sEnvironmentColumn, sRow) == m_tSndEnvrn.GetDefault()) {
        return FALSE;
    }
    // The environment reads as a decimal number (0 when the cell holds none); each level keeps
    // the caller's value when its cell holds no number, and is limited all the same.
    const INT nEnvironment = RuleAtoi(m_tSndEnvrn.GetAt(sEnvironmentColumn, sRow));
    float fDamping = *pDamping;
    float fDecay = *pDecay;
    float fVolume = *pVolume;
    float fReverbLevel = *pReverbLevel;
    RuleReadFloat(m_tSndEnvrn.GetAt(CString("DAMPING"), sRow), fDamping);
    RuleReadFloat(m_tSndEnvrn.GetAt(CString("DECAY"), sRow), fDecay);
    RuleReadFloat(m_tSndEnvrn.GetAt(CString("VOLUME"), sRow), fVolume);
    RuleReadFloat(m_tSndEnvrn.GetAt(CString("REVERB_LEVEL"), sRow), fReverbLevel);

    // The mixer has 26 environment presets; any other number (negative ones too) is the last.
    *pEnvironment = static_cast<DWORD>(nEnvironment) < 26 ? nEnvironment : 25;
    *pDamping = Limit(fDamping, 0.0f, 1.0f);
    *pDecay = Limit(fDecay, 0.1f, 100.0f);
    *pVolume = Limit(fVolume, 0.0f, 1.0f);
    *pReverbLevel = Limit(fReverbLevel, 0.0f, 1.0f);
    return TRUE;
}

void CRuleTables::GiveExpansionStartEquipment(CGameSprite* pSprite, BOOL bCommonColumn) const
{
    BYTE nClass = 0;
    BYTE nFormerClass = 0;
    pSprite->GetAIType().GetClasses(nClass, nFormerClass);
    const INT nColumn
        = bCommonColumn ? START_EQUIPMENT_COMMON_COLUMN : GetClassColumn(nClass, pSprite->m_baseStats.GetKit());

    if (ObjectGame() == nullptr) {
        AssertionFailed(__LINE__, "CRuleTables", "pGame != NULL", nullptr);
    }
    COmnGame& game = *ObjectGame();
    const INT nPortrait = game.GetCharacterPortraitNum(pSprite->m_id);
    if (nPortrait == -1) {
        AssertionFailed(__LINE__, "CRuleTables", "FALSE", nullptr);
    }

    const CString sDefault = m_t25StWeap.GetDefault();
    for (INT nRow = 0; nRow < m_t25StWeap.GetHeight(); nRow++) {
        const CString sCell = m_t25StWeap.GetAtPoint(CPoint(nColumn, nRow));
        if (sCell == sDefault) {
            continue;
        }
        // "NAME" or "NAME,count": one item when nothing follows the comma or there is none.
        const CString sName = StringLeftOfChar(sCell, ',');
        const CString sCount = StringRightOfChar(sCell, ',');
        const WORD nCount = sCount.IsEmpty() ? 1 : static_cast<WORD>(RuleAtoi(sCount));
        const CResRef itemRes(sName);
        if (g_pTessel == nullptr
            || g_pTessel->cDimm.GetKeyTable()->FindKey(itemRes, RESTYPE_ITM, TRUE) == nullptr) {
            LogMissingItem(sName);
            continue;
        }
        CItem* pItem = new CItem(itemRes, nCount, 0, 0, 0, 0);
        pItem->SetFlags(pItem->GetFlags() | CItem::FLAG_IDENTIFIED);

        const INT nSlot = StartEquipmentSlot(nRow);
        BOOL bPlaced = FALSE;
        if (nSlot >= 0 && pSprite->m_equipment.m_items[nSlot] == nullptr) {
            STRREF strError = 0;
            if (game.CheckItemSlot(static_cast<SHORT>(nPortrait), static_cast<SHORT>(nSlot), &pItem, &strError)
                && game.SwapItemPersonalInventory(
                    static_cast<SHORT>(nPortrait), static_cast<SHORT>(nSlot), &pItem, &strError, 0xFFFF, FALSE)) {
                bPlaced = TRUE;
                if (nSlot == CGameSprite::SLOT_WEAPON) {
                    pSprite->SelectWeaponAbility(CGameSprite::SLOT_WEAPON, 0, TRUE, TRUE);
                    CPtrList* pAbilities
                        = pSprite->GetItemAbilityList(CGameSprite::SLOT_WEAPON, 1, 0);
                    if (pAbilities != nullptr) {
                        if (!pAbilities->IsEmpty()) {
                            pSprite->m_quickWeapons[0] = *static_cast<CButtonData*>(pAbilities->GetHead());
                        }
                        while (!pAbilities->IsEmpty()) {
                            delete static_cast<CButtonData*>(pAbilities->RemoveHead());
                        }
                        delete pAbilities;
                    }
                }
            }
        }
        if (!bPlaced) {
            pSprite->AddItemToInventory(pItem, 0, TRUE, TRUE, TRUE);
        } else if (pItem != nullptr) {
            // The slot was empty, so the swap hands nothing back; should it, that item is kept too.
            pSprite->AddItemToInventory(pItem, 0, TRUE, TRUE, TRUE);
        }
    }
}
