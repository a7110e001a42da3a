// TEMPORARY (issue 25): plain stand-ins of the new containers' members until their widgets exist;
// each is replaced by its control's own source.
#include "vcl/ComCtrls.h"
#include "vcl/DisplaySettings.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"
#include "vcl/VclTestHooks.h"

#include <algorithm>

namespace {
// Backs screen queries, range controls, the tree and the grid with plain data. Screen size and
// display modes come from file-wide variables that the setters fill beforehand. Range controls
// funnel changes through SetPosition, which clamps before storing. The tree owns its nodes through
// parent and root lists and derives absolute indexes by walking them, while the grid keeps its
// cells as rows that are all m_nColCount wide.
int g_nMonitorWidth = 0;
int g_nMonitorHeight = 0;
std::vector<VclDisplayMode> g_lModes;
} // namespace

void SetVclMonitorSize(int nWidth, int nHeight)
{
    g_nMonitorWidth = nWidth;
    g_nMonitorHeight = nHeight;
}
void SetVclDisplayModes(const std::vector<VclDisplayMode>& lModes) { g_lModes = lModes; }
TMonitor TScreen::MonitorFromWindow(const TForm*) const
{
    TMonitor monitor;
    // Zero means not set, and each dimension falls back on its own: 800 by 0 is reported as 800 by
    // 768.
    monitor.Width = g_nMonitorWidth ? g_nMonitorWidth : 1024;
    monitor.Height = g_nMonitorHeight ? g_nMonitorHeight : 768;
    return monitor;
}
BOOL EnumDisplaySettings(LPCSTR, DWORD iModeNum, DEVMODE* pDevMode)
{
    // Callers can count up from 0 until FALSE ends the list. With no modes set, index 0 already
    // fails.
    if (pDevMode == nullptr || iModeNum >= g_lModes.size())
        return FALSE;
    pDevMode->dmPelsWidth = static_cast<DWORD>(g_lModes[iModeNum].nWidth);
    pDevMode->dmPelsHeight = static_cast<DWORD>(g_lModes[iModeNum].nHeight);
    pDevMode->dmBitsPerPel = static_cast<DWORD>(g_lModes[iModeNum].nBitsPerPixel);
    return TRUE;
}

void TForm::SetBorderStyle(int) { }
void TTabSheet::SetTabVisible(bool bVisible) { m_bTabVisible = bVisible; }

TScrollBox::TScrollBox(TComponent* pOwner) : TWinControl(pOwner) { }
TScrollBox::~TScrollBox() = default;
QWidget* TScrollBox::ClientWidget() const { return Widget(); }
void TScrollBox::SetBorderStyle(int) { }

TSplitter::TSplitter(TComponent* pOwner) : TControl(pOwner) { }
TSplitter::~TSplitter() = default;
TControl* TSplitter::FindControl() const { return nullptr; }

TTrackBar::TTrackBar(TComponent* pOwner) : TWinControl(pOwner) { }
void TTrackBar::SetRange(int nMin, int nMax)
{
    m_nMin = nMin;
    m_nMax = nMax;
    // The old position is applied again to fit the new range: position 8 with a range of 0 to 5
    // becomes 5 and raises OnChange, while position 3 stays and raises nothing.
    SetPosition(m_nPosition);
}
void TTrackBar::SetPosition(int nPosition)
{
    // std::clamp is undefined when the upper bound is below the lower, hence the std::max. A range
    // of 10 to 3 pins the position at 10.
    nPosition = std::clamp(nPosition, m_nMin, std::max(m_nMin, m_nMax));
    if (nPosition == m_nPosition)
        return;
    m_nPosition = nPosition;
    if (OnChange)
        OnChange(this);
}
void TTrackBar::SetOrientation(TTrackBarOrientation nOrientation) { m_nOrientation = nOrientation; }
void TTrackBar::SetTickMarks(TTickMark) { }

