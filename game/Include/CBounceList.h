// CBounceList: a creature's list of spell bounces.
//
// TEMPORARY (a later issue: the spell-bounce list of the scripted-object base): an empty list that
// owns nothing.
#pragma once

#include "afx/CPtrList.h"

class CBounceList : public CPtrList {
};
