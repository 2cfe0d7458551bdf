# The licences a build carries, as files (CATTERY_LICENCE_FILES, beside LICENSE) and as the
# texts of the game's Licences card, compiled into it (generated/LicenceTexts.h), so every
# build shows exactly the files it ships.
set(CATTERY_LICENCE_FILES ${CMAKE_SOURCE_DIR}/licences/OFL-1.1.txt ${CMAKE_SOURCE_DIR}/licences/THIRD-PARTY-NOTICES.txt)

function(cattery_licence_header out)
  set(body "// Made by packaging/Notices.cmake from LICENSE and licences/.\n#pragma once\n\n")
  foreach(pair "kLicenceText|${CMAKE_SOURCE_DIR}/LICENSE"
               "kFontLicenceText|${CMAKE_SOURCE_DIR}/licences/OFL-1.1.txt"
               "kNoticesText|${CMAKE_SOURCE_DIR}/licences/THIRD-PARTY-NOTICES.txt")
    string(REGEX MATCH "^([^|]*)\\|(.*)$" _ "${pair}")
    file(READ "${CMAKE_MATCH_2}" text)
    string(APPEND body "inline constexpr const char ${CMAKE_MATCH_1}[] = R\"notice(${text})notice\";\n")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_MATCH_2}")
  endforeach()
  file(WRITE ${out}.new "${body}")
  configure_file(${out}.new ${out} COPYONLY)  # rewritten only when it changes
endfunction()
