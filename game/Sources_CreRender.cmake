# The creature core and the character figures, owner CreRender: creature drawing, selection markers and object markers.
# Add files with target_sources(tkgame PRIVATE ...).
