# Writes the site's digest into its service worker (sw.js, for "@SITE_DIGEST@"): a SHA-256 of
# every other file's name and content, so that each build with a change is a new worker and
# browsers that keep the site take the new build.
# Usage: cmake -DSITE_DIR=<site> -P stamp-site.cmake
if(NOT SITE_DIR OR NOT EXISTS "${SITE_DIR}/sw.js")
  message(FATAL_ERROR "stamp-site.cmake: SITE_DIR must be a built site with sw.js")
endif()
file(GLOB_RECURSE _files RELATIVE "${SITE_DIR}" "${SITE_DIR}/*")
list(REMOVE_ITEM _files sw.js)
list(SORT _files)
set(_all "")
foreach(_f IN LISTS _files)
  file(SHA256 "${SITE_DIR}/${_f}" _h)
  string(APPEND _all "${_f} ${_h}\n")
endforeach()
string(SHA256 _digest "${_all}")
string(SUBSTRING "${_digest}" 0 16 _digest)
file(READ "${SITE_DIR}/sw.js" _text)
string(REGEX REPLACE "brevanto-site-[@A-Za-z0-9_]+'" "brevanto-site-${_digest}'" _stamped "${_text}")
if(_stamped STREQUAL _text AND NOT _text MATCHES "brevanto-site-${_digest}'")
  message(FATAL_ERROR "stamp-site.cmake: no VERSION 'brevanto-site-...' in ${SITE_DIR}/sw.js")
endif()
file(WRITE "${SITE_DIR}/sw.js" "${_stamped}")
