// Pictures: what an image shows, one bitmap or nothing.
#include <QBuffer>
#include <QFontMetrics>
#include <QImageReader>
#include <QPainter>

#include <algorithm>

#include "VclQt.h"
#include "win32/Gdi.h"

// Holds at most one bitmap, created when Bitmap() is first called and wired so that its changes
// reach the picture's own OnChange. Graphic() gives null for an empty bitmap as well as for none.
TPicture::TPicture() = default;

TPicture::~TPicture() = default;

void TPicture::Changed()
{
    if (OnChange)
        OnChange();
}

TBitmap* TPicture::Bitmap()
{
    if (!m_pBitmap) {
        m_pBitmap = std::make_unique<TBitmap>();
        m_pBitmap->OnChange = [this] { Changed(); };
    }
    return m_pBitmap.get();
}

TGraphic* TPicture::Graphic() const
{
    return m_pBitmap && !m_pBitmap->Empty() ? m_pBitmap.get() : nullptr;
}

void TPicture::Assign(const TBitmap* pBitmap)
{
    if (pBitmap == nullptr) {
        // Destroys the bitmap, so pointers obtained earlier from Bitmap() or Graphic() end here.
        m_pBitmap.reset();
        Changed();
        return;
    }
    Bitmap()->Assign(pBitmap);
}

bool TPicture::LoadFromFile(const AnsiString& sPath)
{
    // Loading into a temporary keeps the current picture when the file cannot be read.
    TBitmap bitmap;
    if (!bitmap.LoadFromFile(sPath))
        return false;
    Assign(&bitmap);
    return true;
}

int TPicture::Width() const
{
    return m_pBitmap ? m_pBitmap->Width() : 0;
}

int TPicture::Height() const
{
    return m_pBitmap ? m_pBitmap->Height() : 0;
}
