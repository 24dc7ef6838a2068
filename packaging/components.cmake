# cmake -D CPACK_GENERATOR=DEB|ARCHIVE -D OPTIONS=BUILD/cpack_options.cmake -P
# packaging/components.cmake: prints the install components that cpack takes
# for a package of that kind, as the build's cpack options say, separated by
# blanks.
include(${OPTIONS})
string(REPLACE ";" " " components "${components}")
message("${components}")
