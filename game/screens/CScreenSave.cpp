#include "CScreenSave.h"

CScreenSave::CScreenSave() = default;

CScreenSave::~CScreenSave() = default;
