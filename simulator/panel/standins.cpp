// Stand-ins for the panel's services that have not landed yet, one block per module.
// Whoever lands a module deletes its block here: a service left without its real code
// then fails the link. Each instrument family's stand-in draws the labelled empty box of
// its slot (outline, type code, family name, panel_standin_box); what a key or device asks
// of a family, and the instance the pass hands a per-engine family (a = -1 for the draw
// pass), is told to panel_standin_hook. Every family has landed: no block is left.
#include "PANEL.H"
#include "PANEL_PRIVATE.H"

// ---- What the keyed calls of the families were asked (null: nothing kept).
void (*panel_standin_hook)(const char *what, int a, int b) = nullptr;
