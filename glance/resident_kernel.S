/*
 * GLANCE's resident kernel: the interrupt handlers that turn the hot key
 * into a pop-up request and serve it when DOS and the BIOS may be used,
 * the installation, and the switch into and out of the pop-up.
 *
 * Plain 16-bit code. Handlers reach their shared state through CS only:
 * they run on whatever DS and stack the interrupted program had.
 * Routines called from C++ (-m16 -mregparm=3) take their arguments in
 * EAX, EDX, ECX, return in EAX, keep EBX, ESI, EDI, EBP and return with a
 * 32-bit near return; they run with DS = ES = CS.
 */
    .code16
    .section .text.resident_kernel, "ax"

/* ---- The kernel block, in this order ------------------------------- */
    .globl KernelBlock, SavedVectors, InDosPointer, PopupEntry, SavedStack
    .globl BusyCount, PopupActive, ConsoleIoFlag, HotKeyScan, HotKeyMask
    .globl RequestTicks, CriticalErrorPointer
    .balign 2
KernelBlock:
SavedVectors:       .fill 22, 2, 0xFFFF     /* 11 far pointers, none taken */
InDosPointer:       .word 0, 0
PopupEntry:         .word 0, 0
SavedStack:         .word 0, 0              /* SS, then SP */
ReadFlags:          .word 0
WriteFlags:         .word 0
BusyCount:          .byte 0
PopupActive:        .byte 0
ConsoleIoFlag:      .byte 0
HotKeyScan:         .byte 0
HotKeyMask:         .byte 0
RequestTicks:       .word 0
/* DOS's critical-error flag: just below InDOS from DOS 3 on, where the
   start-up found it under DOS 2. */
CriticalErrorPointer: .word 0, 0

/* Slots of SavedVectors. */
    .set Old08, SavedVectors + 0 * 4
    .set Old09, SavedVectors + 1 * 4
    .set Old10, SavedVectors + 2 * 4
    .set Old13, SavedVectors + 3 * 4
    .set Old14, SavedVectors + 4 * 4
    .set Old16, SavedVectors + 5 * 4
    .set Old17, SavedVectors + 6 * 4
    .set Old21, SavedVectors + 7 * 4
    .set Old25, SavedVectors + 8 * 4
    .set Old26, SavedVectors + 9 * 4
    .set Old28, SavedVectors + 10 * 4

    .set kPendingTicks, 18
    .set kBiosShiftState, 0x417     /* 0040:0017 as an offset in segment 0 */
    .set kActive, 0xFF
    .set kSwitched, 0x3FFF
    .set kPicCommand, 0x20
    .set kReadInService, 0x0B       /* OCW3 */
    .set kReadRequests, 0x0A        /* OCW3, as the BIOS leaves it */
    .set kTimerIrqBit, 0x01
    .set kBreakVector, 0x23 * 4

/* ---- GLANCE's data of the installation and the context switch ------- */
    .globl InstallStatus, ResidentMark, OwnPsp, DosVersion
    .globl CriticalFlagPointer, BaseStackPointer, StackSwitched, SavedPsp
    .globl SavedDta
    .balign 2
InstallStatus:      .word 0
ResidentMark:       .word 0
OwnPsp:             .word 0
DosVersion:         .word 0
CriticalFlagPointer: .word 0, 0
BaseStackPointer:   .word __stack_top       /* each pop-up starts afresh */
StackSwitched:      .word 0
SavedPsp:           .word 0
SavedDta:           .word 0, 0
/* The interrupted program's Ctrl-C vector while the pop-up has its own. */
SavedBreakVector:   .word 0, 0
/* The pop-up body is 386 code: the interrupted program's 32-bit state
   (high register halves, FS, GS, the high half of ESP) must survive it. */
SavedEspHigh:       .word 0


/* ---- Keyboard interrupt 09h ----------------------------------------- */
    .globl KeyboardHandler, AckKeyboard, TimerHandler, IdleHandler
    .globl TimerServed, IdleServed
