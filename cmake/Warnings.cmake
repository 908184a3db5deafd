# Our own targets build with every useful warning, and warnings are errors.
function(orvane_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Werror
        -Wshadow -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual
        -Wformat=2 -Wimplicit-fallthrough -Wcast-align)
endfunction()

# Test code keeps the strict set but may compare signed and unsigned counts freely.
function(orvane_test_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Werror -Wshadow -Wno-sign-compare)
endfunction()
