// CBounceList: a creature's list of spell bounces.
//
// TEMPORARY (the script-actions issue: the spell-bounce list): an empty list that
// owns nothing.
#pragma once

#include "afx/CPtrList.h"

class CBounceList : public CPtrList {
};
