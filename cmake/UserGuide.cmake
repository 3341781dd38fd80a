# The user guide as one HTML page, made from docs/user-guide.md when the
# program is built: "Online Help" opens it where no help address is
# configured. It lands beside the program (TARNBY_USER_GUIDE_HTML), where the
# build runs it from and the Windows setup and zip ship it; the Linux install
# puts it in share/tarnby. The converter is Debian's python3-markdown, else
# pandoc.
set(TARNBY_USER_GUIDE_SOURCE ${PROJECT_SOURCE_DIR}/docs/user-guide.md)
set(TARNBY_USER_GUIDE_HTML ${PROJECT_BINARY_DIR}/src/app/user-guide.html)

# The Debian interpreter first: a python3 earlier on PATH (a virtual
# environment, pyenv) may lack Debian's modules.
set(tarnby_markdown_python "")
foreach(candidate /usr/bin/python3 python3)
  find_program(tarnby_python_${candidate} NAMES ${candidate} NO_CACHE)
  set(python ${tarnby_python_${candidate}})
  if(python)
    execute_process(COMMAND ${python} -c "import markdown" RESULT_VARIABLE no_markdown
                    OUTPUT_QUIET ERROR_QUIET)
    if(no_markdown EQUAL 0)
      set(tarnby_markdown_python ${python})
      break()
    endif()
  endif()
endforeach()

if(tarnby_markdown_python)
  set(convert ${tarnby_markdown_python} ${PROJECT_SOURCE_DIR}/scripts/make-user-guide.py
              ${TARNBY_USER_GUIDE_SOURCE} ${TARNBY_USER_GUIDE_HTML} ${PROJECT_VERSION})
  set(converter_file ${PROJECT_SOURCE_DIR}/scripts/make-user-guide.py)
else()
  find_program(TARNBY_PANDOC pandoc)
  if(NOT TARNBY_PANDOC)
    message(FATAL_ERROR "Neither python3-markdown nor pandoc is installed, and the user guide's "
                        "HTML is made with one of them: run scripts/install-deps.sh build")
  endif()
  set(convert ${TARNBY_PANDOC} --standalone --embed-resources
              --metadata title=Tarnby ${TARNBY_USER_GUIDE_SOURCE} -o ${TARNBY_USER_GUIDE_HTML})
  set(converter_file)
endif()

add_custom_command(OUTPUT ${TARNBY_USER_GUIDE_HTML}
  COMMAND ${convert}
  DEPENDS ${TARNBY_USER_GUIDE_SOURCE} ${converter_file}
  COMMENT "Making the user guide's HTML page" VERBATIM)
add_custom_target(tarnby_user_guide DEPENDS ${TARNBY_USER_GUIDE_HTML})
