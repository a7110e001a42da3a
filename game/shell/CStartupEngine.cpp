#include "CStartupEngine.h"

CStartupEngine::CStartupEngine() = default;

CStartupEngine::~CStartupEngine() = default;
