# The program's layers, lowest first. A file may include headers of its own layer and of the layers below,
# never of one above (cmake/KatmanDenetimi.cmake checks every build); each layer's library links only the
# layers below. A layer holds the sources of its folder (globbed, so new files fall into it by themselves):
#
#   base      helpers with no place of their own, the log interface, Utf8, the generated version
#   platform  the operating-system seams (platform/), and above them, in the same library, the foundation
#             of subsystem 1 that lives in app/: logger, ini helper, application folders, built-in settings,
#             ecosystem hosts, cache cleaner, exception policy, one-copy entry, diagnostics
#   services  HTTP client, notifications, settings (subsystem 8)
#   session   the session holder, prefs, tokens, sign-in recovery
#   engines   the web engines and their contract
#   bridge    the command dispatcher, the bridge object, the script runners
#   update    the self-update: the updater, its installer script, the update card
#   health    probes, monitors, watchdogs, offline and recovery pages
#   shell     the main window and its parts
#   app       the program entry (app/Nuvra.cpp and app/ProgramGirisi)
set(NUVRA_KATMANLAR base platform services session engines bridge update health shell app)

# app/ files that are the entry; every other app/ file is the foundation built into the platform layer.
set(NUVRA_GIRIS_DOSYALARI Nuvra ProgramGirisi)
# The ini helper is the file format the platform's registry stand-in (platform/Kayit_linux.cpp) stores in:
# it stands beside the operating-system seams; the rest of the foundation stands above them.
set(NUVRA_SEMT_YANI_TEMEL uIniHelper)

# The rank of a source file (path relative to the source root) in NUVRA_SONUC: ten per layer; the
# foundation of subsystem 1 sits at platform + 5, above platform/. Empty for a file outside the layers.
function(nuvra_dosya_sirasi AYOL ASONUC)
    string(REGEX MATCH "^[^/]+" klasor "${AYOL}")
    get_filename_component(ad "${AYOL}" NAME_WE)
    set(sira "")
    if(klasor STREQUAL "app")
        if(ad IN_LIST NUVRA_GIRIS_DOSYALARI)
            list(FIND NUVRA_KATMANLAR app i)
            math(EXPR sira "${i} * 10")
        elseif(ad IN_LIST NUVRA_SEMT_YANI_TEMEL)
            set(sira 10)
        else()
            set(sira 15)
        endif()
    else()
        list(FIND NUVRA_KATMANLAR "${klasor}" i)
        if(i GREATER_EQUAL 0)
            math(EXPR sira "${i} * 10")
        endif()
    endif()
    set(${ASONUC} "${sira}" PARENT_SCOPE)
endfunction()

# The sources of a layer (absolute paths) in ASONUC.
function(nuvra_katman_kaynaklari AKOK AKATMAN ASONUC)
    set(kaynaklar "")
    if(AKATMAN STREQUAL "app")
        foreach(ad IN LISTS NUVRA_GIRIS_DOSYALARI)
            file(GLOB parca CONFIGURE_DEPENDS ${AKOK}/app/${ad}.cpp ${AKOK}/app/${ad}.h)
            list(APPEND kaynaklar ${parca})
        endforeach()
    else()
        file(GLOB_RECURSE kaynaklar CONFIGURE_DEPENDS ${AKOK}/${AKATMAN}/*.cpp ${AKOK}/${AKATMAN}/*.h)
        if(AKATMAN STREQUAL "platform")
            file(GLOB temel CONFIGURE_DEPENDS ${AKOK}/app/*.cpp ${AKOK}/app/*.h)
            foreach(dosya IN LISTS temel)
                get_filename_component(ad "${dosya}" NAME_WE)
                if(NOT ad IN_LIST NUVRA_GIRIS_DOSYALARI)
                    list(APPEND kaynaklar ${dosya})
                endif()
            endforeach()
        endif()
    endif()
    set(${ASONUC} "${kaynaklar}" PARENT_SCOPE)
endfunction()
