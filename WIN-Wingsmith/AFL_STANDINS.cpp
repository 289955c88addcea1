// Temporary stand-in for the three-button question; the windows module's own definitions
// win at link time (these are weak). Without a window it answers "Cancel" (3), or the
// second button when there is no third, so nothing is done on a guess.
#include "AFL_STANDINS.H"

#include "HL_TYPES.H"

__attribute__((weak)) std::function<int(const char *line, int three)> question_test_hook;

__attribute__((weak)) int VEZEZU_nuke_alert(const char *line, int three)
{
    if (question_test_hook) {
        const int answer = question_test_hook(line, three);
        if (answer == 1 || answer == 2 || (three && answer == 3)) return answer;
    }
    return three ? 3 : 2;
}
