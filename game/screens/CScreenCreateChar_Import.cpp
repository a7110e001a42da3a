// CScreenCreateChar: the import of a character (a character file or a member of a saved game's
// party) in place of the one being made: its experience band and cap, what the multiplayer
// importing option keeps, a class change it had begun, and the step generation resumes at.
#include "CScreenCreateChar.h"

#include <algorithm>

#include "CAIObjectType.h"
#include "CCreatureFileHeader.h"
#include "CDerivedStats.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CTavrelTessel.h"
#include "TsAssert.h"
#include "TsLog.h"

namespace {

// The import bands: previous-adventure characters near the start (16) or a little further (17),
// newer characters (32), and newer characters beyond their cap (33).
constexpr BYTE BAND_START = 16;
constexpr BYTE BAND_EARLY = 17;
constexpr BYTE BAND_NEW = 32;
constexpr BYTE BAND_UNCAPPED = 33;
constexpr ULONGLONG LIMIT_START = 89000;
constexpr ULONGLONG LIMIT_EARLY = 161000;
constexpr ULONGLONG LIMIT_NEW = 2950000;
constexpr ULONGLONG EXPANSION_EXPERIENCE = 2500000;
constexpr INT NUM_PROFICIENCY_ROWS = 32;
constexpr DWORD FLAGS_STARTING_CLASS = 0x1F8;
constexpr DWORD FLAG_FALLEN_PALADIN = 0x200;
constexpr DWORD FLAG_FALLEN_RANGER = 0x400;
constexpr DWORD KIT_MAGE_SCHOOLS = 0x3FC0;
constexpr INT STEP_SKILLS = 5;
// The multiplayer importing option's bit that keeps a character's items.
constexpr BYTE IMPORT_ITEMS = 4;
constexpr INT STEP_APPEARANCE = 6;

// The experience a level needs as the unsigned word the tables' comparisons read: -1 (a level
// that cannot be reached) and a level past the byte range count as out of reach.
ULONGLONG XPForLevel(const CRuleTables& rules, BYTE nClass, UINT nLevel)
{
    if (nLevel > 255) {
        return 0xFFFFFFFFull;
    }
    return static_cast<DWORD>(rules.GetXPForLevel(nClass, static_cast<BYTE>(nLevel)));
}

// The share of the experience the earlier class of a class change used.
DWORD ClassPairShare(const CAIObjectType& type, CDerivedStats& stats, BYTE nFirst, BYTE nSecond)
{
    return stats.GetClassXP(type.GetClass(), nFirst, nSecond, nSecond);
}

void LogImport(const char* szFormat, const CString& sText)
{
    if (g_bLoggingOn) {
        g_logLine.Format(szFormat, static_cast<const char*>(sText));
        LogWrite(&g_errFile, &g_logLine);
        LogFlush(&g_errFile);
    }
}

// Whether the generation can go on with the creature: its class is one of 1 to 20 (the skills
// step and its resume go by class), its alignment one of the nine (the summary shows it), and its
// race and gender are ones the rule passes make a figure of (the kit and school popups' Done and
// the statistics-only import remake the creature's animation from them).
BOOL CanShow(LONG nId)
{
    CGameSprite* pSprite = CScreenCreateChar::GetCharacterAccess(nId, FALSE, CGameObjectArray::THREAD_ASYNCH);
    if (pSprite == NULL) {
        return FALSE;
    }
    const BYTE nClass = pSprite->m_typeAI.GetClass();
    const BYTE nRace = pSprite->m_typeAI.GetRace();
    const BYTE nGender = pSprite->m_typeAI.GetGender();
    const BYTE nLaw = pSprite->m_typeAI.GetAlignment() >> 4;
    const BYTE nMoral = pSprite->m_typeAI.GetAlignment() & 0x0F;
    CScreenCreateChar::ReleaseCharacterAccess(nId, FALSE, CGameObjectArray::THREAD_ASYNCH);
    return nClass >= 1 && nClass <= 20 && nLaw >= 1 && nLaw <= 3 && nMoral >= 1 && nMoral <= 3
        && ((nRace >= 1 && nRace <= 7) || nRace == 153) && (nGender == 1 || nGender == 2);
}

void DeleteObject(COmnGame* pGame, LONG nId)
{
    CGameObject* pObject = NULL;
    if (pGame->m_cObjectArray.Delete(nId, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
        == CGameObjectArray::SUCCESS) {
        delete pObject;
    }
}

} // namespace

BOOL CScreenCreateChar::ImportCharacter(const CString& sName)
{
    // 1.
    COmnGame* pGame = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
    CMultiplayerSettings* pSettings = pGame != NULL ? &pGame->GetMultiplayerSettings() : NULL;
    if (pSettings == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pSettings != NULL", nullptr);
    }
    if (pGame == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pGame != NULL", nullptr);
        return FALSE;
    }
    CRuleTables& rules = pGame->GetRuleTables();
    BYTE nBand = BAND_NEW;

    // 2-3. The new creature is made first: a file or member that cannot be imported leaves the
    // character being made as it is.
    LONG nNew = CGameObjectArray::INVALID_INDEX;
    BYTE nCode = 0;
    if (m_nImportSource == 2) {
        nNew = m_cImportGame.ImportCharacter(sName);
        nCode = m_cImportGame.m_bImportFlag;
    } else {
        nNew = pGame->ImportCharacter(sName, &nCode, static_cast<BYTE>(m_nCharacterSlot));
    }
    // What the host lets a character bring (everything outside a multiplayer session).
    const BYTE nOption = g_pTavrelTessel->cNetwork.GetSessionOpen() && pSettings != NULL
        ? pSettings->GetImportingOption()
        : CMultiplayerSettings::IMPORT_ALL;
    const BOOL bStatistics = (nOption & CMultiplayerSettings::IMPORT_STATISTICS) != 0;
    const BOOL bExperience = (nOption & CMultiplayerSettings::IMPORT_EXPERIENCE) != 0;
    const BOOL bItems = (nOption & IMPORT_ITEMS) != 0;
    // A character the generation cannot go on with is refused too.
    if (nNew != CGameObjectArray::INVALID_INDEX && !CanShow(nNew)) {
        DeleteObject(pGame, nNew);
        nNew = CGameObjectArray::INVALID_INDEX;
    }
    if (nNew == CGameObjectArray::INVALID_INDEX) {
        LogImport("CScreenCreateChar: %s cannot be imported; the character being made is kept\n", sName);
        return FALSE;
    }
    if (m_nCharacterId != CGameObjectArray::INVALID_INDEX) {
        DeleteCharacter();
    }
    m_bAbilitiesGranted = 0;
    m_nCharacterId = nNew;
    m_nImportVersion = nCode;

    // 4.
    INT nResumeStep = (nCode <= 17 || (nCode == 32 && pGame->m_bExpansion)) ? STEP_SKILLS : STEP_APPEARANCE;

    // 5.
    CGameSprite* pSprite = GetCharacterAccess(nNew, TRUE, CGameObjectArray::THREAD_ASYNCH);
    if (pSprite == NULL) {
        return TRUE;
    }
    CCreatureFileHeader& header = pSprite->m_baseStats;
    CDerivedStats& derived = pSprite->m_derivedStats;
    const CAIObjectType type(pSprite->m_typeAI);
    BYTE nFirst = 0;
    BYTE nSecond = 0;
    type.GetClasses(nFirst, nSecond);
    const BOOL bClassChange = nFirst != nSecond;

    // 6. The band.
    if (nCode == BAND_NEW) {
        ULONGLONG nTotal = header.m_xp;
        if (bClassChange) {
            nTotal += ClassPairShare(type, derived, nFirst, nSecond);
        }
        if (nTotal > LIMIT_NEW) {
            nBand = BAND_UNCAPPED;
            nResumeStep = STEP_APPEARANCE;
        }
    } else if (nCode == BAND_UNCAPPED) {
        nBand = BAND_UNCAPPED;
    } else if (nCode < BAND_NEW) {
        nBand = GetImportExperienceBand(type, &derived, &rules);
    }

    // 7. The cap.
    if (nBand != BAND_UNCAPPED) {
        const ULONGLONG nLimit = nBand == BAND_START ? LIMIT_START : (nBand == BAND_EARLY ? LIMIT_EARLY : LIMIT_NEW);
        const ULONGLONG nShare
            = std::min<ULONGLONG>(bClassChange ? ClassPairShare(type, derived, nFirst, nSecond) : 0, nLimit);
        const DWORD nXP = static_cast<DWORD>(std::min<ULONGLONG>(header.m_xp, nLimit - nShare));
        header.m_xp = nXP;
        derived.m_nXP = nXP;
    }

    // 8.
    if (pGame->m_bExpansion) {
        m_nExperienceBonus = static_cast<INT>(
            header.m_xp < EXPANSION_EXPERIENCE ? EXPANSION_EXPERIENCE - header.m_xp : 0);
        m_bExperienceBonus = 1;
    }

    // 9.
    m_nImportKind = nBand;

    // 10. The importing option.
    if (!bStatistics) {
        WarningFailed(__LINE__, __FILE__, "FALSE", "Importing without statistics");
    } else if (!bExperience) {
        StripEquipment(pSprite);
        rules.GetBaseThiefSkills(pSprite->m_typeAI, derived, &header.m_pickPocket, &header.m_lockPicking,
            &header.m_findTraps, &header.m_stealth, &header.m_hideInShadows, &header.m_detectIllusion,
            &header.m_setTraps);
        RevertDualClass(pSprite);
        InitNewCharacter(pSprite);
        ApplyClass(pSprite);
        ApplyAbilities(pSprite);
        nResumeStep = STEP_SKILLS;
    } else if (!bItems) {
        FinishSkills(pSprite);
    }

    // 11.
    m_nFirstStep = nResumeStep;
    m_nCurrentStep = nResumeStep;

    // 12.
    m_nImportedMaxHP = static_cast<WORD>(header.m_maxHitPoints);
    m_nImportedValue = static_cast<WORD>(pSprite->m_nConHPBonus & 0xFFFF);
    header.m_hitPoints = header.m_maxHitPoints;

    // The class pair again: the importing option may have undone the class change.
    const CAIObjectType typeNow(pSprite->m_typeAI);
    typeNow.GetClasses(nFirst, nSecond);
    const BYTE nClass = typeNow.GetClass();
    if (nCode >= BAND_NEW) {
        // 13.
        if (nFirst != nSecond) {
            m_nDualClass = nSecond;
            m_nDualClassKit = pSprite->GetKit();
            m_bAbilitiesGranted
                = derived.GetClassLevel(nClass, nSecond) < derived.GetClassLevel(nClass, nFirst) ? 1 : 0;
        }
        FinishSkills(pSprite);
    } else {
        // 14. A character of the previous adventure, prepared for the level-up pass.
        pSprite->m_nConHPBonus = 0;
        pSprite->m_nLevelUpHPGain = 0;
        for (INT nRow = 0; nRow < NUM_PROFICIENCY_ROWS; nRow++) {
            const INT nId = rules.GetWeaponProfId(nRow);
            pSprite->SetProficiency(nId, 0, TRUE);
            pSprite->SetOriginalClassProficiency(nId, 0, TRUE);
        }
        if (nFirst == nSecond) {
            header.m_level1 = std::min<BYTE>(header.m_level1, 1);
            header.m_level2 = std::min<BYTE>(header.m_level2, 1);
            header.m_level3 = std::min<BYTE>(header.m_level3, 1);
            m_nDualClass = 0;
            m_nDualClassKit = NO_KIT;
        } else {
            if (nFirst == CAIObjectType::C_MAGE && (pSprite->GetKit() & KIT_MAGE_SCHOOLS) != 0) {
                pSprite->SetKit(NO_KIT);
            }
            m_nDualClass = nSecond;
            m_nDualClassKit = pSprite->GetKit();
            m_bAbilitiesGranted
                = derived.GetClassLevel(nClass, nSecond) < derived.GetClassLevel(nClass, nFirst) ? 1 : 0;
            CDerivedStats zero;
            zero = derived;
            zero.m_nLevel1 = 0;
            zero.m_nLevel2 = 0;
            zero.m_nLevel3 = 0;
            pSprite->AddLevelAbilities(zero, TRUE);
            derived.SetClassLevel(nClass, nFirst, 1);
        }
        const DWORD dwFlags = header.m_flags;
        if (((dwFlags & FLAG_FALLEN_RANGER) != 0 && (nClass == 2 || nClass == 8))
            || ((dwFlags & FLAG_FALLEN_PALADIN) != 0 && (dwFlags & FLAG_FALLEN_RANGER) == 0 && nClass == 2)) {
            const CAIObjectType typeAgain(pSprite->m_typeAI);
            pSprite->SetAllAITypes(typeAgain, 1, 1);
        }
        header.m_hideInShadows = 0;
        header.m_detectIllusion = 0;
        header.m_setTraps = 0;
        header.m_lockPicking = 0;
        header.m_stealth = 0;
        header.m_findTraps = 0;
        header.m_pickPocket = 0;
    }

    // 15.
    ReleaseCharacterAccess(nNew, TRUE, CGameObjectArray::THREAD_ASYNCH);
    return TRUE;
}

BYTE CScreenCreateChar::GetImportExperienceBand(const CAIObjectType& type, CDerivedStats* pStats, CRuleTables* pRules)
{
    const BYTE nClass = type.GetClass();
    BYTE nFirst = 0;
    BYTE nSecond = 0;
    type.GetClasses(nFirst, nSecond);
    if (nFirst != nSecond) {
        // A class change: the earlier class's share and the thresholds of both levels.
        const UINT nL1 = pStats->GetClassLevel(nClass, nFirst);
        const UINT nL2 = pStats->GetClassLevel(nClass, nSecond);
        const ULONGLONG nX1 = pStats->GetClassXP(nClass, nFirst, nSecond, nSecond);
        const ULONGLONG nN1 = XPForLevel(*pRules, nFirst, nL1);
        const ULONGLONG nN2 = XPForLevel(*pRules, nSecond, nL2);
        if (nX1 + nN2 <= LIMIT_START) {
            return BAND_START;
        }
        if (nN1 + nN2 > LIMIT_START) {
            return BAND_EARLY;
        }
        return XPForLevel(*pRules, nFirst, nL1 + 1) >= nX1 ? BAND_EARLY : BAND_START;
    }
    const ULONGLONG nX = pStats->m_nXP;
    if (nX <= LIMIT_START) {
        return BAND_START;
    }
    if (nClass < 1 || nClass > 20) {
        // No class to weigh the experience by: the strictest cap.
        WarningFailed(__LINE__, __FILE__, "FALSE", "Illegal Class for experience");
        if (g_bLoggingOn) {
            g_logLine.Format("CScreenCreateChar: Illegal Class for experience (%u)\n", static_cast<UINT>(nClass));
            LogWrite(&g_errFile, &g_logLine);
            LogFlush(&g_errFile);
        }
        return BAND_START;
    }
    BYTE aClasses[3] = {};
    const int nCount = CRuleTables::GetClassComponents(nClass, aClasses);
    const ULONGLONG nPerClass = nX / static_cast<ULONGLONG>(nCount);
    ULONGLONG nSum = 0;
    BOOL bBelowNext = FALSE;
    for (int i = 0; i < nCount; i++) {
        const UINT nLevel = pStats->GetClassLevel(nClass, aClasses[i]);
        nSum += XPForLevel(*pRules, aClasses[i], nLevel);
        if (XPForLevel(*pRules, aClasses[i], nLevel + 1) < nPerClass) {
            bBelowNext = TRUE;
        }
    }
    return (nSum > LIMIT_START || !bBelowNext) ? BAND_EARLY : BAND_START;
}

void CScreenCreateChar::RevertDualClass(CGameSprite* pSprite)
{
    CCreatureFileHeader& header = pSprite->m_baseStats;
    const DWORD dwFlags = header.m_flags;
    if ((dwFlags & FLAGS_STARTING_CLASS) == 0) {
        return;
    }
    // By class id, the flag tested first and the class it gives, then the second pair.
    static const struct {
        BYTE nClass;
        DWORD dwFirst;
        BYTE nFirstClass;
        DWORD dwSecond;
        BYTE nSecondClass;
    } REVERTS[] = {
        { 7, 0x10, 1, 0x8, 2 },
        { 8, 0x20, 3, 0x8, 2 },
        { 9, 0x40, 4, 0x8, 2 },
        { 13, 0x40, 4, 0x10, 1 },
        { 14, 0x20, 3, 0x10, 1 },
        { 15, 0x40, 4, 0x20, 3 },
        { 16, 0x80, 11, 0x8, 2 },
        { 18, 0x100, 12, 0x20, 3 },
    };
    const BYTE nClass = pSprite->m_typeAI.GetClass();
    BYTE nNewClass = 0;
    for (const auto& revert : REVERTS) {
        if (revert.nClass != nClass) {
            continue;
        }
        if ((dwFlags & revert.dwFirst) != 0) {
            nNewClass = revert.nFirstClass;
        } else if ((dwFlags & revert.dwSecond) != 0) {
            nNewClass = revert.nSecondClass;
        }
        break;
    }
    // A starting class the table does not pair with the class id keeps the class.
    if (nNewClass != 0) {
        // Into the kept and original types too: each statistics rebuild puts the current type back
        // from them.
        for (CAIObjectType* pType : { &pSprite->m_typeAI, &pSprite->m_typeAIOriginal, &pSprite->m_typeAIPersistent }) {
            pType->m_class = nNewClass;
        }
    }
    header.m_flags = dwFlags & ~FLAGS_STARTING_CLASS;
}
