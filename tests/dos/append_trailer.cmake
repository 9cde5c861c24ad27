# OUT = IMAGE followed by the trailer that the self-test reads back.
file(COPY_FILE ${IMAGE} ${OUT})
file(APPEND ${OUT} "SELFTEST TRAILER 0123456789\r\n")
