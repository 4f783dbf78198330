# SPDX-License-Identifier: GPL-3.0-or-later
# Writes OUTPUT, a header holding the two text catalogues EN and RU as string constants, so the
# programs carry their languages with them (no install path to find at run time).
#   cmake -DEN=en.po -DRU=ru.po -DOUTPUT=catalogue_files.h -P embed_catalogues.cmake
file(READ "${EN}" en)
file(READ "${RU}" ru)
foreach(text en ru)
    string(FIND "${${text}}" ")kvxpo\"" clash)
    if(NOT clash EQUAL -1)
        message(FATAL_ERROR "${text}.po holds the text that ends the embedded string")
    endif()
endforeach()
file(WRITE "${OUTPUT}.tmp" "// Generated from data/i18n/*.po by cmake/embed_catalogues.cmake.\n#pragma once\n\nnamespace kvx {\n\ninline constexpr char kEnglishCatalogue[] = R\"kvxpo(${en})kvxpo\";\ninline constexpr char kRussianCatalogue[] = R\"kvxpo(${ru})kvxpo\";\n\n}  // namespace kvx\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
