#include "CScreenPriestSpell.h"

CScreenPriestSpell::CScreenPriestSpell() = default;

CScreenPriestSpell::~CScreenPriestSpell() = default;
