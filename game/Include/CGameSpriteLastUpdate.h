// CGameSpriteLastUpdate: the state of a creature last sent to the other machines of a session.
//
// TEMPORARY (the creature-completion issue: sprite-update state): holds nothing yet; no session is
// ever open.
#pragma once

class CGameSpriteLastUpdate {
};
