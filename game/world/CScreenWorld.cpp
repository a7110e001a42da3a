#include "CScreenWorld.h"

CScreenWorld::CScreenWorld() = default;

CScreenWorld::~CScreenWorld() = default;
