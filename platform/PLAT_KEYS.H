// The platform's key messages, part of its interface beside PLAT.H.
#pragma once

// A key message's lparam (PLAT_MSG_KEYDOWN, PLAT_MSG_KEYUP): the modifiers held when that key
// went down or up, so a quick Shift+letter keeps its Shift however late the frame reads it.
// Without PLAT_KEY_MODS_KNOWN (a message posted by the program) the modifiers are read when
// the message is handled.
enum { PLAT_KEY_SHIFT = 1, PLAT_KEY_CTRL = 2, PLAT_KEY_MODS_KNOWN = 4 };
