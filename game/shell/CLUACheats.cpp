// TEMPORARY skeleton: the cheats are being written.
#include "CLUACheats.h"

CLUACheats* CLUACheats::GetInstance()
{
    static CLUACheats* s_pInstance = new CLUACheats;
    return s_pInstance;
}

void CLUACheats::VorlanAttacks() { }
void CLUACheats::VorlanDefends() { }
void CLUACheats::Midas() { }
void CLUACheats::CowKill() { }
void CLUACheats::CriticalItems() { }
void CLUACheats::FirstAid() { }
void CLUACheats::Vorm() { }
void CLUACheats::ExploreArea() { }
void CLUACheats::TheGreatZambo() { }
