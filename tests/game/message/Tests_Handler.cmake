# The game messages' tests: the message base's encodings, the handler and the dispatch. They stay
# out of the unity batches, so that adding them leaves the other batches as they are.
set(lMessageHandlerTests
  message/CMessageHandlerDispatchTest.cpp
  message/CMessageHandlerTest.cpp
  message/CMessageWireTest.cpp
  message/MessageTestWorld.cpp
)
target_sources(game_tests PRIVATE ${lMessageHandlerTests})
set_source_files_properties(${lMessageHandlerTests} PROPERTIES SKIP_UNITY_BUILD_INCLUSION TRUE)
