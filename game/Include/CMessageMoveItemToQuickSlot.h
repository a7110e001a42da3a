// CMessageMoveItemToQuickSlot: the older name of CMessageReplaceItem, kept for the code written
// before the message travelled.
#pragma once

#include "CMessageReplaceItem.h"

using CMessageMoveItemToQuickSlot = CMessageReplaceItem;
