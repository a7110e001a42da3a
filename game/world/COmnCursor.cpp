#include "COmnCursor.h"

COmnCursor::COmnCursor() = default;

COmnCursor::~COmnCursor() = default;

void COmnCursor::SetCursor(INT /*nCursor*/, BOOL /*bForce*/, INT /*nFrame*/) { }
