// Components: names, owners and the order in which they were made.
#include <algorithm>

#include "vcl/Controls.h"

TObject::~TObject() = default;

TComponent::TComponent(TComponent* pOwner)
    : m_pOwner(pOwner)
{
    if (m_pOwner)
        m_pOwner->m_lComponents.push_back(this);
}

TComponent::~TComponent()
{
    DestroyComponents();
    RemoveFromOwner();
}

void TComponent::RemoveFromOwner()
{
    if (m_pOwner) {
        auto& lSiblings = m_pOwner->m_lComponents;
        lSiblings.erase(std::remove(lSiblings.begin(), lSiblings.end(), this), lSiblings.end());
        m_pOwner = nullptr;
    }
}

void TComponent::DestroyComponents()
{
    while (!m_lComponents.empty())
        delete m_lComponents.back(); // its destructor takes it off the list
}

TComponent* TComponent::Components(int nIndex) const
{
    if (nIndex < 0 || nIndex >= ComponentCount())
        return nullptr;
    return m_lComponents[static_cast<size_t>(nIndex)];
}

TComponent* TComponent::FindComponent(const AnsiString& sName) const
{
    for (TComponent* pComponent : m_lComponents)
        if (pComponent->m_sName.CompareNoCase(sName) == 0)
            return pComponent;
    return nullptr;
}

AnsiString GetComponentClassName(const TComponent* pComponent)
{
    return pComponent ? pComponent->ClassName() : AnsiString();
}
