// Temporary: the three-button question of the windows module, until that module lands.
// Declared as the windows module declares it; delete this file and its .cpp then.
#pragma once

#include <functional>

// Asks `line` between language texts 610 and 611: 1 (first button), 2 (second) or,
// with `three`, 3 (third button).
int VEZEZU_nuke_alert(const char *line, int three);
// When set, questions are answered by this instead of a window (1, 2 or 3).
extern std::function<int(const char *line, int three)> question_test_hook;
