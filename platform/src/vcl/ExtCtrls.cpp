// Panels, bevels and images, drawn in the original's manner.
#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include "VclQt.h"
#include "vcl/ExtCtrls.h"

namespace {

const TColor DARK_SHADOW = 0x404040; // the inner dark edge of a sunken border

// Draws the edges of rect: the top and left in nTopLeft, the bottom and right in nBottomRight;
// rect shrinks by one pixel.
void Frame3D(QPainter& painter, QRect& rect, TColor nTopLeft, TColor nBottomRight)
{
    painter.setPen(VclQColor(nTopLeft));
    painter.drawLine(rect.left(), rect.bottom(), rect.left(), rect.top());
    painter.drawLine(rect.left(), rect.top(), rect.right(), rect.top());
    // Drawn second, so this colour owns the top right and bottom left corners.
    painter.setPen(VclQColor(nBottomRight));
    painter.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
    painter.drawLine(rect.right(), rect.bottom(), rect.left(), rect.bottom());
    // The shrinking lets calls nest: after framing x 0 to 99, the next call frames x 1 to 98.
    rect.adjust(1, 1, -1, -1);
}

void BevelColors(TPanelBevel nBevel, TColor nFace, TColor* pTopLeft, TColor* pBottomRight)
{
    switch (nBevel) {
    case bvLowered:
        *pTopLeft = clBtnShadow;
        *pBottomRight = clBtnHighlight;
        break;
    case bvRaised:
        *pTopLeft = clBtnHighlight;
        *pBottomRight = clBtnShadow;
        break;
    // Both edges in the face colour: the ring cannot be seen but still takes up its pixel. The
    // painting code does not call this for bvNone, which takes no space at all.
    default:
        *pTopLeft = *pBottomRight = nFace;
        break;
    }
}

} // namespace

// ---- panels ----------------------------------------------------------------------------------
// A panel's widget; its children sit in an inner client widget inside the border.
class VclPanelWidget : public QWidget {
public:
    explicit VclPanelWidget(TPanel* pOwner)
        : m_pOwner(pOwner)
        , m_pClient(new QWidget(this))
    {
        setAutoFillBackground(true);
    }
    QWidget* Client() const { return m_pClient; }
    // The 2 matches the two one-pixel frames that paintEvent draws for bsSingle; change them
    // together. Bevels are not counted, so the client widget also covers the area where they are
    // painted.
    int BorderWidth() const { return m_pOwner && m_pOwner->m_nBorderStyle == bsSingle ? 2 : 0; }
    void PlaceClient()
    {
        // With a border, a panel of 100 by 50 gets a client at (2, 2) of 96 by 46; without one the
        // client fills the panel.
        m_pClient->setGeometry(rect().adjusted(BorderWidth(), BorderWidth(), -BorderWidth(), -BorderWidth()));
    }

    TPanel* m_pOwner;

protected:
    void resizeEvent(QResizeEvent*) override { PlaceClient(); }
    void paintEvent(QPaintEvent*) override
    {
        if (m_pOwner == nullptr)
            return;
        QPainter painter(this);
        QRect rect = this->rect();
        TColor nFace = m_pOwner->Color();
        painter.fillRect(rect, VclQColor(nFace));
        if (m_pOwner->m_nBorderStyle == bsSingle) {
            // From here on each frame shrinks rect, so the order runs from the outside in: two
            // border rings, the outer bevel, the inner bevel, then the caption in what is left.
            // With all of them, a panel of 100 by 50 centres its caption in 92 by 42.
            Frame3D(painter, rect, clBtnShadow, clBtnHighlight);
            Frame3D(painter, rect, DARK_SHADOW, nFace);
        }
        TColor nTopLeft = nFace;
        TColor nBottomRight = nFace;
        if (m_pOwner->m_nBevelOuter != bvNone) {
            BevelColors(m_pOwner->m_nBevelOuter, nFace, &nTopLeft, &nBottomRight);
            Frame3D(painter, rect, nTopLeft, nBottomRight);
        }
        if (m_pOwner->m_nBevelInner != bvNone) {
            BevelColors(m_pOwner->m_nBevelInner, nFace, &nTopLeft, &nBottomRight);
            Frame3D(painter, rect, nTopLeft, nBottomRight);
        }
        if (!m_pOwner->Caption().IsEmpty()) {
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(rect, Qt::AlignCenter, VclStripAccel(VclToQt(m_pOwner->Caption())));
        }
    }

private:
    QWidget* m_pClient;
};

TPanel::TPanel(TComponent* pOwner)
    : TWinControl(pOwner)
{
    auto* pPanel = new VclPanelWidget(this);
    SetWidget(pPanel);
    // Watched separately from the panel's own widget, since the child controls sit on the client.
    WatchClient(pPanel->Client());
}

// Null once the panel has no widget, so callers must check.
QWidget* TPanel::ClientWidget() const
{
    auto* pPanel = static_cast<VclPanelWidget*>(Widget());
    return pPanel ? pPanel->Client() : nullptr;
}

TPanel::~TPanel()
{
    // The widget may outlive the panel; with a null owner it paints nothing and reports a border
    // width of 0.
    if (auto* pPanel = static_cast<VclPanelWidget*>(Widget()))
        pPanel->m_pOwner = nullptr;
}

// A repaint is enough for either bevel, because the client's place does not depend on them.
void TPanel::SetBevelInner(TPanelBevel nBevel)
{
    m_nBevelInner = nBevel;
    if (Widget())
        Widget()->update();
}

void TPanel::SetBevelOuter(TPanelBevel nBevel)
{
    m_nBevelOuter = nBevel;
    if (Widget())
        Widget()->update();
}

