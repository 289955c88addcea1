// Stand-ins for the panel's services that have not landed yet, one block per module.
// Whoever lands a module deletes its block here: a service left without its real code
// then fails the link. Each instrument family's stand-in draws the labelled empty box of
// its slot (outline, type code, family name); what a key or device asks of a family, and the
// instance the pass hands a per-engine family (a = -1 for the draw pass), is told to
// panel_standin_hook.
#include "PANEL.H"
#include "PANEL_PRIVATE.H"

// ---- What the keyed calls of the families below were asked (null: nothing kept).
void (*panel_standin_hook)(const char *what, int a, int b) = nullptr;
namespace {
void tell(const char *what, int a, int b)
{
    if (panel_standin_hook) panel_standin_hook(what, a, b);
}
}  // namespace

// ---- Instrument 3-D views.
void panel_3d_view(int instance)
{
    panel_standin_box("3-D view");
    tell("3-D view", -1, instance);
}


