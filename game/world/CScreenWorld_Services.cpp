// TEMPORARY skeleton: the services are being written.
#include "CScreenWorld.h"

void CScreenWorld::MoveToArea(const CString&) { }
void CScreenWorld::SetCurrentXP(LONG) { }
void CScreenWorld::AddGold(LONG) { }
void CScreenWorld::CreateEngine(LONG) { }
