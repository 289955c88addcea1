// The platform's key messages, part of its interface beside PLAT.H.
#pragma once

// A key message's lparam (PLAT_MSG_KEYDOWN, PLAT_MSG_KEYUP): the modifiers held when that key
// went down or up, so a quick Shift+letter keeps its Shift however late the frame reads it.
// Without PLAT_KEY_MODS_KNOWN (a message posted by the program) the modifiers are read when
// the message is handled.
// With PLAT_KEY_TEXT_APART the characters the key types come in PLAT_MSG_CHAR messages of their
// own (the window system's text, which the keyboard layout and dead keys have composed), so the
// key itself types nothing.
enum { PLAT_KEY_SHIFT = 1, PLAT_KEY_CTRL = 2, PLAT_KEY_MODS_KNOWN = 4, PLAT_KEY_TEXT_APART = 8 };
