#include "CScreenWorldMap.h"

CScreenWorldMap::CScreenWorldMap() = default;

CScreenWorldMap::~CScreenWorldMap() = default;