void TPanel::SetBorderStyle(TBorderStyle nStyle)
{
    m_nBorderStyle = nStyle;
    if (auto* pPanel = static_cast<VclPanelWidget*>(Widget())) {
        // The border width changes between 0 and 2 without any resize event, so the client has to
        // be placed by hand before the repaint.
        pPanel->PlaceClient();
        pPanel->update();
    }
}

void TPanel::CaptionChanged()
{
    if (Widget())
        Widget()->update();
}

// ---- bevels ----------------------------------------------------------------------------------
class VclBevelWidget : public QWidget {
public:
    explicit VclBevelWidget(TBevel* pOwner)
        : m_pOwner(pOwner)
    {
        // A bevel is only decoration: mouse events pass through to whatever lies beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    TBevel* m_pOwner;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_pOwner == nullptr)
            return;
        QPainter painter(this);
        // The two styles share all the drawing below and differ only in which colour comes first:
        // dark then light looks sunken, light then dark raised.
        TColor nFirst = m_pOwner->m_nStyle == bsLowered ? clBtnShadow : clBtnHighlight;
        TColor nSecond = m_pOwner->m_nStyle == bsLowered ? clBtnHighlight : clBtnShadow;
        int w = width();
        int h = height();
        auto line = [&](TColor nColor, int x1, int y1, int x2, int y2) {
            painter.setPen(VclQColor(nColor));
            painter.drawLine(x1, y1, x2, y2);
        };
        switch (m_pOwner->m_nShape) {
        case bsBox: {
            QRect rect(0, 0, w, h);
            Frame3D(painter, rect, nFirst, nSecond);
            break;
        }
        case bsFrame: {
            // Two plain rectangles, the second one pixel further right and down. At 100 by 50 the
            // first spans x 0 to 98 and y 0 to 48, the second x 1 to 99 and y 1 to 49; together
            // they look like a groove or a ridge.
            QRect outer(0, 0, w - 1, h - 1);
            Frame3D(painter, outer, nFirst, nFirst);
            QRect inner(1, 1, w - 1, h - 1);
            Frame3D(painter, inner, nSecond, nSecond);
            break;
        }
        case bsTopLine:
            line(nFirst, 0, 0, w - 1, 0);
            line(nSecond, 0, 1, w - 1, 1);
            break;
        case bsBottomLine:
            // The single-line shapes are two pixels thick and lie inside the widget: with a height
            // of 50 this one fills rows 48 and 49.
            line(nFirst, 0, h - 2, w - 1, h - 2);
            line(nSecond, 0, h - 1, w - 1, h - 1);
            break;
        case bsLeftLine:
            line(nFirst, 0, 0, 0, h - 1);
            line(nSecond, 1, 0, 1, h - 1);
            break;
        case bsRightLine:
            line(nFirst, w - 2, 0, w - 2, h - 1);
            line(nSecond, w - 1, 0, w - 1, h - 1);
            break;
        // Any other shape draws nothing, though the control keeps its size.
        default:
            break;
        }
    }
};

TBevel::TBevel(TComponent* pOwner)
    : TControl(pOwner)
{
    SetWidget(new VclBevelWidget(this));
}

TBevel::~TBevel()
{
    if (auto* pBevel = static_cast<VclBevelWidget*>(Widget()))
        pBevel->m_pOwner = nullptr;
}

void TBevel::SetShape(TBevelShape nShape)
{
    m_nShape = nShape;
    if (Widget())
        Widget()->update();
}

void TBevel::SetStyle(TBevelStyle nStyle)
{
    m_nStyle = nStyle;
    if (Widget())
        Widget()->update();
}

// ---- images ----------------------------------------------------------------------------------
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
        // Converted anew at each paint and never cached, so a changed picture needs only an update
        // to show.
        QImage image = VclToQImage(*pGraphic);
        // Stretching fills the widget without keeping the proportions; otherwise the picture is
        // drawn at its own size from the top left, and the widget's edges cut off the rest.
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
    // Made before the base class call, so that there is a widget to place on the parent. Later
    // calls keep the same widget, and a null parent creates none.
    if (pParent && Widget() == nullptr)
        SetWidget(new VclImageWidget(this));
    TControl::SetParent(pParent);
}

TCanvas* TImage::Canvas()
{
    // An empty picture becomes a white bitmap of the image's size, to draw on.
    TBitmap* pBitmap = m_picture.Bitmap();
    // Only an empty bitmap is given a size, so what was drawn earlier is kept; a control without
    // width or height leaves it empty.
    if (pBitmap->Empty() && Width() > 0 && Height() > 0)
        pBitmap->SetSize(Width(), Height());
    return pBitmap->Canvas();
}

TImage::~TImage()
{
    // Cleared first: the picture is destroyed after this body, and a change reported then would
    // reach PictureChanged on a dying image.
    m_picture.OnChange = nullptr;
    if (auto* pImage = static_cast<VclImageWidget*>(Widget()))
        pImage->m_pOwner = nullptr;
}

void TImage::SetAutoSize(bool bAutoSize)
{
    m_bAutoSize = bAutoSize;
    // Applies the picture's size at once when switched on. Switching it off keeps the present
    // size.
    PictureChanged();
}

void TImage::SetStretch(bool bStretch)
{
    m_bStretch = bStretch;
    if (Widget())
        Widget()->update();
}

// Runs for each reported change of the picture and from SetAutoSize. The top left corner stays
// fixed, and without a picture the bounds are left alone; the bounds are adjusted even while no
// widget exists yet.
void TImage::PictureChanged()
{
    if (m_bAutoSize && m_picture.Graphic() != nullptr)
        SetBounds(Left(), Top(), m_picture.Width(), m_picture.Height());
    if (Widget())
        Widget()->update();
}
