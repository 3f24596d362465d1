# Packs the music and the blank table into the page's index.data, and writes
# the script that loads them (given to the link as a --pre-js) so that the
# same files always give the same bytes. emcc's own --preload-file names the
# package by the absolute path it writes to and gives it a fresh random id at
# every link, so every relink was a new build to every player. Here the
# packer runs in the page's folder on the name index.data alone, and the id
# (read only by a preload cache, which the page does not use) is the data's
# own SHA-256.
#   cmake -DPACKAGER=<emscripten's tools/file_packager> -DPAGE=<the page's folder>
#         -DSCRIPT=<the loader to write> -DFILES=<src@dest;...> -P pack-data.cmake
execute_process(COMMAND "${PACKAGER}" index.data --from-emcc --export-name=Module --no-node --preload ${FILES}
                        "--js-output=${SCRIPT}.new"
                WORKING_DIRECTORY "${PAGE}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "file_packager failed (${failed})")
endif()
file(READ "${SCRIPT}.new" script)
file(REMOVE "${SCRIPT}.new")
file(SHA256 "${PAGE}/index.data" hash)
set(uuid "\"package_uuid\": *\"[0-9a-f-]+\"")
string(REGEX MATCHALL "${uuid}" found "${script}")
list(LENGTH found count)
# A packer that writes its id otherwise must be looked at, not let through.
if(NOT count EQUAL 1)
  message(FATAL_ERROR "file_packager wrote ${count} package ids where one was expected")
endif()
string(REGEX REPLACE "${uuid}" "\"package_uuid\": \"sha256-${hash}\"" script "${script}")
string(FIND "${script}" "${PAGE}" path)
if(NOT path EQUAL -1)
  message(FATAL_ERROR "file_packager wrote the page's folder into the loader")
endif()
# Written only when it changes, so that an unchanged package links nothing again.
file(WRITE "${SCRIPT}.tmp" "${script}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${SCRIPT}.tmp" "${SCRIPT}")
file(REMOVE "${SCRIPT}.tmp")
