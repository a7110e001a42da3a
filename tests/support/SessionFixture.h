// SessionFixture: a game folder for the game session's tests and the test application over it.
#pragma once

class SessionFixture {
public:
    SessionFixture() = default;
};
