// DatagramRoute: the shell's route for received datagrams, for tests that run the network layers
// without the client program.
#pragma once

struct CGameEvent;

// A game event handler: a received datagram whose first byte has bit 0 set goes to the
// connection of its sender (dropped when there is none), any other to the packet handler, when
// one exists, by its kind byte. Other events are left alone.
void RouteTestDatagram(const CGameEvent* event);
