// CAIObjectType: the record, its constants, the match of an object's type against a filter and
// the class helpers that look into two-class creatures.
#include "CAIObjectType.h"

#include <cstring>

#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"

// Holds a type record that serves both as an object's description and as a filter, and decides
// whether one passes the other. In a filter, a byte of 0 or an instance id of -1 leaves that field
// open. OfType runs the file-local EA, class and alignment tests without any object lookup, while
// GetClasses and IsClass fetch the creature behind m_instanceId from the shared object table, read
// it and give the share back under the same thread id. The functions in m_specialCase take no part
// in the comparisons here.
const CAIObjectType CAIObjectType::ANYONE(0, 0, 0, 0, 0, 0, 0, -1);
const CAIObjectType CAIObjectType::NOONE(255, 255, 255, 255, 255, 255, 255, -1);
const CAIObjectType CAIObjectType::INVALID(127, 255, 255, 255, 255, 255, 255, static_cast<LONG>(0x80000000u));
static const BYTE s_aMyselfFunctions[CAIObjectType::SPECIAL_CASE_COUNT] = { 1, 0, 0, 0, 0 };
// Bytes and id are those of ANYONE, so Equals cannot tell the two apart; only function 1 in the
// first slot, which Decode turns into the caller, marks this one.
const CAIObjectType CAIObjectType::MYSELF(0, 0, 0, 0, 0, 0, 0, -1, s_aMyselfFunctions, CString());

CAIObjectType::CAIObjectType()
    : CAIObjectType(0, 0, 0, 0, 0, 0, 0, -1)
{
}

CAIObjectType::CAIObjectType(BYTE nEA, BYTE nGeneral, BYTE nRace, BYTE nClass, BYTE nSpecific, BYTE nGender,
    BYTE nAlign, LONG nInstance)
    : m_ea(nEA)
    , m_general(nGeneral)
    , m_race(nRace)
    , m_class(nClass)
    , m_instanceId(nInstance)
    , m_specialCase { 0, 0, 0, 0, 0 }
    , m_specific(nSpecific)
    , m_gender(nGender)
    , m_align(nAlign)
{
}

CAIObjectType::CAIObjectType(BYTE nEA, BYTE nGeneral, BYTE nRace, BYTE nClass, BYTE nSpecific, BYTE nGender,
    BYTE nAlign, LONG nInstance, const BYTE* pSpecialCase, const CString& sName)
    : CAIObjectType(nEA, nGeneral, nRace, nClass, nSpecific, nGender, nAlign, nInstance)
{
    // A null list keeps the five zeros set by the delegated constructor, which means no functions.
    if (pSpecialCase != nullptr) {
        SetSpecialCase(pSpecialCase);
    }
    m_name = sName;
}

CAIObjectType::CAIObjectType(const CAIObjectType& other)
{
    Set(other);
}

CAIObjectType& CAIObjectType::operator=(const CAIObjectType& other)
{
    if (this != &other) {
        Set(other);
    }
    return *this;
}

CAIObjectType::~CAIObjectType() { }

// Copy construction and assignment both rest on this list, so a field added to the class has to be
// added here or copies lose it.
void CAIObjectType::Set(const CAIObjectType& other)
{
    m_name = other.m_name;
    m_ea = other.m_ea;
    m_general = other.m_general;
    m_race = other.m_race;
    m_class = other.m_class;
    m_instanceId = other.m_instanceId;
    memcpy(m_specialCase, other.m_specialCase, sizeof(m_specialCase));
    m_specific = other.m_specific;
    m_gender = other.m_gender;
    m_align = other.m_align;
}

void CAIObjectType::SetSpecialCase(const BYTE* pSpecialCase)
{
    memcpy(m_specialCase, pSpecialCase, sizeof(m_specialCase));
}

// Here 0 is an ordinary value, not a wildcard. The id is left out so that OfType can recognise
// INVALID by its bytes whatever instance it carries.
BOOL CAIObjectType::EqualBytes(const CAIObjectType& other) const
{
    return m_ea == other.m_ea && m_general == other.m_general && m_race == other.m_race
        && m_class == other.m_class && m_specific == other.m_specific && m_gender == other.m_gender
        && m_align == other.m_align;
}