TUpDown::TUpDown(TComponent* pOwner) : TWinControl(pOwner) { }
TUpDown::~TUpDown() = default;
void TUpDown::SetRange(int nMin, int nMax)
{
    m_nMin = nMin;
    m_nMax = nMax;
    SetPosition(m_nPosition);
}
void TUpDown::SetPosition(int nPosition)
{
    // Unlike TTrackBar there is no early return, so the associated edit is rewritten even when the
    // position stays the same.
    m_nPosition = std::clamp(nPosition, m_nMin, std::max(m_nMin, m_nMax));
    ShowInAssociate();
}
void TUpDown::SetAssociate(TEdit* pEdit)
{
    m_pAssociate = pEdit;
    ShowInAssociate();
}
void TUpDown::Click(TUDBtnType nButton)
{
    // Any button other than btNext counts down. At a limit the position stays put, yet OnClick is
    // still called.
    SetPosition(m_nPosition + (nButton == btNext ? 1 : -1));
    if (OnClick)
        OnClick(this, nButton);
}
void TUpDown::ShowInAssociate()
{
    if (m_pAssociate)
        m_pAssociate->SetText(IntToStr(m_nPosition));
}

TTreeNode::TTreeNode(TTreeNodes* pOwner, TTreeNode* pParent) : m_pOwner(pOwner), m_pParent(pParent) { }
TTreeNode::~TTreeNode()
{
    // Deleting a node frees its whole subtree but does not remove it from the list that holds it.
    // Whoever deletes a node must also drop that pointer, as Clear does for the roots.
    for (TTreeNode* p : m_lChildren)
        delete p;
}
void TTreeNode::SetText(const AnsiString& sText) { m_sText = sText; }
int TTreeNode::AbsoluteIndex() const
{
    // Count and Item each rebuild the flattened tree, so this search gets expensive on large
    // trees. A node that its owner's lists do not reach gives -1.
    for (int i = 0; i < m_pOwner->Count(); ++i)
        if (m_pOwner->Item(i) == this)
            return i;
    return -1;
}
TTreeNode* TTreeNode::Item(int nIndex) const
{
    return nIndex >= 0 && nIndex < Count() ? m_lChildren[static_cast<size_t>(nIndex)] : nullptr;
}
void TTreeNode::Expand(bool bRecurse)
{
    m_bExpanded = true;
    if (bRecurse)
        for (TTreeNode* p : m_lChildren)
            p->Expand(true);
}
bool TTreeNode::Selected() const { return m_pOwner->Owner()->Selected() == this; }

TTreeNodes::TTreeNodes(TTreeView* pOwner) : m_pOwner(pOwner) { }
TTreeNodes::~TTreeNodes() { Clear(); }
TTreeNode* TTreeNodes::Add(TTreeNode* pSibling, const AnsiString& sText)
{
    // The new node goes to the end of the sibling's level, not directly behind the sibling.
    // Without a sibling it becomes a root.
    return AddChild(pSibling ? pSibling->Parent() : nullptr, sText);
}
// The list that receives the node also owns it: a parent frees its children in its destructor, and
// Clear frees the roots.
TTreeNode* TTreeNodes::AddChild(TTreeNode* pParent, const AnsiString& sText)
{
    auto* pNode = new TTreeNode(this, pParent);
    pNode->m_sText = sText;
    (pParent ? pParent->m_lChildren : m_lRoots).push_back(pNode);
    return pNode;
}
namespace {
// Appends nodes depth first, each parent before its children. Root A with child B, followed by
// root C, yields A, B, C, so their absolute indexes are 0, 1 and 2.
void Walk(const std::vector<TTreeNode*>& l, std::vector<TTreeNode*>& out)
{
    for (TTreeNode* p : l) {
        out.push_back(p);
        std::vector<TTreeNode*> children;
        for (int i = 0; i < p->Count(); ++i)
            children.push_back(p->Item(i));
        Walk(children, out);
    }
}
} // namespace
int TTreeNodes::Count() const
{
    std::vector<TTreeNode*> l;
    Walk(m_lRoots, l);
    return static_cast<int>(l.size());
}
TTreeNode* TTreeNodes::Item(int nAbsoluteIndex) const
{
    std::vector<TTreeNode*> l;
    Walk(m_lRoots, l);
    return nAbsoluteIndex >= 0 && nAbsoluteIndex < static_cast<int>(l.size()) ? l[static_cast<size_t>(nAbsoluteIndex)] : nullptr;
}
void TTreeNodes::Clear()
{
    for (TTreeNode* p : m_lRoots)
        delete p;
    m_lRoots.clear();
}

