// The main loop: draw, poll the mouse and the keyboard, dispatch.
#pragma once

[[noreturn]] void RunReader();
