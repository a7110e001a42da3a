// The default states of the small records that the opcode classes build for other subsystems (a
// replacement creature's buttons, a variable's name): an action-bar button and its ability
// reference, and a variable's name as text. (A spell level's memorisation record is all zero by its members'
// initialisers.)
#include <cstring>

#include "CButtonData.h"
#include "CVariable.h"

// The ability's two bytes from the ability record are set by both button fillers; they start at
// 0 so that a cleared quick slot compares and copies as fixed bytes. The rest is the members'
// own defaults (see the header).
CButtonData::CButtonData() = default;

CAbilityId& CAbilityId::Set(const CAbilityId& other)
{
    m_kind = other.m_kind;
    m_slot = other.m_slot;
    m_ability = other.m_ability;
    // A plain 8-byte copy: no upper-casing.
    m_spellResRef = other.m_spellResRef;
    m_targetType = other.m_targetType;
    m_targetCount = other.m_targetCount;
    m_tooltip = other.m_tooltip;
    return *this;
}

CString CVariable::GetName() const
{
    const void* pEnd = std::memchr(m_name, 0, sizeof(m_name));
    const int nLength = pEnd != nullptr ? static_cast<int>(static_cast<const char*>(pEnd) - m_name)
                                        : static_cast<int>(sizeof(m_name));
    return CString(m_name, nLength);
}
