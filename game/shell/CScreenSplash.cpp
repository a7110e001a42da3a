#include "CScreenSplash.h"

CScreenSplash::CScreenSplash() = default;

CScreenSplash::~CScreenSplash() = default;
