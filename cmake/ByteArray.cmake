# For the scripts that build files into the program: a file's bytes as the
# body of a C++ array initialiser, sixteen to a line.
function(file_as_byte_list file variable)
  file(READ ${file} bytes HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n  " bytes "${bytes}")
  set(${variable} "${bytes}" PARENT_SCOPE)
endfunction()
