#include "PLUGIN_HOST.H"

// ---- plugin_update_plane_hook: until the plug-in host lands, nobody is told.
void plugin_update_plane_hook(int, const char *, const char *) {}
