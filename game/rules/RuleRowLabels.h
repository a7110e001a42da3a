// The row labels of rule tables whose rows are the values of a byte ("0" to "255"), made once and
// shared: the statistics refresh looks rows up by them every time it runs.
#pragma once

#include "PlTypes.h"
#include "afx/CString.h"

// The decimal text of n ("17").
const CString& RuleByteLabel(BYTE n);
