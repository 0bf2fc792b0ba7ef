# The game's shared library exports the entry, the VM's load hook and the six
# host callbacks, and nothing else. Run as: cmake -DLIB=<library> -P Exports.cmake
cmake_minimum_required(VERSION 3.25)
set(_expected
  JNI_OnLoad
  Java_com_tiletray_game_AdsManager_nativeInterCallback
  Java_com_tiletray_game_AdsManager_nativeUpdateBanner
  Java_com_tiletray_game_AdsManager_nativeUpdateNative
  Java_com_tiletray_game_AdsManager_nativeVideoCallback
  Java_com_tiletray_game_RemoteManager_nativeFetchCallback
  Java_com_tiletray_game_SocialManager_nativeLoginCallback
  applicationInit)
execute_process(COMMAND nm -D --defined-only "${LIB}" OUTPUT_VARIABLE _out RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "nm -D failed on ${LIB}")
endif()
string(REPLACE "\n" ";" _lines "${_out}")
set(_names)
foreach(_l IN LISTS _lines)
  if(_l MATCHES "^[0-9a-fA-F]* *[A-Za-z] ([^ ]+)$")
    list(APPEND _names "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(SORT _names)
list(SORT _expected)
if(NOT _names STREQUAL _expected)
  message(FATAL_ERROR "exported: ${_names}\nexpected: ${_expected}")
endif()
message(STATUS "exports: ${_names}")
