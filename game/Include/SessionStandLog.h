// The session's line of where a creature stands, in search-map cells:
// "TKMain: session: <name> stands at <x>.<y> in <area>". Written where a walk ends (the creature
// leaves its walk sequence with no path left), and where a controller's update sets a standing
// copy down elsewhere without a walk of its own. Only in a session, only for a creature in an area.
#pragma once

class CGameSprite;

void LogSessionStand(CGameSprite& sprite);
