# Goes resident with an INT 60h handler that answers AX=1234h.
    .code16
    .text
    .globl _start
_start:
    mov $0x2560, %ax
    mov $handler, %dx
    int $0x21
    mov $0x3100, %ax
    mov $((end - _start + 0x100 + 15) / 16), %dx   # PSP and code
    int $0x21
handler:
    mov $0x1234, %ax
    iret
end:
