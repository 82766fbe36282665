# Desktop icons: PNGs at the sizes docks and menus ask for, rendered from a
# program's SVG at build time, installed beside the SVG, and the 64-pixel one
# embedded as the window's icon.
find_program(VPC_RSVG_CONVERT rsvg-convert)
if(NOT VPC_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert was not found: install librsvg2-bin (it renders the desktop icons)")
endif()
set(VPC_ICON_SIZES 16 32 48 64 128 256)
set(VPC_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(VPC_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/embed_file.cmake)
include(GNUInstallDirs)

# vpc_desktop_icon(TARGET t NAME tandrell-kelvo SVG file SYMBOL kKelvoIconPng HEADER kelvo_icon.h)
# The header defines SYMBOL (the bytes) and SYMBOLSize for the target's sources.
function(vpc_desktop_icon)
  cmake_parse_arguments(I "" "TARGET;NAME;SVG;SYMBOL;HEADER" "" ${ARGN})
  set(pngs "")
  foreach(size ${VPC_ICON_SIZES})
    set(folder ${VPC_ICON_DIR}/${size}x${size}/apps)
    set(png ${folder}/${I_NAME}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${VPC_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${I_SVG}
      DEPENDS ${I_SVG}
      COMMENT "Rendering the ${size} px icon ${I_NAME}.png"
      VERBATIM)
    list(APPEND pngs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    vpc_install_folders(${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  set(header_dir ${CMAKE_CURRENT_BINARY_DIR}/generated)
  set(header ${header_dir}/${I_HEADER})
  add_custom_command(OUTPUT ${header}
    COMMAND ${CMAKE_COMMAND} -DIN=${VPC_ICON_DIR}/64x64/apps/${I_NAME}.png -DOUT=${header}
            -DSYMBOL=${I_SYMBOL} -P ${VPC_EMBED_SCRIPT}
    DEPENDS ${VPC_ICON_DIR}/64x64/apps/${I_NAME}.png ${VPC_EMBED_SCRIPT}
    VERBATIM)
  add_custom_target(${I_NAME}_icons ALL DEPENDS ${pngs} ${header})
  target_sources(${I_TARGET} PRIVATE ${header})
  target_include_directories(${I_TARGET} PRIVATE ${header_dir})
  add_dependencies(${I_TARGET} ${I_NAME}_icons)
endfunction()
