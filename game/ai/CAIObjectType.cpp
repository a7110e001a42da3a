// CAIObjectType: the script object specifier (TEMPORARY (the scripts-and-dialogs issue)).
#include "CAIObjectType.h"

CAIObjectType::CAIObjectType()
    : CAIObjectType(0, 0, 0, 0, 0, 0, 0, -1)
{
}

CAIObjectType::CAIObjectType(BYTE nEnemyAlly, BYTE nGeneral, BYTE nRace, BYTE nClass,
    BYTE nSpecifics, BYTE nGender, BYTE nAlignment, LONG nInstance)
    : m_nEnemyAlly(nEnemyAlly)
    , m_nGeneral(nGeneral)
    , m_nRace(nRace)
    , m_nClass(nClass)
    , m_nSpecifics(nSpecifics)
    , m_nGender(nGender)
    , m_nAlignment(nAlignment)
    , m_nInstance(nInstance)
    , m_nStandInCurrent(nClass)
    , m_nStandInFormer(nClass)
    , m_nStandInCurrentLevel(0)
    , m_nStandInFormerLevel(0)
{
}

const CAIObjectType CAIObjectType::NOONE(255, 255, 255, 255, 255, 255, 255, -1);
const CAIObjectType CAIObjectType::ANYONE(0, 0, 0, 0, 0, 0, 0, -1);

CAIObjectType::CAIObjectType(BYTE nEnemyAlly, BYTE nGeneral, BYTE nRace, BYTE nClass, BYTE nSpecifics, BYTE nGender,
    BYTE nAlignment, LONG nInstance, const BYTE* pSpecifiers, const CString& sName)
    : CAIObjectType(nEnemyAlly, nGeneral, nRace, nClass, nSpecifics, nGender, nAlignment, nInstance)
{
    if (pSpecifiers != nullptr) {
        for (INT n = 0; n < SPECIFIER_COUNT; n++) {
            m_aSpecifiers[n] = pSpecifiers[n];
        }
    }
    m_sName = sName;
}

void CAIObjectType::GetClasses(BYTE& nCurrent, BYTE& nFormer) const
{
    if (m_nStandInCurrent != m_nStandInFormer) {
        nCurrent = m_nStandInCurrent;
        nFormer = m_nStandInFormer;
    } else {
        nCurrent = m_nClass;
        nFormer = m_nClass;
    }
}

BOOL CAIObjectType::IsClass(BYTE nClass, BOOL bCheckDual) const
{
    (void)bCheckDual;
    if (m_nStandInCurrent != m_nStandInFormer) {
        if (nClass == m_nStandInCurrent) {
            return TRUE;
        }
        return nClass == m_nStandInFormer && m_nStandInCurrentLevel > m_nStandInFormerLevel;
    }
    static const BYTE COMPONENTS[21][3] = { { 0 }, { 1 }, { 2 }, { 3 }, { 4 }, { 5 }, { 6 },
        { 2, 1 }, { 2, 3 }, { 2, 4 }, { 2, 1, 4 }, { 11 }, { 12 }, { 1, 4 }, { 3, 1 }, { 3, 4 },
        { 2, 11 }, { 2, 1, 3 }, { 3, 12 }, { 19 }, { 20 } };
    if (m_nClass > 20) {
        return FALSE;
    }
    for (BYTE nComponent : COMPONENTS[m_nClass]) {
        if (nComponent != 0 && nComponent == nClass) {
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CAIObjectType::IsTypeOf(const CAIObjectType& specifier) const
{
    auto matches = [](BYTE nSpec, BYTE nOwn) { return nSpec == 0 || nSpec == nOwn; };
    return matches(specifier.m_nEnemyAlly, m_nEnemyAlly) && matches(specifier.m_nGeneral, m_nGeneral)
        && matches(specifier.m_nRace, m_nRace) && matches(specifier.m_nClass, m_nClass)
        && matches(specifier.m_nSpecifics, m_nSpecifics) && matches(specifier.m_nGender, m_nGender)
        && matches(specifier.m_nAlignment, m_nAlignment);
}

BOOL CAIObjectType::OfType(const CAIObjectType& filter, BOOL bMatchNoOne, BOOL bSkipPlain, BOOL /*bEA253*/) const
{
    if (!bMatchNoOne && IsNoOne()) {
        return FALSE;
    }
    if (bSkipPlain && IsPlainDefault()) {
        return FALSE;
    }
    if (filter.m_nInstance != -1 && filter.m_nInstance != m_nInstance) {
        return FALSE;
    }
    return IsTypeOf(filter);
}

void CAIObjectType::SetStandInClasses(BYTE nCurrent, BYTE nFormer, BYTE nCurrentLevel, BYTE nFormerLevel)
{
    m_nStandInCurrent = nCurrent;
    m_nStandInFormer = nFormer;
    m_nStandInCurrentLevel = nCurrentLevel;
    m_nStandInFormerLevel = nFormerLevel;
}
