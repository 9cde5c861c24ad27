# COPY CON X.TXT for one line: reads standard input (the console) through
# handle 0, function 3Fh, and writes what it got to X.TXT.
    .code16
    .text
    .globl _start
_start:
    mov $0x3C00, %ax
    xor %cx, %cx
    mov $name, %dx
    int $0x21
    jc 1f
    mov %ax, handle
    mov $0x3F, %ah
    xor %bx, %bx
    mov $128, %cx
    mov $buffer, %dx
    int $0x21
    jc 1f
    mov %ax, %cx
    mov $0x40, %ah
    mov handle, %bx
    mov $buffer, %dx
    int $0x21
    jc 1f
    mov $0x3E, %ah
    mov handle, %bx
    int $0x21
    mov $0x4C00, %ax
    int $0x21
1:  mov $0x4C01, %ax
    int $0x21
name:
    .asciz "X.TXT"
handle:
    .word 0
buffer:
    .fill 128, 1, 0
