// CGameJournal (see the header).
#include "CGameJournal.h"
