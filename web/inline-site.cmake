# Puts the page's style sheet and its two classic scripts (the module's glue and app.js) into the
# built site's index.html, and leaves their files out of the site: the browser has them with the
# document, where each was a request of its own (answered after the document, at best from the
# service worker's copy) and a script held the parser until it came. The WebAssembly module and
# extras.js stay files (the module is compiled while it streams in, beside the page).
# Usage: cmake -DSITE_DIR=<site> -P inline-site.cmake   (before stamp-site.cmake)
if(NOT SITE_DIR OR NOT EXISTS "${SITE_DIR}/index.html")
  message(FATAL_ERROR "inline-site.cmake: SITE_DIR must be a built site with index.html")
endif()
file(READ "${SITE_DIR}/index.html" _html)

# Replaces the element `tag` of index.html with `open`, the content of `file`, `close`.
function(brevanto_inline tag file open close)
  file(READ "${SITE_DIR}/${file}" _text)
  # Inside the element its text must not end it.
  string(TOLOWER "${_text}" _lower)
  string(FIND "${_lower}" "</script" _script)
  string(FIND "${_lower}" "</style" _style)
  if(NOT _script EQUAL -1 OR NOT _style EQUAL -1)
    message(FATAL_ERROR "inline-site.cmake: ${file} holds </script or </style")
  endif()
  string(FIND "${_html}" "${tag}" _at)
  if(_at EQUAL -1)
    message(FATAL_ERROR "inline-site.cmake: no ${tag} in index.html")
  endif()
  string(REPLACE "${tag}" "${open}${_text}${close}" _html "${_html}")
  file(REMOVE "${SITE_DIR}/${file}")
  set(_html "${_html}" PARENT_SCOPE)
endfunction()

brevanto_inline("<link rel=\"stylesheet\" href=\"page.css\">" page.css "<style>\n" "</style>")
brevanto_inline("<script src=\"brevanto_page.js\"></script>" brevanto_page.js "<script>\n"
                "</script>")
brevanto_inline("<script src=\"app.js\"></script>" app.js "<script>\n" "</script>")
file(WRITE "${SITE_DIR}/index.html" "${_html}")
