// Wingsmith: entry point and its answers to the library's calls.
#include "HL_TYPES.H"

int WinMain(void *, void *previous_instance, char *, int)
{
    if (previous_instance) return 0;
    app_id = APP_WINGSMITH;
    return 0;
}

void APPLICATION_update() {}
void APPLICATION_handlemenu(int) {}
void APPLICATION_handlekey(int, int) {}
int handle_prefs(int, int, char *) { return 0; }
