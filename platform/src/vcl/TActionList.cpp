// Action lists.
#include <QAction>
#include <QIcon>
#include <QPixmap>
#include <QWidget>

#include <algorithm>

#include "VclQt.h"
#include "VclShortCut.h"
#include "vcl/ActnList.h"
#include "vcl/Forms.h"

// Keeps the actions that share one image list; TAction::SetActionList adds and removes the
// entries.
TActionList::TActionList(TComponent* pOwner)
    : TComponent(pOwner)
{
}

TActionList::~TActionList()
{
    // The actions are not deleted here. Clearing their pointer keeps ~TAction from reaching into a
    // destroyed list.
    for (TAction* pAction : m_lActions)
        pAction->m_pActionList = nullptr;
    m_lActions.clear();
}

void TActionList::SetImages(TImageList* pImages)
{
    m_pImages = pImages;
    for (TAction* pAction : m_lActions)
        pAction->ImagesChanged();
}

TAction* TActionList::Actions(int nIndex) const
{
    if (nIndex < 0 || nIndex >= ActionCount())
        return nullptr;
    return m_lActions[static_cast<size_t>(nIndex)];
}
