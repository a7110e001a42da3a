#include "CUIManager.h"

CUIManager::CUIManager() = default;

CUIManager::~CUIManager() = default;
