// DialogActions: the action ids of talking. A creature at one of them is in a conversation (it
// reports so, and an attack on it breaks the conversation off); the conversation order that walks
// a party member up to the creature it will talk to also ends when the other side stops talking.
#pragma once

#include "PlTypes.h"

namespace DialogActions {

// The talking actions proper.
inline bool IsTalking(SHORT nAction)
{
    switch (nAction) {
    case 8:
    case 137:
    case 198:
    case 265:
    case 266:
    case 267:
    case 293:
    case 294:
    case 334:
        return true;
    default:
        return false;
    }
}

// The order to go and talk to a creature (given by a click on it).
constexpr SHORT ACTION_CONVERSATION = 139;

// The actions a stop of the other side's talking ends: the talking ones and the order to talk.
inline bool IsConversation(SHORT nAction)
{
    return IsTalking(nAction) || nAction == ACTION_CONVERSATION;
}

} // namespace DialogActions
