# FILLMEM SSSS FROM TO (hex): fills SSSS:FROM up to SSSS:TO-1 with A5h, so
# that a test can later see how deep a resident program's stack reached.
    .code16
    .text
    .globl _start
_start:
    cld
    mov $0x81, %si
    call hex
    mov %ax, %es
    call hex
    mov %ax, %di
    call hex
    mov %ax, %cx
    sub %di, %cx
    jbe done
    mov $0xA5, %al
    rep stosb
done:
    mov $0x4C00, %ax
    int $0x21

# The next hex number of the command tail at DS:SI, in AX.
hex:
    xor %dx, %dx
skip:
    lodsb
    cmp $' ', %al
    je skip
digit:
    cmp $'0', %al
    jb number
    cmp $'9', %al
    jbe decimal
    or $0x20, %al
    cmp $'a', %al
    jb number
    cmp $'f', %al
    ja number
    sub $('a' - 10), %al
    jmp add
decimal:
    sub $'0', %al
add:
    shl $4, %dx
    or %al, %dl
    lodsb
    jmp digit
number:
    mov %dx, %ax
    ret
