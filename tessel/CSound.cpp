// CSound: TEMPORARY stand-in of the sound, replaced by issue 14 (see the header).
#include "CSound.h"

CSound::CSound() = default;

// The holder's destructor gives the resource back.
CSound::~CSound() = default;
