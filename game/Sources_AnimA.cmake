# The creature core and the character figures, owner AnimA: paper-doll figures: construction, drawing, colours and the animation factory.
# Add files with target_sources(tkgame PRIVATE ...).
target_sources(tkgame PRIVATE anim/CAnimationBase_Create.cpp)
target_sources(tkgame PRIVATE anim/CCharacterAnimation.cpp)
target_sources(tkgame PRIVATE anim/CCharacterAnimation_Colors.cpp anim/CCharacterAnimation_Render.cpp)
