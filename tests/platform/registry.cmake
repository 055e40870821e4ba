# Tests of the registry hive: the .reg text, the hive's keys and values, access
# rights and several processes sharing one hive.
korvex_add_test(NAME platform_registrytext_test SOURCES registrytext_test.cpp
                LIBRARIES korvex_platform LABELS unit)
korvex_add_test(NAME platform_registryhive_test SOURCES registryhive_test.cpp
                LIBRARIES korvex_platform LABELS unit)
korvex_add_test(NAME platform_registryaccess_test SOURCES registryaccess_test.cpp
                LIBRARIES korvex_platform LABELS unit)
korvex_add_test(NAME platform_registryconcurrency_test SOURCES registryconcurrency_test.cpp
                LIBRARIES korvex_platform Threads::Threads LABELS unit)
