#include "CScreenOptions.h"

CScreenOptions::CScreenOptions() = default;

CScreenOptions::~CScreenOptions() = default;
