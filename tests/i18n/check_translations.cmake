# Runs lupdate over lib/ on a copy of i18n/odex_ro.ts and fails when the copy changes (a text
# added to or removed from the libraries) or holds a text without its translation.
set(shipped ${SOURCE_DIR}/i18n/odex_ro.ts)
set(copy ${WORK_DIR}/odex_ro.check.ts)
configure_file(${shipped} ${copy} COPYONLY)
execute_process(COMMAND ${LUPDATE} -silent ${SOURCE_DIR}/lib -ts ${copy} -locations none -no-obsolete
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lupdate failed (${status})")
endif()
file(READ ${copy} updated)
string(REGEX MATCHALL "<source>[^<]*</source>\n *<translation type=\"unfinished\">" untranslated "${updated}")
if(untranslated)
  string(REPLACE "<translation type=\"unfinished\">" "" untranslated "${untranslated}")
  message(FATAL_ERROR "Texts of lib/ without a Romanian translation in i18n/odex_ro.ts "
                      "(run scripts/update-translations.sh and translate them):\n${untranslated}")
endif()
file(READ ${shipped} original)
if(NOT original STREQUAL updated)
  message(FATAL_ERROR "i18n/odex_ro.ts is not what lupdate makes of lib/ (a text was removed or changed): "
                      "run scripts/update-translations.sh")
endif()
message(STATUS "i18n/odex_ro.ts translates every text of lib/")
