// CSearchBitmap: an area's search map.
#include "CSearchBitmap.h"

CSearchBitmap::CSearchBitmap() = default;

CSearchBitmap::~CSearchBitmap() = default;
