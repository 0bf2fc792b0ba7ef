# A level laid out in the editor and then played: copies the asset folder
# DATA without its level LEVEL, replays SCRIPT in the editor on that level
# (its save button writes into the copy's levels/), then plays the level
# with the autoplayer and expects a win.
#   -DPROG=tiletray -DDATA=dir -DLEVEL=n -DSCRIPT=file -DWORK=/full/path
file(REMOVE_RECURSE "${WORK}")
file(COPY "${DATA}/" DESTINATION "${WORK}/assets")
file(REMOVE "${WORK}/assets/levels/level_${LEVEL}.json")
execute_process(COMMAND "${PROG}" --headless --no-audio --assets "${WORK}/assets" --save-dir "${WORK}/save-edit"
                        --editor "${LEVEL}:${WORK}/assets/levels" --script "${SCRIPT}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "editor run: exit code ${rc}\n${out}${err}")
endif()
set(_doc "${WORK}/assets/levels/level_${LEVEL}.json")
if(NOT EXISTS "${_doc}")
  message(FATAL_ERROR "the editor saved no ${_doc}\n${out}${err}")
endif()
file(READ "${_doc}" _text)
if(NOT _text MATCHES "\"amount\":12,.*\"layer_3\":.*\"layers\":3}$")
  message(FATAL_ERROR "unexpected document: ${_text}")
endif()
execute_process(COMMAND "${PROG}" --headless --no-audio --assets "${WORK}/assets" --save-dir "${WORK}/save-play"
                        --level "${LEVEL}" --autoplay --seed 1 --frames 6000
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "tiletray: frames [0-9]+ scene 3 level ${LEVEL} state [0-9]+ score [1-9][0-9]* stars [1-3] result win")
  message(FATAL_ERROR "play run: exit code ${rc}\n${out}${err}")
endif()
