# Writes the page's service worker (blockwell-worker.js) into the page's
# folder once every file of the build is there: the build named by a hash of
# its files and their hashes and of the worker's template, each file's own
# hash to check it by.
#   cmake -DPAGE=<the page's folder> -DTEMPLATE=<blockwell-worker.js> -P make-worker.cmake
set(files index.html index.js index.wasm index.data blockwell.css blockwell-page.js blockwell-audio.js
          blockwell-replays.js blockwell-settings.js blockwell-settings.css blockwell-timeline.js
          blockwell.png blockwell-192.png blockwell-512.png blockwell.webmanifest LICENSES.txt)
set(list "")
set(all "")
foreach(file ${files})
  if(NOT EXISTS "${PAGE}/${file}")
    message(FATAL_ERROR "The page has no ${file} yet")
  endif()
  file(SHA256 "${PAGE}/${file}" hash)
  string(APPEND list "\n  '${file}': '${hash}',")
  string(APPEND all "${file} ${hash}\n")
endforeach()
# The worker's own code is part of the build: a new one keeps its files in
# a cache of its own, never in the one the worker before it serves from.
file(SHA256 "${TEMPLATE}" worker)
string(APPEND all "blockwell-worker.js ${worker}\n")
string(SHA256 build "${all}")
string(SUBSTRING "${build}" 0 16 BLOCKWELL_BUILD)
set(BLOCKWELL_FILES "{${list}\n}")
configure_file("${TEMPLATE}" "${PAGE}/blockwell-worker.js" @ONLY)
