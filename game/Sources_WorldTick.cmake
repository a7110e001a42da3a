# The world screen: the game tick, the frame, pause and scroll start.
