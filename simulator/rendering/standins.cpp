// Stand-ins for the rendering's services that have not landed yet, one block per module.
// Whoever lands a module deletes its block here: a service left without its real code
// then fails the link.
#include "RENDERING.H"
