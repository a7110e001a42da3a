// CPathSearch: the path search.
#include "CPathSearch.h"

CPathSearch::CPathSearch() = default;

CPathSearch::~CPathSearch() = default;
