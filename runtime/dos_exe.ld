/*
 * One-segment DOS executable: a 32-byte MZ header followed by the load image.
 * CS = DS = SS = the load segment (PSP + 10h); offsets start at 0.
 *
 * The link writes ELF, so that unreferenced sections are dropped; the build
 * copies the loadable sections by load address (objcopy -O binary), which
 * gives exactly the header and the image.
 *
 * The file holds exactly the header and the load image, padded to whole
 * 512-byte pages: some loaders (DOSBox among them) read whole pages and ignore
 * the last-page count, so anything appended behind the file (a document, a
 * trailer) must start on a page boundary to stay out of memory.
 *
 * A program may define __stack_size (ld --defsym) to end its segment right
 * above its stack instead of at the top of 64 KiB; a resident program keeps
 * only that much memory.
 */
OUTPUT_FORMAT(elf32-i386)
ENTRY(_start)

HEADER_BYTES = 32;
PAGE_BYTES = 512;

SECTIONS
{
    .mz_header 0 : AT(0)
    {
        SHORT(0x5A4D)                           /* "MZ" */
        SHORT(0)                                /* last page is full */
        SHORT((HEADER_BYTES + __image_bytes) / PAGE_BYTES)
        SHORT(0)                                /* no relocations */
        SHORT(HEADER_BYTES / 16)                /* header paragraphs */
        SHORT(__extra_paragraphs)               /* minimum allocation */
        SHORT(__extra_paragraphs)               /* maximum allocation */
        SHORT(0)                                /* SS relative to load segment */
        SHORT(__segment_end & 0xFFFF)           /* SP: top of the segment */
        SHORT(0)                                /* checksum, unused */
        SHORT(_start)                           /* IP */
        SHORT(0)                                /* CS relative to load segment */
        SHORT(0x1C)                             /* relocation table offset */
        SHORT(0)                                /* overlay number */
        LONG(0)                                 /* pad the header to 32 bytes */
    }

    .text 0 : AT(HEADER_BYTES)
    {
        KEEP(*(.startup))
        *(.text .text.*)
    }

    .rodata : { *(.rodata .rodata.*) }

    .data :
    {
        *(.data .data.*)
    }

    /* Code and data used only before a resident program stays, loaded
       behind everything else and laid over .bss.setup_area, memory the
       program uses only later (and clears or writes before it reads): they
       cost no resident memory. The start-up clear of .bss leaves that area
       alone. */
    .setup ALIGN(2) : AT(HEADER_BYTES + ADDR(.setup))
    {
        __setup_start = .;
        *(.setup .setup.*)
        __setup_end = .;
    }
    __data_end = .;

    /* Static constructors would need a run-time list; the programs have none. */
    .init_array : { *(.init_array .init_array.* .ctors .ctors.*) }
    ASSERT(SIZEOF(.init_array) == 0,
           "static initialisers are not supported: make the object constexpr-constructible")

    /* Zero bytes up to the page boundary. They load over the start of .bss,
       which the start-up clears anyway, so they cost no memory. */
    __image_bytes = ALIGN(HEADER_BYTES + __data_end + 1, PAGE_BYTES) - HEADER_BYTES;
    .page_pad __data_end : AT(HEADER_BYTES + __data_end)
    {
        . = __image_bytes - __data_end - 1;   /* "." counts from the section start here */
        BYTE(0)
    }

    .setup_area __setup_start (NOLOAD) :
    {
        *(.bss.setup_area .bss.setup_area.*)
    }
    ASSERT(__setup_end == __setup_start || SIZEOF(.setup_area) >= __setup_end - __setup_start,
           "start-up code must lie within the memory laid over it")

    .bss MAX(__data_end, __setup_start + SIZEOF(.setup_area)) (NOLOAD) :
    {
        __bss_start = .;
        *(.bss .bss.* COMMON)
        . = ALIGN(2);
        __bss_end = .;
    }

    PROVIDE(__stack_size = 0);              /* 0: the stack takes the rest of 64 KiB */
    __segment_end = __stack_size != 0
                    ? ALIGN(__bss_end + __stack_size, 16)
                    : 0x10000;
    __stack_top = __segment_end;
    __extra_paragraphs = __segment_end > __image_bytes
                         ? (__segment_end - __image_bytes + 15) / 16
                         : 0;

    ASSERT(__bss_end <= 0x10000 && __segment_end <= 0x10000,
           "program does not fit in one 64 KiB segment")
    ASSERT(__stack_size == 0 || __stack_size >= 256, "stack too small")
    ASSERT(__stack_size != 0 || 0x10000 - __bss_end >= 2048,
           "program does not fit in one 64 KiB segment (no room for the stack)")

    /DISCARD/ :
    {
        *(.comment) *(.note*) *(.eh_frame*) *(.debug*) *(.gnu.*)
    }
}
