# The area viewport's drawing and tile requests, and the video-memory tile sets and pool.