BOOL CAIObjectType::Equals(const CAIObjectType& other) const
{
    return EqualBytes(other) && m_instanceId == other.m_instanceId;
}

namespace {

// The name with every space removed.
CString ObjectTypeNameWithoutSpaces(const CString& sName)
{
    CString sOut;
    const int nLength = sName.GetLength();
    const char* psz = sName;
    for (int i = 0; i < nLength; i++) {
        if (psz[i] != ' ') {
            sOut += psz[i];
        }
    }
    return sOut;
}

BOOL ObjectTypeEAPasses(BYTE nFilter, BYTE nObject, BOOL bEA253)
{
    // With the flag set, an object EA of 253 goes by this list instead of the ranges below:
    // filters 2 and 30 accept it although 253 is above 30, and 198 refuses it although its range
    // would let it in.
    if (bEA253 && nObject == 253) {
        switch (nFilter) {
        case 0:
        case 253:
        case 126:
        case 2:
        case 30:
        case 31:
        case 199:
        case 200:
            return TRUE;
        default:
            return FALSE;
        }
    }
    // Filter 126 accepts every value. The ranges overlap: an object at 128 passes 31 and 199 but
    // fails 30, 200 and 198, which takes just the two ends.
    return nFilter == 0 || nFilter == nObject || nFilter == 126 || (nFilter == 30 && nObject <= 30)
        || (nFilter == 31 && nObject >= 31) || (nFilter == 199 && nObject <= 199)
        || (nFilter == 200 && nObject >= 200) || (nFilter == 198 && (nObject <= 30 || nObject >= 200));
}

BOOL ObjectTypeClassPasses(BYTE nFilter, BYTE nObject)
{
    if (nFilter == 0 || nFilter == nObject) {
        return TRUE;
    }
    // The class groups and the class values each admits.
    static const struct {
        BYTE nGroup;
        // Shorter rows are padded with 0, which the loop skips, so an object of class 0 matches no
        // group. Filter 202 admits class 7, for example.
        BYTE aMembers[9];
    } GROUPS[] = {
        { 1, { 19 } },
        { 2, { 20 } },
        { 202, { 1, 7, 10, 13, 14, 17, 19 } },
        { 203, { 2, 7, 8, 9, 10, 16, 17, 20 } },
        { 204, { 3, 8, 14, 15, 17, 18 } },
        { 205, { 4, 9, 10, 13, 15 } },
        { 206, { 5 } },
        { 207, { 6 } },
        { 208, { 11, 16 } },
        { 209, { 12, 18 } },
    };
    for (const auto& group : GROUPS) {
        if (group.nGroup != nFilter) {
            continue;
        }
        for (BYTE nMember : group.aMembers) {
            if (nMember != 0 && nMember == nObject) {
                return TRUE;
            }
        }
        return FALSE;
    }
    return FALSE;
}

BOOL ObjectTypeAlignPasses(BYTE nFilter, BYTE nObject)
{
    if (nFilter == 0 || nFilter == nObject) {
        return TRUE;
    }
    // The low and high four bits are matched separately: an object value of 0x12 passes filter 2
    // and filter 0x10 but fails 0x20.
    if (nFilter == 1 || nFilter == 2 || nFilter == 3) {
        return (nObject & 0x0F) == nFilter;
    }
    if (nFilter == 0x10 || nFilter == 0x20 || nFilter == 0x30) {
        return (nObject & 0xF0) == nFilter;
    }
    return FALSE;
}

// Fetches the object shared, asking again while the table answers busy (a bounded number of
// times, so a deny that is never given back answers NULL instead of stalling the asking thread);
// NULL on any other failure.
CGameObject* ObjectTypeFetchShared(LONG nId, BYTE nThread)
{
    if (g_pTavrelTessel == nullptr || g_pTavrelTessel->GetObjectGame() == nullptr) {
        return nullptr;
    }
    CGameObjectArray& array = g_pTavrelTessel->GetObjectGame()->GetObjectArray();
    CGameObject* pObject = nullptr;
    const BYTE rc = array.GetShareWhileBusy(nId, nThread, &pObject);
    return rc == CGameObjectArray::SUCCESS ? pObject : nullptr;
}

// Called only after a fetch that succeeded, which is why the global pointers are not tested again.
// The thread id must be the one used for the fetch.
void ObjectTypeReleaseShared(LONG nId, BYTE nThread)
{
    g_pTavrelTessel->GetObjectGame()->GetObjectArray().ReleaseShare(nId, nThread, INFINITE);
}

} // namespace

