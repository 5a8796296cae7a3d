# The faces the program carries (tervalo_faces), cut to what Spanish texts
# need.

# tervalo_cut_faces(TARGET NAME FACE...): the faces, cut to Basic Latin,
# Latin-1, the general punctuation and the euro sign (outlines, hints,
# kerning and names kept), carried in the program under :/tervalo/fonts.
# Any further OPTIONS go to Qt's resource compiler.
function(tervalo_cut_faces target name)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "OPTIONS")
    find_program(PYFTSUBSET pyftsubset REQUIRED)
    set(cut)
    foreach(face IN LISTS arg_UNPARSED_ARGUMENTS)
        get_filename_component(file ${face} NAME)
        add_custom_command(OUTPUT ${name}/${file}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${name}
            COMMAND ${PYFTSUBSET} ${face} --unicodes=U+0020-007E,U+00A0-00FF,U+2010-2027,U+20AC
                    --layout-features=* --name-IDs=* --name-languages=* --notdef-outline
                    --drop-tables+=FFTM
                    --output-file=${name}/${file}
            DEPENDS ${face} VERBATIM)
        list(APPEND cut ${CMAKE_CURRENT_BINARY_DIR}/${name}/${file})
    endforeach()
    qt_add_resources(${target} ${name} PREFIX /tervalo/fonts BASE ${CMAKE_CURRENT_BINARY_DIR}/${name}
        FILES ${cut} OPTIONS ${arg_OPTIONS})
endfunction()

# tervalo_faces(TARGET): the substitute for Century Gothic, from Debian's
# fonts-texgyre, where the system has no design of that lineage (Windows,
# browsers); on a page also the face Qt draws by default.
function(tervalo_faces target)
    set(texgyre /usr/share/texmf/fonts/opentype/public/tex-gyre)
    set(adventor ${texgyre}/texgyreadventor-bold.otf ${texgyre}/texgyreadventor-bolditalic.otf)
    if(WIN32)
        # Compressed however little it saves (the resource compiler keeps a
        # file raw unless it shrinks by 70 %).
        tervalo_cut_faces(${target} fonts ${adventor} OPTIONS --threshold 0)
    elseif(EMSCRIPTEN)
        # The page's server compresses the whole program.
        tervalo_cut_faces(${target} fonts ${adventor})
        # DejaVu Sans, regular and bold, in place of Qt's own copy
        # (toolkit/application/qtresources_wasm.cpp). Every first visit
        # downloads them.
        set(dejavu /usr/share/fonts/truetype/dejavu)
        tervalo_cut_faces(${target} webfonts ${dejavu}/DejaVuSans.ttf ${dejavu}/DejaVuSans-Bold.ttf)
    endif()
endfunction()
