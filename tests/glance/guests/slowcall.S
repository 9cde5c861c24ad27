# Makes one call of the interrupt whose number the test writes at 0105h
# (the INT instruction's operand), with AX=5A5Ah, once the test sets the byte
# at 0102h; sets the byte at 0103h when the call has returned, then loops.
    .code16
    .text
    .globl _start
_start:
    jmp 1f
    .org 2
go:
    .byte 0
done:
    .byte 0
callsite:
    int $0x10                       # at 0104h, its operand at 0105h
    mov %bp, %sp                    # 25h and 26h leave a flags word
    movb $1, done
2:  jmp 2b
1:  cmpb $0, go
    je 1b
    mov %sp, %bp
    mov $0x5A5A, %ax
    jmp callsite
