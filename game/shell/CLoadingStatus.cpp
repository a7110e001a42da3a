#include "CLoadingStatus.h"

CLoadingStatus::CLoadingStatus() = default;

CLoadingStatus::~CLoadingStatus() = default;
