// Images: a picture on a form, or a bitmap to draw on.
#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include "VclQt.h"
#include "vcl/ExtCtrls.h"

class VclImageWidget : public QWidget {
public:
    explicit VclImageWidget(TImage* pOwner)
        : m_pOwner(pOwner)
    {
    }

    TImage* m_pOwner;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_pOwner == nullptr)
            return;
        const TGraphic* pGraphic = m_pOwner->m_picture.Graphic();
        if (pGraphic == nullptr)
            return;
        QPainter painter(this);
        QImage image = VclToQImage(*pGraphic);
        if (m_pOwner->m_bStretch)
            painter.drawImage(rect(), image);
        else
            painter.drawImage(0, 0, image);
    }
};

TImage::TImage(TComponent* pOwner)
    : TControl(pOwner)
{
    // The widget is made when the image is placed on a parent: an image that only holds a
    // picture (an icon being drawn) needs no window system.
    m_picture.OnChange = [this] { PictureChanged(); };
}

void TImage::SetParent(TWinControl* pParent)
{
    if (pParent && Widget() == nullptr)
        SetWidget(new VclImageWidget(this));
    TControl::SetParent(pParent);
}

TCanvas* TImage::Canvas()
{
    // An empty picture becomes a white bitmap of the image's size, to draw on.
    TBitmap* pBitmap = m_picture.Bitmap();
    if (pBitmap->Empty() && Width() > 0 && Height() > 0)
        pBitmap->SetSize(Width(), Height());
    return pBitmap->Canvas();
}

TImage::~TImage()
{
    m_picture.OnChange = nullptr;
    if (auto* pImage = static_cast<VclImageWidget*>(Widget()))
        pImage->m_pOwner = nullptr;
}

void TImage::SetAutoSize(bool bAutoSize)
{
    m_bAutoSize = bAutoSize;
    PictureChanged();
}

void TImage::SetStretch(bool bStretch)
{
    m_bStretch = bStretch;
    if (Widget())
        Widget()->update();
}

void TImage::PictureChanged()
{
    if (m_bAutoSize && m_picture.Graphic() != nullptr)
        SetBounds(Left(), Top(), m_picture.Width(), m_picture.Height());
    if (Widget())
        Widget()->update();
}
