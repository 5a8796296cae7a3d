# Runs at install time: copies beside the program every DLL that it and its
# plug-ins import, and theirs in turn, from the folders it is given; the
# imports found in none of them are Windows' own. Set by the install rules:
# program, plugins (paths inside the folder), search_dirs, objdump, strip.

cmake_policy(VERSION 3.16)

set(folder "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

# Windows matches DLL names whatever their case; these folders are on Linux.
set(known)
foreach(dir IN LISTS search_dirs)
    file(GLOB candidates "${dir}/*.dll")
    foreach(path IN LISTS candidates)
        get_filename_component(name "${path}" NAME)
        string(TOLOWER "${name}" key)
        if(NOT DEFINED "dll_${key}")
            set("dll_${key}" "${path}")
        endif()
    endforeach()
endforeach()

set(queue "${folder}/${program}")
foreach(plugin IN LISTS plugins)
    list(APPEND queue "${folder}/${plugin}")
endforeach()
set(copied)
set(windows_dlls)
while(queue)
    list(POP_FRONT queue file)
    execute_process(COMMAND "${objdump}" -p "${file}" OUTPUT_VARIABLE headers COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
    foreach(import IN LISTS imports)
        string(REGEX REPLACE "DLL Name: " "" name "${import}")
        string(STRIP "${name}" name)
        string(TOLOWER "${name}" key)
        if(key IN_LIST copied OR key IN_LIST windows_dlls)
            continue()
        endif()
        if(NOT DEFINED "dll_${key}")
            list(APPEND windows_dlls "${key}")
            continue()
        endif()
        list(APPEND copied "${key}")
        file(INSTALL "${dll_${key}}" DESTINATION "${folder}")
        get_filename_component(installed "${dll_${key}}" NAME)
        # The compiler's DLLs come with their symbols; nobody debugs them here.
        execute_process(COMMAND "${strip}" --strip-unneeded "${folder}/${installed}" COMMAND_ERROR_IS_FATAL ANY)
        list(APPEND queue "${folder}/${installed}")
    endforeach()
endwhile()
list(SORT windows_dlls)
list(JOIN windows_dlls " " windows_dlls)
message(STATUS "Left to Windows: ${windows_dlls}")
