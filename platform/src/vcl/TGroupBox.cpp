// Group boxes over QGroupBox: the children sit in a client widget inside the frame, under the
// caption.
#include <QEvent>
#include <QGroupBox>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include "VclQt.h"
#include "vcl/StdCtrls.h"

namespace {

class VclGroupBoxWidget : public QGroupBox {
public:
    VclGroupBoxWidget()
        : m_pClient(new QWidget(this))
    {
    }
    QWidget* Client() const { return m_pClient; }
    void PlaceClient()
    {
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        QRect rect = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, this);
        m_pClient->setGeometry(rect.isValid() ? rect : this->rect());
    }

protected:
    void resizeEvent(QResizeEvent* pEvent) override
    {
        QGroupBox::resizeEvent(pEvent);
        PlaceClient();
    }
    void changeEvent(QEvent* pEvent) override
    {
        QGroupBox::changeEvent(pEvent);
        if (pEvent->type() == QEvent::FontChange || pEvent->type() == QEvent::StyleChange)
            PlaceClient();
    }

private:
    QWidget* m_pClient;
};

} // namespace

TGroupBox::TGroupBox(TComponent* pOwner)
    : TWinControl(pOwner)
{
    auto* pBox = new VclGroupBoxWidget;
    m_pClient = pBox->Client();
    SetWidget(pBox);
    WatchClient(m_pClient);
}

TGroupBox::~TGroupBox() = default;

QWidget* TGroupBox::ClientWidget() const
{
    return Widget() ? m_pClient : nullptr;
}

void TGroupBox::CaptionChanged()
{
    if (auto* pBox = static_cast<VclGroupBoxWidget*>(Widget())) {
        pBox->setTitle(VclToQt(Caption()));
        pBox->PlaceClient();
    }
}
