// CGameSpriteLastUpdate: the state of a creature last sent to the other machines of a session.
//
// TEMPORARY (a later issue: multiplayer sprite-update state): holds nothing yet; no session is
// ever open.
#pragma once

class CGameSpriteLastUpdate {
};
