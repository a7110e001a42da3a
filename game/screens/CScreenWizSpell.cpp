#include "CScreenWizSpell.h"

CScreenWizSpell::CScreenWizSpell() = default;

CScreenWizSpell::~CScreenWizSpell() = default;
