# One place for the build settings every target shares: link velmora_settings.
add_library(velmora_settings INTERFACE)
target_compile_features(velmora_settings INTERFACE cxx_std_20)
target_compile_options(velmora_settings INTERFACE -Wall -Wextra -pedantic)
if(VELMORA_WERROR)
    target_compile_options(velmora_settings INTERFACE -Werror)
endif()
target_compile_definitions(velmora_settings INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_USE_QSTRINGBUILDER
    QT_NO_FOREACH)
if(VELMORA_FUZZ)
    # Every library is instrumented, so the fuzzer sees the coverage of the code it exercises.
    target_compile_options(velmora_settings INTERFACE -fsanitize=fuzzer-no-link,address,undefined)
    target_link_options(velmora_settings INTERFACE -fsanitize=address,undefined)
endif()
if(VELMORA_SANITIZE)
    # Undefined behaviour ends the test that meets it instead of passing with a line in its log.
    set(velmora_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all
        -fno-omit-frame-pointer)
    target_compile_options(velmora_settings INTERFACE ${velmora_sanitizers})
    target_link_options(velmora_settings INTERFACE ${velmora_sanitizers})
endif()
