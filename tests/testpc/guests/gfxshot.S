# Mode 13h, a red screen with a white first line, then waits for a key.
    .code16
    .text
    .globl _start
_start:
    mov $0x0013, %ax
    int $0x10
    mov $0xA000, %ax
    mov %ax, %es
    xor %di, %di
    mov $320, %cx
    mov $15, %al
    rep stosb
    mov $320 * 199, %cx
    mov $4, %al
    rep stosb
    xor %ah, %ah
    int $0x16
    mov $0x0003, %ax
    int $0x10
    mov $0x4C00, %ax
    int $0x21