BOOL CAIObjectType::OfType(
    const CAIObjectType& filter, BOOL bAcceptInvalid, BOOL bRejectInvalid, BOOL bEA253) const
{
    // A NOONE object passes nothing but a filter with the same bytes and id; not even ANYONE
    // accepts it.
    if (Equals(NOONE)) {
        return filter.Equals(*this);
    }
    // bAcceptInvalid lifts just this refusal by ANYONE. bRejectInvalid, tested next, refuses
    // INVALID under every filter and wins when both are set.
    if (filter.Equals(ANYONE) && EqualBytes(INVALID) && !bAcceptInvalid) {
        return FALSE;
    }
    if (EqualBytes(INVALID) && bRejectInvalid) {
        return FALSE;
    }
    if (!ObjectTypeEAPasses(filter.m_ea, m_ea, bEA253)) {
        return FALSE;
    }
    if ((filter.m_general != 0 && filter.m_general != m_general)
        || (filter.m_race != 0 && filter.m_race != m_race)) {
        return FALSE;
    }
    if (!ObjectTypeClassPasses(filter.m_class, m_class)) {
        return FALSE;
    }
    if ((filter.m_specific != 0 && filter.m_specific != m_specific)
        || (filter.m_gender != 0 && filter.m_gender != m_gender)) {
        return FALSE;
    }
    if (!ObjectTypeAlignPasses(filter.m_align, m_align)) {
        return FALSE;
    }
    // A different id refuses only when the names differ as well. This comparison keeps spaces,
    // unlike the one at the end.
    if (filter.m_instanceId != -1 && filter.m_instanceId != m_instanceId && !filter.Equals(INVALID)
        && m_name.CompareNoCase(filter.m_name) != 0) {
        return FALSE;
    }
    if (filter.m_name.IsEmpty()) {
        return TRUE;
    }
    // Reached even when the ids agree, so a named filter also demands the name: an object called
    // "Big Ogre" passes a filter called "bigogre".
    return ObjectTypeNameWithoutSpaces(m_name).CompareNoCase(ObjectTypeNameWithoutSpaces(filter.m_name)) == 0;
}

BOOL CAIObjectType::IsEnemyOf(const CAIObjectType& other) const
{
    // Symmetric in the two objects. EA values strictly between the two cutoffs belong to neither
    // side and are nobody's enemy.
    return (m_ea <= EA_GOODCUTOFF && other.m_ea >= EA_EVILCUTOFF)
        || (other.m_ea <= EA_GOODCUTOFF && m_ea >= EA_EVILCUTOFF);
}

CAIObjectType CAIObjectType::GetEnemyFilter() const
{
    CAIObjectType filter(ANYONE);
    // The middle values also get EA_EVILCUTOFF here, unlike in DecodeOppositeGroup, which gives
    // them no group.
    filter.m_ea = m_ea >= EA_EVILCUTOFF ? EA_GOODCUTOFF : EA_EVILCUTOFF;
    return filter;
}

