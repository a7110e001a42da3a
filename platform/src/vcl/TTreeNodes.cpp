// The node lists of tree views.
#include "vcl/ComCtrls.h"

// Owns the root nodes and, through them, the whole tree, and tells the tree view of each node
// added or removed so that the widget follows.
TTreeNodes::TTreeNodes(TTreeView* pOwner)
    : m_pOwner(pOwner)
{
}

TTreeNodes::~TTreeNodes()
{
    Clear();
}

// pSibling only picks the level: the node goes to the end of that level, or of the roots if
// pSibling is null.
TTreeNode* TTreeNodes::Add(TTreeNode* pSibling, const AnsiString& sText)
{
    return AddChild(pSibling ? pSibling->Parent() : nullptr, sText);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* pParent, const AnsiString& sText)
{
    auto* pNode = new TTreeNode(this, pParent);
    pNode->m_sText = sText;
    (pParent ? pParent->m_lChildren : m_lRoots).push_back(pNode);
    m_pOwner->NodeAdded(pNode);
    return pNode;
}

int TTreeNodes::Count() const
{
    int nCount = 0;
    for (const TTreeNode* pRoot : m_lRoots)
        nCount += 1 + pRoot->DescendantCount();
    return nCount;
}

TTreeNode* TTreeNodes::Item(int nAbsoluteIndex) const
{
    if (nAbsoluteIndex < 0)
        return nullptr;
    // Down the tree, skipping whole subtrees that lie before the index.
    const std::vector<TTreeNode*>* pList = &m_lRoots;
    int nLeft = nAbsoluteIndex;
    for (;;) {
        TTreeNode* pFound = nullptr;
        for (TTreeNode* pNode : *pList) {
            int nSize = 1 + pNode->DescendantCount();
            if (nLeft < nSize) {
                pFound = pNode;
                break;
            }
            nLeft -= nSize;
        }
        // The index lies past the last node.
        if (pFound == nullptr)
            return nullptr;
        if (nLeft == 0)
            return pFound;
        // Steps past pFound itself, so that nLeft counts from its first child.
        --nLeft;
        pList = &pFound->m_lChildren;
    }
}

void TTreeNodes::Clear()
{
    std::vector<TTreeNode*> lRoots;
    // The list is emptied first, so code called during the removal finds no node that is about to
    // go. NodeRemoved must precede the delete, as it walks the subtree.
    lRoots.swap(m_lRoots);
    for (TTreeNode* pRoot : lRoots) {
        m_pOwner->NodeRemoved(pRoot);
        delete pRoot;
    }
}
