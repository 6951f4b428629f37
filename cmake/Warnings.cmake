# Warnings at zero: every target of the project takes these.
function(qvstroke_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${QVSTROKE_WERROR}>:/WX>)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
                           $<$<BOOL:${QVSTROKE_WERROR}>:-Werror>)
  endif()
endfunction()
