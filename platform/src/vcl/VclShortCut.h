// The original's shortcut codes as Qt key sequences.
#pragma once

#include <QKeySequence>

#include "vcl/ActnList.h"

QKeySequence VclKeySequence(TShortCut nShortCut);
