# The releases CHANGELOG.md's headings name, newest first: "## 0.2.0
# (2027-01-15)" is a release of that day; "## 0.1.0 (unreleased)" one in the
# making, dated by the last commit (outside a git clone: SOURCE_DATE_EPOCH,
# else today). Sets <prefix>_VERSIONS, <prefix>_DATES (YYYY-MM-DD) and
# <prefix>_KINDS ("stable" or "development") in the caller's scope.
function(tavrin_releases prefix)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
  file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md headings REGEX "^## [0-9]")
  set(versions "")
  set(dates "")
  set(kinds "")
  foreach(heading ${headings})
    if(heading MATCHES "^## ([0-9.]+) \\(([0-9]+-[0-9]+-[0-9]+)\\)")
      list(APPEND versions ${CMAKE_MATCH_1})
      list(APPEND dates ${CMAKE_MATCH_2})
      list(APPEND kinds stable)
    elseif(heading MATCHES "^## ([0-9.]+) \\(unreleased\\)")
      list(APPEND versions ${CMAKE_MATCH_1})
      execute_process(COMMAND git log -1 --format=%cs WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                      OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
      if(failed OR NOT date)
        string(TIMESTAMP date "%Y-%m-%d" UTC)
      endif()
      list(APPEND dates ${date})
      list(APPEND kinds development)
    endif()
  endforeach()
  set(${prefix}_VERSIONS ${versions} PARENT_SCOPE)
  set(${prefix}_DATES ${dates} PARENT_SCOPE)
  set(${prefix}_KINDS ${kinds} PARENT_SCOPE)
endfunction()
