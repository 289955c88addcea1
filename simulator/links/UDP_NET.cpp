// Stand-in until the network layer is built: no socket is open, so nothing arrives.
#include "UDP_NET.H"

void UDP_receive(int) {}
void UDP_process() {}
void UDP_close() {}