/* The key goes on with interrupts still disabled, as the CPU entered: the
   handler below may be DOS's stack switcher, which a nested IRQ would
   catch halfway. */
KeyboardHandler:
    pushw %ax
    /* Port 60h only when the shift state can make the hot key: on some
       controllers (QEMU's) each read takes the next byte, and the BIOS's own
       read would miss the byte after an E0h prefix and see it twice. */
    pushw %ds
    xorw %ax, %ax
    movw %ax, %ds
    movb kBiosShiftState, %al
    popw %ds
    andb $0x0F, %al                 /* Shift, Ctrl, Alt; not the locks */
    cmpb %cs:HotKeyMask, %al
    jne 2f
    inb $0x60, %al                  /* stays in the port for the BIOS */
    cmpb %cs:HotKeyScan, %al
    jne 2f
    call AckKeyboard
    movw $kPendingTicks, %cs:RequestTicks
    popw %ax
    iret
2:  popw %ax
    ljmpw *%cs:Old09

/* Acknowledges the key at the keyboard port and ends the interrupt.
   Uses AX. */
AckKeyboard:
    inb $0x61, %al
    movb %al, %ah
    orb $0x80, %al
    outb %al, $0x61
    jmp 1f                          /* I/O delay */
1:  movb %ah, %al
    outb %al, $0x61
    cli
    movb $0x20, %al
    outb %al, $0x20
    sti
    ret

/* ---- Timer interrupt 08h -------------------------------------------- */
/* No request: one compare and the jump, with interrupts still disabled. */
TimerHandler:
    cmpw $0, %cs:RequestTicks
    jne 1f
    ljmpw *%cs:Old08
1:  sti
    cmpb $kActive, %cs:PopupActive
    jne 2f
    movw $0, %cs:RequestTicks       /* pressed during a pop-up: dropped */
    jmp 4f
2:  cmpb $0, %cs:BusyCount
    jne 4f                          /* inside the BIOS: not counted */
    pushw %ax
    call ReadInService
    testb $~kTimerIrqBit & 0xFF, %al
    popw %ax
    jnz 4f                          /* another IRQ's handler runs: not counted */
    call DosMayBeUsed
    je 3f
    decw %cs:RequestTicks
    jmp 4f
3:  movw $0, %cs:RequestTicks
    pushfw
    cli
    lcallw *%cs:Old08               /* the BIOS counts the tick, ends the IRQ */
    call Activate
TimerServed:                        /* Activate's return: the tick served */
    iret
4:  cli
    ljmpw *%cs:Old08

/* ---- DOS idle interrupt 28h ----------------------------------------- */
IdleHandler:
    sti
    cmpw $0, %cs:RequestTicks
    je 1f
    cmpb $kActive, %cs:PopupActive
    je 1f
    call CriticalErrorRaised
    jne 1f                          /* DOS is asking Abort, Retry, Fail */
    pushw %ax
    call ReadInService
    testb %al, %al
    popw %ax
    jnz 1f                          /* issued inside a hardware interrupt */
    movw $0, %cs:RequestTicks
    pushfw
    cli
    lcallw *%cs:Old28
    call Activate
IdleServed:                         /* Activate's return: interrupt 28h served */
    iret
1:  cli
    ljmpw *%cs:Old28

/* ZF clear while DOS handles a critical error. Keeps all registers. */
CriticalErrorRaised:
    pushw %ds
    pushw %bx
    ldsw %cs:CriticalErrorPointer, %bx
    cmpb $0, (%bx)
    popw %bx
    popw %ds
    ret

/* ZF set when DOS may be used: no critical error, and DOS idle or only in
   a character I/O function. Keeps all registers. */
