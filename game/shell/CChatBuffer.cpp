#include "CChatBuffer.h"

CChatBuffer::CChatBuffer() = default;

CChatBuffer::~CChatBuffer() = default;
