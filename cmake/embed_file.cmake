# cmake -DIN=file -DOUT=header -DSYMBOL=name -P embed_file.cmake
# Writes a header with the file's bytes as SYMBOL and their count as SYMBOLSize.
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" length)
math(EXPR size "${length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n    "
       bytes "${bytes}")
file(WRITE ${OUT}.tmp "#pragma once\n// Generated from ${IN} at build time.\n#include <cstddef>\n\n"
     "inline constexpr unsigned char ${SYMBOL}[] = {\n    ${bytes}\n};\n"
     "inline constexpr std::size_t ${SYMBOL}Size = ${size};\n")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
