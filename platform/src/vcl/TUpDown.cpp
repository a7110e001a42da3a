// Up-down arrows, alone or tied to an edit that shows their position.
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>
#include <climits>

#include "VclQt.h"
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/SysUtils.h"

// Two arrow buttons stacked: the upper one (btNext) adds one, the lower one (btPrev) takes one.
class VclUpDownWidget : public QWidget {
public:
    explicit VclUpDownWidget(TUpDown* pOwner)
        : m_pOwner(pOwner)
    {
        setFocusPolicy(Qt::NoFocus);
    }

    TUpDown* m_pOwner;

protected:
    QRect Half(bool bUpper) const
    {
        int nHalf = height() / 2;
        return bUpper ? QRect(0, 0, width(), nHalf) : QRect(0, nHalf, width(), height() - nHalf);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        for (bool bUpper : { true, false }) {
            QStyleOption option;
            option.initFrom(this);
            option.rect = Half(bUpper);
            option.state |= QStyle::State_Raised;
            if (m_nPressed == (bUpper ? 1 : 2)) {
                option.state |= QStyle::State_Sunken;
                option.state &= ~QStyle::State_Raised;
            }
            style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &option, &painter, this);
            option.rect = option.rect.adjusted(2, 2, -2, -2);
            style()->drawPrimitive(bUpper ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown,
                &option, &painter, this);
        }
    }
    void mousePressEvent(QMouseEvent* pEvent) override
    {
        if (pEvent->button() != Qt::LeftButton || m_pOwner == nullptr || !isEnabled())
            return;
        bool bUpper = pEvent->position().y() < height() / 2;
        m_nPressed = bUpper ? 1 : 2;
        update();
        TUpDown* pOwner = m_pOwner;
        VclGuard([&] { pOwner->Click(bUpper ? btNext : btPrev); });
    }
    void mouseReleaseEvent(QMouseEvent*) override
    {
        m_nPressed = 0;
        update();
    }

private:
    int m_nPressed = 0; // 1 the upper arrow, 2 the lower one
};

// A child of the associate's widget: it goes with that widget and then ends the tie, so the
// up-down never keeps a pointer to an edit that is gone, whichever of the two goes first.
class VclUpDownLink : public QObject {
public:
    VclUpDownLink(TUpDown* pUpDown, QWidget* pEditWidget)
        : QObject(pEditWidget)
        , m_pUpDown(pUpDown)
    {
    }
    ~VclUpDownLink() override
    {
        if (m_pUpDown)
            m_pUpDown->AssociateGone();
    }

    TUpDown* m_pUpDown;

protected:
    // The Up and Down keys in the edit click the arrows, as the original's up-down does; the
    // edit's own key handlers still see them.
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        if (pEvent->type() != QEvent::KeyPress || m_pUpDown == nullptr || !m_pUpDown->Enabled())
            return false;
        int nKey = static_cast<QKeyEvent*>(pEvent)->key();
        if (nKey != Qt::Key_Up && nKey != Qt::Key_Down)
            return false;
        TUpDown* pUpDown = m_pUpDown;
        VclGuard([&] { pUpDown->Click(nKey == Qt::Key_Up ? btNext : btPrev); });
        return false;
    }
};

namespace {

// The whole number a text holds (spaces around it allowed), saturated to int; false for any
// other text.
bool ParseWholeNumber(const AnsiString& sText, int* pnValue)
{
    std::string s(static_cast<LPCSTR>(sText), static_cast<size_t>(sText.GetLength()));
    size_t nBegin = s.find_first_not_of(" \t");
    size_t nEnd = s.find_last_not_of(" \t");
    if (nBegin == std::string::npos)
        return false;
    s = s.substr(nBegin, nEnd - nBegin + 1);
    bool bNegative = false;
    size_t i = 0;
    if (s[0] == '-' || s[0] == '+') {
        bNegative = s[0] == '-';
        i = 1;
    }
    if (i >= s.size())
        return false;
    long long nValue = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        nValue = std::min(nValue * 10 + (s[i] - '0'), static_cast<long long>(INT_MAX) + 1);
    }
    if (bNegative)
        nValue = -nValue;
    *pnValue = static_cast<int>(
        std::clamp(nValue, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
    return true;
}

} // namespace

TUpDown::TUpDown(TComponent* pOwner)
    : TWinControl(pOwner)
{
    SetWidget(new VclUpDownWidget(this));
    SetBounds(0, 0, 16, 33);
}

TUpDown::~TUpDown()
{
    if (auto* pWidget = static_cast<VclUpDownWidget*>(Widget()))
        pWidget->m_pOwner = nullptr;
    SetAssociate(nullptr);
}

void TUpDown::SetRange(int nMin, int nMax)
{
    m_nMin = nMin;
    m_nMax = std::max(nMin, nMax);
    SetPosition(m_nPosition);
}

void TUpDown::SetPosition(int nPosition)
{
    m_nPosition = std::clamp(nPosition, m_nMin, m_nMax);
    ShowInAssociate();
}

void TUpDown::SetAssociate(TEdit* pEdit)
{
    if (m_pLink) {
        m_pLink->m_pUpDown = nullptr;
        delete m_pLink;
        m_pLink = nullptr;
    }
    m_pAssociate = nullptr;
    if (pEdit == nullptr)
        return;
    auto* pEditWidget = qobject_cast<QLineEdit*>(pEdit->Widget());
    if (pEditWidget == nullptr)
        return;
    m_pAssociate = pEdit;
    m_pLink = new VclUpDownLink(this, pEditWidget);
    pEditWidget->installEventFilter(m_pLink);
    QObject::connect(pEditWidget, &QLineEdit::textChanged, m_pLink, [this](const QString& s) {
        AnsiString sText = VclFromQt(s);
        VclGuard([&] { AssociateTextChanged(sText); });
    });
    // The arrows take the edit's right edge, inside its former width.
    int nWidth = Width() > 0 ? Width() : 16;
    int nEditWidth = std::max(pEdit->Width() - nWidth, 0);
    if (Parent() != pEdit->Parent())
        SetParent(pEdit->Parent());
    pEdit->SetWidth(nEditWidth);
    SetBounds(pEdit->Left() + nEditWidth, pEdit->Top(), nWidth, pEdit->Height());
    ShowInAssociate();
}

void TUpDown::Click(TUDBtnType nButton)
{
    if (nButton == btNext)
        SetPosition(m_nPosition < INT_MAX ? m_nPosition + 1 : m_nPosition);
    else
        SetPosition(m_nPosition > INT_MIN ? m_nPosition - 1 : m_nPosition);
    if (OnClick)
        OnClick(this, nButton);
}

void TUpDown::ShowInAssociate()
{
    if (m_pAssociate == nullptr)
        return;
    m_bWritingAssociate = true;
    m_pAssociate->SetText(IntToStr(m_nPosition));
    m_bWritingAssociate = false;
}

void TUpDown::AssociateTextChanged(const AnsiString& sText)
{
    if (m_bWritingAssociate)
        return;
    int nValue = 0;
    if (ParseWholeNumber(sText, &nValue))
        m_nPosition = std::clamp(nValue, m_nMin, m_nMax);
}

void TUpDown::AssociateGone()
{
    m_pLink = nullptr;
    m_pAssociate = nullptr;
}
