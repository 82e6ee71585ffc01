# Lays out the Chromium runtime folder beside the program (run with cmake -P at build time):
#   libcef.so   the runtime marker the Chromium start looks for, linked to the web engine library itself
#   *.pak       Qt WebEngine's resources, so that the folder can serve as its resources folder
#   locales     Qt WebEngine's locales folder
# nuvra_cef_alt is built into the same folder by its own target.
# Inputs: KLASOR, MOTOR_KUTUPHANESI, KAYNAKLAR (folder of the .pak files), DILLER (locales folder).

file(MAKE_DIRECTORY "${KLASOR}")
file(CREATE_LINK "${MOTOR_KUTUPHANESI}" "${KLASOR}/libcef.so" SYMBOLIC)
file(GLOB paklar "${KAYNAKLAR}/*.pak")
foreach(pak IN LISTS paklar)
    get_filename_component(ad "${pak}" NAME)
    file(CREATE_LINK "${pak}" "${KLASOR}/${ad}" SYMBOLIC)
endforeach()
if(IS_DIRECTORY "${DILLER}")
    if(IS_SYMLINK "${KLASOR}/locales" OR EXISTS "${KLASOR}/locales")
        file(REMOVE "${KLASOR}/locales")
    endif()
    file(CREATE_LINK "${DILLER}" "${KLASOR}/locales" SYMBOLIC)
endif()
