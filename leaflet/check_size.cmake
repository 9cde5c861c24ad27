# Fails when FILE is not smaller than LIMIT bytes.
file(SIZE ${FILE} size)
if(NOT size LESS LIMIT)
    message(FATAL_ERROR "${FILE} is ${size} bytes; it must stay below ${LIMIT}")
endif()
message(STATUS "${FILE}: ${size} bytes (limit ${LIMIT})")
