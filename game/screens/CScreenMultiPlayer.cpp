// CScreenMultiPlayer (TEMPORARY (the connection-and-lobby issue); see the header).
#include "CScreenMultiPlayer.h"

#include "CScreenWorld.h"
#include "StandInScreen.h"

CScreenMultiPlayer::CScreenMultiPlayer()
    : m_nPanelMode(0)
    , m_apChatDisplays { NULL, NULL }
    , m_anChatMessageCounts { 0, 0 }
{
    SelectVideoMode(0);
}

CScreenMultiPlayer::~CScreenMultiPlayer() = default;

void CScreenMultiPlayer::EngineActivated()
{
    StandInScreenActivated("CScreenMultiPlayer");
}

void CScreenMultiPlayer::UpdateMainPanel(INT nMode)
{
    CStandInLog::Add("CScreenMultiPlayer::UpdateMainPanel %d", nMode);
}

void CScreenMultiPlayer::TimerAsynchronousUpdate() { CScreenWorld::AsynchronousUpdateUnderOtherScreen(); }
