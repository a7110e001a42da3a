#include "CSwitchCDStatus.h"

CSwitchCDStatus::CSwitchCDStatus() = default;

CSwitchCDStatus::~CSwitchCDStatus() = default;
