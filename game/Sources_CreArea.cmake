# The creature core and the character figures, owner CreArea: creatures entering and leaving areas, and their per-tick update.
# Add files with target_sources(tkgame PRIVATE ...).
