// The music player's song table as text, for comparison with hand-written expectations.
//
// One line per song: "<n> <name> (<path>)" or "<n> empty (<path>)" for a song without sections;
// then one line per section: "  <section> [t0 t1 ...] tag <tag>" with the transition entry for
// each song (255 written as "-"), "no table" when the song has none, and the tag part only when
// the section has a tag.
#pragma once

#include <string>

std::string MusicSongTableText();
