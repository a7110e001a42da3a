// COmnGame: the render-path hooks: the save pictures and the disposable items.
#include "COmnGame.h"

#include "CStandInLog.h"

void COmnGame::SynchronousUpdate() { CStandInLog::Add("COmnGame::SynchronousUpdate"); }

void COmnGame::AddDisposableItem(CItem* pItem)
{
}

void COmnGame::DestroyDisposableItems()
{
}
