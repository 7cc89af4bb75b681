# Writes OUTPUT, a C++ list of the example tables for the page's module: one entry
# {"MODE", R"(TEXT)"} per file of FILES (examples/MODE.csv), MODE the file's name.
# Run by the build as cmake -DOUTPUT=... -DFILES=a.csv|b.csv -P examples.cmake.
string(REPLACE "|" ";" FILES "${FILES}")
set(text "// The tables of examples/, one per mode, written by web/examples.cmake.\n")
foreach(file ${FILES})
  get_filename_component(mode ${file} NAME_WE)
  file(READ ${file} csv)
  string(FIND "${csv}" ")quardo_example\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${file} holds the end of the raw string that would carry it")
  endif()
  string(APPEND text "{\"${mode}\", R\"quardo_example(${csv})quardo_example\"},\n")
endforeach()
file(WRITE ${OUTPUT}.new "${text}")
configure_file(${OUTPUT}.new ${OUTPUT} COPYONLY)
file(REMOVE ${OUTPUT}.new)