TTreeView::TTreeView(TComponent* pOwner) : TWinControl(pOwner), m_nodes(this) { }
TTreeView::~TTreeView() = default;
void TTreeView::SetSelected(TTreeNode* pNode)
{
    bool bAllow = true;
    // The handler runs while the old selection is still stored, and clearing bAllow keeps it;
    // OnChange then does not fire.
    if (OnChanging)
        OnChanging(this, pNode, bAllow);
    if (!bAllow)
        return;
    m_pSelected = pNode;
    if (OnChange)
        OnChange(this, pNode);
}
void TTreeView::FullExpand()
{
    // Absolute indexes cover nodes at every depth, so no recursion is needed in Expand.
    for (int i = 0; i < m_nodes.Count(); ++i)
        m_nodes.Item(i)->Expand(false);
}
void TTreeView::SetHideSelection(bool bHide) { HideSelection = bHide; }
void TTreeView::SetIndent(int nIndent) { m_nIndent = nIndent; }
void TTreeView::NodeAdded(TTreeNode*) { }
void TTreeView::NodeRemoved(TTreeNode*) { }
void TTreeView::NodeChanged(TTreeNode*) { }

// Going through SetRowCount gives the five initial rows their full column width.
TStringGrid::TStringGrid(TComponent* pOwner) : TWinControl(pOwner) { SetRowCount(5); }
TStringGrid::~TStringGrid() = default;
void TStringGrid::SetColCount(int nCount)
{
    m_nColCount = std::max(nCount, 1);
    // Every row is resized to keep the width that Cells and SetCells rely on for their bounds
    // check. Narrowing discards the cells cut off.
    for (auto& row : m_lRows)
        row.resize(static_cast<size_t>(m_nColCount));
}
void TStringGrid::SetRowCount(int nCount)
{
    // The blank row is used only for added rows; existing rows keep their text. At least one row
    // remains.
    m_lRows.resize(static_cast<size_t>(std::max(nCount, 1)), std::vector<AnsiString>(static_cast<size_t>(m_nColCount)));
    // Shrinking pulls the current row back: row 9 becomes 3 when four rows remain and one is
    // fixed. The std::max keeps the bounds ordered if the fixed rows fill the grid.
    m_nRow = std::clamp(m_nRow, m_nFixedRows, std::max(m_nFixedRows, RowCount() - 1));
}
void TStringGrid::SetFixedRows(int nCount) { m_nFixedRows = nCount; }
AnsiString TStringGrid::Cells(int nCol, int nRow) const
{
    if (nCol < 0 || nCol >= m_nColCount || nRow < 0 || nRow >= RowCount())
        return "";
    return m_lRows[static_cast<size_t>(nRow)][static_cast<size_t>(nCol)];
}
void TStringGrid::SetCells(int nCol, int nRow, const AnsiString& sText)
{
    if (nCol < 0 || nCol >= m_nColCount || nRow < 0 || nRow >= RowCount())
        return;
    m_lRows[static_cast<size_t>(nRow)][static_cast<size_t>(nCol)] = sText;
}
int TStringGrid::ColWidths(int nCol) const
{
    // 64 is the width of a column that was never set.
    return nCol >= 0 && nCol < static_cast<int>(m_lColWidths.size()) ? m_lColWidths[static_cast<size_t>(nCol)] : 64;
}
void TStringGrid::SetColWidths(int nCol, int nWidth)
{
    if (nCol < 0)
        return;
    // The list grows on demand: setting column 3 first fills columns 0 to 2 with 64.
    if (nCol >= static_cast<int>(m_lColWidths.size()))
        m_lColWidths.resize(static_cast<size_t>(nCol + 1), 64);
    m_lColWidths[static_cast<size_t>(nCol)] = nWidth;
}
void TStringGrid::SetDefaultRowHeight(int nHeight) { m_nRowHeight = nHeight; }
void TStringGrid::SetOptions(TGridOptions nOptions) { m_nOptions = nOptions; }
void TStringGrid::SetRow(int nRow)
{
    // Selecting the current row again is silent here, whereas ClickCell reports it through
    // OnClick.
    if (nRow < m_nFixedRows || nRow >= RowCount() || nRow == m_nRow)
        return;
    m_nRow = nRow;
    if (OnClick)
        OnClick(this);
}
void TStringGrid::ClickCell(int, int nRow)
{
    if (nRow < m_nFixedRows || nRow >= RowCount())
        return;
    m_nRow = nRow;
    if (OnClick)
        OnClick(this);
}
void TStringGrid::Refresh() { }
