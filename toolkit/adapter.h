// Which display adapter is installed, where its text memory lies and
// whether writes must wait for the retrace. Probed once per program run.
#pragma once
#include <stdint.h>

// 1 MDA, 2 Hercules, 3 CGA, 4 EGA mono, 5 EGA colour, 6 VGA mono mode,
// 7 VGA colour, 8 MCGA mono, 9 MCGA colour, 10 EGA colour (second switch
// group), 11 VGA analog mono display in a colour mode. 0 = not probed yet.
extern int16_t AdapterCode;
// B000h on the monochrome CRT controller, else B800h; 0 = not probed yet.
extern uint16_t VideoSegment;
// 3DAh on a CGA (wait for the retrace before each write), else 0.
extern uint16_t RetracePort;

// Returns the AdapterCode; only the first call reads ports or the BIOS.
int16_t DetectAdapter();
