// The nodes of tree views.
#include "vcl/ComCtrls.h"

// Keeps each node's text, children and expanded state, and passes changes on through its
// TTreeNodes to the tree view, which updates the widget.
TTreeNode::TTreeNode(TTreeNodes* pOwner, TTreeNode* pParent)
    : m_pOwner(pOwner)
    , m_pParent(pParent)
{
}

// Deletes the whole subtree but does not take the node out of its parent's list or the widget.
TTreeNode::~TTreeNode()
{
    for (TTreeNode* pChild : m_lChildren)
        delete pChild;
}

void TTreeNode::SetText(const AnsiString& sText)
{
    m_sText = sText;
    m_pOwner->Owner()->NodeChanged(this);
}

int TTreeNode::AbsoluteIndex() const
{
    // The nodes before this one in depth-first order: for each ancestor level, the earlier
    // siblings with all their descendants, plus the ancestors themselves.
    int nIndex = 0;
    // With roots A (children A1, A2) and B, A2 gets 1 for A1 and 1 for its parent A, so 2; B gets
    // 1 + 2 for A's subtree, so 3.
    const TTreeNode* pNode = this;
    while (pNode) {
        const std::vector<TTreeNode*>& lSiblings
            = pNode->m_pParent ? pNode->m_pParent->m_lChildren : m_pOwner->m_lRoots;
        for (const TTreeNode* pSibling : lSiblings) {
            if (pSibling == pNode)
                break;
            nIndex += 1 + pSibling->DescendantCount();
        }
        pNode = pNode->m_pParent;
        if (pNode)
            ++nIndex;
    }
    return nIndex;
}

int TTreeNode::DescendantCount() const
{
    int nCount = 0;
    for (const TTreeNode* pChild : m_lChildren)
        nCount += 1 + pChild->DescendantCount();
    return nCount;
}

TTreeNode* TTreeNode::Item(int nIndex) const
{
    return nIndex >= 0 && nIndex < Count() ? m_lChildren[static_cast<size_t>(nIndex)] : nullptr;
}

void TTreeNode::Expand(bool bRecurse)
{
    // Set first, because NodeExpanded copies this flag to the widget's item.
    m_bExpanded = true;
    m_pOwner->Owner()->NodeExpanded(this);
    if (bRecurse)
        for (TTreeNode* pChild : m_lChildren)
            pChild->Expand(true);
}

bool TTreeNode::Selected() const
{
    return m_pOwner->Owner()->Selected() == this;
}
