#include "CScreenChapter.h"

CScreenChapter::CScreenChapter() = default;

CScreenChapter::~CScreenChapter() = default;
