# A hook calls the INT 21h function named by the tail's second byte while
# DOS is busy with another call. The tail's first character picks the hook:
# I the idle interrupt during a key wait (08h), D the same with the DOS 2
# critical-error flag raised around the call, T the timer during a slow
# open (3Dh), A the timer during a slow absolute disk read (INT 25h), C its
# own INT 24h handler during a failing read (3Fh).
    .code16
    .text
    .globl _start
_start:
    mov 0x82, %al
    mov %al, mode
    mov 0x83, %al
    mov %al, function
    mov $0x34, %ah
    int $0x21
    mov %bx, indos
    mov %es, indos+2
    cmpb $'T', mode
    je timer_mode
    cmpb $'A', mode
    je timer_mode
    cmpb $'C', mode
    je critical_mode
    mov $0x3528, %ax
    int $0x21
    mov %bx, old
    mov %es, old+2
    mov $0x2528, %ax
    mov $idle_hook, %dx
    int $0x21
    mov $0x08, %ah
    int $0x21
    mov $0x28, %al
    jmp unhook
timer_mode:
    mov $0x3508, %ax
    int $0x21
    mov %bx, old
    mov %es, old+2
    mov $0x2508, %ax
    mov $timer_hook, %dx
    int $0x21
    cmpb $'A', mode
    je 1f
    mov $0x3D00, %ax
    mov $name, %dx
    int $0x21
    jmp 2f
1:  mov $2, %al                 # drive C:, one sector from sector 0
    mov $1, %cx
    xor %dx, %dx
    mov $sector, %bx
    int $0x25
    popf                        # the flags word DOS leaves
2:  mov $0x08, %al
unhook:
    push %ds
    lds old, %dx
    mov $0x25, %ah
    int $0x21
    pop %ds
    jmp done
critical_mode:
    mov $0x2524, %ax
    mov $critical_hook, %dx
    int $0x21
    mov $0x3D00, %ax
    mov $name, %dx
    int $0x21
    jc done
    mov %ax, %bx
    mov $0x3F, %ah
    mov $4, %cx
    mov $buffer, %dx
    int $0x21
done:
    mov $0x4C00, %ax
    int $0x21

# The function of the tail, once.
call_once:
    cmpb $0, %cs:called
    jne 1f
    incb %cs:called
    push %ax
    push %bx
    push %cx
    push %dx
    push %ds
    push %cs
    pop %ds
    mov function, %ah
    mov $0, %al
    mov %cs, %bx
    xor %cx, %cx
    mov $pattern, %dx
    int $0x21
    mov %ax, result
    pop %ds
    pop %dx
    pop %cx
    pop %bx
    pop %ax
1:  ret

# DOS 2 keeps the critical-error flag right after InDOS.
flag_up:
    push %ds
    push %bx
    lds %cs:indos, %bx
    incb 1(%bx)
    pop %bx
    pop %ds
    ret
flag_down:
    push %ds
    push %bx
    lds %cs:indos, %bx
    decb 1(%bx)
    pop %bx
    pop %ds
    ret

idle_hook:
    cmpb $'D', %cs:mode
    jne 1f
    call flag_up
    call call_once
    call flag_down
    jmp 2f
1:  call call_once
2:  ljmp *%cs:old

timer_hook:
    pushf
    lcall *%cs:old              # the BIOS counts the tick and ends the interrupt
    push %ds
    push %bx
    lds %cs:indos, %bx
    cmpb $0, (%bx)
    pop %bx
    pop %ds
    je 1f
    sti
    call call_once
1:  iret

critical_hook:
    call call_once
    mov $3, %al                 # fail
    iret

name:    .asciz "DATA.TXT"
pattern: .asciz "*.*"
    .org 0x200
called:   .byte 0               # 0300h
          .byte 0
result:   .word 0xFFFF          # 0302h
mode:     .byte 0
function: .byte 0
indos:    .long 0
old:      .long 0
buffer:   .ascii "...."
sector:   .fill 512, 1, 0
