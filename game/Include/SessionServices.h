// What the game object's source files reach through the application: the music between the steps
// of a long operation, the network session's state and the message handler.
#pragma once

#include "CMessage.h"
#include "CTavrelTessel.h"

namespace SessionServices {

// Keeps the music streaming between the steps of a long operation.
inline void FeedMusic()
{
    if (g_pTessel != nullptr) {
        g_pTessel->cSoundMixer.UpdateMusic();
    }
}

// A network session is open.
inline BOOL InSession() { return g_pTessel != nullptr && g_pTessel->cNetwork.GetSessionOpen(); }

// This machine hosts the open session.
inline BOOL IsHost() { return InSession() && g_pTessel->cNetwork.GetSessionHosting(); }

// This machine joined the open session as a client.
inline BOOL IsClient() { return InSession() && !g_pTessel->cNetwork.GetSessionHosting(); }

// Hands a game message to the message handler; without an application it is deleted.
inline void SendGameMessage(CMessage* pMessage)
{
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
    } else {
        delete pMessage;
    }
}

} // namespace SessionServices
