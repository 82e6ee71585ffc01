cmake_minimum_required(VERSION 3.25)
# Fails when a source file includes a header of a layer above its own (cmake/Katmanlar.cmake). Run by
# every build (target nuvra_katman_denetimi) and by hand:
#   cmake -DKOK=<source root> -P cmake/KatmanDenetimi.cmake
if(NOT KOK)
    get_filename_component(KOK "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/Katmanlar.cmake)

set(dosyalar "")
foreach(katman IN LISTS NUVRA_KATMANLAR)
    file(GLOB_RECURSE parca ${KOK}/${katman}/*.cpp ${KOK}/${katman}/*.h)
    list(APPEND dosyalar ${parca})
endforeach()
list(REMOVE_DUPLICATES dosyalar)

set(ihlaller "")
foreach(dosya IN LISTS dosyalar)
    file(RELATIVE_PATH yol "${KOK}" "${dosya}")
    nuvra_dosya_sirasi("${yol}" kendi)
    if(kendi STREQUAL "")
        continue()
    endif()
    file(STRINGS "${dosya}" satirlar REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(satir IN LISTS satirlar)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" baslik "${satir}")
        nuvra_dosya_sirasi("${baslik}" hedef)
        if(NOT hedef STREQUAL "" AND hedef GREATER kendi)
            list(APPEND ihlaller "${yol} -> ${baslik}")
        endif()
    endforeach()
endforeach()

if(ihlaller)
    list(JOIN ihlaller "\n  " metin)
    message(FATAL_ERROR "Katman ihlali: bir dosya ust katmanin basligini iceriyor "
                        "(katmanlar: base platform services session engines bridge update health shell app):\n  ${metin}")
endif()
