# cmake -DSITE=folder -DIN=sw.js -P web_offline.cmake
# Writes SITE/sw.js from IN: the service worker that keeps SITE's files, in a
# cache named for a hash of them all, so that each build of the site has its own.
file(GLOB files LIST_DIRECTORIES false RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(all "")
set(list "'./'")
foreach(f ${files})
  file(SHA256 ${SITE}/${f} h)
  string(APPEND all "${f} ${h}\n")
  string(APPEND list ", '${f}'")
endforeach()
string(SHA256 version "${all}")
string(SUBSTRING ${version} 0 16 VERSION)
set(FILES ${list})
configure_file(${IN} ${SITE}/sw.js @ONLY)