DosMayBeUsed:
    call CriticalErrorRaised
    jne 1f
    pushw %ds
    pushw %bx
    ldsw %cs:InDosPointer, %bx
    cmpb $0, (%bx)
    popw %bx
    popw %ds
    je 1f
    cmpb $kActive, %cs:ConsoleIoFlag
1:  ret

/* AL = the interrupt controller's in-service register. */
ReadInService:
    pushfw
    cli
    movb $kReadInService, %al
    outb %al, $kPicCommand
    inb $kPicCommand, %al
    pushw %ax
    movb $kReadRequests, %al
    outb %al, $kPicCommand
    popw %ax
    popfw
    ret

/* ---- Keyboard services interrupt 16h -------------------------------- */
KeyboardServicesHandler:
    pushfw                          /* the frame of the final call below */
    cmpb $0x00, %ah
    je 1f
    cmpb $0x10, %ah
    jne 2f
1:  sti                             /* wait for a key, issuing DOS idle */
    cmpb $0, %cs:BusyCount
    jne 3f
    call DosMayBeUsed
    jne 3f                          /* a BIOS wait inside a DOS call: not idle */
    int $0x28
3:  pushw %ax
    incb %cs:BusyCount
    incb %ah                        /* 01h or 11h: is a key ready? */
    pushfw
    cli
    lcallw *%cs:Old16
    pushfw
    decb %cs:BusyCount
    popfw
    popw %ax                        /* the caller's function again */
    jz 1b
2:  cli
    incb %cs:BusyCount
    lcallw *%cs:Old16
    pushfw
    decb %cs:BusyCount
    popfw
    sti
    lret $2                         /* with the flags the BIOS returned */

/* ---- Video, disk, serial and printer: 10h, 13h, 14h, 17h ------------ */
    .macro COUNTED_BIOS_HANDLER name, slot
\name:
    pushfw                          /* the caller's flags, IF as on entry */
    incb %cs:BusyCount
    lcallw *%cs:\slot
    pushfw
    decb %cs:BusyCount
    popfw
    sti
    lret $2
    .endm

    COUNTED_BIOS_HANDLER VideoHandler, Old10
    COUNTED_BIOS_HANDLER DiskHandler, Old13
    COUNTED_BIOS_HANDLER SerialHandler, Old14
    COUNTED_BIOS_HANDLER PrinterHandler, Old17

/* ---- Absolute disk read and write: 25h, 26h ------------------------- */
/* DOS leaves the caller's flags word on the stack for these two; so do we. */
    .macro ABSOLUTE_DISK_HANDLER name, slot, flagsWord
\name:
    incb %cs:BusyCount
    pushfw
    lcallw *%cs:\slot               /* returns by retf, flags word left */
    pushfw
    popw %cs:\flagsWord
    addw $2, %sp
    decb %cs:BusyCount
    pushw %cs:\flagsWord
    popfw
    lret
    .endm

    ABSOLUTE_DISK_HANDLER AbsoluteReadHandler, Old25, ReadFlags
    ABSOLUTE_DISK_HANDLER AbsoluteWriteHandler, Old26, WriteFlags

/* ---- DOS interrupt 21h ---------------------------------------------- */
DosHandler:
    cmpb $0x0C, %ah
    ja 2f
    cmpb $0x00, %ah
    je 1f
    movb $kActive, %cs:ConsoleIoFlag    /* character I/O, 01h to 0Ch */
    sti
    pushfw
    cli
    lcallw *%cs:Old21
    movb $0, %cs:ConsoleIoFlag
    lret $2                         /* with the flags DOS returned */
1:  movb $0x4C, %ah                 /* terminate: return code in AL */
2:  movb $0, %cs:ConsoleIoFlag
    ljmpw *%cs:Old21

/* ---- Activate and PopDown ------------------------------------------- */
/* Near call from the timer and idle handlers; comes back only after the
   pop-up body has called PopDown. */
