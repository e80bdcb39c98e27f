// The network layer's entry points for the application shell: start-up and shutdown of its shared
// state, the per-frame send on the server connection and the time-out step after the frame.
#pragma once

// Creates the layer's shared state: the shared send and receive streams set back to their empty
// state, the Huffman coder's tables, the connectionless packet handler (the client's handshake
// handler when no other is registered), the bindings of the rate variables and the net string table (registered
// for the interpreter's tagged strings). It neither starts nor stops the
// socket layer: the shell starts that first and shuts it down after ShutdownNetwork.
void InitNetwork();
// Frees what InitNetwork created.
void ShutdownNetwork();

// CheckPacketSend on the server connection; nothing without one.
void SendServerConnection();

// At most once every 1500 ms of game time: the map-server handshake's retries, then the server
// connection's keep-alive check. When it
// has timed out, the time-out handler runs, the connection is deleted and the script function
// "DisConnectBackToLogin" is called.
void NetTimeStep();
// The time step runs no more often than this.
constexpr unsigned kNetTimeStepIntervalMs = 1500;

// The gameplay layer (above this one) registers what a server time-out clears of its state (the
// selected and target objects); null removes it.
using ServerTimeoutHandler = void (*)();
void SetServerTimeoutHandler(ServerTimeoutHandler handler);
