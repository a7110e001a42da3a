// CScreenConnection (TEMPORARY (the connection-and-lobby issue); see the header).
#include "CScreenConnection.h"

#include "CStandInLog.h"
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

void CScreenConnection::PrepareEntry(BOOL bLobby) { CStandInLog::Add("CScreenConnection::PrepareEntry %d", bLobby ? 1 : 0); }
