# cmake -DIN=file -DOUT=header.h -DNAME=kName -P EmbedFile.cmake: the bytes of IN as a C++ array.
file(READ ${IN} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){24})" "\\1\n    " bytes "${bytes}")
file(WRITE ${OUT}.new "#pragma once\n// Made by packaging/EmbedFile.cmake.\n\ninline constexpr unsigned char ${NAME}[] = {\n    ${bytes}\n};\n")
configure_file(${OUT}.new ${OUT} COPYONLY)
