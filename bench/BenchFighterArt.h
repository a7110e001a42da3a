// What the creature and fight benchmarks put in the creature test bed's set before it is built:
// the paper-doll images of the human fighter's figure (body CHMB1, sword and shield parts), the
// sword BNSWORD (1d8+2) and the attack schedule RNDBASE1 of one attack a round.
#pragma once

#include "CreatureTestBed.h"

namespace BenchFighterArt {

// Records the figure's images, the sword and the attack schedule in the bed's set.
void Record(CreatureTestBed& bed);

} // namespace BenchFighterArt
