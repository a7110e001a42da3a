#include "CScreenLoad.h"

CScreenLoad::CScreenLoad() = default;

CScreenLoad::~CScreenLoad() = default;