void CAIObjectType::GetClasses(BYTE& nFirst, BYTE& nSecond) const
{
    // Both outputs keep the class id itself when the class has no split, the id is -1, the fetch
    // fails or neither flag is set. Callers read nFirst equal to m_class as "not split".
    nFirst = m_class;
    nSecond = m_class;
    // Per class id, the two flags that split it, in the order they are tested, and the pair each
    // gives (first, second).
    static const struct SSplit {
        BYTE nClass;
        DWORD dwFlagA;
        BYTE nFirstA;
        BYTE nSecondA;
        DWORD dwFlagB;
        BYTE nFirstB;
        BYTE nSecondB;
    } SPLITS[] = {
        { 7, 0x8, 1, 2, 0x10, 2, 1 },
        { 8, 0x8, 3, 2, 0x20, 2, 3 },
        { 9, 0x8, 4, 2, 0x40, 2, 4 },
        { 13, 0x10, 4, 1, 0x40, 1, 4 },
        { 14, 0x20, 1, 3, 0x10, 3, 1 },
        { 15, 0x20, 4, 3, 0x40, 3, 4 },
        { 16, 0x8, 11, 2, 0x80, 2, 11 },
        { 18, 0x20, 12, 3, 0x100, 3, 12 },
    };
    const SSplit* pSplit = nullptr;
    for (const SSplit& split : SPLITS) {
        if (split.nClass == m_class) {
            pSplit = &split;
            break;
        }
    }
    // A class id that cannot be split answers itself whatever the creature's flags: no need to
    // look the creature up.
    if (pSplit == nullptr || m_instanceId == -1) {
        return;
    }
    CGameObject* pObject = ObjectTypeFetchShared(m_instanceId, CGameObjectArray::THREAD_ASYNCH);
    if (pObject == nullptr) {
        return;
    }
    DWORD dwFlags = 0;
    if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
        dwFlags = static_cast<CGameSprite*>(pObject)->m_baseStats.m_flags;
    }
    // Flag A wins if both are set. For class 7, flag 0x8 gives 1 and 2, while 0x10 gives 2 and 1.
    if ((dwFlags & pSplit->dwFlagA) != 0) {
        nFirst = pSplit->nFirstA;
        nSecond = pSplit->nSecondA;
    } else if ((dwFlags & pSplit->dwFlagB) != 0) {
        nFirst = pSplit->nFirstB;
        nSecond = pSplit->nSecondB;
    }
    ObjectTypeReleaseShared(m_instanceId, CGameObjectArray::THREAD_ASYNCH);
}

BOOL CAIObjectType::IsSplitClass() const
{
    BYTE nFirst;
    BYTE nSecond;
    GetClasses(nFirst, nSecond);
    // Testing nFirst is enough because no row of SPLITS names its own class id as a component.
    return nFirst != m_class;
}

BOOL CAIObjectType::IsClass(BYTE nClass, BOOL bAsynchronous) const
{
    BYTE nFirst;
    BYTE nSecond;
    GetClasses(nFirst, nSecond);
    if (nFirst == m_class) {
        // The components of each class id.
        static const BYTE COMPONENTS[21][3] = { { 0 }, { 1 }, { 2 }, { 3 }, { 4 }, { 5 }, { 6 }, { 2, 1 },
            { 2, 3 }, { 2, 4 }, { 2, 1, 4 }, { 11 }, { 12 }, { 1, 4 }, { 3, 1 }, { 3, 4 }, { 2, 11 },
            { 2, 1, 3 }, { 3, 12 }, { 19 }, { 20 } };
        if (m_class == 0 || m_class > 20) {
            return FALSE;
        }
        // A combined id is not its own component: class 10 answers TRUE for 2, 1 and 4 but FALSE
        // for 10.
        for (BYTE nComponent : COMPONENTS[m_class]) {
            if (nComponent != 0 && nComponent == nClass) {
                return TRUE;
            }
        }
        return FALSE;
    }
    if (m_instanceId == -1) {
        return FALSE;
    }
    const BYTE nThread = bAsynchronous ? CGameObjectArray::THREAD_ASYNCH : CGameObjectArray::THREAD_SYNCH;
    // GetClasses has already given its share back, so the creature is fetched anew; if that fails
    // the answer is FALSE.
    CGameObject* pObject = ObjectTypeFetchShared(m_instanceId, nThread);
    if (pObject == nullptr) {
        return FALSE;
    }
    BOOL bResult = FALSE;
    if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
        CDerivedStats* pStats = static_cast<CGameSprite*>(pObject)->GetActiveStats();
        const BYTE nFirstLevel = pStats->GetClassLevel(m_class, nFirst);
        const BYTE nSecondLevel = pStats->GetClassLevel(m_class, nSecond);
        // The first class always counts, the second only while its level is strictly lower: at
        // levels 7 and 6 both answer TRUE, at 7 and 7 only the first.
        bResult = nClass == nFirst || (nClass == nSecond && nSecondLevel < nFirstLevel);
    }
    ObjectTypeReleaseShared(m_instanceId, nThread);
    return bResult;
}
