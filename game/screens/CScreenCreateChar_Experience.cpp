// CScreenCreateChar: the starting experience and the record screen's level-up pass. The skills
// step gives the new creature the game's starting experience and hands it to the character record
// screen, which raises it level by level in its creation mode; a snapshot of the creature taken
// before the first pass lets every later pass start from the same creature and lets Back and
// Cancel undo the pass.
//
// Game-loop thread; the callers hold exclusive access to the creature.
#include "CScreenCreateChar.h"

#include <algorithm>
#include <cstring>

#include "CAIObjectType.h"
#include "CCreatureFileHeader.h"
#include "CDerivedStats.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CScreenCharacter.h"
#include "CTavrelTessel.h"
#include "TsAssert.h"

namespace {

constexpr BYTE CLASS_THIEF = 4;
constexpr BYTE CLASS_RANGER = 12;
constexpr BYTE CLASS_CLERIC_RANGER = 18;
constexpr INT STARTING_THIEF_SKILL_POINTS = 40;
constexpr INT WEAPON_PROFICIENCY_ROWS = 32;
constexpr LONG PROFICIENCY_TWO_WEAPONS = 114;
// The import band whose characters keep their own levels (no level-up rules of a new character).
constexpr BYTE IMPORT_KIND_KEEPS_LEVELS = 32;

} // namespace

void CScreenCreateChar::GrantStartingExperience(CGameSprite* pSprite, DWORD dwExperience)
{
    COmnGame* pGame = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
    CScreenCharacter* pRecord = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineCharacter : NULL;
    TESSEL_ASSERT(pGame != NULL);
    TESSEL_ASSERT(pRecord != NULL);
    if (pGame == NULL || pRecord == NULL) {
        return;
    }
    CRuleTables& rules = pGame->GetRuleTables();
    CCreatureFileHeader& header = pSprite->m_baseStats;
    const CAIObjectType& type = pSprite->m_typeAI;

    // 1. The snapshot: taken by the first pass, restored by every later one.
    if (m_pOldBaseStats != NULL || m_pOldDerivedStats != NULL) {
        TESSEL_ASSERT((m_pOldBaseStats != NULL) && (m_pOldDerivedStats != NULL));
        if (m_pOldBaseStats != NULL) {
            memcpy(static_cast<void*>(&header), m_pOldBaseStats, CCreatureFileHeader::SIZE);
        }
        if (m_pOldDerivedStats != NULL) {
            pSprite->m_derivedStats = *m_pOldDerivedStats;
        }
        pSprite->m_nConHPBonus = static_cast<LONG>(m_nOldCreatureValue);
    } else {
        TESSEL_ASSERT((m_pOldBaseStats == NULL) && (m_pOldDerivedStats == NULL));
        m_pOldBaseStats = new CCreatureFileHeader();
        memset(static_cast<void*>(m_pOldBaseStats), 0, CCreatureFileHeader::SIZE);
        memcpy(static_cast<void*>(m_pOldBaseStats), &header, CCreatureFileHeader::SIZE);
        m_pOldDerivedStats = new CDerivedStats();
        *m_pOldDerivedStats = pSprite->m_derivedStats;
        m_nOldCreatureValue = static_cast<DWORD>(pSprite->m_nConHPBonus);
    }

    // 2. An imported class change brings its earlier class's share (in 64 bits: the share of a
    // character file's levels may pass the grant).
    BYTE nFirst = 0;
    BYTE nSecond = 0;
    type.GetClasses(nFirst, nSecond);
    LONGLONG nExperience = dwExperience;
    if (m_nImportedMaxHP != 0 && m_nDualClass != 0) {
        const LONGLONG nShare = pSprite->m_derivedStats.GetClassXP(type.GetClass(), nFirst, nSecond, nSecond);
        nExperience = std::max<LONGLONG>(nExperience - nShare, 0);
    }
    header.m_xp = static_cast<DWORD>(std::max<LONGLONG>(header.m_xp, nExperience));

    // 3.
    pRecord->m_bCreationMode = 1;
    m_bResumeAfterLevelUp = 1;

    // 4. A new character (or an import that takes the new character's rules) starts at level 1.
    if (!(m_nImportedMaxHP != 0 && m_nImportKind == IMPORT_KIND_KEEPS_LEVELS)) {
        CDerivedStats zero;
        zero.m_nLevel1 = 0;
        zero.m_nLevel2 = 0;
        zero.m_nLevel3 = 0;
        pSprite->m_derivedStats.m_nLevel1 = 1;
        pSprite->m_derivedStats.m_nLevel2 = 1;
        pSprite->m_derivedStats.m_nLevel3 = 1;
        m_nProficiencySlots = rules.GetProficiencySlotsGained(type, zero, pSprite->m_derivedStats, FALSE);
        for (INT r = 0; r < WEAPON_PROFICIENCY_ROWS; r++) {
            pSprite->SetProficiency(rules.GetWeaponProfId(r), 0, TRUE);
        }
        const BOOL bImportedChange = m_nImportedMaxHP != 0 && m_nDualClass != 0;
        const BYTE nClass = type.GetClass();
        if (bImportedChange ? nFirst == CLASS_RANGER
                            : (nClass == CLASS_RANGER || nClass == CLASS_CLERIC_RANGER)) {
            pSprite->SetProficiency(PROFICIENCY_TWO_WEAPONS, 2, TRUE);
        }
        if (!type.IsClass(CLASS_THIEF, TRUE)) {
            m_nThiefSkillPoints = 0;
        } else if (nFirst == nSecond || nSecond != CLASS_THIEF) {
            rules.GetBaseThiefSkills(type, pSprite->m_derivedStats, &header.m_pickPocket,
                &header.m_lockPicking, &header.m_findTraps, &header.m_stealth, &header.m_hideInShadows,
                &header.m_detectIllusion, &header.m_setTraps);
            m_nThiefSkillPoints = STARTING_THIEF_SKILL_POINTS;
        } else {
            m_nThiefSkillPoints = 0;
        }
        pRecord->m_nCreationProficiencySlots = static_cast<BYTE>(m_nProficiencySlots);
        pRecord->m_nCreationSkillPoints = static_cast<WORD>(m_nThiefSkillPoints);
        if (m_nImportedMaxHP != 0) {
            header.m_hitPoints = 1;
            header.m_maxHitPoints = 1;
        }
    }

    // 5. The record screen's activation opens its level-up popup for this creature.
    SelectEngine(pRecord);
}

