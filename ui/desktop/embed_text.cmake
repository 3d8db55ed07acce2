# Turns a text file into a C++ source defining one string: run as
#   cmake -DIN=<file> -DOUT=<file.cpp> -DNAME=<identifier> -DNS=<namespace> -P embed_text.cmake
file(READ "${IN}" text)
set(delim "__embedded__")
string(FIND "${text}" ")${delim}\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${IN} contains the raw-string delimiter ${delim}")
endif()
file(WRITE "${OUT}.tmp"
  "// Generated from ${IN}; do not edit.\n"
  "#include <string_view>\n"
  "namespace ${NS} {\n"
  "extern const std::string_view ${NAME};\n"
  "const std::string_view ${NAME} = R\"${delim}(${text})${delim}\";\n"
  "}  // namespace ${NS}\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
