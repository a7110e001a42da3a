# Sources of sound, sound-effect and text kinds.