void CScreenCreateChar::RestoreSnapshot(CGameSprite* pSprite)
{
    if (m_nImportedMaxHP != 0) {
        // An imported character is imported anew from its file. The present creature goes back to
        // its snapshot while it is still held; the import replaces it only when the file gives a
        // creature, so a refusal keeps it.
        m_nImportedMaxHP = 0;
        RestoreSnapshot(pSprite);
        ReleaseCharacterAccess(m_nCharacterId, TRUE, CGameObjectArray::THREAD_ASYNCH);
        ImportCharacter(m_sImportedCharacter);
        CGameSprite* pNew = GetCharacterAccess(m_nCharacterId, TRUE, CGameObjectArray::THREAD_ASYNCH);
        if (pNew != NULL) {
            UpdateMainPanel(pNew);
        }
        return;
    }
    if (m_pOldBaseStats == NULL && m_pOldDerivedStats == NULL) {
        return;
    }
    TESSEL_ASSERT((m_pOldBaseStats != NULL) && (m_pOldDerivedStats != NULL));
    if (m_pOldBaseStats != NULL) {
        memcpy(static_cast<void*>(&pSprite->m_baseStats), m_pOldBaseStats, CCreatureFileHeader::SIZE);
    }
    if (m_pOldDerivedStats != NULL) {
        pSprite->m_derivedStats = *m_pOldDerivedStats;
    }
    pSprite->m_nConHPBonus = static_cast<LONG>(m_nOldCreatureValue);
    delete m_pOldBaseStats;
    m_pOldBaseStats = NULL;
    delete m_pOldDerivedStats;
    m_pOldDerivedStats = NULL;
    CDerivedStats zero;
    zero = pSprite->m_derivedStats;
    zero.m_nLevel1 = 0;
    zero.m_nLevel2 = 0;
    zero.m_nLevel3 = 0;
    pSprite->RemoveLevelAbilities(zero);
    pSprite->ClearSpellsMage();
    pSprite->ClearSpellsPriest();
}

void CScreenCreateChar::UndoCancelledLevelUp()
{
    CScreenCharacter* pRecord = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineCharacter : NULL;
    if (!m_bResumeAfterLevelUp || pRecord == NULL || !pRecord->m_bCreationMode) {
        return;
    }
    // The resume's first case, taken here: the mode is cleared and the pass undone; the
    // activation's refresh then shows the main panel of the creature that is left.
    m_bResumeAfterLevelUp = 0;
    pRecord->m_bCreationMode = FALSE;
    CGameSprite* pSprite = GetCharacterAccess(m_nCharacterId, TRUE, CGameObjectArray::THREAD_ASYNCH);
    if (pSprite == NULL) {
        return;
    }
    RestoreSnapshot(pSprite);
    // The access now held is that of the creature the screen has (a new one after a new import).
    ReleaseCharacterAccess(m_nCharacterId, TRUE, CGameObjectArray::THREAD_ASYNCH);
}
