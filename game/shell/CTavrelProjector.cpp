#include "CTavrelProjector.h"

CTavrelProjector::CTavrelProjector() = default;

CTavrelProjector::~CTavrelProjector() = default;
