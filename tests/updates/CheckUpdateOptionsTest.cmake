# SPDX-FileCopyrightText: 2026 Quillmark authors
# SPDX-License-Identifier: MIT

# Run by cmake -P with CHECK, the script that checks the options of a build.

function(expect result feed interval)
    string(REPEAT "A" 43 key)
    execute_process(
        COMMAND "${CMAKE_COMMAND}" "-DQUILLMARK_UPDATE_FEED=${feed}"
                "-DQUILLMARK_UPDATE_KEY=${key}=" "-DQUILLMARK_UPDATE_INTERVAL=${interval}"
                -P "${CHECK}"
        RESULT_VARIABLE code
        OUTPUT_QUIET
        ERROR_VARIABLE said)
    if(result STREQUAL "")
        if(NOT code EQUAL 0)
            message(SEND_ERROR "refused: ${feed} ${interval}: ${said}")
        endif()
    elseif(code EQUAL 0 OR NOT said MATCHES "${result}")
        message(SEND_ERROR "not refused for ${result}: ${feed} ${interval}: ${said}")
    endif()
endfunction()

foreach(feed
        "https://example.org/appcast.xml"
        "https://example.org:8443/a%20b/appcast.xml?c=d"
        "http://127.0.0.1:8000/appcast.xml"
        "http://localhost/appcast.xml"
        "http://[::1]:8000/appcast.xml")
    expect("" "${feed}" 86400)
endforeach()
foreach(feed
        "http://example.org/appcast.xml"
        "http://127.0.0.1.example.org/appcast.xml"
        "http://localhost.example.org/appcast.xml"
        "http://localhost@example.org/appcast.xml"
        "https://user:word@example.org/appcast.xml"
        "ftp://example.org/appcast.xml"
        "appcast.xml"
        "https:///appcast.xml")
    expect("not an HTTPS address" "${feed}" 86400)
endforeach()
foreach(feed
        "https://example.org/\"a.xml"
        "https://example.org/a\\b.xml"
        "https://example.org/a b.xml")
    expect("characters" "${feed}" 86400)
endforeach()
foreach(interval "soon" "-1" "1.5" "1e5" "1 0" "010")
    expect("number of seconds" "https://example.org/appcast.xml" "${interval}")
endforeach()
