# The creature core and the character figures, owner CreFile: the creature file: reading, writing and releasing what it loaded.
# Add files with target_sources(tkgame PRIVATE ...).
