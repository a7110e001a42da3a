#include "CScreenCreateChar.h"

CScreenCreateChar::CScreenCreateChar() = default;

CScreenCreateChar::~CScreenCreateChar() = default;
