// CScreenConnection (TEMPORARY stand-in, replaced by a later issue: the front-end screens; see the header).
#include "CScreenConnection.h"

#include "StandInScreen.h"

CScreenConnection::CScreenConnection()
{
    SelectVideoMode(0);
}

CScreenConnection::~CScreenConnection() = default;

void CScreenConnection::EngineActivated()
{
    StandInScreenActivated("CScreenConnection");
}
