#include "CScreenMap.h"

CScreenMap::CScreenMap() = default;

CScreenMap::~CScreenMap() = default;
