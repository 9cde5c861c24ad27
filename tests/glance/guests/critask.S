# Reads DATA.TXT with an INT 24h handler that asks as COMMAND.COM does:
# it writes "Abort, Retry, Fail?" and waits for a key through DOS, then
# answers fail. Tail "I": the handler polls with function 0Bh and issues
# INT 28h between polls (as some DOS kernels do inside the critical-error
# wait); otherwise it waits in function 08h. Ends with "READ FAILED" and
# return code 1, or "READ OK" and 0.
    .code16
    .text
    .globl _start
_start:
    mov 0x82, %al
    mov %al, mode
    mov $0x2524, %ax
    mov $critical, %dx
    int $0x21
    mov $0x3D00, %ax
    mov $name, %dx
    int $0x21
    jc 2f
    mov %ax, %bx
    mov $0x3F, %ah
    mov $4, %cx
    mov $buffer, %dx
    int $0x21
    jc 2f
    mov $0x09, %ah
    mov $ok, %dx
    int $0x21
    mov $0x4C00, %ax
    int $0x21
2:  mov $0x09, %ah
    mov $failed, %dx
    int $0x21
    mov $0x4C01, %ax
    int $0x21

critical:
    sti
    push %ds
    push %dx
    push %cs
    pop %ds
    mov $0x09, %ah
    mov $question, %dx
    int $0x21
    cmpb $'I', mode
    jne 2f
1:  mov $0x0B, %ah
    int $0x21
    test %al, %al
    jnz 2f
    int $0x28
    jmp 1b
2:  mov $0x08, %ah
    int $0x21
    pop %dx
    pop %ds
    mov $3, %al
    iret

mode:
    .byte 0
name:
    .asciz "DATA.TXT"
question:
    .ascii "Abort, Retry, Fail?$"
ok:
    .ascii "READ OK\r\n$"
failed:
    .ascii "READ FAILED\r\n$"
buffer:
    .fill 4, 1, 0
