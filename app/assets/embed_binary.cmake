# Turns a binary file into a C++ source defining one byte array:
#   cmake -DIN=<file> -DOUT=<file.cpp> -DNAME=<identifier> -DNS=<namespace> -P embed_binary.cmake
file(READ "${IN}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n  " bytes "${bytes}")
file(WRITE "${OUT}.tmp"
  "// Generated from ${IN}; do not edit.\n"
  "#include <cstddef>\n"
  "#include <span>\n"
  "namespace ${NS} {\n"
  "namespace {\n"
  "const unsigned char kBytes[${size}] = {\n  ${bytes}\n};\n"
  "}  // namespace\n"
  "extern const std::span<const unsigned char> ${NAME};\n"
  "const std::span<const unsigned char> ${NAME}(kBytes, ${size});\n"
  "}  // namespace ${NS}\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
