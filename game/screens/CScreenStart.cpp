#include "CScreenStart.h"

CScreenStart::CScreenStart() = default;

CScreenStart::~CScreenStart() = default;
