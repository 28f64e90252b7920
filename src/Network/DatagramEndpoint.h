#pragma once

#include <cstddef>
#include <cstdint>

#include "Network/NetAddress.h"

// One non-blocking datagram socket as the network code uses it: the real UDP socket in the game, an
// in-process simulated network in tests.
class DatagramEndpoint {
 public:
  // What a send or receive attempt came to.
  enum class Status {
    Done,            // a datagram was sent or received
    WouldBlock,      // nothing waiting (receive) or no room (send)
    ConnectionReset, // the system reported that a datagram of ours found no listener
    Failed,          // any other error
  };
  struct Received {
    Status status = Status::WouldBlock;
    // The datagram's full length, also when it was longer than the buffer (the excess is lost).
    std::size_t length = 0;
    NetAddress from;
  };

  virtual ~DatagramEndpoint() = default;

  // Takes the next waiting datagram into buffer (at most capacity bytes); never waits.
  virtual Received Receive(std::uint8_t* buffer, std::size_t capacity) = 0;
  // Sends size bytes to destination as one datagram; never waits.
  virtual Status Send(const NetAddress& destination, const std::uint8_t* bytes, std::size_t size) = 0;
  // The address and port the endpoint is bound to.
  virtual NetAddress LocalAddress() const = 0;
  // False when nothing can arrive while the caller busy-waits (a simulated network moves only when its test
  // says so), so a receive with nothing waiting may return at once instead of spinning to its time-out.
  virtual bool CanArriveWhileWaiting() const { return true; }
};