Activate:
    movb $kActive, %cs:PopupActive
    sti
    pushfw
    pushal
    pushw %ds
    pushw %es
    pushw %fs
    pushw %gs
    movw %cs, %ax
    movw %ax, %ds
    cmpw $0, ResidentMark
    je RestoreInterruptedRegisters  /* not resident yet: request lost */
    cli
    cmpw $0, StackSwitched
    jne 1f
    movw %ss, SavedStack
    movw %sp, SavedStack + 2
    movl %esp, %ebx
    shrl $16, %ebx
    movw %bx, SavedEspHigh
    movw %ax, %ss
    movzwl BaseStackPointer, %esp
    movw $kSwitched, StackSwitched
1:  sti
    call TakeBreakVector
    call SaveDosContext
    ljmpw *%cs:PopupEntry

/* The far target of PopupEntry: C++ wants DS = ES = SS, ESP < 64 KiB and
   the direction flag clear. */
PopupStart:
    movw %cs, %ax
    movw %ax, %ds
    movw %ax, %es
    movzwl %sp, %esp
    cld
    calll PopupBody
    calll PopDown                   /* PopupBody ends there itself */

/* void PopDown(): the pop-up body's last call; never returns to it. */
    .globl PopDown
PopDown:
    movw %cs, %ax
    movw %ax, %ds
    call RestoreDosContext
    call GiveBreakVectorBack
    cmpw $kSwitched, StackSwitched
    jne RestoreInterruptedRegisters
    movw SavedEspHigh, %ax
    shll $16, %eax
    movw SavedStack + 2, %ax
    cli
    movw SavedStack, %ss
    movl %eax, %esp
    sti
    movw $0, StackSwitched
RestoreInterruptedRegisters:
    popw %gs
    popw %fs
    popw %es
    popw %ds
    popal
    popfw
    movb $0, %cs:PopupActive
    ret

/* ---- The pop-up's own Ctrl-C handler. DS = CS. ---------------------- */
/* Set in the vector table itself, before the pop-up's first DOS call: DOS
   may issue INT 23h in any call, and the interrupted program's handler
   would end whichever process is current. */
TakeBreakVector:
    pushw %es
    xorw %ax, %ax
    movw %ax, %es
    cli
    movw %es:kBreakVector, %ax
    movw %ax, SavedBreakVector
    movw %es:kBreakVector + 2, %ax
    movw %ax, SavedBreakVector + 2
    movw $IgnoreBreak, %es:kBreakVector
    movw %cs, %es:kBreakVector + 2
    sti
    popw %es
    ret

GiveBreakVectorBack:
    pushw %es
    xorw %ax, %ax
    movw %ax, %es
    cli
    movw SavedBreakVector, %ax
    movw %ax, %es:kBreakVector
    movw SavedBreakVector + 2, %ax
    movw %ax, %es:kBreakVector + 2
    sti
    popw %es
    ret

/* ---- DOS context: PSP and disk transfer address. DS = CS. ----------- */
SaveDosContext:
    cmpw $0, SavedPsp
    jne 1f
    pushw %es
    movb $0x2F, %ah
    int $0x21
    movw %bx, SavedDta
    movw %es, SavedDta + 2
    popw %es
    call GetPsp
    movw %bx, SavedPsp
    movw OwnPsp, %bx
    call SetPsp
1:  ret

RestoreDosContext:
    xorw %bx, %bx
    xchgw %bx, SavedPsp             /* taken and cleared in one step */
    testw %bx, %bx
    jz 1f
    call SetPsp
    pushw %ds
    ldsw SavedDta, %dx
    movb $0x1A, %ah
    int $0x21
    popw %ds
1:  ret

/* GetPsp: BX = the current PSP. SetPsp: BX = the new PSP. Under DOS 2 the
   critical-error flag is raised around the call so that DOS uses the
   stack that leaves its console stack alone. Use AX. */
GetPsp:
    call RaiseCriticalFlag
    movb $0x51, %ah
    int $0x21
    jmp LowerCriticalFlag

