# The save file's reference peer: a C# program compiled with mcs, run with mono by the tests of
# test_game_saving. Without Mono the peer tests fail (scripts/setup installs it).
find_program(STILLHOUSE_MCS mcs)
find_program(STILLHOUSE_MONO mono)
set(save_peer_dir ${CMAKE_CURRENT_BINARY_DIR}/save_peer)
# The assembly is named like the game's save library, so both record the same library name.
set(save_peer_exe ${save_peer_dir}/Stillhouse.exe)
if(STILLHOUSE_MCS AND STILLHOUSE_MONO)
  add_custom_command(OUTPUT ${save_peer_exe}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${save_peer_dir}
    COMMAND ${STILLHOUSE_MCS} -codepage:utf8 -warnaserror -nologo -out:${save_peer_exe}
            ${CMAKE_CURRENT_LIST_DIR}/save_peer.cs
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/save_peer.cs
    COMMENT "Compiling the save file peer with mcs"
    VERBATIM)
  add_custom_target(save_peer ALL DEPENDS ${save_peer_exe})
  add_dependencies(test_game_saving save_peer)
else()
  message(WARNING "mcs or mono is missing: the save file peer tests will fail (run scripts/setup)")
endif()
# The command-line tests run the game program itself.
target_compile_definitions(test_game_saving PRIVATE
  STILLHOUSE_SAVE_PEER="${save_peer_exe}" STILLHOUSE_MONO="${STILLHOUSE_MONO}")
add_dependencies(test_game_saving stillhouse)
