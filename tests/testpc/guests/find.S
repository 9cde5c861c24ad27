# Lists "*.*" (or the pattern after the mask byte) with the attribute mask given
# as the first byte of the command tail; the names go to 0300h.., 13 bytes each.
    .code16
    .text
    .globl _start
_start:
    mov $0x1A, %ah
    mov $dta, %dx
    int $0x21
    movzbw 0x82, %cx            # the mask byte follows the blank
    mov $0x4E, %ah
    mov $pattern, %dx
    cmpb $3, 0x80
    jbe 1f
    # a pattern in the tail: " M PATTERN"
    movzbw 0x80, %bx
    movb $0, 0x81(%bx)
    mov $0x84, %dx
1:  int $0x21
    mov $0x300, %di
2:  jc 3f
    incw count
    mov $dta+0x1E, %si
    mov $13, %cx
    cld
    rep movsb
    mov $0x4F, %ah
    int $0x21
    jmp 2b
3:  mov %ax, last_error
    mov $0x4C00, %ax
    int $0x21

pattern: .asciz "*.*"
    .org 0x100
count:      .word 0         # 0200h
last_error: .word 0         # 0202h
dta:        .fill 43, 1, 0