SetPsp:
    call RaiseCriticalFlag
    movb $0x50, %ah
    int $0x21
    jmp LowerCriticalFlag

RaiseCriticalFlag:
    cmpb $2, DosVersion
    jne 1f
    pushw %ds
    pushw %si
    ldsw CriticalFlagPointer, %si
    incb (%si)
    popw %si
    popw %ds
1:  ret

LowerCriticalFlag:
    cmpb $2, DosVersion
    jne 1f
    pushw %ds
    pushw %si
    ldsw CriticalFlagPointer, %si
    decb (%si)
    popw %si
    popw %ds
1:  ret

/* ---- Called from the start-up (C++) --------------------------------- */
/* Used only before GLANCE stays: laid with the start-up code over the kit
   work area, which the first pop-up clears. KeepResident ends the program
   there and never returns. */
    .section .setup.text.resident_kernel, "ax"

/* Vector, slot and handler, in the order Install takes them over. */
HookTable:
    .byte 0x08, 0 * 4
    .word TimerHandler
    .byte 0x10, 2 * 4
    .word VideoHandler
    .byte 0x13, 3 * 4
    .word DiskHandler
    .byte 0x14, 4 * 4
    .word SerialHandler
    .byte 0x16, 5 * 4
    .word KeyboardServicesHandler
    .byte 0x17, 6 * 4
    .word PrinterHandler
    .byte 0x21, 7 * 4
    .word DosHandler
    .byte 0x25, 8 * 4
    .word AbsoluteReadHandler
    .byte 0x26, 9 * 4
    .word AbsoluteWriteHandler
    .byte 0x28, 10 * 4
    .word IdleHandler
    .byte 0x09, 1 * 4                       /* last: armed when all is set */
    .word KeyboardHandler
HookTableEnd:

/* Start-up only: the DOS 5 upper-memory link to give back, FFFFh none. */
UmbLinkWas:         .word 0xFFFF


/* uint16_t LocateCriticalFlag(): 1 when DOS 2's critical-error flag was
   found in the InDOS flag's segment (and CriticalFlagPointer set), else 0.
   It sits in the compare of "cmp byte [flag], n; jcc; int 28h". */
    .globl LocateCriticalFlag
LocateCriticalFlag:
    pushl %ebx
    pushl %edi
    pushw %es
    movb $0x34, %ah
    int $0x21                       /* ES = the InDOS flag's segment */
    movw $7, %di                    /* the compare starts 7 bytes before */
    movw $0xFFFF - 7, %cx
1:  cmpb $0xCD, %es:(%di)
    jne 2f
    cmpb $0x28, %es:1(%di)
    jne 2f
    cmpw $0x3E80, %es:-7(%di)
    jne 2f
    movw %es:-5(%di), %ax
    movw %ax, CriticalFlagPointer
    movw %es, CriticalFlagPointer + 2
    movl $1, %eax
    jmp 3f
2:  incw %di
    loop 1b
    xorl %eax, %eax
3:  popw %es
    popl %edi
    popl %ebx
    retl

/* uint16_t Install(uint16_t hotKey, const char* banner, uint16_t length) */
    .globl Install
Install:
    pushl %ebx
    pushl %esi
    pushl %edi
    pushl %ebp
    cmpw $0xFFFF, Old21 + 2
    je 1f
    movw $112, InstallStatus        /* this copy has installed itself */
    jmp 4f
1:  pushw %ax
    call FindResidentCopyNear
    testw %ax, %ax
    popw %ax
    jz 2f
    movw $111, InstallStatus        /* a copy with this banner is resident */
    jmp 4f
2:  movb %al, HotKeyScan
    movb %ah, HotKeyMask
    movw $PopupStart, PopupEntry
    movw %cs, PopupEntry + 2
    movb $0x34, %ah
    int $0x21
    movw %bx, InDosPointer
    movw %es, InDosPointer + 2
    decw %bx                        /* DOS 3 and later: just below InDOS */
    cmpb $2, DosVersion
    jne 5f
    lesw CriticalFlagPointer, %bx
