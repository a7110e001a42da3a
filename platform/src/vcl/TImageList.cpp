// Image lists: pictures of one size.
#include "VclQt.h"
#include "vcl/Controls.h"

// Keeps its own bitmap copies, brought to the list's one size as they are added, and hands them
// out by index. Changes to the contents end in OnChange, so that a view showing the pictures can
// redraw them; setting a size empties the list first.
TImageList::TImageList(TComponent* pOwner)
    : TComponent(pOwner)
{
}

TImageList::~TImageList() = default;

void TImageList::SetSize(int nWidth, int nHeight)
{
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_lImages.clear();
    if (OnChange)
        OnChange();
}

int TImageList::Add(const TBitmap* pImage, const TBitmap*)
{
    auto pCopy = std::make_unique<TBitmap>();
    // A null image still takes an entry, a bitmap left as constructed, so the returned index is
    // valid for Get.
    if (pImage != nullptr) {
        if (pImage->Width() == m_nWidth && pImage->Height() == m_nHeight) {
            pCopy->Assign(pImage);
        } else {
            pCopy->SetSize(m_nWidth, m_nHeight);
            pCopy->Canvas()->StretchDraw(Rect(0, 0, m_nWidth, m_nHeight), pImage);
        }
    }
    m_lImages.push_back(std::move(pCopy));
    if (OnChange)
        OnChange();
    return Count() - 1;
}

void TImageList::Clear()
{
    if (m_lImages.empty())
        return;
    m_lImages.clear();
    if (OnChange)
        OnChange();
}

const TBitmap* TImageList::Get(int nIndex) const
{
    if (nIndex < 0 || nIndex >= Count())
        return nullptr;
    return m_lImages[static_cast<size_t>(nIndex)].get();
}
