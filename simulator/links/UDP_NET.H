// The UDP network layer: received datagrams, handled once per frame.
#pragma once

void UDP_receive(int event);
void UDP_process();
void UDP_close();
