// Main menus: the items of a form's menu bar.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

#include "VclQt.h"
#include "VclShortCut.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"

TMainMenu::TMainMenu(TComponent* pOwner)
    : TComponent(pOwner)
    , m_pRoot(new TMenuItem(this))
{
    m_pRoot->m_pMainMenu = this;
}

TMainMenu::~TMainMenu()
{
    if (m_pForm && m_pForm->Menu() == this)
        m_pForm->SetMenu(nullptr);
    // The root is an owned component: the base destructor deletes it.
}
