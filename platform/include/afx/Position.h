// POSITION: an opaque place in a list or map. In a list it stays valid for as long as its element
// stays in the list, whatever is inserted or removed elsewhere.
#pragma once

struct PlPosition;
typedef PlPosition* POSITION;
