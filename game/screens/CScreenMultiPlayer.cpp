#include "CScreenMultiPlayer.h"

CScreenMultiPlayer::CScreenMultiPlayer() = default;

CScreenMultiPlayer::~CScreenMultiPlayer() = default;
