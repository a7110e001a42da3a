// Actions over QActions.
#include <QAction>
#include <QIcon>
#include <QPixmap>
#include <QWidget>

#include <algorithm>

#include "VclQt.h"
#include "VclShortCut.h"
#include "vcl/ActnList.h"
#include "vcl/Forms.h"

namespace {

// The form that (through its owners) owns the component, or none.
TForm* OwningForm(TComponent* pComponent)
{
    for (TComponent* p = pComponent; p; p = p->Owner())
        if (auto* pForm = dynamic_cast<TForm*>(p))
            return pForm;
    return nullptr;
}

} // namespace

TAction::TAction(TComponent* pOwner)
    : TComponent(pOwner)
    , m_pAction(new QAction)
{
    // Shortcuts work while the form that owns the action has the focus, menu or not.
    if (TForm* pForm = OwningForm(pOwner))
        if (pForm->Widget())
            pForm->Widget()->addAction(m_pAction);
    QObject::connect(m_pAction, &QAction::triggered, [this] { Execute(); });
    QObject::connect(m_pAction, &QAction::hovered, [this] {
        AnsiString sHint = m_sHint;
        VclGuard([&] { Application->SetHint(sHint); });
    });
}

TAction::~TAction()
{
    SetActionList(nullptr);
    delete m_pAction;
}

void TAction::SetActionList(TActionList* pList)
{
    if (m_pActionList) {
        auto& lActions = m_pActionList->m_lActions;
        lActions.erase(std::remove(lActions.begin(), lActions.end(), this), lActions.end());
    }
    m_pActionList = pList;
    if (m_pActionList)
        m_pActionList->m_lActions.push_back(this);
    ImagesChanged();
}

AnsiString TAction::Caption() const
{
    return VclFromQt(m_pAction->text());
}

void TAction::SetCaption(const AnsiString& sCaption)
{
    m_pAction->setText(VclToQt(sCaption));
}

void TAction::SetHint(const AnsiString& sHint)
{
    m_sHint = sHint;
    m_pAction->setStatusTip(VclToQt(GetLongHint(sHint)));
    m_pAction->setToolTip(VclToQt(GetShortHint(sHint)));
}

void TAction::SetShortCut(TShortCut nShortCut)
{
    m_nShortCut = nShortCut;
    m_pAction->setShortcut(VclKeySequence(nShortCut));
}

void TAction::SetImageIndex(int nIndex)
{
    m_nImageIndex = nIndex;
    ImagesChanged();
}

void TAction::ImagesChanged()
{
    const TBitmap* pImage
        = m_pActionList && m_pActionList->Images() ? m_pActionList->Images()->Get(m_nImageIndex) : nullptr;
    m_pAction->setIcon(pImage ? QIcon(QPixmap::fromImage(VclToQImage(*pImage))) : QIcon());
}

// The action's own enabled state: a hidden QAction also reports itself disabled, but an action
// whose menu item is hidden still runs when executed.
bool TAction::Enabled() const
{
    return m_bEnabled;
}

void TAction::SetEnabled(bool bEnabled)
{
    m_bEnabled = bEnabled;
    m_pAction->setEnabled(bEnabled);
}

bool TAction::Visible() const
{
    return m_pAction->isVisible();
}

void TAction::SetVisible(bool bVisible)
{
    m_pAction->setVisible(bVisible);
}

bool TAction::Execute()
{
    if (!Enabled())
        return false;
    if (OnExecute)
        VclGuard([&] { OnExecute(this); });
    return true;
}
