# Installs the build into a fresh prefix and runs what was installed there: the host finds the
# package and the runtime library in PREFIX/lib, through its RPATH and ../lib.
#   cmake -DBUILD=DIR -DPREFIX=DIR -DEXAMPLE=FILE -P InstallTest.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
foreach(file bin/veltrane-host bin/veltrane-outline bin/veltrane-script bin/veltrane-lsp
             lib/libveltrane.so lib/libveltrane_hostrt.so
             share/applications/veltrane-host.desktop)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

# The loader says where it takes each library from.
set(ENV{LD_DEBUG} libs)
execute_process(COMMAND ${PREFIX}/bin/veltrane-host --list-menus --registry ${PREFIX}/registry
                RESULT_VARIABLE rc OUTPUT_VARIABLE menus ERROR_VARIABLE loader)
unset(ENV{LD_DEBUG})
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "veltrane-host --list-menus failed (${rc}):\n${menus}\n${loader}")
endif()
if(NOT menus MATCHES "\n  &Go to Line Number\\.\\.\\.\tSearchGoToItem\tAlt\\+G\n  &Veltrane\tTMyExpertItem\tCtrl\\+W\n")
  message(FATAL_ERROR "no &Veltrane after SearchGoToItem:\n${menus}")
endif()
foreach(library libveltrane.so libveltrane_hostrt.so)
  if(NOT loader MATCHES "calling init: ${PREFIX}/(bin/\\.\\./)?lib/${library}\n")
    message(FATAL_ERROR "${library} was not taken from ${PREFIX}/lib:\n${loader}")
  endif()
endforeach()

execute_process(COMMAND ${PREFIX}/bin/veltrane-outline ${EXAMPLE}
                RESULT_VARIABLE rc OUTPUT_VARIABLE outline ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT outline MATCHES "TCircle = class\\(TShape\\)")
  message(FATAL_ERROR "veltrane-outline failed (${rc}): ${err}\n${outline}")
endif()