5:  movw %bx, CriticalErrorPointer
    movw %es, CriticalErrorPointer + 2
    movw $HookTable, %si
3:  movb (%si), %al                 /* vector */
    movzbw 1(%si), %di              /* slot offset */
    movb $0x35, %ah
    int $0x21
    movw %bx, SavedVectors(%di)
    movw %es, SavedVectors + 2(%di)
    movw 2(%si), %dx                /* handler, in DS = CS */
    movb $0x25, %ah
    int $0x21
    addw $4, %si
    cmpw $HookTableEnd, %si
    jb 3b
    movw %ds, %ax
    movw %ax, %es
    movw $0, InstallStatus
4:  movzwl InstallStatus, %eax
    popl %ebp
    popl %edi
    popl %esi
    popl %ebx
    retl

/* DX = banner text, CX = its length -> AX = segment or 0. Walks DOS's
   memory blocks, upper memory included, and compares at every paragraph
   of each block but GLANCE's own. Uses BX, SI, DI, BP; keeps DS and ES. */
FindResidentCopyNear:
    pushw %es
    movw %dx, %bp                   /* the banner's offset */
    movw %cx, %dx                   /* its length */
    cmpw $0, ResidentMark
    jne 1f
    notw %ds:(%bp)                  /* read like a resident copy's */
1:  movw $0xFFFF, UmbLinkWas
    movw $0x5802, %ax               /* DOS 5: are upper memory blocks linked? */
    int $0x21
    jc 2f
    xorb %ah, %ah
    movw %ax, UmbLinkWas
    movw $0x5803, %ax               /* link them for the walk */
    movw $1, %bx
    int $0x21                       /* fails harmlessly without any */
2:  movb $0x52, %ah
    int $0x21
    movw %es:-2(%bx), %ax           /* first memory control block */
3:  movw %ax, %es
    movb %es:0, %bl
    cmpb $'M', %bl
    je 4f
    cmpb $'Z', %bl
    jne 8f                          /* not a block: the chain ends */
4:  movw %es:3, %cx                 /* its paragraphs */
    pushw %bx
    pushw %cx
    pushw %ax
    jcxz 7f
5:  incw %ax                        /* each paragraph P of the block */
    movw %cs, %bx
    cmpw %bx, %ax
    je 6f                           /* not this copy itself */
    pushw %cx
    movw %ax, %es
    movw %bp, %si
    movw %bp, %di
    movw %dx, %cx
    cld
    repe cmpsb
    popw %cx
    je 9f
6:  loop 5b
7:  popw %ax
    popw %cx
    popw %bx
    addw %cx, %ax                   /* the next block's control block */
    jc 8f
    incw %ax
    jz 8f
    cmpb $'Z', %bl
    jne 3b
8:  xorw %ax, %ax
    jmp 10f
9:  addw $6, %sp                    /* found at AX */
10: movw UmbLinkWas, %bx
    cmpw $0xFFFF, %bx
    je 11f
    pushw %ax
    movw $0x5803, %ax               /* the link as it was */
    int $0x21
    popw %ax
11: cmpw $0, ResidentMark
    jne 12f
    notw %ds:(%bp)
12: popw %es
    ret

/* void KeepResident(const char* banner, uint16_t length, uint16_t paragraphs) */
    .globl KeepResident
KeepResident:
    movw %ax, %bx
    notw (%bx)                      /* only a resident copy reads this way */
    movw $0xFFFF, ResidentMark
    movw %cx, %dx
    movw $0x3100, %ax
    int $0x21
1:  hlt
    jmp 1b

    .section .text.resident_kernel, "ax"

/* The Ctrl-Break handler of a pop-up: the break is ignored. */
    .globl IgnoreBreak
IgnoreBreak:
    iret
