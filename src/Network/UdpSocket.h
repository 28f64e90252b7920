#pragma once

#include "Network/DatagramEndpoint.h"

// A non-blocking IPv4 UDP socket (POSIX). Closed when destroyed.
class UdpSocket : public DatagramEndpoint {
 public:
  // The port the host listens on.
  static constexpr std::uint16_t kGamePort = 8001;

  UdpSocket() = default;
  ~UdpSocket() override;
  UdpSocket(const UdpSocket&) = delete;
  UdpSocket& operator=(const UdpSocket&) = delete;

  // Makes the socket, non-blocking, with SO_REUSEADDR when asked, and binds it to bindAddress (port 0: one
  // the system picks). A failing step is logged, the socket closed, and false returned.
  bool Open(const NetAddress& bindAddress, bool reuseAddress);
  // Closes the socket; a closed socket fails every send and receive.
  void Close();
  // True between a successful Open and Close.
  bool IsOpen() const { return m_descriptor >= 0; }

  // Reads with MSG_TRUNC, so the reported length is the datagram's real one even when it did not fit.
  Received Receive(std::uint8_t* buffer, std::size_t capacity) override;
  Status Send(const NetAddress& destination, const std::uint8_t* bytes, std::size_t size) override;
  NetAddress LocalAddress() const override;

 private:
  int m_descriptor = -1;
};
