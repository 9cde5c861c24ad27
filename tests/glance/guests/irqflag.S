# Goes resident with a keyboard interrupt handler that counts the entries
# with interrupts enabled (byte at 102h) and disabled (103h), then passes
# the key on to the BIOS. DOS's own stack switchers sit here on a real PC,
# and a nested interrupt would catch them halfway.
    .code16
    .text
    .globl _start
_start:
    jmp install
entered_enabled:
    .byte 0
entered_disabled:
    .byte 0
old09:
    .word 0, 0
handler:
    push %ax
    pushf
    pop %ax
    test $0x0200, %ax
    jz 1f
    incb %cs:entered_enabled
    jmp 2f
1:  incb %cs:entered_disabled
2:  pop %ax
    ljmp *%cs:old09
install:
    mov $0x3509, %ax
    int $0x21
    mov %bx, old09
    mov %es, old09+2
    mov $0x2509, %ax
    mov $handler, %dx
    int $0x21
    mov $0x3100, %ax
    mov $((install - _start + 0x100 + 15) / 16), %dx
    int $0x21
